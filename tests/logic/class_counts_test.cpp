// Class counts: the report of one show day checked line by line against hand-written text, with
// and without varieties (a combined section, one section per variety), classes counted by sex
// or together, deleted entries counted apart, a day without entries, the day tabs, and the
// counts command.
#include <QFile>
#include <QProcess>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "ringreports/class_counts.h"

namespace bw {
namespace {

using test::TestEntry;

// Checks the class counts report of one show day by comparing its plain text line by line with
// expected lists, each built from a shared heading plus the section and class lines. It then
// checks the report's fonts, its refusal of an empty show, the state it leaves the show table in,
// the day tab labels and the counts command of the command line tool. The fixture builds shows
// from entries made by Counted, writes the club's default breed into the settings file, and
// renders a day's report into a fresh document that it splits at line ends. Pad left-justifies a
// text to a width, so expected lines state their column widths.
QString Pad(const QString& text, int width) {
  return text.leftJustified(width, u' ');
}

// The cases fix the exact section spellings that keep the sex code: "ALtered" keeps it, while
// lowercase "breed", "Agility", "Obedience" and an empty section give a single space.
TEST(ClassCountsTextTest, SexCodeBySection) {
  const struct {
    const char* section;
    const char* code;
  } cases[] = {
      {"Breed", "Dog   "},
      {"Sweepstakes", "Dog   "},
      {"Veteran Sweeps", "Dog   "},
      {"ALtered", "Dog   "},
      {"Altered", "Dog   "},
      {"Agility", " "},
      {"Obedience", " "},
      {"breed", " "},
      {"", " "},
  };
  // The section name is streamed with each failure, so a broken case names itself.
  for (const auto& c : cases)
    EXPECT_EQ(ClassCountSexCode(c.section, "Dog   "), QString::fromUtf8(c.code)) << c.section;
}

TEST(ClassCountsTextTest, ClassLine) {
  // The class is trimmed and followed by one space, then the division padded to 25 characters, a
  // tab, the sex code, a tab and the count right-aligned in three characters.
  EXPECT_EQ(ClassCountLine("Puppy    ", "6 to 9 Months", "Dog   ", 7),
            "Puppy 6 to 9 Months            \tDog   \t  7");
  // Wider counts are printed whole.
  EXPECT_EQ(ClassCountLine("Open", "", " ", 1234), "Open " + Pad("", 25) + "\t \t1234");
}

// Builds one entry of the given section, class, division, sex and sort key, with fixed armband,
// name and catalog group. It is entered on the days marked in days: by default the first day only,
// since the brace initializer leaves the other three false.
TestEntry Counted(const QString& section, const QString& cls, const QString& div,
                  const QString& sex, const QString& srtkey, std::array<bool, 4> days = {true}) {
  TestEntry e;
  e.arm = "1";
  e.dog = "Dog";
  e.section = section;
  e.cls = cls;
  e.div = div;
  e.sex = sex;
  e.srtkey = srtkey;
  e.cat_group = "B1D";
  e.days = days;
  return e;
}

class ClassCountsTest : public test::CatalogShowTest {
 protected:
  // Writes the breed as DefaultBreed under the club section numbered 1 of the settings file,
  // failing the test if the update does not report success.
  void SetDefaultBreed(const QString& breed) {
    IniFile ini = SettingsFile();
    ASSERT_TRUE(ini.Update([&](IniDocument& d) {
                     d.SetValue(ClubSectionName(1), QStringLiteral("DefaultBreed"), breed);
                   })
                    .ok);
  }

  // Renders the day's report into a new document, expecting BuildClassCounts to succeed, and
  // splits the plain text at line feeds so each block compares as one string.
  QStringList Report(int day) {
    QTextDocument doc;
    EXPECT_TRUE(BuildClassCounts(dm_, day, doc));
    return doc.toPlainText().split(u'\n');
  }

  // The seven lines before the first section: club name, the date text, the day label, a blank,
  // the section caption, the column caption and another blank. Blank lines hold a single space.
  static QStringList Heading(const QString& day_label, const QString& date = "June 7, 2025") {
    return {"Test Valley Dachshund Club",
            date,
            "Entries for " + day_label,
            " ",
            "  Section",
            "Class                     \tNumber of Entries",
            " "};
  }

