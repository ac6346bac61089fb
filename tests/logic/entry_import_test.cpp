// Entry import without the command line: which headers name which field, mappings saved in the
// settings file (and the names that must not reach it), and how rows become entries on the demo
// show: what a known dog fills in, the club's defaults for a new one, sex words, days entered,
// tidied values, Windows-1252 text, junior handlers and armbands numbered as input.
#include <gtest/gtest.h>

#include <set>

#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/settings.h"
#include "data/show_files.h"
#include "data_module_fixture.h"
#include "entries/entry_import.h"
#include "entries/related_updates.h"

namespace bw {
namespace {

// ---- Headers ---------------------------------------------------------------------------------

TEST(ImportColumnsTest, ServiceHeadersNameTheirFields) {
  // Headers match regardless of case and surrounding blanks, and several service spellings map to
  // one field.
  const std::pair<const char*, const char*> cases[] = {
      {"Registered Name", "dog"},
      {"Reg No", "reg"},
      {"REG #", "reg"},
      {"Registration Number", "reg"},
      {"Owner First", "first"},
      {"owner last", "last"},
      {"Class", "class"},
      {"Date of Birth", "bdate"},
      {"E-mail", "email"},
      {"Zip/Postal Code", "zip"},
      {"Jr Handler ID#", "jrnum"},
      {"Day 2", "day2"},
      {"  Division ", "div"},
      {"Co-Owner", "owner2"},
      {"Gender", "sex"},
  };
  for (const auto& [header, field] : cases) {
    const int index = RecognisedField(QString::fromUtf8(header));
    ASSERT_GE(index, 0) << header;
    EXPECT_STREQ(ImportFields()[index].name, field) << header;
  }
  // Unknown headers, including an empty one, give -1.
  for (const char* unknown : {"Shoe Size", "", "###", "Entry Fee"})
    EXPECT_EQ(RecognisedField(QString::fromUtf8(unknown)), -1) << unknown;
}

TEST(ImportColumnsTest, EveryKnownHeaderNamesOnlyItsOwnField) {
  // A header that two fields claimed would be read into whichever came first.
  const auto& fields = ImportFields();
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    // Each field's name, its header and every synonym must come back to that field's own index. A
    // header claimed twice would return the smaller index and fail here.
    EXPECT_EQ(RecognisedField(QString::fromUtf8(fields[i].name)), i) << fields[i].name;
    EXPECT_EQ(RecognisedField(QString::fromUtf8(fields[i].header)), i) << fields[i].header;
    for (const char* s : fields[i].synonyms)
      EXPECT_EQ(RecognisedField(QString::fromUtf8(s)), i) << s;
  }
}

TEST(ImportColumnsTest, MappedColumnsFollowTheMappingAndNameWhatIsMissing) {
  const QStringList headers = {"Hund", "Klasse", "Gebuehr"};
  // Mapped headers are matched regardless of case: "hund" finds column 0 and "KLASSE" finds column
  // 1.
  const ColumnPlan plan = MappedColumns(headers, {{"reg", "hund"}, {"class", "KLASSE"}});
  EXPECT_TRUE(plan.problems.isEmpty()) << plan.problems.join(u'\n').toStdString();
  EXPECT_EQ(plan.ColumnOf("reg"), 0);
  EXPECT_EQ(plan.ColumnOf("class"), 1);
  // A column that no field is mapped to is listed as ignored, not treated as a problem.
  EXPECT_EQ(plan.ignored, QStringList{"Gebuehr"});

  // Two fields mapped to one column, and a mapping to a column the file lacks, are both reported
  // in order.
  const ColumnPlan bad = MappedColumns(headers, {{"reg", "Hund"}, {"dog", "Hund"}, {"sex", "X"}});
  EXPECT_EQ(bad.problems, (QStringList{"the column \"Hund\" is mapped to two fields",
                                       "the file has no column \"X\" (for the field sex)"}));
}

// ---- Saved mappings --------------------------------------------------------------------------

TEST(ImportMappingTest, NamesThatCouldWriteIntoOtherSettingsAreRefused) {
  IniDocument ini = IniDocument::FromText(QStringLiteral("[Preferences]\nArmbands=Later\n"));
  const QString before = ini.ToText();
  const ImportMapping mapping = {{"reg", "Reg No"}};
  // Each name would break the INI layout: a bracket, a line break, "=", a leading ";", a tab, only
  // blanks, or one character over the length limit.
  const QString bad[] = {
      QStringLiteral("x]\n[Preferences]\nArmbands=Manual"),
      QStringLiteral("Svc\r\nArmbands=Manual"),
      QStringLiteral("a=b"),
      QStringLiteral("[Preferences"),
      QStringLiteral(";comment"),
      QStringLiteral("tab\there"),
      QStringLiteral("   "),
      QString(kMaxMappingNameLength + 1, u'x'),
  };
  for (const QString& name : bad) {
    EXPECT_FALSE(SaveMapping(ini, name, mapping).ok) << name.toStdString();
    EXPECT_FALSE(ReadSavedMapping(ini, name).has_value()) << name.toStdString();
  }
  // Refused saves leave the text untouched, and the Preferences value they aim at keeps "Later".
  EXPECT_EQ(ini.ToText(), before);
  EXPECT_EQ(ini.ReadString("Preferences", "Armbands", {}), QStringLiteral("Later"));
}

TEST(ImportMappingTest, SavedMappingsReadBackAndReplaceByName) {
  IniDocument ini;
  // Headers may hold "=", quotes and brackets: they are values, not names.
  const ImportMapping first = {{"reg", "Reg = No."}, {"dog", "\"Name\""}, {"class", "[Class]"}};
  ASSERT_TRUE(SaveMapping(ini, QStringLiteral("Entry Portal"), first).ok);
  ASSERT_TRUE(SaveMapping(ini, QStringLiteral("Other (2024)"), {{"reg", "R"}}).ok);
  EXPECT_EQ(SavedMappingNames(ini), (QStringList{"Entry Portal", "Other (2024)"}));
  // Names are looked up regardless of case.
  EXPECT_EQ(ReadSavedMapping(ini, QStringLiteral("entry portal")), first);

  // Saved again under the same name (any case): replaced, not listed twice.
  const ImportMapping second = {{"section", "Sec"}};
  // The list keeps the case the name was first saved with, so saving under "ENTRY PORTAL" replaces
  // the mapping without adding a second name.
  ASSERT_TRUE(SaveMapping(ini, QStringLiteral("ENTRY PORTAL"), second).ok);
  EXPECT_EQ(SavedMappingNames(ini), (QStringList{"Entry Portal", "Other (2024)"}));
  EXPECT_EQ(ReadSavedMapping(ini, QStringLiteral("Entry Portal")), second);

  // A header with a line break cannot be stored as one line.
  EXPECT_FALSE(SaveMapping(ini, QStringLiteral("Broken"), {{"reg", "Reg\nNo"}}).ok);
  // The refused save leaves nothing behind under that name.
  EXPECT_FALSE(ReadSavedMapping(ini, QStringLiteral("Broken")).has_value());
}

// ---- Rows on the demo show --------------------------------------------------------------------

class EntryImportTest : public test::DataFolderTest {
 protected:
  // Each test starts from a freshly generated demo in its own folder, opened as the current show.
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm_);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    ASSERT_EQ(OpenShowFile(dm_, demo.show_path).outcome, OpenShowOutcome::kOpened);
  }

  // The first CSV row supplies the headers, which are mapped automatically by the recognised
  // names. The plan is made against the open show without writing anything.
  ImportPlan Plan(const QByteArray& bytes) {
    const CsvDocument doc = ReadCsvDocument(std::string_view(bytes.constData(), bytes.size()));
    QStringList headers;
    for (const std::string& h : doc.rows.front().fields) headers << QString::fromStdString(h);
    return PlanImport(dm_, doc, AutoColumns(headers));
  }
  // The report lines are joined for the failure messages of the assertions.
  static QString Problems(const ImportPlan& plan) { return ImportReportLines(plan).join(u'\n'); }
  // The first dog of the demo dog master.
  QString KnownReg() {
    dm_.Dogs().GoTop();
    return QString::fromStdString(dm_.Dogs().GetFieldTrim("reg"));
  }
  // Reads a field of the last show record, where an import's newest entry is expected.
  QString Last(const char* field) {
    TTzDbf& show = dm_.TzDbf1();
    show.Go(show.RecordCount());
    return QString::fromStdString(show.GetFieldTrim(field));
  }

  Tdmod dm_;
};

