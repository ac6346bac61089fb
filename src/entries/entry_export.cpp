/*
 * Turns the show table into CSV text and saves it. ExportEntriesCsv takes its columns from the
 * import's field list, skipping any the table lacks. It then walks records by number with Peek,
 * skips records whose deletion flag is '*', and formats each value by field type in ExportValue.
 * ExportEntries writes that text through QSaveFile and reports the entry count or the error.
 */
#include "entries/entry_export.h"

#include <QSaveFile>

#include "entries/entry_import_columns.h"
#include "storage/code_page.h"
#include "storage/csv.h"
#include "storage/dates.h"

namespace bw {

namespace {

std::string ExportValue(TTzDbf& show, const tz::FieldDef& field, int no, uint32_t recno) {
  std::string raw = show.Peek(no, recno);
  while (!raw.empty() && raw.back() == ' ') raw.pop_back();
  switch (field.type) {
    case 'D': {
      const tz::Date d = tz::ParseDtos(raw);
      if (d.IsEmpty()) return {};
      char text[16];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
      return text;
    }
    case 'L':
      // A logical field is "Y" when its first character is T, t, Y or y, and "N" otherwise, blank
      // included.
      return !raw.empty() && std::string("TtYy").find(raw[0]) != std::string::npos ? "Y" : "N";
    case 'N': {
      // Numbers are stored right-aligned with leading blanks. Those blanks are cut, and an
      // all-blank number exports as empty.
      const size_t first = raw.find_first_not_of(' ');
      return first == std::string::npos ? std::string() : raw.substr(first);
    }
    default:
      // Text is converted from the table's code page so that the file comes out as UTF-8.
      return tz::FromCodePage(raw, show.ExprCodePage());
  }
}

}  // namespace

QByteArray ExportEntriesCsv(TTzDbf& show, int* count) {
  std::string out;
  std::vector<std::pair<int, const tz::FieldDef*>> columns;
  bool first = true;
  for (const ImportField& f : ImportFields()) {
    const int no = show.FieldNo(f.name);
    // FieldNo gives 0 for a field the table lacks. That field is left out of both the header and
    // the rows, which keeps every row aligned with the header.
    if (no == 0) continue;
    columns.emplace_back(no, &show.Fields()[no - 1]);
    if (!first) out += ',';
    out += CsvField(f.header);
    first = false;
  }
  out += "\r\n";
  int entries = 0;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    // Field 0 is the deletion flag.
    if (show.Peek(0, r) == "*") continue;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out += ',';
      out += CsvField(ExportValue(show, *columns[i].second, columns[i].first, r));
    }
    out += "\r\n";
    ++entries;
  }
  if (count != nullptr) *count = entries;
  return QByteArray::fromStdString(out);
}

ExportResult ExportEntries(TTzDbf& show, const QString& path) {
  ExportResult result;
  const QByteArray bytes = ExportEntriesCsv(show, &result.entries);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    result.error = path + QStringLiteral(": cannot be written (") + file.errorString() + u')';
    // The count is reset so a failed export never reports entries written.
    result.entries = 0;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace bw
