// Ring steward lists: the selection of one day (every section a tab, only groups with entries
// that day), the steward entries of each kind read back from the PDF with pdftotext, the judge
// line and score block of the chosen day, footers without placeholders or point scales, the title
// on every half page or the first only, a class continuing on the next half page, and the
// steward command.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "label_pdf.h"
#include "output/catalog_selection.h"
#include "ringreports/steward_list.h"

namespace bw {
namespace {

using test::ClassEntries;
using test::TestEntry;

// Fixture for steward-list tests, used in a fixed order: SelectDay builds selection_ for one day
// and section, PrintList prints that selection to a PDF and remembers its path in last_pdf_, and
// HalfPages reads last_pdf_ back split into half pages, so HalfPages only sees the most recent
// PrintList.
class StewardListTest : public test::CatalogShowTest {
 protected:
  // Every test here calls this before MakeShow except the junior-handler variety test, which keeps
  // the fixture's default club and expects a variety in the printed line.
  void OneVarietyShow() {
    test::TestClub club;
    club.number_of_varieties = 1;
    WriteClub(club);
  }

  // Open Dogs on days 1 and 2 (with a co-owner and an agent), day 2 only (one a junior handler
  // entry) and day 1 only; Open Bitches on day 2 only.
  static std::vector<TestEntry> OnDayEntries() {
    // The sex comes from the group: only "B2B" entries are bitches. The days array has four slots,
    // so a two-value brace list such as {true, true} leaves days 3 and 4 false.
    auto entry = [](const QString& arm, const QString& dog, const QString& srtkey,
                    const QString& group, std::array<bool, 4> days) {
      TestEntry e;
      e.arm = arm;
      e.dog = dog;
      e.srtkey = srtkey;
      e.cat_group = group;
      e.sex = group == u"B2B" ? QStringLiteral("Bitch") : QStringLiteral("Dog");
      e.days = days;
      return e;
    };
    // By day: day 1 has 101 and 105, both in B1D; day 2 has 101, 103 and 104 in B1D and 102 in
    // B2B. The tests below rely on this split.
    std::vector<TestEntry> out = {
        entry("101", "Open 1", "151", "B1D", {true, true}),
        entry("102", "Open Bitch 1", "251", "B2B", {false, true}),
        entry("103", "Open 3", "151", "B1D", {false, true}),
        entry("104", "Junior Dog", "151", "B1D", {false, true}),
        entry("105", "Open 5", "151", "B1D", {true, false}),
    };
    // The indexes follow the list above: out[0] is armband 101 and out[3] is armband 104, the
    // junior handler entry.
    out[0].owner2 = "Bob Second";
    out[0].agent = "Pat Handler";
    out[3].jrnum = "J42";
    out[3].jfirst = "Kim";
    out[3].jlast = "Lee";
    return out;
  }

  CatalogSelection& SelectDay(int day, const QString& section, const QStringList& keys = {}) {
    // emplace replaces any earlier selection, so a test can call SelectDay again for another day
    // or section. The steward day is set before Load, so only groups with entries that day are
    // offered.
    selection_.emplace(dm_);
    selection_->SetStewardDay(day);
    selection_->Load();
    const qsizetype tab = selection_->SectionTabs().indexOf(section);
    EXPECT_GE(tab, 0) << section.toStdString();
    // Tab 0 is left as it is; if the section is missing, the failed EXPECT above leaves tab at -1
    // and no tab is chosen.
    if (tab > 0) selection_->ChooseSection(static_cast<int>(tab));
    // No keys checks every offered group; otherwise CheckKeys must return an empty list, meaning
    // every named key was checked.
    if (keys.isEmpty())
      selection_->ToggleAll();
    else
      EXPECT_TRUE(selection_->CheckKeys(keys).isEmpty());
    return *selection_;
  }

  QStringList Keys() const {
    QStringList keys;
    for (const CatalogItem& item : selection_->Items()) keys << item.key;
    return keys;
  }

  QStringList PrintList(int day, const StewardOptions& options = {}) {
    const QString pdf = Path(QStringLiteral("steward.pdf"));
    // The old file is removed first, so a print that writes nothing cannot pass by reading an
    // earlier run's PDF.
    QFile::remove(pdf);
    StewardJob job(dm_, *selection_, options, day);
    EXPECT_TRUE(job.Check());
    {
      QPdfWriter writer(pdf);
      writer.setResolution(600);
      EXPECT_EQ(job.Print(writer, {}, false), StewardRunResult::kDone);
    }
    last_pdf_ = pdf;
    return PdfPages(pdf);
  }

