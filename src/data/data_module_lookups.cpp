// Tdmod: the shared lookups. Each scans its table by record number with Peek, so the caller's
// record pointer, order and filter stay as they were.
#include <QFileInfo>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "storage/code_page.h"

namespace bw {

namespace {

const QString kUnknownClass = QStringLiteral("Unknown Class");

void Warn(const QString& text) {
  MessageDlg(QString(), QStringLiteral("!"), text, QString());
}

int NumberOf(const QString& text) {
  return text.trimmed().toInt();
}  // blank or junk: 0

}  // namespace

// Reads one field of record recno without moving the table and converts its bytes from the table's
// code page. A field name the table lacks gives an empty string, so any comparison against a
// missing column fails to match.
QString Tdmod::PeekText(TTzDbf& table, const char* field, uint32_t recno) {
  const int n = table.FieldNo(field);
  if (n == 0) return {};
  return QString::fromStdString(tz::FromCodePage(table.Peek(n, recno), table.ExprCodePage()));
}

// Returns the first class record whose sort key equals sort_key, with trailing blanks ignored on
// both sides. Returns 0 when the classes table is closed or nothing matches; record numbers start
// at 1, so 0 can mean not found. Every call scans all records in order.
uint32_t Tdmod::FindClassRecord(const QString& sort_key) {
  if (!show_classes_.Active()) return 0;
  const QString key = TrimRight(sort_key);
  const uint32_t count = show_classes_.RecordCount();
  for (uint32_t r = 1; r <= count; ++r)
    if (TrimRight(PeekText(show_classes_, "srtkey", r)) == key) return r;
  return 0;
}

// Builds the class tail of a heading from record recno: a period and two blanks, the class name,
// then ", division" and " sex" only when those fields are not blank, and a closing period. Class
// name "Open" with a blank division and sex "Dogs" gives ".  Open Dogs.".
QString Tdmod::ClassPart(uint32_t recno) {
  QString text = QStringLiteral(".  ") + TrimRight(PeekText(show_classes_, "classname", recno));
  const QString div = TrimRight(PeekText(show_classes_, "div_desc", recno));
  if (!div.trimmed().isEmpty()) text += QStringLiteral(", ") + div;
  const QString sex = TrimRight(PeekText(show_classes_, "sex_desc", recno));
  if (!sex.trimmed().isEmpty()) text += u' ' + sex;
  return text + u'.';
}

// lookup names the calling method in the warning text. After this warning every caller returns
// kUnknownClass.
void Tdmod::ReportClassMiss(const QString& sort_key, const char* lookup) {
  Warn(QStringLiteral("Unknown key in ") + QLatin1String(lookup) + QStringLiteral(" of [") +
       sort_key + QStringLiteral("];") +
       QStringLiteral("Using -- Unknown Class -- for Description"));
}

namespace {

// Joins breed and variety with one blank and leaves the variety out when it is blank, so a breed
// without varieties gives only its trimmed name.
QString BreedAndVariety(const QString& breed, const QString& variety) {
  QString text = Tdmod::TrimRight(breed);
  const QString v = Tdmod::TrimRight(variety);
  if (!v.trimmed().isEmpty()) text += u' ' + v;
  return text;
}

}  // namespace

// The heading is the breed and variety (or the junior text) followed by ClassPart. Breed
// "Dachshund", variety "Smooth" and the record from the ClassPart example give "Dachshund Smooth.
// Open Dogs.". A sort key with no class record warns and yields kUnknownClass.
QString Tdmod::Get_FullClassName(const QString& sort_key, const QString& breed,
                                 const QString& variety) {
  const uint32_t r = FindClassRecord(sort_key);
  if (r == 0) {
    ReportClassMiss(sort_key, "Get_FullClassName");
    return kUnknownClass;
  }
  // Junior showmanship judges the handler, not the dog: no breed or variety in the heading.
  const bool junior =
      TrimRight(PeekText(show_classes_, "section", r)).startsWith(u'J', Qt::CaseInsensitive);
  return (junior ? QStringLiteral("Junior Showmanship") : BreedAndVariety(breed, variety)) +
         ClassPart(r);
}

// Same shape as Get_FullClassName but with ".  Sweepstakes" after the breed part and no junior
// case. For a Puppy class with division "6 to 9 Months" and a blank sex description the result is
// "Dachshund Smooth.  Sweepstakes.  Puppy, 6 to 9 Months.".
QString Tdmod::Get_SweepsClassName(const QString& sort_key, const QString& breed,
                                   const QString& variety) {
  const uint32_t r = FindClassRecord(sort_key);
  if (r == 0) {
    // The sweepstakes headings share the full heading's message word for word.
    ReportClassMiss(sort_key, "Get_FullClassName");
    return kUnknownClass;
  }
  return BreedAndVariety(breed, variety) + QStringLiteral(".  Sweepstakes") + ClassPart(r);
}

// Drops the breed part: the result starts with "Sweepstakes", followed by ClassPart.
QString Tdmod::Get_SweepsOnlyClassName(const QString& sort_key) {
  const uint32_t r = FindClassRecord(sort_key);
  if (r == 0) {
    ReportClassMiss(sort_key, "Get_FullClassName");
    return kUnknownClass;
  }
  return QStringLiteral("Sweepstakes") + ClassPart(r);
}

// The obedience heading is the class name and division joined by one blank, without ClassPart's
// periods or sex text. A blank division leaves a trailing blank.
QString Tdmod::Get_ObedClassName(const QString& sort_key) {
  const uint32_t r = FindClassRecord(sort_key);
  if (r == 0) {
    ReportClassMiss(sort_key, "Get_ObedClassName");
    return kUnknownClass;
  }
  return TrimRight(PeekText(show_classes_, "classname", r)) + u' ' +
         TrimRight(PeekText(show_classes_, "div_desc", r));
}

// The group code is matched with trailing blanks ignored, and the header is returned trimmed
// right. A closed table or a miss warns and returns "Unknown Group " followed by the code exactly
// as given.
QString Tdmod::Get_CatGroupHeader(const QString& group_code) {
  const QString code = TrimRight(group_code);
  if (cat_groups_.Active()) {
    const uint32_t count = cat_groups_.RecordCount();
    for (uint32_t r = 1; r <= count; ++r)
      if (TrimRight(PeekText(cat_groups_, "cat_group", r)) == code)
        return TrimRight(PeekText(cat_groups_, "header", r));
  }
  Warn(QStringLiteral("CatGroup key of [") + group_code + QStringLiteral("] not found!;") +
       QStringLiteral("Using -- Unknown Group -- for Description"));
  return QStringLiteral("Unknown Group ") + group_code;
}

// Fills all four footers from the first matching group record and returns true. A closed table or
// an unknown code returns false without a warning and leaves footers as they were.
bool Tdmod::Get_CatGroupFooters(const QString& group_code, std::array<QString, 4>& footers) {
  if (!cat_groups_.Active()) return false;
  const QString code = TrimRight(group_code);
  const uint32_t count = cat_groups_.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (TrimRight(PeekText(cat_groups_, "cat_group", r)) != code) continue;
    static const char* const kFooters[] = {"footer1", "footer2", "footer3", "footer4"};
    for (int i = 0; i < 4; ++i) footers[i] = TrimRight(PeekText(cat_groups_, kFooters[i], r));
    return true;
  }
  return false;
}

