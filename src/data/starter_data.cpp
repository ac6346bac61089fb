/*
 * Turns CSV text into records and builds a starter .dbf table from them. ParseCsv splits the text
 * into records. InstallStarterTable parses the table's field lines and maps each header name to a
 * field, then has Validate check every value before any file exists. Only after that is the table
 * written under a temporary name with TTzDbf and renamed onto the target path, so each failure
 * returns an error and leaves no file at the path.
 */
#include "data/starter_data.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>

#include "storage/code_page.h"
#include "storage/dbf_file.h"
#include "storage/engine_error.h"
#include "storage/table.h"

namespace bw {

// A quote switches quoted mode on or off anywhere in a field, so text around a quoted part joins
// it. Example: a,"b,""c""" gives two fields: a and b,"c".
std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool any = false;  // the current line holds something
  // Closes the current record. The last field is always pushed, but the record is kept only if the
  // line had content, so an empty line, or one holding only "\r", is dropped.
  auto end_record = [&] {
    record.push_back(field);
    field.clear();
    if (any) records.push_back(record);
    record.clear();
    any = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote, and commas and newlines are plain
      // text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
      any = true;
    } else if (c == '\n') {
      end_record();
    } else if (c != '\r') {
      field += c;
      any = true;
    }
  }
  // Flushes a last line that has no trailing newline. Text ending in "\n" has already closed its
  // record.
  if (any || !field.empty()) end_record();
  return records;
}

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// An empty string is rejected, and signs and decimal points count as non-digits, so "-3" and "1.5"
// fail.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Checks every value against its field before anything is written; returns the first problem.
QString Validate(const std::vector<std::vector<std::string>>& rows,
                 const std::vector<const tz::FieldDef*>& columns) {
  // Row 0 is the header. The reported line is the record index plus one, which matches the text
  // line only when no blank lines were dropped. A row with fewer values than the header passes,
  // and its missing fields are left unset when written.
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.size() > columns.size())
      return QStringLiteral("line %1 has more values than the header names").arg(r + 1);
    for (size_t c = 0; c < row.size(); ++c) {
      const tz::FieldDef& f = *columns[c];
      const std::string& v = row[c];
      const QString where =
          QStringLiteral("line %1, field %2: \"%3\"").arg(r + 1).arg(Q(f.name), Q(v));
      // Width is measured with tz::Utf8Length against the declared length. For example, a
      // 23-character name is refused by a breed_name field of length 22.
      if (tz::Utf8Length(v) > static_cast<size_t>(f.length))
        return where + QStringLiteral(" is wider than %1").arg(f.length);
      if (f.type == 'L' && v != "T" && v != "F" && !v.empty())
        return where + QStringLiteral(" is not T or F");
      if (f.type == 'N' && !v.empty() && !AllDigits(v))
        return where + QStringLiteral(" is not a whole number");
    }
  }
  return {};
}

}  // namespace

StarterInstall InstallStarterTable(const StarterTable& table, const QString& path) {
  StarterInstall result;
  const auto rows = ParseCsv(table.csv);
  if (rows.empty()) {
    result.error = QStringLiteral("no starter data for ") + path;
    return result;
  }
  std::vector<tz::FieldDef> defs;
  for (const std::string& line : table.fields) {
    tz::FieldDef f;
    if (!tz::ParseFieldLine(line, f)) {
      result.error = QStringLiteral("bad field line \"%1\"").arg(Q(line));
      return result;
    }
    defs.push_back(f);
  }
  std::vector<const tz::FieldDef*> columns;
  // Header names match field names regardless of case. The inner loop does not stop at a match, so
  // when two fields match, the later one is used.
  for (const std::string& name : rows[0]) {
    const tz::FieldDef* found = nullptr;
    for (const auto& f : defs)
      if (QString::compare(Q(f.name), Q(name), Qt::CaseInsensitive) == 0) found = &f;
    if (!found) {
      result.error = QStringLiteral("\"%1\" is not a field of %2").arg(Q(name), path);
      return result;
    }
    columns.push_back(found);
  }
  if (QString problem = Validate(rows, columns); !problem.isEmpty()) {
    result.error = QFileInfo(path).fileName() + QStringLiteral(": ") + problem;
    return result;
  }

  const QFileInfo target(path);
  // The temporary file sits in the target's folder, so /data/breeds.dbf is first written as
  // /data/~install-breeds.dbf and the rename stays within one folder.
  const QString temp = target.absolutePath() + QStringLiteral("/~install-") + target.fileName();
  QFile::remove(temp);  // left over from an interrupted install
  {
    TTzDbf t(CatalogTable(table.id).component);
    t.DbfFields = table.fields;
    t.SetDbfFileName(temp.toStdString());
    t.SetExclusive(true);
    if (!t.Open()) {
      result.error =
          QStringLiteral("Could not create \"%1\": %2").arg(temp, Q(tz::GetLastError().detail));
      QFile::remove(temp);
      return result;
    }
    for (size_t r = 1; r < rows.size(); ++r) {
      t.Append();
      for (size_t c = 0; c < rows[r].size(); ++c) {
        const tz::FieldDef& f = *columns[c];
        const std::string& v = rows[r][c];
        // An empty value is skipped, so the field keeps what Append gave the new record.
        if (v.empty()) continue;
        // Validate already limited N values to digits no wider than the field, so std::stoi sees
        // only plain digit strings. An L value reaching here is T or F.
        if (f.type == 'L')
          t.SetFieldBool(f.name, v == "T");
        else if (f.type == 'N')
          t.SetFieldInt(f.name, std::stoi(v));
        else
          t.SetFieldText(f.name, v);
      }
      t.Post();
      ++result.records;
    }
    t.Close();
  }
  // If the rename fails, the temporary file is removed and records is reset to 0, so the result
  // reports nothing installed.
  if (!QFile::rename(temp, path)) {
    QFile::remove(temp);
    result.error = QStringLiteral("Could not rename \"%1\" to \"%2\"").arg(temp, path);
    result.records = 0;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace bw