  // The words of each half page, in reading order, joined by blanks.
  std::vector<QString> HalfPages() {
    std::vector<test::PdfPage> sheets;
    const std::vector<test::PdfWord> words = test::ReadPdfWords(last_pdf_, &sheets);
    // Each sheet gives two halves, split at half the width of the first sheet. A word on page 2
    // right of the middle goes to half (2-1)*2+1 = 3.
    std::vector<QString> halves(sheets.size() * 2);
    for (const test::PdfWord& w : words) {
      const size_t half = (w.page - 1) * 2 + (w.x > sheets[0].width / 2 ? 1 : 0);
      if (!halves[half].isEmpty()) halves[half] += u' ';
      halves[half] += w.text;
    }
    while (!halves.empty() && halves.back().isEmpty()) halves.pop_back();
    // Word text arrives with apostrophes and ampersands as entities; turning them back lets tests
    // compare against plain text such as "STEWARD'S".
    for (QString& half : halves)
      half.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
          .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return halves;
  }
};

TEST_F(StewardListTest, SelectionOffersOnlyGroupsWithEntriesThatDay) {
  OneVarietyShow();
  MakeShow(OnDayEntries(), 2);
  SelectDay(1, "Breed");
  // Every section of the club is a tab, with entries or not.
  EXPECT_EQ(selection_->SectionTabs(),
            QStringList({"Breed", "Sweepstakes", "Junior", "Obedience"}));
  // Day 1 offers only B1D, because the one B2B entry, 102, is entered on day 2 only.
  EXPECT_EQ(Keys(), QStringList({"B1D"}));
  SelectDay(2, "Breed");
  EXPECT_EQ(Keys(), QStringList({"B1D", "B2B"}));
  // A section without groups that day: an empty list and no message.
  SelectDay(2, "Obedience");
  EXPECT_TRUE(Keys().isEmpty());
  EXPECT_TRUE(prompt_.asked().empty());
}

TEST_F(StewardListTest, NothingCheckedSaysSo) {
  OneVarietyShow();
  MakeShow(OnDayEntries(), 2);
  selection_.emplace(dm_);
  selection_->SetStewardDay(1);
  selection_->Load();
  // The queued 'O' answers the one message box that Check raises.
  prompt_.AnswerMessage(u'O');
  StewardJob job(dm_, *selection_, {}, 1);
  EXPECT_FALSE(job.Check());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], "No Classes have been selected");
}

