// Class and division lists, sort keys, variety keys and the catalog order tag.
#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/ini_file.h"
#include "data/paths.h"
#include "data/sort_keys.h"
#include "data_module_fixture.h"

namespace bw {
namespace {

using test::DataFolderTest;

// A small classes table: a class divided by sex (D and B), a class not divided by sex, two class
// names that differ only in case, a deleted class, and obedience divisions with a deleted one.
const std::vector<std::vector<std::string>> kClasses = {
    {"Breed", "Puppy", "6 to 9 Months", "D", "Dogs", "101", "RGD"},     // 1
    {"Breed", "Puppy", "6 to 9 Months", "B", "Bitches", "201", "RGB"},  // 2
    {"Breed", "Puppy", "9 to 12 Months", "D", "Dogs", "102", "RGD"},    // 3
    {"Breed", "Open", "", "D", "Dogs", "151", "RGD"},                   // 4
    {"Breed", "Open", "", "B", "Bitches", "251", "RGB"},                // 5
    {"Breed", "open", "", "D", "Dogs", "152", "RGD"},                   // 6
    {"Breed", "Brace", "", "", "", "521", "NRG"},                       // 7
    {"Breed", "Stud Dog", "", "D", "Dogs", "501", "NRG"},               // 8, deleted
    {"Obedience", "Novice", "A", "", "", "O01", "OBR"},                 // 9
    {"Obedience", "Novice", "C", "", "", "O03", "OBR"},                 // 10, deleted
    {"Obedience", "Novice", "B", "", "", "O02", "OBR"},                 // 11
};

class SortKeyTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Path("userdata")));
    test::WriteTable(Path("userdata/classes.dbf"), CatalogTable(TableId::kShowClasses).fields,
                     kClasses);
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    TTzDbf& classes = dm_.ShowClasses();
    for (uint32_t recno : {8u, 10u}) {
      classes.Go(recno);
      classes.Delete();
    }
  }
  TTzDbf& Classes() { return dm_.ShowClasses(); }
  // Get_SortKey expecting one message, which it returns (lines joined by "|").
  QString SortKeyMessage(const char* section, const char* class_name, const char* division,
                         std::optional<SortKeyResult>* result) {
    prompt_.AnswerMessage(u'O');
    const size_t before = prompt_.asked().size();
    *result = Get_SortKey(dm_, section, class_name, division, "Dog");
    return prompt_.asked().size() > before ? Messages().back() : QString();
  }

  Tdmod dm_;
};

