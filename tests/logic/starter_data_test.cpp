// The reference data installed with the program: present after the first start and consistent
// with the rules the rest of the program relies on.
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "data/data_module.h"
#include "data/starter_data.h"
#include "data_module_fixture.h"

namespace bw {
namespace {

using test::DataFolderTest;

// Every record of an open table as field -> trimmed text, in record order.
std::vector<std::map<std::string, std::string>> Records(TTzDbf& t) {
  std::vector<std::map<std::string, std::string>> out;
  for (uint32_t r = 1; r <= t.RecordCount(); ++r) {
    t.Go(r);
    std::map<std::string, std::string> rec;
    for (int f = 1; f <= t.FieldCount(); ++f) rec[t.Field(f)] = t.GetFieldTrim(t.Field(f));
    out.push_back(rec);
  }
  return out;
}

class StarterDataTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_->Startup().status, StartupStatus::kOk);
    classes_ = Records(dm_->ShowClasses());
    sections_ = Records(dm_->Sections());
    groups_ = Records(dm_->CatGroups());
    breeds_ = Records(dm_->Breeds());
  }
  // Ends this run; the next one starts with a new data module.
  void EndRun() {
    dm_.reset();
    dm_ = std::make_unique<Tdmod>();
  }

  std::unique_ptr<Tdmod> dm_ = std::make_unique<Tdmod>();
  std::vector<std::map<std::string, std::string>> classes_, sections_, groups_, breeds_;
};

TEST_F(StarterDataTest, SectionsStartWithTheLettersOtherCodeKeysOn) {
  std::map<char, std::string> by_letter;
  for (auto& s : sections_) {
    const std::string& name = s["NAME"];
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(by_letter.emplace(name[0], name).second)
        << name << " shares its first letter with " << by_letter[name[0]];
    const int flags = (s["FULL"] == "T") + (s["BRIEF"] == "T") + (s["WITH_SCORE"] == "T");
    EXPECT_EQ(flags, 1) << name;
  }
  // Regular classes "B", sweepstakes "S", veteran sweepstakes "V" (linked armbands and brief
  // catalog with money), juniors "J", obedience "O"; rally and obedience by their whole names.
  struct Rule {
    char letter;
    const char* format;
  };
  for (const Rule r : {Rule{'B', "FULL"}, Rule{'S', "BRIEF"}, Rule{'V', "BRIEF"}, Rule{'J', "FULL"},
                       Rule{'O', "WITH_SCORE"}, Rule{'R', "WITH_SCORE"}}) {
    SCOPED_TRACE(std::string(1, r.letter));
    ASSERT_TRUE(by_letter.count(r.letter));
    for (auto& s : sections_)
      if (s["NAME"][0] == r.letter) {
        EXPECT_EQ(s[r.format], "T");
      }
  }
  EXPECT_EQ(QString::fromStdString(by_letter['O']).toUpper(), QStringLiteral("OBEDIENCE"));
  EXPECT_EQ(QString::fromStdString(by_letter['R']).toUpper(), QStringLiteral("RALLY"));
}

TEST_F(StarterDataTest, EveryClassBelongsToAKnownSectionAndCatalogGroup) {
  std::set<std::string> section_names;
  for (auto& s : sections_) section_names.insert(s["NAME"]);
  std::map<std::string, std::string> group_section;
  for (auto& g : groups_) {
    EXPECT_TRUE(group_section.emplace(g["CAT_GROUP"], g["SECTION"]).second)
        << "catalog group " << g["CAT_GROUP"] << " twice";
    EXPECT_TRUE(section_names.count(g["SECTION"])) << g["CAT_GROUP"];
    EXPECT_FALSE(g["HEADER"].empty()) << g["CAT_GROUP"];
  }
  std::set<std::string> keys;
  std::set<std::string> used_sections;
  for (auto& c : classes_) {
    SCOPED_TRACE(c["SECTION"] + "/" + c["CLASSNAME"] + "/" + c["DIV_DESC"] + "/" + c["SEX"]);
    EXPECT_TRUE(section_names.count(c["SECTION"]));
    used_sections.insert(c["SECTION"]);
    ASSERT_TRUE(group_section.count(c["CAT_GROUP"]));
    EXPECT_EQ(group_section[c["CAT_GROUP"]], c["SECTION"]);
    EXPECT_EQ(c["SRTKEY"].size(), 3u);
    EXPECT_TRUE(keys.insert(c["SRTKEY"]).second) << "sort key used twice";
    // Sex codes are the first letters of the default sex words, stored with their text.
    const std::string expected_desc = c["SEX"] == "D"    ? "Dogs"
                                      : c["SEX"] == "B"  ? "Bitches"
                                      : c["SEX"].empty() ? ""
                                                         : "?";
    EXPECT_EQ(c["SEX_DESC"], expected_desc);
  }
  EXPECT_EQ(used_sections, section_names);  // no section without classes
}

