/*
 * Helpers for the entry screen that need no widgets: the texts it shows, the tidying of typed
 * armband, state, country and phone values when a field is left, armband numbers given on input,
 * the automatic capitals test, matching stored text to list choices, and the highest brace number.
 * The functions share no state. Only HighestBraceNumber touches the show table, and it reads rows
 * by record number through Peek.
 */
#include "entries/entry_rules.h"

#include <algorithm>

#include "data/data_module.h"

namespace bw {

QString InvalidDateMessage(const QString& text) {
  return u'\'' + text + QStringLiteral("' is not a valid date");
}

QString HighestBraceText(int highest) {
  return QStringLiteral("Highest Brace # used is:   ") + QString::number(highest);
}

QString AddingRecordText(uint32_t record_number) {
  return QStringLiteral("Adding Rec # ") + QString::number(record_number);
}

QStringList PlaceBornChoices() {
  return {QStringLiteral("USA"), QStringLiteral("Canada"), QStringLiteral("Elsewhere"),
          QStringLiteral("Foreign")};
}

QString ArmbandOnLeave(const QString& typed, const QString& armband_format, int digits) {
  bool ok = false;
  // Text that is not a number, blank included, counts as 0, so under a B or Z format an empty
  // field is still formatted from 0.
  int number = typed.trimmed().toInt(&ok);
  if (!ok) number = 0;
  // The format is trimmed and put in capitals, so "z" or " B" work. For example, " 7" with format
  // "z" and 4 digits goes to Zero_Fill(7, 4).
  const QString format = armband_format.trimmed().toUpper();
  if (format.startsWith(u'B')) return Tdmod::RightAligned(number, digits);
  if (format.startsWith(u'Z')) return Tdmod::Zero_Fill(number, digits);
  return QString();
}

QString InputArmband(bool adding, uint32_t record_number, uint32_t record_count, int start) {
  // The first record gets the start number (101 when none is set), each later one the next.
  const uint64_t first = start > 0 ? static_cast<uint64_t>(start) : 101;
  // The 64-bit sum keeps record_count + 1 from wrapping. For example, adding with start 0 and 12
  // records gives 101 + 13 - 1 = "113".
  const uint64_t position = adding ? uint64_t{record_count} + 1 : uint64_t{record_number};
  return QString::number(first + position - 1);
}

QString StateOnLeave(const QString& typed) {
  const QString trimmed = typed.trimmed();
  // " ny " gives "NY", but "Texas" comes back untrimmed, exactly as typed.
  return trimmed.size() < 3 ? trimmed.toUpper() : typed;
}

QString CountryOnLeave(const QString& typed) {
  // " usa " and "Usa" both give "USA"; anything else is returned untouched.
  return typed.trimmed().toUpper() == u"USA" ? QStringLiteral("USA") : typed;
}

QString PhoneOnLeave(const QString& typed) {
  const QString trimmed = typed.trimmed();
  // "5551234567" becomes "555-123-4567". Surrounding blanks are dropped only when the text is
  // reformatted.
  if (trimmed.size() != 10 ||
      !std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
    return typed;
  return trimmed.left(3) + u'-' + trimmed.mid(3, 3) + u'-' + trimmed.mid(6);
}

bool AutoCapsApplies(const QString& text, int cursor_position, bool all_selected) {
  // The caret must be at 0 only in this case. The trailing blank or hyphen test below ignores the
  // caret.
  if ((text.isEmpty() || all_selected) && cursor_position == 0) return true;
  return text.endsWith(u' ') || text.endsWith(u'-');
}

bool IsJuniorSection(const QString& section) {
  return section.trimmed().startsWith(u'J', Qt::CaseInsensitive);
}

int ChoiceIndex(const QStringList& choices, const QString& stored, int field_width) {
  const QString value = stored.trimmed();
  if (value.isEmpty()) return -1;
  for (qsizetype i = 0; i < choices.size(); ++i)
    if (choices[i] == value) return static_cast<int>(i);
  // This runs only when no choice matched exactly, so an exact match wins. With width 6, stored
  // "Hembra" finds "Hembras".
  for (qsizetype i = 0; i < choices.size(); ++i)
    if (choices[i].size() > field_width && choices[i].left(field_width) == value)
      return static_cast<int>(i);
  return -1;
}

int HighestBraceNumber(TTzDbf& show) {
  if (!show.Active()) return 0;
  const int field = show.FieldNo("teamcode");
  // A closed table, or a field number of 0, gives 0 rather than reading.
  if (field == 0) return 0;
  int highest = 0;
  // Record numbers start at 1. Teamcodes that are not numbers are skipped, and negative ones never
  // beat the starting 0.
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    bool ok = false;
    const int value = QString::fromStdString(show.Peek(field, r)).trimmed().toInt(&ok);
    if (ok) highest = std::max(highest, value);
  }
  return highest;
}

const QStringList& OwnerFields() {
  // Built once on the first call, so the returned reference stays valid.
  static const QStringList fields = {QStringLiteral("first"),   QStringLiteral("last"),
                                     QStringLiteral("address"), QStringLiteral("city"),
                                     QStringLiteral("state"),   QStringLiteral("zip"),
                                     QStringLiteral("owner2"),  QStringLiteral("country"),
                                     QStringLiteral("phone"),   QStringLiteral("email")};
  return fields;
}

}  // namespace bw