TEST_F(SortKeyTest, ClassesDividedBySexTakeTheEntrysLetterOrFallBackToTheFirstRecord) {
  struct Case {
    const char* class_name;
    const char* division;
    const char* sex;
    const char* sort_key;
    const char* group;
  };
  const Case cases[] = {
      {"Puppy", "6 to 9 Months", "Dog", "101", "RGD"},
      {"Puppy", "6 to 9 Months", "Bitch", "201", "RGB"},
      {"Puppy", "6 to 9 Months", "dog", "101", "RGD"},  // the letter is put in capitals
      // No "M" record: the first record of the class in COMBO order, the "B" one.
      {"Puppy", "6 to 9 Months", "Male", "201", "RGB"},
      {"Puppy", "6 to 9 Months", "", "201", "RGB"},
      // A division with one sex only: a bitch entry still gets the dogs' record.
      {"Puppy", "9 to 12 Months", "Bitch", "102", "RGD"},
      // Not divided by sex: matched on section, class and division alone.
      {"Brace", "", "Dog", "521", "NRG"},
      {"Brace", "", "Bitch", "521", "NRG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.class_name) + "/" + c.division + "/" + c.sex);
    const auto result = Get_SortKey(dm_, "Breed", c.class_name, c.division, c.sex);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (SortKeyResult{c.sort_key, c.group}));
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SortKeyTest, SexWordsOfThePreferencesFindTheDogAndBitchClasses) {
  // A club that codes a class M/F keeps its own letters.
  for (const char* sex : {"M", "F"}) {
    Classes().Append();
    Classes().SetFieldText("section", "Breed");
    Classes().SetFieldText("classname", "Veteran");
    Classes().SetFieldText("sex", sex);
    Classes().SetFieldText("srtkey", sex[0] == 'M' ? "301" : "311");
    Classes().SetFieldText("cat_group", sex[0] == 'M' ? "VTM" : "VTF");
    ASSERT_TRUE(Classes().Post());
  }
  const SexWords male_female{QStringLiteral("Male"), QStringLiteral("Female")};
  const SexWords machos{QStringLiteral("Machos"), QStringLiteral("Hembras")};
  const SexWords dog_bitch{QStringLiteral("Dog"), QStringLiteral("Bitch")};
  struct Case {
    const char* class_name;
    const char* sex;
    const SexWords* words;
    const char* sort_key;
  };
  const Case cases[] = {
      // No "M" or "F" record: the first word is the dogs' code D, the second the bitches' B.
      {"Open", "Male", &male_female, "151"},
      {"Open", "Female", &male_female, "251"},
      {"Open", "male", &male_female, "151"},  // as the list offers it or typed in another case
      {"Open", "Machos", &machos, "151"},
      {"Open", "Hembras", &machos, "251"},
      {"Open", "Dog", &dog_bitch, "151"},
      {"Open", "Bitch", &dog_bitch, "251"},
      // A word that is not of the pair falls back to the first record, as before.
      {"Open", "Male", &dog_bitch, "251"},
      // Classes coded with the words' own letters are found by the letter first.
      {"Veteran", "Male", &male_female, "301"},
      {"Veteran", "Female", &male_female, "311"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.class_name) + "/" + c.sex + "/" + c.words->male.toStdString());
    const auto result = Get_SortKey(dm_, "Breed", c.class_name, "", c.sex, *c.words);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->sort_key, QLatin1String(c.sort_key));
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SortKeyTest, NoMatchingClassGivesNoResultAndNoMessage) {
  const char* const cases[][3] = {
      {"Breed", "Veteran", ""},
      {"Breed", "Puppy", "12 to 15 Months"},
      {"Rally", "Novice", "A"},
      {"Breed", "Open", "Extra"},
      // Wider than the field: must not match a record that merely starts the same way.
      {"Breed", "Puppy", "6 to 9 Months and a division name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c[0]) + "/" + c[1] + "/" + c[2]);
    EXPECT_FALSE(Get_SortKey(dm_, c[0], c[1], c[2], "Dog").has_value());
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SortKeyTest, DeletedClassGives999AndZZWithTheWarning) {
  std::optional<SortKeyResult> result;
  const QString message = SortKeyMessage("Breed", "Stud Dog", "", &result);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (SortKeyResult{"999", "ZZ"}));
  const QString key = QStringLiteral("Breed").leftJustified(15) +
                      QStringLiteral("Stud Dog").leftJustified(25) + QString(25, u' ');
  EXPECT_EQ(message, "Invalid Class and Division Combo!|| [" + key + "] using 999 for Sort Key");

  // The same while the table hides deleted records (as the classes screen leaves it); the
  // setting is left as it was.
  Classes().SetHideDeletedRecs(true);
  EXPECT_FALSE(SortKeyMessage("Breed", "Stud Dog", "", &result).isEmpty());
  EXPECT_EQ(*result, (SortKeyResult{"999", "ZZ"}));
  EXPECT_TRUE(Classes().HideDeletedRecs());
}

TEST_F(SortKeyTest, TheSexRecordIsTakenEvenWhenDeleted) {
  // Only the first match decides "999"; the sex record found after it counts as it is.
  Classes().Go(1);  // Puppy 6 to 9 Months, D
  Classes().Delete();
  const auto result = Get_SortKey(dm_, "Breed", "Puppy", "6 to 9 Months", "Dog");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (SortKeyResult{"101", "RGD"}));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SortKeyTest, ClassDeletedAndAddedAgainStays999UntilPacked) {
  TTzDbf& classes = Classes();
  classes.Go(7);  // Brace
  classes.Delete();
  classes.Append();
  const std::vector<std::string>& brace = kClasses[6];
  for (int i = 0; i < 7; ++i) classes.SetFieldText(classes.Field(i + 1), brace[i]);
  classes.SetFieldText("srtkey", "522");
  ASSERT_TRUE(classes.Post());

  std::optional<SortKeyResult> result;
  EXPECT_FALSE(SortKeyMessage("Breed", "Brace", "", &result).isEmpty());
  EXPECT_EQ(*result, (SortKeyResult{"999", "ZZ"}));

  ASSERT_TRUE(classes.Pack());
  result = Get_SortKey(dm_, "Breed", "Brace", "", "Dog");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (SortKeyResult{"522", "NRG"}));
}

TEST_F(SortKeyTest, LookupsLeaveComboOrderWithoutFilter) {
  Classes().SetOrderToTag("SRTKEY");
  Classes().SetFilterTo("srtkey = \"1\"");
  // The filter would hide the "Brace" record; the lookup clears it.
  const auto result = Get_SortKey(dm_, "Breed", "Brace", "", "Dog");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->sort_key, "521");
  EXPECT_EQ(Classes().CurrentTag(), "COMBO");
  EXPECT_TRUE(Classes().Filter().empty());

  Classes().SetOrderToTag("NAME");
  ASSERT_TRUE(ClassListForSection(Classes(), "Obedience").has_value());
  EXPECT_EQ(Classes().CurrentTag(), "COMBO");
  DivisionList(Classes(), "Obedience", "Novice");
  EXPECT_EQ(Classes().CurrentTag(), "COMBO");
}