TEST_F(StarterDataTest, ClassesDividedBySexComeInPairsWithTheSameClassAndDivision) {
  std::map<std::string, std::set<std::string>> sexes;  // section/class/div -> sex codes
  for (auto& c : classes_)
    sexes[c["SECTION"] + "/" + c["CLASSNAME"] + "/" + c["DIV_DESC"]].insert(c["SEX"]);
  for (const auto& [combo, codes] : sexes) {
    SCOPED_TRACE(combo);
    // Stud dog and brood bitch are one sex by nature; the rest are both or neither.
    using Codes = std::set<std::string>;
    if (combo.find("Stud Dog") != std::string::npos) {
      EXPECT_EQ(codes, Codes{"D"});
    } else if (combo.find("Brood Bitch") != std::string::npos) {
      EXPECT_EQ(codes, Codes{"B"});
    } else {
      EXPECT_TRUE(codes == (Codes{"B", "D"}) || codes == Codes{""});
    }
  }
}

// The catalog prints a section's groups in the order of the Section tag (section + code): each
// section must list its dogs' classes, then its bitches', then the best-of competitions, and the
// groups must follow the order of their classes' sort keys.
TEST_F(StarterDataTest, InstalledCatalogGroupsListDogsBeforeBitchesBeforeBestOf) {
  std::map<std::string, std::set<std::string>> group_sexes;  // code -> sex codes of its classes
  std::map<std::string, std::string> group_first_key;        // code -> lowest sort key
  for (auto& c : classes_) {
    group_sexes[c["CAT_GROUP"]].insert(c["SEX"]);
    std::string& first = group_first_key[c["CAT_GROUP"]];
    if (first.empty() || c["SRTKEY"] < first) first = c["SRTKEY"];
  }
  TTzDbf& cats = dm_->CatGroups();
  ASSERT_TRUE(cats.SetOrderToTag("Section"));
  std::map<std::string, std::vector<std::string>> order;  // section -> codes in catalog order
  std::map<std::string, std::string> descript;
  for (cats.GoTop(); !cats.IsEof(); cats.Next()) {
    order[cats.GetFieldTrim("section")].push_back(cats.GetFieldTrim("cat_group"));
    descript[cats.GetFieldTrim("cat_group")] = cats.GetFieldTrim("descript");
  }
  ASSERT_EQ(order["Breed"], (std::vector<std::string>{"B1D", "B2B", "B3V", "B4B", "B5N"}));
  for (const auto& [section, codes] : order) {
    SCOPED_TRACE(section);
    // 0 dogs, 1 bitches, 2 best-of; other groups (both sexes, undivided) stay where they are.
    int last_rank = -1;
    std::string last_key;
    for (const std::string& code : codes) {
      SCOPED_TRACE(code);
      const std::set<std::string>& sexes = group_sexes[code];
      int rank = -1;
      if (descript[code].find("Best") != std::string::npos)
        rank = 2;
      else if (sexes == std::set<std::string>{"D"})
        rank = 0;
      else if (sexes == std::set<std::string>{"B"})
        rank = 1;
      if (rank >= 0) {
        EXPECT_GE(rank, last_rank);
        last_rank = rank;
      }
      EXPECT_GT(group_first_key[code], last_key) << "after " << last_key;
      last_key = group_first_key[code];
    }
  }
}

// Every group of a money section carries the specials placeholders its dialog computes.
TEST_F(StarterDataTest, SweepstakesFootersCarryTheirAmountPlaceholders) {
  std::map<std::string, std::string> footers;  // section -> all footers of its groups
  for (auto& g : groups_)
    for (const char* f : {"FOOTER1", "FOOTER2", "FOOTER3", "FOOTER4"})
      footers[g["SECTION"]] += g[f] + "\n";
  for (auto& s : sections_) {
    if (s["BRIEF"] != "T") continue;
    SCOPED_TRACE(s["NAME"]);
    for (const char* placeholder : {"($%1)", "($%2)", "($%3)"})
      EXPECT_NE(footers[s["NAME"]].find(placeholder), std::string::npos) << placeholder;
  }
  // Sections without money print their footers as they are.
  EXPECT_EQ(footers["Breed"].find('%'), std::string::npos);
}