TEST_F(EntryImportTest, AKnownDogFillsWhatTheRowLeavesEmpty) {
  const QString reg = KnownReg();
  ASSERT_TRUE(FindDog(dm_.Dogs(), reg));
  const QString name = QString::fromStdString(dm_.Dogs().GetFieldTrim("dog"));
  const QString sex = QString::fromStdString(dm_.Dogs().GetFieldTrim("sex"));
  // Only the registration number, the class and a new last name.
  const ImportPlan plan =
      Plan("Reg No,Owner Last,Section,Class\n" + reg.toLower().toUtf8() + ",Newname,Breed,Open\n");
  ASSERT_TRUE(plan.Ok()) << Problems(plan).toStdString();
  ASSERT_EQ(plan.rows.size(), 1u);
  const ImportRow& row = plan.rows[0];
  EXPECT_EQ(row.values.at("reg"), reg);  // typed in capitals
  EXPECT_EQ(row.values.at("dog"), name);
  EXPECT_EQ(row.values.at("sex"), sex);
  EXPECT_EQ(row.values.at("last"), QStringLiteral("Newname"));
  // In the demo class table, Breed Open is sort key 151 for dogs and 251 for bitches.
  EXPECT_EQ(row.codes.sort_key, sex == u"Dog" ? QStringLiteral("151") : QStringLiteral("251"));
}

