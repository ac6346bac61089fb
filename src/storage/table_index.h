// The open index file of a table: its tags with their compiled key and FOR expressions, the
// ordering tag and its cursor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage/expression.h"
#include "storage/mdx_file.h"

namespace tz {

struct TagRuntime {
  std::unique_ptr<CompiledExpr> key;
  std::unique_ptr<CompiledExpr> condition;  // null: every record
  int decimals = 0;                         // of a numeric key
};

class TableIndex {
 public:
  std::string path;
  std::unique_ptr<MdxFile> file;
  std::vector<TagRuntime> tags;
  int order = -1;  // ordering tag, -1 for natural order
  std::unique_ptr<MdxCursor> cursor;
};

}  // namespace tz
