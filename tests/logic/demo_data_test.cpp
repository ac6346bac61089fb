// The demo club and show: consistent with the installed reference tables and the settings.
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/data_module.h"
#include "data/demo_data.h"
#include "data_module_fixture.h"

namespace bw {
namespace {

// The demo is generated once for the suite (it writes some hundred records, each flushed to
// disk); the tests only read it.
class DemoDataTest : public ::testing::Test {
 protected:
  // Runs once before any test of the suite: the tests share this one generated demo through the
  // static members below and only read it.
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    // The root is set before Startup and GenerateDemoData so that everything they write lands
    // under the temporary folder.
    DataPaths::SetRoot(dir_->path());
    dm_ = new Tdmod;
    // If this assertion fails, gtest leaves SetUpTestSuite early and GenerateDemoData is never
    // called.
    ASSERT_EQ(dm_->Startup().status, StartupStatus::kOk);
    // The result is kept rather than asserted here, so SetUp can report a failed generation in
    // every test with its error text.
    result_ = GenerateDemoData(*dm_);
  }
  // Deletes the data module first, while the folder it works in still exists. Deleting the
  // QTemporaryDir then removes the folder and everything the demo wrote.
  static void TearDownTestSuite() {
    delete dm_;
    delete dir_;
  }
  void SetUp() override {
    // The data root is global, and DemoDataResumeTest points it at its own folder. Each test
    // therefore sets it back to the suite's folder.
    DataPaths::SetRoot(dir_->path());
    ASSERT_TRUE(result_.ok) << result_.error.toStdString();
    // Each test reopens the show itself, so record positions and index state left by an earlier
    // test carry nothing over.
    OpenShow();
  }
  static QString Path(const QString& relative) { return dir_->path() + u'/' + relative; }
  // Opens the demo show as the show-opening code will.
  static void OpenShow() {
    TTzDbf& show = dm_->TzDbf1();
    // Closing first lets a table that an earlier test left open be pointed at the file again.
    show.Close();
    show.SetDbfFileName(result_.show_path.toStdString());
    show.SetExclusive(true);
    // The table is opened exclusively before IndexStep_Show, and the 15 index tags counted in
    // EntriesCarryTheCodesOfTheirClasses come from that step.
    ASSERT_TRUE(show.Open());
    ASSERT_TRUE(dm_->IndexStep_Show());
  }

