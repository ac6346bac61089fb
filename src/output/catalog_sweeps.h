// Sweepstakes money: class prizes from a class's entry fees, the specials of a catalog group, the
// club's profit message, and the footers the amounts are written into. The same computation
// serves the printed catalog, its preview, the ring steward lists and the money envelopes.
//
// Amounts are doubles and never rounded in the computation; FormatAmount (catalog_text.h) writes
// them.
#pragma once

#include <QString>

#include <array>
#include <vector>

#include "data/settings.h"

class TTzDbf;

namespace bw {

// Class prize pool and places for `count` entries: the shares of places that cannot be awarded
// are divided equally among those that can; a single entry takes the whole pool. Zeros for no
// entries.
std::array<double, 4> ClassPrizes(int count, const SweepsAmounts& s);

// The four specials amounts of a catalog group with `group_count` entries.
std::array<double, 4> SpecialsAmounts(int group_count, const SweepsAmounts& s);

// The club's share of a group's fees.
double ClubProfit(int group_count, const SweepsAmounts& s);

// The profit message ("Based on the number of entries ..."), in message-dialog form (";" breaks
// lines). `day_label` empty: the one-day form.
QString ProfitMessage(double profit, const QString& group_heading, const QString& day_label);

// The first "%1" .. "%4" of the footer replaced by the amounts (FormatAmount).
QString FillFooter(const QString& footer, const std::array<double, 4>& amounts);

// The footer as the ring steward lists print it: the first "($%1)" .. "($%4)" taken out.
QString StewardFooter(const QString& footer);

// Typed text of a specials box read as an amount: "$" signs, leading blanks and one leading "+"
// are ignored; the number is the longest leading part that converts (either "." or the system's
// decimal separator); empty or nothing convertible gives 0.
double ParseAmountText(const QString& text);

// Entry counts of a show table taken once per run: counts are over every record not marked
// deleted, whatever filter or order the table has.
class ShowCounts {
 public:
  // Reads every record by record number; the table's position is left alone.
  void Build(TTzDbf& show);

  // Entries of a class (right-trimmed sort key) on day 1..4; `variety` non-null: the
  // right-trimmed variety must match too.
  int ClassCount(const QString& sort_key, const QString* variety, int day) const;
  // The same for a catalog group code.
  int GroupCount(const QString& group_code, const QString* variety, int day) const;

 private:
  struct Row {
    QString srtkey, cat_group, variety;
    std::array<bool, 4> days{};
  };
  std::vector<Row> rows_;
};

}  // namespace bw
