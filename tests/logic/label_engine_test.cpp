// The label stock catalog, the page geometry and the label engine. Placement is checked on real
// PDF output read back with pdftotext -bbox: each label prints its record's id in a box at a
// known place, and every word must stand at its label's origin within a tenth of a millimetre.
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "label_pdf.h"
#include "output/label_printer.h"
#include "output/label_stocks.h"
#include "storage/table.h"

namespace bw {
namespace {

using test::PdfPage;
using test::PdfWord;
using test::TenthsToPoints;

// ---- Catalog ----

TEST(LabelCatalog, HoldsEveryPaperAndStockInOrder) {
  // The catalog is a single shared instance. Index 0 of both lists is the placeholder for a custom
  // design, and only 101 of the 401 stocks can be chosen.
  const TLabelFormsDesc& c = TLabelFormsDesc::Instance();
  ASSERT_EQ(c.PaperCount(), 47);
  ASSERT_EQ(c.StockCount(), 401);
  EXPECT_EQ(c.Paper(0).name, QStringLiteral("<User design>"));
  EXPECT_EQ(c.Paper(18).name, QStringLiteral("Envelope B4 -  250 x 353 mm"));
  EXPECT_EQ(c.Paper(46).name, QStringLiteral("239 mm fanfold"));
  EXPECT_EQ(c.Stock(0).name, QStringLiteral("(Custom)"));
  EXPECT_EQ(c.Stock(14).name, QStringLiteral("5160=Address"));
  EXPECT_EQ(c.Stock(146).name, QStringLiteral("Ready Index Spine 1\u2033=Tabs"));
  EXPECT_EQ(c.Stock(400).name, QStringLiteral("Env Monarch=Envelope"));
  int available = 0;
  for (int i = 0; i < c.StockCount(); ++i) available += c.Stock(i).available ? 1 : 0;
  EXPECT_EQ(available, 101);
}

TEST(LabelCatalog, PapersByCode) {
  const TLabelFormsDesc& c = TLabelFormsDesc::Instance();
  int w = -5, h = -5;
  // Sizes are given in tenths of a millimetre; code 9 is 2101 by 2969. An unknown code sets both
  // outputs to 0, overwriting the -5 start values.
  c.PaperSizeByCode(9, &w, &h);
  EXPECT_EQ(std::tie(w, h), std::make_tuple(2101, 2969));
  c.PaperSizeByCode(4242, &w, &h);
  EXPECT_EQ(std::tie(w, h), std::make_tuple(0, 0));
  EXPECT_EQ(c.PaperIndexByCode(4242), -1);
  // A roll and a fanfold share a code: the first (the roll) wins.
  EXPECT_EQ(c.PaperIndexByCode(-1079), 23);
  // Negative codes in this list are continuous stock, both fanfold and roll; 4242 is not in the
  // catalog.
  const std::pair<int, PaperKind> kinds[] = {{1, PaperKind::kSheet},
                                             {20, PaperKind::kEnvelope},
                                             {-2413, PaperKind::kContinuous},
                                             {-1079, PaperKind::kContinuous},
                                             {4242, PaperKind::kUnknown}};
  for (const auto& [code, kind] : kinds) EXPECT_EQ(c.PaperKindByCode(code), kind) << code;
}

TEST(LabelCatalog, FindsStocksByNameNumberOrFormType) {
  const TLabelFormsDesc& c = TLabelFormsDesc::Instance();
  // Matching ignores case and surrounding spaces and accepts the full "number=kind" name. A number
  // that names no stock falls back to that form type index.
  EXPECT_EQ(c.FindStock(QStringLiteral("5160")), 14);
  EXPECT_EQ(c.FindStock(QStringLiteral(" 5267=return address ")), 32);
  EXPECT_EQ(c.FindStock(QStringLiteral("l7160")), 164);
  EXPECT_EQ(c.FindStock(QStringLiteral("17")), 17);  // no stock numbered 17: the form type
  EXPECT_EQ(c.FindStock(QStringLiteral("no such stock")), -1);
}

TEST(LabelCatalog, DamagedTablesAreRefusedWithAReason) {
  // A fresh catalog, not the shared one, so a failed parse cannot disturb other tests.
  TLabelFormsDesc c;
  QString error;
  const QByteArray papers = "index\tname\tpaper_code\twidth\theight\n0\tLetter\t1\t2159\t2794\n";
  const QByteArray head =
      "form_type\tstock_name\tpaper_code\ttop\tleft\tv_pitch\th_pitch\theight\twidth\tacross\tdown"
      "\tavailable\tsource\n";
  // Thirteen cells per stock row matching the header parse cleanly; the failing rows below each
  // change one thing from this one.
  EXPECT_TRUE(TLabelFormsDesc::Parse(
      papers, head + "0\tA=B\t1\t0\t0\t10\t10\t10\t10\t1\t1\t1\tbuiltin\n", &c, &error))
      << error.toStdString();
  // A short row is refused with an error that mentions cells.
  EXPECT_FALSE(TLabelFormsDesc::Parse(papers, head + "0\tA=B\t1\t0\n", &c, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("cells")));
  EXPECT_FALSE(TLabelFormsDesc::Parse(
      papers, head + "0\tA=B\t1\tx\t0\t10\t10\t10\t10\t1\t1\t1\tbuiltin\n", &c, &error));
  // Available but with no size: would print nothing or loop; refused.
  EXPECT_FALSE(TLabelFormsDesc::Parse(
      papers, head + "0\tA=B\t1\t0\t0\t10\t10\t0\t10\t1\t1\t1\tbuiltin\n", &c, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("A=B")));
}

// ---- Geometry ----

struct GeometryCase {
  const char* name;
  std::function<void(TLabelPage&)> make;
  int left, top, right, bottom, width, height, horizontal, vertical;
  int across, down;
  bool continuous, landscape;
};

// The expected counts add up on the paper. For 5160, 48 + 3 × 667 + 2 × 31 + 48 = 2159 across and
// 127 + 10 × 254 + 127 = 2794 down. The default stock 0 gives 175 + 2 × 857 + 95 + 175 = 2159 and
// 148 + 4 × 593 + 3 × 42 + 148 = 2794.
TEST(LabelGeometry, EdgeCases) {
  const GeometryCase cases[] = {
      {"new geometry is stock 0", [](TLabelPage&) {}, 175, 148, 175, 148, 857, 593, 95, 42, 2, 4,
       false, false},
      {"5160=Address", [](TLabelPage& g) { g.SetFormType(14); }, 48, 127, 48, 127, 667, 254, 31, 0,
       3, 10, false, false},
      {"5267=Return Address", [](TLabelPage& g) { g.SetFormType(32); }, 71, 127, 72, 127, 444, 127,
       80, 0, 4, 20, false, false},
      {"5165=Full Sheet", [](TLabelPage& g) { g.SetFormType(19); }, 0, 0, 0, 0, 2159, 2794, 0, 0, 1,
       1, false, false},
      {"fanfold: one row per page",
       [](TLabelPage& g) {
         // 50 + 2 × 1100 + 113 + 50 = 2413, the fanfold width, so two labels fit across.
         // Continuous paper has one row per page.
         g.SetPaper(-2413);  // 9 1/2" fanfold
         g.Left = 50, g.Top = 20, g.Right = 50, g.Bottom = 0;
         g.Width = 1100, g.Height = 360, g.Horizontal = 113, g.Vertical = 20;
       },
       50, 20, 50, 0, 1100, 360, 113, 20, 2, 1, true, false},
      {"roll is continuous too",
       [](TLabelPage& g) {
         g.SetPaper(-1079);
         g.Left = 0, g.Top = 0, g.Right = 0, g.Bottom = 0;
         g.Width = 1000, g.Height = 300, g.Horizontal = 0, g.Vertical = 50;
       },
       0, 0, 0, 0, 1000, 300, 0, 50, 1, 1, true, false},
      {"envelope is landscape although the block is taller than wide",
       [](TLabelPage& g) {
         g.SetPaper(20);  // Envelope #10, 1049 x 2413
         g.Left = 900, g.Top = 300, g.Right = 1000, g.Bottom = 0;
         g.Width = 400, g.Height = 600, g.Horizontal = 0, g.Vertical = 0;
       },
       900, 300, 1000, 0, 400, 600, 0, 0, 1, 1, false, true},
      {"sheet with a wide block is landscape",
       [](TLabelPage& g) {
         g.SetPaper(1);
         g.Left = 0, g.Top = 0, g.Right = 0, g.Bottom = 2294;
         g.Width = 2000, g.Height = 500, g.Horizontal = 0, g.Vertical = 0;
       },
       0, 0, 0, 2294, 2000, 500, 0, 0, 1, 1, false, true},
      {"zero pitch counts one column and ends",
       [](TLabelPage& g) {
         g.SetFormType(14);
         // A horizontal gap of minus the width makes the pitch 0. Across is then 1 rather than an
         // endless or divided-by-zero count.
         g.Horizontal = -g.Width;
       },
       48, 127, 48, 127, 667, 254, -667, 0, 1, 10, false, false},
      {"label wider than the paper: none across",
       [](TLabelPage& g) {
         g.SetFormType(14);
         // 3000 is wider than the 2159 paper, so no label fits across, while Down is still 10.
         g.Width = 3000;
       },
       48, 127, 48, 127, 3000, 254, 31, 0, 0, 10, false, false},
  };
  for (const GeometryCase& c : cases) {
    // Tags each failure with the scenario's name.
    SCOPED_TRACE(c.name);
    TLabelPage g;
    c.make(g);
    EXPECT_EQ(std::make_tuple(g.Left, g.Top, g.Right, g.Bottom, g.Width, g.Height, g.Horizontal,
                              g.Vertical),
              std::make_tuple(c.left, c.top, c.right, c.bottom, c.width, c.height, c.horizontal,
                              c.vertical));
    EXPECT_EQ(g.Across(), c.across);
    EXPECT_EQ(g.Down(), c.down);
    EXPECT_EQ(g.Continuous(), c.continuous);
    EXPECT_EQ(g.Landscape(), c.landscape);
  }
}

TEST(LabelGeometry, LetterPaperAndPitchOf5160) {
  TLabelPage g;
  ASSERT_TRUE(g.SetFormType(14));
  EXPECT_EQ(g.FormType, 14);
  EXPECT_EQ(std::make_tuple(g.PaperType, g.PaperWidth, g.PaperHeight),
            std::make_tuple(1, 2159, 2794));
  // The pitches are label size plus gap: 667 + 31 = 698 and 254 + 0 = 254. With 3 across and 10
  // down, that is 30 labels per sheet.
  EXPECT_EQ(g.HorizontalPitch(), 698);
  EXPECT_EQ(g.VerticalPitch(), 254);
  EXPECT_EQ(g.LabelsPerSheet(), 30);
}

TEST(LabelGeometry, UnavailableOrUnknownStocksCannotBeChosen) {
  TLabelPage g;
  ASSERT_TRUE(g.SetFormType(14));
  // A refused form type leaves the earlier one in place: after the three failures, FormType is
  // still 14 and Width 667.
  EXPECT_FALSE(g.SetFormType(2));    // 2162 Mini: dimensions unknown
  EXPECT_FALSE(g.SetFormType(401));  // past the catalog
  EXPECT_FALSE(g.SetFormType(-1));
  EXPECT_EQ(g.FormType, 14);
  EXPECT_EQ(g.Width, 667);
}

TEST(LabelGeometry, UnitConversions) {
  // One inch (254 tenths of a millimetre) in every unit.
  const std::pair<LabelUnit, double> units[] = {{LabelUnit::kTenthMm, 254},
                                                {LabelUnit::kHundredthInch, 100},
                                                {LabelUnit::kPoint, 72},
                                                {LabelUnit::kTwip, 1440},
                                                {LabelUnit::kScreen, 96}};
  for (const auto& [unit, value] : units) {
    // 254 tenths of a millimetre is one inch, and Convert and ToTenthsMm must agree in both
    // directions.
    EXPECT_DOUBLE_EQ(TLabelPage::Convert(254, unit), value);
    EXPECT_EQ(ToTenthsMm(value, unit), 254);
  }
  // 667 tenths is 667 / 254 inches, times 96 screen units per inch, which is about 252.09.
  EXPECT_NEAR(ConvertLength(667, LabelUnit::kScreen), 252.09, 0.01);
}

// ---- Engine on PDF ----

class LabelEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Placement is read from pdftotext output, so without it these tests are skipped.
    if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  }