  static QTemporaryDir* dir_;
  static Tdmod* dm_;
  static DemoResult result_;
  ScriptedPrompt prompt_;  // no answers: any message fails the test
};

// The statics stay null until SetUpTestSuite runs, and TearDownTestSuite deletes both.
QTemporaryDir* DemoDataTest::dir_ = nullptr;
Tdmod* DemoDataTest::dm_ = nullptr;
DemoResult DemoDataTest::result_;

TEST_F(DemoDataTest, ShowFileClubAndDatesAreSetUp) {
  // The name is built from the club id, the show number padded to five digits and the show date in
  // month-day-year order (see DemoShowFileNameTest). "DEMO", show 1 and October 4, 2025 give
  // DEMO-00001-10-04-2025.dbf.
  EXPECT_EQ(result_.show_path, Path(QStringLiteral("shows/DEMO-00001-10-04-2025.dbf")));
  EXPECT_TRUE(QFileInfo(result_.show_path).isFile());
  // The generator's entry count is only bounded, not fixed, so the demo may vary within 50 to 70
  // entries.
  EXPECT_GE(result_.entries, 50);
  EXPECT_LE(result_.entries, 70);

  IniFile ini = SettingsFile();
  // Club slot 1 is the one the main window reads, and it must name the demo club.
  EXPECT_EQ(ReadClubSlotId(ini, 1, ClubSlotReader::kMainWindow), QStringLiteral("DEMO"));
  const ClubSettings club = ReadClubSettings(ini, 1);
  EXPECT_EQ(club.club_id, QStringLiteral("DEMO"));
  EXPECT_EQ(club.default_breed, QStringLiteral("Dachshund"));
  EXPECT_EQ(club.number_of_varieties, 3);
  // This alphabetical order fixes the variety keys checked in the next test: Longhaired 1, Smooth
  // 2, Wirehaired 3.
  EXPECT_EQ(ReadVarietyOrder(ini, 1, VarSortReader::kVarietyKeyLookup),
            (QStringList{"Longhaired", "Smooth", "Wirehaired"}));
  // Six sections here pair with the next test's demand that entries appear in every one of them.
  EXPECT_EQ(club.sections.size(), 6);
  EXPECT_NE(ReadClubName(ini, 1), kUnknownSetting);
  EXPECT_NE(ReadSecretaryInfo(ini).name, kUnknownSetting);  // the catalog needs both
  EXPECT_EQ(dm_->Get_LastOpenedShow(), result_.show_path);

  TTzDbf& dates = dm_->ShowDates();
  // Find takes the key as stored: the club id filled with blanks to ten characters, followed by
  // the show number.
  ASSERT_TRUE(dates.Find("DEMO      1"));
  EXPECT_EQ(dates.GetFieldDate("show_date"), (tz::Date{2025, 10, 4}));
  EXPECT_EQ(dates.GetFieldInt("num_days"), 2);
  EXPECT_EQ(dates.GetFieldTrim("day1lab"), "Sat");
  EXPECT_EQ(dates.GetFieldTrim("day2lab"), "Sun");
  // A two-day show starting October 4 ends on October 5, and the text joins the two dates with
  // "thru".
  EXPECT_EQ(dm_->Get_ShowDateText(), QStringLiteral("October 4, 2025 thru October 5, 2025"));
}

TEST_F(DemoDataTest, EntriesCarryTheCodesOfTheirClasses) {
  TTzDbf& show = dm_->TzDbf1();
  // The table holds exactly as many records as the generator reported, so no entry was dropped or
  // written twice.
  ASSERT_EQ(show.RecordCount(), static_cast<uint32_t>(result_.entries));
  EXPECT_EQ(show.TagNames().size(), 15u);

  // The classes by sort key, read independently of the generator.
  struct Class {
    std::string section, classname, div, sex, group;
  };
  // Each class is keyed by its trimmed sort key, and a repeated key would overwrite the earlier
  // class.
  std::map<std::string, Class> classes;
  TTzDbf& ct = dm_->ShowClasses();
  for (uint32_t r = 1; r <= ct.RecordCount(); ++r) {
    ct.Go(r);
    classes[ct.GetFieldTrim("srtkey")] = {ct.GetFieldTrim("section"), ct.GetFieldTrim("classname"),
                                          ct.GetFieldTrim("div_desc"), ct.GetFieldTrim("sex"),
                                          ct.GetFieldTrim("cat_group")};
  }
  // Non-combined entries get the one-based position of their variety in this list as their varkey.
  // A Smooth entry gets "2", and a variety missing from the list gives indexOf -1 and so "0",
  // which never matches.
  const QStringList order = {"Longhaired", "Smooth", "Wirehaired"};
  // Entries in these three sections get varkey "9" whatever their variety.
  const std::set<std::string> combined = {"Junior", "Obedience", "Rally"};
  std::set<std::string> sections_seen;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    // The trace names the record, dog and class, so a failed expectation points to the entry that
    // broke it.
    SCOPED_TRACE(std::to_string(r) + " " + show.GetFieldTrim("dog") + " " +
                 show.GetFieldTrim("section") + "/" + show.GetFieldTrim("class"));
    const std::string key = show.GetFieldTrim("srtkey");
    // ASSERT stops at the first entry whose sort key has no class, since the lookup below would
    // otherwise insert an empty class.
    ASSERT_TRUE(classes.count(key));
    const Class& c = classes[key];
    EXPECT_EQ(show.GetFieldTrim("section"), c.section);
    EXPECT_EQ(show.GetFieldTrim("class"), c.classname);
    EXPECT_EQ(show.GetFieldTrim("div"), c.div);
    EXPECT_EQ(show.GetFieldTrim("cat_group"), c.group);
    // A class with no sex takes both. Otherwise only the first letter of the entry's sex word is
    // compared with the class's sex.
    if (!c.sex.empty()) {
      EXPECT_EQ(show.GetFieldTrim("sex").substr(0, 1), c.sex);
    }
    EXPECT_EQ(show.GetFieldTrim("breed"), "Dachshund");
    const std::string expected_varkey =
        combined.count(c.section)
            ? "9"
            : std::to_string(order.indexOf(QString::fromStdString(show.GetFieldTrim("variety"))) +
                             1);
    EXPECT_EQ(show.GetFieldTrim("varkey"), expected_varkey);
    EXPECT_EQ(show.GetFieldInt("show_num"), 1);
    // Every entry must be entered on at least one of the two show days.
    EXPECT_TRUE(show.GetFieldBool("day1") || show.GetFieldBool("day2"));
    if (c.section == "Junior") {
      // Junior entries must carry the junior handler's number that links them to the juniors
      // table.
      EXPECT_FALSE(show.GetFieldTrim("jrnum").empty());
    }
    sections_seen.insert(c.section);
  }
  // Together with the six sections counted in the first test, this means every section of the club
  // has entries.
  EXPECT_EQ(sections_seen.size(), 6u);  // every section of the club has entries
}

