// The booklet: two catalog pages on each landscape US Letter sheet, read back half by half with
// pdftotext's crop box.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "catalog_fixture.h"

namespace bw {
namespace {

using test::ClassEntries;
using test::TestClub;

// Each test prints a booklet to last_pdf_ with PrintPages(..., true), and the helpers below read
// only that file, so they describe the most recent print.
class CatalogBookletTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    // Runs the fixture's set-up first, then rewrites the club settings with one variety in place
    // of the fixture's three, before any test makes its show.
    test::CatalogShowTest::SetUp();
    TestClub club;
    club.number_of_varieties = 1;
    WriteClub(club);
  }

  // The text of one half of sheet `sheet` (from 1): left (0) or right (1), in points of the
  // 792 x 612 landscape sheet.
  QStringList Half(int sheet, int side) const {
    const QString page = QString::number(sheet);
    // The crop box starts at x 0 or 396, half the 792-point width, and is 396 by 612. Since -r 72
    // makes one pixel one point, these numbers are in points.
    return Lines(
        RunTool(QStringLiteral("pdftotext"),
                {"-layout", "-f", page, "-l", page, "-r", "72", "-x", side == 0 ? "0" : "396", "-y",
                 "0", "-W", "396", "-H", "612", last_pdf_, "-"}));
  }

  int Sheets() const {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {last_pdf_});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Gives -1 when pdfinfo's output has no Pages line, as when RunTool failed and returned an
    // empty string.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  // Horizontal centre, in points, of the "Page n" line of sheet `sheet`'s half `side`.
  double PageNumberCentre(int sheet, int side) const {
    const QString page = QString::number(sheet);
    const QString html =
        RunTool(QStringLiteral("pdftotext"), {"-bbox", "-f", page, "-l", page, last_pdf_, "-"});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)"));
    double page_min = -1, number_max = -1;
    bool after_page = false;
    // Words come in reading order. A "Page" word on the chosen half records its left edge, and the
    // next word on that half records its right edge. With several such pairs the last one wins,
    // and with none the result is -1.
    for (auto it = word.globalMatch(html); it.hasNext();) {
      const auto m = it.next();
      const double x_min = m.captured(1).toDouble();
      const double x_max = m.captured(2).toDouble();
      // A word belongs to the left half when its left edge is below 396, and words on the other
      // half are skipped.
      if ((x_min < 396) != (side == 0)) continue;
      if (m.captured(3) == QLatin1String("Page")) {
        page_min = x_min;
        after_page = true;
      } else if (after_page) {
        number_max = x_max;
        after_page = false;
      }
    }
    return (page_min + number_max) / 2;
  }

  static int ArmbandCount(const QStringList& lines) {
    // Matches entry lines of the Open class, an armband, "Open", a number and a dot, so each entry
    // counts once.
    return static_cast<int>(
        lines.filter(QRegularExpression(QStringLiteral("^\\d+ Open \\d+\\."))).size());
  }
};

TEST_F(CatalogBookletTest, TwoHalfPagesOnEachLandscapeSheet) {
  MakeShow(ClassEntries("151", "B1D", 40, 101, "Open"));
  Select("Breed");
  const QStringList half_pages = PrintPages({}, /*booklet=*/true);
  const QString info = RunTool(QStringLiteral("pdfinfo"), {last_pdf_});
  EXPECT_TRUE(info.contains(QStringLiteral("792 x 612 pts (letter)"))) << info.toStdString();
  ASSERT_GE(Sheets(), 2);

  EXPECT_EQ(Half(1, 0).first(), QStringLiteral("REGULAR CLASSES - DOGS"));
  EXPECT_EQ(Half(1, 0).last(), QStringLiteral("Page 1"));
  EXPECT_EQ(Half(1, 1).first(), QStringLiteral("Dachshund. Open Dogs. (Cont.)"));
  EXPECT_EQ(Half(1, 1).last(), QStringLiteral("Page 2"));
  EXPECT_EQ(Half(2, 0).last(), QStringLiteral("Page 3"));
  // Page numbers are centred in their half: left half 3/8" to 5 1/8", right half 6" to 10 5/8".
  EXPECT_NEAR(PageNumberCentre(1, 0), 198.0, 2.0);
  // Page-number centres are half-way between the edges: (27 + 369) / 2 = 198 for 3/8" to 5 1/8",
  // and (432 + 765) / 2 = 598.5 for 6" to 10 5/8".
  EXPECT_NEAR(PageNumberCentre(1, 1), 598.5, 2.0);

  // Every entry once; no empty sheet after the last half page.
  int entries = 0;
  int numbered = 0;
  for (int sheet = 1; sheet <= Sheets(); ++sheet)
    for (int side = 0; side < 2; ++side) {
      const QStringList lines = Half(sheet, side);
      entries += ArmbandCount(lines);
      if (!lines.isEmpty() && lines.last().startsWith(QStringLiteral("Page "))) ++numbered;
    }
  EXPECT_EQ(entries, 40);
  // Every half ends in its page number except possibly the last half of the last sheet, hence 2 *
  // Sheets() - 1.
  EXPECT_GE(numbered, 2 * Sheets() - 1);
}

TEST_F(CatalogBookletTest, RightSideStartLeavesTheFirstLeftHalfEmpty) {
  MakeShow(ClassEntries("151", "B1D", 3, 101, "Open"));
  Select("Breed");
  CatalogOptions options;
  options.start_right = true;
  options.start_page = 5;
  PrintPages(options, true);
  EXPECT_EQ(Sheets(), 1);
  EXPECT_TRUE(Half(1, 0).isEmpty());
  EXPECT_EQ(Half(1, 1).first(), QStringLiteral("REGULAR CLASSES - DOGS"));
  EXPECT_EQ(Half(1, 1).last(), QStringLiteral("Page 5"));
}

TEST_F(CatalogBookletTest, SuppressedPageNumbersGiveEachHalfMoreLines) {
  MakeShow(ClassEntries("151", "B1D", 40, 101, "Open"));
  Select("Breed");
  PrintPages({}, true);
  // Counts entries on the first half, then reprints to the same catalog.pdf without page numbers
  // and compares.
  const int with_numbers = ArmbandCount(Half(1, 0));
  CatalogOptions options;
  options.no_page_numbers = true;
  PrintPages(options, true);
  const QStringList first = Half(1, 0);
  EXPECT_GT(ArmbandCount(first), with_numbers);
  EXPECT_TRUE(first.filter(QStringLiteral("Page")).isEmpty());
}

}  // namespace
}  // namespace bw
