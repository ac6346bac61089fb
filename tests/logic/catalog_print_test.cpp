// The printed catalog, full page: a small show printed to PDF and read back with pdftotext for the
// order of headings, classes and entries, the entry texts, "(Cont.)" after a page break, page
// numbers, footers and point scales.
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "output/catalog_pages.h"

namespace bw {
namespace {

using test::ClassEntries;
using test::InOrder;
using test::Joined;
using test::TestClub;
using test::TestEntry;

// A fixture that prints the show to PDF through PrintPages and reads each page back as text lines.
class CatalogPrintTest : public test::CatalogShowTest {
 protected:
  // A single-variety club. The variety-mode and point-scale-by-variety tests skip it so that their
  // entries' varieties take effect.
  void OneVariety() {
    TestClub club;
    club.number_of_varieties = 1;
    WriteClub(club);
  }
  // Armbands at the start of lines ("12 Open Dog 3."), in page order.
  static QStringList Armbands(const QStringList& lines) {
    // Matches an armband at the start of a line, then a capitalised word and a number with a
    // period, such as "12 Open Dog 3.". Page-number lines and "(Cont.)" class headings start with
    // a letter, so they are never counted.
    static const QRegularExpression arm(QStringLiteral("^(\\d+) [A-Z][a-z]+ [A-Za-z ]*\\d+\\."));
    QStringList out;
    for (const QString& line : lines)
      if (const auto m = arm.match(line); m.hasMatch()) out << m.captured(1);
    return out;
  }
};

TEST_F(CatalogPrintTest, GroupsClassesAndEntriesInCatalogOrder) {
  OneVariety();
  // The armbands are set out of numeric order: "3", "10", "1". The printed order 1, 10, 3 then
  // shows that entries sort by the armband text, so the entry named "Open 3." prints first.
  std::vector<TestEntry> open = ClassEntries("151", "B1D", 3, 0, "Open");
  open[0].arm = "3";
  open[1].arm = "10";
  open[2].arm = "1";
  open[2].owner2 = "Bob Owner";
  open[2].agent = "Al Agent";
  open[1].kennelclub = "UKC";
  // Four classes in three groups: puppy and open dogs in B1D, bitches in B2B, and best of breed in
  // B4B.
  MakeShow(open + ClassEntries("101", "B1D", 1, 20, "Puppy") +
           ClassEntries("251", "B2B", 1, 30, "Bitch") +
           ClassEntries("401", "B4B", 1, 40, "Special"));
  Select("Breed");
  CatalogOptions options;
  options.club_name = true;
  options.show_date = true;
  const QStringList pages = PrintPages(options);
  // Groups in code order, which is catalog order: dogs, bitches, best of breed; classes by sort
  // key; entries by the armband's text ("1" < "10" < "3").
  EXPECT_TRUE(InOrder(Joined(AllLines(pages)),
                      {"Test Valley Dachshund Club",
                       "June 7, 2025",
                       "REGULAR CLASSES - DOGS",
                       "Judge: Eleanor Vance",
                       "Dachshund. Puppy, 6 to 9 Months Dogs.",
                       "20 Puppy 1.",
                       "Dachshund. Open Dogs.",
                       "1 Open 3. HP1000. 03/04/2020. Breeder: Bea Breeder. By: Sire - Dam. Dog. "
                       "Owner: Ann Owner & Bob Owner. Agent: Al Agent.",
                       "10 Open 2. HP1000. [ UKC ]. 03/04/2020.",
                       "3 Open 1.",
                       "Winners Dog ________ Reserve Winners Dog ________",
                       "REGULAR CLASSES - BITCHES",
                       "Judge: Eleanor Vance",
                       "Dachshund. Open Bitches.",
                       "30 Bitch 1.",
                       "Winners Bitch ________ Reserve Winners Bitch ________",
                       "BEST OF BREED COMPETITION",
                       "Judge: Eleanor Vance",
                       "Dachshund. Best of Breed Dogs.",
                       "40 Special 1.",
                       "Best of Breed ________ Best of Winners ________",
                       "Page "}));
}

// Seventy entries fill at least three pages. The loop runs once with the club name on the first
// page only and once with it on every page, with numbering starting at 12.
TEST_F(CatalogPrintTest, ClassContinuesOnTheNextPageMarkedCont) {
  OneVariety();
  MakeShow(ClassEntries("151", "B1D", 70, 101, "Open"));
  Select("Breed");
  for (const bool each_page : {false, true}) {
    SCOPED_TRACE(each_page ? "club name on each page" : "club name on the first page");
    CatalogOptions options;
    options.start_page = 12;
    options.club_name = true;
    options.each_page = each_page;
    const QStringList pages = PrintPages(options);
    ASSERT_GE(pages.size(), 3);
    QStringList all;
    for (qsizetype p = 0; p < pages.size(); ++p) {
      const QStringList lines = Lines(pages[p]);
      ASSERT_GE(lines.size(), 3);
      // The page number is the last line of each page and counts up from start_page: 12, 13, and
      // so on.
      EXPECT_EQ(lines.last(), QStringLiteral("Page %1").arg(12 + p));
      // Only the first page opens with the group heading. Later pages open with the class heading
      // marked "(Cont.)", with the club name above it only when each_page is set.
      if (p == 0) {
        EXPECT_EQ(lines[0], QStringLiteral("Test Valley Dachshund Club"));
        EXPECT_EQ(lines[1], QStringLiteral("REGULAR CLASSES - DOGS"));
      } else if (each_page) {
        EXPECT_EQ(lines[0], QStringLiteral("Test Valley Dachshund Club"));
        EXPECT_EQ(lines[1], QStringLiteral("Dachshund. Open Dogs. (Cont.)"));
      } else {
        EXPECT_EQ(lines[0], QStringLiteral("Dachshund. Open Dogs. (Cont.)"));
      }
      all << lines;
    }
    // Every entry once, none lost at a page break; the footer only after the last one.
    QStringList expected;
    // The armbands 101 to 170 each appear once, in order, across all pages.
    for (int arm = 101; arm <= 170; ++arm) expected << QString::number(arm);
    EXPECT_EQ(Armbands(all), expected);
    EXPECT_EQ(all.filter(QStringLiteral("Winners Dog")).size(), 1);
    // The footer's single appearance must come after the last entry, 170.
    EXPECT_GT(all.indexOf(all.filter(QStringLiteral("Winners Dog")).first()),
              all.indexOf(all.filter(QStringLiteral("170 Open 70.")).first()));
  }
}

// Forty entries need at least two pages, so the check covers more than one page without a number.
TEST_F(CatalogPrintTest, PageNumbersCanBeLeftOut) {
  OneVariety();
  MakeShow(ClassEntries("151", "B1D", 40, 101, "Open"));
  Select("Breed");
  CatalogOptions options;
  options.no_page_numbers = true;
  const QStringList pages = PrintPages(options);
  ASSERT_GE(pages.size(), 2);
  for (const QString& page : pages)
    EXPECT_TRUE(Lines(page).filter(QRegularExpression(QStringLiteral("^Page \\d+$"))).isEmpty());
}

// Without page_break all three groups fit on one page. With it, each group starts a new page with
// its heading as the first line.
TEST_F(CatalogPrintTest, PageBreakAfterEachGroupPutsEachHeadingOnTop) {
  OneVariety();
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open") + ClassEntries("251", "B2B", 2, 10, "Bitch") +
           ClassEntries("401", "B4B", 1, 20, "Special"));
  SetFooters("B4B", {"Best of Breed ________"});
  Select("Breed");
  CatalogOptions options;
  EXPECT_EQ(PrintPages(options).size(), 1);
  options.page_break = true;
  const QStringList pages = PrintPages(options);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(Lines(pages[0]).first(), QStringLiteral("REGULAR CLASSES - DOGS"));
  EXPECT_EQ(Lines(pages[1]).first(), QStringLiteral("REGULAR CLASSES - BITCHES"));
  EXPECT_EQ(Lines(pages[2]).first(), QStringLiteral("BEST OF BREED COMPETITION"));
  EXPECT_EQ(Lines(pages[2]).last(), QStringLiteral("Page 3"));
}

TEST_F(CatalogPrintTest, VarietyModePrintsEachVarietyApartWithOneHeading) {
  std::vector<TestEntry> entries = ClassEntries("151", "B1D", 1, 1, "Long");
  entries[0].variety = "Longhaired";
  entries[0].varkey = "1";
  // Each entry is copied, given the Wirehaired variety, and then appended, so the ClassEntries
  // results are not changed.
  for (auto e :
       ClassEntries("151", "B1D", 1, 2, "Wire") + ClassEntries("251", "B2B", 1, 3, "Wiry")) {
    e.variety = "Wirehaired";
    e.varkey = "3";
    entries.push_back(e);
  }
  MakeShow(entries);
  Select("Breed");
  // The expectations below depend on variety mode being on for this selection.
  ASSERT_TRUE(selection_->VarietyMode());
  const QStringList lines = AllLines(PrintPages({}));
  EXPECT_TRUE(InOrder(Joined(lines),
                      {"Dachshund Longhaired", "REGULAR CLASSES - DOGS",
                       "Dachshund Longhaired. Open Dogs.", "1 Long 1.", "Dachshund Wirehaired",
                       "REGULAR CLASSES - DOGS", "Dachshund Wirehaired. Open Dogs.", "2 Wire 1.",
                       "By: Sire - Dam. Wirehaired. Dog.", "REGULAR CLASSES - BITCHES",
                       "Dachshund Wirehaired. Open Bitches.", "3 Wiry 1.", "Bitch. Owner"}));
  // The heading of a variety is printed once, not again for its second group.
  EXPECT_EQ(lines.count(QStringLiteral("Dachshund Wirehaired")), 1);
}

// The first dog is entered both days, and the second dog and the bitch Sunday only. Each day gets
// its judge line, score column and footer only where the group has an entry that day.
TEST_F(CatalogPrintTest, ShowOfTwoDaysPrintsDayColumnsJudgesAndFooterDays) {
  OneVariety();
  std::vector<TestEntry> dogs = ClassEntries("151", "B1D", 2, 1, "Open");
  dogs[0].days = {true, true, false, false};
  dogs[1].days = {false, true, false, false};
  std::vector<TestEntry> bitches = ClassEntries("251", "B2B", 1, 5, "Bitch");
  bitches[0].days = {false, true, false, false};
  MakeShow(dogs + bitches, 2);
  Select("Breed");
  const QStringList lines = AllLines(PrintPages({}));
  EXPECT_TRUE(InOrder(
      Joined(lines),
      {"REGULAR CLASSES - DOGS", "Sat's Judge: Eleanor Vance", "Sun's Judge: Harold Pemberton",
       "1 Sat: _______ Sun: _______", "Open 1.", "2 Sun: _______", "Open 2.",
       "Sat:", "Winners Dog ________", "Sun:", "Winners Dog ________", "REGULAR CLASSES - BITCHES",
       "Sun's Judge: Harold Pemberton", "Dachshund. Open Bitches.", "5 Sun: _______", "Bitch 1.",
       "Sun:", "Winners Bitch ________"}));
  // The bitches had no entry on Saturday: no Saturday judge line, no Saturday footer.
  const qsizetype rgb = lines.indexOf(QStringLiteral("REGULAR CLASSES - BITCHES"));
  // From the bitches' heading onward, nothing mentions Saturday.
  EXPECT_TRUE(lines.mid(rgb).filter(QStringLiteral("Sat")).isEmpty());
}

// The schedule is given per breed, variety ("" here) and division "4", with dog and bitch counts
// for 1 to 5 points. A "##" footer becomes "Division 4 Point Scale For Dogs:" or "For Bitches:"
// followed by a line such as "2 = 1 Pt 5 = 2 Pts …".
TEST_F(CatalogPrintTest, PointScaleFootersPrintTheScheduleOfTheBreed) {
  OneVariety();
  AddPointSchedule("Dachshund", "", "4", {2, 5, 9, 12, 20}, {3, 7, 11, 16, 25});
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open") + ClassEntries("251", "B2B", 1, 2, "Bitch"));
  SetFooters("B1D", {"Winners Dog ________", "## Dogs"});
  SetFooters("B2B", {"##"});
  Select("Breed");
  const QStringList lines = AllLines(PrintPages({}));
  EXPECT_TRUE(InOrder(
      Joined(lines),
      {"REGULAR CLASSES - DOGS", "Winners Dog ________",
       "Division 4 Point Scale For Dogs:", "2 = 1 Pt 5 = 2 Pts 9 = 3 Pts 12 = 4 Pts 20 = 5 Pts",
       "REGULAR CLASSES - BITCHES", "Division 4 Point Scale For Bitches:",
       "3 = 1 Pt 7 = 2 Pts 11 = 3 Pts 16 = 4 Pts 25 = 5 Pts"}));
  // No "##" placeholder reaches the page. The text after "##" in "## Dogs" is not printed either.
  EXPECT_TRUE(lines.filter(QStringLiteral("##")).isEmpty());
}

// The Smooth schedule is never used, because no entry is Smooth. Only Wirehaired gets a scale, and
// Longhaired is reported once.
TEST_F(CatalogPrintTest, PointScaleOfTheGroupsVarietyOrAMessage) {
  AddPointSchedule("Dachshund", "Smooth", "2", {9, 9, 9, 9, 9}, {9, 9, 9, 9, 9});
  AddPointSchedule("Dachshund", "Wirehaired", "3", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
  std::vector<TestEntry> entries = ClassEntries("151", "B1D", 1, 1, "Wire");
  entries[0].variety = "Wirehaired";
  entries[0].varkey = "3";
  std::vector<TestEntry> longs = ClassEntries("151", "B1D", 1, 2, "Long");
  longs[0].variety = "Longhaired";
  longs[0].varkey = "1";
  MakeShow(entries + longs);
  SetFooters("B1D", {"## dogs"});
  Select("Breed");
  const QStringList lines = AllLines(PrintPages({}));
  // Wirehaired has its schedule; Longhaired has none: reported, no scale, printing goes on.
  EXPECT_EQ(lines.filter(QStringLiteral("Point Scale")),
            QStringList{"Division 3 Point Scale For Dogs:"});
  EXPECT_TRUE(InOrder(Joined(lines),
                      {"Dachshund Longhaired", "2 Long 1.", "Dachshund Wirehaired", "1 Wire 1.",
                       "Division 3 Point Scale For Dogs:", "1 = 1 Pt 2 = 2 Pts 3 = 3 Pts"}));
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].kind, ScriptedPrompt::Asked::Kind::kPlainMessage);
  // One plain message of three lines names the breed and variety that has no schedule.
  EXPECT_EQ(prompt_.asked()[0].lines, (QStringList{"No Point Schedule found for ",
                                                   "Dachshund Longhaired", "Not printing lines"}));
}