TEST_F(DemoDataTest, PuppyAndVeteranClassesMatchTheDogsAges) {
  TTzDbf& show = dm_->TzDbf1();
  struct Band {
    const char* section;
    const char* div;
    int from_months, to_months;  // age at the first show day, in whole months
  };
  // The month bounds are inclusive whole months, so "6 to 9 Months" accepts 6, 7 or 8 months at
  // the first show day.
  const Band bands[] = {
      {"Breed", "6 to 9 Months", 6, 8},           {"Breed", "9 to 12 Months", 9, 11},
      {"Sweepstakes", "12 to 15 Months", 12, 14}, {"Sweepstakes", "15 to 18 Months", 15, 17},
      {"Breed", "7 to 9 Years", 84, 107},         {"Veteran Sweeps", "9 to 11 Years", 108, 131},
  };
  // Birth dates are compared with the first show day as day numbers.
  const long show_day = tz::ToDayNumber({2025, 10, 4});
  int checked = 0;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    for (const Band& b : bands) {
      // The section and division pairs differ, so a record matches at most one band.
      if (show.GetFieldTrim("section") != b.section || show.GetFieldTrim("div") != b.div) continue;
      SCOPED_TRACE(show.GetFieldTrim("dog"));
      const tz::Date born = show.GetFieldDate("bdate");
      ASSERT_FALSE(born.IsEmpty());
      // Whole months from birth to the show day.
      int months = (2025 - born.year) * 12 + (10 - born.month);
      if (4 < born.day) --months;
      EXPECT_GE(months, b.from_months);
      EXPECT_LE(months, b.to_months);
      // Besides the month count, a dog must be born strictly before the show day.
      EXPECT_LT(tz::ToDayNumber(born), show_day);
      ++checked;
    }
  }
  // At least six entries overall must fall in some band, so the test cannot pass by matching
  // nothing.
  EXPECT_GE(checked, 6);
}

TEST_F(DemoDataTest, ArmbandsAreAssignedAndSweepsShareTheRegularNumber) {
  TTzDbf& show = dm_->TzDbf1();
  std::map<std::string, std::string> regular;  // reg -> armband of the breed entry
  std::set<std::string> numbers;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    const std::string arm = show.GetFieldTrim("arm");
    // The trimmed armband must be a positive whole number with no leading zero and nothing else.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*$"))
                    .match(QString::fromStdString(arm))
                    .hasMatch())
        << arm;
    if (show.GetFieldTrim("section") == "Breed") {
      // emplace fails on a repeated key, so each registration number has exactly one Breed entry.
      EXPECT_TRUE(regular.emplace(show.GetFieldTrim("reg"), arm).second);
      // Among Breed entries, each armband belongs to one dog only.
      EXPECT_TRUE(numbers.insert(arm).second) << "armband " << arm << " given twice";
    }
  }
  int linked = 0;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    // In this club, Sweepstakes and Veteran Sweeps begin with S or V, while Breed, Junior,
    // Obedience and Rally do not.
    const char first = show.GetFieldTrim("section")[0];
    if (first != 'S' && first != 'V') continue;
    auto it = regular.find(show.GetFieldTrim("reg"));
    ASSERT_NE(it, regular.end()) << "every demo sweeps dog also shows in the regular classes";
    // A sweeps entry wears the armband of the same dog's Breed entry.
    EXPECT_EQ(show.GetFieldTrim("arm"), it->second);
    ++linked;
  }
  // At least eight sweeps entries must be linked, so the check cannot pass on an empty set.
  EXPECT_GE(linked, 8);
}

