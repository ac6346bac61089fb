// Listings as printed pages and files, without widgets: the listing window, the print preview
// and headless tests all come through here.
//
// Two ways a listing goes on paper:
//  - rich text (PrintRichListing): the document flowed onto US Letter pages inside margins of
//    30 mm (top), 25 mm (bottom), 25 mm (left) and 15 mm (right), the page title at the head of
//    every page and "Page n" at its foot;
//  - plain text (PrintPlainListing): line by line at fixed device-pixel positions, the page
//    title on line 3 of every page (the positions older printouts of the club have).
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include "output/page_setup.h"

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace bw {

// Margins of a rich-text page, in millimetres.
inline constexpr double kListingTopMm = 30;
inline constexpr double kListingBottomMm = 25;
inline constexpr double kListingLeftMm = 25;
inline constexpr double kListingRightMm = 15;

// Prints `doc` (unchanged: a copy is laid out) onto `painter`'s device. The device's paint
// origin must be the paper's top-left corner (a QPrinter in full-page mode, a QPdfWriter without
// margins). Starts a new page between pages, never before the first. Returns the page count.
int PrintRichListing(const QTextDocument& doc, const QString& page_title, QPainter& painter);

// The plain-text layout on a device of `page_height` pixels: where each line goes.
struct PlainPageLayout {
  int line_height = 0;     // font height in device pixels plus 40 percent
  int lines_per_page = 0;  // page height divided by the line height
};
PlainPageLayout PlainLayout(int font_height, int page_height);

// The page (0-based) and line (1-based) of each listing line: the first page's lines start on
// line 5, later pages' on line 4, and a line that would fall within 5 lines of the page's
// capacity starts a new page.
struct PlainLinePlace {
  int page = 0;
  int line = 0;
};
QList<PlainLinePlace> PlacePlainLines(int line_count, int lines_per_page);

// Prints the lines of `text` in `font` at 12 points: the title 250 device pixels from the left
// on line 3 of every page, the lines 150 pixels from the left, tabs every 8 characters. A line
// wider than the paper (150 pixels kept free on the right too) goes on over the next lines,
// indented by a tab; each of those counts as a line for the paging. Returns the page count.
int PrintPlainListing(const QString& text, QFont font, const QString& page_title,
                      QPainter& painter);

// Writes `text` to `path` as UTF-8, each line ended by a line feed, tabs kept. The file is
// replaced only when it was written completely. False with `error` set when it could not be.
bool SaveListingText(const QString& path, const QString& text, QString* error);
// Writes `doc` to `path` as RTF (rtfwriter.h), likewise.
bool SaveListingRtf(const QString& path, const QTextDocument& doc, QString* error);

}  // namespace bw
