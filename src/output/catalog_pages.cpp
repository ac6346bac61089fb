/*
 * Places the catalog walk's elements on the pages of a paged device by counting lines.
 * ComputeCatalogGeometry turns the printable area into a line grid, column margins and a last
 * usable line. CatalogPagePainter keeps its layout state in st_: the current line, side, page
 * number and content flags. Each element call checks the room left, breaks the page when needed
 * and draws. Headings are handed to Defer and drawn by KeepWithNext, which first does measuring
 * passes (with st_ copied) to decide whether a break must come before them. Breaks go through
 * NewPage and ClosePage, sheets begin lazily in Draw, and Finish must come last to draw what is
 * still deferred and close the final page.
 */
#include "output/catalog_pages.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/data_module.h"
#include "output/page_setup.h"

namespace bw {

// ---- Geometry ------------------------------------------------------------------------------

CatalogGeometry ComputeCatalogGeometry(int width, int height, int dpi_x, int dpi_y, bool booklet,
                                       bool no_page_numbers, int base_points) {
  CatalogGeometry g;
  g.booklet = booklet;
  g.width = width;
  g.height = height;
  g.dpi_x = dpi_x;
  g.dpi_y = dpi_y;
  // An explicit base size wins; otherwise the booklet grid is built on 8 points and the full page
  // on 10.
  const LineGrid grid = ComputeLineGrid(base_points > 0 ? base_points : booklet ? 8 : 10, dpi_y);
  g.font_height = grid.font_height;
  g.line_height = grid.line_height;
  // Five lines are held back from the page. For example, a height of 1000 pixels with a line
  // height of 20 gives 50 - 5 = 45 usable lines.
  g.capacity = height / g.line_height - 5;
  g.top_margin = grid.top_margin;
  g.last_line = g.capacity;
  if (booklet && no_page_numbers) {
    // Three more lines, but no line below where the page number would stand: lower, the text
    // runs off the sheet.
    const int lowest = (g.PageNumberY() - g.top_margin) / g.line_height;
    // The extra lines are capped by that limit, so in a short layout they may add fewer than
    // three.
    g.last_line = std::min(g.capacity + 3, lowest);
  }
  return g;
}

int CatalogGeometry::LeftMargin(int side) const {
  // On the full page the left margin is half an inch. In the booklet the left half starts 3/8 inch
  // in, and the right half starts half an inch past the middle of the sheet.
  if (!booklet) return dpi_x / 2;
  return side == 0 ? (3 * dpi_x) / 8 : width / 2 + dpi_x / 2;
}

int CatalogGeometry::RightLimit(int side) const {
  // On the full page the limit is an eighth of an inch short of the right edge. Each booklet half
  // stops 3/8 inch short of its own right edge.
  if (!booklet) return width - dpi_x / 8;
  return side == 0 ? width / 2 - (3 * dpi_x) / 8 : width - (3 * dpi_x) / 8;
}

int CatalogGeometry::DayColumn(int side, int day) const {
  // Days outside 1..4 are clamped, so a day 5 shares column 4.
  const int i = std::clamp(day, 1, 4) - 1;
  if (!booklet) {
    const int c = dpi_x / 2;
    // With c at half an inch, the full page columns fall at 1 inch and then every 1.5 inches. At
    // 96 dpi that gives 96, 240, 384 and 528.
    return 2 * c + i * (dpi_x + c);
  }
  // In the booklet, columns start a third of an inch in from the half's margin and are spaced one
  // inch apart.
  return LeftMargin(side) + dpi_x / 3 + i * dpi_x;
}

int CatalogGeometry::PageNumberY() const {
  // The page number sits one and a half lines above the bottom, with the fraction truncated.
  return height - static_cast<int>(1.5 * line_height);
}

void PrepareCatalogDevice(QPagedPaintDevice& device, bool booklet) {
  SetLetterPage(device, booklet ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// ---- Painter -------------------------------------------------------------------------------

CatalogPagePainter::CatalogPagePainter(QPainter& painter, QPagedPaintDevice& device, bool booklet,
                                       const CatalogOptions& options, const CatalogShowInfo& info,
                                       std::function<bool()> cancel,
                                       std::optional<StewardPageStyle> steward)
    : LinePagePainter(painter, device),
      options_(options),
      info_(info),
      cancel_(std::move(cancel)),
      steward_(steward) {
  // The steward list is always a booklet and uses a 9-point grid. Any other layout passes 0, so
  // the default grid for its format applies.
  if (steward_) booklet = true;
  geo_ = ComputeCatalogGeometry(LayoutWidth(), LayoutHeight(), LayoutDpi(), LayoutDpi(), booklet,
                                options.no_page_numbers, steward_ ? 9 : 0);
  entry_font_ = booklet ? 8 : 10;
  st_.page_number = options.start_page;
  // start_right matters only in the booklet; the full page always uses side 0.
  st_.side = booklet && options.start_right ? 1 : 0;
}

void CatalogPagePainter::Draw(const QFont& font, int x, int line, const QString& text) {
  if (text.isEmpty()) return;
  // While measuring, no sheet is begun and no page head is drawn, but content and last_drawn are
  // still updated so that the measurement sees them.
  if (!Measuring()) {
    // A sheet is begun, and the club lines of a page drawn, only when the page gets content.
    if (st_.sheet_due) {
      st_.sheet_due = false;
      device_.newPage();
    }
    if (st_.club_due) {
      // The flag is cleared before PageHead runs, because PageHead draws through this same method
      // and would otherwise enter this branch again.
      st_.club_due = false;
      const int keep = st_.line;
      const int keep_drawn = st_.last_drawn;
      st_.line = 1;
      PageHead();
      st_.line = keep;
      st_.last_drawn = keep_drawn;
    }
  }
  st_.content = true;
  st_.last_drawn = line;
  DrawAt(font, x, geo_.LineY(line), text);
}

int CatalogPagePainter::ColumnLines(const QFont& font, int x, const QString& text) const {
  // Counts the wrapped lines between x and the current side's right limit. This must match what
  // DrawColumn produces so that room checks agree with drawing.
  return static_cast<int>(WrapToWidth(font, text, geo_.RightLimit(st_.side) - x).size());
}

void CatalogPagePainter::DrawColumn(const QFont& font, Align align, int x, const QString& text) {
  // A spacing of 0 would put this on the line just printed: it goes on the next one instead.
  if (st_.line <= st_.last_drawn) {
    st_.line = st_.last_drawn + 1;
    Guard(false);
  }
  const int left = geo_.LeftMargin(st_.side);
  const int right = geo_.RightLimit(st_.side);
  // Centred text wraps across the whole column, and the x argument is then ignored.
  const int from = align == Align::kCentre ? left : x;
  const QStringList lines = WrapToWidth(font, text, right - from);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      // Every further wrapped line moves down and may break the page, with no continuation
      // heading.
      ++st_.line;
      Guard(false);
    }
    if (align == Align::kCentre)
      Draw(font, left + (right - left - TextWidth(font, lines[i])) / 2, st_.line, lines[i]);
    else
      Draw(font, from, st_.line, lines[i]);
  }
}

void CatalogPagePainter::Guard(bool cont) {
  // After a break with cont, the continuation heading is printed and the element goes on the line
  // below it.
  if (st_.line <= geo_.last_line) return;
  NewPage();
  if (cont) {
    ContinuationHeading();
    ++st_.line;
  }
}

// ---- Keep with next ------------------------------------------------------------------------

void CatalogPagePainter::KeepWithNext(const std::function<int()>& need) {
  // When nothing is deferred, the room check is left to the caller.
  if (!HasDeferred()) return;
  bool strands = false;
  Measure([&] {
    measured_break_ = false;
    drawn_before_break_ = false;
    // This pass runs the deferred headings as a measurement only. measured_break_ and
    // drawn_before_break_ record whether they would break the page and whether anything would
    // already stand before that break.
    RunDeferred(false);
    const int end = st_.line + need();
    // A page break inside the headings leaves the ones before it alone at the page foot; no
    // break but too little room leaves them all there.
    strands = measured_break_ ? drawn_before_break_ : end > geo_.last_line;
  });
  // A page without content is not broken: NewPage would only return to its top line.
  if (strands && st_.content) NewPage();
  // Still no room (the spacing options alone fill a page): the blank lines give way.
  bool still = false;
  Measure([&] {
    measured_break_ = false;
    drawn_before_break_ = false;
    // The second pass asks need() for the entry's own lines without the entry step, because
    // min_step_ is set.
    min_step_ = true;
    RunDeferred(false);
    const int end = st_.line + need();
    min_step_ = false;
    still = measured_break_ ? drawn_before_break_ : end > geo_.last_line;
  });
  // When even that does not fit, the real run below uses tight_, which caps class spacing at one
  // blank line.
  tight_ = still;
  RunDeferred();
  tight_ = false;
}

// ---- Pages ---------------------------------------------------------------------------------

void CatalogPagePainter::ClubLines() {
  if (options_.club_name) {
    // Each club line is followed by one blank line. This is why ClubLineCount can count only
    // wrapped lines and still match the advance.
    DrawColumn(Font(10, true), Align::kCentre, 0, info_.club_name);
    ++st_.line;
  }
  if (options_.show_date) {
    DrawColumn(Font(10, true), Align::kCentre, 0, info_.show_date_text);
    ++st_.line;
  }
}

void CatalogPagePainter::PageHead() {
  if (steward_ && steward_->title_all_pages) {
    DrawColumn(Font(10, true), Align::kCentre, 0, kStewardListTitle);
    st_.line += 2;
  }
  if (options_.each_page) ClubLines();
}

int CatalogPagePainter::PageHeadCount() const {
  // The title advances 2 lines: its own line and one blank line. This matches PageHead as long as
  // the title fits on one line, and NewPage reserves exactly this count.
  int n = steward_ && steward_->title_all_pages ? 2 : 0;
  if (options_.each_page) n += ClubLineCount();
  return n;
}

int CatalogPagePainter::ClubLineCount() const {
  int n = 0;
  // Measured at the current side's margin, the same width the club lines are drawn with.
  const int left = geo_.LeftMargin(st_.side);
  if (options_.club_name) n += ColumnLines(Font(10, true), left, info_.club_name);
  if (options_.show_date) n += ColumnLines(Font(10, true), left, info_.show_date_text);
  return n;
}

void CatalogPagePainter::FirstPage(const GroupHeadingTexts* headings, const QString& obed_heading) {
  st_.line = 1;
  // The first page carries the steward title whatever title_all_pages says.
  if (steward_) {
    // The title, then one blank line.
    DrawColumn(Font(10, true), Align::kCentre, 0, kStewardListTitle);
    st_.line += 2;
  }
  ClubLines();
  // An empty page that NewPage is asked to break returns to this line, below the club lines.
  st_.top_line = st_.line;
  if (headings) {
    if (!headings->variety_heading.isEmpty()) VarietyHeadingLine(headings->variety_heading);
    GroupHeadingLine(headings->group_heading);
    for (const QString& judge : headings->judge_lines) JudgeLine(judge);
  } else {
    GroupHeadingLine(obed_heading);
  }
  st_.first_page_pending = false;
}

void CatalogPagePainter::NewPage() {
  // Only the first break of a measuring pass is recorded.
  if (Measuring() && !measured_break_) {
    measured_break_ = true;
    drawn_before_break_ = MeasuredDrawing();
  }
  if (!st_.content) {
    // Nothing on this page yet: it stays, from its top.
    st_.line = st_.top_line;
    return;
  }
  ClosePage();
  st_.line = 1;
  const int head = PageHeadCount();
  st_.club_due = head > 0;
  st_.line += head;
  st_.top_line = st_.line;
}

void CatalogPagePainter::ClosePage() {
  if (!options_.no_page_numbers) {
    // The booklet's page number is set in 7 points, and the full page's and the steward list's in
    // 8.
    const QFont font = Font(geo_.booklet && !steward_ ? 7 : 8, false);
    const QString text = QStringLiteral("Page ") + QString::number(st_.page_number);
    DrawCentredAt(font, geo_.LeftMargin(st_.side), geo_.RightLimit(st_.side), geo_.PageNumberY(),
                  text);
  }
  ++st_.pages_closed;
  st_.content = false;
  st_.last_drawn = 0;
  st_.club_due = false;
  // Closing the last page neither asks for cancelling nor moves to a new side or sheet.
  if (!document_ending_) {
    // Between pages is where a running job can be stopped.
    if (!Measuring() && cancel_ && cancel_()) throw CatalogAborted{};
    // On the full page every page is a sheet. In the booklet the left half is followed by the
    // right half of the same sheet, and the right half by a new sheet. sheet_due makes the next
    // Draw call newPage, so no empty sheet trails the document.
    if (!geo_.booklet || st_.side == 1) {
      st_.sheet_due = true;
      st_.side = 0;
    } else {
      st_.side = 1;
    }
  }
  ++st_.page_number;
}

void CatalogPagePainter::Finish() {
  // Any deferred headings are drawn before the end, with no lines needed after them.
  KeepWithNext([] { return 0; });
  document_ending_ = true;
  if (st_.content) ClosePage();
}

// ---- Headings ------------------------------------------------------------------------------

void CatalogPagePainter::BeforeGroup(bool /*first*/) {
  KeepWithNext([] { return 0; });
  // The steward list adds nothing between groups (only before obedience groups).
  if (!st_.first_page_pending && !steward_) {
    if (options_.page_break) {
      // A line beyond any page makes the next room check start a new page.
      st_.line = 200;
    } else {
      st_.line += options_.group_lines;
      if (st_.line > geo_.last_line) NewPage();
    }
  }
  // A new group starts without a "(Cont.)" class heading.
  st_.continuation = false;
}

void CatalogPagePainter::VarietyHeadingLine(const QString& text) {
  // Leaves one blank line above the variety heading.
  ++st_.line;
  Guard(false);
  DrawColumn(Font(14, true), Align::kCentre, 0, text);
  ++st_.line;
  Printed(true);
}

void CatalogPagePainter::GroupHeadingLine(const QString& text) {
  // A group heading needs 15 free lines in the booklet (steward list excepted) and 10 otherwise,
  // or it starts a new page.
  if (st_.line + (geo_.booklet && !steward_ ? 15 : 10) > geo_.last_line) NewPage();
  // At the top of a page no blank line precedes it.
  if (st_.line > 1) ++st_.line;
  DrawColumn(Font(14, true), Align::kCentre, 0, Tdmod::TrimRight(text));
  ++st_.line;
  Printed(true);
}

void CatalogPagePainter::JudgeLine(const QString& text) {
  ++st_.line;
  Guard(false);
  DrawColumn(Font(10, true), Align::kCentre, 0, text);
  Printed(true);
}

void CatalogPagePainter::GroupHeadings(const GroupHeadingTexts& headings) {
  // The kind is set at once, not in the deferred step.
  st_.kind = headings.kind;
  Defer([this, headings] {
    if (st_.first_page_pending) {
      FirstPage(&headings, QString());
      return;
    }
    // A sweeps group also reserves room for its class spacing.
    const int room = headings.kind == SectionKind::kSweeps ? ClassSpacing() + 10 : 10;
    if (st_.line + room > geo_.last_line) NewPage();
    if (!headings.variety_heading.isEmpty()) VarietyHeadingLine(headings.variety_heading);
    GroupHeadingLine(headings.group_heading);
    for (const QString& judge : headings.judge_lines) JudgeLine(judge);
  });
}

void CatalogPagePainter::ObedGroupHeading(const QString& heading) {
  st_.kind = SectionKind::kObed;
  Defer([this, heading] {
    if (st_.first_page_pending) {
      FirstPage(nullptr, heading);
      return;
    }
    if (options_.page_break)
      NewPage();
    else
      st_.line += options_.group_lines;
    GroupHeadingLine(heading);
  });
}

void CatalogPagePainter::ClassHeading(const QString& text) {
  Defer([this, text] {
    // A new class heading resets continuation, so its first printing has no "(Cont.)".
    st_.class_heading = text;
    st_.continuation = false;
    PrintClassHeading();
  });
}

void CatalogPagePainter::PrintClassHeading() {
  // The heading needs its spacing plus 6 lines below the current one, or it starts a new page.
  if (st_.line + ClassSpacing() + 6 > geo_.last_line) NewPage();
  // Leaves class_lines + 1 lines of space above the heading except at the top of the page.
  if (st_.line > 1) st_.line += ClassSpacing() + 1;
  Guard(false);
  const int left = geo_.LeftMargin(st_.side);
  if (st_.continuation)
    DrawColumn(Font(9, true), Align::kLeft, left, st_.class_heading + QStringLiteral("  (Cont.)"));
  else
    DrawColumn(Font(10, true), Align::kLeft, left, st_.class_heading);
  // Any later printing after a page break repeats the heading in 9 points with "(Cont.)".
  st_.continuation = true;
  Printed(true);
}

void CatalogPagePainter::MoneyLine(const QString& text) {
  Defer([this, text] {
    ++st_.line;
    Guard(false);
    DrawColumn(Font(entry_font_, false), Align::kLeft, geo_.LeftMargin(st_.side), text);
    Printed(true);
  });
}

void CatalogPagePainter::ObedClassHeading(const QString& text) {
  Defer([this, text] {
    st_.obed_heading = text;
    st_.continuation = false;
    PrintObedHeading();
  });
}

void CatalogPagePainter::PrintObedHeading() {
  // An obedience heading needs 8 free lines.
  if (st_.line + 8 > geo_.last_line) NewPage();
  if (st_.line > 0) st_.line += ClassSpacing();
  Guard(false);
  if (st_.continuation)
    DrawColumn(Font(9, true), Align::kLeft, geo_.LeftMargin(st_.side),
               st_.obed_heading + QStringLiteral("  (Cont.)"));
  else
    DrawColumn(Font(12, true), Align::kCentre, 0, st_.obed_heading);
  // Spacing is also added below the obedience heading, before its judges or entries.
  st_.line += ClassSpacing();
  st_.continuation = true;
  Printed(true);
}

void CatalogPagePainter::ObedJudgeLines(const QStringList& lines) {
  Defer([this, lines] {
    for (const QString& judge : lines) JudgeLine(judge);
    // Leaves one blank line after the judge lines.
    ++st_.line;
  });
}

void CatalogPagePainter::ContinuationHeading() {
  if (st_.kind == SectionKind::kObed)
    PrintObedHeading();
  else
    PrintClassHeading();
}

// ---- Entries -------------------------------------------------------------------------------

QStringList CatalogPagePainter::SplitPiece(const QFont& font, const QString& text, int chars,
                                           int pixels) const {
  // A count of zero or less is treated as 1, so every call returns at least one character while
  // text remains.
  chars = std::max(chars, 1);
  for (;;) {
    const SplitText split = Tdmod::Split_AtWidth(text, chars);
    QString shown = split.line;
    while (shown.endsWith(u' ')) shown.chop(1);
    // Counted in "x" widths a line of capitals or wide letters can still be too wide.
    if (chars == 1 || TextWidth(font, shown) <= pixels) return {split.line, split.rest};
    // Each retry cuts at one character fewer than the previous piece. At one character the loop
    // stops and returns that piece even if it is too wide.
    chars = std::min(chars, static_cast<int>(split.line.size())) - 1;
    chars = std::max(chars, 1);
  }
}

CatalogPagePainter::EntryPlan CatalogPagePainter::PlanEntry(const EntryLayoutText& entry,
                                                            int side) const {
  EntryPlan p;
  p.left = geo_.LeftMargin(side);
  p.right = geo_.RightLimit(side);
  const QFont arm_font = Font(ArmbandPoints(entry), true);
  // x1 is where the name column starts: the armband column's sample width plus 1/gap_divisor of an
  // inch.
  p.x1 = p.left + TextWidth(arm_font, entry.column_sample) + geo_.dpi_x / entry.gap_divisor;
  // A name wider than its column is set smaller, down to 5 points, and cut beyond that.
  p.name_font = FontToFit(NamePoints(entry), 5, options_.bold_names, entry.name, p.right - p.x1);
  p.name = FitWidth(p.name_font, entry.name, p.right - p.x1);
  p.x2 = p.x1 + TextWidth(p.name_font, p.name);

  const QFont text_font = Font(TextPoints(entry), false);
  // Pixels are turned into a character count by the width of "x". The floor of 1 keeps the
  // division away from zero.
  const int w = std::max(1, TextWidth(text_font, QStringLiteral("x")));
  // The first line also loses one left margin, except on the booklet's right half.
  const int first_room = geo_.booklet && side == 1 ? p.right - p.x2 : p.right - p.x2 - p.left;
  QString rest = entry.text;
  // rests[i] holds the text still unplaced before piece i. DrawEntry uses it to break the text
  // again after a page break.
  p.rests << rest;
  // When not even one "x" fits after the name, the first piece is empty and the whole text starts
  // on the next line.
  if (first_room / w < 1) {
    p.pieces << QString();
  } else {
    const QStringList split = SplitPiece(text_font, rest, first_room / w, p.right - p.x2);
    QString shown = split[0];
    while (shown.endsWith(u' ')) shown.chop(1);
    if (TextWidth(text_font, shown) > p.right - p.x2) {
      p.pieces << QString();  // not even one character fits after the name
    } else {
      p.pieces << split[0];
      rest = split[1];
    }
  }
  // Further lines run under the name, from x1 to the right limit.
  const int next_room = p.right - p.x1;
  while (!rest.isEmpty()) {
    p.rests << rest;
    const QStringList split = SplitPiece(text_font, rest, next_room / w, next_room);
    p.pieces << split[0];
    rest = split[1];
  }
  return p;
}

int CatalogPagePainter::EntryLines(const EntryLayoutText& entry, int side) const {
  // The total is the day-column line, when there is one, plus one line per piece; PlanEntry always
  // yields at least one piece.
  return (DayColumns(entry) ? 1 : 0) + static_cast<int>(PlanEntry(entry, side).pieces.size());
}

void CatalogPagePainter::Entry(const EntryLayoutText& entry) {
  const int step = options_.entry_lines + 1;
  // Lines needed below the current line: the step, the entry's own lines, and never less than
  // the three lines an entry was always given.
  auto need = [&] {
    const int lines = EntryLines(entry, st_.side);
    // For example, entry_lines 1 gives a step of 2, and a 3-line entry then needs 2 + max(4, 2) =
    // 6 lines. Under min_step_ it needs only its 3 lines.
    return min_step_ ? lines : step + std::max(4, lines - 1);
  };
  if (HasDeferred()) {
    KeepWithNext(need);
  } else if (st_.line + need() > geo_.last_line && st_.content) {
    NewPage();
    ContinuationHeading();
  }
  DrawEntry(entry);
}

void CatalogPagePainter::DrawEntry(const EntryLayoutText& entry) {
  EntryPlan p = PlanEntry(entry, st_.side);
  int step = options_.entry_lines + 1;
  const int lines = (DayColumns(entry) ? 1 : 0) + static_cast<int>(p.pieces.size());
  // Under a heading the blank lines give way at the foot of a page, so that the heading keeps
  // its first entry even with the widest spacing.
  if (st_.heading_above && st_.line + step + lines - 1 > geo_.last_line)
    step = std::max(1, std::min(step, geo_.last_line - st_.line - (lines - 1)));
  Printed(false);
  st_.line += step;
  if (st_.line > geo_.last_line) {
    Guard(true);
    // The break may change the booklet side, so the columns are planned again.
    p = PlanEntry(entry, st_.side);
  }
  const QFont arm_font = Font(ArmbandPoints(entry), true);
  Draw(arm_font, p.left, st_.line, entry.armband);
  if (DayColumns(entry)) {
    // A wide armband ("(12345)" in the booklet) pushes the day columns right rather than run
    // into the first one.
    const int after_armband = p.left + TextWidth(arm_font, entry.armband + u' ');
    // For example, if the armband and a space end 10 pixels past day column 1, every day column
    // moves 10 pixels right.
    const int shift = std::max(0, after_armband - geo_.DayColumn(st_.side, 1));
    for (int d = 1; d <= info_.num_days; ++d)
      if (entry.days[d - 1])
        Draw(arm_font, geo_.DayColumn(st_.side, d) + shift, st_.line,
             info_.DayLabel(d) + QStringLiteral(":  _______ "));
    // The name and text go on the line below the day columns.
    ++st_.line;
    if (st_.line > geo_.last_line) {
      Guard(true);
      p = PlanEntry(entry, st_.side);
    }
  }
  Draw(p.name_font, p.x1, st_.line, p.name);
  const QFont text_font = Font(TextPoints(entry), false);
  Draw(text_font, p.x2, st_.line, p.pieces.first());
  for (qsizetype i = 1; i < p.pieces.size(); ++i) {
    ++st_.line;
    if (st_.line > geo_.last_line) {
      // Longer than a page: the rest continues under the class heading "(Cont.)", broken
      // again for the new page's side.
      const QString rest = p.rests[i];
      Guard(true);
      const int w = std::max(1, TextWidth(text_font, QStringLiteral("x")));
      QString more = rest;
      bool first = true;
      while (!more.isEmpty()) {
        if (!first) {
          ++st_.line;
          Guard(true);
        }
        first = false;
        // Each page break may change the side, and with it the column.
        const int left = geo_.LeftMargin(st_.side);
        const int right = geo_.RightLimit(st_.side);
        // The text keeps its offset from the margin, so it lines up under the name on the new
        // side.
        const int x1 = left + (p.x1 - p.left);
        const QStringList split = SplitPiece(text_font, more, (right - x1) / w, right - x1);
        Draw(text_font, x1, st_.line, split[0]);
        more = split[1];
      }
      // The loop above has drawn all the rest, so the remaining pieces are skipped.
      return;
    }
    Draw(text_font, p.x1, st_.line, p.pieces[i]);
  }
}

// ---- Score blocks and footers --------------------------------------------------------------

void CatalogPagePainter::ScoreLine(const QString& text) {
  // A score line past the last line starts a new page under the continuation heading.
  Guard(true);
  Printed(false);
  const int x =
      geo_.booklet ? geo_.LeftMargin(st_.side) : geo_.LeftMargin(st_.side) + geo_.dpi_x / 2;
  DrawColumn(Font(geo_.booklet && !steward_ ? 8 : 9, false), Align::kLeft, x, text);
}

void CatalogPagePainter::ScoreBody(const ScoreBlockTexts& block, bool spaced) {
  const int fs = options_.footer_lines;
  // Before the block come footer_lines blank lines in the booklet (steward list excepted) and one
  // more otherwise.
  if (spaced) st_.line += geo_.booklet && !steward_ ? fs : fs + 1;
  if (!block.day_line.isEmpty()) {
    ScoreLine(block.day_line);
    st_.line += geo_.booklet ? fs : 1;
  }
  ScoreLine(block.lines[0]);
  st_.line += fs;
  ScoreLine(block.lines[1]);
  st_.line += fs;
  // The all-breed placements repeat the same two lines under their own label.
  if (block.all_breed) {
    ScoreLine(QStringLiteral("     All-Breed Placements:"));
    st_.line += fs;
    ScoreLine(block.lines[0]);
    st_.line += fs;
    ScoreLine(block.lines[1]);
  }
}

void CatalogPagePainter::ScoreBlock(const ScoreBlockTexts& block) {
  KeepWithNext([] { return 0; });
  const int fs = options_.footer_lines;
  // The block stays together: it moves to the next page, under its class heading "(Cont.)",
  // when the room check says so or when its lines would not all fit.
  int last_drawn = 0;
  bool broke = false;
  Measure([&] {
    measured_break_ = false;
    // The dry run records whether the block would break a page and the last line it would reach.
    ScoreBody(block, true);
    broke = measured_break_;
    last_drawn = st_.last_drawn;
  });
  // The block also moves when fewer lines are left than needed. For example, with footer_lines 1
  // the full page needs 2 + 3 = 5 lines.
  const bool rule = st_.line + (geo_.booklet ? 2 * fs : 2 * fs + 3) > geo_.last_line;
  if ((rule || broke || last_drawn > geo_.last_line) && st_.content) {
    NewPage();
    // The continuation heading is printed with PrintObedHeading, whatever the section kind.
    PrintObedHeading();
    if (steward_) st_.line += fs;
    ScoreBody(block, false);
  } else {
    ScoreBody(block, true);
  }
  if (geo_.booklet) st_.line += fs;
  // After a score block, the next heading of the class prints without "(Cont.)".
  st_.continuation = false;
}

void CatalogPagePainter::FooterLine(const QString& text) {
  Printed(false);
  DrawColumn(Font(9, true), Align::kLeft, geo_.LeftMargin(st_.side), text);
  // The current line ends one below the footer.
  ++st_.line;
}

void CatalogPagePainter::FooterBlock(const FooterBlockTexts& block) {
  KeepWithNext([] { return 0; });
  const int fs = options_.footer_lines;
  const QFont font = Font(9, true);
  const int left = geo_.LeftMargin(st_.side);
  QStringList lines;
  QList<bool> labels;
  for (qsizetype i = 0; i < block.lines.size(); ++i) {
    const QString line = Tdmod::TrimRight(block.lines[i]);
    // Lines that are empty after trimming are dropped together with their day-label flag, so lines
    // and labels stay paired.
    if (line.isEmpty()) continue;
    lines << line;
    // A line beyond day_labels is not a label.
    labels << (i < block.day_labels.size() && block.day_labels[i]);
  }
  st_.line += fs;
  // Only what will be printed may start a page (a point scale without a schedule is left out).
  if ((!lines.isEmpty() || block.scale) && st_.line + 3 > geo_.last_line) NewPage();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // A day label needs room for itself and the footer under it.
    int room = fs + ColumnLines(font, left, lines[i]);
    // A label is kept with the footer line after it by adding that line's room.
    if (labels[i] && i + 1 < lines.size()) room += fs + ColumnLines(font, left, lines[i + 1]);
    if (st_.line + room > geo_.last_line)
      NewPage();
    else
      st_.line += fs;
    FooterLine(lines[i]);
  }
  // The scale is printed only when point_scale is set and a scale is given.
  if (!block.point_scale || !block.scale) return;
  if (st_.line + fs + 3 > geo_.last_line) NewPage();
  st_.line += fs + 1;
  FooterLine((*block.scale)[0]);
  ++st_.line;
  FooterLine((*block.scale)[1]);
}

