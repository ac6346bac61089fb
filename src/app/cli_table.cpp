// benchwick-cli table ...: tools that work on any dBase table.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "storage/append_journal.h"
#include "storage/code_page.h"
#include "storage/csv.h"
#include "storage/dbf_file.h"
#include "storage/decimal_text.h"
#include "storage/engine_error.h"
#include "storage/expression.h"
#include "storage/mdx_file.h"
#include "storage/table.h"

namespace {

// Each char is cast to unsigned char before tolower, because passing a negative char value is
// undefined behaviour.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Only spaces are removed, not tabs or other whitespace.
std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Strips spaces at both ends. A string of only spaces becomes empty.
std::string Trim(std::string s) {
  s = RTrim(std::move(s));
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Opens an existing table for reading or writing; a missing file is an error, never created.
void OpenExisting(TTzDbf& t, const std::string& file, bool write) {
  // The normalised name appears in every error message and is the name handed to the table. The
  // resolved name is used only for the checks.
  std::string path = tz::NormaliseDbfName(file);
  bw::cli::SetSubject(path);
  const std::string found = tz::ResolvePathNoCase(path);
  std::error_code ec;
  // Both the resolved name and the name as given are tested, so a folder is refused even when
  // normalising changed the name.
  if (std::filesystem::is_directory(found, ec) || std::filesystem::is_directory(file, ec))
    throw std::runtime_error(path + ": is a folder, not a table");
  if (!tz::FileExists(found)) throw std::runtime_error(path + ": file not found");
  t.SetDbfFileName(path);
  // With CreateIfNotFound off, a file removed after the existence check makes Open fail instead of
  // creating an empty table.
  t.CreateIfNotFound = false;
  // Write mode opens the table exclusively, while read mode opens it read-only and shared.
  t.SetReadOnly(!write);
  t.SetExclusive(write);
  t.Open();
}

// A table whose production index could not be opened is not changed: the index would be
// left behind.
void RefuseDamagedIndex(const TTzDbf& t) {
  // An empty IndexProblem means the production index opened cleanly or the table has none.
  if (!t.IndexProblem().empty())
    throw std::runtime_error(t.Path() + ": its production index cannot be used (" +
                             t.IndexProblem() +
                             "); nothing was changed; rebuild it with benchwick-cli table index");
}

// The value of a field as the dump writes it.
std::string DumpValue(const TTzDbf& t, const tz::FieldDef& f) {
  // Dates become YYYY-MM-DD, or empty when the date is blank. Logicals become T or F. Numbers are
  // trimmed at both ends, so an N(5,1) value "  3.5" prints as "3.5". Text loses only its trailing
  // padding, so leading spaces are kept.
  switch (f.type) {
    case 'D': {
      tz::Date d = t.GetFieldDate(f.name);
      if (d.IsEmpty()) return {};
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
      return buf;
    }
    case 'L':
      return t.GetFieldBool(f.name) ? "T" : "F";
    case 'N':
    case 'F':
      return Trim(t.GetFieldText(f.name));
    default:
      return RTrim(t.GetFieldText(f.name));
  }
}

using bw::cli::CliCommand;

// Prints the raw header fields, then each field as "name, type, length, decimals".
int Info(const std::vector<std::string>& args) {
  CliCommand c("table info", "FILE", "Prints the header and the field list of a table.");
  c.Positional("FILE", "the table (.dbf)");
  if (!c.Parse(args, 1, 1)) return 0;
  TTzDbf t("table");
  OpenExisting(t, c.Positionals()[0], false);
  // The header as it is on disk, not as the open corrected it.
  std::ifstream in(t.Path(), std::ios::binary);
  unsigned char h[32] = {};
  in.read(reinterpret_cast<char*>(h), 32);
  std::printf("version: 0x%02X\n", h[0]);
  // The year byte counts from 1900, so a byte of 124 prints as 2024.
  std::printf("last update: %04d-%02d-%02d\n", 1900 + h[1], h[2], h[3]);
  // The four bytes are little-endian. h[7] is made unsigned before the 24-bit shift so that a high
  // bit cannot overflow a signed int.
  std::printf("records: %u\n", h[4] | (h[5] << 8) | (h[6] << 16) | (unsigned(h[7]) << 24));
  std::printf("header length: %u\n", h[8] | (h[9] << 8));
  std::printf("record length: %u\n", h[10] | (h[11] << 8));
  std::printf("index flag: %u\n", h[28]);
  std::printf("fields:\n");
  // Field names are converted from code page 437 and lowercased, the same way as the dump's header
  // line.
  for (const auto& f : t.Fields())
    std::printf("%s, %c, %d, %d\n", Lower(tz::FromCodePage(f.name, tz::CodePage::Cp437)).c_str(),
                f.type, f.length, f.decimals);
  return 0;
}

int Dump(const std::vector<std::string>& args) {
  CliCommand c("table dump", "FILE [--deleted] [--index FILE.mdx] [--order TAG]",
               "Prints every record of a table as CSV, in physical or index order.");
  c.Positional("FILE", "the table (.dbf)")
      .Flag("deleted", "add a first column with * for deleted records")
      .Value("index", "FILE.mdx", "open this index file")
      .Value("order", "TAG", "list in the order of this tag");
  if (!c.Parse(args, 1, 1)) return 0;
  TTzDbf t("table");
  OpenExisting(t, c.Positionals()[0], false);
  bool with_deleted = c.Has("deleted");
  // An index is opened before --order is applied. A tag can only be chosen when at least one index
  // is open.
  if (!c.Get("index").empty()) t.SetIndexTo(c.Get("index"));
  if (!c.Get("order").empty()) {
    if (t.TagNames().empty()) throw std::runtime_error("no index is open to order by");
    t.SetOrderToTag(c.Get("order"));
  }
  std::string line;
  // With --deleted, the header starts with a "deleted" column, and each record's first column is
  // "*" or empty.
  if (with_deleted) line = "deleted";
  for (const auto& f : t.Fields()) {
    if (!line.empty()) line += ',';
    line += bw::CsvField(Lower(tz::FromCodePage(f.name, tz::CodePage::Cp437)));
  }
  std::cout << line << "\n";
  // An empty table prints the header line only, without positioning at the top.
  if (t.RecordCount() == 0) return 0;
  for (t.GoTop(); !t.IsEof(); t.Next()) {
    line.clear();
    if (with_deleted) line = t.Deleted() ? "*" : "";
    // When the deleted column is present, the first field already needs a leading comma.
    bool first = !with_deleted;
    for (const auto& f : t.Fields()) {
      if (!first) line += ',';
      first = false;
      line += bw::CsvField(DumpValue(t, f));
    }
    std::cout << line << "\n";
  }
  return 0;
}

// Creates the new table only after every field has been checked. An existing file is never
// overwritten.
int Create(const std::vector<std::string>& args) {
  CliCommand c("table create", "FILE --fields \"name,C,20,0;born,D,8,0\"",
               "Creates an empty table. Field types: C (text), N and F (numbers), D (date) and\n"
               "L (logical); the program keeps no memo (M) fields.");
  c.Positional("FILE", "the new table (.dbf); an existing file is refused")
      .Value("fields", "LIST", "name,type,length,decimals for each field, separated by ;");
  if (!c.Parse(args, 1, 1)) return 0;
  if (c.Get("fields").empty()) c.Usage("--fields is required");
  std::string path = tz::NormaliseDbfName(c.Positionals()[0]);
  bw::cli::SetSubject(path);
  if (tz::FileExists(path)) throw std::runtime_error(path + " already exists");
  std::vector<std::string> lines;
  std::stringstream ss(c.Get("fields"));
  // Fields are split on ';', and blank items are skipped. For example, "a,C,5,0;;b,N,3,0" gives
  // two fields.
  for (std::string item; std::getline(ss, item, ';');)
    if (!Trim(item).empty()) lines.push_back(item);
  if (lines.empty())
    throw std::runtime_error("FieldList.Count is <= 0 trying to create a database");
  std::vector<tz::FieldDef> fields;
  if (!tz::BuildFieldList(lines, "table", fields) || fields.empty())
    throw std::runtime_error("bad field list: each field needs name, type, length, decimals");
  std::set<std::string> names;
  for (const auto& f : fields) {
    // A memo field needs a memo file the program never writes; text would land in the
    // block-pointer slot.
    if (f.type == 'M')
      throw std::runtime_error(path + ": field " + Lower(f.name) +
                               " is a memo (M) field; the program keeps no memos");
    // Names are compared in lower case, so "Name" and "NAME" count as the same name given twice.
    if (!names.insert(Lower(f.name)).second)
      throw std::runtime_error(path + ": field name " + Lower(f.name) + " is given twice");
  }
  tz::DbfFile::Create(path, fields);
  return 0;
}

// A number as a CSV may hold it: [+-]digits[.digits]; no exponent, no nan or inf.
bool PlainNumber(const std::string& t, size_t* int_digits, size_t* frac_digits) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t a = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  *int_digits = i - a;
  *frac_digits = 0;
  if (i < t.size() && t[i] == '.') {
    size_t b = ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    // Trailing zeros after the point lose nothing.
    size_t end = i;
    while (end > b && t[end - 1] == '0') --end;
    *frac_digits = end - b;
    // A point with no digits on either side is not a number.
    if (*int_digits == 0 && i == b) return false;
  } else if (*int_digits == 0) {
    return false;
  }
  // Anything after the digits, including a second point, makes the text fail.
  return i == t.size();
}

// Checks a CSV value for a field; empty text is accepted for every type. A value that would
// be changed on the way into the table is refused; text longer than the field only when
// `truncate` is off.
std::string CheckValue(const tz::FieldDef& f, const std::string& v, size_t row, tz::CodePage cp,
                       bool truncate) {
  std::string t = Trim(v);
  auto bad = [&](const std::string& what) {
    return "row " + std::to_string(row) + ", column " + Lower(f.name) + ": " + what + " \"" + v +
           "\"";
  };
  if (f.type == 'C') {
    const size_t bytes = tz::ToCodePage(v, cp).size();
    if (bytes > static_cast<size_t>(f.length) && !truncate)
      return bad("longer than the field's " + std::to_string(f.length) +
                 " characters (--truncate cuts it)");
    return {};
  }
  if (t.empty()) return {};
  if (f.type == 'D') {
    int y, m, d;
    char tail;
    // The value must be exactly 10 characters, and the trailing %c must stay unmatched.
    // "2024-2-305" has 10 characters but scans four items, so it is refused.
    if (t.size() != 10 || std::sscanf(t.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 ||
        !tz::IsValidDate(y, m, d))
      return bad("not a date (YYYY-MM-DD)");
  } else if (f.type == 'L') {
    // Accepts a single T, F, Y or N in either case.
    if (t.size() != 1 || std::string("TFYNtfyn").find(t[0]) == std::string::npos)
      return bad("not a logical (T, F, Y or N)");
  } else if (f.type == 'N' || f.type == 'F') {
    size_t int_digits = 0, frac_digits = 0;
    if (!PlainNumber(t, &int_digits, &frac_digits)) return bad("not a number");
    // Trailing zeros are not counted as decimals, so "1.50" fits a field with 1 decimal.
    if (frac_digits > static_cast<size_t>(f.decimals))
      return bad("has more than " + std::to_string(f.decimals) + " decimals for");
    double value = 0;
    tz::ParseDecimal(t, value);
    char text[64];
    // The value is formatted with the field's decimals, and that text must fit the field. For
    // N(4,1), "-12" becomes "-12.0", which is 5 characters, so it is refused.
    std::snprintf(text, sizeof text, "%.*f", f.decimals, value);
    if (std::strlen(text) > static_cast<size_t>(f.length))
      return bad("does not fit N(" + std::to_string(f.length) + "," + std::to_string(f.decimals) +
                 "):");
  }
  return {};
}

// Declared here so that Append can call it before its definition.
void WriteRows(TTzDbf& t, const std::vector<const tz::FieldDef*>& columns,
               const std::vector<std::vector<std::string>>& rows);

int Append(const std::vector<std::string>& args) {
  CliCommand c("table append", "FILE --csv ROWS.csv [--truncate]",
               "Appends the rows of a CSV file (first line: column names) to a table. Every row\n"
               "is checked before the first is written: a bad row appends nothing.");
  c.Positional("FILE", "the table (.dbf)")
      .Value("csv", "ROWS.csv", "the rows to append")
      .Flag("truncate", "cut text longer than its field (reported per row) instead of refusing");
  if (!c.Parse(args, 1, 1)) return 0;
  const std::string csv = c.Get("csv");
  if (csv.empty()) c.Usage("--csv is required");
  const bool truncate = c.Has("truncate");
  // The CSV is opened first, so a missing CSV fails before the table is opened exclusively for
  // writing.
  std::ifstream in(csv, std::ios::binary);
  if (!in) throw std::runtime_error(csv + ": cannot read");
  TTzDbf t("table");
  OpenExisting(t, c.Positionals()[0], true);
  std::vector<std::string> header;
  if (!bw::ReadCsvRecord(in, header)) throw std::runtime_error(csv + ": empty CSV");
  std::vector<const tz::FieldDef*> columns;
  for (auto& h : header) {
    std::string name = Trim(h);
    // The UTF-8 byte-order mark is removed only from the first column name.
    if (columns.empty() && name.size() >= 3 && name.compare(0, 3, "\xEF\xBB\xBF") == 0)
      name.erase(0, 3);  // byte-order mark
    // FieldNo returns 0 for an unknown name; any other value is the field's 1-based position in
    // Fields().
    int no = t.FieldNo(name);
    if (no == 0) throw std::runtime_error("unknown column \"" + name + "\" in " + csv);
    // Columns are compared by field address, so two header names that FieldNo resolves to the same
    // field count as one column given twice.
    for (const auto* seen : columns)
      if (seen == &t.Fields()[no - 1])
        throw std::runtime_error("column \"" + name + "\" is given twice in " + csv);
    columns.push_back(&t.Fields()[no - 1]);
  }
  // Every row is checked before the first is written: a bad CSV appends nothing.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::vector<std::string> cut;
  while (bw::ReadCsvRecord(in, row)) {
    // A blank line comes back as one empty value. It is skipped and does not count in row numbers.
    if (row.size() == 1 && row[0].empty()) continue;  // blank line
    // Row numbers count the accepted data rows from 1, not the lines of the file.
    const size_t no = rows.size() + 1;
    if (row.size() != columns.size())
      throw std::runtime_error(csv + ": row " + std::to_string(no) + " has " +
                               std::to_string(row.size()) + " values, the header " +
                               std::to_string(columns.size()));
    for (size_t i = 0; i < row.size(); ++i) {
      std::string err = CheckValue(*columns[i], row[i], no, t.ExprCodePage(), truncate);
      if (!err.empty()) throw std::runtime_error(csv + ": " + err);
      // Records the values that pass only because --truncate is on. They are reported after the
      // append succeeds.
      if (columns[i]->type == 'C' &&
          tz::ToCodePage(row[i], t.ExprCodePage()).size() > size_t(columns[i]->length))
        cut.push_back("row " + std::to_string(no) + ", column " + Lower(columns[i]->name) +
                      ": cut to " + std::to_string(columns[i]->length) + " characters");
    }
    rows.push_back(row);
  }
  // Checked after all the rows have been validated and before the journal starts, so a damaged
  // index leaves nothing to undo.
  RefuseDamagedIndex(t);
  // All or nothing: the journal keeps the table and its index as they are until every row is
  // written and flushed; a kill, a full disk or an engine halt before that leaves the journal,
  // and the next open of the table undoes the partial append. SIGINT, SIGTERM and SIGHUP wait
  // until the append is whole.
  tz::AppendJournal journal(t.Path(), t.IndexPath());
  tz::TerminationDeferred deferred;
  try {
    WriteRows(t, columns, rows);
    t.FlushDbf();
    // The journal is committed only after the flush, so the rows are on disk before the undo
    // record is dropped.
    journal.Commit();
  } catch (...) {
    // An error from Close is swallowed so that RollBack always runs, and then the original
    // exception is rethrown.
    try {
      t.Close();
    } catch (...) {
    }
    journal.RollBack();
    throw;
  }
  t.Close();
  for (const auto& line : cut) std::cerr << "benchwick-cli: " << line << "\n";
  std::cerr << rows.size() << " record(s) appended\n";
  return 0;
}

// Expects rows already checked by CheckValue, which is why the date scan here ignores its result.
void WriteRows(TTzDbf& t, const std::vector<const tz::FieldDef*>& columns,
               const std::vector<std::vector<std::string>>& rows) {
  for (const auto& r : rows) {
    t.Append();
    for (size_t i = 0; i < r.size(); ++i) {
      const tz::FieldDef& f = *columns[i];
      std::string v = Trim(r[i]);
      // An empty date stores a default tz::Date. An empty logical leaves the field as Append set
      // it.
      if (f.type == 'D') {
        tz::Date d;
        if (!v.empty()) std::sscanf(v.c_str(), "%4d-%2d-%2d", &d.year, &d.month, &d.day);
        t.SetFieldDate(f.name, d);
      } else if (f.type == 'L') {
        if (!v.empty()) t.SetFieldBool(f.name, std::string("TtYy").find(v[0]) != std::string::npos);
      } else if (f.type == 'C') {
        // Text is written untrimmed, so spaces at either end of a CSV value are kept. Numbers are
        // trimmed first.
        t.SetFieldText(f.name, r[i]);
      } else {
        t.SetFieldText(f.name, v);
      }
    }
    // A failed Post stops the loop at that record, and Append's catch then rolls the whole append
    // back.
    if (!t.Post()) throw std::runtime_error(t.Path() + ": " + tz::GetLastError().detail);
  }
}

int Eval(const std::vector<std::string>& args) {
  CliCommand c("table eval", "FILE RECNO EXPR",
               "Evaluates a dBase expression on one record; prints the type letter, a tab and\n"
               "the value.");
  c.Positional("FILE", "the table (.dbf)")
      .Positional("RECNO", "the record number, from 1")
      .Positional("EXPR", "the expression (after -- when it begins with -)");
  if (!c.Parse(args, 3, 3)) return 0;
  // Any number from 1 to UINT32_MAX passes the parse. The table's own record count is checked once
  // the table is open.
  const auto recno = static_cast<uint32_t>(
      bw::cli::ParseWhole(c, c.Positionals()[1], "record number", 1, UINT32_MAX));
  TTzDbf t("table");
  OpenExisting(t, c.Positionals()[0], false);
  if (recno > t.RecordCount())
    throw std::runtime_error(t.Path() + ": record " + c.Positionals()[1] +
                             " is not in the table (1 to " + std::to_string(t.RecordCount()) + ")");
  t.Go(recno);
  // The expression is compiled before the error state is cleared, so only errors raised during
  // evaluation are tested.
  auto expr = tz::CompiledExpr::Compile(c.Positionals()[2], t);
  // An evaluation error (division by zero) fails the command instead of printing a value.
  tz::ClearLastError();
  // Replaces the stderr warning handler that main installed, so warnings during evaluation are not
  // printed.
  tz::SetWarningHandler([](const std::string&) {});
  tz::Value v = expr->Evaluate(t);
  if (tz::GetLastError().code != 0) throw std::runtime_error(tz::GetLastError().detail);
  std::string text = tz::ValueToText(v, t.ExprCodePage());
  // Text results are quoted so that trailing spaces stay visible; for example, C and a tab, then
  // "ABC ".
  if (v.type == 'C') text = "\"" + text + "\"";
  std::cout << v.type << "\t" << text << "\n";
  return 0;
}

// "NAME=EXPR;for=EXPR;desc;unique"
tz::TagDef ParseTagOption(const CliCommand& c, const std::string& text) {
  tz::TagDef d;
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) c.Usage("bad --tag \"" + text + "\": expected NAME=EXPR");
  d.name = Trim(text.substr(0, eq));
  std::string rest = text.substr(eq + 1);
  std::vector<std::string> parts;
  std::stringstream ss(rest);
  for (std::string p; std::getline(ss, p, ';');) parts.push_back(p);
  if (parts.empty() || Trim(parts[0]).empty())
    c.Usage("bad --tag \"" + text + "\": no key expression");
  d.key_expr = Trim(parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string p = Trim(parts[i]);
    if (Lower(p).rfind("for=", 0) == 0)
      d.for_expr = Trim(p.substr(4));
    else if (Lower(p) == "desc")
      d.descending = true;
    else if (Lower(p) == "unique")
      d.unique = true;
    else if (!p.empty())
      c.Usage("bad --tag \"" + text + "\": unknown \"" + p + "\"");
  }
  // The limit applies to the trimmed name.
  if (d.name.size() > 10) c.Usage("tag name \"" + d.name + "\" is longer than 10 characters");
  return d;
}

// The index file --out may name: a path where nothing is yet, or an existing index file made
// for this table. Anything else (the table itself, another table, any other file) is refused
// before it is touched.
void CheckIndexTarget(const TTzDbf& t, const std::string& given) {
  const std::string path = tz::NormaliseDbfName(given, ".MDX");
  const std::string found = tz::ResolvePathNoCase(path);
  std::error_code ec;
  const auto st = std::filesystem::symlink_status(found, ec);
  // A path with nothing at it, or one whose status cannot be read, is accepted as a new file.
  if (ec || st.type() == std::filesystem::file_type::not_found) return;
  auto refuse = [&](const std::string& why) {
    throw std::runtime_error(path + ": " + why + "; --out takes a new file or an index of " +
                             t.Path());
  };
  // symlink_status does not follow links, so a symbolic link is refused as not a plain file.
  if (st.type() != std::filesystem::file_type::regular) refuse("not a plain file");
  if (std::filesystem::equivalent(found, t.Path(), ec)) refuse("is the table itself");
  std::string ext = Lower(std::filesystem::path(found).extension().string());
  if (ext != ".mdx") refuse("exists and is not an .mdx index file");
  std::ifstream in(found, std::ios::binary);
  unsigned char h[20] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // The file must hold at least 20 bytes, and its first byte must be 2.
  if (in.gcount() < 20 || h[0] != 2) refuse("exists and is not an index file");
  // Bytes 4 to 19, up to the first NUL, are compared with the table's file stem, ignoring case. So
  // "DOGS" matches dogs.dbf.
  std::string owner(reinterpret_cast<const char*>(h + 4), 16);
  owner = Lower(owner.substr(0, owner.find('\0')));
  std::string table = Lower(std::filesystem::path(t.Path()).stem().string());
  if (owner != table) refuse("is the index of another table (" + owner + ")");
}

int Index(const std::vector<std::string>& args) {
  CliCommand c("table index",
               "FILE --tag \"NAME=EXPR[;for=EXPR][;desc][;unique]\" ... [--out FILE.mdx]",
               "Builds an index file with the given tags. Without --out it is the production\n"
               "index (the table's name with .mdx). The new file is written beside the old one\n"
               "and replaces it only when complete.");
  c.Positional("FILE", "the table (.dbf)")
      .Value("tag", "NAME=EXPR", "a tag: key expression, optional for=, desc, unique")
      .Value("out", "FILE.mdx", "a new index file, or an existing index of this table");
  if (!c.Parse(args, 1, 1)) return 0;
  if (c.All("tag").empty()) c.Usage("give at least one --tag");
  std::vector<tz::TagDef> tags;
  // Every --tag is parsed before the table is opened, so a bad tag stops the command before the
  // write open.
  for (const auto& text : c.All("tag")) tags.push_back(ParseTagOption(c, text));
  TTzDbf t("table");
  OpenExisting(t, c.Positionals()[0], true);
  if (!c.Get("out").empty()) CheckIndexTarget(t, c.Get("out"));
  // An empty --out is passed as given to MakeIndex.
  if (!t.MakeIndex(tags, c.Get("out")))
    throw std::runtime_error(t.Path() + ": " + tz::GetLastError().detail);
  t.Close();
  return 0;
}

int Check(const std::vector<std::string>& args) {
  CliCommand c("table check", "FILE [--index FILE.mdx]",
               "Checks every tag of the production index (or of --index) against the table.");
  c.Positional("FILE", "the table (.dbf)").Value("index", "FILE.mdx", "check this index file");
  if (!c.Parse(args, 1, 1)) return 0;
  TTzDbf t("table");
  OpenExisting(t, c.Positionals()[0], false);
  // A damaged production index is refused only when no --index replaces it.
  if (c.Get("index").empty()) RefuseDamagedIndex(t);
  if (!c.Get("index").empty()) t.SetIndexTo(c.Get("index"));
  if (t.TagNames().empty()) throw std::runtime_error("no index to check: give --index FILE.mdx");
  auto problems = t.CheckIndex();
  for (const auto& p : problems) std::cout << p << "\n";
  // Each problem is printed on stdout, and the exit status is 1 when there are any.
  if (!problems.empty()) return 1;
  std::cout << "ok: " << t.TagNames().size() << " tag(s), " << t.RecordCount() << " record(s)\n";
  return 0;
}

int Pack(const std::vector<std::string>& args) {
  CliCommand c("table pack", "FILE",
               "Removes the deleted records of a table and rebuilds its production index.");
  c.Positional("FILE", "the table (.dbf)");
  if (!c.Parse(args, 1, 1)) return 0;
  TTzDbf t("table");
  OpenExisting(t, c.Positionals()[0], true);
  RefuseDamagedIndex(t);
  // The count before packing is kept to report how many records were removed.
  uint32_t before = t.RecordCount();
  if (!t.Pack()) throw std::runtime_error(t.Path() + ": " + tz::GetLastError().detail);
  std::cerr << before - t.RecordCount() << " deleted record(s) removed, " << t.RecordCount()
            << " kept" << (t.TagNames().empty() ? "" : "; index rebuilt") << "\n";
  t.Close();
  return 0;
}

// The verbs of "table". Each function returns the exit status, and errors reach Dispatch as
// exceptions.
constexpr bw::cli::CliVerb kTableCommands[] = {
    {"info", Info, "header and field list"},
    {"dump", Dump, "every record as CSV"},
    {"create", Create, "a new empty table"},
    {"append", Append, "append the rows of a CSV file"},
    {"eval", Eval, "evaluate an expression on one record"},
    {"index", Index, "build an index file"},
    {"check", Check, "check an index against the table"},
    {"pack", Pack, "remove deleted records, rebuild the index"},
};

}  // namespace

// Dispatch is given "table" as the prefix for its messages and picks the verb from args.
int RunTableCommand(const std::vector<std::string>& args) {
  return bw::cli::Dispatch("table", kTableCommands, args);
}
