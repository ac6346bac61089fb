// Importing entries from an entry file (CSV from an online entry service, or our own export)
// into the open show.
//
// Two steps. PlanImport reads every row as Add and Save on the entry screen would take it: the
// dog looked up in the dog master (a known dog fills what the row leaves empty, an unknown one
// takes the club's defaults), the row's values tidied as the screen tidies typed values, then
// the checks of Save (sex, section, class and division against the classes table, variety,
// days entered) plus what a typed screen cannot get wrong (dates, widths, flags, days the show
// does not have). Rows already in the show, or given twice in the file, are marked to be
// skipped. Nothing is written.
//
// RunImport then adds the plan's new rows with the code of Save (codes, armband as input, post,
// dog master and junior handler updates), all or nothing: a plan with any problem writes
// nothing, and a failure while writing puts the show back as it was (a journal beside the show
// table does the same after a crash) and undoes the dog master and junior handler writes.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "entries/entry_import_columns.h"
#include "entries/entry_save.h"
#include "storage/csv.h"

namespace bw {

class Tdmod;

// A bigger file is refused unread: a show's entries fit in a small fraction of it.
inline constexpr qint64 kMaxImportFileBytes = 10 * 1024 * 1024;

struct ImportFile {
  std::optional<CsvDocument> document;
  QString error;  // why the file cannot be read (document empty)
};
// Reads and decodes the file (ReadCsvDocument); refuses a missing or unreadable file, one
// larger than kMaxImportFileBytes and one without a header row.
ImportFile ReadImportFile(const QString& path);

enum class ImportRowStatus {
  kAdd,       // a new entry
  kInShow,    // the show has this dog in this section, class and division: skipped
  kRepeated,  // an earlier row of the file gives the same entry: skipped
  kProblem,   // cannot be saved as it is (problems say why)
};

struct ImportRow {
  size_t line = 0;  // line of the file
  ImportRowStatus status = ImportRowStatus::kAdd;
  QStringList problems;  // each in the words of the entry screen where it has them
  QStringList notes;     // said but not stopping the row (an old class record, ...)
  QString label;         // registration number and dog's name, for the report
  // The entry's values by show-table field (dates as YYYYMMDD, flags "T"/"F").
  std::map<std::string, QString> values;
  EntryChoices choices;
  std::array<bool, 4> days{};
  SortKeyResult codes;
  QString skipped_because;  // kInShow / kRepeated: which entry it repeats
};

struct ImportPlan {
  CsvEncoding encoding = CsvEncoding::kUtf8;
  char separator = ',';
  QStringList headers;
  ColumnPlan columns;
  QStringList file_problems;  // the file as a whole cannot be imported
  std::vector<ImportRow> rows;

  int Count(ImportRowStatus status) const;
  // True when nothing stops the import (file and every row sound).
  bool Ok() const;
};

// The plan for a document with the given columns (AutoColumns / MappedColumns).
// REQUIRES: the data module's tables and a show (TzDbf1) are open; CurrentShow() is set.
ImportPlan PlanImport(Tdmod& dm, const CsvDocument& document, const ColumnPlan& columns);

struct ImportResult {
  bool ok = false;
  int added = 0;
  int dogs_added = 0, dogs_updated = 0;
  QString error;  // why nothing was imported
};

// Adds the plan's new rows to the open show. A plan that is not Ok() writes nothing.
// REQUIRES: the plan was made by PlanImport on this data module and show, and nothing has
// changed them since.
ImportResult RunImport(Tdmod& dm, const ImportPlan& plan);

// The report: a heading (encoding, separator, columns not imported), a line per row that is
// skipped or has a problem ("line N: ..."), and the counts; the result's line when given.
QStringList ImportReportLines(const ImportPlan& plan, const ImportResult* result = nullptr);

}  // namespace bw