void CatalogPagePainter::SweepsSpacing() {
  KeepWithNext([] { return 0; });
  // Draws what is deferred first, so the spacing falls after it.
  st_.line += options_.footer_lines + 1;
}

void CatalogPagePainter::SweepsDayLabel(const QString& label) {
  KeepWithNext([] { return 0; });
  // The day label stays with the first footer line under it.
  Defer([this, label] {
    // Deferred, so the next SweepsFooterLine's KeepWithNext moves the label to a new page together
    // with that footer.
    st_.line += options_.footer_lines + 1;
    Guard(false);
    DrawColumn(Font(9, true), Align::kLeft, geo_.LeftMargin(st_.side), label);
  });
}

void CatalogPagePainter::SweepsFooterLine(const QString& text) {
  const int fs = options_.footer_lines;
  const int lines = ColumnLines(Font(9, true), geo_.LeftMargin(st_.side), text);
  if (HasDeferred()) {
    // The deferred day label needs room for the spacing and this footer's wrapped lines below it.
    KeepWithNext([&] { return fs + lines; });
    st_.line += fs + 1;
    Guard(false);
  } else if (st_.line + fs + lines > geo_.last_line) {
    // Without a label, a footer that does not fit starts a new page and prints at its top without
    // spacing.
    NewPage();
  } else {
    st_.line += fs + 1;
  }
  FooterLine(text);
}

}  // namespace bw
