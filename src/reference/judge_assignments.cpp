// Judge assignments of the open show.
#include "reference/judge_assignments.h"

#include <QDate>

#include <algorithm>

#include "data/data_module.h"
#include "data/maintenance.h"
#include "data/settings.h"
#include "data/sort_keys.h"

namespace bw {

namespace {

// Returns the field text as stored, without trimming, so padding stays in place for the keys and
// fixed-width lines built from it.
QString Raw(TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldText(field));
}

// QDate::dayOfWeek gives 1 for Monday through 7 for Sunday, hence the minus one into kNames; a
// date QDate rejects yields an empty name instead of an index into the table.
QString WeekdayName(const tz::Date& date) {
  static const char* const kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                       "Friday", "Saturday", "Sunday"};
  const QDate d(date.year, date.month, date.day);
  return d.isValid() ? QString::fromLatin1(kNames[d.dayOfWeek() - 1]) : QString();
}

}  // namespace

// The club code is upper-cased, then padded or cut to 6, and the three numbers are right-aligned:
// "abc", show 12, day 2, judge 7 gives "ABC   " + "   12" + "2" + "    7".
QString AssignmentKey(const QString& club_id, int show_number, int day, int judge_number) {
  return club_id.toUpper().leftJustified(6, u' ', true) + Tdmod::RightAligned(show_number, 5) +
         Tdmod::RightAligned(day, 1) + Tdmod::RightAligned(judge_number, 5);
}

// The item is the class line padded to 100 followed by the record number, so the first 100
// characters, right-trimmed, give back the class line.
QString ClassChoice::Line() const {
  return Tdmod::TrimRight(item.left(100));
}

TJudgeAssignments::TJudgeAssignments(Tdmod& dm) : dm_(dm) {}

bool TJudgeAssignments::Load() {
  // Cleared first so that every early return below leaves HasShow false and no day tabs.
  first_day_.reset();
  num_days_ = 0;
  club_id_ = dm_.CurrentShow().club_id;
  show_number_ = dm_.CurrentShow().show_number;
  sections_ = ReadSectionList(SettingsFile(), dm_.CurrentShow().club_number);
  if (!dm_.Open_JudgeAssignments()) return false;
  TTzDbf& dates = dm_.ShowDates();
  if (!dates.Active()) return false;
  dates.SetOrderToTag("SHOWNUM");
  // The show-dates key is the first 11 characters of an assignment key: club padded to 6 plus the
  // show number in 5.
  const QString show_key =
      club_id_.toUpper().leftJustified(6, u' ', true) + Tdmod::RightAligned(show_number_, 5);
  if (!dates.Find(show_key.toStdString())) return false;
  first_day_ = dates.GetFieldDate("show_date");
  // A stored day count of 0 gives 1 day and 7 gives 4, so the screen always has between one and
  // four days.
  num_days_ = std::clamp(dates.GetFieldInt("num_days"), 1, 4);
  return true;
}

QString TJudgeAssignments::DayDateText(int day) const {
  if (!first_day_ || first_day_->IsEmpty()) return QStringLiteral("Show Date: ");
  // Day 1 is the stored show date itself and each later day adds one calendar day, so with a
  // Friday first day, day 3 is the Sunday.
  const tz::Date date = tz::FromDayNumber(tz::ToDayNumber(*first_day_) + day - 1);
  return QStringLiteral("Show Date: ") + WeekdayName(date) + QStringLiteral("  ") +
         QString::fromStdString(tz::FormatDate(date));
}

// Moves the assignments table to `recno` as a side effect, so callers that scan by record number
// are positioned on that record afterwards.
QString TJudgeAssignments::KeyOfRecord(uint32_t recno) {
  TTzDbf& a = dm_.ShwJudges();
  a.Go(recno);
  return Raw(a, "clubid").toUpper() + Tdmod::RightAligned(a.GetFieldInt("show_num"), 5) +
         Tdmod::RightAligned(a.GetFieldInt("day_num"), 1) +
         Tdmod::RightAligned(a.GetFieldInt("judge_num"), 5);
}

