// Listings: the class and catalog-group listing texts, the plain and rich page layouts printed to
// PDF (read back with poppler's pdftotext and pdfinfo), and saving as text.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/data_module.h"
#include "data_module_fixture.h"
#include "output/listing_text.h"
#include "output/rtf_writer.h"
#include "reference/catalog_groups.h"
#include "reference/show_classes.h"

namespace bw {
namespace {

using test::DataFolderTest;

// Pads with trailing blanks to the fixed column widths of the listings: 15 for section, 25 for
// class name and division.
QString Pad(const char* text, int width) {
  return QString::fromUtf8(text).leftJustified(width);
}

// ---- Listing texts ---------------------------------------------------------------------------

class ListingTextTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Path("userdata")));
  }
  // Writes both tables into userdata, even when a row list is empty, then requires the data module
  // to start cleanly.
  void Start(const std::vector<std::vector<std::string>>& classes,
             const std::vector<std::vector<std::string>>& groups) {
    test::WriteTable(Path("userdata/classes.dbf"), CatalogTable(TableId::kShowClasses).fields,
                     classes);
    test::WriteTable(Path("userdata/catgroup.dbf"), CatalogTable(TableId::kCatGroups).fields,
                     groups);
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
  }
  Tdmod dm_;
};

// The listing prints six of the seven fields; the single letter in the fourth is not shown.
const std::vector<std::vector<std::string>> kClasses = {
    {"Breed", "Puppy", "6 to 9 Months", "D", "Dogs", "101", "RGD"},
    {"Breed", "Brace", "", "", "", "521", "NRG"},
    {"Breed", "Stud Dog", "", "D", "Dogs", "501", "NRG"},  // marked deleted below
    {"Breed", "Puppy", "6 to 9 Months", "B", "Bitches", "201", "RGB"},
};

