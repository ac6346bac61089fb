// Listings on paper and in files.
#include "output/listing_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>
#include <vector>

#include "output/rtf_writer.h"

namespace bw {

namespace {

// Where plain listings put things, in device pixels and lines.
constexpr int kTitleX = 250;
constexpr int kLineX = 150;
constexpr int kTitleLine = 3;
constexpr int kFirstPageFirstLine = 5;
constexpr int kNextPageFirstLine = 4;
constexpr int kBottomReserve = 5;

double MmToPixels(double mm, int dpi) {
  return mm / 25.4 * dpi;
}

bool NewPage(QPainter& painter) {
  auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device());
  return paged != nullptr && paged->newPage();
}

bool Commit(QSaveFile& file, const QByteArray& bytes, QString* error) {
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

int PrintRichListing(const QTextDocument& doc, const QString& page_title, QPainter& painter) {
  QPaintDevice* device = painter.device();
  const int dpi_x = device->logicalDpiX();
  const int dpi_y = device->logicalDpiY();
  const double left = MmToPixels(kListingLeftMm, dpi_x);
  const double right = MmToPixels(kListingRightMm, dpi_x);
  const double top = MmToPixels(kListingTopMm, dpi_y);
  const double bottom = MmToPixels(kListingBottomMm, dpi_y);
  const QRectF body(left, top, std::max(1.0, device->width() - left - right),
                    std::max(1.0, device->height() - top - bottom));

  // Lay a copy out on the device itself: fonts and tab stops then measure as they print.
  std::unique_ptr<QTextDocument> copy(doc.clone());
  copy->documentLayout()->setPaintDevice(device);
  copy->setDocumentMargin(0);
  copy->setPageSize(body.size());
  const int pages = std::max(1, copy->pageCount());

  QFont head_font(QStringLiteral("Arial"));
  head_font.setPointSizeF(10);
  QFont title_font = head_font;
  title_font.setBold(true);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) NewPage(painter);
    painter.save();
    painter.setClipRect(body);
    painter.translate(body.left(), body.top() - page * body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout draws every line that touches the clip; a line that starts exactly where the
    // next page begins belongs to that page, so it must not touch this one (it would be clipped
    // from sight but still sit in a PDF's text).
    context.clip = QRectF(0, page * body.height(), body.width(), body.height() - 1);
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    painter.restore();

    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(title_font);
    const QRectF head(left, MmToPixels(12, dpi_y), body.width(), MmToPixels(10, dpi_y));
    painter.drawText(head, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, page_title);
    painter.setFont(head_font);
    const QRectF foot(left, body.bottom() + MmToPixels(8, dpi_y), body.width(),
                      MmToPixels(8, dpi_y));
    painter.drawText(foot, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QStringLiteral("Page %1").arg(page + 1));
    painter.restore();
  }
  return pages;
}

PlainPageLayout PlainLayout(int font_height, int page_height) {
  PlainPageLayout layout;
  layout.line_height = std::max(1, font_height + font_height * 40 / 100);
  layout.lines_per_page = page_height / layout.line_height;
  return layout;
}

QList<PlainLinePlace> PlacePlainLines(int line_count, int lines_per_page) {
  QList<PlainLinePlace> places;
  places.reserve(line_count);
  int page = 0;
  int line = kFirstPageFirstLine;
  bool page_empty = true;
  for (int i = 0; i < line_count; ++i) {
    // A page too short for the reserve still takes one line, so the listing always ends.
    if (line > lines_per_page - kBottomReserve && !page_empty) {
      ++page;
      line = kNextPageFirstLine;
      page_empty = true;
    }
    places.push_back({page, line});
    ++line;
    page_empty = false;
  }
  return places;
}

int PrintPlainListing(const QString& text, QFont font, const QString& page_title,
                      QPainter& painter) {
  font.setPointSizeF(12);
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  QPaintDevice* device = painter.device();
  const QFontMetrics metrics = painter.fontMetrics();
  const int page_width = device->width();
  const PlainPageLayout page = PlainLayout(metrics.height(), device->height());

  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Tabs every 8 characters. Qt scales a tab distance from its default text resolution to the
  // device, so the distance is given in those units.
  const double space_points =
      metrics.horizontalAdvance(QLatin1Char(' ')) * 72.0 / device->logicalDpiY();
  option.setTabStopDistance(8 * space_points * DocumentUnitsPerPoint());
  const double tab_pixels = 8.0 * metrics.horizontalAdvance(QLatin1Char(' '));

  // A line too long for the paper goes on over the next lines, indented by a tab, rather than
  // running off the right edge (the same margin as on the left).
  const double width = std::max(tab_pixels * 2, double(page_width - 2 * kLineX));
  QStringList lines = text.split(u'\n');
  if (text.endsWith(u'\n')) lines.removeLast();
  std::vector<std::unique_ptr<QTextLayout>> layouts;
  struct Piece {
    const QTextLayout* layout;
    int line;
  };
  std::vector<Piece> pieces;
  for (const QString& line : lines) {
    auto layout = std::make_unique<QTextLayout>(line, font, device);
    layout->setTextOption(option);
    layout->beginLayout();
    for (int n = 0;; ++n) {
      QTextLine piece = layout->createLine();
      if (!piece.isValid()) break;
      const double indent = n == 0 ? 0 : tab_pixels;
      piece.setLineWidth(width - indent);
      piece.setPosition(QPointF(indent, 0));
    }
    layout->endLayout();
    for (int n = 0; n < std::max(1, layout->lineCount()); ++n) pieces.push_back({layout.get(), n});
    layouts.push_back(std::move(layout));
  }

  auto draw_title = [&] {
    const QRectF box(kTitleX, kTitleLine * page.line_height, std::max(1, page_width - kTitleX),
                     page.line_height);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, page_title);
  };
  const QList<PlainLinePlace> places =
      PlacePlainLines(static_cast<int>(pieces.size()), page.lines_per_page);
  int page_number = 0;
  draw_title();
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (places[i].page != page_number) {
      NewPage(painter);
      page_number = places[i].page;
      draw_title();
    }
    if (pieces[i].line < pieces[i].layout->lineCount())
      pieces[i]
          .layout->lineAt(pieces[i].line)
          .draw(&painter, QPointF(kLineX, places[i].line * page.line_height));
  }
  painter.restore();
  return page_number + 1;
}

bool SaveListingText(const QString& path, const QString& text, QString* error) {
  QString out = text;
  out.replace(QChar::LineSeparator, u'\n');
  out.replace(QChar::ParagraphSeparator, u'\n');
  if (!out.isEmpty() && !out.endsWith(u'\n')) out += u'\n';
  QSaveFile file(path);
  return Commit(file, out.toUtf8(), error);
}

bool SaveListingRtf(const QString& path, const QTextDocument& doc, QString* error) {
  QSaveFile file(path);
  return Commit(file, DocumentToRtf(doc), error);
}

}  // namespace bw
