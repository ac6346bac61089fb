/*
 * Builds the obedience or rally judging schedule. Fill copies each entry of the kind into a
 * freshly made scratch table, one record per day entered. Build reads that table back in index
 * order and groups consecutive records by day, sort key and section. It writes each group's
 * armbands with ArmbandRanges and its date with AddDays and LongDateWithWeekday, then puts the
 * lines into a rich-text document. Fill must succeed before Build reads the scratch table. The
 * show table's record and hide-deleted setting are put back after the copy.
 */
#include "ringreports/judging_schedule.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <vector>

#include "data/data_module.h"
#include "data/settings.h"
#include "data/table_catalog.h"
#include "data/user_prompt.h"
#include "output/catalog_options.h"

namespace bw {

namespace {

// True only when the trimmed text parses as an int; value is written even when parsing fails.
bool WholeNumber(const QString& text, int* value) {
  bool ok = false;
  *value = text.trimmed().toInt(&ok);
  return ok && !text.trimmed().isEmpty();
}

// Days from 0001-01-01 of the proleptic Gregorian calendar, and back.
tz::Date AddDays(const tz::Date& date, int days) {
  // The day count starts each year in March, so a leap day falls at the end of the year. 400-year
  // eras of 146097 days keep the arithmetic in whole numbers, with negative years rounded toward
  // the earlier era.
  auto to_days = [](int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
  };
  // Example: 2025-06-07 is day 739714, and adding 1 gives 739715. Converted back, that is era 5,
  // day of era 9230, year of era 25 and day of year 99 counted from March 1. Month index 3 and day
  // 8 then give 2025-06-08.
  int z = to_days(date.year, date.month, date.day) + days;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int y = yoe + era * 400;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  // Month indexes 10 and 11 are January and February of the following year, which is why the year
  // is corrected on return.
  const int m = mp + (mp < 10 ? 3 : -9);
  return tz::Date{y + (m <= 2), m, d};
}

}  // namespace

QString JudgingKindWord(JudgingKind kind) {
  return kind == JudgingKind::kObedience ? QStringLiteral("Obedience") : QStringLiteral("Rally");
}

QString JudgingScheduleTitle(JudgingKind kind) {
  return JudgingKindWord(kind) + QStringLiteral(" Judging Schedule Info");
}

QString ArmbandRanges(const QStringList& armbands, QString* bad) {
  QString list;
  bool open = false;
  int previous = 0;
  // Example: 101, 102, 103, 107 writes "101" first, then "-" when 102 opens a run, nothing for
  // 103, then "103" closes the run and ", 107" follows. An empty list gives an empty string and
  // leaves bad untouched.
  for (qsizetype i = 0; i < armbands.size(); ++i) {
    const QString text = armbands[i].trimmed();
    int number = 0;
    if (!WholeNumber(text, &number)) {
      if (bad) *bad = armbands[i];
      return {};
    }
    // The first armband, and each one after a break, is written as its trimmed text. The end of a
    // run is written from its number, so leading zeros survive only where the text is used.
    if (i == 0) {
      list = text;
    } else if (number == previous + 1) {
      if (!open) {
        list += u'-';
        open = true;
      }
    } else {
      if (open) {
        list += QString::number(previous);
        open = false;
      }
      list += QStringLiteral(", ") + text;
    }
    previous = number;
  }
  if (open) list += QString::number(previous);
  return list;
}

QString LongDateWithWeekday(const tz::Date& date) {
  if (date.IsEmpty()) return {};
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  const QString abbrev = Tdmod::WeekdayAbbrev(date);
  QString weekday;
  // The loop keeps the last full day name that starts with the abbreviation.
  for (const char* day : kDays)
    if (QLatin1String(day).startsWith(abbrev)) weekday = QLatin1String(day);
  // A preference that names no known date format falls back to American.
  const tz::DateFormat format =
      DateFormatOf(ReadDateFormat(SettingsFile())).value_or(tz::DateFormat::American);
  return weekday + QStringLiteral(", ") + Tdmod::LongDate(date, format);
}

bool JudgingSchedule::Fill(JudgingKind kind) {
  // A fresh table and index on every run.
  scratch_.Close();
  if (!Tdmod::OpenEmptyScratch(scratch_, ScratchId::kJudgingGate)) {
    MessageDlg(QString(), QStringLiteral("H"),
               QStringLiteral("Could not open the scratch table ") +
                   QString::fromStdString(CatalogScratch(ScratchId::kJudgingGate).file_name),
               QString());
    return false;
  }
  const ScratchDef& def = CatalogScratch(ScratchId::kJudgingGate);
  const QString index =
      Tdmod::DataFile(DataFolder::kIndexs, QString::fromStdString(def.index_file));
  // The index is built after the table is opened, and its order is set to the catalog's tag, so
  // Build reads the records by that key.
  if (!scratch_.MakeIndex(def.tags, index.toStdString()) ||
      !scratch_.SetIndexTo(index.toStdString()) || !scratch_.SetOrderToTag(def.order)) {
    MessageDlg(QString(), QStringLiteral("H"),
               QStringLiteral("Could not build the index file ") + index, QString());
    return false;
  }

  tz::Date show_date;
  TTzDbf& dates = dm_.ShowDates();
  // The show date is read only when the dates table sits on a record. Otherwise no scratch record
  // gets a date, and Build writes empty date lines.
  if (dates.Active() && !dates.IsEof() && dates.RecNo() != 0)
    show_date = dates.GetFieldDate("show_date");

  TTzDbf& show = dm_.TzDbf1();
  // With no open show table, the scratch table stays empty and Build writes only the closing line.
  if (!show.Active()) return true;
  const QString word = JudgingKindWord(kind).toUpper();
  const uint32_t keep = show.RecNo();
  const bool hide = show.HideDeletedRecs();
  // Hiding is turned off so that Go reaches every record number; deleted entries are skipped by
  // the test below instead.
  show.SetHideDeletedRecs(false);
  bool reported = false;
  const uint32_t count = show.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    show.Go(r);
    if (show.Deleted()) continue;
    const QString section = QString::fromStdString(show.GetFieldText("section"));
    // The section matches the kind word in any case, with trailing blanks ignored.
    if (Tdmod::TrimRight(section).toUpper() != word) continue;
    std::string arm = show.GetFieldText("arm");
    if (QString::fromStdString(arm).trimmed().isEmpty()) {
      arm = "9999";
      // Only the first blank armband of a run is reported; every later one gets 9999 without a
      // message.
      if (!reported) {
        reported = true;
        ShowPlainMessage(
            QStringLiteral("There are Missing Armband Numbers!\r\nThe report will not be "
                           "accurate.\r\nUsing  [9999]  for number"));
      }
    }
    const std::string values[] = {show.GetFieldText("srtkey"), show.GetFieldText("class"),
                                  show.GetFieldText("div"), show.GetFieldText("breed"),
                                  show.GetFieldText("variety")};
    // One scratch record is written per day flag set, so an entry on days 1 and 3 gives two
    // records.
    for (int d = 1; d <= 4; ++d) {
      if (!show.GetFieldBool("day" + std::to_string(d))) continue;
      scratch_.Append();
      scratch_.SetFieldText("day", std::to_string(d));
      scratch_.SetFieldText("srtkey", values[0]);
      scratch_.SetFieldText("section", JudgingKindWord(kind).toStdString());
      scratch_.SetFieldText("class", values[1]);
      scratch_.SetFieldText("div", values[2]);
      scratch_.SetFieldText("armband", arm);
      scratch_.SetFieldText("breed", values[3]);
      scratch_.SetFieldText("variety", values[4]);
      if (!show_date.IsEmpty()) scratch_.SetFieldDate("shwdate", show_date);
      scratch_.Post();
    }
  }
  show.SetHideDeletedRecs(hide);
  // The record is put back only when it is still in range; otherwise the table goes to its top.
  if (keep != 0 && keep <= count)
    show.Go(keep);
  else
    show.GoTop();
  return true;
}

