// The line-based page model of the printed reports (catalog, exhibitor index, steward lists):
// text placed by its top-left corner in device pixels, lines counted from the top margin, one
// line = font height + half of it. Report painters derive from LinePagePainter and keep their
// own paging rules.
#pragma once

#include <QFont>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace bw {

// Line grid of a page: line L stands at L x line_height + top_margin device pixels.
struct LineGrid {
  int font_height = 0;  // of the base font, in device pixels
  int line_height = 0;  // font height + half of it (whole-number division), at least 1
  int top_margin = 0;
  int LineY(int line) const { return line * line_height + top_margin; }
};

// The grid of a base font of `points` on a device of `dpi_y`, with a top margin of a quarter
// inch.
LineGrid ComputeLineGrid(int points, int dpi_y);

class LinePagePainter {
 public:
  // The painter must be active on `device`.
  LinePagePainter(QPainter& painter, QPagedPaintDevice& device);
  virtual ~LinePagePainter() = default;

  // Arial (Liberation Sans on Linux) at `points`, bold or not.
  static QFont Font(int points, bool bold);

  // Width and ascent of text as laid out on this device (Qt rounds per device resolution, so
  // every measure comes from the device that is painted on).
  int TextWidth(const QFont& font, const QString& text) const;
  int Ascent(const QFont& font) const;

  // Draws text with its top-left corner at (x, y).
  void DrawAt(const QFont& font, int x, int y, const QString& text);
  // Draws text centred between left and right, top at y.
  void DrawCentredAt(const QFont& font, int left, int right, int y, const QString& text);
  // The longest prefix of `text` that fits in `width` pixels (at least one character).
  QString FitWidth(const QFont& font, const QString& text, int width) const;

  QPainter& Painter() { return painter_; }
  QPagedPaintDevice& Device() { return device_; }

 protected:
  QPainter& painter_;
  QPagedPaintDevice& device_;
};

}  // namespace bw