TEST_F(StewardListTest, BreedEntriesOfTheDayWithJudgeOfTheDay) {
  OneVarietyShow();
  MakeShow(OnDayEntries(), 2);
  SelectDay(2, "Breed", {"B1D"});
  const QStringList lines = AllLines(PrintList(2));
  // Only day-2 entries of B1D appear, so 105 is missing and B2B's 102 is not printed. The judge
  // line carries the day's name, and the junior handler's name is printed in capitals.
  const QStringList expected = {
      "RING STEWARD'S CHECK-IN LIST",
      "REGULAR CLASSES - DOGS",
      "Sun's Judge: Harold Pemberton",
      "Dachshund. Open Dogs.",
      "101 Open 1. O: Ann Owner & Bob Second. Agent: Pat Handler.",
      "103 Open 3. O: Ann Owner.",
      "104 Junior Dog. Dachshund Jr. Handler: J42. KIM LEE.",
      "Winners Dog ________ Reserve Winners Dog ________",
      "Page 1",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(StewardListTest, VarietyInJuniorHandlerEntriesWhenTheClubHasVarieties) {
  TestEntry jr = ClassEntries("151", "B1D", 1, 7, "Junior Dog")[0];
  jr.jrnum = "J42";
  jr.jfirst = "Kim";
  jr.jlast = "Lee";
  MakeShow({jr});
  SelectDay(1, "Breed");
  const QString all = test::Joined(AllLines(PrintList(1)));
  // With the default club, the breed and its variety both appear in the junior handler line, and
  // the judge line has no day prefix.
  EXPECT_TRUE(all.contains("7 Junior Dog 1. Dachshund. Smooth Jr. Handler: J42. KIM LEE."))
      << all.toStdString();
  EXPECT_TRUE(all.contains("Judge: Eleanor Vance")) << all.toStdString();
  EXPECT_FALSE(all.contains("Sat's Judge")) << all.toStdString();
}

TEST_F(StewardListTest, SweepsFooterWithoutPlaceholderAndNoPointScale) {
  OneVarietyShow();
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open") +
           ClassEntries("601", "S1D", 2, 11, "Pup", "Sweepstakes"));
  // "## Dogs" must not be printed, while the plain "Winners Dog ____" line is kept.
  SetFooters("B1D", {"Winners Dog ____", "## Dogs"});
  // The "($%2)" placeholder is dropped from the steward list: the expected line reads "Best Puppy
  // ______".
  SetFooters("S1D", {"Best Puppy ($%2) ______"});
  // A point schedule exists for the breed, yet the list must not print a point scale.
  AddPointSchedule("Dachshund", "", "3", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
  SelectDay(1, "Breed");
  QString all = test::Joined(AllLines(PrintList(1)));
  EXPECT_TRUE(all.contains("Winners Dog ____")) << all.toStdString();
  EXPECT_FALSE(all.contains("##"));
  EXPECT_FALSE(all.contains("Point Scale")) << all.toStdString();

  SelectDay(1, "Sweepstakes");
  all = test::Joined(AllLines(PrintList(1)));
  EXPECT_TRUE(test::InOrder(all, {"Sweepstakes. Puppy, 6 to 9 Months", "(11) Pup 1. O: Ann Owner.",
                                  "(12) Pup 2. O: Ann Owner.", "Best Puppy ______"}))
      << all.toStdString();
  // No money lines under the class heading.
  EXPECT_FALSE(all.contains("First, $")) << all.toStdString();
  EXPECT_FALSE(all.contains("$%")) << all.toStdString();
}

TEST_F(StewardListTest, ObedienceScoreBlockOfTheChosenDayOnly) {
  OneVarietyShow();
  // Novice A: two dogs on day 1, one of them also on day 2.
  std::vector<TestEntry> entries = ClassEntries("O01", "OBR", 2, 201, "Heeler", "Obedience");
  // Only the first dog is on day 2, so day 2 prints one placing line ("First") and day 1 prints
  // First and Second.
  entries[0].days = {true, true};
  MakeShow(entries, 2);
  SelectDay(2, "Obedience");
  const QStringList lines = AllLines(PrintList(2));
  const QStringList expected = {"RING STEWARD'S CHECK-IN LIST",
                                "REGULAR OBEDIENCE CLASSES",
                                "Novice A",
                                "Sun's Judge: Harold Pemberton",
                                "______ 201 Heeler 1. Dachshund. O: Ann Owner.",
                                "First ________",
                                "Score ________",
                                "Highest Scoring Dog in the Regular Classes ________ Score ______",
                                "High Combined Score, Open B and Utility B ________ Score ______",
                                "Page 1"};
  EXPECT_EQ(lines, expected);
  // Day 1 counts both dogs.
  SelectDay(1, "Obedience");
  const QString day1 = test::Joined(AllLines(PrintList(1)));
  EXPECT_TRUE(day1.contains("First ________ Second ________")) << day1.toStdString();
  EXPECT_TRUE(day1.contains("Sat's Judge: Eleanor Vance")) << day1.toStdString();
}

TEST_F(StewardListTest, TitleOnEveryHalfPageOnlyWhenAsked) {
  OneVarietyShow();
  // Ninety entries fill at least three half pages, so the title and the "(Cont.)" heading can be
  // checked past the first half.
  MakeShow(ClassEntries("151", "B1D", 90, 1, "Open"));
  SelectDay(1, "Breed");
  PrintList(1);
  std::vector<QString> halves = HalfPages();
  ASSERT_GE(halves.size(), 3u);
  for (const QString& half : halves) {
    EXPECT_TRUE(half.startsWith("RING STEWARD'S CHECK-IN LIST")) << half.left(80).toStdString();
  }
  // The class goes on under its heading marked "(Cont.)".
  EXPECT_TRUE(halves[1].contains("Dachshund. Open Dogs. (Cont.)")) << halves[1].toStdString();

  StewardOptions first_only;
  first_only.title_all_pages = false;
  PrintList(1, first_only);
  halves = HalfPages();
  ASSERT_GE(halves.size(), 3u);
  EXPECT_TRUE(halves[0].startsWith("RING STEWARD'S CHECK-IN LIST"));
  // With title_all_pages off, every half after the first must lack the title.
  for (size_t i = 1; i < halves.size(); ++i) EXPECT_FALSE(halves[i].contains("CHECK-IN LIST")) << i;
}

TEST_F(StewardListTest, TwoHalfPagesPerLandscapeSheetAndNothingOffThePage) {
  OneVarietyShow();
  MakeShow(ClassEntries("151", "B1D", 90, 1, "Open"));
  StewardOptions o;
  // Page numbering starts at 3, so the halves read 3, 4 and 5 across the first two sheets.
  o.catalog.start_page = 3;
  SelectDay(1, "Breed");
  PrintList(1, o);
  std::vector<test::PdfPage> sheets;
  const std::vector<test::PdfWord> words = test::ReadPdfWords(last_pdf_, &sheets);
  ASSERT_GE(sheets.size(), 2u);
  EXPECT_GT(sheets[0].width, sheets[0].height);
  // 6600 by 5100 device units at 600 dpi is an 11 by 8.5 inch landscape sheet; pt converts those
  // units to the PDF points the words are measured in.
  const CatalogGeometry g = ComputeCatalogGeometry(6600, 5100, 600, 600, true, false, 9);
  const double pt = 72.0 / 600;
  QStringList numbers;
  for (size_t i = 0; i < words.size(); ++i) {
    const test::PdfWord& w = words[i];
    // "Page" and the number after it are recorded as page:side:number and left out of the limit
    // checks below.
    if (w.text == u"Page") {
      numbers << QStringLiteral("%1:%2:%3")
                     .arg(w.page)
                     .arg(w.x > sheets[0].width / 2 ? "R" : "L")
                     .arg(words[i + 1].text);
      continue;
    }
    if (i > 0 && words[i - 1].text == u"Page") continue;
    // Every other word must end above the page-number line and, with 1 point of slack, inside the
    // right limit of its half.
    EXPECT_LT(w.y2, g.PageNumberY() * pt) << w.text.toStdString();
    const int side = w.x > sheets[0].width / 2 ? 1 : 0;
    EXPECT_LE(w.x2, g.RightLimit(side) * pt + 1) << w.text.toStdString();
  }
  EXPECT_EQ(numbers.mid(0, 3), QStringList({"1:L:3", "1:R:4", "2:L:5"}));
}

TEST_F(StewardListTest, TheShowTableIsLeftUnfilteredInArmbandOrder) {
  OneVarietyShow();
  MakeShow(OnDayEntries(), 2);
  SelectDay(1, "Breed");
  PrintList(1);
  TTzDbf& show = dm_.TzDbf1();
  // Printing must leave the show table with no filter and in SRTKEYARM order.
  EXPECT_TRUE(show.Filter().empty());
  EXPECT_EQ(show.CurrentTag(), "SRTKEYARM");
}

TEST_F(StewardListTest, StewardCommand) {
  OneVarietyShow();
  MakeShow(OnDayEntries(), 2);
  // The tables are closed so the separate CLI process works on the files without this process
  // holding them open.
  for (TableId id : AllCatalogTables()) dm_.Table(id).Close();
  auto cli = [&](const QStringList& args) {
    QProcess p;
    p.start(
        QStringLiteral(BW_CLI),
        QStringList({"steward", "--data", Root(), "--show", "TST-00001-06-07-2025.dbf"}) + args);
    // A 60-second limit; a hung process fails the expectation instead of blocking the run.
    EXPECT_TRUE(p.waitForFinished(60000));
    return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
  };
  const QString pdf = Path("cli.pdf");
  const auto done = cli({"--day", "2", "--section", "Breed", "--groups", "B2B", "--out", pdf});
  ASSERT_EQ(done.first, 0) << done.second.toStdString();
  const QString all = test::Joined(AllLines(PdfPages(pdf)));
  EXPECT_TRUE(test::InOrder(all, {"RING STEWARD'S CHECK-IN LIST", "REGULAR CLASSES - BITCHES",
                                  "Sun's Judge: Harold Pemberton", "102 Open Bitch 1."}))
      << all.toStdString();
  EXPECT_FALSE(all.contains("REGULAR CLASSES - DOGS"));

  // B2B has no entries on day 1: not offered, exit 1 naming the groups that are.
  const auto missing = cli({"--day", "1", "--section", "Breed", "--groups", "B2B", "--out", pdf});
  // The error output names the groups offered that day with their descriptions, such as B1D.
  EXPECT_EQ(missing.first, 1);
  EXPECT_TRUE(missing.second.contains("B1D (Regular Classes - Dogs)"))
      << missing.second.toStdString();
  // An unknown section exits 1, while a day of 5 and a call without --out both exit 2.
  EXPECT_EQ(cli({"--day", "1", "--section", "Nowhere", "--out", pdf}).first, 1);
  EXPECT_EQ(cli({"--day", "5", "--section", "Breed", "--out", pdf}).first, 2);
  EXPECT_EQ(cli({"--day", "1", "--section", "Breed"}).first, 2);
}

}  // namespace
}  // namespace bw