TEST_F(StarterDataTest, BreedsCarryTheirVarieties) {
  std::map<std::string, std::vector<std::string>> varieties;
  for (auto& b : breeds_) {
    SCOPED_TRACE(b["BREED_NAME"]);
    const int n = std::stoi(b["NUM_VAR"]);
    std::vector<std::string> names;
    for (int i = 1; i <= kBreedVarietyColumns; ++i) {
      const std::string v = b["VARIETY_" + std::to_string(i)];
      EXPECT_EQ(v.empty(), i > n) << i;
      if (!v.empty()) names.push_back(v);
    }
    EXPECT_NE(n, 1);  // a single variety is no variety
    EXPECT_TRUE(varieties.emplace(b["BREED_NAME"], names).second);
    EXPECT_FALSE(b["GROUP"].empty());
  }
  using V = std::vector<std::string>;
  EXPECT_EQ(varieties["Poodle"], (V{"Toy", "Miniature", "Standard"}));
  EXPECT_EQ(varieties["Dachshund"], (V{"Longhaired", "Smooth", "Wirehaired"}));
  EXPECT_EQ(varieties["Cocker Spaniel"], (V{"Black", "ASCOB", "Parti-Color"}));
  EXPECT_EQ(varieties["Collie"], (V{"Rough", "Smooth"}));
  EXPECT_EQ(varieties["Beagle"], (V{"13 Inch", "15 Inch"}));
  EXPECT_EQ(varieties["Chihuahua"].size(), 2u);
  EXPECT_EQ(varieties["Bull Terrier"].size(), 2u);
  EXPECT_EQ(varieties.count("Labrador Retriever"), 1u);
  EXPECT_TRUE(varieties["Labrador Retriever"].empty());
  EXPECT_GE(varieties.size(), 40u);
}

TEST_F(StarterDataTest, InstalledTablesAreNotReplacedOnLaterStarts) {
  TTzDbf& groups = dm_->CatGroups();
  groups.First();
  groups.Edit();
  groups.SetFieldText("header", "OUR OWN HEADER");
  groups.Post();
  const uint32_t recno = groups.RecNo();
  EndRun();
  ASSERT_EQ(dm_->Startup().status, StartupStatus::kOk);
  dm_->CatGroups().Go(recno);
  EXPECT_EQ(dm_->CatGroups().GetFieldTrim("header"), "OUR OWN HEADER");
}

TEST_F(StarterDataTest, MissingStarterTableIsInstalledAgain) {
  EndRun();
  ASSERT_TRUE(QFile::remove(Path(QStringLiteral("userdata/classes.dbf"))));
  const StartupReport report = dm_->Startup();
  ASSERT_EQ(report.status, StartupStatus::kOk);
  EXPECT_EQ(dm_->ShowClasses().RecordCount(), classes_.size());
  EXPECT_EQ(StartupReportLines(report)
                .filter(QStringLiteral("installed table  userdata/classes.dbf"))
                .size(),
            1);
}

TEST_F(StarterDataTest, TablesNamedInCapitalsOnAnotherMachineAreFound) {
  EndRun();
  ASSERT_TRUE(QFile::rename(Path(QStringLiteral("userdata/breeds.dbf")),
                            Path(QStringLiteral("userdata/BREEDS.DBF"))));
  const StartupReport report = dm_->Startup();
  ASSERT_EQ(report.status, StartupStatus::kOk);
  EXPECT_TRUE(
      StartupReportLines(report).contains(QStringLiteral("exists    table  userdata/BREEDS.DBF")));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("userdata/breeds.dbf"))));
  EXPECT_EQ(dm_->Breeds().RecordCount(), breeds_.size());
}

// ---- The CSV reader and the installer ---------------------------------------------------------

TEST(StarterCsvTest, ParsesQuotesCommasAndLineEnds) {
  const auto rows = ParseCsv("a,b,c\r\n\"x, y\",\"say \"\"hi\"\"\",\n\n1,,3");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"x, y", "say \"hi\"", ""}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"1", "", "3"}));
}

TEST(StarterInstallTest, BadDataInstallsNothing) {
  QTemporaryDir dir;
  const std::vector<std::string> fields = {"name, C, 5, 0", "full, L, 1, 0", "n, N, 2, 0"};
  struct Case {
    const char* csv;
    const char* error_part;
  };
  const Case cases[] = {
      {"name,full\nToolong,T\n", "is wider than 5"},
      {"name,full\nAbc,Y\n", "is not T or F"},
      {"name,n\nAbc,1x\n", "is not a whole number"},
      {"name,colour\nAbc,red\n", "\"colour\" is not a field"},
      {"name\nAbc,extra\n", "more values than the header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    const StarterInstall r = InstallStarterTable({TableId::kSections, fields, c.csv}, path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String(c.error_part))) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
  }
  const QString path = dir.filePath(QStringLiteral("ok.dbf"));
  const StarterInstall r =
      InstallStarterTable({TableId::kSections, fields, "name,full,n\nAbc,T,12\nDé,F\n"}, path);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.records, 2);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ok.dbf")});
  TTzDbf t;
  t.SetDbfFileName(path.toStdString());
  ASSERT_TRUE(t.Open());
  t.Go(2);
  EXPECT_EQ(t.GetFieldTrim("name"), "Dé");
  EXPECT_FALSE(t.GetFieldBool("full"));
  t.Go(1);
  EXPECT_EQ(t.GetFieldInt("n"), 12);
}

}  // namespace
}  // namespace bw
