/*
 * Lays the exhibitor index out on letter-size pages, line by line on the Arial 8 grid.
 * ComputeExhibitorIndexGeometry fixes the margins, the line height and the last usable line.
 * ExhibitorIndexPainter walks the owner blocks while tracking the current line, the booklet side
 * and the page number; when a block will not fit it calls NewPage, which stamps "Page n", asks the
 * cancel check, and moves to the right half or to a new sheet. A new sheet is only flagged
 * (sheet_due_) and started by the next visible drawing. PrintExhibitorIndex reads the data,
 * prepares the device, paints, and reports done, aborted or failed; a stop arrives as an exception
 * thrown from ClosePage.
 */
#include "catalog/exhibitor_index_pages.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "data/data_module.h"
#include "data/user_prompt.h"
#include "output/catalog_pages.h"
#include "output/page_setup.h"

namespace bw {

ExhibitorIndexGeometry ComputeExhibitorIndexGeometry(int width, int height, int dpi, bool booklet) {
  ExhibitorIndexGeometry g;
  g.booklet = booklet;
  g.width = width;
  g.height = height;
  g.dpi = dpi;
  const LineGrid grid = ComputeLineGrid(8, dpi);
  g.font_height = grid.font_height;
  g.line_height = grid.line_height;
  g.top_margin = booklet ? dpi / 4 : dpi / 2;
  // With the full page's lower top margin the last lines of "height div line height - 4" would
  // be printed over the page number: the text stops above it.
  const int above_number = (g.PageNumberY() - g.font_height - g.top_margin) / g.line_height;
  g.last_line = std::min(height / g.line_height - 4, above_number);
  return g;
}

int ExhibitorIndexGeometry::LeftMargin(int side) const {
  // The full page has a left margin of 1.5 inches and a right limit half an inch from the edge.
  // The booklet takes both values from the catalog's booklet geometry for the same area.
  if (!booklet) return dpi / 2 + dpi;
  return ComputeCatalogGeometry(width, height, dpi, dpi, true, false).LeftMargin(side);
}

int ExhibitorIndexGeometry::RightLimit(int side) const {
  if (!booklet) return width - dpi / 2;
  return ComputeCatalogGeometry(width, height, dpi, dpi, true, false).RightLimit(side);
}

// The page number's line sits one and a half lines above the bottom of the printable area.
int ExhibitorIndexGeometry::PageNumberY() const {
  return height - static_cast<int>(1.5 * line_height);
}

void PrepareExhibitorIndexDevice(QPagedPaintDevice& device, bool booklet) {
  SetLetterPage(device, booklet ? QPageLayout::Landscape : QPageLayout::Portrait);
}

ExhibitorIndexPainter::ExhibitorIndexPainter(QPainter& painter, QPagedPaintDevice& device,
                                             bool booklet, const ExhibitorIndexOptions& options,
                                             const ExhibitorIndexHeading& heading,
                                             std::function<bool()> cancel)
    : LinePagePainter(painter, device),
      options_(options),
      heading_(heading),
      cancel_(std::move(cancel)) {
  geo_ = ComputeExhibitorIndexGeometry(LayoutWidth(), LayoutHeight(), LayoutDpi(), booklet);
  page_number_ = options.start_page;
  // A booklet set to "Right Side" starts on half 1, so its first page shares a sheet with nothing.
  side_ = booklet && options.start_right ? 1 : 0;
}

// Empty text returns before the pending sheet is started, so a blank piece never opens a new sheet
// by itself.
void ExhibitorIndexPainter::Draw(const QFont& font, int x, const QString& text) {
  if (text.isEmpty()) return;
  if (sheet_due_) {
    sheet_due_ = false;
    device_.newPage();
  }
  DrawAt(font, x, geo_.LineY(line_), text);
}

// The font's pixel size is turned back into points (times 72 / dpi) for FontToFit, which goes no
// smaller than 6 points. The sheet only starts when something will be drawn.
void ExhibitorIndexPainter::Centred(const QFont& font, const QString& text) {
  const int left = geo_.LeftMargin(side_);
  const int right = geo_.RightLimit(side_);
  // A heading wider than the column is set smaller, and cut when even that is too wide.
  const QFont fit =
      FontToFit(font.pixelSize() * 72.0 / LayoutDpi(), 6, font.bold(), text, right - left);
  const QString shown = FitWidth(fit, text, right - left);
  if (shown.isEmpty()) return;
  if (sheet_due_) {
    sheet_due_ = false;
    device_.newPage();
  }
  DrawCentredAt(fit, left, right, geo_.LineY(line_), shown);
}

// Each chosen heading line uses one line of the grid; when neither is chosen, line_ does not move.
void ExhibitorIndexPainter::ClubLines() {
  if (options_.club_name) {
    Centred(Font(10, true), heading_.club_name);
    ++line_;
  }
  if (options_.show_date) {
    Centred(Font(10, true), heading_.show_date);
    ++line_;
  }
}

// When ending_ is set, the last page skips both the cancel check and the side change, so finishing
// never flags an extra sheet. pages_closed_ counts booklet halves separately.
void ExhibitorIndexPainter::ClosePage() {
  DrawCentredAt(Font(7, false), geo_.LeftMargin(side_), geo_.RightLimit(side_), geo_.PageNumberY(),
                QStringLiteral("Page ") + QString::number(page_number_));
  ++pages_closed_;
  if (!ending_) {
    // Between pages is where a running job can be stopped.
    if (cancel_ && cancel_()) throw ExhibitorIndexAborted{};
    // After the full page or the right half the next page needs a new sheet and starts on the
    // left; after the left half it continues on the right half of the same sheet.
    if (!geo_.booklet || side_ == 1) {
      sheet_due_ = true;
      side_ = 0;
    } else {
      side_ = 1;
    }
  }
  ++page_number_;
}

void ExhibitorIndexPainter::NewPage() {
  ClosePage();
  line_ = 0;
  if (options_.each_page && (options_.club_name || options_.show_date)) {
    line_ = 1;
    ClubLines();
  }
}

// The loop ends because chars drops by at least one each pass and stops at 1. Example: a
// 40-character piece that measures too wide is retried at min(40, its length) - 1 = 39. Trailing
// spaces are removed only for measuring; the piece returned keeps them.
SplitText ExhibitorIndexPainter::SplitFit(const QString& text, int chars, int px) const {
  const QFont font = Font(8, false);
  // Split_AtWidth counts characters as wide as "x"; a piece of wider letters is shortened
  // until it fits on paper.
  chars = std::max(chars, 1);
  for (;;) {
    const SplitText s = Tdmod::Split_AtWidth(text, chars);
    QString shown = s.line;
    while (shown.endsWith(u' ')) shown.chop(1);
    if (chars == 1 || TextWidth(font, shown) <= px) return s;
    chars = std::max(1, std::min(chars, static_cast<int>(s.line.size())) - 1);
  }
}

void ExhibitorIndexPainter::Owner(const OwnerBlock& owner, const QString* previous) {
  // This leaves room for a separation line and the key before the block starts; otherwise the
  // block moves to a new page first.
  if (line_ + 2 >= geo_.last_line) NewPage();
  if (StartsNewLetter(owner.key, previous)) {
    if (options_.separation == LetterSeparation::kLetters) {
      ++line_;
      const QString initial = owner.key.left(1).toUpper();
      Centred(Font(9, true), QStringLiteral("-- ") + initial + QStringLiteral(" --"));
    } else if (options_.separation == LetterSeparation::kBlankLine) {
      ++line_;
    }
  }
  ++line_;
  const QFont key_font = Font(8, options_.bold_names);
  // A key wider than the line goes on over more lines (wrapped for the narrower booklet half,
  // since a page break may change the side); the text then follows the last of them.
  int key_width = geo_.RightLimit(side_) - geo_.LeftMargin(side_);
  if (geo_.booklet)
    key_width =
        std::min(geo_.RightLimit(0) - geo_.LeftMargin(0), geo_.RightLimit(1) - geo_.LeftMargin(1));
  const QStringList key_lines =
      WrapToWidth(key_font, owner.ShownKey(options_.caps_names), key_width);
  for (qsizetype i = 0; i < key_lines.size(); ++i) {
    if (i > 0) {
      ++line_;
      // A key line past the last line goes to the next page, one line below its top or below the
      // repeated heading.
      if (line_ > geo_.last_line) {
        NewPage();
        ++line_;
      }
    }
    Draw(key_font, geo_.LeftMargin(side_), key_lines[i]);
  }
  const int left = geo_.LeftMargin(side_);
  const int right = geo_.RightLimit(side_);
  const QFont text_font = Font(8, false);
  const int w = std::max(1, TextWidth(text_font, QStringLiteral("x")));
  // The text starts one eighth of an inch after the end of the key's last line.
  const int column = left + TextWidth(key_font, key_lines.last()) + geo_.dpi / 8;
  const int first_room = geo_.booklet && side_ == 1 ? right - column : right - column - left;
  QString rest = owner.BodyText(options_.armbands);
  // No room for a character after the key: the text starts on the next line.
  if (first_room / w >= 1 && TextWidth(text_font, rest.left(1)) <= right - column) {
    const SplitText s = SplitFit(rest, first_room / w, right - column);
    Draw(text_font, column, s.line);
    rest = s.rest;
  }
  while (!rest.isEmpty()) {
    ++line_;
    if (line_ > geo_.last_line) {
      // The block goes on at the top of the next page; the owner is not repeated.
      NewPage();
      ++line_;
    }
    // Measured on the side it lands on: the booklet's halves differ in width.
    const int indent = geo_.LeftMargin(side_) + geo_.dpi / 2;
    const int limit = geo_.RightLimit(side_);
    const SplitText s = SplitFit(rest, (limit - indent) / w, limit - indent);
    Draw(text_font, indent, s.line);
    rest = s.rest;
  }
}

void ExhibitorIndexPainter::Print(const std::vector<OwnerBlock>& owners) {
  line_ = 1;
  ClubLines();
  ++line_;
  Centred(Font(14, true), kExhibitorIndexTitle);
  ++line_;
  const QString* previous = nullptr;
  for (const OwnerBlock& owner : owners) {
    Owner(owner, previous);
    previous = &owner.key;
  }
  // ending_ is set before the final ClosePage so that page gets its number but no cancel check and
  // no new sheet.
  ending_ = true;
  ClosePage();
}

ExhibitorIndexRunResult PrintExhibitorIndex(Tdmod& dm, QPagedPaintDevice& device, bool booklet,
                                            const ExhibitorIndexOptions& options,
                                            const std::function<bool()>& cancel, bool say_done,
                                            const std::function<void()>& discard) {
  // Owners and heading are read before the device is touched, so the table work happens outside
  // painting.
  const std::vector<OwnerBlock> owners = CollectOwners(dm);
  const ExhibitorIndexHeading heading = ReadExhibitorIndexHeading(dm);
  // The page size and orientation are set before begin() so that the first page already uses them.
  PrepareExhibitorIndexDevice(device, booklet);
  QPainter painter;
  if (!painter.begin(&device)) return ExhibitorIndexRunResult::kFailed;
  try {
    ExhibitorIndexPainter pages(painter, device, booklet, options, heading, cancel);
    pages.Print(owners);
  } catch (const ExhibitorIndexAborted&) {
    // discard runs while the painter is still active, letting the caller abort its printer's job
    // before end() is called.
    if (discard) discard();
    painter.end();
    ShowPlainMessage(QStringLiteral("Printing aborted"));
    if (say_done)
      MessageDlg(QString(), QStringLiteral("i"),
                 QStringLiteral("The print job did not finish printing"), QString());
    return ExhibitorIndexRunResult::kAborted;
  }
  // A painter that fails to end counts as kFailed, and the done message is not shown.
  if (!painter.end()) return ExhibitorIndexRunResult::kFailed;
  if (say_done)
    MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Data sent to Printer"),
               QString());
  return ExhibitorIndexRunResult::kDone;
}

}  // namespace bw