std::vector<AssignedJudge> TJudgeAssignments::JudgesOfDay(int day) {
  std::vector<AssignedJudge> out;
  TTzDbf& a = dm_.ShwJudges();
  TTzDbf& judges = dm_.Judges();
  if (!a.Active() || !judges.Active()) return out;
  judges.SetOrderToTag("JUDGENUM");
  // The first 12 characters of the key (club, show, day) select every judge of the day whatever
  // the judge number.
  const QString day_key = AssignmentKey(club_id_, show_number_, day, 0).left(12);
  a.SetOrderToTag("SHOWNUM");
  int previous = -1;
  if (a.Find(day_key.toStdString())) {
    // A record number of 0 means the cursor has no record, so the walk stops there as well as at
    // end of file.
    while (!a.IsEof() && a.RecNo() != 0) {
      const QString key = Raw(a, "clubid").toUpper() +
                          Tdmod::RightAligned(a.GetFieldInt("show_num"), 5) +
                          Tdmod::RightAligned(a.GetFieldInt("day_num"), 1);
      if (key != day_key) break;
      const int number = a.GetFieldInt("judge_num");
      // Consecutive records of the same judge, one per class, give one line; `previous` only looks
      // at the record just before, so records of one judge that are not adjacent in this order
      // give a second line.
      if (number != previous) {
        previous = number;
        if (judges.Find(Tdmod::RightAligned(number, 5).toStdString())) {
          const QString name =
              FieldTrim(judges, "last") + QStringLiteral(", ") + FieldTrim(judges, "first");
          // The name is padded or cut to 75 before the number, so the number always sits in
          // characters 76 to 80.
          out.push_back(
              {number, name.leftJustified(75, u' ', true) + Tdmod::RightAligned(number, 5)});
        }
      }
      a.Next();
    }
  }
  return out;
}

QString TJudgeAssignments::ClassLine(const QString& section, const QString& classname,
                                     const QString& div, const QString& sex_desc) const {
  // The section is padded or cut to 15 and followed by five blanks; a placeholder record with
  // blank class fields yields only blanks.
  return section.leftJustified(15, u' ', true) + QStringLiteral("     ") +
         Tdmod::TrimRight(classname) + u' ' + Tdmod::TrimRight(div) + u' ' +
         Tdmod::TrimRight(sex_desc);
}

QStringList TJudgeAssignments::ClassesOfJudge(int day, int judge_number) {
  QStringList out;
  TTzDbf& a = dm_.ShwJudges();
  if (!a.Active()) return out;
  const QString key = AssignmentKey(club_id_, show_number_, day, judge_number);
  a.SetOrderToTag("SHOWNUM");
  if (!a.Find(key.toStdString())) return out;
  while (!a.IsEof() && a.RecNo() != 0) {
    const QString here = Raw(a, "clubid").toUpper() +
                         Tdmod::RightAligned(a.GetFieldInt("show_num"), 5) +
                         Tdmod::RightAligned(a.GetFieldInt("day_num"), 1) +
                         Tdmod::RightAligned(a.GetFieldInt("judge_num"), 5);
    if (here != key) break;
    const QString line =
        ClassLine(Raw(a, "section"), Raw(a, "classname"), Raw(a, "div_desc"), Raw(a, "sex_desc"));
    // The trimmed test is what keeps placeholder records out of the class list.
    if (!line.trimmed().isEmpty()) out << line;
    a.Next();
  }
  return out;
}