// With no judge assignments, Check or the walk shows a message. The scripted 'O' answers it, and
// the group prints "Unknown Judge" followed by the judge key.
TEST_F(CatalogPrintTest, MissingJudgeIsReportedAndPrintingGoesOn) {
  OneVariety();
  assign_judges_ = false;
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open"));
  Select("Breed");
  prompt_.AnswerMessage(u'O');
  const QStringList lines = AllLines(PrintPages({}));
  EXPECT_TRUE(InOrder(Joined(lines), {"Judge: Unknown Judge TST 11151", "1 Open 1.", "Page 1"}));
  EXPECT_EQ(Messages(), QStringList{"Judge key of [TST    11151] not found in Judge "
                                    "Assignments!|Using -- Unknown Judge -- for Description"});
}

TEST_F(CatalogPrintTest, ShowTableIsPutBackAfterARunOrACancelledDialog) {
  OneVariety();
  MakeShow(ClassEntries("251", "B2B", 2, 7, "Bitch") + ClassEntries("151", "B1D", 2, 1, "Open"));
  TTzDbf& show = dm_.TzDbf1();
  // A restored table has no filter, uses the SRTKEYARM tag and is on armband "1", the first record
  // by sort key and armband even though the bitches were added first.
  auto expect_restored = [&] {
    EXPECT_TRUE(show.Filter().empty());
    EXPECT_EQ(QString::fromStdString(show.CurrentTag()).toUpper(), QStringLiteral("SRTKEYARM"));
    EXPECT_EQ(show.GetFieldTrim("arm"), "1");  // first in sort key + armband order
  };
  // Only the B2B group is checked, so the print filters the table, and that filter must be gone
  // afterwards.
  Select("Breed", {"B2B"});
  PrintPages({});
  expect_restored();

  // The printer dialog cancelled: nothing printed, the table put back all the same.
  CatalogJob job(dm_, *selection_, {});
  ASSERT_TRUE(job.Check());
  // The table is changed by hand after Check, as a print run would leave it. RestoreShowTable
  // alone must undo both the filter and the order, with no print in between.
  show.SetFilterTo("arm='7'");
  show.SetOrderToTag("NAME");
  job.RestoreShowTable();
  expect_restored();
}