TEST_F(ListingTextTest, ClassListingWithDeletedRecordsShown) {
  Start(kClasses, {});
  TTzDbf& classes = dm_.ShowClasses();
  classes.Go(3);
  classes.Delete();
  classes.SetOrderToTag("SRTKEY");
  // The cursor is moved to record 2 before building, so the test can check that the listing puts
  // it back.
  classes.Go(2);
  QTextDocument doc;
  BuildClassListing(classes, doc);
  const QString columns = QStringLiteral("\tSection\tClass Name\tDiv_Desc\tSex\tSrtKey\tCat Group");
  // Rows follow SRTKEY order: 101, 201, 501, 521. The deleted 501 starts with # instead of an
  // empty first column, and a header of title, blank line, column line and empty line comes before
  // them.
  const QStringList expected = {
      QStringLiteral("\tList of Classes and Codes  -  # indicates a Deleted Record not being used"),
      QStringLiteral(" "),
      columns,
      QString(),
      u'\t' + Pad("Breed", 15) + u'\t' + Pad("Puppy", 25) + u'\t' + Pad("6 to 9 Months", 25) +
          QStringLiteral("\tDogs\t101\tRGD"),
      u'\t' + Pad("Breed", 15) + u'\t' + Pad("Puppy", 25) + u'\t' + Pad("6 to 9 Months", 25) +
          QStringLiteral("\tBitches\t201\tRGB"),
      QStringLiteral("#\t") + Pad("Breed", 15) + u'\t' + Pad("Stud Dog", 25) + u'\t' + Pad("", 25) +
          QStringLiteral("\tDogs\t501\tNRG"),
      u'\t' + Pad("Breed", 15) + u'\t' + Pad("Brace", 25) + u'\t' + Pad("", 25) +
          QStringLiteral("\t\t521\tNRG"),
  };
  EXPECT_EQ(doc.toPlainText().split(u'\n'), expected);
  EXPECT_EQ(classes.RecNo(), 2u);  // the screen's record is kept

  // Title block: Arial 10 bold; column block: 8 bold with the tab stops; records: 8 regular.
  const QTextBlock title = doc.begin();
  const QTextCharFormat title_format = title.begin().fragment().charFormat();
  EXPECT_EQ(title_format.fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(title_format.fontPointSize(), 10);
  EXPECT_EQ(title_format.fontWeight(), QFont::Bold);
  const QTextBlock column_block = title.next().next();
  EXPECT_EQ(column_block.text(), columns);
  EXPECT_EQ(column_block.begin().fragment().charFormat().fontPointSize(), 8);
  EXPECT_EQ(column_block.begin().fragment().charFormat().fontWeight(), QFont::Bold);
  QList<double> stops;
  for (const QTextOption::Tab& tab : column_block.blockFormat().tabPositions())
    stops << tab.position / DocumentUnitsPerPoint();
  EXPECT_EQ(stops, (QList<double>{10, 85, 185, 285, 325, 375}));
  const QTextBlock record = doc.lastBlock();
  EXPECT_EQ(record.begin().fragment().charFormat().fontWeight(), QFont::Normal);
  EXPECT_EQ(record.begin().fragment().charFormat().fontPointSize(), 8);
  // Record blocks carry the same six tab stops as the column line.
  EXPECT_EQ(record.blockFormat().tabPositions().size(), 6);
}

TEST_F(ListingTextTest, ClassListingWithDeletedRecordsHiddenAndEmpty) {
  Start(kClasses, {});
  TTzDbf& classes = dm_.ShowClasses();
  classes.Go(3);
  classes.Delete();
  classes.SetHideDeletedRecs(true);
  classes.SetOrderToTag("");  // record order
  QTextDocument doc;
  BuildClassListing(classes, doc);
  const QStringList lines = doc.toPlainText().split(u'\n');
  // Four header lines plus the three undeleted records in record order: 101, 521, 201.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], QStringLiteral("\tList of Classes and Codes - No Deleted Records shown"));
  EXPECT_TRUE(lines[4].contains(QStringLiteral("\t101\t")));
  EXPECT_TRUE(lines[5].contains(QStringLiteral("\t521\t")));
  EXPECT_TRUE(lines[6].contains(QStringLiteral("\t201\t")));

  ASSERT_TRUE(classes.Zap());
  // The same document is rebuilt and holds only the new text. With no records the header stops at
  // the column line, without the empty line that precedes records.
  BuildClassListing(classes, doc);
  EXPECT_EQ(doc.toPlainText(),
            QStringLiteral("\tList of Classes and Codes - No Deleted Records shown\n \n"
                           "\tSection\tClass Name\tDiv_Desc\tSex\tSrtKey\tCat Group"));
}

TEST_F(ListingTextTest, CatalogGroupListingsSkipDeletedAndKeepTheScreensPlace) {
  Start({}, {
                {"Breed", "RGD", "Regular Dogs", "REGULAR CLASSES - DOGS", "Judge: A", "", "Ring 1",
                 ""},
                {"Breed", "RGB", "Regular Bitches", "REGULAR CLASSES - BITCHES", "", "", "", ""},
                {"Sweepstakes", "SWD", "Sweeps Dogs", "SWEEPSTAKES - DOGS", "", "", "",
                 "Money paid at the show"},
                {"Breed", "OLD", "Gone", "OLD HEADER", "old footer", "", "", ""},  // deleted
                {"Junior", "jrs", "Juniors", "JUNIOR SHOWMANSHIP", "", "", "", ""},
                {"Breed", "BB", "Best", "BEST OF BREED", "", "", "", ""},
            });
  TTzDbf& groups = dm_.CatGroups();
  groups.Go(4);
  groups.Delete();
  groups.SetOrderToTag("CODE");
  // Record 4, OLD, is deleted and the cursor sits on record 5, jrs, to check that it is restored.
  groups.Go(5);

  // Rows are grouped by section (Breed, Junior, Sweepstakes) and by code within each. Each row is
  // the section padded to 15, then code, then header after tabs. The deleted OLD group is absent.
  EXPECT_EQ(CatGroupCodesListing(groups).split(u'\n'),
            (QStringList{" ", Pad("Breed", 15) + "\tBB\tBEST OF BREED",
                         Pad("Breed", 15) + "\tRGB\tREGULAR CLASSES - BITCHES",
                         Pad("Breed", 15) + "\tRGD\tREGULAR CLASSES - DOGS",
                         Pad("Junior", 15) + "\tjrs\tJUNIOR SHOWMANSHIP",
                         Pad("Sweepstakes", 15) + "\tSWD\tSWEEPSTAKES - DOGS"}));
  // Both the index tag and the record the screen showed are restored after the listing.
  EXPECT_EQ(groups.CurrentTag(), "CODE");
  EXPECT_EQ(groups.RecNo(), 5u);

  groups.SetOrderToTag("Section");
  // Groups come in code order, ignoring case (BB, jrs, RGB, RGD, SWD). Each group gets a line of
  // code padded to three, section and header, then each non-empty later field after two tabs, then
  // a blank line.
  EXPECT_EQ(
      CatGroupFullListing(groups).split(u'\n'),
      (QStringList{" ", "BB \tBreed\tBEST OF BREED", " ", "jrs\tJunior\tJUNIOR SHOWMANSHIP", " ",
                   "RGB\tBreed\tREGULAR CLASSES - BITCHES", " ",
                   "RGD\tBreed\tREGULAR CLASSES - DOGS", "\t\tJudge: A", "\t\tRing 1", " ",
                   "SWD\tSweepstakes\tSWEEPSTAKES - DOGS", "\t\tMoney paid at the show", " "}));
  // The tag set as "Section" reads back upper-cased.
  EXPECT_EQ(groups.CurrentTag(), "SECTION");
  EXPECT_EQ(groups.RecNo(), 5u);
}

// ---- Plain page layout -----------------------------------------------------------------------

TEST(PlainLayoutTest, LineHeightAndCapacity) {
  // 70 is 1.4 × 50, and 6600 / 70 = 94.3 truncates to 94 lines; 7 × 1.4 = 9.8 truncates to 9.
  EXPECT_EQ(PlainLayout(50, 6600).line_height, 70);
  EXPECT_EQ(PlainLayout(50, 6600).lines_per_page, 94);
  EXPECT_EQ(PlainLayout(7, 100).line_height, 9);
  EXPECT_EQ(PlainLayout(0, 100).line_height, 1);  // never a division by zero
}

TEST(PlainLayoutTest, LinesStartOnFiveThenFourAndKeepFiveLinesFree) {
  struct Case {
    int lines;
    int per_page;
    QList<std::pair<int, int>> places;  // (page, line)
  };
  // Each case is the line count, lines per page and the expected (page, line) of every listing
  // line. With 20 a page the last usable line is 20 − 5 = 15, so 13 lines take 5..15 on page 0 and
  // then 4 and 5 on page 1.
  const Case cases[] = {
      {0, 20, {}},
      {3, 20, {{0, 5}, {0, 6}, {0, 7}}},
      // A 20-line page takes lines 5..15 on the first page, 4..15 after.
      {13,
       20,
       {{0, 5},
        {0, 6},
        {0, 7},
        {0, 8},
        {0, 9},
        {0, 10},
        {0, 11},
        {0, 12},
        {0, 13},
        {0, 14},
        {0, 15},
        {1, 4},
        {1, 5}}},
      // A page shorter than the reserve still takes one line each, so printing ends.
      {3, 3, {{0, 5}, {1, 4}, {2, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.per_page) + " a page");
    QList<std::pair<int, int>> got;
    for (const PlainLinePlace& p : PlacePlainLines(c.lines, c.per_page))
      got << std::pair(p.page, p.line);
    EXPECT_EQ(got, c.places);
  }
  // Page 2 of a 20-line page holds lines 4..15: twelve lines.
  const QList<PlainLinePlace> many = PlacePlainLines(40, 20);
  EXPECT_EQ(
      std::count_if(many.begin(), many.end(), [](const PlainLinePlace& p) { return p.page == 1; }),
      12);
}

// ---- Printing to PDF -------------------------------------------------------------------------

struct PdfWord {
  QString text;
  double x_min, y_min, x_max, y_max;
};

// The print tests need pdftotext for words and pdfinfo for page count and size.
bool HavePoppler() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // On failure or after the 60-second wait, a non-fatal failure is recorded and an empty string
  // returned, so callers find no pages or words rather than stopping.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Words of every page, with their boxes in points, from pdftotext -bbox.
QList<QList<PdfWord>> PdfWords(const QString& pdf) {
  const QString html =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  QList<QList<PdfWord>> pages;
  // Matches either a page's opening tag, which starts a new word list, or a word with its four box
  // coordinates in captures 1 to 4 and its text in capture 5.
  static const QRegularExpression kPage(
      QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                     "yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = kPage.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      pages.append(QList<PdfWord>());
      continue;
    }
    // Words seen before any page tag are dropped, so pages.last() is never taken on an empty list.
    if (pages.isEmpty()) continue;
    // Braced in field order: text, then x_min, y_min, x_max, y_max.
    pages.last().append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return pages;
}

QString PdfInfo(const QString& pdf, const QString& key) {
  // pdfinfo prints "Key: value" lines; the value after the first line starting with the key and a
  // colon is returned trimmed, or empty when no line matches.
  for (const QString& line : Run(QStringLiteral("pdfinfo"), {pdf}).split(u'\n'))
    if (line.startsWith(key + u':')) return line.mid(key.size() + 1).trimmed();
  return {};
}

// Returns the first word whose text matches exactly, pointing into the list, or null when none
// does.
const PdfWord* FindWord(const QList<PdfWord>& words, const QString& text) {
  for (const PdfWord& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) not installed";
    ASSERT_TRUE(dir_.isValid());
  }
  QString Pdf(const char* name) const { return dir_.path() + u'/' + QLatin1String(name); }
  // Each test gets its own temporary folder, removed with the fixture.
  QTemporaryDir dir_;
};

TEST_F(PrintTest, PlainListingTitleOnEveryPageLinesAtTheirPositions) {
  QStringList lines;
  for (int i = 1; i <= 130; ++i) lines << QStringLiteral("row%1\tcode").arg(i);
  // Too wide for the paper at 12 points: it must go on over the next line, not off the edge.
  QStringList long_words;
  for (int i = 1; i <= 20; ++i) long_words << QStringLiteral("long%1").arg(i);
  // Two tabs and twenty words make row 3 too long for one line.
  lines[2] = QStringLiteral("\t\t") + long_words.join(u' ');
  const QString path = Pdf("plain.pdf");
  int pages = 0;
  {
    QPdfWriter pdf(path);
    SetLetterPage(pdf, QPageLayout::Portrait);
    // At 600 dots per inch a device pixel is 72 / 600 = 0.12 points, which is how the pixel
    // positions below become points.
    pdf.setResolution(600);
    QPainter painter(&pdf);
    pages = PrintPlainListing(lines.join(u'\n'), QFont(QStringLiteral("Courier New")),
                              QStringLiteral("Catalog Grouping Codes"), painter);
  }
  EXPECT_GT(pages, 1);
  EXPECT_EQ(PdfInfo(path, QStringLiteral("Pages")).toInt(), pages);
  const QList<QList<PdfWord>> words = PdfWords(path);
  ASSERT_EQ(words.size(), pages);
  QStringList rows_seen;
  QList<const PdfWord*> long_seen;
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page + 1);
    const PdfWord* title = FindWord(words[page], QStringLiteral("Catalog"));
    ASSERT_NE(title, nullptr);
    // 250 pixels × 0.12 = 30 points from the left edge.
    EXPECT_NEAR(title->x_min, 250 * 72.0 / 600, 1.5);  // 250 device pixels from the left
    QList<const PdfWord*> rows;
    for (const PdfWord& w : words[page]) {
      // The right limit is 612 points of letter width minus 150 pixels (18 points), so 594 points
      // plus 1 of slack.
      EXPECT_LE(w.x_max, 612 - 150 * 72.0 / 600 + 1) << w.text.toStdString();
      if (w.text.startsWith(QLatin1String("long"))) long_seen << &w;
      if (!w.text.startsWith(QLatin1String("row"))) continue;
      rows << &w;
      rows_seen << w.text;
      // Listing lines start 150 pixels, 18 points, from the left.
      EXPECT_NEAR(w.x_min, 150 * 72.0 / 600, 1.5);
    }
    ASSERT_GE(rows.size(), 2);
    // Tabs stop every 8 characters (Liberation Mono: 0.6 em at 12 points).
    const PdfWord* code = FindWord(words[page], QStringLiteral("code"));
    ASSERT_NE(code, nullptr);
    // One tab is eight characters of 0.6 em at 12 points: 8 × 0.6 × 12 = 57.6 points from the
    // row's start to "code".
    EXPECT_NEAR(code->x_min - rows[0]->x_min, 8 * 0.6 * 12, 1.0);
    const double line_height = rows[1]->y_min - rows[0]->y_min;
    // The title stands on line 3; listing lines start on line 5, on later pages on line 4.
    EXPECT_NEAR(rows[0]->y_min - title->y_min, (page == 0 ? 2 : 1) * line_height, 1.0);
    // Five lines stay free at the foot of a full page.
    if (page + 1 < pages) {
      // The last row's foot plus four more line heights must still be above the 792-point page
      // bottom.
      EXPECT_LT(rows.last()->y_max + 4 * line_height, 792);
    }
  }
  QStringList expected;
  for (int i = 1; i <= 130; ++i)
    if (i != 3) expected << QStringLiteral("row%1").arg(i);
  // Every row but the replaced third appears exactly once and in order, so no line is lost or
  // repeated at a page break.
  EXPECT_EQ(rows_seen, expected);
  // The long line: every word once, in order, over two lines; the second indented by a tab.
  QStringList long_texts;
  for (const PdfWord* w : long_seen) long_texts << w->text;
  EXPECT_EQ(long_texts, long_words);
  ASSERT_FALSE(long_seen.isEmpty());
  const PdfWord* row2 = FindWord(words[0], QStringLiteral("row2"));
  const PdfWord* row4 = FindWord(words[0], QStringLiteral("row4"));
  ASSERT_TRUE(row2 && row4);
  // From row2 to row4 is three line heights, because the wrapped row 3 used two lines.
  const double line_height = (row4->y_min - row2->y_min) / 3;  // row 3 took two lines
  const PdfWord* first = long_seen.first();
  const PdfWord* going_on = nullptr;
  for (const PdfWord* w : long_seen)
    if (w->y_min > first->y_min + 1 && going_on == nullptr) going_on = w;
  ASSERT_NE(going_on, nullptr);
  EXPECT_NEAR(going_on->y_min - first->y_min, line_height, 1.0);
  // The continuation is indented one tab past the margin: 18 + 57.6 = 75.6 points.
  EXPECT_NEAR(going_on->x_min, 150 * 72.0 / 600 + 8 * 0.6 * 12, 1.0);
}

