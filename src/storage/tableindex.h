// The open production index of a table: its tags, the ordering tag and its cursor.
#pragma once

namespace tz {
class TableIndex {};
}  // namespace tz
