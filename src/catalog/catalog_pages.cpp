/*
 * Lays out the printed exhibitor catalog on US Letter pages by counting text lines.
 * ComputeCatalogGeometry turns the device size and DPI into a line grid and column positions; a
 * booklet is split into two half-page sides on a landscape sheet. CatalogPagePainter receives
 * callbacks from the catalog walk (headings, entries, score blocks, footers) and advances line_.
 * Whenever the next block would pass last_line it calls NewPage. NewPage stamps the page number,
 * flips the booklet side or feeds a sheet, and may throw CatalogAborted from the cancel check.
 * Finish must come last to close the final page without feeding a sheet.
 */
#include "catalog/catalog_pages.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "data/data_module.h"
#include "output/page_setup.h"

namespace bw {

// ---- Geometry ------------------------------------------------------------------------------

CatalogGeometry ComputeCatalogGeometry(int width, int height, int dpi_x, int dpi_y, bool booklet,
                                       bool no_page_numbers) {
  CatalogGeometry g;
  g.booklet = booklet;
  g.width = width;
  g.height = height;
  g.dpi_x = dpi_x;
  g.dpi_y = dpi_y;
  // The booklet uses an 8-point grid and full page a 10-point grid.
  const LineGrid grid = ComputeLineGrid(booklet ? 8 : 10, dpi_y);
  g.font_height = grid.font_height;
  g.line_height = grid.line_height;
  // Five whole lines are held back from the page. For example, a height of 3300 with line_height
  // 50 gives 66 - 5 = 61.
  g.capacity = height / g.line_height - 5;
  // Only a booklet without page numbers gains three lines, there being no number row. Full page
  // keeps last_line equal to capacity either way.
  g.last_line = g.capacity + (booklet && no_page_numbers ? 3 : 0);
  g.top_margin = grid.top_margin;
  return g;
}

int CatalogGeometry::LeftMargin(int side) const {
  // Full page starts half an inch in. A booklet's left side starts 3/8 inch in, and its right side
  // half an inch past the middle. At 300 dpi and width 3300 that gives 112 and 1800.
  if (!booklet) return dpi_x / 2;
  return side == 0 ? (3 * dpi_x) / 8 : width / 2 + dpi_x / 2;
}

int CatalogGeometry::RightLimit(int side) const {
  // Full page ends 1/8 inch before the edge. A booklet side ends 3/8 inch before the middle or the
  // edge. At 300 dpi and width 3300 that gives 1538 and 3188.
  if (!booklet) return width - dpi_x / 8;
  return side == 0 ? width / 2 - (3 * dpi_x) / 8 : width - (3 * dpi_x) / 8;
}

int CatalogGeometry::DayColumn(int side, int day) const {
  // The day is clamped to 1..4, so any day past the fourth reuses the fourth column.
  const int i = std::clamp(day, 1, 4) - 1;
  if (!booklet) {
    const int c = dpi_x / 2;
    // At 300 dpi c is 150, so the columns fall at 300, 750, 1200 and 1650.
    return 2 * c + i * (dpi_x + c);
  }
  // Booklet columns are one inch apart, starting a third of an inch past the side's margin. At 300
  // dpi on the left side that gives 212, 512 and so on.
  return LeftMargin(side) + dpi_x / 3 + i * dpi_x;
}

int CatalogGeometry::PageNumberY() const {
  // The number row sits one and a half lines above the bottom. For example, 2550 - 60 = 2490 with
  // line_height 40.
  return height - static_cast<int>(1.5 * line_height);
}

void PrepareCatalogDevice(QPagedPaintDevice& device, bool booklet) {
  SetLetterPage(device, booklet ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// ---- Painter -------------------------------------------------------------------------------

CatalogPagePainter::CatalogPagePainter(QPainter& painter, QPagedPaintDevice& device, bool booklet,
                                       const CatalogOptions& options, const CatalogShowInfo& info,
                                       std::function<bool()> cancel)
    : LinePagePainter(painter, device), options_(options), info_(info), cancel_(std::move(cancel)) {
  // The device is measured as it is now, so its page size and orientation must already be set.
  // CatalogJob::Print calls PrepareCatalogDevice first.
  geo_ = ComputeCatalogGeometry(device.width(), device.height(), device.logicalDpiX(),
                                device.logicalDpiY(), booklet, options.no_page_numbers);
  entry_font_ = booklet ? 8 : 10;
  page_number_ = options.start_page;
  // Side 1 is the right half; only a booklet with start_right starts there.
  side_ = booklet && options.start_right ? 1 : 0;
}

void CatalogPagePainter::Draw(const QFont& font, int x, int line, const QString& text) {
  DrawAt(font, x, geo_.LineY(line), text);
}

void CatalogPagePainter::DrawCentred(const QFont& font, int line, const QString& text) {
  const int left = geo_.LeftMargin(side_);
  const int right = geo_.RightLimit(side_);
  // This centres the text within the current side. For example, left 150, right 2512 and width 400
  // give x = 150 + 1962 / 2 = 1131.
  Draw(font, left + (right - left - TextWidth(font, text)) / 2, line, text);
}

// ---- Pages ---------------------------------------------------------------------------------

void CatalogPagePainter::ClubLines() {
  // Each enabled line takes one row at the current line_ and moves it down.
  if (options_.club_name) {
    DrawCentred(Font(10, true), line_, info_.club_name);
    ++line_;
  }
  if (options_.show_date) {
    DrawCentred(Font(10, true), line_, info_.show_date_text);
    ++line_;
  }
}

void CatalogPagePainter::FirstPage(const GroupHeadingTexts* headings, const QString& obed_heading) {
  line_ = 1;
  ClubLines();
  if (headings) {
    if (!headings->variety_heading.isEmpty()) VarietyHeadingLine(headings->variety_heading);
    GroupHeadingLine(headings->group_heading);
    for (const QString& judge : headings->judge_lines) JudgeLine(judge);
  } else {
    GroupHeadingLine(obed_heading);
  }
  // From here on, BeforeGroup spaces out the later groups.
  first_page_pending_ = false;
}

void CatalogPagePainter::NewPage() {
  ClosePage();
  line_ = 1;
  // The club lines are repeated on later pages only when each_page is set.
  if (options_.each_page) ClubLines();
}

void CatalogPagePainter::ClosePage() {
  if (!options_.no_page_numbers) {
    const QFont font = Font(geo_.booklet ? 7 : 8, false);
    const QString text = QStringLiteral("Page ") + QString::number(page_number_);
    const int left = geo_.LeftMargin(side_);
    const int right = geo_.RightLimit(side_);
    painter_.setFont(font);
    // drawText takes a baseline, so adding the ascent puts the top of the text at PageNumberY.
    painter_.drawText(left + (right - left - TextWidth(font, text)) / 2,
                      geo_.PageNumberY() + QFontMetrics(font, &device_).ascent(), text);
  }
  ++pages_closed_;
  // At document end there is no cancel check and no sheet feed; only the number is stamped.
  if (!document_ending_) {
    // Between pages is where a running job can be stopped.
    if (cancel_ && cancel_()) throw CatalogAborted{};
    // A booklet's left half moves on to the right half of the same sheet, and only a finished
    // right half feeds a new sheet. Full page always feeds one.
    if (!geo_.booklet || side_ == 1) {
      device_.newPage();
      side_ = 0;
    } else {
      side_ = 1;
    }
  }
  // In a booklet each half counts as a page.
  ++page_number_;
}

void CatalogPagePainter::Finish() {
  document_ending_ = true;
  // The last page is closed only if something moved line_ above zero.
  if (line_ > 0) ClosePage();
}

// ---- Headings ------------------------------------------------------------------------------

void CatalogPagePainter::BeforeGroup(bool /*first*/) {
  if (!first_page_pending_) {
    if (options_.page_break) {
      // Pushing line_ to 200 makes the next room test in GroupHeadings or GroupHeadingLine start a
      // new page whenever last_line is below that.
      line_ = 200;
    } else {
      line_ += options_.group_lines;
      if (line_ > geo_.last_line) NewPage();
    }
  }
  continuation_ = false;
}

void CatalogPagePainter::VarietyHeadingLine(const QString& text) {
  ++line_;
  DrawCentred(Font(14, true), line_, text);
  ++line_;
}

void CatalogPagePainter::GroupHeadingLine(const QString& text) {
  // A group heading needs 15 free lines in a booklet and 10 on full page. It gets a blank line
  // above it unless it is at the top.
  if (line_ + (geo_.booklet ? 15 : 10) > geo_.last_line) NewPage();
  if (line_ > 1) ++line_;
  DrawCentred(Font(14, true), line_, Tdmod::TrimRight(text));
  ++line_;
}

void CatalogPagePainter::JudgeLine(const QString& text) {
  ++line_;
  DrawCentred(Font(10, true), line_, text);
}

void CatalogPagePainter::GroupHeadings(const GroupHeadingTexts& headings) {
  kind_ = headings.kind;
  if (first_page_pending_) {
    FirstPage(&headings, QString());
    return;
  }
  // Sweeps groups also keep room for the class spacing that follows.
  const int room = kind_ == SectionKind::kSweeps ? options_.class_lines + 10 : 10;
  if (line_ + room > geo_.last_line) NewPage();
  if (!headings.variety_heading.isEmpty()) VarietyHeadingLine(headings.variety_heading);
  GroupHeadingLine(headings.group_heading);
  for (const QString& judge : headings.judge_lines) JudgeLine(judge);
}

void CatalogPagePainter::ObedGroupHeading(const QString& heading) {
  kind_ = SectionKind::kObed;
  if (first_page_pending_) {
    FirstPage(nullptr, heading);
    return;
  }
  // Here page_break starts the page at once, instead of relying on the 200 push used in
  // BeforeGroup.
  if (options_.page_break) {
    NewPage();
  } else {
    line_ += options_.group_lines;
  }
  GroupHeadingLine(heading);
}

void CatalogPagePainter::ClassHeading(const QString& text) {
  class_heading_ = text;
  continuation_ = false;
  PrintClassHeading();
}

void CatalogPagePainter::PrintClassHeading() {
  // A class heading needs class_lines + 6 lines. Its gap of class_lines + 1 is skipped at the top
  // of a page.
  if (line_ + options_.class_lines + 6 > geo_.last_line) NewPage();
  if (line_ > 1) line_ += options_.class_lines + 1;
  if (continuation_)
    Draw(Font(9, true), geo_.LeftMargin(side_), line_,
         class_heading_ + QStringLiteral("  (Cont.)"));
  else
    Draw(Font(10, true), geo_.LeftMargin(side_), line_, class_heading_);
  // Set after drawing, so a repeat of this heading after a page break is drawn smaller with
  // "(Cont.)".
  continuation_ = true;
}

void CatalogPagePainter::MoneyLine(const QString& text) {
  ++line_;
  Draw(Font(entry_font_, false), geo_.LeftMargin(side_), line_, text);
}

void CatalogPagePainter::ObedClassHeading(const QString& text) {
  obed_heading_ = text;
  continuation_ = false;
  PrintObedHeading();
}

void CatalogPagePainter::PrintObedHeading() {
  if (line_ + 8 > geo_.last_line) NewPage();
  // Spacing of class_lines is added both before and after an obedience heading.
  if (line_ > 0) line_ += options_.class_lines;
  if (continuation_)
    Draw(Font(9, true), geo_.LeftMargin(side_), line_, obed_heading_ + QStringLiteral("  (Cont.)"));
  else
    DrawCentred(Font(12, true), line_, obed_heading_);
  line_ += options_.class_lines;
  continuation_ = true;
}

void CatalogPagePainter::ObedJudgeLines(const QStringList& lines) {
  for (const QString& judge : lines) JudgeLine(judge);
  // A blank line separates the judges from the first entry.
  ++line_;
}

void CatalogPagePainter::ContinuationHeading() {
  if (kind_ == SectionKind::kObed)
    PrintObedHeading();
  else
    PrintClassHeading();
}

// ---- Entries -------------------------------------------------------------------------------

void CatalogPagePainter::Entry(const EntryLayoutText& entry) {
  const int step = options_.entry_lines + 1;
  // For example, entry_lines 0, last_line 61 and line_ 57 give 57 + 1 + 3 = 61 >= 61, so a new
  // page starts with the heading marked "(Cont.)".
  if (line_ + step + 3 >= geo_.last_line) {
    NewPage();
    ContinuationHeading();
  }
  line_ += step;
  const int left = geo_.LeftMargin(side_);
  const int right = geo_.RightLimit(side_);
  const QFont arm_font = Font(entry_font_, true);
  Draw(arm_font, left, line_, entry.armband);
  // Day columns are drawn only for shows with more than one day, and they push the name down a
  // line.
  if (info_.num_days > 1) {
    for (int d = 1; d <= info_.num_days; ++d)
      if (entry.days[d - 1])
        Draw(arm_font, geo_.DayColumn(side_, d), line_,
             info_.DayLabel(d) + QStringLiteral(":  _______ "));
    ++line_;
  }
  // The name starts after the width of the armband sample plus 1/gap_divisor inch.
  const int x1 = left + TextWidth(arm_font, entry.column_sample) + geo_.dpi_x / entry.gap_divisor;
  const QFont name_font = Font(entry_font_, options_.bold_names);
  Draw(name_font, x1, line_, entry.name);
  const int x2 = x1 + TextWidth(name_font, entry.name);

  const QFont text_font = Font(entry_font_, false);
  // The width of "x" is kept at least 1 so the character counts below never divide by zero.
  const int w = std::max(1, TextWidth(text_font, QStringLiteral("x")));
  // The first line also loses one left margin, except on the booklet's right half.
  const int first_room = geo_.booklet && side_ == 1 ? right - x2 : right - x2 - left;
  // The widths are turned into counts of "x" characters. For example, right 2512, x1 400 and w 20
  // allow 105 characters on the continuation lines.
  const QStringList pieces = BreakEntryText(entry.text, first_room / w, (right - x1) / w);
  Draw(text_font, x2, line_, pieces.first());
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    ++line_;
    Draw(text_font, x1, line_, pieces[i]);
  }
}

// ---- Score blocks and footers --------------------------------------------------------------

void CatalogPagePainter::ScoreLine(const QString& text) {
  // Full page indents score lines a further half inch.
  const int x = geo_.booklet ? geo_.LeftMargin(side_) : geo_.LeftMargin(side_) + geo_.dpi_x / 2;
  Draw(Font(geo_.booklet ? 8 : 9, false), x, line_, text);
}

void CatalogPagePainter::ScoreBlock(const ScoreBlockTexts& block) {
  const int fs = options_.footer_lines;
  // If the block does not fit, a new page starts and the obedience heading is repeated before it.
  const int room = geo_.booklet ? 2 * fs : 2 * fs + 3;
  if (line_ + room > geo_.last_line) {
    NewPage();
    PrintObedHeading();
  } else {
    line_ += geo_.booklet ? fs : fs + 1;
  }
  if (!block.day_line.isEmpty()) {
    ScoreLine(block.day_line);
    line_ += geo_.booklet ? fs : 1;
  }
  ScoreLine(block.lines[0]);
  line_ += fs;
  ScoreLine(block.lines[1]);
  line_ += fs;
  if (block.all_breed) {
    // The all-breed placements get their own fit test, so they can go to a new page on their own.
    if (line_ - fs + 3 * fs + (geo_.booklet ? 0 : 3) > geo_.last_line) {
      NewPage();
      PrintObedHeading();
    }
    ScoreLine(QStringLiteral("     All-Breed Placements:"));
    line_ += fs;
    ScoreLine(block.lines[0]);
    line_ += fs;
    ScoreLine(block.lines[1]);
  }
  if (geo_.booklet) line_ += fs;
  // Cleared so the next class heading is drawn plainly, not as a continuation.
  continuation_ = false;
}

void CatalogPagePainter::FooterLine(const QString& text) {
  Draw(Font(9, true), geo_.LeftMargin(side_), line_, text);
  ++line_;
}

void CatalogPagePainter::FooterBlock(const FooterBlockTexts& block) {
  const int fs = options_.footer_lines;
  line_ += fs;
  if (line_ + 3 > geo_.last_line) NewPage();
  for (const QString& text : block.lines) {
    const QString line = Tdmod::TrimRight(text);
    // Lines that are empty after trimming take no space.
    if (line.isEmpty()) continue;
    // Each line is preceded by a gap of footer_lines, unless it starts a new page.
    if (line_ + fs + 1 > geo_.last_line)
      NewPage();
    else
      line_ += fs;
    FooterLine(line);
  }
  if (!block.point_scale) return;
  // The space for the point scale is reserved whenever point_scale is set, even if no scale text
  // follows.
  if (line_ + fs + 2 > geo_.last_line) NewPage();
  if (!block.scale) return;
  line_ += fs + 1;
  Draw(Font(9, true), geo_.LeftMargin(side_), line_, (*block.scale)[0]);
  // The two scale lines are drawn with one blank line between them.
  line_ += 1;
  ++line_;
  Draw(Font(9, true), geo_.LeftMargin(side_), line_, (*block.scale)[1]);
  ++line_;
}

void CatalogPagePainter::SweepsSpacing() {
  line_ += options_.footer_lines + 1;
}

void CatalogPagePainter::SweepsDayLabel(const QString& label) {
  line_ += options_.footer_lines + 1;
  FooterLine(label);
  // Stepping back leaves line_ on the label's row, so the next sweeps line is spaced from the
  // label.
  --line_;
}

void CatalogPagePainter::SweepsFooterLine(const QString& text) {
  // Each sweeps footer line is preceded by footer_lines + 1 lines, unless it starts a new page.
  if (line_ + options_.footer_lines + 1 > geo_.last_line)
    NewPage();
  else
    line_ += options_.footer_lines + 1;
  FooterLine(text);
}

}  // namespace bw