QString Tdmod::Get_JudgeName(const QString& club_id, const QString& sort_key, int day_number) {
  // Open_JudgeAssignments runs before the scan and its result is not checked. If the assignments
  // table is still not active, the scan is skipped and the not-found warning follows.
  Open_JudgeAssignments();
  // The key is the club id, the show number right-aligned in 5, the day in 1 and the sort key.
  // Club "ABC", show 12, day 2 and sort key "0100" give "ABC   1220100". Each assignment record is
  // rebuilt the same way, with its numbers passed through NumberOf and RightAligned, so stored
  // padding does not affect the match.
  const QString key = TrimRight(club_id) + RightAligned(show_state_.show_number, 5) +
                      RightAligned(day_number, 1) + sort_key;
  const QString wanted = TrimRight(key);
  QString judge_number;
  if (shw_judges_.Active()) {
    const uint32_t count = shw_judges_.RecordCount();
    for (uint32_t r = 1; r <= count; ++r) {
      const QString record_key = TrimRight(PeekText(shw_judges_, "clubid", r)) +
                                 RightAligned(NumberOf(PeekText(shw_judges_, "show_num", r)), 5) +
                                 RightAligned(NumberOf(PeekText(shw_judges_, "day_num", r)), 1) +
                                 TrimRight(PeekText(shw_judges_, "srtkey", r));
      if (record_key == wanted) {
        judge_number = RightAligned(NumberOf(PeekText(shw_judges_, "judge_num", r)), 5);
        break;
      }
    }
  }
  // judge_number stays a null QString only when no assignment matched, since RightAligned never
  // returns a null string.
  if (judge_number.isNull()) {
    Warn(QStringLiteral("Judge key of [") + key +
         QStringLiteral("] not found in Judge Assignments!;") +
         QStringLiteral("Using -- Unknown Judge -- for Description"));
    return QStringLiteral("Unknown Judge ") + key;
  }
  if (judges_.Active()) {
    const uint32_t count = judges_.RecordCount();
    for (uint32_t r = 1; r <= count; ++r) {
      // Stored judge numbers are brought to the same five-wide form before comparing, so "7" and "
      // 7" both match a judge number of 7.
      if (RightAligned(NumberOf(PeekText(judges_, "judge_num", r)), 5) != judge_number) continue;
      return TrimRight(PeekText(judges_, "first", r)) + u' ' +
             TrimRight(PeekText(judges_, "last", r));
    }
  }
  // Reached when the judges table is closed or has no record with the assigned number. The message
  // then names the number, not the full key.
  Warn(QStringLiteral("Judge Num of [") + judge_number +
       QStringLiteral("] not found in Judges database!;") +
       QStringLiteral("Using -- Unknown Judge -- for Description"));
  return QStringLiteral("Unknown Judge ") + judge_number;
}