TEST_F(DemoDataTest, LookupsFindEveryClassAndJudgeOfTheShow) {
  TTzDbf& show = dm_->TzDbf1();
  // The lookups go by the current show's club and number, so these are set to the demo show here.
  dm_->CurrentShow().club_id = QStringLiteral("DEMO");
  dm_->CurrentShow().show_number = 1;
  std::set<std::string> groups;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    // The key is passed untrimmed, blanks included, as it is stored in the record.
    const QString key = QString::fromStdString(show.GetFieldText("srtkey"));
    EXPECT_NE(dm_->Get_FullClassName(key, QStringLiteral("Dachshund"), QStringLiteral("Smooth")),
              QStringLiteral("Unknown Class"));
    groups.insert(show.GetFieldTrim("cat_group"));
    for (int day = 1; day <= 2; ++day) {
      // A judge is required only for the days the entry is entered on.
      if (!show.GetFieldBool("day" + std::to_string(day))) continue;
      EXPECT_FALSE(dm_->Get_JudgeName(QStringLiteral("DEMO"), key, day)
                       .startsWith(QStringLiteral("Unknown")));
    }
  }
  // The header text is not checked. The calls are made so that any message they raise is caught by
  // the empty prompt on the next line.
  for (const std::string& g : groups) dm_->Get_CatGroupHeader(QString::fromStdString(g));
  // No lookup may have shown a message. The prompt has no answers, so any question would also fail
  // the test.
  EXPECT_TRUE(prompt_.asked().empty());
}

TEST_F(DemoDataTest, DogMasterAndJuniorsHoldTheDemoPeople) {
  TTzDbf& show = dm_->TzDbf1();
  std::set<std::string> regs;
  std::set<std::string> juniors;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    regs.insert(show.GetFieldTrim("reg"));
    if (!show.GetFieldTrim("jrnum").empty()) juniors.insert(show.GetFieldTrim("jrnum"));
  }
  // The dog master holds exactly one record for each distinct registration number among the
  // entries.
  EXPECT_EQ(dm_->Dogs().RecordCount(), regs.size());
  for (const std::string& reg : regs) EXPECT_TRUE(dm_->Dogs().Find(reg)) << reg;
  EXPECT_EQ(dm_->Juniors().RecordCount(), juniors.size());
  // Junior numbers are searched through the jrnum index tag.
  dm_->Juniors().SetOrderToTag("jrnum");
  for (const std::string& j : juniors) EXPECT_TRUE(dm_->Juniors().Find(j)) << j;
}

TEST_F(DemoDataTest, SecondRunIsRefusedAndChangesNothing) {
  // The snapshot covers the whole data folder, so the comparison below catches any file the
  // refused run touches.
  const auto before = test::Snapshot(dir_->path() + u'/');
  const DemoResult again = GenerateDemoData(*dm_);
  EXPECT_FALSE(again.ok);
  // A second run on a folder that already holds the finished demo is refused with the fresh-folder
  // message.
  EXPECT_TRUE(again.error.contains(QStringLiteral("fresh data folder")))
      << again.error.toStdString();
  EXPECT_EQ(test::Snapshot(dir_->path() + u'/'), before);
}