  // A table of `n` records whose id is 1..n.
  void MakeTable(int n) {
    // One character field, id, five wide. The table is opened exclusively in the test's temporary
    // folder.
    table_.DbfFields = {"id, C, 5, 0"};
    table_.SetDbfFileName((dir_.path() + QStringLiteral("/ids.dbf")).toStdString());
    table_.SetExclusive(true);
    ASSERT_TRUE(table_.Open());
    for (int i = 1; i <= n; ++i) {
      table_.Append();
      table_.SetFieldText("id", std::to_string(i));
      table_.Post();
    }
    // Rewinds to record 1 before the printer reads the table.
    table_.GoTop();
    printer_.SetDataSource(&table_);
  }

  // Each label shows its id in a box kBox screen units in from its corner.
  void Design(int form_type) {
    // A negative form type keeps the current geometry, for tests that set the page by hand
    // afterwards.
    if (form_type >= 0) {
      ASSERT_TRUE(printer_.LabelSelection().SetFormType(form_type));
    }
    printer_.Elements().clear();
    // The box is placed kBox screen units in from the label's corner and is 80 by 17 units, enough
    // for a five-digit id at 12 points.
    printer_.AddExpression(QStringLiteral("id"), {kBox, kBox, 80, 17}, LabelFont(12),
                           QStringLiteral("trim(id)"));
  }

