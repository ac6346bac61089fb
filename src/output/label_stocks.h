// The label stock catalog (papers and Avery-style stocks, TLabelFormsDesc) and the page geometry
// every label printer carries (TLabelPage). All lengths are whole tenths of a millimetre (254 to
// the inch).
//
// The catalog is compiled into the program as two tables (label_papers.tsv, label_stocks.tsv,
// made by tools/make_label_stocks.py) and read once per run. A stock whose dimensions are not
// known is listed but unavailable: it cannot be chosen.
#pragma once

#include <QString>

#include <vector>

namespace bw {

struct LabelPaper {
  QString name;
  int code = 0;    // printer paper number; continuous stock: minus the width
  int width = 0;   // tenths of a millimetre
  int height = 0;  // -1 roll, 0 fanfold
};

struct LabelStock {
  QString name;  // "5160=Address"
  int paper_code = 0;
  int top = 0, left = 0;         // margins to the first row / column
  int v_pitch = 0, h_pitch = 0;  // row to row, column to column
  int height = 0, width = 0;     // label size
  int across = 0, down = 0;      // labels per row, rows per sheet
  bool available = false;        // false: dimensions unknown, the stock cannot be chosen
  QString source;                // "builtin", "glabels <maker> <part>" or "none"
  // The stock number, the name before "=" ("5160").
  QString Number() const;
};

// Kind of a paper: 0 unknown code, 1 sheet, 2 continuous, 3 envelope.
enum class PaperKind { kUnknown = 0, kSheet = 1, kContinuous = 2, kEnvelope = 3 };

class TLabelFormsDesc {
 public:
  // The catalog of the program's resources, loaded on first use. Aborts the program when the
  // compiled-in tables are damaged (a build fault, never user data).
  static const TLabelFormsDesc& Instance();

  // ---- Papers (47) ----
  int PaperCount() const { return static_cast<int>(papers_.size()); }
  // REQUIRES: 0 <= index < PaperCount().
  const LabelPaper& Paper(int index) const { return papers_[static_cast<size_t>(index)]; }
  // Index of the first paper with `code`; -1 when none. Codes are not unique (a roll and a
  // fanfold share one): the first wins.
  int PaperIndexByCode(int code) const;
  // Width and height of the first paper with `code`; 0 x 0 when none.
  void PaperSizeByCode(int code, int* width, int* height) const;
  PaperKind PaperKindByIndex(int index) const;
  PaperKind PaperKindByCode(int code) const;

  // ---- Stocks (401); the index is the form type ----
  int StockCount() const { return static_cast<int>(stocks_.size()); }
  // REQUIRES: 0 <= form_type < StockCount().
  const LabelStock& Stock(int form_type) const { return stocks_[static_cast<size_t>(form_type)]; }
  // Form type of a stock given by its full name ("5160=Address"), its number ("5160") or its
  // form type as digits ("14"); case and surrounding blanks ignored; the first match wins.
  // -1 when nothing matches.
  int FindStock(const QString& name) const;

  // Reads the two tables; false with a reason when they are malformed. Public for tests.
  static bool Parse(const QByteArray& papers_tsv, const QByteArray& stocks_tsv,
                    TLabelFormsDesc* out, QString* error);

 private:
  std::vector<LabelPaper> papers_;
  std::vector<LabelStock> stocks_;
};

// Units a length can be read in: factor pairs applied to tenths of a millimetre.
enum class LabelUnit {
  kTenthMm = 0,        // 1/1
  kHundredthInch = 1,  // 100/254
  kPoint = 2,          // 72/254
  kTwip = 3,           // 1440/254
  kScreen = 4,         // 96/254: screen units of 96 to the inch, in which designs are drawn
};

// A length in tenths of a millimetre converted to `unit` (exact, not rounded).
double ConvertLength(int tenths_mm, LabelUnit unit);
// The other way: `value` in `unit` as tenths of a millimetre, rounded to the nearest.
int ToTenthsMm(double value, LabelUnit unit);

// Page geometry of a label printer. Stored values are public fields; derived values are
// computed from them on each call.
class TLabelPage {
 public:
  // Starts from stock 0, "(Custom)".
  TLabelPage();

  int FormType = 0;   // stock the values came from; 0 for a custom design
  int Dimension = 1;  // unit the design dialog shows (LabelUnit as a number)
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // margins around the block of labels
  int Width = 0, Height = 0;                     // label size
  int Horizontal = 0, Vertical = 0;              // gaps between neighbouring labels
  int PaperType = 0;                             // paper code
  int PaperWidth = 0, PaperHeight = 0;

  // Takes paper, label size, margins and gaps from a catalog stock. False (nothing changed)
  // when the form type is out of range or the stock is unavailable.
  bool SetFormType(int form_type);
  // Sets the paper code and size from the catalog (0 x 0 when the code is unknown).
  void SetPaper(int paper_code);

  int HorizontalPitch() const { return Width + Horizontal; }
  int VerticalPitch() const { return Height + Vertical; }
  // Labels across: starting at Left and stepping by the pitch, how many right edges stay
  // within the frame width - Right. A pitch below 1 counts one label at most (a single column
  // written with a zero pitch would otherwise never end).
  int Across() const;
  // Rows: the same down the frame; 1 on continuous stock.
  int Down() const;
  int LabelsPerSheet() const { return Across() * Down(); }
  bool Continuous() const { return PaperHeight < 1; }
  bool Envelope() const;
  bool Landscape() const;
  // The page the labels are laid out on, in tenths of a millimetre: the paper, turned for an
  // envelope (fed long edge first, so its labels count along the long side); on continuous
  // stock one row: paper width by the vertical pitch.
  int FrameWidth() const;
  int FrameHeight() const;

  // Any stored length in another unit, e.g. Convert(Left, LabelUnit::kScreen).
  static double Convert(int tenths_mm, LabelUnit unit) { return ConvertLength(tenths_mm, unit); }

 private:
  static int Count(int start, int size, int pitch, int limit);
};

}  // namespace bw
