// Which column of an entry file gives which field of an entry: the fields an import can fill,
// the column headers recognised for each (the names entry services use, and the headers the
// export writes), mappings given on the command line, and mappings saved by name in the
// settings file for the next file from the same service.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "data/ini_file.h"

namespace bw {

// How a field's text is read.
enum class ImportKind {
  kText,     // as given; cut nowhere: a value longer than the field is refused
  kUpper,    // typed in capitals on the entry screen
  kDate,     // YYYY-MM-DD, or the date form in use (mm/dd/yyyy or dd/mm/yyyy)
  kFlag,     // Y/N, Yes/No, T/F, True/False, X, 1/0; empty is no
  kDigit,    // one digit (brace number)
  kArmband,  // digits only, formatted as the entry screen formats a typed armband
};

struct ImportField {
  const char* name;    // the show table's field ("reg")
  const char* header;  // the header the export writes and the mapping dialog shows
  ImportKind kind;
  std::vector<const char*> synonyms;  // further headers recognised
};

// Every field an import can fill, in the order of the entry screen. The codes an entry takes
// from its class (sort key, catalog group, variety key) and the show number are not among them:
// the import derives them as Save does.
const std::vector<ImportField>& ImportFields();
// The index in ImportFields() of a field name (any case), or -1.
int ImportFieldIndex(const QString& name);

// The field a header names (compared without case, blanks or punctuation; "#" and "Number"
// read as "No"), or -1.
int RecognisedField(const QString& header);

// A mapping: (field name, column header) pairs.
using ImportMapping = std::vector<std::pair<QString, QString>>;

// What each column of a file gives.
struct ColumnPlan {
  std::vector<int> field_of_column;  // index into ImportFields(), -1: not imported
  QStringList problems;              // why the file cannot be read with this plan
  QStringList ignored;               // headers of the columns not imported
  // The column giving a field, or -1.
  int ColumnOf(const char* field) const;
};

// Every column recognised by its header. A header that names no field, or a second column for
// the same field, is a problem: the file's columns must be mapped by hand.
ColumnPlan AutoColumns(const QStringList& headers);
// The columns a mapping names (headers compared trimmed, without case). A header the file does
// not have, a field named twice or a field that is not an entry field is a problem; columns the
// mapping does not name are not imported.
ColumnPlan MappedColumns(const QStringList& headers, const ImportMapping& mapping);
// The mapping a plan stands for.
ImportMapping MappingOf(const QStringList& headers, const ColumnPlan& plan);

// "field=Header,field=Header": field names as in ImportFields() (any case). Nothing, with the
// reason in `error`, for an empty text, a pair without "=", an unknown field or a field given
// twice.
std::optional<ImportMapping> ParseColumnsOption(const QString& text, QString* error);

// ---- Saved mappings ------------------------------------------------------------------------

inline constexpr int kMaxMappingNameLength = 40;
// Why a name cannot be a mapping's name, or empty when it can: empty, longer than
// kMaxMappingNameLength, or holding a line break or other control character, "[", "]", "=" or
// ";" (a name lands in a section name and a key of the settings file and must not be able to
// start or end either).
QString MappingNameProblem(const QString& name);
// Why a mapping cannot be saved (a header holding a line break, a field that is no entry field),
// or empty.
QString MappingProblem(const ImportMapping& mapping);
// The saved names in the order they were first saved.
QStringList SavedMappingNames(const IniStore& ini);
// The mapping saved under the name (any case); nothing when there is none.
std::optional<ImportMapping> ReadSavedMapping(const IniStore& ini, const QString& name);
// Saves the mapping under the trimmed name, replacing one of the same name, in one write.
// Refused, writing nothing, when MappingNameProblem or MappingProblem says so.
IniWriteResult SaveMapping(IniStore& ini, const QString& name, const ImportMapping& mapping);

}  // namespace bw