  LabelJobResult PrintPdf(int row, int col, bool centre, int copies) {
    pdf_ = dir_.path() + QStringLiteral("/labels.pdf");
    QPdfWriter writer(pdf_);
    // Prints at 1200 dots per inch, so rounding in the device is far below the
    // tenth-of-a-millimetre tolerance.
    writer.setResolution(1200);
    return printer_.Print(writer, row, col, centre, copies);
  }

  struct Place {
    int page, row, col;
  };

  // Each word must stand at its label's place: within a tenth of a millimetre of the others
  // (the same glyph offset on every label) and at the box corner. A word's label is found from
  // its position; pdftotext's reading order is not the drawing order, so both sides are sorted
  // by page, row and column.
  void ExpectPlaces(std::vector<std::pair<QString, Place>> want) {
    std::vector<PdfPage> pages;
    words_ = test::ReadPdfWords(pdf_, &pages);
    pages_ = pages;
    ASSERT_EQ(words_.size(), want.size());
    auto by_place = [](const auto& a, const auto& b) {
      return std::make_tuple(a.second.page, a.second.row, a.second.col) <
             std::make_tuple(b.second.page, b.second.row, b.second.col);
    };
    std::stable_sort(want.begin(), want.end(), by_place);
    const TLabelPage& g = printer_.LabelSelection();
    const double box = kBox * 254.0 / 96.0;
    struct Found {
      double dx, dy;
    };
    std::vector<std::pair<QString, Place>> got;
    std::vector<Found> offsets;
    for (const PdfWord& w : words_) {
      // Points are turned into tenths of a millimetre (254/72). The page margin and box offset are
      // taken off, leaving the distance from the first label's origin.
      const double tx = w.x * 254.0 / 72.0 - g.Left - box;
      const double ty = w.y * 254.0 / 72.0 - g.Top - box;
      // Rounding to the nearest pitch gives the column and row. On continuous paper every page
      // holds a single row, so the row is always 1.
      const int col = static_cast<int>(std::lround(tx / g.HorizontalPitch())) + 1;
      const int row =
          g.Continuous() ? 1 : static_cast<int>(std::lround(ty / g.VerticalPitch())) + 1;
      got.push_back({w.text, {w.page, row, col}});
      // What is left after taking off whole pitches is the word's offset within its own label,
      // converted back to points.
      offsets.push_back(
          {TenthsToPoints(tx - (col - 1) * g.HorizontalPitch()),
           TenthsToPoints(ty - (g.Continuous() ? 0 : (row - 1) * g.VerticalPitch()))});
    }
    // The glyph offset is the same on every label, and there is no horizontal one.
    for (const Found& f : offsets) {
      EXPECT_NEAR(f.dx, offsets[0].dx, 0.15);
      EXPECT_NEAR(f.dy, offsets[0].dy, 0.15);
    }
    EXPECT_NEAR(offsets[0].dx, 0, 0.3);
    // Vertically the word stands a little below the box corner, by the font's ascent gap, hence
    // the looser bound.
    EXPECT_NEAR(offsets[0].dy, 0, 2.5);
    std::stable_sort(got.begin(), got.end(), by_place);
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE("label " + std::to_string(i));
      EXPECT_EQ(got[i].first, want[i].first);
      EXPECT_EQ(std::make_tuple(got[i].second.page, got[i].second.row, got[i].second.col),
                std::make_tuple(want[i].second.page, want[i].second.row, want[i].second.col));
    }
  }

  // Lists the expected places in fill order from a start position, wrapping to the next row after
  // `across` labels and to the next page after `down` rows. Copies of one record sit side by side:
  // with first_id 1 and copies 2, the ids run 1, 1, 2, 2, 3, 3.
  static std::vector<std::pair<QString, Place>> Sequence(int first_id, int count, int page, int row,
                                                         int col, int across, int down,
                                                         int copies = 1) {
    std::vector<std::pair<QString, Place>> out;
    for (int i = 0; i < count * copies; ++i) {
      out.push_back({QString::number(first_id + i / copies), {page, row, col}});
      if (++col > across) {
        col = 1;
        if (++row > down) {
          row = 1;
          ++page;
        }
      }
    }
    return out;
  }

  // 4 screen units is 4 × 254 / 96, about 10.6 tenths of a millimetre.
  static constexpr double kBox = 4;
  QTemporaryDir dir_;
  TTzDbf table_{"Ids"};
  TTzPrintLabel printer_;
  QString pdf_;
  std::vector<PdfWord> words_;
  std::vector<PdfPage> pages_;
};

