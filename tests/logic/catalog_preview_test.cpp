// The catalog preview: the rich text of the walk, paragraph by paragraph, and the .rtf file it is
// saved as (read back by LibreOffice where it is installed).
#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "catalog/catalog_preview.h"
#include "catalog_fixture.h"
#include "output/listing_text.h"
#include "output/rtf_writer.h"

namespace bw {
namespace {

using test::ClassEntries;
using test::TestClub;
using test::TestEntry;

class CatalogPreviewTest : public test::CatalogShowTest {
 protected:
  // The base fixture's SetUp runs first. The one-variety club with ten-dollar sweepstakes written
  // here is the club for every test below, and each test then makes its own show.
  void SetUp() override {
    test::CatalogShowTest::SetUp();
    TestClub club;
    club.number_of_varieties = 1;
    club.sweeps = test::TenDollarSweeps();
    WriteClub(club);
  }
  // If Check fails, the ASSERT returns from this helper before Preview runs, so doc_ stays empty
  // and the test's later expectations fail on an empty paragraph list.
  void Preview(const CatalogOptions& options, const CatalogHooks& hooks = {}) {
    CatalogJob job(dm_, *selection_, options);
    ASSERT_TRUE(job.Check());
    job.Preview(doc_, hooks);
  }
  // One string per QTextBlock, in document order. Spacing lines come back as empty strings, so the
  // spacing options can be compared paragraph for paragraph.
  QStringList Paragraphs() const {
    QStringList out;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) out << b.text();
    return out;
  }
  // The match is on the whole block text, not a substring. When nothing matches, this returns a
  // default QTextBlock, which is invalid, so callers check isValid before they read its formats.
  QTextBlock BlockWith(const QString& text) const {
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
      if (b.text() == text) return b;
    return {};
  }

