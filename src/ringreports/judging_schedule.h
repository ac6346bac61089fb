// Judging schedule armband lists: for the obedience or rally trial, per day and class, the
// judge, the number of entries and the armbands written compactly ("101-103, 107, 110-111"), as
// rich text the secretary edits into the judging schedule. The entries of the kind go through
// the scratch table vobgate.dbf (pgmdata, index vobgate.mdx in indexs, tag daykey).
#pragma once

#include <QString>
#include <QStringList>

#include "storage/table.h"

class QTextDocument;

namespace bw {

class Tdmod;

enum class JudgingKind { kObedience, kRally };

// "Obedience" or "Rally".
QString JudgingKindWord(JudgingKind kind);
// "Obedience Judging Schedule Info" or "Rally Judging Schedule Info".
QString JudgingScheduleTitle(JudgingKind kind);

// The armbands of one class, in order, written with runs of consecutive numbers as ranges:
// 101, 102, 103, 107, 110, 111 give "101-103, 107, 110-111". Each armband is its trimmed text;
// a text that is not a whole number makes the result empty with `bad` set to it.
QString ArmbandRanges(const QStringList& armbands, QString* bad);

// The long date with the day of the week, in the DateFormat preference: "Saturday, June 7,
// 2025" (American) or "Saturday, 7 June 2025" (British).
QString LongDateWithWeekday(const tz::Date& date);

class JudgingSchedule {
 public:
  explicit JudgingSchedule(Tdmod& dm) : dm_(dm) {}

  // Fills the scratch table with one record per entry of the kind and day it is entered on
  // (entries marked deleted left out; a blank armband is written as "9999", and the first one
  // of a run is reported: "There are Missing Armband Numbers! ..."). False when the table or its
  // index could not be made (reported).
  bool Fill(JudgingKind kind);

  // Fill, then the report into `doc` (cleared first): per day and class a line of two blanks,
  // the heading block (the date line, "Day # n   " first when `day_in_title`; "Judge: " + name;
  // the class name padded to 50, a tab, the count and " Entries"; a line of one blank; two lines
  // of one blank before every block but the first) and "Nos. " + the armbands; one more line of
  // two blanks at the end. False, with `doc` left alone, when the scratch table failed or an
  // armband is not a whole number ("'12A' is not a valid integer value").
  bool Build(JudgingKind kind, bool day_in_title, QTextDocument& doc);

  TTzDbf& Scratch() { return scratch_; }

 private:
  Tdmod& dm_;
  TTzDbf scratch_{"ObGate"};
};

}  // namespace bw