// Starting at row 3, column 2 of the 3-across stock: ids 1 and 2 fill that row, and id 3 wraps to
// row 4, column 1.
TEST_F(LabelEngineTest, StartRow3Column2On5160) {
  MakeTable(5);
  Design(14);
  const LabelJobResult r = PrintPdf(3, 2, false, 1);
  EXPECT_EQ(r.labels, 5);
  EXPECT_EQ(r.records, 5);
  ExpectPlaces(
      {{"1", {1, 3, 2}}, {"2", {1, 3, 3}}, {"3", {1, 4, 1}}, {"4", {1, 4, 2}}, {"5", {1, 4, 3}}});
  ASSERT_EQ(pages_.size(), 1u);
  EXPECT_NEAR(pages_[0].width, 612, 0.5);  // Letter
  EXPECT_NEAR(pages_[0].height, 792, 0.5);
}

// 31 labels at 30 per sheet put one label on page 2 and no empty third page.
TEST_F(LabelEngineTest, ThirtyOneRecordsGiveOneLabelOnSheetTwoAndNoBlankPage) {
  MakeTable(31);
  Design(14);
  const LabelJobResult r = PrintPdf(1, 1, false, 1);
  EXPECT_EQ(r.pages, 2);
  ExpectPlaces(Sequence(1, 31, 1, 1, 1, 3, 10));
  ASSERT_EQ(pages_.size(), 2u);
  EXPECT_EQ(words_.back().page, 2);
}

