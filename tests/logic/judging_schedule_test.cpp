// Judging schedule armband lists: armband ranges, the report of a three-day obedience trial
// against hand-written text (an entry on days 1 and 3, classes split by sort key and day, a
// section only beginning with the kind word left out), missing and unreadable armbands, the
// scratch table and its index, and the judging command.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "ringreports/judging_schedule.h"

namespace bw {
namespace {

using test::TestEntry;

// Consecutive numbers collapse into "first-last", and trailing spaces are ignored ("5  " is 5).
// Two equal numbers are not consecutive, so 9999 appears twice. On success the bad-armband output
// stays null.
TEST(JudgingScheduleTextTest, ArmbandRanges) {
  const struct {
    QStringList armbands;
    const char* list;
  } cases[] = {
      {{"101", "102", "103", "107", "110", "111"}, "101-103, 107, 110-111"},
      {{"5  ", "6  ", "7  "}, "5-7"},
      {{"8"}, "8"},
      {{"9999", "9999"}, "9999, 9999"},
      {{"1", "3", "4", "5", "7"}, "1, 3-5, 7"},
  };
  for (const auto& c : cases) {
    QString bad;
    EXPECT_EQ(ArmbandRanges(c.armbands, &bad), QString::fromUtf8(c.list)) << c.list;
    EXPECT_TRUE(bad.isNull());
  }
  QString bad;
  // Any armband that is not a number empties the whole result and is handed back through bad.
  EXPECT_TRUE(ArmbandRanges({"11", "12A"}, &bad).isEmpty());
  EXPECT_EQ(bad, "12A");
}

// Builds one entry for the judging tests, naming its dog after its armband. The default days
// {true} leaves the other three flags false, so the entry is on day 1 only.
TestEntry Obed(const QString& arm, const QString& srtkey, std::array<bool, 4> days = {true},
               const QString& section = "Obedience") {
  TestEntry e;
  e.arm = arm;
  e.dog = "Dog " + arm;
  e.srtkey = srtkey;
  e.cat_group = "OBR";
  e.section = section;
  e.days = days;
  return e;
}

class JudgingScheduleTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    // Turns off the fixture's own judge assignments, so Judges below supplies the only ones.
    assign_judges_ = false;
  }

  // Judge 1 on days 1 and 2, judge 2 on day 3, for each sort key.
  void Judges(const QStringList& keys) {
    // Appends three assignment records per sort key, one for each day of the trial.
    TTzDbf& assign = dm_.ShwJudges();
    for (const QString& key : keys)
      for (int d = 1; d <= 3; ++d) {
        assign.Append();
        assign.SetFieldText("clubid", "TST");
        assign.SetFieldInt("show_num", 1);
        assign.SetFieldInt("day_num", d);
        assign.SetFieldInt("judge_num", d == 3 ? 2 : 1);
        assign.SetFieldText("srtkey", key.toStdString());
        assign.Post();
      }
  }

  // A three-day trial (June 7 to 9, 2025).
  void MakeTrial() {
    // The armbands of O01 are out of order (6, 5, 7) to show the report sorts them into 5-7.
    // Armband 9's upper-case "OBEDIENCE" still counts, giving Novice B 2 entries. Armband 30's
    // "Obedience Extra" section is left out. Armband 20 is on days 1 and 3.
    std::vector<TestEntry> entries = {
        Obed("6", "O01"),
        Obed("5", "O01"),
        Obed("7", "O01"),
        Obed("8", "O02"),
        Obed("9", "O02", {true}, "OBEDIENCE"),
        Obed("20", "O11", {true, false, true}),
        Obed("30", "O11", {true}, "Obedience Extra"),
        Obed("31", "O11"),
    };
    // Record 31 is deleted and must not be counted in Open A.
    entries[7].deleted = true;
    MakeShow(entries, 3);
    Judges({"O01", "O02", "O11"});
  }

  // Builds into a fresh document and splits its plain text into lines, so a whole report can be
  // compared line by line.
  QStringList Report(JudgingKind kind, bool day_in_title = true) {
    JudgingSchedule schedule(dm_);
    QTextDocument doc;
    EXPECT_TRUE(schedule.Build(kind, day_in_title, doc));
    return doc.toPlainText().split(u'\n');
  }

  static QString Class(const QString& name, int count) {
    // Pads the class name to 50 characters, then adds a tab and the entry count, which is how the
    // report lays out each class line.
    return name.leftJustified(50, u' ') + QStringLiteral("\t%1 Entries").arg(count);
  }
};

TEST_F(JudgingScheduleTest, ThreeDayTrial) {
  MakeTrial();
  const QString day1 = "Day # 1   Saturday, June 7, 2025";
  // Day 2 has an assigned judge but no entries, so it gets no block. Armband 20 is the only entry
  // on day 3, so Open A appears under both days, with Harold Pemberton (judge 2) on day 3.
  const QStringList expected = {
      "  ",
      day1,
      "Judge: Eleanor Vance",
      Class("Novice A", 3),
      " ",
      "Nos. 5-7",
      "  ",
      " ",
      " ",
      day1,
      "Judge: Eleanor Vance",
      Class("Novice B", 2),
      " ",
      "Nos. 8-9",
      "  ",
      " ",
      " ",
      day1,
      "Judge: Eleanor Vance",
      Class("Open A", 1),
      " ",
      "Nos. 20",
      "  ",
      " ",
      " ",
      "Day # 3   Monday, June 9, 2025",
      "Judge: Harold Pemberton",
      Class("Open A", 1),
      " ",
      "Nos. 20",
      "  ",
  };
  EXPECT_EQ(Report(JudgingKind::kObedience), expected);
}

