// The printed exhibitor index: full page (portrait, one page per sheet) or booklet (landscape,
// two half pages per sheet like the catalog booklet), on lines of the Arial 8 grid.
//
// Each owner's block is the key (bold when chosen) and after it the address and entries, broken
// into lines that continue indented under the key; a block that reaches the foot of the page
// continues on the next one. "Page n" stands at the foot of every page.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "catalog/exhibitor_index.h"
#include "data/data_module.h"
#include "output/page_painter.h"

class QPainter;
class QPagedPaintDevice;

namespace bw {

// Thrown out of a page break when the cancel check says the user stopped the job (Esc).
struct ExhibitorIndexAborted {};

// The page geometry of the index for a printable area of width x height pixels at dpi.
struct ExhibitorIndexGeometry {
  bool booklet = false;
  int width = 0, height = 0, dpi = 0;
  int font_height = 0;  // Arial 8
  int line_height = 0;  // font height + half of it
  int top_margin = 0;   // full page: dpi div 2; booklet: dpi div 4
  // page height div line height - 4, and never a line whose text would reach the page number.
  int last_line = 0;

  // Side 0 is the full page or the booklet's left half, side 1 the right half.
  int LeftMargin(int side) const;
  int RightLimit(int side) const;
  int LineY(int line) const { return line * line_height + top_margin; }
  int PageNumberY() const;
};

ExhibitorIndexGeometry ComputeExhibitorIndexGeometry(int width, int height, int dpi, bool booklet);

// US Letter, portrait for the full page and landscape for the booklet, without device margins.
void PrepareExhibitorIndexDevice(QPagedPaintDevice& device, bool booklet);

class ExhibitorIndexPainter : public LinePagePainter {
 public:
  // The painter must be active on the device. `cancel`, when set, is asked before every new
  // page; true stops the job with ExhibitorIndexAborted.
  ExhibitorIndexPainter(QPainter& painter, QPagedPaintDevice& device, bool booklet,
                        const ExhibitorIndexOptions& options, const ExhibitorIndexHeading& heading,
                        std::function<bool()> cancel = {});

  // The whole index: first page heading, the owners, the last page closed.
  void Print(const std::vector<OwnerBlock>& owners);

  const ExhibitorIndexGeometry& Geometry() const { return geo_; }
  // Pages closed so far (half pages in the booklet).
  int PagesClosed() const { return pages_closed_; }

 private:
  // The next piece of `text`: Split_AtWidth at `chars` characters, shortened until it is no
  // wider than `px` in Arial 8.
  SplitText SplitFit(const QString& text, int chars, int px) const;
  void Draw(const QFont& font, int x, const QString& text);
  void Centred(const QFont& font, const QString& text);
  void ClubLines();
  void NewPage();
  void ClosePage();
  void Owner(const OwnerBlock& owner, const QString* previous);

  ExhibitorIndexOptions options_;
  ExhibitorIndexHeading heading_;
  std::function<bool()> cancel_;
  ExhibitorIndexGeometry geo_;
  int line_ = 0;
  int side_ = 0;
  int page_number_ = 1;
  int pages_closed_ = 0;
  bool sheet_due_ = false;
  bool ending_ = false;
};

enum class ExhibitorIndexRunResult {
  kDone,     // every owner went out
  kAborted,  // stopped between pages by the cancel check
  kFailed,   // the device could not be painted on
};

// One print run: the owners of the open show (CollectOwners) onto `device`, set here to US
// Letter in the version's orientation. `cancel` is asked before each new page; a stopped job
// says "Printing aborted", calls `discard` (a screen aborts its printer's job there) and, when
// `say_done`, "The print job did not finish printing"; a finished one, when `say_done`, says
// "All Data sent to Printer".
// REQUIRES: the show is open in TzDbf1 with its index.
ExhibitorIndexRunResult PrintExhibitorIndex(Tdmod& dm, QPagedPaintDevice& device, bool booklet,
                                            const ExhibitorIndexOptions& options,
                                            const std::function<bool()>& cancel = {},
                                            bool say_done = true,
                                            const std::function<void()>& discard = {});

}  // namespace bw
