// What an expression sees of a table: its fields and the raw bytes of the current record.
// The table object implements it; tests can implement it with a fixed record.
#pragma once

#include <string_view>
#include <vector>

#include "storage/code_page.h"
#include "storage/dbf_file.h"

namespace tz {

class ExprTable {
 public:
  virtual ~ExprTable() = default;
  // Field descriptors with their offsets into the record buffer.
  virtual const std::vector<FieldDef>& ExprFields() const = 0;
  // The current record's raw bytes (record length long; byte 0 is the deletion mark, '*' when
  // deleted). Text is in ExprCodePage(). Never null while the table is open.
  virtual const char* ExprRecord() const = 0;
  // Physical number of the current record (0 when there is none).
  virtual long ExprRecNo() const = 0;
  virtual CodePage ExprCodePage() const = 0;
  // Another open table by its alias (first 10 characters, without regard to case), or null.
  virtual const ExprTable* ExprAlias(std::string_view alias) const {
    (void)alias;
    return nullptr;
  }
};

}  // namespace tz
