// Judges: the rules of the "Judges Data Base" screen that need no widgets — its orders, the
// judge number a new judge gets, Find by judge number, the capitals rules of State and Country,
// and the judge list ("List of Judges").
#pragma once

#include <QString>

#include <vector>

#include "reference/show_classes.h"
#include "storage/table.h"

namespace bw {

// "Last Name" (NAME), "Judge ID" (JUDGENUM), "State" (STATE).
const std::vector<IndexChoice>& JudgeOrders();
inline const QString kJudgeStatusPrefix = QStringLiteral("Current Index is ");

// The largest judge_num of every record, deleted ones included; 0 for an empty table. Reads by
// record number and leaves the table's position alone.
// REQUIRES: the table is open.
int LargestJudgeNumber(TTzDbf& judges);

// The search value of Find on the judge number order: the text read as a whole number,
// right-aligned in 5.
QString JudgeNumberKey(const QString& typed);

// State when the field is left: right-trimmed text shorter than 3 characters goes in capitals.
QString JudgeStateOnLeave(const QString& state);
// Country when the field is left: "USA" when the right-trimmed text in capitals is "USA".
QString JudgeCountryOnLeave(const QString& country);

inline const QString kJudgeListingCaption = QStringLiteral("List of Judges");
inline const QString kJudgePageTitle = QStringLiteral("Judge's Address List");

// The judge list: a line holding one blank, then per judge not marked deleted in the table's
// current order: first and last name (one blank between), two blanks, a tab, phone, a tab,
// address, two blanks, city, ", ", state, two blanks, zip, a tab, e-mail (each right-trimmed).
// The table's order and position are kept.
// REQUIRES: the table is open and in browse state.
QString JudgeListing(TTzDbf& judges);

// "Last, First" (right-trimmed) of the judge with `number`, found by record number (deleted
// records included); empty when there is none.
QString JudgeNameByNumber(TTzDbf& judges, int number, uint32_t* recno = nullptr);

}  // namespace bw