std::vector<ClassChoice> TJudgeAssignments::ClassCheckList() {
  std::vector<ClassChoice> out;
  TTzDbf& classes = dm_.ShowClasses();
  if (!classes.Active()) return out;
  TablePlaceKeeper keep(classes);
  const bool hidden = classes.HideDeletedRecs();
  classes.SetOrderToTag("SRTKEY");
  ForEachRecord(classes, [&] {
    if (classes.Deleted()) return;
    // The section is compared right-trimmed against the club's chosen sections, so classes of
    // other sections never reach the check list.
    if (!sections_.contains(FieldTrim(classes, "section"))) return;
    const QString line = ClassLine(Raw(classes, "section"), Raw(classes, "classname"),
                                   Raw(classes, "div_desc"), Raw(classes, "sex_desc"));
    out.push_back({classes.RecNo(), line.leftJustified(100, u' ', true) +
                                        Tdmod::RightAligned(static_cast<int>(classes.RecNo()), 5)});
  });
  classes.SetHideDeletedRecs(hidden);
  return out;
}

std::vector<AssignedJudge> TJudgeAssignments::JudgeChoices() {
  std::vector<AssignedJudge> out;
  TTzDbf& judges = dm_.Judges();
  if (!judges.Active()) return out;
  const uint32_t count = judges.RecordCount();
  // Scans by record number, not index order, so the sort below alone decides the drop-down order.
  for (uint32_t r = 1; r <= count; ++r) {
    judges.Go(r);
    if (judges.Deleted()) continue;
    const int number = judges.GetFieldInt("judge_num");
    out.push_back({number, FieldTrim(judges, "last") + QStringLiteral(", ") +
                               FieldTrim(judges, "first") + QStringLiteral("     [") +
                               Tdmod::RightAligned(number, 5) + u']'});
  }
  // The number is part of the line, so two judges with the same name are ordered by the
  // right-aligned number ("    7" before "   12"), and stable_sort keeps record order for
  // identical lines.
  std::stable_sort(out.begin(), out.end(), [](const AssignedJudge& x, const AssignedJudge& y) {
    return x.line.compare(y.line, Qt::CaseInsensitive) < 0;
  });
  if (count > 0) judges.GoTop();
  return out;
}

// Sets only the key fields and leaves the record unposted; every caller fills any class fields and
// calls Post itself.
void TJudgeAssignments::AppendRecord(int day, int judge_number) {
  TTzDbf& a = dm_.ShwJudges();
  a.Append();
  a.SetFieldText("clubid", club_id_.toStdString());
  a.SetFieldInt("show_num", show_number_);
  a.SetFieldInt("day_num", day);
  a.SetFieldInt("judge_num", judge_number);
}

void TJudgeAssignments::AddJudge(int day, int judge_number) {
  AppendRecord(day, judge_number);
  dm_.ShwJudges().Post();
  dm_.ShwJudges().FlushDbf();
}

// Each KeyOfRecord call positions the table on `r`, so Delete marks that record; records already
// marked are not counted again. Nothing is packed here.
int TJudgeAssignments::DeleteKey(const QString& key) {
  TTzDbf& a = dm_.ShwJudges();
  int n = 0;
  const uint32_t count = a.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (KeyOfRecord(r) != key || a.Deleted()) continue;
    a.Delete();
    ++n;
  }
  return n;
}

void TJudgeAssignments::ReplaceJudge(int day, int old_number, int new_number) {
  TTzDbf& a = dm_.ShwJudges();
  const QString key = AssignmentKey(club_id_, show_number_, day, old_number);
  const uint32_t count = a.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    // The scan is by record number, so changing judge_num, which is part of the index key, does
    // not disturb the loop. If the new judge already has records on that day, both sets share one
    // key afterwards.
    if (KeyOfRecord(r) != key) continue;
    a.Edit();
    a.SetFieldInt("judge_num", new_number);
    a.Post();
  }
  a.FlushDbf();
  a.SetOrderToTag("SHOWNUM");
}