QString Tdmod::Get_ClubName() const {
  // The club name is read from the settings file for the current show's club number and trimmed at
  // both ends.
  return ReadClubName(SettingsFile(), show_state_.club_number).trimmed();
}

QString Tdmod::Get_ShowDateText() {
  // Unlike the other lookups, this one reads the current record of show_dates_, so the caller must
  // have positioned it. A closed table, end of file or record 0 gives an empty string.
  if (!show_dates_.Active() || show_dates_.IsEof() || show_dates_.RecNo() == 0) return {};
  const tz::DateFormat format =
      DateFormatOf(ReadDateFormat(SettingsFile())).value_or(tz::DateFormat::American);
  const tz::Date first = show_dates_.GetFieldDate("show_date");
  const tz::Date last = show_dates_.GetFieldDate("last_date");
  // A show of more than one day, or one with a last date, gives "first thru last"; otherwise only
  // the first date is shown.
  if (show_dates_.GetFieldInt("num_days") > 1 || !last.IsEmpty())
    return LongDate(first, format) + QStringLiteral(" thru ") + LongDate(last, format);
  return LongDate(first, format);
}

// True when some record has the section (compared trimmed and upper-cased, so callers pass
// capitals) and, for days 1 to 4, a mark of exactly T, t, Y or y in that day's field. Any other
// day, such as 0, skips the day test.
bool Tdmod::HasShowSection(const QString& section, int day) {
  if (!tz_dbf1_.Active()) return false;
  const char* day_field = nullptr;
  if (day >= 1 && day <= 4) {
    static const char* const kDays[] = {"day1", "day2", "day3", "day4"};
    day_field = kDays[day - 1];
  }
  const uint32_t count = tz_dbf1_.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (PeekText(tz_dbf1_, "section", r).trimmed().toUpper() != section) continue;
    if (!day_field) return true;
    const QString mark = PeekText(tz_dbf1_, day_field, r);
    if (mark == u"T" || mark == u"t" || mark == u"Y" || mark == u"y") return true;
  }
  return false;
}

bool Tdmod::Has_RallyClasses() {
  return HasShowSection(QStringLiteral("RALLY"), 0);
}

bool Tdmod::Has_ObedienceClasses() {
  return HasShowSection(QStringLiteral("OBEDIENCE"), 0);
}

bool Tdmod::Has_RallyOnDay(QChar day) {
  // Only '1', '2' and '3' map to their own day; any other character, '4' included, maps to day 4.
  const int n = day == u'1' ? 1 : day == u'2' ? 2 : day == u'3' ? 3 : 4;
  return HasShowSection(QStringLiteral("RALLY"), n);
}

QString Tdmod::Get_LastOpenedShow() const {
  return ReadLastOpenedShow(SettingsFile());
}

IniWriteResult Tdmod::Set_LastOpenedShow(const QString& path) {
  IniFile ini = SettingsFile();
  return WriteLastOpenedShow(ini, path);
}

QString Tdmod::Get_LastOpenedMail() const {
  return ReadLastOpenedMail(SettingsFile());
}

IniWriteResult Tdmod::Set_LastOpenedMail(const QString& path) {
  IniFile ini = SettingsFile();
  return WriteLastOpenedMail(ini, path);
}

}  // namespace bw
