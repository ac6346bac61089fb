// benchwick-cli table ...: tools that work on any dBase table.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/csv.h"
#include "storage/dbf_file.h"
#include "storage/decimal_text.h"
#include "storage/expression.h"
#include "storage/mdx_file.h"
#include "storage/table.h"

namespace {

struct Args {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;  // --name value
  std::vector<std::string> flags;                            // --name
  bool Has(const std::string& f) const {
    for (const auto& x : flags)
      if (x == f) return true;
    return false;
  }
  std::string Opt(const std::string& name) const {
    for (const auto& [k, v] : options)
      if (k == name) return v;
    return {};
  }
  std::vector<std::string> All(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : options)
      if (k == name) out.push_back(v);
    return out;
  }
};

// Options that take a value; every other --word is a flag.
Args ParseArgs(const std::vector<std::string>& in, const std::vector<std::string>& valued) {
  Args a;
  for (size_t i = 0; i < in.size(); ++i) {
    const std::string& s = in[i];
    if (s.rfind("--", 0) == 0) {
      bool takes = false;
      for (const auto& v : valued) takes |= v == s;
      if (takes) {
        if (i + 1 >= in.size()) throw std::runtime_error("option " + s + " needs a value");
        a.options.emplace_back(s, in[++i]);
      } else {
        a.flags.push_back(s);
      }
    } else {
      a.positional.push_back(s);
    }
  }
  return a;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Trim(std::string s) {
  s = RTrim(std::move(s));
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Opens an existing table for reading or writing; a missing file is an error, never created.
void OpenExisting(TTzDbf& t, const std::string& file, bool write) {
  std::string path = tz::NormaliseDbfName(file);
  if (!tz::FileExists(tz::ResolvePathNoCase(path)))
    throw std::runtime_error(path + ": file not found");
  t.SetDbfFileName(path);
  t.CreateIfNotFound = false;
  t.SetReadOnly(!write);
  t.SetExclusive(write);
  t.Open();
}

// The value of a field as the dump writes it.
std::string DumpValue(const TTzDbf& t, const tz::FieldDef& f) {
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

int Info(const Args& a) {
  if (a.positional.size() != 1) throw std::runtime_error("usage: table info FILE");
  TTzDbf t("table");
  OpenExisting(t, a.positional[0], false);
  // The header as it is on disk, not as the open corrected it.
  std::ifstream in(t.Path(), std::ios::binary);
  unsigned char h[32] = {};
  in.read(reinterpret_cast<char*>(h), 32);
  std::printf("version: 0x%02X\n", h[0]);
  std::printf("last update: %04d-%02d-%02d\n", 1900 + h[1], h[2], h[3]);
  std::printf("records: %u\n", h[4] | (h[5] << 8) | (h[6] << 16) | (unsigned(h[7]) << 24));
  std::printf("header length: %u\n", h[8] | (h[9] << 8));
  std::printf("record length: %u\n", h[10] | (h[11] << 8));
  std::printf("index flag: %u\n", h[28]);
  std::printf("fields:\n");
  for (const auto& f : t.Fields())
    std::printf("%s, %c, %d, %d\n", Lower(tz::FromCodePage(f.name, tz::CodePage::Cp437)).c_str(),
                f.type, f.length, f.decimals);
  return 0;
}

int Dump(const Args& a) {
  if (a.positional.size() != 1) throw std::runtime_error("usage: table dump FILE [--deleted]");
  TTzDbf t("table");
  OpenExisting(t, a.positional[0], false);
  bool with_deleted = a.Has("--deleted");
  if (!a.Opt("--index").empty()) t.SetIndexTo(a.Opt("--index"));
  if (!a.Opt("--order").empty()) {
    if (t.TagNames().empty()) throw std::runtime_error("no index is open to order by");
    t.SetOrderToTag(a.Opt("--order"));
  }
  std::string line;
  if (with_deleted) line = "deleted";
  for (const auto& f : t.Fields()) {
    if (!line.empty()) line += ',';
    line += bw::CsvField(Lower(tz::FromCodePage(f.name, tz::CodePage::Cp437)));
  }
  std::cout << line << "\n";
  if (t.RecordCount() == 0) return 0;
  for (t.GoTop(); !t.IsEof(); t.Next()) {
    line.clear();
    if (with_deleted) line = t.Deleted() ? "*" : "";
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

int Create(const Args& a) {
  if (a.positional.size() != 1 || a.Opt("--fields").empty())
    throw std::runtime_error("usage: table create FILE --fields \"name,C,20,0;born,D,8,0\"");
  std::string path = tz::NormaliseDbfName(a.positional[0]);
  if (tz::FileExists(path)) throw std::runtime_error(path + " already exists");
  std::vector<std::string> lines;
  std::stringstream ss(a.Opt("--fields"));
  for (std::string item; std::getline(ss, item, ';');)
    if (!Trim(item).empty()) lines.push_back(item);
  if (lines.empty())
    throw std::runtime_error("FieldList.Count is <= 0 trying to create a database");
  std::vector<tz::FieldDef> fields;
  if (!tz::BuildFieldList(lines, "table", fields) || fields.empty())
    throw std::runtime_error("bad field list: each field needs name, type, length, decimals");
  tz::DbfFile::Create(path, fields);
  return 0;
}

// Checks a CSV value for a field; empty text is accepted for every type.
std::string CheckValue(const tz::FieldDef& f, const std::string& v, size_t row) {
  std::string t = Trim(v);
  auto bad = [&](const char* what) {
    return "row " + std::to_string(row) + ", column " + Lower(f.name) + ": " + what + " \"" + v +
           "\"";
  };
  if (t.empty()) return {};
  if (f.type == 'D') {
    int y, m, d;
    char tail;
    if (t.size() != 10 || std::sscanf(t.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 ||
        !tz::IsValidDate(y, m, d))
      return bad("not a date (YYYY-MM-DD)");
  } else if (f.type == 'L') {
    if (t.size() != 1 || std::string("TFYNtfyn").find(t[0]) == std::string::npos)
      return bad("not a logical (T, F, Y or N)");
  } else if (f.type == 'N' || f.type == 'F') {
    double v = 0;
    size_t used = 0;
    if (!tz::ParseDecimal(t, v, &used) || used != t.size()) return bad("not a number");
  }
  return {};
}

int Append(const Args& a) {
  if (a.positional.size() != 1 || a.Opt("--csv").empty())
    throw std::runtime_error("usage: table append FILE --csv CSV");
  std::ifstream in(a.Opt("--csv"), std::ios::binary);
  if (!in) throw std::runtime_error(a.Opt("--csv") + ": cannot read");
  TTzDbf t("table");
  OpenExisting(t, a.positional[0], true);
  std::vector<std::string> header;
  if (!bw::ReadCsvRecord(in, header)) throw std::runtime_error(a.Opt("--csv") + ": empty CSV");
  std::vector<const tz::FieldDef*> columns;
  for (auto& h : header) {
    std::string name = Trim(h);
    if (columns.empty() && name.size() >= 3 && name.compare(0, 3, "\xEF\xBB\xBF") == 0)
      name.erase(0, 3);  // byte-order mark
    int no = t.FieldNo(name);
    if (no == 0) throw std::runtime_error("unknown column \"" + name + "\" in " + a.Opt("--csv"));
    columns.push_back(&t.Fields()[no - 1]);
  }
  // Every row is checked before the first is written: a bad CSV appends nothing.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  while (bw::ReadCsvRecord(in, row)) {
    if (row.size() == 1 && row[0].empty()) continue;  // blank line
    if (row.size() != columns.size())
      throw std::runtime_error("row " + std::to_string(rows.size() + 1) + " has " +
                               std::to_string(row.size()) + " values, the header " +
                               std::to_string(columns.size()));
    for (size_t i = 0; i < row.size(); ++i) {
      std::string err = CheckValue(*columns[i], row[i], rows.size() + 1);
      if (!err.empty()) throw std::runtime_error(err);
    }
    rows.push_back(row);
  }
  for (const auto& r : rows) {
    t.Append();
    for (size_t i = 0; i < r.size(); ++i) {
      const tz::FieldDef& f = *columns[i];
      std::string v = Trim(r[i]);
      if (f.type == 'D') {
        tz::Date d;
        if (!v.empty()) std::sscanf(v.c_str(), "%4d-%2d-%2d", &d.year, &d.month, &d.day);
        t.SetFieldDate(f.name, d);
      } else if (f.type == 'L') {
        if (!v.empty()) t.SetFieldBool(f.name, std::string("TtYy").find(v[0]) != std::string::npos);
      } else if (f.type == 'C') {
        t.SetFieldText(f.name, r[i]);
      } else {
        t.SetFieldText(f.name, v);
      }
    }
    t.Post();
  }
  t.FlushDbf();
  t.Close();
  std::cerr << rows.size() << " record(s) appended\n";
  return 0;
}

int Eval(const Args& a) {
  if (a.positional.size() != 3) throw std::runtime_error("usage: table eval FILE RECNO EXPR");
  TTzDbf t("table");
  OpenExisting(t, a.positional[0], false);
  char* end = nullptr;
  long recno = std::strtol(a.positional[1].c_str(), &end, 10);
  if (*end || recno < 1 || static_cast<uint32_t>(recno) > t.RecordCount())
    throw std::runtime_error("record " + a.positional[1] + " is not in the table (1 to " +
                             std::to_string(t.RecordCount()) + ")");
  t.Go(static_cast<uint32_t>(recno));
  auto expr = tz::CompiledExpr::Compile(a.positional[2], t);
  // An evaluation error (division by zero) fails the command instead of printing a value.
  tz::ClearLastError();
  tz::SetWarningHandler([](const std::string&) {});
  tz::Value v = expr->Evaluate(t);
  if (tz::GetLastError().code != 0) throw std::runtime_error(tz::GetLastError().detail);
  std::string text = tz::ValueToText(v, t.ExprCodePage());
  if (v.type == 'C') text = "\"" + text + "\"";
  std::cout << v.type << "\t" << text << "\n";
  return 0;
}

// "NAME=EXPR;for=EXPR;desc;unique"
tz::TagDef ParseTagOption(const std::string& text) {
  tz::TagDef d;
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    throw std::runtime_error("bad --tag \"" + text + "\": expected NAME=EXPR");
  d.name = Trim(text.substr(0, eq));
  std::string rest = text.substr(eq + 1);
  std::vector<std::string> parts;
  std::stringstream ss(rest);
  for (std::string p; std::getline(ss, p, ';');) parts.push_back(p);
  if (parts.empty() || Trim(parts[0]).empty())
    throw std::runtime_error("bad --tag \"" + text + "\": no key expression");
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
      throw std::runtime_error("bad --tag \"" + text + "\": unknown \"" + p + "\"");
  }
  if (d.name.size() > 10)
    throw std::runtime_error("tag name \"" + d.name + "\" is longer than 10 characters");
  return d;
}

int Index(const Args& a) {
  if (a.positional.size() != 1 || a.All("--tag").empty())
    throw std::runtime_error(
        "usage: table index FILE --tag \"NAME=EXPR[;for=EXPR][;desc][;unique]\" ... [--out "
        "FILE.mdx]");
  std::vector<tz::TagDef> tags;
  for (const auto& text : a.All("--tag")) tags.push_back(ParseTagOption(text));
  TTzDbf t("table");
  OpenExisting(t, a.positional[0], true);
  if (!t.MakeIndex(tags, a.Opt("--out"))) throw std::runtime_error(tz::GetLastError().detail);
  t.Close();
  return 0;
}

int Check(const Args& a) {
  if (a.positional.size() != 1)
    throw std::runtime_error("usage: table check FILE [--index FILE.mdx]");
  TTzDbf t("table");
  OpenExisting(t, a.positional[0], false);
  if (!a.Opt("--index").empty()) t.SetIndexTo(a.Opt("--index"));
  if (t.TagNames().empty()) throw std::runtime_error("no index to check: give --index FILE.mdx");
  auto problems = t.CheckIndex();
  for (const auto& p : problems) std::cout << p << "\n";
  if (!problems.empty()) return 1;
  std::cout << "ok: " << t.TagNames().size() << " tag(s), " << t.RecordCount() << " record(s)\n";
  return 0;
}

int Pack(const Args& a) {
  if (a.positional.size() != 1) throw std::runtime_error("usage: table pack FILE");
  TTzDbf t("table");
  OpenExisting(t, a.positional[0], true);
  uint32_t before = t.RecordCount();
  if (!t.Pack()) throw std::runtime_error(tz::GetLastError().detail);
  std::cerr << before - t.RecordCount() << " deleted record(s) removed, " << t.RecordCount()
            << " kept" << (t.TagNames().empty() ? "" : "; index rebuilt") << "\n";
  t.Close();
  return 0;
}

}  // namespace

int RunTableCommand(const std::vector<std::string>& in) {
  if (in.empty()) throw std::runtime_error("usage: benchwick-cli table <command> ...");
  std::string cmd = in[0];
  Args a = ParseArgs({in.begin() + 1, in.end()},
                     {"--fields", "--csv", "--index", "--order", "--tag", "--out"});
  if (cmd == "info") return Info(a);
  if (cmd == "dump") return Dump(a);
  if (cmd == "create") return Create(a);
  if (cmd == "append") return Append(a);
  if (cmd == "eval") return Eval(a);
  if (cmd == "index") return Index(a);
  if (cmd == "check") return Check(a);
  if (cmd == "pack") return Pack(a);
  throw std::runtime_error("unknown table command \"" + cmd + "\"");
}
