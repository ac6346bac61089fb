// The line-based page model of the printed reports (catalog, exhibitor index, steward lists):
// text placed by its top-left corner in device pixels, lines counted from the top margin, one
// line = font height + half of it. Report painters derive from LinePagePainter and keep their
// own paging rules.
//
// Every report lays out in one fixed resolution (kLayoutDpi) whatever it is painted on: the
// painter is scaled to the device, so a printer, the print preview and a PDF file get the same
// lines on the same pages.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace bw {

// The resolution reports are laid out in, in pixels per inch.
inline constexpr int kLayoutDpi = 600;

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
  // The painter must be active on `device`. It is scaled so that the report is laid out at
  // kLayoutDpi; LayoutWidth()/LayoutHeight() give the printable area in those pixels.
  LinePagePainter(QPainter& painter, QPagedPaintDevice& device);
  virtual ~LinePagePainter() = default;

  // Arial (Liberation Sans on Linux) at `points`, bold or not, sized in layout pixels.
  static QFont Font(int points, bool bold);
  // Font() at the largest size from `points` down to `min_points` (in half points) at which
  // `text` fits in `width`; `min_points` when none does.
  QFont FontToFit(double points, double min_points, bool bold, const QString& text,
                  int width) const;

  int LayoutWidth() const { return area_.width(); }
  int LayoutHeight() const { return area_.height(); }
  int LayoutDpi() const { return kLayoutDpi; }

  // Width and ascent of text as laid out (in layout pixels).
  int TextWidth(const QFont& font, const QString& text) const;
  int Ascent(const QFont& font) const;

  // Draws text with its top-left corner at (x, y). Nothing is drawn while measuring.
  void DrawAt(const QFont& font, int x, int y, const QString& text);
  // Draws text centred between left and right, top at y.
  void DrawCentredAt(const QFont& font, int left, int right, int y, const QString& text);
  // The longest prefix of `text` that fits in `width` pixels (at least one character).
  QString FitWidth(const QFont& font, const QString& text, int width) const;
  // `text` broken into lines no wider than `width`: at the last blank that lets a line fit (the
  // blank is dropped), or inside a word that is wider than `width` by itself. Trailing blanks of
  // a line do not count. Empty text gives one empty line.
  QStringList WrapToWidth(const QFont& font, const QString& text, int width) const;

  QPainter& Painter() { return painter_; }
  QPagedPaintDevice& Device() { return device_; }

 protected:
  // Keep with next: a report defers the steps that print a heading until the first line after
  // it is known, then measures the headings and that line together (Measure) and starts a new
  // page first when they would not share the page.
  void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
  bool HasDeferred() const { return !deferred_.empty(); }
  // Runs the deferred steps, in order, and forgets them unless `forget` is false (measuring).
  void RunDeferred(bool forget = true);
  // Runs `steps` without drawing and puts the report's layout state back afterwards
  // (SaveLayoutState/RestoreLayoutState).
  void Measure(const std::function<void()>& steps);
  bool Measuring() const { return measuring_; }
  // Set while measuring when text would have been drawn since Measure began (or was cleared).
  bool MeasuredDrawing() const { return measured_drawing_; }
  void ClearMeasuredDrawing() { measured_drawing_ = false; }
  virtual void SaveLayoutState() {}
  virtual void RestoreLayoutState() {}

  QPainter& painter_;
  QPagedPaintDevice& device_;

 private:
  QRect area_;
  std::vector<std::function<void()>> deferred_;
  bool measuring_ = false;
  bool measured_drawing_ = false;
};

}  // namespace bw
