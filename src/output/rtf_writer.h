// A small writer of Rich Text Format files: the listings and previews are saved as .rtf through
// it. It writes only what our documents use: font families, point sizes, bold, italic and
// underline runs, paragraph alignment, indents and tab stops.
//
// Text is written 7-bit clean: "\", "{" and "}" are escaped, a tab becomes \tab, a line break
// inside a paragraph \line, and every character above 127 is written as \uN? (N the signed
// 16-bit value of each UTF-16 unit, "?" the fallback for readers without Unicode). Other control
// characters are dropped.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace bw {

// The body text of `text`, escaped as above.
QByteArray RtfEscape(const QString& text);

struct RtfCharStyle {
  QString family = QStringLiteral("Arial");
  double point_size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct RtfParagraphStyle {
  enum class Align { kLeft, kCenter, kRight };
  Align align = Align::kLeft;
  QList<double> tab_stops;  // left tab stops, in points from the left margin
  double left_indent = 0;   // points from the left margin to the paragraph's lines
  double first_indent = 0;  // points the first line starts right of the left indent (negative:
                            // left of it, a hanging first line)
};

// Builds one document paragraph by paragraph. Fonts get their table entries in the order they
// are first used.
class RtfWriter {
 public:
  void BeginParagraph(const RtfParagraphStyle& style = {});
  // REQUIRES: a paragraph is open.
  void AddText(const QString& text, const RtfCharStyle& style);
  void EndParagraph();
  // Convenience: one paragraph holding one run.
  void AddParagraph(const QString& text, const RtfCharStyle& style,
                    const RtfParagraphStyle& paragraph = {});

  // The whole file: header, font table and the paragraphs written so far (an open paragraph is
  // closed). Paragraphs are separated by \par, so a reader sees exactly as many as were added.
  QByteArray Document() const;

 private:
  int FontIndex(const QString& family);

  QStringList fonts_;
  QByteArray body_;
  int paragraphs_ = 0;
  bool open_ = false;
};

// Points of a QTextDocument length (tab positions, margins): the document measures them in
// pixels of the default text resolution.
double DocumentUnitsPerPoint();

// The text, fonts, sizes, weights, indents and tab stops of `doc` as RTF. A character format
// without a family or size takes the document's default font.
QByteArray DocumentToRtf(const QTextDocument& doc);

}  // namespace bw
