// The catalog of the program's tables: for every table component its folder, file name, field
// list (as handed to the engine when the file is created), index tags and the order chosen after
// opening. The data module, the show-file code, the scratch-table users and the tests all take
// their lists from here, so a table's structure is written down exactly once.
//
// Field lists are DbfFields lines "name, T, width, decimals". Field numbers used by Peek and
// Poke count from 1 in list order.
#pragma once

#include <string>
#include <vector>

#include "storage/mdx_file.h"

namespace bw {

enum class DataFolder { kShows, kUserdata, kIndexs, kPgmdata, kMaildata };

enum class TableId {
  kDogs,
  kBreeds,
  kShowClasses,
  kSections,
  kShowDates,
  kCatGroups,
  kJudges,
  kJuniors,
  kShow,       // placeholder pgmdata/showdb.dbf, the structure template of every show
  kShwJudges,  // opened on first use
  kPoints,     // opened on first use
  kMail,       // maildata/<list>.dbf
  kTzDbf1,     // the open show, shows/<file>.dbf
};

struct TableDef {
  TableId id;
  std::string component;  // "Dogs", "TzDbf1", ...
  DataFolder folder;
  // File in `folder`; empty for Mail and TzDbf1, which are named when they are opened.
  std::string file_name;
  std::vector<std::string> fields;
  // Tags built by the index step, in this order; empty: the table takes no index step.
  std::vector<tz::TagDef> tags;
  // Index file in indexs/; empty when the table has none or the file is named after the table
  // file (Mail, TzDbf1).
  std::string index_file;
  // Order chosen with SetOrderToTag after the index step.
  std::string order;
  // The component flushes the table's header after every post.
  bool flush_after_post = false;
};

// REQUIRES: a valid id.
const TableDef& CatalogTable(TableId id);
// Every table of the catalog in TableId order.
const std::vector<TableId>& AllCatalogTables();
// The tables the start-up step opens, in its order (Dogs, Breeds, ShowClasses, Sections,
// ShowDates, CatGroups, Judges, Juniors, Show).
const std::vector<TableId>& StartupTables();

// The breeds table as installed with the program: the creation list of Breeds followed by the
// variety count and the variety names, enough columns for the breed with the most varieties.
// A breeds file created from the bare creation list has no varieties.
inline constexpr int kBreedVarietyColumns = 6;
const std::vector<std::string>& InstalledBreedFields();

// ---- Scratch tables of pgmdata/ (each emptied by its one task before use) -------------------

enum class ScratchId { kSweepsArmbands, kSweepsLabels, kObedLabels, kArmbandLabels, kJudgingGate };

struct ScratchDef {
  ScratchId id;
  std::string file_name;  // in pgmdata/
  std::vector<std::string> fields;
  std::vector<tz::TagDef> tags;  // only the judging-schedule table has one
  std::string index_file;        // in indexs/
  std::string order;
};

const ScratchDef& CatalogScratch(ScratchId id);

}  // namespace bw
