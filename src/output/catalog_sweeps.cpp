/*
 * Pure functions turn entry counts and SweepsAmounts into prize, specials and profit amounts and
 * into the footer and message text those amounts go in. ShowCounts reads the show table once by
 * record number into rows. Counts per class or catalog group and day can then be asked repeatedly
 * without moving the table or depending on its filter.
 */
#include "output/catalog_sweeps.h"

#include <QLocale>

#include "data/data_module.h"
#include "output/catalog_text.h"
#include "storage/code_page.h"
#include "storage/table.h"

namespace bw {

std::array<double, 4> ClassPrizes(int count, const SweepsAmounts& s) {
  if (count <= 0) return {};
  // Example: 2 entries, fee 10 and class percent 0.5 give a pool of 10; shares 0.4, 0.3, 0.2 and
  // 0.1 make extra (2 + 1) / 2 = 1.5, so first gets 5.5 and second 4.5, which adds up to the whole
  // pool.
  const double pool = count * (s.entry_fee * s.class_percent);
  switch (count) {
    case 1:
      // One entry takes the whole pool, whatever the first-place share is.
      return {pool, 0, 0, 0};
    case 2: {
      const double extra = (pool * s.class_third + pool * s.class_fourth) / 2;
      return {pool * s.class_first + extra, pool * s.class_second + extra, 0, 0};
    }
    case 3: {
      // With three entries, only the fourth-place share is unused, and it is split three ways.
      const double extra = pool * s.class_fourth / 3;
      return {pool * s.class_first + extra, pool * s.class_second + extra,
              pool * s.class_third + extra, 0};
    }
    default:
      return {pool * s.class_first, pool * s.class_second, pool * s.class_third,
              pool * s.class_fourth};
  }
}

std::array<double, 4> SpecialsAmounts(int group_count, const SweepsAmounts& s) {
  // The pool is computed and shared out the same way for any group count; a count of 0 gives four
  // zeros.
  const double pool = group_count * s.entry_fee * s.specials_percent;
  return {pool * s.best_percent, pool * s.best_opposite_percent, pool * s.percent3,
          pool * s.percent4};
}

double ClubProfit(int group_count, const SweepsAmounts& s) {
  return group_count * s.entry_fee * s.club_percent;
}

QString ProfitMessage(double profit, const QString& group_heading, const QString& day_label) {
  // In message-dialog form ";" breaks a line, so ";;" leaves a blank line between the parts.
  const QString tail = QStringLiteral("for this CatGroup (") + Tdmod::TrimRight(group_heading) +
                       QStringLiteral(");;") + QStringLiteral("      Your profit is:  $") +
                       FormatAmount(profit) + QStringLiteral(";;") +
                       QStringLiteral("Record this amount someplace.");
  if (day_label.isEmpty())
    return QStringLiteral("Based on the number of entries and the Club Percent;") + tail;
  return QStringLiteral("Based on the number of entries for ") + Tdmod::TrimRight(day_label) +
         QStringLiteral(" and the Club Percent;") + tail;
}

QString FillFooter(const QString& footer, const std::array<double, 4>& amounts) {
  QString text = footer;
  for (int i = 0; i < 4; ++i) {
    const QString marker = u'%' + QString::number(i + 1);
    // Only the first occurrence of each marker is replaced. Example: "Best $%1" with amount 12.5
    // becomes "Best $ 12.50", since FormatAmount pads to six characters.
    const qsizetype at = text.indexOf(marker);
    if (at >= 0) text.replace(at, marker.size(), FormatAmount(amounts[i]));
  }
  return text;
}

QString StewardFooter(const QString& footer) {
  QString text = Tdmod::TrimRight(footer);
  for (int i = 1; i <= 4; ++i) {
    const QString marker = QStringLiteral("($%") + QString::number(i) + u')';
    const qsizetype at = text.indexOf(marker);
    // The whole "($%n)" is removed, parentheses included, and only its first occurrence.
    if (at >= 0) text.remove(at, marker.size());
  }
  return text;
}

double ParseAmountText(const QString& typed) {
  QString text = typed;
  text.remove(u'$');
  qsizetype at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  if (at < text.size() && text[at] == u'+') ++at;
  const QString point = QLocale::system().decimalPoint();
  // The longest leading part that reads as a number: sign, digits, one decimal separator.
  QString number;
  if (at < text.size() && text[at] == u'-') number += text[at++];
  bool seen_point = false;
  bool seen_digit = false;
  for (; at < text.size(); ++at) {
    const QChar c = text[at];
    // Only ASCII digits are accepted; any other digit character ends the number.
    if (c.isDigit() && c.unicode() < 128) {
      number += c;
      seen_digit = true;
    } else if (!seen_point && (c == u'.' || QString(c) == point)) {
      number += u'.';
      seen_point = true;
    } else {
      break;
    }
  }
  // A lone "-" or "." has no digit and gives 0 instead of a conversion attempt.
  if (!seen_digit) return 0;
  bool ok = false;
  const double value = number.toDouble(&ok);
  return ok ? value : 0;
}

void ShowCounts::Build(TTzDbf& show) {
  rows_.clear();
  if (!show.Active()) return;
  const int srtkey = show.FieldNo("srtkey");
  const int group = show.FieldNo("cat_group");
  const int variety = show.FieldNo("variety");
  const int days[4] = {show.FieldNo("day1"), show.FieldNo("day2"), show.FieldNo("day3"),
                       show.FieldNo("day4")};
  const uint32_t count = show.RecordCount();
  rows_.reserve(count);
  auto text = [&](int field, uint32_t r) {
    if (field == 0) return QString();
    return Tdmod::TrimRight(
        QString::fromStdString(tz::FromCodePage(show.Peek(field, r), show.ExprCodePage())));
  };
  for (uint32_t r = 1; r <= count; ++r) {
    // Records whose field 0 reads "*", the deleted mark, are left out of every count.
    if (show.Peek(0, r) == "*") continue;
    Row row{text(srtkey, r), text(group, r), text(variety, r), {}};
    for (int d = 0; d < 4; ++d) {
      const std::string mark = days[d] ? show.Peek(days[d], r) : std::string();
      // A day counts as entered for "T", "t", "Y" or "y", as in the selection's day scan.
      row.days[d] = mark == "T" || mark == "t" || mark == "Y" || mark == "y";
    }
    rows_.push_back(std::move(row));
  }
}

int ShowCounts::ClassCount(const QString& sort_key, const QString* variety, int day) const {
  // A day outside 1..4 has no column and counts nothing.
  if (day < 1 || day > 4) return 0;
  const QString key = Tdmod::TrimRight(sort_key);
  const QString v = variety ? Tdmod::TrimRight(*variety) : QString();
  int n = 0;
  for (const Row& row : rows_)
    if (row.days[day - 1] && row.srtkey == key && (!variety || row.variety == v)) ++n;
  return n;
}

int ShowCounts::GroupCount(const QString& group_code, const QString* variety, int day) const {
  if (day < 1 || day > 4) return 0;
  const QString key = Tdmod::TrimRight(group_code);
  const QString v = variety ? Tdmod::TrimRight(*variety) : QString();
  int n = 0;
  for (const Row& row : rows_)
    if (row.days[day - 1] && row.cat_group == key && (!variety || row.variety == v)) ++n;
  return n;
}

}  // namespace bw
