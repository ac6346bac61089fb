// Point schedules: orders, lookup and listing.
#include "reference/points.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "data/breed_lookup.h"
#include "data/data_module.h"
#include "data/maintenance.h"
#include "output/rtf_writer.h"

namespace bw {

namespace {

// Arial at the given point size, bold or normal. Used for the title, the column lines and the
// records of the points listing.
QTextCharFormat ListingFont(double points, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The stops fall at 100, 200, 250, 300, 400, 500, 600 and 700 points, eight in all. Each is
// converted to document units.
QTextBlockFormat PointTabs() {
  QList<QTextOption::Tab> tabs;
  for (int points = 100; points <= 700; points += 100) {
    tabs << QTextOption::Tab(points * DocumentUnitsPerPoint(), QTextOption::LeftTab);
    if (points == 200)
      tabs << QTextOption::Tab(250 * DocumentUnitsPerPoint(), QTextOption::LeftTab);
  }
  QTextBlockFormat f;
  f.setTabPositions(tabs);
  return f;
}

}  // namespace

const std::vector<IndexChoice>& PointOrders() {
  static const std::vector<IndexChoice> orders = {
      {QStringLiteral("Breed && Variety"),
       "Breeds",
       QStringLiteral("Breed"),
       {QStringLiteral("Breed"), QStringLiteral("Breed")}},
      {QStringLiteral("Division && Breed"),
       "Division",
       QStringLiteral("Division + Breed"),
       {QStringLiteral("Division"), QStringLiteral("Division")}},
  };
  return orders;
}

// Returns nothing when the breeds table is closed, the breed is blank, or the breed has at most
// one variety. Otherwise the varieties come back sorted without regard to case.
QStringList PointVarietyChoices(TTzDbf& breeds, const QString& breed) {
  if (!breeds.Active() || breed.trimmed().isEmpty()) return {};
  TablePlaceKeeper keep(breeds);
  QStringList varieties = LookupBreedVarieties(breeds, breed);
  if (varieties.size() <= 1) return {};
  varieties.sort(Qt::CaseInsensitive);
  return varieties;
}

std::optional<PointScheduleRecord> FindPointSchedule(Tdmod& dm, const QString& breed,
                                                     const QString& variety) {
  if (!dm.Open_PointSchedules()) return std::nullopt;
  TTzDbf& points = dm.Points();
  if (!points.Active() || !points.SetOrderToTag("Breeds")) return std::nullopt;
  // Longer text is cut to width. For example, "Poodle" and "Toy" give "POODLE", 26 blanks, then
  // "TOY", with trailing blanks trimmed. A blank variety leaves only "POODLE".
  QString key = breed.leftJustified(32, u' ', true);
  if (!Tdmod::TrimRight(variety).isEmpty()) key += variety.leftJustified(40, u' ', true);
  key = Tdmod::TrimRight(key.toUpper());
  // The caller's hide setting is saved and put back around Find, so deleted schedules are found
  // without changing how the table looks afterwards.
  const bool hidden = points.HideDeletedRecs();
  points.SetHideDeletedRecs(false);
  const bool found = points.Find(key.toStdString());
  points.SetHideDeletedRecs(hidden);
  if (!found) return std::nullopt;
  PointScheduleRecord out;
  out.recno = points.RecNo();
  out.division = QString::fromStdString(points.GetFieldText("division"));
  // Fields d1..d5 and b1..b5 fill array slots 0..4.
  for (int i = 0; i < 5; ++i) {
    out.dogs[i] = points.GetFieldInt("d" + std::to_string(i + 1));
    out.bitches[i] = points.GetFieldInt("b" + std::to_string(i + 1));
  }
  return out;
}

void BuildPointListing(TTzDbf& points, QTextDocument& doc) {
  // Clearing first lets the same document be rebuilt. The Breeds order is set before the walk, so
  // lines come out by breed and variety.
  doc.clear();
  points.SetOrderToTag("Breeds");
  QTextCursor cursor(&doc);
  const QTextCharFormat title = ListingFont(10, true);
  cursor.setBlockCharFormat(title);
  cursor.insertText(QStringLiteral("Point Schedules Database"), title);
  cursor.insertBlock(QTextBlockFormat(), title);
  cursor.insertText(QStringLiteral(" "), title);

  const QTextBlockFormat tabs = PointTabs();
  const QTextCharFormat columns = ListingFont(8, true);
  cursor.insertBlock(tabs, columns);
  cursor.insertText(QStringLiteral("Breed\tVariety\tDivision\tEffective\t1 Point\t2 Points\t3 "
                                   "Points\t4 Points\t5 Points"),
                    columns);
  // Blanks stand under Breed, Variety and Division, then "Date" sits under Effective. "Dogs
  // Bitches" follows under each of the five point columns.
  QString second = QString(20, u' ') + u'\t' + QString(10, u' ') + u'\t' + QString(8, u' ') +
                   QStringLiteral("\tDate");
  for (int i = 0; i < 5; ++i) second += QStringLiteral("\tDogs Bitches");
  cursor.insertBlock(tabs, columns);
  cursor.insertText(second, columns);
  // An empty table ends the listing after the two column lines, with no blank line.
  if (points.RecordCount() == 0) return;

  const QTextCharFormat regular = ListingFont(8, false);
  cursor.insertBlock(tabs, regular);
  cursor.insertText(QStringLiteral(" "), regular);
  ForEachRecord(points, [&] {
    // An empty effective date prints as nothing, so the column stays blank instead of showing a
    // formatted empty date.
    const tz::Date effective = points.GetFieldDate("effective");
    QString line =
        QString::fromStdString(points.GetFieldText("breed")) + u'\t' +
        FieldTrim(points, "variety") + u'\t' +
        QString::fromStdString(points.GetFieldText("division")) + u'\t' +
        (effective.IsEmpty() ? QString() : QString::fromStdString(tz::FormatDate(effective)));
    // Each point column shows its counts as "dogs - bitches", for example "2 - 3".
    for (int i = 1; i <= 5; ++i)
      line += u'\t' + QString::number(points.GetFieldInt("d" + std::to_string(i))) +
              QStringLiteral(" - ") + QString::number(points.GetFieldInt("b" + std::to_string(i)));
    cursor.insertBlock(tabs, regular);
    cursor.insertText(line, regular);
  });
}

}  // namespace bw