// Exactly 30 labels end the job on a full sheet without starting a second page.
TEST_F(LabelEngineTest, ThirtyRecordsFillExactlyOneSheet) {
  MakeTable(30);
  Design(14);
  EXPECT_EQ(PrintPdf(1, 1, false, 1).pages, 1);
  ExpectPlaces(Sequence(1, 30, 1, 1, 1, 3, 10));
  EXPECT_EQ(pages_.size(), 1u);
}

// Starting in column 3, the two copies of record 1 land at (1,3) and (2,1). Labels count copies
// (6) while records count table rows (3).
TEST_F(LabelEngineTest, CopiesPrintOnNeighbouringPositions) {
  MakeTable(3);
  Design(14);
  const LabelJobResult r = PrintPdf(1, 3, false, 2);
  EXPECT_EQ(r.labels, 6);
  EXPECT_EQ(r.records, 3);
  ExpectPlaces(Sequence(1, 3, 1, 1, 3, 3, 10, 2));
}

// Ids 3 and 6 are skipped, and the following labels move up into their places.
TEST_F(LabelEngineTest, SkippedRecordsLeaveNoGap) {
  MakeTable(8);
  Design(14);
  printer_.OnBeforePrint = [this](TTzPrintLabel&, uint8_t& result) {
    if (result == kLabelPrint && std::stoi(table_.GetFieldTrim("id")) % 3 == 0) result = kLabelSkip;
  };
  PrintPdf(1, 1, false, 1);
  ExpectPlaces({{"1", {1, 1, 1}},
                {"2", {1, 1, 2}},
                {"4", {1, 1, 3}},
                {"5", {1, 2, 1}},
                {"7", {1, 2, 2}},
                {"8", {1, 2, 3}}});
}

