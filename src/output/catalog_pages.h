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

#include <algorithm>
#include <functional>
#include <optional>

#include "output/catalog_options.h"
#include "output/catalog_walk.h"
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

// `base_points` sets the line height (0: Arial 10 full page, 8 booklet).
CatalogGeometry ComputeCatalogGeometry(int width, int height, int dpi_x, int dpi_y, bool booklet,
                                       bool no_page_numbers, int base_points = 0);

// The ring steward's check-in list: the booklet's pages on an Arial 9 grid, page numbers in
// Arial 8, its title at the top of the first page (and of every page when asked for), no day
// columns, nothing added between groups but before obedience groups, and score lines in Arial 9
// at the half's left margin.
struct StewardPageStyle {
  bool title_all_pages = true;  // "Print Steward List Title on all pages"
};
inline const QString kStewardListTitle = QStringLiteral("RING STEWARD'S CHECK-IN LIST");

// US Letter, portrait for the full page and landscape for the booklet, with no margins of the
// device's own (a printer with no paper choice would otherwise fall back to A4). Call before
// painting starts.
void PrepareCatalogDevice(QPagedPaintDevice& device, bool booklet);

// Places the walk's elements on pages. The painter must be active on the device.
//
// Beyond the line rules of each element, the pages are kept sound whatever the texts and spacing:
// nothing is drawn below the last usable line or past the column's right limit (headings and
// footers wrap, a dog's name shrinks), an entry that does not fit in the room left moves to the
// next page whole (or continues there when it is longer than a page), the headings of a group or
// class, money lines and footer day labels stay on the page of the first line after them, and no
// page is left without content.
class CatalogPagePainter : public LinePagePainter, public CatalogOutput {
 public:
  // `cancel`, when set, is asked before every new page; true stops the job with CatalogAborted.
  // With `steward` the pages are the steward list's (booklet implied).
  CatalogPagePainter(QPainter& painter, QPagedPaintDevice& device, bool booklet,
                     const CatalogOptions& options, const CatalogShowInfo& info,
                     std::function<bool()> cancel = {},
                     std::optional<StewardPageStyle> steward = std::nullopt);

  const CatalogGeometry& Geometry() const { return geo_; }
  // Pages closed so far (half pages in the booklet).
  int PagesClosed() const { return st_.pages_closed; }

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

 protected:
  void SaveLayoutState() override { saved_ = st_; }
  void RestoreLayoutState() override { st_ = saved_; }

 private:
  // An entry placed on one side: its columns and its text broken into lines.
  struct EntryPlan {
    int left = 0, right = 0, x1 = 0, x2 = 0;
    QFont name_font;
    QString name;
    QStringList pieces;  // first piece after the name, then one per further line
    QStringList rests;   // the text still to place before each piece
  };
  enum class Align { kLeft, kCentre };

  EntryPlan PlanEntry(const EntryLayoutText& entry, int side) const;
  // Lines an entry takes from its armband line down, on `side`.
  int EntryLines(const EntryLayoutText& entry, int side) const;
  // The next piece of `text`: Split_AtWidth at `chars` characters, shortened until it is no
  // wider than `pixels`.
  QStringList SplitPiece(const QFont& font, const QString& text, int chars, int pixels) const;

  void Draw(const QFont& font, int x, int line, const QString& text);
  // Draws `text` from the current line, wrapped to the column (from x to the right limit, or
  // centred); the current line ends on the last line drawn.
  void DrawColumn(const QFont& font, Align align, int x, const QString& text);
  int ColumnLines(const QFont& font, int x, const QString& text) const;
  // A line beyond the last usable one starts a new page (with the class heading "(Cont.)" when
  // `cont`).
  void Guard(bool cont);

  // Runs the deferred headings; starts a new page first when they would end the page, or would
  // not leave `need` lines below them for what follows.
  void KeepWithNext(const std::function<int()>& need);

  void FirstPage(const GroupHeadingTexts* headings, const QString& obed_heading);
  void NewPage();
  void ClosePage();
  void ClubLines();
  int ClubLineCount() const;
  // The lines at the top of a later page: the steward title (when on every page) and the club
  // lines (when on every page); their count.
  void PageHead();
  int PageHeadCount() const;
  // Font sizes of an entry's parts.
  int ArmbandPoints(const EntryLayoutText& e) const {
    return e.armband_points > 0 ? e.armband_points : entry_font_;
  }
  int NamePoints(const EntryLayoutText& e) const {
    return e.name_points > 0 ? e.name_points : entry_font_;
  }
  int TextPoints(const EntryLayoutText& e) const {
    return e.text_points > 0 ? e.text_points : entry_font_;
  }
  bool DayColumns(const EntryLayoutText& e) const { return info_.num_days > 1 && e.day_columns; }
  void VarietyHeadingLine(const QString& text);
  void GroupHeadingLine(const QString& text);
  void JudgeLine(const QString& text);
  void PrintClassHeading();
  void PrintObedHeading();
  void FooterLine(const QString& text);
  void ScoreLine(const QString& text);
  void ScoreBody(const ScoreBlockTexts& block, bool spaced);
  void ContinuationHeading();
  void DrawEntry(const EntryLayoutText& entry);
  // Marks what was printed last: a heading (kept with what follows) or not.
  void Printed(bool heading) { st_.heading_above = heading; }

  const CatalogOptions options_;
  const CatalogShowInfo& info_;
  std::function<bool()> cancel_;
  std::optional<StewardPageStyle> steward_;
  CatalogGeometry geo_;
  int entry_font_ = 10;  // armband, name and entry text: 10 (full page) or 8 (booklet)

  // The layout state (copied while measuring).
  struct State {
    int line = 200;  // beyond any page: the first group starts the first page
    int page_number = 1;
    int side = 0;
    int pages_closed = 0;
    int top_line = 1;        // first line below the club lines of this page
    int last_drawn = 0;      // the line text was last drawn on
    bool content = false;    // something is printed on this page
    bool sheet_due = false;  // the next drawing begins a new sheet
    bool club_due = false;   // the club lines of this page are drawn with its first content
    bool first_page_pending = true;
    bool continuation = false;
    bool heading_above = false;  // the last thing printed must stay with what follows
    SectionKind kind = SectionKind::kBreed;
    QString class_heading;
    QString obed_heading;
  };
  State st_;
  State saved_;
  bool document_ending_ = false;
  // Headings that cannot keep their first line even on a page of their own are printed with at
  // most one blank line between them (tight_), measured with the least entry step (min_step_).
  bool tight_ = false;
  bool min_step_ = false;
  int ClassSpacing() const {
    return tight_ ? std::min(options_.class_lines, 1) : options_.class_lines;
  }
  bool measured_break_ = false;
  bool drawn_before_break_ = false;
};

}  // namespace bw
