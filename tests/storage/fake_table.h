// An in-memory ExprTable for tests, fuzz targets and benches: a field list and one current
// record of raw bytes, set field by field as the .dbf file would store them. Header-only.
#pragma once

#include "support/show_table.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "storage/code_page.h"
#include "storage/dbf_file.h"
#include "storage/expression_table.h"

namespace tz::testing {

class FakeTable : public ExprTable {
 public:
  // Fields as field-list lines "name, C, 12, 0" (names upper-cased, offsets from 1; D fields
  // get length 8 and L fields length 1 as at file creation).
  explicit FakeTable(const std::vector<std::string>& lines, CodePage cp = CodePage::Cp437)
      : cp_(cp) {
    int offset = 1;
    for (const auto& line : lines) {
      std::vector<std::string> parts;
      std::string cur;
      for (char c : line) {
        if (c == ',') {
          parts.push_back(Trim(cur));
          cur.clear();
        } else {
          cur += c;
        }
      }
      parts.push_back(Trim(cur));
      if (parts.size() != 4) throw std::invalid_argument("bad field line: " + line);
      FieldDef f;
      for (char c : parts[0].substr(0, 10)) f.name += Up(c);
      f.type = Up(parts[1].empty() ? 'C' : parts[1][0]);
      f.length = std::stoi(parts[2]);
      f.decimals = std::stoi(parts[3]);
      if (f.type == 'D') f.length = 8;
      if (f.type == 'L') f.length = 1;
      f.offset = offset;
      offset += f.length;
      fields_.push_back(f);
    }
    rec_.assign(static_cast<size_t>(offset), ' ');
  }

  // ExprTable
  const std::vector<FieldDef>& ExprFields() const override { return fields_; }
  const char* ExprRecord() const override { return rec_.data(); }
  long ExprRecNo() const override { return recno_; }
  CodePage ExprCodePage() const override { return cp_; }
  const ExprTable* ExprAlias(std::string_view alias) const override {
    std::string key;
    for (char c : alias.substr(0, 10)) key += Up(c);
    auto it = aliases_.find(key);
    return it == aliases_.end() ? nullptr : it->second;
  }

  // The record: all blanks and live (a freshly appended record).
  void Clear() { rec_.assign(rec_.size(), ' '); }
  void SetDeleted(bool deleted) { rec_[0] = deleted ? '*' : ' '; }
  void SetRecNo(long n) { recno_ = n; }
  void SetCodePage(CodePage cp) { cp_ = cp; }
  void AddAlias(std::string_view alias, const ExprTable* table) {
    std::string key;
    for (char c : alias.substr(0, 10)) key += Up(c);
    aliases_[key] = table;
  }
  std::string& RawRecord() { return rec_; }
  size_t RecordLength() const { return rec_.size(); }

  // Stores a value as the file would: C text (UTF-8, converted to the code page) left-aligned
  // and cut; N/F text right-aligned (give it already formatted, e.g. "3.50"), '*' when too wide;
  // D "YYYYMMDD" or "" for blanks; L "T" / "F" / anything.
  FakeTable& Set(std::string_view field, std::string_view utf8) {
    const FieldDef& f = Field(field);
    std::string bytes = ToCodePage(utf8, cp_);
    std::string out;
    if (f.type == 'N' || f.type == 'F') {
      if (bytes.size() > static_cast<size_t>(f.length))
        out.assign(f.length, '*');
      else
        out = std::string(f.length - bytes.size(), ' ') + bytes;
    } else {
      out = bytes.substr(0, f.length);
      out.resize(f.length, ' ');
    }
    rec_.replace(f.offset, f.length, out);
    return *this;
  }
  // A number formatted with the field's decimals.
  FakeTable& SetNum(std::string_view field, double v) {
    const FieldDef& f = Field(field);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", f.decimals, v);
    return Set(field, buf);
  }
  // Raw bytes (already in the code page), blank-filled or cut to the field length.
  FakeTable& SetRaw(std::string_view field, std::string_view bytes) {
    const FieldDef& f = Field(field);
    std::string out(bytes.substr(0, f.length));
    out.resize(f.length, ' ');
    rec_.replace(f.offset, f.length, out);
    return *this;
  }

  const FieldDef& Field(std::string_view name) const {
    std::string key;
    for (char c : name) key += Up(c);
    for (const auto& f : fields_)
      if (f.name == key) return f;
    throw std::invalid_argument("no field " + key);
  }

 private:
  static char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
  static std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
  }

  std::vector<FieldDef> fields_;
  std::string rec_;
  long recno_ = 1;
  CodePage cp_;
  std::map<std::string, const ExprTable*> aliases_;
};

}  // namespace tz::testing