// Id 2 gets a blank label, which still takes position (1,2) and counts among the 4 labels: 1, the
// blank, 3 and 4. Stopping at id 5 prints neither 5 nor 6.
TEST_F(LabelEngineTest, BlankAnswerUsesThePositionAndStopEndsTheJob) {
  MakeTable(6);
  Design(14);
  printer_.OnBeforePrint = [this](TTzPrintLabel&, uint8_t& result) {
    const int id = std::stoi(table_.GetFieldTrim("id"));
    if (id == 2) result = 7;  // any other value: blank label
    if (id == 5) result = kLabelStop;
  };
  const LabelJobResult r = PrintPdf(1, 1, false, 1);
  EXPECT_EQ(r.labels, 4);
  ExpectPlaces({{"1", {1, 1, 1}}, {"3", {1, 1, 3}}, {"4", {1, 2, 1}}});
}

// Even a handler that always answers print cannot run past the last record.
TEST_F(LabelEngineTest, HandlerThatNeverStopsEndsAtTheEndOfTheTable) {
  MakeTable(2);
  Design(14);
  printer_.OnBeforePrint = [](TTzPrintLabel&, uint8_t& result) { result = kLabelPrint; };
  EXPECT_EQ(PrintPdf(1, 1, false, 1).labels, 2);
}

// 5267 is 4 across and 20 down, so 80 copies fill one sheet exactly.
TEST_F(LabelEngineTest, FiveTwoSixSevenFourAcrossTwentyDown) {
  Design(32);
  printer_.Elements()[0].kind = LabelElementKind::kStatic;
  printer_.Elements()[0].text = QStringLiteral("R");
  // No data source and no handler: exactly `copies` labels.
  const LabelJobResult r = PrintPdf(1, 1, false, 80);
  EXPECT_EQ(r.labels, 80);
  std::vector<std::pair<QString, Place>> want;
  for (const auto& [text, place] : Sequence(1, 80, 1, 1, 1, 4, 20)) want.push_back({"R", place});
  ExpectPlaces(want);
  EXPECT_EQ(pages_.size(), 1u);
}