TEST_F(EntryImportTest, ANewDogTakesTheClubDefaultsAndTidiedValues) {
  // Only the reg, name, sex, section and class come from the row for the dog. Breed, variety and
  // kennel club come from the club defaults, and day 1 is entered when the file has no day
  // columns.
  const ImportPlan plan = Plan(
      "Reg No,Registered Name,Sex,Section,Class,State,Phone,Country,Zip\n"
      "new 1,Fresh Face,m,BREED,open,ia,3195550142,usa,k1a 0b1\n");
  ASSERT_TRUE(plan.Ok()) << Problems(plan).toStdString();
  const ImportRow& row = plan.rows[0];
  // The tidied values: the reg, state, country and postal code upper-cased, the sex letter turned
  // into a word, the section and class cased as in the class table, and ten phone digits split
  // 3-3-4.
  const std::map<std::string, QString> expected = {
      {"reg", "NEW 1"},          {"sex", "Dog"},        {"section", "Breed"},  {"class", "Open"},
      {"breed", "Dachshund"},    {"variety", "Smooth"}, {"kennelclub", "AKC"}, {"state", "IA"},
      {"phone", "319-555-0142"}, {"country", "USA"},    {"zip", "K1A 0B1"},    {"day1", "T"}};
  for (const auto& [field, value] : expected) EXPECT_EQ(row.values.at(field), value) << field;
  EXPECT_EQ(row.days, (std::array<bool, 4>{true, false, false, false}));
}

TEST_F(EntryImportTest, SexWordsAndLettersOfServicesAreTheClubsWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"Dog", "Dog"},     {"male", "Dog"},     {"M", "Dog"},   {"d", "Dog"},
      {"BITCH", "Bitch"}, {"Female", "Bitch"}, {"f", "Bitch"}, {"b", "Bitch"}};
  for (const auto& [given, word] : cases) {
    // Each case is a separate one-row file, so each sex word is checked alone.
    const ImportPlan plan =
        Plan(QByteArray("Reg No,Sex,Section,Class\nS1,") + given + ",Breed,Open\n");
    ASSERT_TRUE(plan.Ok()) << given << ": " << Problems(plan).toStdString();
    EXPECT_EQ(plan.rows[0].values.at("sex"), QString::fromUtf8(word)) << given;
    // The class record of that sex.
    EXPECT_EQ(plan.rows[0].codes.sort_key,
              word == std::string("Dog") ? QStringLiteral("151") : QStringLiteral("251"));
  }
}

TEST_F(EntryImportTest, DayColumnsDecideTheDaysEntered) {
  // A blank day cell means not entered, while "yes", "X" and "1" all mean entered.
  const ImportPlan plan = Plan(
      "Reg No,Sex,Section,Class,Day 1,Day 2\n"
      "D1,Dog,Breed,Open,,yes\n"
      "D2,Dog,Breed,Novice,X,1\n");
  ASSERT_TRUE(plan.Ok()) << Problems(plan).toStdString();
  EXPECT_EQ(plan.rows[0].days, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(plan.rows[1].days, (std::array<bool, 4>{true, true, false, false}));
}

// The good first row is planned as an add and the unknown class as a problem. Because a problem
// stops the whole file, RunImport writes neither row and adds no dog.
TEST_F(EntryImportTest, AProblemRowStopsTheWholeFile) {
  const uint32_t before = dm_.TzDbf1().RecordCount();
  const ImportPlan plan = Plan(
      "Reg No,Sex,Section,Class\n"
      "OK1,Dog,Breed,Open\n"
      "BAD,Dog,Breed,Nonsense\n");
  EXPECT_FALSE(plan.Ok());
  EXPECT_EQ(plan.Count(ImportRowStatus::kAdd), 1);
  EXPECT_EQ(plan.Count(ImportRowStatus::kProblem), 1);
  const ImportResult result = RunImport(dm_, plan);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.added, 0);
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), before);
  EXPECT_FALSE(FindDog(dm_.Dogs(), QStringLiteral("OK1")));
}

