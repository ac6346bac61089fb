// The exhibitor index: owner keys, entry codes and the grouping of a small show, the preview's
// exact text with each separation style and option, and the printed pages read back with
// pdftotext (full page and booklet): the headings, the page numbers, blocks that continue on the
// next page, and nothing printed off the page or left stranded at its foot.
#include <QFileInfo>
#include <QProcess>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

#include <gtest/gtest.h>

#include "catalog/exhibitor_index.h"
#include "catalog/exhibitor_index_pages.h"
#include "catalog_fixture.h"
#include "label_pdf.h"
#include "output/rtf_writer.h"

namespace bw {
namespace {

using test::TestEntry;

// Tests the exhibitor index: the owner key, address and entry code text; CollectOwners, which
// groups the show's records into one block per owner key and leaves the show table's state as it
// found it; the preview document built from those blocks; and the printed pages, full page or
// booklet halves, read back as text and as word boxes. The preview, the print and the command-line
// files all take the same ExhibitorIndexOptions, so tests compare printed and file output against
// the preview text. The page geometry computed from sheet size and resolution is used both by the
// printer and by the checks that no word crosses the margins or the page number line.
TEST(ExhibitorIndexTextTest, EntryCodeByFirstLetterOfSection) {
  const struct {
    const char* section;
    const char* arm;
    const char* code;
  } cases[] = {
      {"Agility", "12   ", "Agil 12"},
      {"Junior", "3", "JrShw 3"},
      {"Obedience", "112", "Obed 112"},
      {"Rally", "7", "Rally 7"},
      {"Sweepstakes", "12", "Swps (12)"},
      {"Veteran Sweeps", "41", "Vet Swps (41)"},
      {"Breed", "101  ", "101"},
      {"", "5", "5"},
      // The letter is compared as stored: a small letter is not a section code.
      {"obedience", "9", "9"},
  };
  // The code depends on the section's first letter as stored: Sweepstakes and Veteran Sweeps wrap
  // the armband in parentheses, Breed and an empty section give the trimmed armband alone, and
  // trailing blanks of the armband are dropped.
  for (const auto& c : cases)
    EXPECT_EQ(EntryCode(c.section, c.arm), QString::fromUtf8(c.code)) << c.section;
}

TEST(ExhibitorIndexTextTest, OwnerKeyAndAddress) {
  // Each part is trimmed, and a blank co-owner adds nothing to the key.
  EXPECT_EQ(OwnerKey("Baker   ", "Carol  ", "   "), "Baker, Carol");
  EXPECT_EQ(OwnerKey("Baker", "Carol", "Dan Baker   "), "Baker, Carol, Dan Baker");
  // Street and city are joined with three spaces, city and state with a comma, state and zip with
  // two spaces.
  EXPECT_EQ(AddressText("1 Oak Ave  ", "Springfield ", "IL  ", "62701 "),
            "1 Oak Ave   Springfield, IL  62701");
  // With no previous key the first owner always starts a letter.
  EXPECT_TRUE(StartsNewLetter("Baker", nullptr));
  const QString baker = "Baker";
  EXPECT_FALSE(StartsNewLetter("Bell", &baker));
  // Exact comparison: "de Vries" after "Dunn" starts its own letter.
  const QString dunn = "Dunn";
  EXPECT_TRUE(StartsNewLetter("de Vries", &dunn));
}

// One owner's entry with the test address.
TestEntry Owned(const QString& arm, const QString& section, const QString& last,
                const QString& first, const QString& owner2, const QString& reg,
                const QString& address = "5 Elm St") {
  // Each entry gets sort key 151 and group B1D, so only the owner, section, armband and address
  // differ between entries.
  TestEntry e;
  e.arm = arm;
  e.dog = "Dog " + arm;
  e.srtkey = "151";
  e.cat_group = "B1D";
  e.section = section;
  e.last = last;
  e.first = first;
  e.owner2 = owner2;
  e.reg = reg;
  e.address = address;
  e.city = "Springfield";
  e.state = "IL";
  e.zip = "62701";
  return e;
}

// Builds shows in the fixture's catalog tables and reads the index back as preview text or printed
// PDF pages.
class ExhibitorIndexTest : public test::CatalogShowTest {
 protected:
  // Owners with entries in several sections, a two-owner key, an owner alone and with a
  // co-owner, a small initial after a capital one, and a deleted entry.
  void MakeSmallShow() {
    // Twelve records give five owner blocks: the two Baker keys differ by the co-owner, armband 12
    // appears twice in Breed, and Adams (index 7) is deleted below.
    std::vector<TestEntry> entries = {
        Owned("7", "Breed", "Baker", "Carol", "", "R1"),
        Owned("12", "Breed", "Baker", "Carol", "Dan Baker", "A1", "1 Oak Ave"),
        Owned("12", "Breed", "Baker", "Carol", "Dan Baker", "A1", "1 Oak Ave"),
        Owned("12", "Sweepstakes", "Baker", "Carol", "Dan Baker", "B2", "9 Other Rd"),
        Owned("112", "Obedience", "Baker", "Carol", "Dan Baker", "C3", "9 Other Rd"),
        Owned("3", "Junior", "Dunn", "Bob", "", "D1"),
        Owned("40", "Breed", "de Vries", "Ann", "", "V1"),
        Owned("99", "Breed", "Adams", "Zed", "", "Z1"),
        Owned("41", "Veteran Sweeps", "Ellis", "Eve", "", "E1"),
        Owned("42", "Rally", "Ellis", "Eve", "", "E2"),
        Owned("43", "Agility", "Ellis", "Eve", "", "E3"),
        Owned("44", "Breed", "Ellis", "Eve", "", "E4"),
    };
    // The deleted record must not produce an owner block, so no Adams heading appears in the
    // expected text.
    entries[7].deleted = true;
    MakeShow(entries);
  }