bool JudgingSchedule::Build(JudgingKind kind, bool day_in_title, QTextDocument& doc) {
  if (!Fill(kind)) return false;
  const QString club_id = ReadCatalogShowInfo(dm_).club_id;

  struct Group {
    QString day, srtkey, section;
    tz::Date date;
    QStringList armbands;
  };
  std::vector<Group> groups;
  // A new group starts each time the day, sort key or section differs from the previous record.
  // Each group takes its date from its first record.
  for (scratch_.GoTop(); !scratch_.IsEof(); scratch_.Next()) {
    const QString day = QString::fromStdString(scratch_.GetFieldText("day"));
    const QString srtkey = QString::fromStdString(scratch_.GetFieldText("srtkey"));
    const QString section = QString::fromStdString(scratch_.GetFieldText("section"));
    if (groups.empty() || groups.back().day != day || groups.back().srtkey != srtkey ||
        groups.back().section != section)
      groups.push_back({day, srtkey, section, scratch_.GetFieldDate("shwdate"), {}});
    groups.back().armbands << QString::fromStdString(scratch_.GetFieldText("armband"));
  }

  QStringList lines;
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    QString bad;
    const QString list = ArmbandRanges(g.armbands, &bad);
    // bad stays null unless ArmbandRanges sets it. The first bad group stops the whole report
    // before doc is touched.
    if (!bad.isNull()) {
      MessageDlg(QString(), QStringLiteral("H"),
                 u'\'' + bad.trimmed() + QStringLiteral("' is not a valid integer value"),
                 QString());
      return false;
    }
    lines << QStringLiteral("  ");
    if (i > 0) lines << QStringLiteral(" ") << QStringLiteral(" ");
    // Each day of the show its own date: the show's first date moved on by the day number.
    const tz::Date date = g.date.IsEmpty() ? g.date : AddDays(g.date, g.day.toInt() - 1);
    const QString long_date = LongDateWithWeekday(date);
    lines << (day_in_title ? QStringLiteral("Day # ") + g.day + QStringLiteral("   ") + long_date
                           : long_date);
    lines << QStringLiteral("Judge: ") + dm_.Get_JudgeName(club_id, g.srtkey, g.day.toInt());
    // The entry count is the number of armbands in the group, one per scratch record.
    lines << dm_.Get_ObedClassName(g.srtkey).leftJustified(50, u' ') + u'\t' +
                 QString::number(g.armbands.size()) + QStringLiteral(" Entries");
    lines << QStringLiteral(" ");
    lines << QStringLiteral("Nos. ") + list;
  }
  lines << QStringLiteral("  ");

  doc.clear();
  QFont base(QStringLiteral("Arial"));
  base.setPointSize(10);
  doc.setDefaultFont(base);
  QTextCharFormat format;
  format.setFontFamilies({QStringLiteral("Arial")});
  format.setFontPointSize(10);
  format.setFontWeight(QFont::Normal);
  QTextCursor cursor(&doc);
  // The first line goes into the cleared document's empty block; each later line gets a new block
  // with the same character format.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i == 0)
      cursor.setBlockCharFormat(format);
    else
      cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(lines[i], format);
  }
  return true;
}

}  // namespace bw
