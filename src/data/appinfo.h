// Program identity shown in captions and the About window.
#pragma once

#include <QString>

namespace bw {
QString ProductName();
QString FileVersion();
}  // namespace bw