  // `count` owners with names "<Letter>name<n>", for each letter of `letters`.
  void MakeManyOwners(const QString& letters, int per_letter) {
    std::vector<TestEntry> entries;
    // Armbands run from 100 upward across all owners, one per entry.
    int arm = 100;
    for (QChar letter : letters)
      for (int n = 0; n < per_letter; ++n) {
        // Two-digit numbers such as "Aner03" keep each letter's owners in numeric order and give
        // names of one length.
        const QString last = QString(letter) + QStringLiteral("ner%1").arg(n, 2, 10, QChar(u'0'));
        entries.push_back(Owned(QString::number(arm++), "Breed", last, "Pat", "", "X"));
      }
    MakeShow(entries);
  }

  QString PreviewText(const ExhibitorIndexOptions& options) {
    QTextDocument doc;
    // The heading text (club name, show date) comes from the show, so option flags decide only
    // whether it is printed.
    BuildExhibitorIndexText(doc, CollectOwners(dm_), options, ReadExhibitorIndexHeading(dm_));
    // Each text block becomes one line of the plain text, which is why the tests split on
    // newlines.
    return doc.toPlainText();
  }

  // Prints to a PDF; returns its pages as pdftotext -layout gives them.
  QStringList Print(const ExhibitorIndexOptions& options, bool booklet = false) {
    const QString pdf = Path(QStringLiteral("index.pdf"));
    // Removing the old file first keeps a failed print from leaving an earlier PDF to be read.
    QFile::remove(pdf);
    {
      QPdfWriter writer(pdf);
      // 600 dpi matches the resolution ExpectInsideThePage passes to
      // ComputeExhibitorIndexGeometry, so both agree on device units.
      writer.setResolution(600);
      EXPECT_EQ(PrintExhibitorIndex(dm_, writer, booklet, options, {}, false),
                ExhibitorIndexRunResult::kDone);
    }
    // Kept so ExpectInsideThePage can read word positions from the same file.
    last_pdf_ = pdf;
    return PdfPages(pdf);
  }

