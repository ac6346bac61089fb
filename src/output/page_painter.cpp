#include "output/page_painter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bw {

LineGrid ComputeLineGrid(int points, int dpi_y) {
  LineGrid g;
  g.font_height = static_cast<int>(std::lround(std::abs(points * dpi_y / 72.0)));
  g.line_height = std::max(1, g.font_height + (4 * g.font_height) / 8);
  g.top_margin = dpi_y / 4;
  return g;
}

LinePagePainter::LinePagePainter(QPainter& painter, QPagedPaintDevice& device)
    : painter_(painter), device_(device) {
  painter_.setPen(Qt::black);
}

QFont LinePagePainter::Font(int points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

int LinePagePainter::TextWidth(const QFont& font, const QString& text) const {
  return QFontMetrics(font, &device_).horizontalAdvance(text);
}

int LinePagePainter::Ascent(const QFont& font) const {
  return QFontMetrics(font, &device_).ascent();
}

void LinePagePainter::DrawAt(const QFont& font, int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  painter_.setFont(font);
  // Positions name the text's top-left corner; Qt draws from the baseline.
  painter_.drawText(x, y + Ascent(font), text);
}

void LinePagePainter::DrawCentredAt(const QFont& font, int left, int right, int y,
                                    const QString& text) {
  DrawAt(font, left + (right - left - TextWidth(font, text)) / 2, y, text);
}

QString LinePagePainter::FitWidth(const QFont& font, const QString& text, int width) const {
  const QFontMetrics metrics(font, &device_);
  int n = static_cast<int>(text.size());
  while (n > 1 && metrics.horizontalAdvance(text.left(n)) > width) --n;
  return text.left(n);
}

}  // namespace bw
