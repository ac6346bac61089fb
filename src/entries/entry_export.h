// The show's entries as a CSV file that the import reads back: UTF-8, comma separated, a header
// row with the import's own column names, one row per entry not marked deleted, in record
// order. The codes an entry takes from its class are left out: an import derives them again.
#pragma once

#include <QByteArray>
#include <QString>

#include "storage/table.h"

namespace bw {

// The file's text (CR LF line ends); `count` gets the number of entries.
QByteArray ExportEntriesCsv(TTzDbf& show, int* count = nullptr);

struct ExportResult {
  bool ok = false;
  int entries = 0;
  QString error;
};
// Writes the file in one piece (a temporary file renamed over `path`), so a failed export never
// leaves half a file. Reads the show by record number: its position and order stay as they are.
ExportResult ExportEntries(TTzDbf& show, const QString& path);

}  // namespace bw
