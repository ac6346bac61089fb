// Tdmod: text helpers shared by screens and printed products.
#include "data/data_module.h"
#include "storage/dbf_file.h"

namespace bw {

namespace {

bool IsBreak(QChar c) {
  return c == u' ' || c == u',' || c == u'-' || c == u'.';
}

}  // namespace

// Splits at the last blank, comma, hyphen or period within the first width characters. The break
// stays at the end of the line, and one break right after it is dropped from the rest. "Best of
// Breed" at width 8 gives "Best of " and "Breed". With no break in range the text is cut hard at
// width; widths below 1 act as 1.
SplitText Tdmod::Split_AtWidth(const QString& text, int width) {
  width = std::max(width, 1);
  if (text.size() < width) return {text, QString()};
  qsizetype pos = width - 1;  // 0-based index of the last character allowed on the line
  while (pos >= 0 && !IsBreak(text[pos])) --pos;
  if (pos < 0) return {text.left(width), text.mid(width)};
  SplitText split{text.left(pos + 1), QString()};
  qsizetype next = pos + 1;
  if (next < text.size() && IsBreak(text[next])) ++next;
  split.rest = text.mid(next);
  return split;
}

QString Tdmod::Double_Ampersands(const QString& text) {
  QString out = text;
  return out.replace(QStringLiteral(" & "), QStringLiteral(" && "));
}

// Pads with zeros to width, counting the minus sign: -42 at width 5 gives "-0042". A number wider
// than width is kept whole.
QString Tdmod::Zero_Fill(int number, int width) {
  const bool negative = number < 0;
  QString digits = QString::number(number).remove(u'-');
  const int room = width - (negative ? 1 : 0);
  if (digits.size() < room) digits = QString(room - digits.size(), u'0') + digits;
  return negative ? u'-' + digits : digits;
}

QString Tdmod::Dashes_For_Underscores(const QString& file_name) {
  QString out = file_name;
  return out.replace(u'_', u'-');
}

// Only blanks are removed; tabs and other whitespace stay.
QString Tdmod::TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

// Pads on the left with blanks: 7 at width 5 gives "    7". A wider number is not cut.
QString Tdmod::RightAligned(int number, int width) {
  return QStringLiteral("%1").arg(number, width);
}

int Tdmod::ReadWholeNumber(const QString& text) {
  return tz::TolerantInt(text.trimmed().toStdString());
}

QString Tdmod::LongDate(const tz::Date& date, tz::DateFormat format) {
  // An empty date or a month outside 1 to 12 gives an empty string. The British form puts the day
  // first and has no comma.
  if (date.IsEmpty() || date.month < 1 || date.month > 12) return {};
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  const QString month = QLatin1String(kMonths[date.month - 1]);
  if (format == tz::DateFormat::British)
    return QStringLiteral("%1 %2 %3").arg(date.day).arg(month).arg(date.year);
  return QStringLiteral("%1 %2, %3").arg(month).arg(date.day).arg(date.year);
}

QString Tdmod::WeekdayAbbrev(const tz::Date& date) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // Julian day 0 was a Monday, so day + 1 counts from a Sunday.
  return QLatin1String(kDays[(tz::ToDayNumber(date) + 1) % 7]);
}

}  // namespace bw