TEST_F(PrintTest, RichListingMarginsHeaderAndPageNumbers) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat format;
  format.setFontFamilies({QStringLiteral("Arial")});
  format.setFontPointSize(10);
  cursor.insertText(QStringLiteral("Body0 first line"), format);
  // Apart from the first, every paragraph is long enough to wrap, so the 160 paragraphs run over
  // several pages.
  for (int i = 1; i < 160; ++i) {
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Body%1 some words of a listing line that is long enough to "
                                     "wrap at the right margin when it is printed")
                          .arg(i),
                      format);
  }
  struct Case {
    QPageLayout::Orientation orientation;
    const char* file;
    double width, height;
  };
  // Letter size in points: 612 × 792 upright, swapped in landscape.
  const Case cases[] = {{QPageLayout::Portrait, "rich.pdf", 612, 792},
                        {QPageLayout::Landscape, "wide.pdf", 792, 612}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = Pdf(c.file);
    int pages = 0;
    {
      QPdfWriter pdf(path);
      SetLetterPage(pdf, c.orientation);
      QPainter painter(&pdf);
      pages = PrintRichListing(doc, QStringLiteral("List of Classes and Codes"), painter);
    }
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(PdfInfo(path, QStringLiteral("Page size"))
                    .startsWith(QStringLiteral("%1 x %2 pts").arg(c.width).arg(c.height)));
    const QList<QList<PdfWord>> words = PdfWords(path);
    ASSERT_EQ(words.size(), pages);
    // One millimetre in points. The body must keep 25 mm left, 15 mm right, 30 mm top and 25 mm
    // bottom; the title stays above the top margin and "Page" below the bottom one.
    const double mm = 72 / 25.4;
    int body_lines = 0;
    for (int page = 0; page < pages; ++page) {
      SCOPED_TRACE(page + 1);
      const PdfWord* title = FindWord(words[page], QStringLiteral("Classes"));
      ASSERT_NE(title, nullptr);
      EXPECT_LT(title->y_max, 30 * mm);
      EXPECT_GE(title->x_min, 25 * mm - 1);
      const PdfWord* number = FindWord(words[page], QString::number(page + 1));
      const PdfWord* page_word = FindWord(words[page], QStringLiteral("Page"));
      ASSERT_NE(page_word, nullptr);
      ASSERT_NE(number, nullptr);
      EXPECT_GT(page_word->y_min, c.height - 25 * mm);
      for (const PdfWord& w : words[page]) {
        if (w.text.startsWith(QLatin1String("Body"))) ++body_lines;
        // Words of the title and the page number are left out of the margin checks.
        if (&w == title || &w == page_word || &w == number || w.text == QLatin1String("List") ||
            w.text == QLatin1String("of") || w.text == QLatin1String("and") ||
            w.text == QLatin1String("Codes"))
          continue;
        EXPECT_GE(w.x_min, 25 * mm - 1) << w.text.toStdString();
        EXPECT_LE(w.x_max, c.width - 15 * mm + 1) << w.text.toStdString();
        EXPECT_GE(w.y_min, 30 * mm - 1) << w.text.toStdString();
        EXPECT_LE(w.y_max, c.height - 25 * mm + 1) << w.text.toStdString();
      }
    }
    // Each paragraph begins with its own Body word, so a total of 160 across all pages means none
    // was lost or repeated at a break.
    EXPECT_EQ(body_lines, 160);  // every paragraph printed once
  }
}

