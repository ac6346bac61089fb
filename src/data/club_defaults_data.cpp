/*
 * Reads the Club Defaults screen's reference data straight from table records by record number,
 * decoding each raw field from the table's code page. Sections come out distinct in raw byte
 * order, and breed names come out sorted without regard to case. A breed lookup matches the first
 * record on its trimmed, upper-cased name. ArrangeVarietyOrder merges a stored variety order with
 * a breed's varieties, and ClubIdCharacterProblem reports the first character a club code may not
 * hold.
 */
#include "data/club_defaults_data.h"

#include <algorithm>
#include <string>
#include <vector>

#include "storage/code_page.h"
#include "storage/table.h"

namespace bw {

namespace {

// A field number of 0 (the column is absent) gives an empty string without reading the record.
std::string RawField(TTzDbf& table, int field_no, uint32_t recno) {
  return field_no > 0 ? table.Peek(field_no, recno) : std::string();
}

QString Text(TTzDbf& table, const std::string& raw) {
  return QString::fromStdString(tz::FromCodePage(raw, table.ExprCodePage()));
}

// Only trailing whitespace is removed; leading blanks stay, so "  Toy  " becomes "  Toy".
QString TrimRight(QString text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1].isSpace()) --n;
  text.truncate(n);
  return text;
}

}  // namespace

QStringList ClassSections(TTzDbf& classes) {
  if (!classes.Active()) return {};
  const int field = classes.FieldNo("section");
  if (field == 0) return {};
  // The first key component is the section, so the sections come in the order of their raw
  // bytes (std::string compares as unsigned char, as the index does).
  std::vector<std::string> raw;
  const uint32_t count = classes.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) raw.push_back(RawField(classes, field, r));
  // Sorting and unique on the raw bytes drop exact duplicates before decoding; raw values that
  // still decode and trim to the same name are caught by the contains test below, which keeps the
  // first.
  std::sort(raw.begin(), raw.end());
  raw.erase(std::unique(raw.begin(), raw.end()), raw.end());
  QStringList sections;
  for (const std::string& bytes : raw) {
    const QString name = TrimRight(Text(classes, bytes));
    if (!name.isEmpty() && !sections.contains(name)) sections.push_back(name);
  }
  return sections;
}

QStringList BreedNames(TTzDbf& breeds) {
  if (!breeds.Active()) return {};
  const int field = breeds.FieldNo("breed_name");
  if (field == 0) return {};
  QStringList names;
  const uint32_t count = breeds.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    const QString name = TrimRight(Text(breeds, RawField(breeds, field, r)));
    if (!name.isEmpty()) names.push_back(name);
  }
  // removeDuplicates compares case-sensitively, so "Beagle" and "BEAGLE" both remain, next to each
  // other after the case-insensitive sort.
  names.sort(Qt::CaseInsensitive);
  names.removeDuplicates();
  return names;
}

BreedVarieties LookupBreed(TTzDbf& breeds, const QString& breed) {
  BreedVarieties result;
  if (!breeds.Active()) return result;
  const int name_field = breeds.FieldNo("breed_name");
  if (name_field == 0) return result;
  const QString wanted = TrimRight(breed).toUpper();
  if (wanted.isEmpty()) return result;
  const uint32_t count = breeds.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    // Both sides are trimmed on the right and upper-cased, so "beagle" finds a stored "BEAGLE   ".
    if (TrimRight(Text(breeds, RawField(breeds, name_field, r))).toUpper() != wanted) continue;
    result.found = true;
    // A missing num_var column gives an empty raw value, which toInt turns into 0, so no varieties
    // are read for that breed.
    result.num_var = Text(breeds, RawField(breeds, breeds.FieldNo("num_var"), r)).trimmed().toInt();
    for (int i = 1; i <= result.num_var; ++i) {
      const int field = breeds.FieldNo("variety_" + std::to_string(i));
      if (field == 0) break;
      const QString variety = TrimRight(Text(breeds, RawField(breeds, field, r)));
      if (!variety.isEmpty()) result.varieties.push_back(variety);
    }
    // The scan ends at the first matching record; later records with the same name are never
    // looked at.
    break;
  }
  return result;
}

QStringList ArrangeVarietyOrder(const QStringList& stored_order, const QStringList& varieties) {
  QStringList order;
  for (const QString& v : stored_order) {
    const QString name = v.trimmed();
    if (varieties.contains(name) && !order.contains(name)) order.push_back(name);
  }
  for (const QString& v : varieties)
    if (!order.contains(v)) order.push_back(v);
  return order;
}

QString ClubIdCharacterProblem(const QString& club_id) {
  static const QString kRefused = QStringLiteral("-_/\\<>:\"|?*");
  // Only the trimmed code is checked, so leading or trailing blanks are never reported, while an
  // inner blank is.
  for (const QChar c : club_id.trimmed()) {
    QString what;
    if (c.isSpace())
      what = QStringLiteral("a blank");
    else if (c.category() == QChar::Other_Control || c.unicode() == 0)
      what = QStringLiteral("a control character");
    else if (kRefused.contains(c))
      what = QStringLiteral("\"") + c + QStringLiteral("\"");
    else
      continue;
    return QStringLiteral("The Club Code cannot hold ") + what +
           QStringLiteral(":;it begins the name of every show file of the club.  Try Again.");
  }
  return {};
}

}  // namespace bw