// A run cut short (killed, disk full) is finished by the next: nothing is added twice and the
// show ends up whole.
TEST(DemoDataResumeTest, InterruptedRunIsFinishedByTheNext) {
  // This test uses its own folder and data module, so its damage never reaches the shared demo of
  // DemoDataTest.
  QTemporaryDir dir;
  DataPaths::SetRoot(dir.path());
  ScriptedPrompt prompt;
  Tdmod dm;
  ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
  const DemoResult first = GenerateDemoData(dm);
  ASSERT_TRUE(first.ok) << first.error.toStdString();
  // Deleted records still count in RecordCount until a Pack, so only records not marked deleted
  // are counted.
  auto live = [](TTzDbf& t) {
    uint32_t n = 0;
    for (uint32_t r = 1; r <= t.RecordCount(); ++r) {
      t.Go(r);
      n += !t.Deleted();
    }
    return n;
  };
  // The judge assignments table is opened so it can be counted with the others.
  ASSERT_TRUE(dm.Open_JudgeAssignments());
  // The counts after a complete run are the reference that the resumed run must reproduce.
  const uint32_t dogs = live(dm.Dogs()), juniors = live(dm.Juniors()), judges = live(dm.Judges()),
                 dates = live(dm.ShowDates()), assignments = live(dm.ShwJudges());

  // As a kill in the middle of the show table leaves it: part of the entries, the last dog
  // and junior not yet written, and the show never named the last opened one.
  {
    TTzDbf show("show");
    show.SetDbfFileName(first.show_path.toStdString());
    show.SetExclusive(true);
    ASSERT_TRUE(show.Open());
    // The loop deletes from the middle record to the last one, and Pack then removes them. With 60
    // records it deletes records 30 to 60 and keeps 29.
    for (uint32_t r = show.RecordCount() / 2; r <= show.RecordCount(); ++r) {
      show.Go(r);
      show.Delete();
    }
    ASSERT_TRUE(show.Pack());
  }
  // Each table's last record is deleted and packed away, standing for the dog and junior whose
  // write was cut off.
  for (TTzDbf* t : {&dm.Dogs(), &dm.Juniors()}) {
    t->Go(t->RecordCount());
    t->Delete();
    ASSERT_TRUE(t->Pack());
  }
  // Setting the last opened show to "Unknown" stands for a run that never got as far as naming the
  // show.
  ASSERT_TRUE(dm.Set_LastOpenedShow(QStringLiteral("Unknown")));

  // The second run must finish the show instead of refusing the folder as already used.
  const DemoResult second = GenerateDemoData(dm);
  ASSERT_TRUE(second.ok) << second.error.toStdString();
  EXPECT_EQ(second.show_path, first.show_path);
  // An equal entry count and equal live counts in every table mean the finished part was not added
  // a second time.
  EXPECT_EQ(second.entries, first.entries);
  EXPECT_EQ(live(dm.Dogs()), dogs);
  EXPECT_EQ(live(dm.Juniors()), juniors);
  EXPECT_EQ(live(dm.Judges()), judges);
  EXPECT_EQ(live(dm.ShowDates()), dates);
  EXPECT_EQ(live(dm.ShwJudges()), assignments);
  TTzDbf show("show");
  show.SetDbfFileName(first.show_path.toStdString());
  // This open is not exclusive. It only reads the record count.
  ASSERT_TRUE(show.Open());
  EXPECT_EQ(static_cast<int>(show.RecordCount()), first.entries);

  // Once finished, a further run is refused and changes nothing.
  show.Close();
  const DemoResult third = GenerateDemoData(dm);
  EXPECT_FALSE(third.ok);
  // A finished demo is refused with "already set up". The suite's second-run test instead sees the
  // fresh-folder wording.
  EXPECT_TRUE(third.error.contains(QStringLiteral("already set up"))) << third.error.toStdString();
}

TEST(DemoShowFileNameTest, FollowsTheShowFileRule) {
  // The date format is global. It is set back to American at the end because the demo show name
  // checked above expects month-day order.
  tz::SetDateFormat(tz::DateFormat::American);
  EXPECT_EQ(ShowFileName(QStringLiteral("ABC"), 12, {2002, 10, 5}),
            QStringLiteral("ABC-00012-10-05-2002.dbf"));
  tz::SetDateFormat(tz::DateFormat::British);
  // In British format the day comes first, so October 5 becomes 05-10 in the name.
  EXPECT_EQ(ShowFileName(QStringLiteral("ABC"), 12, {2002, 10, 5}),
            QStringLiteral("ABC-00012-05-10-2002.dbf"));
  tz::SetDateFormat(tz::DateFormat::American);
}

}  // namespace
}  // namespace bw