  // Nothing but the page number below the last usable line, and nothing beyond the margins.
  void ExpectInsideThePage(bool booklet) {
    std::vector<test::PdfPage> pages;
    const std::vector<test::PdfWord> words = test::ReadPdfWords(last_pdf_, &pages);
    ASSERT_FALSE(words.empty());
    // The booklet sheet is landscape (6600 by 5100 at 600 dpi) and is split into two halves; the
    // full page is US Letter portrait.
    const ExhibitorIndexGeometry g = booklet
                                         ? ComputeExhibitorIndexGeometry(6600, 5100, 600, true)
                                         : ComputeExhibitorIndexGeometry(5100, 6600, 600, false);
    // Device units to PDF points: 72 / 600 = 0.12 point per unit, so PageNumberY 6450 becomes 774
    // points.
    const double pt = 72.0 / 600;
    const double number_top = g.PageNumberY() * pt;
    for (size_t i = 0; i < words.size(); ++i) {
      const test::PdfWord& w = words[i];
      // The page number is the word "Page" and the word after it; only these may sit at or below
      // the number line.
      const bool number = w.text == u"Page" || (i > 0 && words[i - 1].text == u"Page");
      if (number) {
        // A one-point tolerance absorbs rounding between device units and the positions pdftotext
        // reports.
        EXPECT_GE(w.y, number_top - 1) << w.text.toStdString();
        continue;
      }
      EXPECT_LT(w.y2, number_top) << "page " << w.page << ": " << w.text.toStdString();
      // On a booklet sheet a word past the middle belongs to the right half and is held to that
      // half's margins.
      const int side = booklet && w.x > pages[0].width / 2 ? 1 : 0;
      EXPECT_GE(w.x, g.LeftMargin(side) * pt - 1) << w.text.toStdString();
      EXPECT_LE(w.x2, g.RightLimit(side) * pt + 1) << w.text.toStdString();
    }
  }
};

TEST_F(ExhibitorIndexTest, OwnersGroupedWithTheirCodesOnce) {
  MakeSmallShow();
  const std::vector<OwnerBlock> owners = CollectOwners(dm_);
  // Five owners: the deleted Adams record adds none, and the two Baker keys stay apart.
  ASSERT_EQ(owners.size(), 5u);
  EXPECT_EQ(owners[0].key, "Baker, Carol");
  EXPECT_EQ(owners[0].EntriesText(), "Entries:  7");
  EXPECT_EQ(owners[1].key, "Baker, Carol, Dan Baker");
  // The address of the owner's first entry; armband 12 once for two classes.
  EXPECT_EQ(owners[1].address, "1 Oak Ave   Springfield, IL  62701");
  EXPECT_EQ(owners[1].EntriesText(), "Entries:  12, Swps (12), Obed 112");
  EXPECT_EQ(owners[2].key, "de Vries, Ann");
  EXPECT_EQ(owners[3].key, "Dunn, Bob");
  // Codes keep the order the entries were read, whatever their section.
  EXPECT_EQ(owners[4].EntriesText(), "Entries:  Vet Swps (41), Rally 42, Agil 43, 44");
}

TEST_F(ExhibitorIndexTest, ArmbandsTwelveAndOneTwelveAreBothListed) {
  MakeShow({Owned("112", "Breed", "Ames", "Al", "", "A1"),
            Owned("12", "Breed", "Ames", "Al", "", "A2"),
            Owned("112", "Breed", "Ames", "Al", "", "A3")});
  const std::vector<OwnerBlock> owners = CollectOwners(dm_);
  ASSERT_EQ(owners.size(), 1u);
  // The second 112 is dropped as a repeat while 12 stays, so repeats are matched on the whole
  // code, and the order is that of first appearance.
  EXPECT_EQ(owners[0].EntriesText(), "Entries:  112, 12");
}

TEST_F(ExhibitorIndexTest, CollectingPutsTheShowTableBack) {
  MakeSmallShow();
  TTzDbf& show = dm_.TzDbf1();
  // A state unlike the default (deleted records shown, ARMBAND order, record 3) proves
  // CollectOwners restores each part rather than a default.
  show.SetHideDeletedRecs(false);
  show.SetOrderToTag("ARMBAND");
  show.Go(3);
  CollectOwners(dm_);
  EXPECT_FALSE(show.HideDeletedRecs());
  EXPECT_EQ(show.CurrentTag(), "ARMBAND");
  EXPECT_EQ(show.RecNo(), 3u);
}

TEST_F(ExhibitorIndexTest, PreviewTextWithLetterHeadings) {
  MakeSmallShow();
  // The owners follow an order in which de Vries comes before Dunn, but the heading compares the
  // letter exactly, so each gets its own "-- D --". Single-space lines surround each heading.
  const QStringList expected = {
      "\tExhibitors Index",
      "",
      " ",
      "\t\t-- B --",
      " ",
      "Baker, Carol   5 Elm St   Springfield, IL  62701   Entries:  7",
      "Baker, Carol, Dan Baker   1 Oak Ave   Springfield, IL  62701   Entries:  12, Swps (12), "
      "Obed 112",
      " ",
      "\t\t-- D --",
      " ",
      "de Vries, Ann   5 Elm St   Springfield, IL  62701   Entries:  40",
      " ",
      "\t\t-- D --",
      " ",
      "Dunn, Bob   5 Elm St   Springfield, IL  62701   Entries:  JrShw 3",
      " ",
      "\t\t-- E --",
      " ",
      "Ellis, Eve   5 Elm St   Springfield, IL  62701   Entries:  Vet Swps (41), Rally 42, "
      "Agil 43, 44",
  };
  EXPECT_EQ(PreviewText({}).split(u'\n'), expected);
}

TEST_F(ExhibitorIndexTest, PreviewSeparationStyles) {
  MakeShow({Owned("1", "Breed", "Adams", "Al", "", "A"),
            Owned("2", "Breed", "Baker", "Bo", "", "B"),
            Owned("3", "Breed", "Bell", "Cy", "", "C")});
  const QString a = "Adams, Al   5 Elm St   Springfield, IL  62701   Entries:  1";
  const QString b = "Baker, Bo   5 Elm St   Springfield, IL  62701   Entries:  2";
  const QString c = "Bell, Cy   5 Elm St   Springfield, IL  62701   Entries:  3";
  const struct {
    LetterSeparation style;
    QStringList body;
  } cases[] = {
      {LetterSeparation::kLetters, {" ", "\t\t-- A --", " ", a, " ", "\t\t-- B --", " ", b, c}},
      {LetterSeparation::kBlankLine, {" ", a, " ", b, c}},
      {LetterSeparation::kNone, {a, b, c}},
  };
  for (const auto& t : cases) {
    ExhibitorIndexOptions o;
    o.separation = t.style;
    // Every style keeps the title line and the empty line after it.
    EXPECT_EQ(PreviewText(o).split(u'\n'), QStringList({"\tExhibitors Index", ""}) + t.body)
        << static_cast<int>(t.style);
  }
}

TEST_F(ExhibitorIndexTest, PreviewOptionsCapsClubLinesAndNoArmbands) {
  MakeShow({Owned("1", "Breed", "Adams", "Al", "", "A")});
  ExhibitorIndexOptions o;
  o.caps_names = true;
  o.armbands = false;
  o.club_name = true;
  o.show_date = true;
  o.separation = LetterSeparation::kNone;
  // Caps changes the owner key but not the address; with armbands off the "Entries:" part is gone;
  // the club name and date lines each come before the title with an empty line after.
  EXPECT_EQ(
      PreviewText(o).split(u'\n'),
      QStringList({"\tTest Valley Dachshund Club", "", "\tJune 7, 2025", "", "\tExhibitors Index",
                   "", "ADAMS, AL   5 Elm St   Springfield, IL  62701"}));
}

TEST_F(ExhibitorIndexTest, PreviewFontsAndTabStops) {
  MakeShow({Owned("1", "Breed", "Adams", "Al", "", "A")});
  QTextDocument doc;
  BuildExhibitorIndexText(doc, CollectOwners(dm_), {}, ReadExhibitorIndexHeading(dm_));
  const QTextBlock title = doc.firstBlock();
  EXPECT_EQ(title.charFormat().fontPointSize(), 14);
  EXPECT_EQ(title.charFormat().fontWeight(), QFont::Bold);
  // Block 3 is the first letter heading: title, empty line, spacer " ", then the heading.
  const QTextBlock letter = doc.findBlockByNumber(3);
  EXPECT_EQ(letter.text(), "\t\t-- A --");
  EXPECT_EQ(letter.charFormat().fontPointSize(), 9);
  const QTextBlock owner = doc.lastBlock();
  EXPECT_EQ(owner.charFormat().fontPointSize(), 8);
  EXPECT_EQ(owner.charFormat().fontWeight(), QFont::Normal);
  const QList<QTextOption::Tab> tabs = owner.blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 2);
  // Tab positions are in document units, so dividing by DocumentUnitsPerPoint gives points: 50 and
  // 200.
  EXPECT_NEAR(tabs[0].position / DocumentUnitsPerPoint(), 50, 0.01);
  EXPECT_NEAR(tabs[1].position / DocumentUnitsPerPoint(), 200, 0.01);
}

TEST_F(ExhibitorIndexTest, EmptyShowGivesTheHeadingOnly) {
  MakeShow({});
  EXPECT_EQ(PreviewText({}).split(u'\n'), QStringList({"\tExhibitors Index", ""}));
  // Even with no owners the print gives one page, with the title and page number 1.
  const QStringList pages = Print({});
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(Lines(pages[0]), QStringList({"Exhibitors Index", "Page 1"}));
}

TEST(ExhibitorIndexGeometryTest, LinesStopAboveThePageNumber) {
  // US Letter at 600 dpi, Arial 8: line height 100.
  const ExhibitorIndexGeometry full = ComputeExhibitorIndexGeometry(5100, 6600, 600, false);
  EXPECT_EQ(full.line_height, 100);
  // In 600 dpi units: top margin 300 is half an inch, left margin 900 an inch and a half, right
  // limit 4800 is 300 short of the 5100 width, and the page number line is 150 above the 6600
  // foot.
  EXPECT_EQ(full.top_margin, 300);
  EXPECT_EQ(full.LeftMargin(0), 900);
  EXPECT_EQ(full.RightLimit(0), 4800);
  EXPECT_EQ(full.PageNumberY(), 6450);
  // 6600 div 100 - 4 = 62 would put line 62 at 6500, across the page number at 6450: the last
  // line whose text ends above it is 60.
  EXPECT_EQ(full.last_line, 60);
  const ExhibitorIndexGeometry book = ComputeExhibitorIndexGeometry(6600, 5100, 600, true);
  // Each booklet half is 3300 wide: the left half runs 225 to 3075, 225 in from each of its edges,
  // and the right half runs 3600 to 6375, 300 past the fold and 225 short of the edge.
  EXPECT_EQ(book.top_margin, 150);
  EXPECT_EQ(book.last_line, 47);
  EXPECT_EQ(book.LeftMargin(0), 225);
  EXPECT_EQ(book.RightLimit(0), 3075);
  EXPECT_EQ(book.LeftMargin(1), 3600);
  EXPECT_EQ(book.RightLimit(1), 6375);
}

TEST_F(ExhibitorIndexTest, PrintedFullPageLines) {
  MakeSmallShow();
  ExhibitorIndexOptions o;
  o.club_name = true;
  // start_page sets the printed page number, so the single page reads "Page 12".
  o.start_page = 12;
  const QStringList pages = Print(o);
  ASSERT_EQ(pages.size(), 1);
  // The read-back lines have single spaces between words, and an entries list too long for the
  // line wraps onto a line of its own ("Obed 112", "43, 44").
  EXPECT_EQ(Lines(pages[0]),
            QStringList({"Test Valley Dachshund Club", "Exhibitors Index", "-- B --",
                         "Baker, Carol 5 Elm St Springfield, IL 62701 Entries: 7",
                         "Baker, Carol, Dan Baker 1 Oak Ave Springfield, IL 62701 Entries: 12, "
                         "Swps (12),",
                         "Obed 112", "-- D --",
                         "de Vries, Ann 5 Elm St Springfield, IL 62701 Entries: 40", "-- D --",
                         "Dunn, Bob 5 Elm St Springfield, IL 62701 Entries: JrShw 3", "-- E --",
                         "Ellis, Eve 5 Elm St Springfield, IL 62701 Entries: Vet Swps (41), "
                         "Rally 42, Agil",
                         "43, 44", "Page 12"}));
  ExpectInsideThePage(false);
}

TEST_F(ExhibitorIndexTest, LongBlockContinuesOnTheNextPageWithoutRepeatingTheOwner) {
  // 51 one-line owners fill lines 4 to 54 of the first page; the long block starts on line 55
  // (the room check asks for two lines) and needs about nine.
  std::vector<TestEntry> entries;
  for (int i = 0; i < 51; ++i)
    entries.push_back(Owned(QString::number(i + 1), "Breed",
                            QStringLiteral("Aner%1").arg(i, 2, 10, QChar(u'0')), "Pat", "", "A"));
  for (int i = 0; i < 150; ++i)
    entries.push_back(Owned(QString::number(1000 + i), "Breed", "Longlist", "Lee", "",
                            QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0'))));
  MakeShow(entries);
  ExhibitorIndexOptions o;
  o.separation = LetterSeparation::kNone;
  const QStringList pages = Print(o);
  // 51 short owners plus one owner of 150 entries fill exactly two pages.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_GE(Lines(pages[0]).indexOf(QRegularExpression("Longlist, Lee 5 Elm St.*")), 50)
      << pages[0].toStdString();
  const QString all = test::Joined(AllLines(pages));
  // The owner key is printed once, so the continuation on page 2 has no repeated key.
  EXPECT_EQ(all.count("Longlist, Lee"), 1);
  // All 150 codes run from 1000 to 1149 with the last one just before the page number of page 2.
  EXPECT_TRUE(test::InOrder(all, {"Entries: 1000, 1001,", "1148, 1149 Page 2"}));
  // The second page goes on with the entries straight away.
  EXPECT_TRUE(Lines(pages[1]).first().contains(QRegularExpression("^1\\d{3},")))
      << Lines(pages[1]).first().toStdString();
  ExpectInsideThePage(false);
}

TEST_F(ExhibitorIndexTest, LetterHeadingNeverEndsAPage) {
  // 26 letters times 3 owners, 78 owners in all, with a heading per letter, is more than one page.
  MakeManyOwners("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3);
  const QStringList pages = Print({});
  ASSERT_GE(pages.size(), 2);
  int headings = 0;
  for (const QString& page : pages) {
    QStringList lines = Lines(page);
    ASSERT_TRUE(lines.last().startsWith("Page ")) << page.toStdString();
    lines.removeLast();
    // The line above the page number must be an owner line, never a heading left without its
    // owners.
    EXPECT_FALSE(lines.last().startsWith("--")) << page.toStdString();
    for (const QString& l : lines) headings += l.startsWith("--") ? 1 : 0;
  }
  // Each heading is printed once in the whole job, so none is repeated or dropped at a page break.
  EXPECT_EQ(headings, 26);
  ExpectInsideThePage(false);
}

TEST_F(ExhibitorIndexTest, EachPageRepeatsTheClubLinesAndTheTitleStaysOnPageOne) {
  // 10 letters times 8 owners, 80 owners in all, make at least two pages.
  MakeManyOwners("ABCDEFGHIJ", 8);
  ExhibitorIndexOptions o;
  o.club_name = true;
  o.show_date = true;
  o.each_page = true;
  const QStringList pages = Print(o);
  ASSERT_GE(pages.size(), 2);
  for (qsizetype p = 0; p < pages.size(); ++p) {
    const QStringList lines = Lines(pages[p]);
    // With each_page set the club name and show date are the first two lines of every page, while
    // the title appears on page 1 only.
    EXPECT_EQ(lines.mid(0, 2), QStringList({"Test Valley Dachshund Club", "June 7, 2025"}));
    EXPECT_EQ(lines.contains("Exhibitors Index"), p == 0);
    EXPECT_EQ(lines.last(), QStringLiteral("Page %1").arg(p + 1));
  }
  // "First Page": the club lines stand on page 1 only.
  o.each_page = false;
  const QStringList first_only = Print(o);
  for (qsizetype p = 1; p < first_only.size(); ++p)
    EXPECT_FALSE(first_only[p].contains("Test Valley")) << p;
}

TEST_F(ExhibitorIndexTest, BookletHalvesStartingOnTheRightSide) {
  // 16 letters times 5 owners, 80 owners in all, need at least three booklet halves.
  MakeManyOwners("ABCDEFGHIJKLMNOP", 5);
  ExhibitorIndexOptions o;
  o.start_right = true;
  o.start_page = 5;
  Print(o, true);
  std::vector<test::PdfPage> sheets;
  const std::vector<test::PdfWord> words = test::ReadPdfWords(last_pdf_, &sheets);
  ASSERT_GE(sheets.size(), 2u);
  EXPECT_GT(sheets[0].width, sheets[0].height);  // landscape
  // Page numbers by sheet and half: the first sheet's left half stays empty.
  std::vector<std::pair<int, int>> numbers;  // (sheet, side)
  std::vector<QString> texts;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i].text != u"Page") continue;
    // The side is 1 for a number past the middle of the sheet.
    numbers.push_back({words[i].page, words[i].x > sheets[0].width / 2 ? 1 : 0});
    texts.push_back(words[i + 1].text);
  }
  ASSERT_GE(numbers.size(), 3u);
  // With start_right the first half printed is the right side of sheet 1 and numbering starts at
  // 5; the next page, 6, takes the left half of sheet 2.
  EXPECT_EQ(numbers[0], std::make_pair(1, 1));
  EXPECT_EQ(numbers[1], std::make_pair(2, 0));
  EXPECT_EQ(numbers[2], std::make_pair(2, 1));
  EXPECT_EQ(texts[0], "5");
  EXPECT_EQ(texts[1], "6");
  for (const test::PdfWord& w : words) {
    // Nothing at all is printed on the left half of the first sheet.
    if (w.page == 1) {
      EXPECT_GT(w.x, sheets[0].width / 2) << w.text.toStdString();
    }
  }
  ExpectInsideThePage(true);
}

TEST_F(ExhibitorIndexTest, EscStopsTheJobBetweenPages) {
  MakeManyOwners("ABCDEFGHIJKLMNOP", 5);
  // The test prompt answers 'O' to each message the job shows.
  prompt_.AnswerMessage(u'O');
  const QString pdf = Path("stopped.pdf");
  QPdfWriter writer(pdf);
  // The stop callback always returns true, so the job stops after its first page; the last
  // argument true lets the job show its messages.
  EXPECT_EQ(PrintExhibitorIndex(
                dm_, writer, false, {}, [] { return true; }, true),
            ExhibitorIndexRunResult::kAborted);
  // An aborted job shows two messages, and not the finished-job message.
  ASSERT_EQ(prompt_.asked().size(), 2u);
  EXPECT_EQ(prompt_.asked()[0].lines.join(u' '), "Printing aborted");
  EXPECT_EQ(prompt_.asked()[1].lines.join(u' '), "The print job did not finish printing");
}

TEST_F(ExhibitorIndexTest, FinishedJobSaysAllDataSentToPrinter) {
  MakeSmallShow();
  prompt_.AnswerMessage(u'O');
  QPdfWriter writer(Path("done.pdf"));
  // A booklet job with no stop callback runs to the end and shows one message.
  EXPECT_EQ(PrintExhibitorIndex(dm_, writer, true, {}, {}, true), ExhibitorIndexRunResult::kDone);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], "All Data sent to Printer");
}