// ---- Files -----------------------------------------------------------------------------------

TEST(SaveListingTest, TextKeepsTabsAndEndsEveryLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {QStringLiteral(" \nBreed          \tRGD\tREGULAR"), " \nBreed          \tRGD\tREGULAR\n"},
      {QStringLiteral("ends\n"), "ends\n"},
      {QStringLiteral("Caf\u00e9\u2028soft"), "Caf\xC3\xA9\nsoft\n"},
      {QString(), ""},
  };
  const QString path = dir.path() + QStringLiteral("/list.txt");
  // Every case rewrites the same path, so the empty last case also shows that the earlier content
  // is replaced.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QString error;
    ASSERT_TRUE(SaveListingText(path, c.text, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.bytes);
  }
}

TEST(SaveListingTest, FailureIsReportedAndWritesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder "missing" does not exist, so neither save can open its file.
  const QString path = dir.path() + QStringLiteral("/missing/list.txt");
  QString error;
  EXPECT_FALSE(SaveListingText(path, QStringLiteral("x"), &error));
  EXPECT_FALSE(error.isEmpty());
  QTextDocument doc(QStringLiteral("x"));
  error.clear();
  EXPECT_FALSE(SaveListingRtf(path, doc, &error));
  EXPECT_FALSE(error.isEmpty());
  // Neither failed save left a file or folder behind.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace bw
