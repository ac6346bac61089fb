// Judge assignments of the open show: which judges judge on each day and which classes each of
// them judges (the assignments table ShwJudges), as the "Judge Assigments " screen shows and
// changes them. No widgets: the screen and the tests drive this class.
//
// A judge on a day is one or more assignment records with the same assignment key (club code in
// capitals padded to 6, show number right-aligned in 5, day in 1, judge number right-aligned in
// 5): one per class, or one placeholder with blank class fields while the judge has no class.
// Every change is written at once.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "storage/dates.h"

namespace bw {

class Tdmod;

inline const QString kNoneAssigned = QStringLiteral("None Assigned");

// The 17-character assignment key.
QString AssignmentKey(const QString& club_id, int show_number, int day, int judge_number);

// One line of the judge list: last name, ", " and first name padded to 75, the judge number
// right-aligned in 5.
struct AssignedJudge {
  int number = 0;
  QString line;
};

// One item of the class check list: the class line padded to 100 and the class record's number
// right-aligned in 5.
struct ClassChoice {
  uint32_t recno = 0;
  QString item;
  QString Line() const;  // the first 100 characters, right-trimmed
};

class TJudgeAssignments {
 public:
  // REQUIRES: dm outlives this object; a show is open (dm.CurrentShow() filled).
  explicit TJudgeAssignments(Tdmod& dm);

  // Opens the assignments table when closed, reads the club's chosen sections and finds the
  // show's show-dates record. False (an empty screen) when the show has none or the table could
  // not be opened.
  bool Load();
  bool HasShow() const { return first_day_.has_value(); }
  const QString& ClubId() const { return club_id_; }
  int ShowNumber() const { return show_number_; }
  int NumDays() const { return num_days_; }
  // "Show Date: " + weekday name + two blanks + date of day 1..4.
  QString DayDateText(int day) const;

  // The judges of `day` in record order of the show-number order, each once in a row; judges
  // missing from the judges table are left out.
  std::vector<AssignedJudge> JudgesOfDay(int day);
  // The class lines of a judge on `day` (placeholders add none).
  QStringList ClassesOfJudge(int day, int judge_number);
  // Classes of the club's chosen sections in sort-key order, records marked deleted left out.
  std::vector<ClassChoice> ClassCheckList();
  // Line of every judge of the judges table for the drop-down, sorted: last, ", ", first, five
  // blanks, "[", number right-aligned in 5, "]"; with the numbers in the same order.
  std::vector<AssignedJudge> JudgeChoices();

  // Appends a placeholder record for the judge on the day.
  void AddJudge(int day, int judge_number);
  // Gives every record of the old judge on the day the new judge number.
  void ReplaceJudge(int day, int old_number, int new_number);
  // Replaces the judge's records on the day by one per class (in the order given), each with the
  // class record's fields and the sort key the class lookup gives; one placeholder when `classes`
  // is empty.
  void SaveClasses(int day, int judge_number, const std::vector<uint32_t>& classes);
  // Removes every record of the judge on the day (the table is packed).
  void DeleteJudge(int day, int judge_number);
  // Looks the sort key of every record of this show up again from its class fields.
  void ConfirmSortKeys();

 private:
  // Marks the records with `key` deleted (by record number); returns how many.
  int DeleteKey(const QString& key);
  QString KeyOfRecord(uint32_t recno);
  QString ClassLine(const QString& section, const QString& classname, const QString& div,
                    const QString& sex_desc) const;
  void AppendRecord(int day, int judge_number);

  Tdmod& dm_;
  QString club_id_;
  int show_number_ = 0;
  int num_days_ = 0;
  std::optional<tz::Date> first_day_;
  QStringList sections_;
};

}  // namespace bw

namespace bw {

inline const QString kAssignmentListingCaption = QStringLiteral("Judge Assignments");
// The assignments of the open show as text: per day a line "Day n" + two blanks + the day's
// date text, then per judge the judge line (right-trimmed) and each class line indented by a
// tab ("None Assigned" for a judge without classes, or for a day without judges), and a line
// holding one blank. Empty when the show has no show-dates record.
QString AssignmentListing(TJudgeAssignments& assignments);

}  // namespace bw
