// Rich Text Format output.
#include "output/rtf_writer.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

// QtGui's text resolution (exported, declared only in a private header): the unit in which a
// QTextDocument keeps tab positions, which its layout scales to the paint device.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace bw {

namespace {

QByteArray Number(long long n) {
  return QByteArray::number(n);
}

// Twips (1/20 point) of a length in points.
long long Twips(double points) {
  // Rounds to the nearest twip, halves away from zero: 1.5 points gives 30, and 0.03 points gives
  // 1.
  return std::llround(points * 20.0);
}

}  // namespace

QByteArray RtfEscape(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u == 0x2028 || u == u'\n' || u == u'\r') {
      // A soft break inside a paragraph; paragraphs themselves end with \par.
      out += "\\line ";
    } else if (u < 0x20) {
      // Other control characters have no meaning in a listing.
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      out += "\\u" + Number(static_cast<int16_t>(u)) + '?';
    }
  }
  return out;
}

void RtfWriter::BeginParagraph(const RtfParagraphStyle& style) {
  if (open_) EndParagraph();
  // The separator goes before every paragraph but the first, so the body never ends in \par and no
  // trailing empty paragraph appears.
  if (paragraphs_ > 0) body_ += "\\par\n";
  body_ += "\\pard";
  switch (style.align) {
    case RtfParagraphStyle::Align::kCenter:
      body_ += "\\qc";
      break;
    case RtfParagraphStyle::Align::kRight:
      body_ += "\\qr";
      break;
    case RtfParagraphStyle::Align::kLeft:
      break;
  }
  if (style.first_indent != 0) body_ += "\\fi" + Number(Twips(style.first_indent));
  if (style.left_indent != 0) body_ += "\\li" + Number(Twips(style.left_indent));
  for (const double stop : style.tab_stops) body_ += "\\tx" + Number(Twips(stop));
  body_ += ' ';
  open_ = true;
  ++paragraphs_;
}

void RtfWriter::AddText(const QString& text, const RtfCharStyle& style) {
  // Text added with no open paragraph opens a default one (left, no indents or stops). Because the
  // check comes before the empty test, an empty run still opens a paragraph.
  if (!open_) BeginParagraph();
  if (text.isEmpty()) return;
  // Each run is its own brace group, so its font and styles end at the closing brace. \fs counts
  // half points: 10.5 points gives \fs21.
  body_ += "{\\f" + Number(FontIndex(style.family)) + "\\fs" +
           Number(std::llround(style.point_size * 2.0));
  if (style.bold) body_ += "\\b";
  if (style.italic) body_ += "\\i";
  if (style.underline) body_ += "\\ul";
  body_ += ' ';
  body_ += RtfEscape(text);
  body_ += '}';
}

void RtfWriter::EndParagraph() {
  open_ = false;
}

void RtfWriter::AddParagraph(const QString& text, const RtfCharStyle& style,
                             const RtfParagraphStyle& paragraph) {
  BeginParagraph(paragraph);
  AddText(text, style);
  EndParagraph();
}

int RtfWriter::FontIndex(const QString& family) {
  // An empty family maps to Arial, the name Document puts in an empty table, so index 0 means the
  // same font either way.
  const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
  qsizetype at = fonts_.indexOf(name);
  if (at < 0) {
    fonts_ << name;
    at = fonts_.size() - 1;
  }
  return static_cast<int>(at);
}

QByteArray RtfWriter::Document() const {
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  const QStringList fonts = fonts_.isEmpty() ? QStringList{QStringLiteral("Arial")} : fonts_;
  for (qsizetype i = 0; i < fonts.size(); ++i) {
    // The family class comes from the name: Courier gives \fmodern, otherwise Times gives \froman,
    // otherwise \fswiss.
    const bool serif = fonts[i].contains(QLatin1String("Times"), Qt::CaseInsensitive);
    const bool mono = fonts[i].contains(QLatin1String("Courier"), Qt::CaseInsensitive);
    out += "{\\f" + Number(i) +
           (mono    ? "\\fmodern"
            : serif ? "\\froman"
                    : "\\fswiss") +
           ' ' + RtfEscape(fonts[i]) + ";}";
  }
  out += "}\n";
  out += body_;
  out += "\n}\n";
  return out;
}

double DocumentUnitsPerPoint() {
  // Example: at 96 dots per inch one point is 96/72 ≈ 1.333 units, so a margin of 48 units is 36
  // points.
  return qt_defaultDpiY() / 72.0;
}

QByteArray DocumentToRtf(const QTextDocument& doc) {
  RtfWriter writer;
  const QFont base = doc.defaultFont();
  const double units_per_point = DocumentUnitsPerPoint();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat bf = block.blockFormat();
    RtfParagraphStyle paragraph;
    if (bf.alignment() & Qt::AlignHCenter)
      paragraph.align = RtfParagraphStyle::Align::kCenter;
    else if (bf.alignment() & Qt::AlignRight)
      paragraph.align = RtfParagraphStyle::Align::kRight;
    paragraph.left_indent = bf.leftMargin() / units_per_point;
    paragraph.first_indent = bf.textIndent() / units_per_point;
    // The document counts tab positions from where the first line starts; RTF from the margin.
    const double first_line = paragraph.left_indent + paragraph.first_indent;
    for (const QTextOption::Tab& tab : bf.tabPositions())
      paragraph.tab_stops << first_line + tab.position / units_per_point;
    writer.BeginParagraph(paragraph);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat cf = fragment.charFormat();
      RtfCharStyle style;
      const QStringList families = cf.fontFamilies().toStringList();
      style.family = families.isEmpty() ? base.family() : families.first();
      // A size of 0 or less, as with a pixel-sized font, falls back to the default font and then
      // to 10 points.
      style.point_size = cf.fontPointSize() > 0 ? cf.fontPointSize() : base.pointSizeF();
      if (style.point_size <= 0) style.point_size = 10;
      style.bold = cf.fontWeight() >= QFont::DemiBold;
      style.italic = cf.fontItalic();
      style.underline = cf.fontUnderline();
      writer.AddText(fragment.text(), style);
    }
    writer.EndParagraph();
  }
  return writer.Document();
}

}  // namespace bw