  // A whippet club (no varieties): two classes of one sort key split by sex, a class for both
  // sexes, an obedience class counted together, deleted entries of day 1 and day 2, and an entry
  // of day 2 only.
  void MakeWhippetShow() {
    SetDefaultBreed("Whippet");
    // The first three entries share sort key 101 but split into a Dog line and a Bitch line. The
    // brace has no sex and counts on a line with a blank sex code. The two obedience entries share
    // one line, since that section's sex code is a space.
    std::vector<TestEntry> entries = {
        Counted("Breed", "Puppy", "6 to 9 Months", "Dog", "101"),
        Counted("Breed", "Puppy", "6 to 9 Months", "Dog", "101"),
        Counted("Breed", "Puppy", "6 to 9 Months", "Bitch", "201"),
        Counted("Breed", "Brace", "", "", "521"),
        Counted("Obedience", "Novice A", "", "Dog", "901"),
        Counted("Obedience", "Novice A", "", "Bitch", "901"),
        Counted("Breed", "Open", "", "Dog", "151"),
        Counted("Breed", "Open", "", "Dog", "151", {false, true}),
        Counted("Breed", "Open", "", "Bitch", "251", {false, true}),
    };
    // Every entry is a Whippet, matching the default breed, so no variety appears in the report.
    for (TestEntry& e : entries) e.breed = "Whippet";
    // Entry 6 is a deleted day-1 entry and entry 7 a deleted day-2 entry; entry 8 is the only live
    // entry on day 2.
    entries[6].deleted = true;
    entries[7].deleted = true;
    // A show of two days, so each day's report carries the two-day date text.
    MakeShow(entries, 2);
  }
};

TEST_F(ClassCountsTest, DayWithoutVarieties) {
  MakeWhippetShow();
  const QString dates = "June 7, 2025 thru June 8, 2025";
  // Day 1 counts six live entries: Breed 2 + 1 + 1 = 4 and Obedience 2. The deleted Open dog shows
  // only in the last line. The brace's sex column holds six spaces, the padded empty sex.
  const QStringList day1 =
      Heading("Sat", dates) + QStringList{
                                  "    " + Pad("Breed", 15),
                                  "Puppy " + Pad("6 to 9 Months", 25) + "\tDog   \t  2",
                                  "Puppy " + Pad("6 to 9 Months", 25) + "\tBitch \t  1",
                                  "Brace " + Pad("", 25) + "\t      \t  1",
                                  "   Breed Section Entries =   4",
                                  " ",
                                  "    " + Pad("Obedience", 15),
                                  "Novice A " + Pad("", 25) + "\t \t  2",
                                  "   Obedience Section Entries =   2",
                                  " ",
                                  "Total Entries =   6",
                                  " ",
                                  "with   1  deleted entries not in counts",
                              };
  EXPECT_EQ(Report(1), day1);
  // Day 2: the other day's entries only; its deleted entry is the one counted apart.
  const QStringList day2 = Heading("Sun", dates) + QStringList{
                                                       "    " + Pad("Breed", 15),
                                                       "Open " + Pad("", 25) + "\tBitch \t  1",
                                                       "   Breed Section Entries =   1",
                                                       " ",
                                                       "Total Entries =   1",
                                                       " ",
                                                       "with   1  deleted entries not in counts",
                                                   };
  EXPECT_EQ(Report(2), day2);
}

TEST_F(ClassCountsTest, DayWithoutEntries) {
  // One entry, entered on day 1 only, in a two-day show, so day 2 has no entries.
  MakeShow({Counted("Breed", "Open", "", "Dog", "151")}, 2);
  SetDefaultBreed("Whippet");
  // An empty day still prints the heading, a section total with no section name and a zero grand
  // total. There is no deleted-entries line, since nothing was deleted.
  const QStringList expected =
      Heading("Sun", "June 7, 2025 thru June 8, 2025") +
      QStringList{"    Section Entries =   0", " ", "Total Entries =   0", " "};
  EXPECT_EQ(Report(2), expected);
}

TEST_F(ClassCountsTest, VarietiesOneSectionPerVarietyAndCombinedSections) {
  // Dachshund: three varieties; "Junior" is a combined section of the test club.
  auto with_variety = [](TestEntry e, const QString& key, const QString& variety) {
    e.varkey = key;
    e.variety = variety;
    return e;
  };
  // Variety keys 1 and 2 split the Open entries into one Breed section per variety, each headed by
  // the variety name padded to 40. The Junior entry is grouped under its own section, marked as
  // combined, with the division in place of a variety.
  MakeShow({
      with_variety(Counted("Breed", "Open", "", "Dog", "151"), "1", "Longhaired"),
      with_variety(Counted("Breed", "Open", "", "Dog", "151"), "2", "Smooth"),
      with_variety(Counted("Breed", "Open", "", "Dog", "151"), "2", "Smooth"),
      with_variety(Counted("Breed", "Open", "", "Bitch", "251"), "2", "Smooth"),
      with_variety(Counted("Junior", "Novice", "Junior", "Bitch", "J01"), "2", "Smooth"),
  });
  const QStringList expected =
      Heading("Sat") + QStringList{
                           "    " + Pad("Breed", 15) + "  " + Pad("Longhaired", 40),
                           "Open " + Pad("", 25) + "\tDog   \t  1",
                           "   Breed Section Entries =   1",
                           " ",
                           "    " + Pad("Breed", 15) + "  " + Pad("Smooth", 40),
                           "Open " + Pad("", 25) + "\tDog   \t  2",
                           "Open " + Pad("", 25) + "\tBitch \t  1",
                           "   Breed Section Entries =   3",
                           " ",
                           "    " + Pad("Junior", 15) + "(Combined Varieties)",
                           "Novice " + Pad("Junior", 25) + "\t \t  1",
                           "   Junior Section Entries =   1",
                           " ",
                           "Total Entries =   5",
                           " ",
                       };
  EXPECT_EQ(Report(1), expected);
}

TEST_F(ClassCountsTest, HeadingAndBodyFonts) {
  MakeWhippetShow();
  QTextDocument doc;
  ASSERT_TRUE(BuildClassCounts(dm_, 1, doc));
  const QTextBlock club = doc.firstBlock();
  // The club name line is 12-point bold, and the heading line after it is 10 point.
  EXPECT_EQ(club.charFormat().fontPointSize(), 12);
  EXPECT_EQ(club.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(club.next().charFormat().fontPointSize(), 10);
  // Block 8 is the first class line: the seven heading lines and the Breed section line come
  // before it.
  const QTextBlock body = doc.findBlockByNumber(8);
  EXPECT_TRUE(body.text().startsWith("Puppy")) << body.text().toStdString();
  EXPECT_EQ(body.charFormat().fontPointSize(), 10);
  EXPECT_EQ(body.charFormat().fontWeight(), QFont::Normal);
  // Every body block is laid out on six tab stops.
  EXPECT_EQ(body.blockFormat().tabPositions().size(), 6);
}

TEST_F(ClassCountsTest, EmptyShowGivesNoReport) {
  MakeShow({});
  QTextDocument doc;
  // Preset text shows that a refused build leaves the document untouched.
  doc.setPlainText("kept");
  // A show with no entries makes BuildClassCounts return false.
  EXPECT_FALSE(BuildClassCounts(dm_, 1, doc));
  EXPECT_EQ(doc.toPlainText(), "kept");
}

TEST_F(ClassCountsTest, TheShowTableIsPutBack) {
  MakeWhippetShow();
  QTextDocument doc;
  TTzDbf& show = dm_.TzDbf1();
  // Hidden deleted records, the NAME order and record 4 are set before the build, so the checks
  // after it show each was restored.
  show.SetHideDeletedRecs(true);
  show.SetOrderToTag("NAME");
  show.Go(4);
  ASSERT_TRUE(BuildClassCounts(dm_, 1, doc));
  EXPECT_TRUE(show.HideDeletedRecs());
  EXPECT_EQ(show.CurrentTag(), "NAME");
  EXPECT_EQ(show.RecNo(), 4u);
}

TEST_F(ClassCountsTest, DayTabs) {
  MakeShow({Counted("Breed", "Open", "", "Dog", "151")}, 3);
  // One tab per show day, labelled with the day number and the day's short name.
  EXPECT_EQ(ClassCountDayTabs(dm_), QStringList({"Day 1 - Sat", "Day 2 - Sun", "Day 3 - Mon"}));
}

TEST_F(ClassCountsTest, CountsCommand) {
  MakeWhippetShow();
  // The expected day-2 text is built in this process before the tables are closed.
  const QStringList expected = Report(2);
  // Every catalog table is closed before the command process runs against the same files.
  for (TableId id : AllCatalogTables()) dm_.Table(id).Close();
  auto cli = [&](const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(BW_CLI),
            QStringList({"counts", "--data", Root(), "--show", "TST-00001-06-07-2025.dbf"}) + args);
    // Waits up to 60 seconds; the pair holds the exit code and the standard error text.
    EXPECT_TRUE(p.waitForFinished(60000));
    return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
  };
  const QString txt = Path("counts.txt");
  const auto done = cli({"--day", "2", "--txt", txt});
  ASSERT_EQ(done.first, 0) << done.second.toStdString();
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The text file holds the day-2 lines joined by line feeds, plus a final line feed.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), expected.join(u'\n') + u'\n');

  const QString pdf = Path("counts.pdf");
  ASSERT_EQ(cli({"--day", "1", "--out", pdf}).first, 0);
  // The PDF's text is extracted and joined, and these pieces must appear in this order; the
  // tab-separated class line reads with single spaces there.
  const QString printed = test::Joined(AllLines(PdfPages(pdf)));
  EXPECT_TRUE(test::InOrder(printed, {"Class Counts", "Entries for Sat",
                                      "Puppy 6 to 9 Months Dog 2", "Total Entries = 6", "Page 1"}))
      << printed.toStdString();

  // Day 3 of a two-day show fails with status 1 and names the day on stderr. Day 0 and a missing
  // output option are usage errors with status 2.
  const auto no_day = cli({"--day", "3", "--txt", txt});
  EXPECT_EQ(no_day.first, 1);
  EXPECT_TRUE(no_day.second.contains("no day 3")) << no_day.second.toStdString();
  EXPECT_EQ(cli({"--day", "0", "--txt", txt}).first, 2);
  EXPECT_EQ(cli({"--day", "1"}).first, 2);
}

}  // namespace
}  // namespace bw