void TJudgeAssignments::SaveClasses(int day, int judge_number,
                                    const std::vector<uint32_t>& classes) {
  TTzDbf& a = dm_.ShwJudges();
  // The old records are marked and packed away first, so a second save for the same judge and day
  // replaces the records instead of adding to them.
  DeleteKey(AssignmentKey(club_id_, show_number_, day, judge_number));
  a.Pack();
  TTzDbf& table = dm_.ShowClasses();
  for (const uint32_t recno : classes) {
    // Record numbers of 0 or past the end are skipped; if every number given is skipped, no record
    // is written and the judge drops off the day.
    if (recno == 0 || recno > table.RecordCount()) continue;
    table.Go(recno);
    const QString section = Raw(table, "section");
    const QString classname = Raw(table, "classname");
    const QString div = Raw(table, "div_desc");
    const QString sex_desc = Raw(table, "sex_desc");
    // All fields are read before the sort-key lookup, because that lookup works on the classes
    // table and may move it.
    const QString sex = Raw(table, "sex");
    std::optional<SortKeyResult> key;
    {
      TablePlaceKeeper keep(table);
      key = Get_SortKey(dm_, section, classname, div, sex);
    }
    AppendRecord(day, judge_number);
    a.SetFieldText("section", section.toStdString());
    a.SetFieldText("classname", classname.toStdString());
    a.SetFieldText("div_desc", div.toStdString());
    a.SetFieldText("sex_desc", sex_desc.toStdString());
    a.SetFieldText("sex", sex.toStdString());
    // When the lookup finds no sort key, srtkey keeps whatever the appended record holds.
    if (key) a.SetFieldText("srtkey", key->sort_key.toStdString());
    a.Post();
  }
  // A judge saved with no classes keeps one placeholder record, so the judge stays listed for the
  // day.
  if (classes.empty()) {
    AppendRecord(day, judge_number);
    a.Post();
  }
  a.FlushDbf();
}

void TJudgeAssignments::DeleteJudge(int day, int judge_number) {
  DeleteKey(AssignmentKey(club_id_, show_number_, day, judge_number));
  dm_.ShwJudges().Pack();
}

void TJudgeAssignments::ConfirmSortKeys() {
  TTzDbf& a = dm_.ShwJudges();
  TTzDbf& classes = dm_.ShowClasses();
  // Trimmed because it is compared with FieldTrim of the record's club field.
  const QString club = Tdmod::TrimRight(club_id_);
  const uint32_t count = a.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    a.Go(r);
    if (FieldTrim(a, "clubid") != club || a.GetFieldInt("show_num") != show_number_) continue;
    // Placeholder records, with both class name and section blank, get no sort key.
    if (FieldTrim(a, "classname").isEmpty() && FieldTrim(a, "section").isEmpty()) continue;
    std::optional<SortKeyResult> key;
    {
      TablePlaceKeeper keep(classes);
      key = Get_SortKey(dm_, Raw(a, "section"), Raw(a, "classname"), Raw(a, "div_desc"),
                        Raw(a, "sex"));
    }
    // Goes back to record `r` before editing, so the edit always lands on the record the class
    // fields were read from.
    a.Go(r);
    a.Edit();
    // A class the lookup cannot find gets a blank sort key rather than keeping the old one.
    a.SetFieldText("srtkey", key ? key->sort_key.toStdString() : std::string());
    a.Post();
  }
  a.FlushDbf();
  a.SetOrderToTag("SHOWNUM");
}

}  // namespace bw

namespace bw {

QString AssignmentListing(TJudgeAssignments& assignments) {
  if (!assignments.HasShow()) return {};
  QStringList lines{QStringLiteral(" ")};
  for (int day = 1; day <= assignments.NumDays(); ++day) {
    lines << QStringLiteral("Day %1  ").arg(day) + assignments.DayDateText(day);
    const std::vector<AssignedJudge> judges = assignments.JudgesOfDay(day);
    if (judges.empty()) lines << u'\t' + kNoneAssigned;
    for (const AssignedJudge& judge : judges) {
      lines << Tdmod::TrimRight(judge.line.left(75)) + QStringLiteral("  [") +
                   Tdmod::RightAligned(judge.number, 5) + u']';
      const QStringList classes = assignments.ClassesOfJudge(day, judge.number);
      if (classes.isEmpty()) lines << u'\t' + kNoneAssigned;
      for (const QString& c : classes) lines << u'\t' + c;
    }
    lines << QStringLiteral(" ");
  }
  return lines.join(u'\n');
}

}  // namespace bw
