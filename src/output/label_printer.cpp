/*
 * Draws label designs on a paged device. A TTzPrintLabel keeps elements (static text, table field,
 * compiled expression, shape) placed in screen units of 96 to the inch. Print steps through the
 * bound table's records, fills the stock's grid across then down, and starts a new page when rows
 * run out. PrepareExpressions compiles expressions once per job into compiled_, indexed like
 * elements_, and ElementText uses them only while printing_ is set; outside a job each draw
 * compiles its own. OnBeforePrint can skip or stop a label and abort_ ends the job, while row,
 * column, sheet and record count are members updated as the job runs.
 */
#include "output/label_printer.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "storage/engine_error.h"
#include "storage/expression.h"
#include "storage/table.h"

namespace bw {

struct TTzPrintLabel::Compiled {
  std::unique_ptr<tz::CompiledExpr> expr;  // null: invalid
};

// Height 16 gives 12 points.
QFont LabelFont(double height, bool bold) {
  // A character height in screen units (96 to the inch) is that many 1/96 inch: 3/4 point each.
  return LabelFontPoints(height * 72.0 / 96.0, bold);
}

QFont LabelFontPoints(double points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

TTzPrintLabel::TTzPrintLabel() = default;
TTzPrintLabel::~TTzPrintLabel() = default;

// The returned reference points into a vector, so a later Add can move the element and leave it
// dangling.
LabelElement& TTzPrintLabel::Add(LabelElement element) {
  elements_.push_back(std::move(element));
  return elements_.back();
}

LabelElement& TTzPrintLabel::AddStatic(const QString& name, const QRectF& box, const QFont& font,
                                       const QString& text) {
  LabelElement e;
  e.kind = LabelElementKind::kStatic;
  e.name = name;
  e.box = box;
  e.font = font;
  e.text = text;
  return Add(std::move(e));
}

LabelElement& TTzPrintLabel::AddField(const QString& name, const QRectF& box, const QFont& font,
                                      const QString& field) {
  LabelElement e;
  e.kind = LabelElementKind::kField;
  e.name = name;
  e.box = box;
  e.font = font;
  e.field = field;
  return Add(std::move(e));
}

LabelElement& TTzPrintLabel::AddExpression(const QString& name, const QRectF& box,
                                           const QFont& font, const QString& expression) {
  LabelElement e;
  e.kind = LabelElementKind::kExpression;
  e.name = name;
  e.box = box;
  e.font = font;
  e.expression = expression;
  return Add(std::move(e));
}

// The first element with that name, or null when none has it.
LabelElement* TTzPrintLabel::Element(const QString& name) {
  for (LabelElement& e : elements_)
    if (e.name == name) return &e;
  return nullptr;
}

namespace {

// Strips trailing spaces and NUL bytes from stored field text.
QString TrimRight(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return QString::fromStdString(text.substr(0, n));
}

// Compile errors become null, which ElementText shows as the invalid-expression text.
std::unique_ptr<tz::CompiledExpr> CompileOrNull(const QString& text, const TTzDbf& table) {
  try {
    return tz::CompiledExpr::Compile(text.toStdString(), table);
  } catch (const tz::EngineException&) {
    return nullptr;
  }
}

}  // namespace

QString TTzPrintLabel::ElementText(const LabelElement& e) {
  switch (e.kind) {
    case LabelElementKind::kStatic:
      return e.text;
    case LabelElementKind::kShape:
      return {};
    case LabelElementKind::kField: {
      // Field text is empty without an active table, for an unknown field, or when the table has
      // no records.
      if (!data_ || !data_->Active() || data_->FieldNo(e.field.toStdString()) < 1) return {};
      if (data_->IsEof() && data_->RecordCount() == 0) return {};
      return TrimRight(data_->GetFieldText(e.field.toStdString())).trimmed();
    }
    case LabelElementKind::kExpression: {
      QString text = InvalidExpressionText();
      if (data_ && data_->Active()) {
        const tz::CompiledExpr* expr = nullptr;
        std::unique_ptr<tz::CompiledExpr> local;
        // The element's position in elements_ picks its compiled slot, so `e` must be an element
        // of elements_ itself, not a copy.
        const size_t i = static_cast<size_t>(&e - elements_.data());
        // During a job the compiled expression is reused; otherwise it is compiled for this one
        // call.
        if (printing_ && i < compiled_.size()) {
          expr = compiled_[i]->expr.get();
        } else {
          local = CompileOrNull(e.expression, *data_);
          expr = local.get();
        }
        if (expr) text = TrimRight(tz::ValueToText(expr->Evaluate(*data_), data_->ExprCodePage()));
      }
      // The handler can rewrite the text before it is drawn.
      if (e.on_update_text) e.on_update_text(text);
      return text;
    }
  }
  return {};
}

// One slot per element, null for those that are not expressions, so indexes match elements_.
void TTzPrintLabel::PrepareExpressions() {
  compiled_.clear();
  for (const LabelElement& e : elements_) {
    auto c = std::make_unique<Compiled>();
    if (e.kind == LabelElementKind::kExpression && data_ && data_->Active())
      c->expr = CompileOrNull(e.expression, *data_);
    compiled_.push_back(std::move(c));
  }
}

void TTzPrintLabel::DrawElement(QPainter& painter, const LabelElement& e) {
  if (!e.visible) return;
  // Logical units are device pixels; designs are in screen units of 96 to the inch.
  const double k = painter.device()->logicalDpiX() / 96.0;
  QRectF rect(e.box.topLeft() * k, e.box.size() * k);
  painter.save();
  painter.translate(rect.topLeft());
  if (e.angle != 0) painter.rotate(-e.angle);
  rect.moveTopLeft({0, 0});
  if (e.kind == LabelElementKind::kShape) {
    painter.setClipRect(rect);
    QPen pen(e.color);
    pen.setWidthF(e.pen_width * k);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen, so the stroke stays inside the clip.
    const double half = e.pen_width * k / 2;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    switch (e.shape) {
      case LabelShape::kRectangle:
        painter.drawRect(inner);
        break;
      case LabelShape::kRoundRect:
        painter.drawRoundedRect(inner, 8 * k, 8 * k);
        break;
      case LabelShape::kEllipse:
        painter.drawEllipse(inner);
        break;
      case LabelShape::kHorizontalLine:
        painter.drawLine(QPointF(0, rect.height() / 2), QPointF(rect.width(), rect.height() / 2));
        break;
    }
    painter.restore();
    return;
  }
  const QString text = ElementText(e);
  QFont font = e.font;
  // A text 200 pixels wide in a 150-pixel box is scaled by 0.735; the factor never drops below
  // 0.6.
  if (e.shrink_to_fit && !e.auto_size && !text.isEmpty()) {
    painter.setFont(font);
    const double wide = painter.boundingRect(QRectF(), Qt::TextSingleLine, text).width();
    if (wide > rect.width() && font.pointSizeF() > 0) {
      // A little under the exact ratio: glyph sizes do not scale perfectly with the font.
      const double scale = std::max(0.6, rect.width() / wide * 0.98);
      font.setPointSizeF(font.pointSizeF() * scale);
    }
  }
  painter.setFont(font);
  Qt::Alignment align = e.alignment;
  if (!(align & Qt::AlignVertical_Mask)) align |= Qt::AlignTop;
  // An auto-sized box fits the text at the design font, so shrinking never applies to it.
  if (e.auto_size) {
    const QFontMetricsF fm(e.font, painter.device());
    rect.setSize({fm.horizontalAdvance(text) + 1, fm.height()});
  }
  // Text stays inside its box: a long name is cut at the box, never drawn over its neighbour.
  painter.setClipRect(rect.adjusted(-0.5, -0.5, 0.5, 0.5));
  const int flags = static_cast<int>(align) | Qt::TextSingleLine;
  if (e.shadow) {
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(rect.translated(k, k), flags, text);
  }
  painter.setPen(e.color);
  painter.drawText(rect, flags, text);
  painter.restore();
}

void TTzPrintLabel::DrawLabel(QPainter& painter) {
  // Outside a job, a draw compiles the expressions and drops them afterwards.
  const bool own = compiled_.empty();
  if (own) PrepareExpressions();
  for (const LabelElement& e : elements_) DrawElement(painter, e);
  if (own && !printing_) compiled_.clear();
}

// Needs data_ set; Print calls it only when it is.
bool TTzPrintLabel::AtEnd() const {
  return !data_->Active() || data_->IsEof();
}

void TTzPrintLabel::Advance() {
  if (data_ && data_->Active()) data_->Next();
}

LabelJobResult TTzPrintLabel::Print(QPagedPaintDevice& device, int start_row, int start_col,
                                    bool centre, int copies) {
  LabelJobResult result;
  // A Print call made during a job returns an empty result.
  if (printing_) return result;
  printing_ = true;
  abort_ = false;

  const TLabelPage& g = page_;
  const int across = std::max(1, g.Across());
  const int down = std::max(1, g.Down());
  // A start row or column outside the grid starts at 1.
  row_ = start_row >= 1 && start_row <= down ? start_row : 1;
  col_ = start_col >= 1 && start_col <= across ? start_col : 1;
  if (copies < 1) copies = 1;
  records_ = 0;
  sheet_ = 1;

  // The page: the stock's paper (turned for an envelope), one row per page on continuous stock.
  const bool landscape = g.Landscape();
  // An envelope takes its narrower side as the width and its longer side as the height.
  const int paper_w = g.Envelope() ? std::min(g.PaperWidth, g.PaperHeight) : g.PaperWidth;
  // On continuous stock each page is one row, one vertical pitch high.
  const int paper_h = g.Continuous() ? g.VerticalPitch()
                      : g.Envelope() ? std::max(g.PaperWidth, g.PaperHeight)
                                     : g.PaperHeight;
  QPageSize size = g.PaperType == 1 && !g.Continuous()
                       ? QPageSize(QPageSize::Letter)
                       : QPageSize(QSizeF(paper_w / 10.0, paper_h / 10.0), QPageSize::Millimeter,
                                   QString(), QPageSize::ExactMatch);
  const QPageLayout::Orientation orientation =
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!device.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0)))) {
    // A printer may refuse zero margins: keep its own and place by its unprintable offsets.
    device.setPageSize(size);
    device.setPageOrientation(orientation);
  }

  PrepareExpressions();
  QPainter painter;
  int copies_left = copies;
  bool page_due = false;
  // k is dpi / 254: about 2.36 pixels per tenth of a millimetre at 600 dpi.
  double x0 = 0, y0 = 0, k = 0;  // origin in device pixels; pixels per tenth of a millimetre

  for (;;) {
    // Without a table the job never reaches an end; it stops through the handler, or after one
    // record's copies when there is no handler.
    const bool at_end = data_ != nullptr && AtEnd();
    uint8_t answer = at_end || abort_ ? kLabelStop : kLabelPrint;
    if (OnBeforePrint) OnBeforePrint(*this, answer);
    // Nothing can be printed past the end of the table; a handler that answered otherwise
    // would otherwise never let the job end.
    if (abort_ || at_end) answer = kLabelStop;
    if (answer == kLabelStop) break;
    // A skip uses no cell: it restarts the copies and moves to the next record.
    if (answer == kLabelSkip) {
      copies_left = copies;
      if (data_) {
        Advance();
        continue;
      }
      if (!OnBeforePrint) break;
      continue;
    }

    if (!painter.isActive()) {
      // The painter starts at the first label, so a job stopped before it opens no page; if it
      // cannot start, the job ends.
      if (!painter.begin(&device)) break;
      result.pages = 1;
      const QPageLayout layout = device.pageLayout();
      k = device.logicalDpiX() / 254.0;
      const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
      const QRectF full = layout.fullRect(QPageLayout::Millimeter);
      // The painter's origin is the printable area's corner: take the unprintable offsets off,
      // or with centring place the block by the middle of the printable area.
      const double off_left = paint.left() * 10, off_top = paint.top() * 10;
      // Centring shifts the block by half the difference between the printable and full page
      // widths.
      x0 = centre ? g.Left + (paint.width() - full.width()) * 10 / 2 : g.Left - off_left;
      y0 = g.Top - off_top;
    } else if (page_due) {
      // A new page starts only when a label is due on it, so no blank page trails the job.
      device.newPage();
      ++result.pages;
    }
    page_due = false;

    const double x = x0 + (col_ - 1) * g.HorizontalPitch();
    // On continuous stock every row is at the top of its own page.
    const double y = g.Continuous() ? y0 : y0 + (row_ - 1) * g.VerticalPitch();
    if (answer == kLabelPrint) {
      painter.save();
      painter.translate(x * k, y * k);
      for (const LabelElement& e : elements_) DrawElement(painter, e);
      painter.restore();
    }
    // An answer that is neither print, skip nor stop still takes its cell and is counted, but
    // draws nothing.
    ++result.labels;

    if (OnAfterPrint) OnAfterPrint(*this);
    if (abort_) break;

    // Each record is printed `copies` times before the next: copies 3 fills three cells with one
    // record.
    if (--copies_left == 0) {
      copies_left = copies;
      ++records_;
      if (data_) {
        Advance();
      } else if (!OnBeforePrint) {
        break;
      }
    }
    if (++col_ > across) {
      col_ = 1;
      ++row_;
      // Continuous stock starts a page for each row.
      if (g.Continuous()) page_due = true;
    }
    if (row_ > down) {
      row_ = 1;
      ++sheet_;
      page_due = true;
    }
  }
  if (painter.isActive()) painter.end();
  result.records = records_;
  result.aborted = abort_;
  // Cleared so that draws after the job compile their own expressions.
  compiled_.clear();
  printing_ = false;
  return result;
}

}  // namespace bw
