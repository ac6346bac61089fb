#include "output/page_painter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bw {

namespace {

int PixelSize(double points) {
  return std::max(1, static_cast<int>(std::lround(points * kLayoutDpi / 72.0)));
}

}  // namespace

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
  area_ = device_.pageLayout().paintRectPixels(kLayoutDpi);
  // Positions are layout pixels; the device may have any resolution.
  const double sx = device_.logicalDpiX() / static_cast<double>(kLayoutDpi);
  const double sy = device_.logicalDpiY() / static_cast<double>(kLayoutDpi);
  painter_.scale(sx, sy);
}

QFont LinePagePainter::Font(int points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(PixelSize(points));
  font.setBold(bold);
  // Unhinted glyphs measure the same on every device.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QFont LinePagePainter::FontToFit(double points, double min_points, bool bold, const QString& text,
                                 int width) const {
  QFont font = Font(static_cast<int>(points), bold);
  for (double p = points; p >= min_points; p -= 0.5) {
    font.setPixelSize(PixelSize(p));
    if (TextWidth(font, text) <= width) return font;
  }
  font.setPixelSize(PixelSize(min_points));
  return font;
}

int LinePagePainter::TextWidth(const QFont& font, const QString& text) const {
  // Rounded up: a text measured to fit never reaches past its limit.
  return static_cast<int>(std::ceil(QFontMetricsF(font, &device_).horizontalAdvance(text)));
}

int LinePagePainter::Ascent(const QFont& font) const {
  return static_cast<int>(std::lround(QFontMetricsF(font, &device_).ascent()));
}

void LinePagePainter::DrawAt(const QFont& font, int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  if (measuring_) {
    measured_drawing_ = true;
    return;
  }
  painter_.setFont(font);
  // Positions name the text's top-left corner; Qt draws from the baseline.
  painter_.drawText(QPointF(x, y + Ascent(font)), text);
}

void LinePagePainter::DrawCentredAt(const QFont& font, int left, int right, int y,
                                    const QString& text) {
  DrawAt(font, left + (right - left - TextWidth(font, text)) / 2, y, text);
}

QString LinePagePainter::FitWidth(const QFont& font, const QString& text, int width) const {
  int n = static_cast<int>(text.size());
  while (n > 1 && TextWidth(font, text.left(n)) > width) --n;
  return text.left(n);
}

QStringList LinePagePainter::WrapToWidth(const QFont& font, const QString& text, int width) const {
  QStringList lines;
  QString rest = text;
  while (!rest.isEmpty()) {
    QString shown = rest;
    // Trailing blanks take no room on paper.
    while (shown.endsWith(u' ')) shown.chop(1);
    if (TextWidth(font, shown) <= width) {
      lines << rest;
      break;
    }
    // The longest prefix that fits, then back to its last blank.
    const QString fit = FitWidth(font, rest, width);
    qsizetype cut = fit.size();
    if (cut < rest.size() && rest[cut] != u' ') {
      const qsizetype blank = fit.lastIndexOf(u' ');
      // A blank among the leading blanks is no break: the word itself is too wide.
      if (blank > 0 && !fit.left(blank).trimmed().isEmpty()) cut = blank;
    }
    QString line = rest.left(cut);
    while (line.endsWith(u' ')) line.chop(1);
    lines << line;
    rest = rest.mid(cut);
    // The blank the line was broken at is not carried to the next line.
    if (rest.startsWith(u' ')) rest = rest.mid(1);
  }
  if (lines.isEmpty()) lines << QString();
  return lines;
}

void LinePagePainter::RunDeferred(bool forget) {
  std::vector<std::function<void()>> steps;
  if (forget)
    steps.swap(deferred_);
  else
    steps = deferred_;
  for (const auto& step : steps) step();
}

void LinePagePainter::Measure(const std::function<void()>& steps) {
  const bool was = measuring_;
  SaveLayoutState();
  measuring_ = true;
  measured_drawing_ = false;
  steps();
  measuring_ = was;
  RestoreLayoutState();
}

}  // namespace bw
