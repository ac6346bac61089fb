// The reference data installed with the program: breeds with their varieties, the usual show
// classes of a one-breed specialty (AKC style), the show sections with their catalog formats and
// the catalog groups. The data is kept as CSV text (starterdata_tables.cpp) and turned into
// .dbf tables with the engine the first time a data folder lacks them.
//
// Section names start with distinct letters that other code keys on: "B"reed (regular classes),
// "S"weepstakes, "V"eteran Sweeps, "J"unior, "O"bedience, "R"ally.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "data/table_catalog.h"

namespace bw {

struct StarterTable {
  TableId id;                       // Breeds, ShowClasses, Sections or CatGroups
  std::vector<std::string> fields;  // the field list the installed file is created with
  std::string_view csv;             // first line: field names; then one record per line
};

// In installation order.
const std::vector<StarterTable>& StarterTables();

// Records of a CSV text: fields separated by ",", a field in double quotes may hold commas and
// doubled quotes; blank lines are skipped. The first record is the header.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

struct StarterInstall {
  bool ok = false;
  int records = 0;
  QString error;  // why nothing was installed; empty when ok
};

// Builds `table` as the .dbf file `path`. The file is written under a temporary name in the same
// folder and renamed into place only when complete, so an interrupted install leaves no table
// that a later start would take as present.
// REQUIRES: `path` does not exist; the folder exists.
// Errors (no file at `path` afterwards): a header name that is not a field, a value wider than
// its field, a logical value other than T/F, a number that does not parse, an engine failure.
StarterInstall InstallStarterTable(const StarterTable& table, const QString& path);

}  // namespace bw
