// Judges: orders, numbering and the judge list.
#include "reference/judges.h"

#include <QStringList>

#include <algorithm>

#include "data/data_module.h"

namespace bw {

namespace {

// Peek reads a field by record number without moving the table, which is how the helpers below
// leave the position alone.
QString PeekTrim(TTzDbf& table, const char* field, uint32_t recno) {
  return Tdmod::TrimRight(QString::fromStdString(table.Peek(table.FieldNo(field), recno)));
}

}  // namespace

const std::vector<IndexChoice>& JudgeOrders() {
  // Built once on first call and returned by reference, so callers may keep the reference for the
  // rest of the program.
  static const std::vector<IndexChoice> orders = {
      {QStringLiteral("Last Name"),
       "NAME",
       QStringLiteral("Last Name"),
       {QStringLiteral("Last Name"), QStringLiteral("Last Name")}},
      {QStringLiteral("Judge ID"),
       "JUDGENUM",
       QStringLiteral("Judge ID #"),
       {QStringLiteral("Judge ID"), QStringLiteral("Judge ID")}},
      {QStringLiteral("State"),
       "STATE",
       QStringLiteral("State"),
       {QStringLiteral("State Code"), QStringLiteral("State Code")}},
  };
  return orders;
}

int LargestJudgeNumber(TTzDbf& judges) {
  int largest = 0;
  const int field = judges.FieldNo("judge_num");
  // A field number of 0 means the table has no judge_num field, which gives 0 like an empty table.
  if (field == 0) return 0;
  const uint32_t count = judges.RecordCount();
  for (uint32_t r = 1; r <= count; ++r)
    largest =
        std::max(largest, Tdmod::ReadWholeNumber(QString::fromStdString(judges.Peek(field, r))));
  return largest;
}

QString JudgeNumberKey(const QString& typed) {
  // Typed text "42" becomes "   42", the same right-aligned 5-character form the judge numbers are
  // stored and indexed in.
  return Tdmod::RightAligned(Tdmod::ReadWholeNumber(typed), 5);
}

QString JudgeStateOnLeave(const QString& state) {
  const QString trimmed = Tdmod::TrimRight(state);
  // "ny " becomes "NY", while "Ontario" keeps its case and any trailing blanks, since only short
  // values are trimmed.
  return trimmed.size() < 3 ? trimmed.toUpper() : state;
}

QString JudgeCountryOnLeave(const QString& country) {
  // "usa  " becomes "USA"; any other country is returned untouched, trailing blanks included.
  return Tdmod::TrimRight(country).toUpper() == QStringLiteral("USA") ? QStringLiteral("USA")
                                                                      : country;
}

QString JudgeListing(TTzDbf& judges) {
  QStringList lines{QStringLiteral(" ")};
  ForEachRecord(judges, [&] {
    if (judges.Deleted()) return;
    auto f = [&](const char* field) { return FieldTrim(judges, field); };
    lines << f("first") + u' ' + f("last") + QStringLiteral("  \t") + f("phone") + u'\t' +
                 f("address") + QStringLiteral("  ") + f("city") + QStringLiteral(", ") +
                 f("state") + QStringLiteral("  ") + f("zip") + u'\t' + f("email");
  });
  return lines.join(u'\n');
}

QString JudgeNameByNumber(TTzDbf& judges, int number, uint32_t* recno) {
  const int field = judges.FieldNo("judge_num");
  if (field == 0) return {};
  const uint32_t count = judges.RecordCount();
  // The first matching record wins, and `recno` is written only when a judge is found.
  for (uint32_t r = 1; r <= count; ++r) {
    if (Tdmod::ReadWholeNumber(QString::fromStdString(judges.Peek(field, r))) != number) continue;
    if (recno != nullptr) *recno = r;
    return PeekTrim(judges, "last", r) + QStringLiteral(", ") + PeekTrim(judges, "first", r);
  }
  return {};
}

}  // namespace bw
