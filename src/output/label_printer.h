// The label engine (TTzPrintLabel): prints a designed label once per record of a table (or a
// given number of times with no table), row by row on sheets of label stock, from any start
// position of the first sheet. It paints on the QPagedPaintDevice it is handed (a QPdfWriter,
// or a QPrinter chosen by a screen) and sets that device's page itself: the stock's paper,
// orientation and, for continuous stock, one row per page.
//
// Designs are drawn in screen units of 96 to the inch; placement on the page is computed in
// tenths of a millimetre and converted to the device's own resolution, so a label lands where
// the stock says within a tenth of a millimetre.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "output/label_stocks.h"

class QPagedPaintDevice;
class QPainter;
class TTzDbf;

namespace bw {

// Before-print results: the engine proposes one, the handler may replace it. Any other value
// uses the position but leaves the label blank.
inline constexpr uint8_t kLabelPrint = 0;
inline constexpr uint8_t kLabelSkip = 1;
inline constexpr uint8_t kLabelStop = 2;
inline constexpr uint8_t kLabelBlank = 3;

enum class LabelElementKind {
  kStatic,      // TTzLabel: a caption
  kField,       // TTzText: the display text of one field of the current record
  kExpression,  // TTzTextExpr: an expression on the current record, trailing blanks removed
  kShape,       // a rectangle, rounded rectangle, ellipse or line
};

enum class LabelShape { kRectangle, kRoundRect, kEllipse, kHorizontalLine };

struct LabelElement {
  LabelElementKind kind = LabelElementKind::kStatic;
  QString name;  // for finding it again ("amount")
  QRectF box;    // position and size on the label, screen units (96 to the inch)
  QFont font;    // see LabelFont()
  QColor color = Qt::black;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  bool visible = true;
  // The box grows to the text's width and height (static text laid out "auto-sized").
  bool auto_size = false;
  // Text wider than the box is drawn in a smaller size of the same font (down to 60 % of it)
  // so that it still fits; only what is wider still is cut at the box.
  bool shrink_to_fit = false;
  QString text;        // static caption
  QString field;       // field name
  QString expression;  // expression text
  // Expression text: may change the value before it is drawn.
  std::function<void(QString& text)> on_update_text;
  double angle = 0;     // degrees, counter-clockwise, about the box's top-left corner
  bool shadow = false;  // grey copy one unit down and right
  LabelShape shape = LabelShape::kRectangle;
  double pen_width = 1;  // screen units
};

// Arial (Liberation Sans) with a character height of `height` screen units.
QFont LabelFont(double height, bool bold = false);
// The same font given in points ("Arial 8").
QFont LabelFontPoints(double points, bool bold = false);

// What a job did.
struct LabelJobResult {
  int labels = 0;   // positions used (printed or blank)
  int records = 0;  // records (or copies runs) counted done
  int pages = 0;
  bool aborted = false;  // the user stopped it
};

class TTzPrintLabel {
 public:
  TTzPrintLabel();
  ~TTzPrintLabel();
  TTzPrintLabel(const TTzPrintLabel&) = delete;
  TTzPrintLabel& operator=(const TTzPrintLabel&) = delete;

  TLabelPage& LabelSelection() { return page_; }
  const TLabelPage& LabelSelection() const { return page_; }

  // The table whose records are printed from its current position; null for none.
  // REQUIRES: the table outlives the jobs that use it.
  void SetDataSource(TTzDbf* table) { data_ = table; }
  TTzDbf* DataSource() const { return data_; }

  // Default font of the design (used by elements added without one).
  QFont Font = LabelFont(11);
  QColor Color = Qt::white;

  std::vector<LabelElement>& Elements() { return elements_; }
  // Adds an element and returns it (the reference stays valid until the next Add).
  LabelElement& Add(LabelElement element);
  LabelElement& AddStatic(const QString& name, const QRectF& box, const QFont& font,
                          const QString& text);
  LabelElement& AddField(const QString& name, const QRectF& box, const QFont& font,
                         const QString& field);
  LabelElement& AddExpression(const QString& name, const QRectF& box, const QFont& font,
                              const QString& expression);
  // The element with that name; null when none.
  LabelElement* Element(const QString& name);

  // Called before each label position with the proposed result, which the handler may change.
  std::function<void(TTzPrintLabel&, uint8_t& result)> OnBeforePrint;
  // Called after each label position.
  std::function<void(TTzPrintLabel&)> OnAfterPrint;

  // Runs one job onto `device` (it must not have an active painter). Start row and column
  // outside 1..Down / 1..Across, and copies below 1, mean 1. With `centre` the label block is
  // placed relative to the middle of the printable area instead of the paper's corner.
  // A second call while a job runs returns at once with an empty result.
  LabelJobResult Print(QPagedPaintDevice& device, int start_row, int start_col, bool centre,
                       int copies);

  // Asks the running job to stop at the next label (the user's Cancel); the result says
  // aborted.
  void Abort() { abort_ = true; }
  bool Printing() const { return printing_; }

  // Print position state while a job runs.
  int CurrentRow() const { return row_; }
  int CurrentColumn() const { return col_; }
  int RecordsPrinted() const { return records_; }
  int SheetCount() const { return sheet_; }

  // Texts an element shows on the current record (what Print would draw), for previews and
  // tests.
  QString ElementText(const LabelElement& element);
  // Draws the design with its top-left corner at the painter's origin, one logical unit = one
  // screen unit (a sample label on screen).
  void DrawLabel(QPainter& painter);

  static QString InvalidExpressionText() { return QStringLiteral("Invalid Expression"); }

 private:
  void DrawElement(QPainter& painter, const LabelElement& e);
  void PrepareExpressions();
  bool AtEnd() const;
  void Advance();

  TLabelPage page_;
  TTzDbf* data_ = nullptr;
  std::vector<LabelElement> elements_;
  bool printing_ = false;
  bool abort_ = false;
  int row_ = 0, col_ = 0, records_ = 0, sheet_ = 0;
  struct Compiled;
  std::vector<std::unique_ptr<Compiled>> compiled_;  // one per element, during a job
};

}  // namespace bw