TEST_F(EntryImportTest, Windows1252TextIsStoredAsTheCharactersMeant) {
  // These bytes are not valid UTF-8, so the file is read as Windows-1252. The single bytes must
  // come back as the two-byte UTF-8 forms checked below.
  const ImportPlan plan = Plan(
      "Reg No,Registered Name,Owner Last,Sex,Section,Class\n"
      "W1,Caf\xE9 au Lait,M\xFCller,Bitch,Breed,Open\n");
  ASSERT_TRUE(plan.Ok()) << Problems(plan).toStdString();
  EXPECT_EQ(plan.encoding, CsvEncoding::kWindows1252);
  ASSERT_TRUE(RunImport(dm_, plan).ok);
  EXPECT_EQ(Last("dog"), QString::fromUtf8("Caf\xC3\xA9 au Lait"));
  EXPECT_EQ(Last("last"), QString::fromUtf8("M\xC3\xBCller"));
  ASSERT_TRUE(FindDog(dm_.Dogs(), QStringLiteral("W1")));
  // The dog master receives the same converted text as the show entry.
  EXPECT_EQ(dm_.Dogs().GetFieldTrim("last"), "M\xC3\xBCller");
}

TEST_F(EntryImportTest, ImportWritesTheDogMasterAndJuniorHandlers) {
  // The same dog appears twice: once in Junior with the handler's details and once in Breed with
  // the junior columns blank.
  const ImportPlan plan = Plan(
      "Reg No,Registered Name,Sex,Variety,Section,Class,Division,Jr Handler ID#,Jr First Name,"
      "Jr Last Name,Jr Birthdate,Jr Relationship\n"
      "JD1,Junior's Dog,Bitch,Longhaired,Junior,Novice,Junior,J-77,Kim,Lee,2012-05-06,"
      "Daughter\n"
      "JD1,Junior's Dog,Bitch,Longhaired,Breed,Open,,,,,,\n");
  ASSERT_TRUE(plan.Ok()) << Problems(plan).toStdString();
  const ImportResult result = RunImport(dm_, plan);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(result.added, 2);
  // One dog master record for the dog of both entries.
  EXPECT_EQ(result.dogs_added, 1);
  // The first row adds the dog master record and the second updates it, which also sets the
  // modified date to today.
  EXPECT_EQ(result.dogs_updated, 1);
  ASSERT_TRUE(FindDog(dm_.Dogs(), QStringLiteral("JD1")));
  EXPECT_EQ(dm_.Dogs().GetFieldTrim("dog"), "Junior's Dog");
  EXPECT_EQ(dm_.Dogs().GetFieldDate("modified"), tz::Today());
  TTzDbf& juniors = dm_.Juniors();
  juniors.SetOrderToTag("jrnum");
  ASSERT_TRUE(juniors.FindExact("J-77"));
  EXPECT_EQ(juniors.GetFieldTrim("jfirst"), "Kim");
  // The ISO birth date of the handler is stored as a date.
  EXPECT_EQ(juniors.GetFieldDate("jrbdate"), (tz::Date{2012, 5, 6}));
}

TEST_F(EntryImportTest, ArmbandsGivenAsInputNumberTheNewEntries) {
  IniFile ini = SettingsFile();
  // With this preference, a blank armband cell is numbered automatically and a given armband is
  // kept.
  ASSERT_TRUE(ini.WriteString("Preferences", "Armbands", "InputAutomatic").ok);
  const uint32_t count = dm_.TzDbf1().RecordCount();
  const ImportPlan plan = Plan(
      "Reg No,Sex,Section,Class,Armband #\n"
      "A1,Dog,Breed,Open,\n"
      "A2,Dog,Breed,Novice,7\n");
  ASSERT_TRUE(plan.Ok()) << Problems(plan).toStdString();
  ASSERT_TRUE(RunImport(dm_, plan).ok);
  TTzDbf& show = dm_.TzDbf1();
  show.Go(count + 1);
  // A blank armband becomes the record number plus 100. With 60 existing records the new entry is
  // record 61 and gets 161.
  EXPECT_EQ(show.GetFieldTrim("arm"), std::to_string(101 + count));  // record number + 100
  show.Go(count + 2);
  EXPECT_EQ(show.GetFieldText("arm"), "  7  ");  // as typed: blank filled to 3 digits
}

}  // namespace
}  // namespace bw