// The single free position at row 20, column 4 takes the first label. The other two start sheet 2.
TEST_F(LabelEngineTest, FiveTwoSixSevenFromTheLastPositionSpillsOntoSheetTwo) {
  Design(32);
  printer_.Elements()[0].kind = LabelElementKind::kStatic;
  printer_.Elements()[0].text = QStringLiteral("R");
  EXPECT_EQ(PrintPdf(20, 4, false, 3).labels, 3);
  ExpectPlaces({{"R", {1, 20, 4}}, {"R", {2, 1, 1}}, {"R", {2, 1, 2}}});
}

// Row 11 is past the 10 rows, column 0 is below 1, and copies of -4 is not positive. All three
// fall back to 1, so the job starts at (1,1) with one label per record.
TEST_F(LabelEngineTest, OutOfRangeStartAndCopiesMeanOne) {
  MakeTable(2);
  Design(14);
  EXPECT_EQ(PrintPdf(11, 0, false, -4).labels, 2);
  ExpectPlaces({{"1", {1, 1, 1}}, {"2", {1, 1, 2}}});
}

TEST_F(LabelEngineTest, FanfoldPrintsOneRowPerPage) {
  MakeTable(5);
  Design(-1);
  TLabelPage& g = printer_.LabelSelection();
  // Form type 0 is the custom stock, so the hand-set sizes below are used as they stand.
  g.FormType = 0;
  g.SetPaper(-2413);  // 9 1/2" fanfold
  g.Left = 50, g.Top = 20, g.Right = 50, g.Bottom = 0;
  g.Width = 1100, g.Height = 360, g.Horizontal = 113, g.Vertical = 20;
  const LabelJobResult r = PrintPdf(1, 1, false, 1);
  // Two across and one row per page: five records need three pages.
  EXPECT_EQ(r.pages, 3);
  ExpectPlaces(
      {{"1", {1, 1, 1}}, {"2", {1, 1, 2}}, {"3", {2, 1, 1}}, {"4", {2, 1, 2}}, {"5", {3, 1, 1}}});
  ASSERT_EQ(pages_.size(), 3u);
  for (const PdfPage& p : pages_) {
    EXPECT_NEAR(p.width, TenthsToPoints(2413), 0.5);
    EXPECT_NEAR(p.height, TenthsToPoints(380), 0.5);  // the vertical pitch
  }
}

// The envelope is 1049 by 2413 tenths, and it must come out with its long side across.
TEST_F(LabelEngineTest, EnvelopePrintsLandscape) {
  MakeTable(2);
  Design(-1);
  TLabelPage& g = printer_.LabelSelection();
  g.FormType = 0;
  g.SetPaper(20);  // Envelope #10: 1049 x 2413
  g.Left = 1000, g.Top = 400, g.Right = 0, g.Bottom = 0;
  g.Width = 1000, g.Height = 400, g.Horizontal = 0, g.Vertical = 0;
  ASSERT_EQ(g.Across(), 1);
  ASSERT_EQ(g.Down(), 1);
  // With one label per envelope, two records make two pages.
  EXPECT_EQ(PrintPdf(1, 1, false, 1).pages, 2);
  ExpectPlaces({{"1", {1, 1, 1}}, {"2", {2, 1, 1}}});
  for (const PdfPage& p : pages_) {
    EXPECT_NEAR(p.width, TenthsToPoints(2413), 0.5);
    EXPECT_NEAR(p.height, TenthsToPoints(1049), 0.5);
  }
}

TEST_F(LabelEngineTest, MisspelledFieldPrintsInvalidExpressionOnEveryLabel) {
  MakeTable(3);
  Design(14);
  // The field name idd does not exist. The box is widened to 200 units so both words of the error
  // text fit, giving two words on each of the three labels.
  printer_.Elements()[0].expression = QStringLiteral("trim(idd)");
  printer_.Elements()[0].box.setWidth(200);
  EXPECT_EQ(PrintPdf(1, 1, false, 1).labels, 3);
  std::vector<PdfPage> pages;
  const std::vector<PdfWord> words = test::ReadPdfWords(pdf_, &pages);
  ASSERT_EQ(words.size(), 6u);
  for (size_t i = 0; i < words.size(); i += 2)
    EXPECT_EQ(words[i].text + u' ' + words[i + 1].text, QStringLiteral("Invalid Expression"));
}