// Runs the command-line program on the fixture's show and captures its exit status and output.
class CliExhibitorsTest : public ExhibitorIndexTest {
 protected:
  struct Run {
    int status = -1;
    QString out, err;
  };
  Run Cli(const QStringList& args) {
    // The command takes the tables exclusively: ours are closed first.
    for (TableId id : AllCatalogTables()) dm_.Table(id).Close();
    QProcess p;
    p.start(
        QStringLiteral(BW_CLI),
        QStringList({"exhibitors", "--data", Root(), "--show", "TST-00001-06-07-2025.dbf"}) + args);
    Run r;
    // If the program runs past 120 seconds, status stays -1.
    if (!p.waitForFinished(120000)) return r;
    // A crash counts as status -1, so it can never pass for a normal exit code.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
};

TEST_F(CliExhibitorsTest, TextRtfAndPdfFiles) {
  MakeSmallShow();
  ExhibitorIndexOptions o;
  o.separation = LetterSeparation::kBlankLine;
  o.caps_names = true;
  // The text file must match the preview built with the same options, blank-line separation and
  // capital names.
  const QString expected = PreviewText(o);
  const QString txt = Path("index.txt");
  const Run t = Cli({"--txt", txt, "--separation", "blank", "--caps"});
  ASSERT_EQ(t.status, 0) << t.err.toStdString();
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file ends with one newline after the preview text.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), expected + u'\n');

  const QString rtf = Path("index.rtf");
  ASSERT_EQ(Cli({"--rtf", rtf}).status, 0);
  QFile r(rtf);
  ASSERT_TRUE(r.open(QIODevice::ReadOnly));
  const QByteArray bytes = r.readAll();
  EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
  // The RTF keeps the entries text with its two spaces after "Entries:".
  EXPECT_TRUE(bytes.contains("Entries:  12, Swps (12), Obed 112"));

  const QString pdf = Path("booklet.pdf");
  const Run b = Cli({"--out", pdf, "--booklet", "--club-name"});
  ASSERT_EQ(b.status, 0) << b.err.toStdString();
  // Only the first PDF page is read; with --club-name its first line is the club name.
  const QStringList lines = Lines(PdfPages(pdf).value(0));
  EXPECT_EQ(lines.value(0), "Test Valley Dachshund Club");
  EXPECT_TRUE(lines.contains("Dunn, Bob 5 Elm St Springfield, IL 62701 Entries: JrShw 3"));
}

TEST_F(CliExhibitorsTest, UsageErrors) {
  MakeSmallShow();
  // Five argument sets are each rejected: two output kinds at once, --right-side with a full-page
  // PDF, an unknown separation word, --booklet with a text file, and no output at all.
  const QStringList bad[] = {
      {"--out", Path("a.pdf"), "--txt", Path("a.txt")},
      {"--out", Path("a.pdf"), "--right-side"},
      {"--txt", Path("a.txt"), "--separation", "dots"},
      {"--txt", Path("a.txt"), "--booklet"},
      {},
  };
  for (const QStringList& args : bad) {
    const Run r = Cli(args);
    EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString() << "\n" << r.err.toStdString();
  }
  // A rejected command creates neither output file.
  EXPECT_FALSE(QFileInfo::exists(Path("a.pdf")));
  EXPECT_FALSE(QFileInfo::exists(Path("a.txt")));
}

}  // namespace
}  // namespace bw