  // The document the walk writes into. Paragraphs, BlockWith and the RTF save all read this one
  // object.
  QTextDocument doc_;
};

// The text that follows "Open N.  " in each entry made by ClassEntries here. The runs of two and
// more blanks are part of the expected text and must match exactly.
const QString kEntryText = QStringLiteral(
    "HP1000.   03/04/2020.    Breeder:  Bea Breeder.   By:  Sire   -   Dam.   Dog.    Owner:  Ann "
    "Owner.");

// With club_name set, the club line comes first, and each spacing line is its own empty paragraph.
// The two empty paragraphs after the judge line are two separate spacing lines.
TEST_F(CatalogPreviewTest, OneParagraphPerElementWithSpacingAsEmptyLines) {
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  Select("Breed");
  CatalogOptions options;
  options.club_name = true;
  Preview(options);
  EXPECT_EQ(Paragraphs(),
            (QStringList{"\tTest Valley Dachshund Club", "", "\tREGULAR CLASSES - DOGS",
                         "\tJudge: Eleanor Vance", "", "", "\tDachshund.  Open Dogs.", "",
                         "1    \tOpen 1.  " + kEntryText, "", "2    \tOpen 2.  " + kEntryText, "",
                         "Winners Dog ________     Reserve Winners Dog ________"}));

  const QTextBlock group = BlockWith("\tREGULAR CLASSES - DOGS");
  ASSERT_TRUE(group.isValid());
  // The formats are read from the first fragment of each block, so only the start of the paragraph
  // is checked.
  const QTextCharFormat heading = group.begin().fragment().charFormat();
  EXPECT_EQ(heading.fontPointSize(), 14);
  EXPECT_GE(heading.fontWeight(), QFont::Bold);
  const QTextBlock first_entry = BlockWith("1    \tOpen 1.  " + kEntryText);
  EXPECT_EQ(first_entry.begin().fragment().charFormat().fontPointSize(), 10);
  EXPECT_LT(first_entry.begin().fragment().charFormat().fontWeight(), QFont::DemiBold);
  // The base paragraph: tab stops at 30 and 350 points, indented 30 points.
  const QTextBlockFormat f = group.blockFormat();
  // Tab positions are stored in document units, so each is divided by DocumentUnitsPerPoint before
  // it is compared in points.
  ASSERT_EQ(f.tabPositions().size(), 2);
  EXPECT_NEAR(f.tabPositions()[0].position / DocumentUnitsPerPoint(), 30, 0.01);
  EXPECT_NEAR(f.tabPositions()[1].position / DocumentUnitsPerPoint(), 350, 0.01);
  EXPECT_NEAR(f.leftMargin() / DocumentUnitsPerPoint(), 30, 0.01);
  // An entry starts at the same 30 points and hangs its further lines under its text.
  const QTextBlockFormat e = first_entry.blockFormat();
  // The first line starts at leftMargin + textIndent, and the further lines start at leftMargin.
  // Since the sum is 30 and leftMargin is 30 + kEntryHangPoints, textIndent must be
  // -kEntryHangPoints. That gives the armband its column and hangs the wrapped lines under the
  // text.
  EXPECT_NEAR((e.leftMargin() + e.textIndent()) / DocumentUnitsPerPoint(), 30, 0.01);
  EXPECT_NEAR(e.leftMargin() / DocumentUnitsPerPoint(), 30 + kEntryHangPoints, 0.01);
}

// Eighty entries run past a single printed page. The preview has no pages, so the class heading
// appears once, with no "(Cont.)" heading and no "Page" line.
TEST_F(CatalogPreviewTest, LongClassIsOneContinuousText) {
  MakeShow(ClassEntries("151", "B1D", 80, 101, "Open"));
  Select("Breed");
  Preview({});
  const QStringList paragraphs = Paragraphs();
  EXPECT_EQ(paragraphs.filter("Open Dogs").size(), 1);
  EXPECT_TRUE(paragraphs.filter("Cont.").isEmpty());
  EXPECT_TRUE(paragraphs.filter("Page").isEmpty());
  // Each entry paragraph begins with its armband digits, padding blanks, a tab and "Open N.".
  // Exactly 80 such paragraphs means no entry is lost or split.
  EXPECT_EQ(paragraphs.filter(QRegularExpression("^\\d+ *\\tOpen \\d+\\.")).size(), 80);
  // The show is left unfiltered, in SRTKEYARM order, on its first record.
  EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
  EXPECT_EQ(dm_.TzDbf1().GetFieldTrim("arm"), "101");
}

// The only entry is on Sunday alone in a two-day show. Its armband paragraph carries the day
// columns, and the entry text moves to the next paragraph.
TEST_F(CatalogPreviewTest, ShowOfTwoDaysPutsTheArmbandLineApart) {
  std::vector<TestEntry> entries = ClassEntries("151", "B1D", 1, 1, "Open");
  entries[0].days = {false, true, false, false};
  MakeShow(entries, 2);
  Select("Breed");
  Preview({});
  const QStringList paragraphs = Paragraphs();
  // The blanks between the two tabs stand where Saturday's column would be. Only the Sunday column
  // with its blank score line is printed.
  const qsizetype arm = paragraphs.indexOf("1    \t           \tSun:  _______ ");
  ASSERT_GE(arm, 0) << paragraphs.join(u'\n').toStdString();
  EXPECT_EQ(paragraphs[arm + 1], "\tOpen 1.  " + kEntryText);
  // The judge line names Sunday's judge, and the footer is preceded by a "Sun: " label paragraph,
  // which the newline in the pattern pins to a line of its own.
  EXPECT_TRUE(test::InOrder(paragraphs.join(u'\n'),
                            {"Sun's Judge: Harold Pemberton", "Sun: \n", "Winners Dog"}));
}

TEST_F(CatalogPreviewTest, SweepstakesMoneyAndSpecials) {
  MakeShow(ClassEntries("601", "S1D", 2, 1, "Sweep", "Sweepstakes"));
  SetFooters("S1D", {"Best Dog in Sweepstakes ($%1)"});
  Select("Sweepstakes");
  CatalogHooks hooks;
  int asked = 0;
  // The specials hook only counts its calls and leaves the array as it is. The profit hook does
  // nothing, so the run needs no answers from a user.
  hooks.specials = [&](std::array<double, 4>&, const QString&) { ++asked; };
  hooks.profit = [](const QString&) {};
  Preview({}, hooks);
  EXPECT_EQ(asked, 1);
  // The %1 in the footer is filled with an amount in the same padded "$  x.xx" form as the money
  // line. The sweepstakes entries print "(1)" and "(2)" before their text, not a bare armband.
  EXPECT_TRUE(test::InOrder(Paragraphs().join(u'\n'),
                            {"\tDachshund.  Sweepstakes.  Puppy, 6 to 9 Months Dogs.",
                             "First,  $  5.50    Second,  $  4.50", "(1)\tSweep 1.  Dog.  Owner: ",
                             "(2)\tSweep 2.", "Best Dog in Sweepstakes ($  3.00)"}));
}

TEST_F(CatalogPreviewTest, SavedRtfReadsBackInAWordProcessor) {
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  Select("Breed");
  Preview({});
  const QString rtf = Path("Breed.rtf");
  QString error;
  ASSERT_TRUE(SaveListingRtf(rtf, doc_, &error)) << error.toStdString();
  QFile f(rtf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // \fs counts half-points in RTF, so \fs28 is the 14-point heading seen in the preview.
  EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
  EXPECT_TRUE(bytes.contains("\\tab REGULAR CLASSES - DOGS"));
  EXPECT_TRUE(bytes.contains("\\fs28\\b"));  // the group heading: Arial 14 bold

  const QString soffice = QStandardPaths::findExecutable("soffice");
  // Everything above runs even without LibreOffice. Only the read-back through a word processor is
  // skipped.
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  const QString profile = Path("lo-profile");
  // -env:UserInstallation gives the headless run its own profile folder inside the test directory.
  // The converted text is written to out/Breed.txt, named after the input file.
  RunTool(soffice, {"-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                    "txt:Text (encoded):UTF8", "--outdir", Path("out"), rtf});
  QFile txt(Path("out/Breed.txt"));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  // LibreOffice writes each run of blanks with six-per-em spaces between them.
  const QString text = QString::fromUtf8(txt.readAll()).remove(QChar(0x2006));
  EXPECT_TRUE(test::InOrder(
      text, {"REGULAR CLASSES - DOGS", "Judge: Eleanor Vance", "Dachshund.  Open Dogs.",
             "1    \tOpen 1.  " + kEntryText, "2    \tOpen 2.", "Winners Dog ________"}))
      << text.toStdString();
}

// A long entry wraps: on screen its further lines stand under the text after the armband, and the
// saved file keeps the indents (read back from its control words, and by LibreOffice).
TEST_F(CatalogPreviewTest, WrappedEntryLinesStandUnderTheTextOnScreenAndInTheFile) {
  // Long owner, agent and breeder texts make this one entry wrap at the 500-unit width set below.
  std::vector<TestEntry> entries = ClassEntries("151", "B1D", 1, 1, "Open");
  entries[0].owner2 = QStringLiteral("Bartholomew and Gwendolyn Montgomery-Whitfield");
  entries[0].agent = QStringLiteral("Maximilian Woodward Professional Handling Services");
  entries[0].breeder = QStringLiteral("Wilhelmina Vandermeulen and Bartholomew Montgomery Worth");
  MakeShow(entries);
  Select("Breed");
  Preview({});
  QTextBlock entry;
  for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
    if (b.text().startsWith(QStringLiteral("1"))) entry = b;
  ASSERT_TRUE(entry.isValid());

  // On screen: laid out at a page width where the entry takes several lines.
  doc_.setTextWidth(500);
  doc_.documentLayout();  // lays the text out
  QTextLayout* layout = entry.layout();
  ASSERT_NE(layout, nullptr);
  ASSERT_GE(layout->lineCount(), 2);
  // This is the position just after the first tab, where the entry text begins. cursorToX on the
  // first line gives the x at which that text is drawn.
  const int text_at = static_cast<int>(entry.text().indexOf(u'\t')) + 1;
  const QTextLine first = layout->lineAt(0);
  const double text_x = first.cursorToX(text_at);
  const double armband_x = first.cursorToX(0);
  EXPECT_GT(text_x, armband_x + 10);
  // Every wrapped line must start within one unit of where the text after the armband starts. This
  // checks the hanging indent as it is drawn.
  for (int i = 1; i < layout->lineCount(); ++i)
    EXPECT_NEAR(layout->lineAt(i).x(), text_x, 1.0) << "line " << i + 1;

  // In the file: the hanging indent as control words.
  const QString rtf = Path("Breed.rtf");
  QString error;
  ASSERT_TRUE(SaveListingRtf(rtf, doc_, &error)) << error.toStdString();
  QFile f(rtf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // RTF measures in twips, 20 per point, so \li is (30 + kEntryHangPoints) × 20 and \fi is its
  // negative hang. The tab stop sits at \li, so the text after the tab lines up with the wrapped
  // lines. The base paragraph gives \li600 (30 pt), \tx1200 ((30 + 30) × 20) and \tx7600 ((30 +
  // 350) × 20): its RTF tab stops include the left indent.
  const int li = static_cast<int>((30 + kEntryHangPoints) * 20);
  const int fi = static_cast<int>(-kEntryHangPoints * 20);
  EXPECT_TRUE(bytes.contains("\\pard\\fi" + QByteArray::number(fi) + "\\li" +
                             QByteArray::number(li) + "\\tx" + QByteArray::number(li)))
      << bytes.toStdString();
  // The base paragraph: its tab stops 30 and 350 points from where its lines start.
  EXPECT_TRUE(bytes.contains("\\pard\\li600\\tx1200\\tx7600 "));

  // LibreOffice reads the indents: converted back to RTF by it, they are still there.
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  const QString profile = Path("lo-profile");
  // LibreOffice converts the RTF back to RTF into the "back" folder. The checks below look only
  // for the indent control words, wherever LibreOffice places them.
  RunTool(soffice, {"-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "rtf",
                    "--outdir", Path("back"), rtf});
  QFile back(Path("back/Breed.rtf"));
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  const QByteArray again = back.readAll();
  EXPECT_TRUE(again.contains("\\li" + QByteArray::number(li)));
  EXPECT_TRUE(again.contains("\\fi" + QByteArray::number(fi)));
  EXPECT_TRUE(again.contains("\\li600"));
}

}  // namespace
}  // namespace bw