TEST_F(JudgingScheduleTest, DateLineWithoutTheDayNumber) {
  MakeTrial();
  const QStringList lines = Report(JudgingKind::kObedience, false);
  EXPECT_EQ(lines.value(1), "Saturday, June 7, 2025");
  EXPECT_EQ(lines.value(25), "Monday, June 9, 2025");
}

TEST_F(JudgingScheduleTest, NoEntriesOfTheKindGivesTwoBlanks) {
  MakeTrial();
  // A kind with no entries gives a document holding one line of two spaces.
  EXPECT_EQ(Report(JudgingKind::kRally), QStringList({"  "}));
}

TEST_F(JudgingScheduleTest, ScratchTableAndItsIndex) {
  MakeTrial();
  JudgingSchedule schedule(dm_);
  // Fill writes the scratch table vobgate.dbf and its index vobgate.mdx under the show folder. It
  // leaves out the same entries the report does, so seven rows remain.
  ASSERT_TRUE(schedule.Fill(JudgingKind::kObedience));
  TTzDbf& scratch = schedule.Scratch();
  EXPECT_TRUE(QFileInfo::exists(Path("pgmdata/vobgate.dbf")));
  EXPECT_TRUE(QFileInfo::exists(Path("indexs/vobgate.mdx")));
  // 5, 6, 7, 8, 9 and 20 on day 1, 20 on day 3; in daykey order.
  QStringList rows;
  for (scratch.GoTop(); !scratch.IsEof(); scratch.Next())
    rows << QString::fromStdString(
        scratch.GetFieldTrim("day") + " " + scratch.GetFieldTrim("srtkey") + " " +
        scratch.GetFieldTrim("armband") + " " + scratch.GetFieldTrim("section"));
  EXPECT_EQ(rows, QStringList({"1 O01 5 Obedience", "1 O01 6 Obedience", "1 O01 7 Obedience",
                               "1 O02 8 Obedience", "1 O02 9 Obedience", "1 O11 20 Obedience",
                               "3 O11 20 Obedience"}));
  scratch.GoTop();
  // The show date of day 1, the first row in daykey order, is June 7.
  EXPECT_EQ(scratch.GetFieldDate("shwdate"), (tz::Date{2025, 6, 7}));
  // A second run starts from an empty table.
  ASSERT_TRUE(schedule.Fill(JudgingKind::kObedience));
  EXPECT_EQ(schedule.Scratch().RecordCount(), 7u);
}

// Both missing armbands are listed as 9999 and sorted after 4. The user is warned once, not once
// per missing armband.
TEST_F(JudgingScheduleTest, MissingArmbandsAreReportedOnceAndListedAs9999) {
  MakeShow({Obed("", "O01"), Obed("", "O01"), Obed("4", "O01")});
  Judges({"O01"});
  const QStringList lines = Report(JudgingKind::kObedience);
  EXPECT_EQ(lines.value(5), "Nos. 4, 9999, 9999");
  EXPECT_EQ(lines.value(3), Class("Novice A", 3));
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].lines.join(u'|'),
            "There are Missing Armband Numbers!|The report will not be accurate.|Using  [9999]  "
            "for number");
}

TEST_F(JudgingScheduleTest, ArmbandThatIsNotANumberStopsTheReport) {
  MakeShow({Obed("12A", "O01"), Obed("13", "O01")});
  Judges({"O01"});
  // The prompt will answer 'O' to the error message that follows.
  prompt_.AnswerMessage(u'O');
  JudgingSchedule schedule(dm_);
  QTextDocument doc;
  // The document is filled first to show that a failed Build leaves it untouched.
  doc.setPlainText("kept");
  EXPECT_FALSE(schedule.Build(JudgingKind::kObedience, true, doc));
  EXPECT_EQ(doc.toPlainText(), "kept");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], "'12A' is not a valid integer value");
}

TEST_F(JudgingScheduleTest, JudgingCommand) {
  MakeTrial();
  const QStringList expected = Report(JudgingKind::kObedience);
  // Closes every catalog table this test opened before a separate command-line process opens the
  // same show.
  for (TableId id : AllCatalogTables()) dm_.Table(id).Close();
  // Runs the judging command against the show with the given extra arguments and returns its exit
  // code and standard error. Each run may take up to 60 seconds.
  auto cli = [&](const QStringList& args) {
    QProcess p;
    p.start(
        QStringLiteral(BW_CLI),
        QStringList({"judging", "--data", Root(), "--show", "TST-00001-06-07-2025.dbf"}) + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
  };
  const QString txt = Path("judging.txt");
  const auto done = cli({"--kind", "obedience", "--txt", txt});
  ASSERT_EQ(done.first, 0) << done.second.toStdString();
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The text output must equal the in-process report's lines, each ending in a newline.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), expected.join(u'\n') + u'\n');

  const QString pdf = Path("judging.pdf");
  ASSERT_EQ(cli({"--kind", "obedience", "--out", pdf}).first, 0);
  const QString printed = test::Joined(AllLines(PdfPages(pdf)));
  EXPECT_TRUE(test::InOrder(printed, {"Obedience Judging Schedule Info", "Novice A 3 Entries",
                                      "Nos. 5-7", "Nos. 8-9", "Page 1"}))
      << printed.toStdString();

  // A kind with no classes in the show exits with 1 and says so on standard error; agility exits
  // with 2.
  const auto rally = cli({"--kind", "rally", "--txt", txt});
  EXPECT_EQ(rally.first, 1);
  EXPECT_TRUE(rally.second.contains("There are NO Rally Classes for this Show"))
      << rally.second.toStdString();
  EXPECT_EQ(cli({"--kind", "agility", "--txt", txt}).first, 2);
}

}  // namespace
}  // namespace bw
