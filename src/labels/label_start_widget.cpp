/*
 * Builds the start-position grid as a QButtonGroup of checkable tool buttons, laid out row by row,
 * and a widget that paints one label at its real size. Each button's group id is its label number,
 * so Row and Column come from the checked id through StartRowOf and StartColOf. The sample widget
 * holds a reference to its printer, so that printer must outlive it, and it takes both the stock
 * size and the drawing from it.
 */
#include "labels/label_start_widget.h"

#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

#include "labels/label_jobs.h"
#include "output/label_printer.h"

namespace bw {

LabelStartWidget::LabelStartWidget(int count, int across, QWidget* parent) : QWidget(parent) {
  // The layout is made once here; Reset finds it again through layout() each time it rebuilds.
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  Reset(count, across);
}

void LabelStartWidget::Reset(int count, int across) {
  // Clamped to at least 1 so the division and modulo in StartRowOf and StartColOf never divide by
  // zero.
  across_ = std::max(1, across);
  // Buttons leave the group before they are deleted, so their ids can be given out again below.
  for (QAbstractButton* b : group_.buttons()) {
    group_.removeButton(b);
    delete b;
  }
  auto* grid = static_cast<QGridLayout*>(layout());
  for (int n = 1; n <= count; ++n) {
    auto* b = new QToolButton(this);
    b->setText(QString::number(n));
    b->setObjectName(QStringLiteral("startButton%1").arg(n));
    b->setCheckable(true);
    // Stocks wider than 3 across get narrower buttons, e.g. the 4-across grid of 80-per-sheet
    // return labels.
    b->setMinimumWidth(across_ > 3 ? 28 : 44);
    group_.addButton(b, n);
    // Worked example, 3 across: button 5 gives row (4/3)+1 = 2 and column 4%3+1 = 2, placed at
    // 0-based grid cell (1, 1).
    grid->addWidget(b, StartRowOf(n, across_) - 1, StartColOf(n, across_) - 1);
  }
  Choose(1);
}

void LabelStartWidget::Choose(int button) {
  if (QAbstractButton* b = group_.button(button)) b->setChecked(true);
}

int LabelStartWidget::Button() const {
  // checkedId is -1 when no button is checked, e.g. after Reset with a count of 0, so the result
  // falls back to 1.
  return std::max(1, group_.checkedId());
}
int LabelStartWidget::Row() const {
  return StartRowOf(Button(), across_);
}
int LabelStartWidget::Column() const {
  return StartColOf(Button(), across_);
}

LabelSampleWidget::LabelSampleWidget(TTzPrintLabel& printer, QWidget* parent)
    : QWidget(parent), printer_(printer) {
  setObjectName(QStringLiteral("sampleLabel"));
}

QSize LabelSampleWidget::sizeHint() const {
  const TLabelPage& g = printer_.LabelSelection();
  // Pixels per design unit, taking 254 units to the inch: a width of 700 at 96 dpi gives 264
  // pixels, plus 2 for the frame.
  const double k = logicalDpiX() / 254.0;
  return {static_cast<int>(g.Width * k) + 2, static_cast<int>(g.Height * k) + 2};
}

void LabelSampleWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QSize s = sizeHint();
  // The card is drawn at sizeHint and not at the widget's actual size, so any extra area is left
  // unpainted.
  painter.fillRect(QRect(QPoint(0, 0), s - QSize(1, 1)), Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRoundedRect(QRect(QPoint(0, 0), s - QSize(1, 1)), 6, 6);
  printer_.DrawLabel(painter);
}

}  // namespace bw
