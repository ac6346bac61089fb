// The printed catalog: page geometry and the painter that places the walk's elements on the pages
// of a QPagedPaintDevice (a QPrinter or a QPdfWriter), full page (one portrait page per sheet) or
// booklet (two half pages on a landscape sheet).
//
// Lines are counted from 1 at the top of each page; line L stands at L x line height + top
// margin device pixels. Room checks start a new page before an element that would not fit, and an
// entry that moves to a new page repeats its class heading marked "(Cont.)".
#pragma once

#include <QFont>
#include <QString>

#include <functional>

#include "catalog/catalog_options.h"
#include "catalog/catalog_walk.h"
#include "output/page_painter.h"

class QPainter;
class QPagedPaintDevice;

namespace bw {

// Thrown out of a page break when the cancel check says the user stopped the job (Esc).
struct CatalogAborted {};

// The page geometry for a printable area of width x height device pixels at dpi_x x dpi_y.
struct CatalogGeometry {
  bool booklet = false;
  int width = 0, height = 0, dpi_x = 0, dpi_y = 0;
  int font_height = 0;  // of the base font: Arial 10 (full page) or 8 (booklet)
  int line_height = 0;  // font height + half of it (whole-number division)
  int capacity = 0;     // page height div line height - 5
  int last_line = 0;    // capacity; booklet: + 3 without page numbers
  int top_margin = 0;

  // Side 0 is the full page or the booklet's left half, side 1 the booklet's right half.
  int LeftMargin(int side) const;
  int RightLimit(int side) const;
  // Day column 1..4.
  int DayColumn(int side, int day) const;
  int LineY(int line) const { return line * line_height + top_margin; }
  int PageNumberY() const;
};

CatalogGeometry ComputeCatalogGeometry(int width, int height, int dpi_x, int dpi_y, bool booklet,
                                       bool no_page_numbers);

// US Letter, portrait for the full page and landscape for the booklet, with no margins of the
// device's own (a printer with no paper choice would otherwise fall back to A4). Call before
// painting starts.
void PrepareCatalogDevice(QPagedPaintDevice& device, bool booklet);

// Places the walk's elements on pages. The painter must be active on the device.
class CatalogPagePainter : public LinePagePainter, public CatalogOutput {
 public:
  // `cancel`, when set, is asked before every new page; true stops the job with CatalogAborted.
  CatalogPagePainter(QPainter& painter, QPagedPaintDevice& device, bool booklet,
                     const CatalogOptions& options, const CatalogShowInfo& info,
                     std::function<bool()> cancel = {});

  const CatalogGeometry& Geometry() const { return geo_; }
  // Pages closed so far (half pages in the booklet).
  int PagesClosed() const { return pages_closed_; }

  void BeforeGroup(bool first) override;
  void GroupHeadings(const GroupHeadingTexts& headings) override;
  void ObedGroupHeading(const QString& heading) override;
  void ClassHeading(const QString& text) override;
  void MoneyLine(const QString& text) override;
  void ObedClassHeading(const QString& text) override;
  void ObedJudgeLines(const QStringList& lines) override;
  void Entry(const EntryLayoutText& entry) override;
  void ScoreBlock(const ScoreBlockTexts& block) override;
  void FooterBlock(const FooterBlockTexts& block) override;
  void SweepsSpacing() override;
  void SweepsDayLabel(const QString& label) override;
  void SweepsFooterLine(const QString& text) override;
  void Finish() override;

 private:
  void Draw(const QFont& font, int x, int line, const QString& text);
  void DrawCentred(const QFont& font, int line, const QString& text);

  void FirstPage(const GroupHeadingTexts* headings, const QString& obed_heading);
  void NewPage();
  void ClosePage();
  void ClubLines();
  void VarietyHeadingLine(const QString& text);
  void GroupHeadingLine(const QString& text);
  void JudgeLine(const QString& text);
  void PrintClassHeading();
  void PrintObedHeading();
  void FooterLine(const QString& text);
  void ScoreLine(const QString& text);
  void ContinuationHeading();

  const CatalogOptions options_;
  const CatalogShowInfo& info_;
  std::function<bool()> cancel_;
  CatalogGeometry geo_;
  int entry_font_ = 10;  // armband, name and entry text: 10 (full page) or 8 (booklet)

  int line_ = 200;  // beyond any page: the first group starts the first page
  int page_number_ = 1;
  int side_ = 0;
  int pages_closed_ = 0;
  bool first_page_pending_ = true;
  bool continuation_ = false;
  bool document_ending_ = false;
  SectionKind kind_ = SectionKind::kBreed;
  QString class_heading_;
  QString obed_heading_;
};

}  // namespace bw
