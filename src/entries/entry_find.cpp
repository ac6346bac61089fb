/*
 * Maps the show's current tag to a find prompt and searches for the user's answer. FindKindForTag
 * chooses by the tag's first letter, and FindPromptText builds the question. FindInShow either
 * jumps to a record number or converts the answer into the tag's key form and calls Find,
 * returning to the previous record when nothing matches.
 */
#include "entries/entry_find.h"

#include "data/data_module.h"

namespace bw {

FindKind FindKindForTag(const std::string& tag) {
  const QString name = QString::fromStdString(tag).toUpper();
  if (name.isEmpty()) return {QStringLiteral("Record #"), 0, true};
  switch (name.front().unicode()) {
    case u'A':
      return {QStringLiteral("Armband #"), 5};
    case u'C':
      return {QStringLiteral("Section (first letter) + Class + Div"), 0};
    case u'N':
      return {QStringLiteral("Last Name"), 0};
    case u'R':
      return {QStringLiteral("Registration #"), 0};
    case u'S':
      return {QStringLiteral("Sort Key"), 3};
    case u'V':
      return {QStringLiteral("Variety Sort Key"), 3};
    default:
      return {name, 0};
  }
}

QString FindPromptText(const FindKind& kind) {
  return QStringLiteral("Enter ") + kind.name + QStringLiteral(" to find: ");
}

FindResult FindInShow(TTzDbf& show, const FindKind& kind, const QString& answer) {
  FindResult result;
  if (kind.record_order) {
    const int number = Tdmod::ReadWholeNumber(answer);
    // An answer read as 0, or as a number past the record count, counts as not found.
    result.found = number >= 1 && static_cast<uint32_t>(number) <= show.RecordCount();
    if (result.found)
      show.Go(static_cast<uint32_t>(number));
    else
      result.message = QStringLiteral("Could not find ") + kind.name + u' ' + answer.trimmed();
    return result;
  }
  // Remembered so that a failed search leaves the table on the record it stood on.
  const uint32_t remembered = show.RecNo();
  // For example, armband answer "42" is read as a number and right-aligned in a width of 5. Other
  // tags search the trimmed answer in capitals.
  const QString value = kind.number_width > 0
                            ? Tdmod::RightAligned(Tdmod::ReadWholeNumber(answer), kind.number_width)
                            : answer.trimmed().toUpper();
  result.found = show.Find(value.toStdString());
  if (!result.found) {
    if (remembered >= 1 && remembered <= show.RecordCount()) show.Go(remembered);
    result.message = QStringLiteral("Could not find ") + kind.name + u' ' + value;
  }
  return result;
}

}  // namespace bw
