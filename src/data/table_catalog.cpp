/*
 * Declares every .dbf table the program opens as static data: its id, name, data folder, file
 * name, field lines, index tags with dBASE key expressions, index file and further settings.
 * BuildCatalog and BuildScratch each run once, on the first call of CatalogTable or
 * CatalogScratch. Those functions then search the built list by id and throw std::invalid_argument
 * for an id it lacks. AllCatalogTables and StartupTables list ids in catalog order, and
 * InstalledBreedFields extends the Breeds fields with the columns the starter breeds file is
 * created with.
 */
#include "data/table_catalog.h"

#include <stdexcept>

namespace bw {

namespace {

// Builds a tag from a name and a key expression; the other TagDef members keep their defaults.
tz::TagDef Tag(const char* name, const char* key) {
  tz::TagDef tag;
  tag.name = name;
  tag.key_expr = key;
  return tag;
}

// Each line gives the field name, a dBASE type letter (C character, N numeric, D date, L logical),
// the length and the decimals. The Show and TzDbf1 tables share this list, so both get the same
// record layout.
const std::vector<std::string> kShowFields = {
    "dog, C, 60, 0",       "breed, C, 32, 0",     "variety, C, 40, 0",   "sex, C, 6, 0",
    "reg, C, 12, 0",       "kennelclub, C, 5, 0", "first, C, 25, 0",     "last, C, 20, 0",
    "owner2, C, 50, 0",    "address, C, 30, 0",   "city, C, 20, 0",      "state, C, 12, 0",
    "zip, C, 10, 0",       "country, C, 20, 0",   "phone, C, 14, 0",     "email, C, 60, 0",
    "section, C, 15, 0",   "class, C, 25, 0",     "div, C, 25, 0",       "arm, C, 5, 0",
    "agent, C, 50, 0",     "breeder, C, 60, 0",   "sire, C, 60, 0",      "dam, C, 60, 0",
    "bdate, D, 8, 0",      "placeborn, C, 7, 0",  "jrnum, C, 12, 0",     "jrbdate, D, 8, 0",
    "jfirst, C, 25, 0",    "jlast, C, 20, 0",     "jaddress, C, 30, 0",  "jcity, C, 20, 0",
    "jstate, C, 12, 0",    "jzip, C, 10, 0",      "jrelation, C, 20, 0", "srtkey, C, 3, 0",
    "teamcode, N, 1, 0",   "height, C, 5, 0",     "callname, C, 15, 0",  "cat_group, C, 3, 0",
    "show_num, N, 5, 0",   "varkey, C, 1, 0",     "note, C, 80, 0",      "printit, L, 1, 0",
    "prepaidcat, L, 1, 0", "day1, L, 1, 0",       "day2, L, 1, 0",       "day3, L, 1, 0",
    "day4, L, 1, 0",
};

// str(recno(),5) appends the record number, so equal names or registrations still get distinct
// keys. ARMBAND turns the character armband into a right-aligned number, so "12" keys as "   12"
// and sorts before "100" ("  100"). Only TzDbf1 uses these tags; Show is declared with none.
const std::vector<tz::TagDef> kShowTags = {
    Tag("NAME", "upper(last + first)"),
    Tag("REGNUM", "upper(reg)+str(recno(),5)"),
    Tag("NAMREG", "upper(last + first +substr(owner2,1,10) + reg)"),
    Tag("ARMBAND", "str(val(arm),5,0)"),
    Tag("SRTKEY", "srtkey+str(teamcode,1)"),
    Tag("SRTKEYSEX", "srtkey+str(teamcode,1)+sex"),
    Tag("VARSRTSEX", "varkey+srtkey+str(teamcode,1)+sex"),
    Tag("SRTKEYNAM", "srtkey+upper(last - first)"),
    Tag("SRTKEYARM", "srtkey + arm"),
    Tag("GROUPKEY", "cat_group"),
    Tag("VARSRTKEY", "varkey + srtkey + arm"),
    Tag("BREEDNAME", "breed + varkey"),
    Tag("NAMADDR", "last+first+address"),
    Tag("CLASSNAM", "upper(class+div)"),
    Tag("AgentREG", "upper(agent+reg)+str(recno(),5)"),
};

// Entries are added in the order AllCatalogTables lists them. The last value of each entry is true
// for every table except Show and Points.
std::vector<TableDef> BuildCatalog() {
  std::vector<TableDef> c;
  c.push_back(
      {TableId::kDogs,
       "Dogs",
       DataFolder::kUserdata,
       "masterdb.dbf",
       {"reg, C, 12, 0",     "kennelclub, C, 5, 0", "dog, C, 60, 0",      "breed, C, 32, 0",
        "variety, C, 40, 0", "sex, C, 6, 0",        "first, C, 25, 0",    "last, C, 20, 0",
        "owner2, C, 50, 0",  "address, C, 30, 0",   "city, C, 20, 0",     "state, C, 12, 0",
        "zip, C, 10, 0",     "phone, C, 14, 0",     "country, C, 20, 0",  "breeder, C, 60, 0",
        "sire, C, 60, 0",    "dam, C, 60, 0",       "bdate, D, 8, 0",     "placeborn, C, 7, 0",
        "email, C, 60, 0",   "height, C, 5, 0",     "callname, C, 15, 0", "modified, D, 8, 0"},
       {Tag("REGNUM", "upper(reg)"), Tag("OWNERNAME", "upper(last - first)"),
        Tag("DOGNAME", "upper(dog)")},
       "masterdb.mdx",
       "regnum",
       true});
  // Only breed_name and group are declared here. The installed breeds file adds num_var and the
  // variety columns through InstalledBreedFields, and the 22-character breed_name width is the
  // limit the starter install's validation enforces.
  c.push_back({TableId::kBreeds,
               "Breeds",
               DataFolder::kUserdata,
               "breeds.dbf",
               {"breed_name, C, 22, 0", "group, C, 1, 0"},
               {Tag("BREEDNAME", "upper(breed_name)")},
               "breeds.mdx",
               "breedname",
               true});
  // srtkey is three characters, such as "101" or "J01". sex is one letter, and sex_desc carries
  // the word.
  c.push_back({TableId::kShowClasses,
               "ShowClasses",
               DataFolder::kUserdata,
               "classes.dbf",
               {"section, C, 15, 0", "classname, C, 25, 0", "div_desc, C, 25, 0", "sex, C, 1, 0",
                "sex_desc, C, 10, 0", "srtkey, C, 3, 0", "cat_group, C, 3, 0"},
               {Tag("NAME", "upper(classname+div_desc+section+sex_desc)"), Tag("SRTKEY", "srtkey"),
                Tag("DIVCODE", "upper(div_desc+section+classname)"),
                Tag("COMBO", "section+classname+div_desc+sex"),
                Tag("COMBO2", "upper(section+div_desc+classname)")},
               "classes.mdx",
               "name",
               true});
  c.push_back({TableId::kSections,
               "Sections",
               DataFolder::kUserdata,
               "Sections.dbf",
               {"name, C, 15, 0", "full, L, 1, 0", "brief, L, 1, 0", "with_score, L, 1, 0"},
               {Tag("NAME", "upper(name)")},
               "sections.mdx",
               "name",
               true});
  // dtos renders a date as YYYYMMDD text, so in SHOWDATE the dates of one club sort
  // chronologically.
  c.push_back({TableId::kShowDates,
               "ShowDates",
               DataFolder::kUserdata,
               "shwdates2.dbf",
               {"clubid, C, 6, 0", "show_num, N, 5, 0", "show_date, D, 8, 0", "num_days, N, 1, 0",
                "day1lab, C, 4, 0", "day2lab, C, 4, 0", "day3lab, C, 4, 0", "day4lab, C, 4, 0",
                "last_date, D, 8, 0"},
               {Tag("SHOWNUM", "upper(clubid)+str(show_num,5)"),
                Tag("SHOWDATE", "upper(clubid)+dtos(show_date)")},
               "shwdates2.mdx",
               "shownum",
               true});
  // The Section tag puts the padded section name before the code, so the groups of one section
  // sort together by code.
  c.push_back({TableId::kCatGroups,
               "CatGroups",
               DataFolder::kUserdata,
               "catgroup.dbf",
               {"section, C, 15, 0", "cat_group, C, 3, 0", "descript, C, 30, 0", "header, C, 80, 0",
                "footer1, C, 80, 0", "footer2, C, 80, 0", "footer3, C, 80, 0", "footer4, C, 80, 0"},
               {Tag("CODE", "upper(cat_group)"), Tag("Section", "upper(section+cat_group)")},
               "catgroup.mdx",
               "code",
               true});
  // JUDGENUM keys the numeric judge_num as 5-wide right-aligned text, so judge 7 ("    7") sorts
  // before judge 12 ("   12").
  c.push_back({TableId::kJudges,
               "Judges",
               DataFolder::kUserdata,
               "judges.dbf",
               {"judge_num, N, 5, 0", "first, C, 25, 0", "last, C, 20, 0", "address, C, 30, 0",
                "city, C, 20, 0", "state, C, 12, 0", "zip, C, 10, 0", "country, C, 20, 0",
                "phone, C, 14, 0", "workphone, C, 20, 0", "fax, C, 14, 0", "email, C, 60, 0",
                "notes, C, 60, 0"},
               {Tag("NAME", "upper(last - first)"), Tag("JUDGENUM", "str(judge_num,5)"),
                Tag("STATE", "state+city+last+first")},
               "judges.mdx",
               "name",
               true});
  // The dBASE minus concatenation in NAME moves the trailing blanks of jlast to the end, so the
  // key reads as last name followed directly by first name.
  c.push_back({TableId::kJuniors,
               "Juniors",
               DataFolder::kUserdata,
               "juniors.dbf",
               {"jrnum, C, 12, 0", "jrbdate, D, 10, 0", "jfirst, C, 25, 0", "jlast, C, 20, 0",
                "jaddress, C, 30, 0", "jcity, C, 20, 0", "jst, C, 12, 0", "jstate, C, 12, 0",
                "jzip, C, 10, 0", "jcountry, C, 20, 0"},
               {Tag("NAME", "upper(jlast - jfirst)"), Tag("JRNUM", "jrnum")},
               "juniors.mdx",
               "name",
               true});
  // Show lives in the program data folder and has no tags and no index file.
  c.push_back(
      {TableId::kShow, "Show", DataFolder::kPgmdata, "showdb.dbf", kShowFields, {}, "", "", false});
  // The SHOWNUM key joins club, show number, day and judge. For example, club ABC, show 12, day 1,
  // judge 7 gives "ABC   " + "   12" + "1" + "    7".
  c.push_back({TableId::kShwJudges,
               "ShwJudges",
               DataFolder::kUserdata,
               "shwjudge.dbf",
               {"clubid, C, 6, 0", "show_num, N, 5, 0", "day_num, N, 1, 0", "judge_num, N, 5, 0",
                "section, C, 15, 0", "classname, C, 25, 0", "div_desc, C, 25, 0",
                "sex_desc, C, 10, 0", "sex, C, 1, 0", "srtkey, C, 3, 0"},
               {Tag("SHOWNUM", "upper(clubid)+str(show_num,5)+str(day_num,1)+str(judge_num,5)")},
               "shwjudge.mdx",
               "shownum",
               true});
  // The point schedules have no after-post flush.
  c.push_back({TableId::kPoints,
               "Points",
               DataFolder::kUserdata,
               "Points.dbf",
               {"breed, C, 32, 0", "variety, C, 40, 0", "division, C, 1, 0", "effective, D, 10, 0",
                "d1, N, 2, 0", "b1, N, 2, 0", "d2, N, 2, 0", "b2, N, 2, 0", "d3, N, 2, 0",
                "b3, N, 2, 0", "d4, N, 2, 0", "b4, N, 2, 0", "d5, N, 2, 0", "b5, N, 2, 0"},
               {Tag("Breeds", "upper(breed)+upper(variety)+division"),
                Tag("Division", "division+upper(breed)+upper(variety)")},
               "Points.mdx",
               "breed",
               false});
  // Mail has an empty file name and an empty index file here.
  c.push_back({TableId::kMail,
               "Mail",
               DataFolder::kMaildata,
               "",
               {"first, C, 25, 0", "last, C, 20, 0", "owner2, C, 50, 0", "lastshow, C, 30, 0",
                "address, C, 30, 0", "city, C, 20, 0", "state, C, 12, 0", "zip, C, 10, 0",
                "country, C, 20, 0", "phone, C, 14, 0", "email, C, 60, 0"},
               {Tag("NAME", "upper(last - first)"), Tag("ZIP", "upper(zip)+upper(last - first)"),
                Tag("emailsrt", "upper(email)+str(recno(),5)"), Tag("full", "upper(last + first)")},
               "",
               "name",
               true});
  // TzDbf1 pairs the shared show fields with the show tags and, like Mail, has no file name here.
  c.push_back({TableId::kTzDbf1, "TzDbf1", DataFolder::kShows, "", kShowFields, kShowTags, "",
               "name", true});
  return c;
}

// Scratch entries have no folder and no flag. Only the judging gate entry declares a tag and an
// index file.
std::vector<ScratchDef> BuildScratch() {
  return {
      {ScratchId::kSweepsArmbands,
       "vswpsarm.dbf",
       {"section, C, 15, 0", "reg, C, 12, 0", "recnum, N, 5, 0"},
       {},
       "",
       ""},
      {ScratchId::kSweepsLabels,
       "vswplabs.dbf",
       {"classname, C, 60, 0", "placing, C, 15, 0", "amount, N, 6, 2", "variety, C, 30, 0"},
       {},
       "",
       ""},
      {ScratchId::kObedLabels,
       "voblabs.dbf",
       {"classname, C, 60, 0", "armband, C, 5, 0", "variety, C, 40, 0"},
       {},
       "",
       ""},
      {ScratchId::kArmbandLabels, "varmlabs.dbf", {"armband, C, 5, 0"}, {}, "", ""},
      {ScratchId::kJudgingGate,
       "vobgate.dbf",
       {"day, C, 1, 0", "srtkey, C, 3, 0", "section, C, 9, 0", "class, C, 25, 0", "div, C, 25, 0",
        "armband, C, 5, 0", "breed, C, 50, 0", "variety, C, 40, 0", "shwdate, D, 8, 0"},
       {Tag("DayKEY", "section+day+srtkey+armband")},
       "vobgate.mdx",
       "daykey"},
  };
}

}  // namespace

// Built once in a function-local static, so the returned reference stays valid for the rest of the
// program. An id that BuildCatalog does not add throws rather than returning a default.
const TableDef& CatalogTable(TableId id) {
  static const std::vector<TableDef> catalog = BuildCatalog();
  for (const TableDef& entry : catalog)
    if (entry.id == id) return entry;
  throw std::invalid_argument("CatalogTable: unknown table id");
}

// Thirteen ids, one per BuildCatalog entry and in the same order. A table added to the catalog
// appears here only if it is added to this list too.
const std::vector<TableId>& AllCatalogTables() {
  static const std::vector<TableId> all = {
      TableId::kDogs,      TableId::kBreeds,    TableId::kShowClasses, TableId::kSections,
      TableId::kShowDates, TableId::kCatGroups, TableId::kJudges,      TableId::kJuniors,
      TableId::kShow,      TableId::kShwJudges, TableId::kPoints,      TableId::kMail,
      TableId::kTzDbf1};
  return all;
}

// The first nine catalog tables, Dogs through Show. ShwJudges, Points, Mail and TzDbf1 are left
// out.
const std::vector<TableId>& StartupTables() {
  static const std::vector<TableId> order = {
      TableId::kDogs,     TableId::kBreeds,    TableId::kShowClasses,
      TableId::kSections, TableId::kShowDates, TableId::kCatGroups,
      TableId::kJudges,   TableId::kJuniors,   TableId::kShow};
  return order;
}

// Built once from the Breeds catalog fields, plus num_var (N, 2) and variety_1 up to
// variety_kBreedVarietyColumns (C, 40 each). The starter breeds CSV header may use only these
// names, because InstallStarterTable refuses any header name that is not a field.
const std::vector<std::string>& InstalledBreedFields() {
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> f = CatalogTable(TableId::kBreeds).fields;
    f.push_back("num_var, N, 2, 0");
    for (int i = 1; i <= kBreedVarietyColumns; ++i)
      f.push_back("variety_" + std::to_string(i) + ", C, 40, 0");
    return f;
  }();
  return fields;
}

// Works like CatalogTable over the scratch list: built once, searched by id, and throws for an
// unknown id.
const ScratchDef& CatalogScratch(ScratchId id) {
  static const std::vector<ScratchDef> scratch = BuildScratch();
  for (const ScratchDef& entry : scratch)
    if (entry.id == id) return entry;
  throw std::invalid_argument("CatalogScratch: unknown scratch id");
}

}  // namespace bw