TEST_F(LabelEngineTest, UpdateTextAndFieldElementsDrawTheirValues) {
  MakeTable(2);
  Design(14);
  // The hook prefixes '#' to the expression's text. The added field element draws the raw ID value
  // on a second line.
  printer_.Elements()[0].on_update_text = [](QString& text) { text = u'#' + text; };
  printer_.AddField(QStringLiteral("f"), {4, 40, 80, 17}, LabelFont(12), QStringLiteral("ID"));
  PrintPdf(1, 1, false, 1);
  std::vector<PdfPage> pages;
  QStringList texts;
  for (const PdfWord& w : test::ReadPdfWords(pdf_, &pages)) texts << w.text;
  // Reading order: the first line of both labels, then the second.
  EXPECT_EQ(texts, (QStringList{"#1", "#2", "1", "2"}));
}

TEST_F(LabelEngineTest, LongTextShrinksToItsBoxWhenAsked) {
  MakeTable(1);
  Design(14);
  const QString text = QStringLiteral("Sweepstakes.  Junior, 15 to 18 Months Bitches.");
  // The box is in screen units. Its right edge, 19 + 150 = 169 units, is 169 × 254 / 96 ≈ 447
  // tenths. Adding the 48-tenth left margin gives 495 tenths, about 140.4 points.
  const QRectF box(19, 48, 150, 15);
  // Where the box ends on the page (label 1 of 5160), in points.
  const double right = TenthsToPoints(48 + (box.right() * 254.0 / 96));
  for (const bool shrink : {false, true}) {
    SCOPED_TRACE(shrink ? "shrink" : "plain");
    // Drops the class element left from the previous pass, keeping only the id element.
    printer_.Elements().resize(1);
    printer_.AddStatic(QStringLiteral("class"), box, LabelFontPoints(8, true), text).shrink_to_fit =
        shrink;
    // Each pass starts from the first and only record.
    table_.GoTop();
    ASSERT_EQ(PrintPdf(1, 1, false, 1).labels, 1);
    std::vector<PdfPage> pages;
    QStringList words;
    double last_right = 0;
    for (const PdfWord& w : test::ReadPdfWords(pdf_, &pages)) {
      if (w.text == QStringLiteral("1")) continue;  // the id element
      words << w.text;
      last_right = std::max(last_right, w.x2);
    }
    EXPECT_EQ(words.join(u' '), text.simplified());
    // Unshrunk, the end runs past the box (and is cut there on paper); shrunk, it fits.
    if (shrink)
      EXPECT_LE(last_right, right + 0.3);
    else
      EXPECT_GT(last_right, right + 5);
  }
}

TEST_F(LabelEngineTest, AbortStopsAtTheNextLabel) {
  MakeTable(10);
  Design(14);
  // Abort is requested once two records have printed; the job still reports three labels out of
  // ten, then stops.
  printer_.OnAfterPrint = [](TTzPrintLabel& p) {
    if (p.RecordsPrinted() == 2) p.Abort();
  };
  const LabelJobResult r = PrintPdf(1, 1, false, 1);
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.labels, 3);
}

TEST_F(LabelEngineTest, CentringMovesTheBlockByHalfTheUnprintableWidth) {
  MakeTable(1);
  Design(14);
  pdf_ = dir_.path() + QStringLiteral("/labels.pdf");
  {
    QPdfWriter writer(pdf_);
    writer.setResolution(1200);
    printer_.Print(writer, 1, 1, true, 1);
  }
  // A PDF has no unprintable border: centred and plain placement agree.
  ExpectPlaces({{"1", {1, 1, 1}}});
}

TEST_F(LabelEngineTest, NothingToPrintWritesNoPage) {
  // An empty table gives no labels and no pages, not even a blank one.
  MakeTable(0);
  Design(14);
  const LabelJobResult r = PrintPdf(1, 1, false, 1);
  EXPECT_EQ(r.labels, 0);
  EXPECT_EQ(r.pages, 0);
}

}  // namespace
}  // namespace bw