// A selection loaded but with nothing checked is refused at Check, with one message.
TEST_F(CatalogPrintTest, NothingCheckedIsRefused) {
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open"));
  CatalogSelection selection(dm_);
  selection.Load();
  CatalogJob job(dm_, selection, {});
  prompt_.AnswerMessage(u'O');
  EXPECT_FALSE(job.Check());
  EXPECT_EQ(Messages(), QStringList{"No Classes have been selected"});
}

TEST_F(CatalogPrintTest, EscapeBetweenPagesAbortsTheJob) {
  OneVariety();
  MakeShow(ClassEntries("151", "B1D", 70, 101, "Open"));
  Select("Breed");
  CatalogJob job(dm_, *selection_, {});
  ASSERT_TRUE(job.Check());
  int asked = 0;
  QPdfWriter writer(Path("aborted.pdf"));
  // The abort callback returns true on its first call. The job stops at the first page break,
  // reports kAborted and still clears the table's filter.
  const CatalogRunResult result = job.Print(writer, false, {}, [&] { return ++asked == 1; });
  EXPECT_EQ(result, CatalogRunResult::kAborted);
  EXPECT_EQ(asked, 1);  // stopped at the first page break
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].lines, QStringList{"Printing aborted"});
  EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
}

// Numbers in printer pixels at 600 dpi. font_height 83 is 10 pt (10 / 72 × 600 ≈ 83.3), and
// LineY(1) = 274 is top_margin 150 plus line_height 124. Day columns start at the margin plus 300
// and step by 900: 600, 1500, then 600 + 3 × 900 = 3300 for day 4.
TEST(CatalogGeometry, FullPageAndBookletAt600Dpi) {
  // US Letter at 600 dpi: portrait 5100 x 6600, landscape 6600 x 5100.
  const CatalogGeometry full = ComputeCatalogGeometry(5100, 6600, 600, 600, false, false);
  EXPECT_EQ(full.font_height, 83);  // 10 pt
  EXPECT_EQ(full.line_height, 124);
  EXPECT_EQ(full.capacity, 48);
  EXPECT_EQ(full.last_line, 48);
  EXPECT_EQ(full.top_margin, 150);
  EXPECT_EQ(full.LeftMargin(0), 300);
  EXPECT_EQ(full.RightLimit(0), 5025);
  EXPECT_EQ(full.DayColumn(0, 1), 600);
  EXPECT_EQ(full.DayColumn(0, 2), 1500);
  EXPECT_EQ(full.DayColumn(0, 4), 3300);
  EXPECT_EQ(full.LineY(1), 274);
  EXPECT_EQ(full.PageNumberY(), 6414);
  // On a full page, leaving out page numbers does not add lines: last_line stays at 48.
  EXPECT_EQ(ComputeCatalogGeometry(5100, 6600, 600, 600, false, true).last_line, 48);

  // In a booklet each half page has its own margins: 225 to 3075 on the left half and 3600 to 6375
  // on the right. font_height 67 is 8 pt (8 / 72 × 600 ≈ 66.7). The booklet's day columns start
  // 200 past the margin and step by 600.
  const CatalogGeometry book = ComputeCatalogGeometry(6600, 5100, 600, 600, true, false);
  EXPECT_EQ(book.font_height, 67);  // 8 pt
  EXPECT_EQ(book.line_height, 100);
  EXPECT_EQ(book.last_line, 46);
  EXPECT_EQ(book.LeftMargin(0), 225);
  EXPECT_EQ(book.RightLimit(0), 3075);
  EXPECT_EQ(book.LeftMargin(1), 3600);
  EXPECT_EQ(book.RightLimit(1), 6375);
  EXPECT_EQ(book.DayColumn(0, 2), 225 + 200 + 600);
  EXPECT_EQ(book.DayColumn(1, 1), 3600 + 200);
  // Without page numbers each half page takes more lines, but none below where the page number
  // would stand (three more would print line 49 at 5050 px, running off the 5100 px sheet).
  EXPECT_EQ(ComputeCatalogGeometry(6600, 5100, 600, 600, true, true).last_line, 48);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// A section whose record sets no catalog format: the run says so and prints nothing, on the
// screens (Check) and from the command line (exit 1, no file).
TEST_F(CatalogPrintTest, SectionWithoutACatalogFormatSaysSoAndPrintsNothing) {
  OneVariety();
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  // Every section record named Breed has its "full" flag cleared, so the Breed section sets no
  // catalog format.
  TTzDbf& sections = dm_.Sections();
  for (uint32_t r = 1; r <= sections.RecordCount(); ++r) {
    sections.Go(r);
    if (sections.GetFieldTrim("name") != "Breed") continue;
    sections.Edit();
    sections.SetFieldBool("full", false);
    sections.Post();
  }
  Select("Breed");
  CatalogJob job(dm_, *selection_, {});
  // Check refuses the run and shows a single message that contains "has no Catalog Format".
  EXPECT_FALSE(job.Check());
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_TRUE(prompt_.asked()[0].lines.join(u' ').contains("has no Catalog Format"))
      << prompt_.asked()[0].lines.join(u'\n').toStdString();

  // The show table is closed before the command-line program opens the same show file.
  dm_.TzDbf1().Close();
  const QString pdf = Path("none.pdf");
  QProcess cli;
  // BW_CLI is the path of the command-line program. It must exit with code 1 and write no PDF.
  cli.start(QStringLiteral(BW_CLI),
            {"catalog", "--data", Root(), "--show", "TST-00001-06-07-2025.dbf", "--section",
             "Breed", "--out", pdf});
  // The run is given up to 60 seconds. If it does not finish in that time, the ASSERT stops the
  // test before the exit code is read.
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 1) << cli.readAllStandardError().toStdString();
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

}  // namespace
}  // namespace bw