TEST_F(SortKeyTest, ClassListForSection) {
  struct Case {
    const char* section;
    std::optional<QStringList> expected;
  };
  const Case cases[] = {
      // COMBO order; "Open" and "open" both listed; the deleted "Stud Dog" left out.
      {"Breed", QStringList{"Brace", "Open", "Puppy", "open"}},
      {"Breed   ", QStringList{"Brace", "Open", "Puppy", "open"}},
      {"Obedience", QStringList{"Novice"}},
      // No class record: nothing, so the caller keeps the classes it showed.
      {"Rally", std::nullopt},
      {"Sweeps\"Bad", std::nullopt},
      // A key that starts a section's key is found, but no record belongs to it: empty list.
      {"Bree", QStringList{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(ClassListForSection(Classes(), c.section), c.expected);
  }
}

TEST_F(SortKeyTest, DivisionList) {
  struct Case {
    const char* section;
    const char* class_name;
    QStringList expected;
  };
  const Case cases[] = {
      {"Breed", "Puppy", {"6 to 9 Months", "9 to 12 Months"}},
      {"Obedience", "Novice", {"A", "B"}},  // C is deleted
      {"Breed", "Open", {}},                // no divisions
      {"Breed", "Pup", {}},                 // a prefix of a class is not the class
      {"Breed", "Veteran", {}},
      {"Ob\"edience", "Novice", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.class_name);
    EXPECT_EQ(DivisionList(Classes(), c.section, c.class_name), c.expected);
  }
}

// ---- Variety keys ----------------------------------------------------------------------------

IniDocument ClubIni(int number_of_varieties) {
  return IniDocument::FromText(QStringLiteral("[Club1-Info]\n"
                                              "NumberOfVarieties=%1\n"
                                              "VarSort1=A\nVarSort2=B\nVarSort3=C\n"
                                              "NumberOfCombinedSections=2\n"
                                              "CombinedSection1=Sweepstakes\n"
                                              "CombinedSection2=Veteran Sweeps\n")
                                   .arg(number_of_varieties));
}

TEST(VarKeyTest, PositionInTheClubsVarietyOrder) {
  const IniDocument ini = ClubIni(3);
  struct Case {
    const char* variety;
    const char* section;
    const char* expected;
  };
  const Case cases[] = {
      {"B", "Breed", "2"},
      {"A", "Breed", "1"},
      {"C", "Breed", "3"},
      {"D", "Breed", "0"},  // not in the order
      {"b", "Breed", "0"},  // compared exactly
      {"", "Breed", "0"},
      {"A", "Sweepstakes", "9"},  // combined sections, whatever the variety
      {"D", "Veteran Sweeps   ", "9"},
      {"B", "Sweeps", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variety) + "/" + c.section);
    EXPECT_EQ(Get_VarKey(ini, 1, c.variety, c.section), std::optional<QString>(c.expected));
  }
}

TEST(VarKeyTest, NotComputedWithAtMostOneVariety) {
  for (const int n : {0, 1}) {
    SCOPED_TRACE(n);
    const IniDocument ini = ClubIni(n);
    EXPECT_FALSE(Get_VarKey(ini, 1, "A", "Breed").has_value());
    EXPECT_FALSE(Get_VarKey(ini, 1, "A", "Sweepstakes").has_value());
  }
  // A club without settings at all.
  EXPECT_FALSE(Get_VarKey(ClubIni(3), 2, "A", "Breed").has_value());
}

TEST(VarKeyTest, VarSortNameAndCatalogOrder) {
  const IniDocument ini = ClubIni(3);
  EXPECT_EQ(Get_VarSortName(ini, 1, 2), "B");
  EXPECT_EQ(Get_VarSortName(ini, 1, 4), "Unknown");
  EXPECT_EQ(Get_VarSortName(ini, 2, 1), "Unknown");
  const std::pair<int, const char*> orders[] = {
      {0, "SRTKEYARM"}, {1, "SRTKEYARM"}, {2, "VARSRTKEY"}, {6, "VARSRTKEY"}};
  for (const auto& [n, tag] : orders) EXPECT_EQ(CatalogOrderTagFor(n), tag) << n;
}

// The data-module overloads read the settings file of the data folder, section of the current
// club.
TEST_F(SortKeyTest, DataModuleOverloadsReadTheCurrentClub) {
  QFile ini(DataPaths::SettingsFile());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(
      "[Club1-Info]\nNumberOfVarieties=1\nVarSort1=Only\n"
      "[Club2-Info]\nNumberOfVarieties=2\nVarSort1=Rough\nVarSort2=Smooth\n"
      "NumberOfCombinedSections=1\nCombinedSection1=Junior\n");
  ini.close();
  dm_.CurrentShow().club_number = 1;
  EXPECT_FALSE(Get_VarKey(dm_, "Only", "Breed").has_value());
  EXPECT_EQ(CatalogOrderTagFor(dm_), "SRTKEYARM");
  dm_.CurrentShow().club_number = 2;
  EXPECT_EQ(Get_VarKey(dm_, "Smooth", "Breed"), std::optional<QString>("2"));
  EXPECT_EQ(Get_VarKey(dm_, "Smooth", "Junior"), std::optional<QString>("9"));
  EXPECT_EQ(Get_VarSortName(dm_, 1), "Rough");
  EXPECT_EQ(CatalogOrderTagFor(dm_), "VARSRTKEY");
}

}  // namespace
}  // namespace bw
