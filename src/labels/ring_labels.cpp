/*
 * Ring labels for the catalog: day tabs, two 5160 designs for sweepstakes money envelopes and
 * obedience score-sheet labels, and the jobs that fill scratch tables from show entries for those
 * designs. Each job's Fill reads the selection's checked groups through ReadGroup, appends rows to
 * its scratch table, clears the show's filter and reports an outcome and count. Prepare then
 * points the printer at that table, so Fill must come first. The envelope job also keeps a list of
 * amounts matching its records by number, which its before-print callback writes into the static
 * amount element.
 */
#include "labels/ring_labels.h"

#include <algorithm>

#include "data/settings.h"
#include "data/user_prompt.h"
#include "output/catalog_selection.h"
#include "output/catalog_sweeps.h"
#include "output/catalog_text.h"
#include "output/catalog_walk.h"
#include "storage/dates.h"

namespace bw {

namespace {

constexpr int kStock5160 = 14;

QString Text(const TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldText(field));
}

bool NothingChecked(const CatalogSelection& selection) {
  // Needs both a positive checked count and at least one key. Otherwise it shows the message and
  // returns true.
  if (selection.CheckedCount() > 0 && !CheckedKeys(selection).isEmpty()) return false;
  MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("No Classes have been selected"),
             QString());
  return true;
}

// One entry of a group, read once.
struct GroupEntry {
  QString srtkey;   // as stored
  QString variety;  // right-trimmed
  QString arm;      // as stored
  std::array<bool, 4> days{};
};

// The group's entries through the catalog's filter and order for its mode; records marked
// deleted are skipped.
std::vector<GroupEntry> ReadGroup(TTzDbf& show, const QString& code, const QString& digit,
                                  bool by_variety) {
  std::vector<GroupEntry> out;
  // In variety mode the filter also takes the variety digit and the order is VARSRTKEY. Otherwise
  // the order is SRTKEYARM.
  show.SetFilterTo(GroupFilter(code, by_variety ? digit : QString()).toStdString());
  show.SetOrderToTag(by_variety ? "VARSRTKEY" : "SRTKEYARM");
  const QString wanted = Tdmod::TrimRight(code);
  for (show.GoTop(); !show.IsEof(); show.Next()) {
    if (show.Deleted()) continue;
    // The filter already chose these; the check covers a code no quote can hold.
    if (Tdmod::TrimRight(Text(show, "cat_group")) != wanted) continue;
    // In variety mode the entry's varkey must equal the digit exactly.
    if (by_variety && Text(show, "varkey") != digit) continue;
    GroupEntry e;
    e.srtkey = Text(show, "srtkey");
    e.variety = Tdmod::TrimRight(Text(show, "variety"));
    e.arm = Text(show, "arm");
    // Fields day1..day4 go into days[0..3].
    for (int d = 0; d < 4; ++d) e.days[d] = show.GetFieldBool("day" + std::to_string(d + 1));
    out.push_back(std::move(e));
  }
  return out;
}

// Club names and class texts vary in length; the longer ones are set smaller to fit the label.
void ShrinkLongTexts(TTzPrintLabel& printer) {
  // Names that a design lacks are skipped.
  for (const char* name : {"club", "variety", "class"})
    if (LabelElement* e = printer.Element(QString::fromLatin1(name))) e->shrink_to_fit = true;
}

void RestoreShow(TTzDbf& show) {
  if (!show.Active()) return;
  // Only the filter is cleared; the order ReadGroup set stays in place.
  show.SetFilterTo("");
  show.GoTop();
}

}  // namespace

// ---- Day tabs ----

std::vector<ShowDayTab> ShowDayTabs(Tdmod& dm) {
  std::vector<ShowDayTab> tabs;
  TTzDbf& dates = dm.ShowDates();
  // The dates table is used only when it has a current record; otherwise the show state below
  // supplies the tabs.
  if (dates.Active() && !dates.IsEof() && dates.RecNo() != 0) {
    // Clamped to 1..4, e.g. 0 days gives one tab and 6 days gives four.
    const int days = std::clamp(dates.GetFieldInt("num_days"), 1, 4);
    const tz::Date first = dates.GetFieldDate("show_date");
    for (int d = 1; d <= days; ++d) {
      ShowDayTab tab;
      tab.day = d;
      if (!first.IsEmpty()) {
        // Day d is the first show date plus d-1 days, counted through day numbers, so a show that
        // crosses a month end still gets the right dates.
        const tz::Date date = tz::FromDayNumber(tz::ToDayNumber(first) + d - 1);
        tab.date_text = QString::fromStdString(tz::FormatDate(date));
        tab.caption = Tdmod::WeekdayAbbrev(date) + QStringLiteral("  ") + tab.date_text;
      } else {
        // With no show date the caption comes from day1lab..day4lab and date_text stays empty.
        tab.caption = Tdmod::TrimRight(Text(dates, ("day" + std::to_string(d) + "lab").c_str()));
      }
      tabs.push_back(tab);
    }
    return tabs;
  }
  const ShowState& show = dm.CurrentShow();
  for (int d = 1; d <= std::clamp(show.num_days, 1, 4); ++d)
    tabs.push_back({d, Tdmod::TrimRight(show.day_labels[static_cast<size_t>(d - 1)]), QString()});
  return tabs;
}

// ---- Designs ----

void DesignSweepsEnvelopes(TTzPrintLabel& printer) {
  printer.LabelSelection().SetFormType(kStock5160);
  printer.Elements().clear();
  const QFont small = LabelFontPoints(8);
  // Boxes reach the label's right edge (252 units) unless the design gives a width.
  printer.AddStatic(QStringLiteral("club"), {15, 7, 227, 15}, small, QString());
  printer.AddStatic(QStringLiteral("date"), {16, 24, 83, 15}, small, QString());
  printer.AddField(QStringLiteral("variety"), {116, 22, 132, 15}, small, QStringLiteral("VARIETY"));
  printer.AddField(QStringLiteral("class"), {19, 48, 229, 15}, LabelFontPoints(8, true),
                   QStringLiteral("CLASSNAME"));
  printer.AddField(QStringLiteral("placing"), {19, 69, 148, 21}, LabelFontPoints(12, true),
                   QStringLiteral("PLACING"));
  // Static element whose text the before-print callback replaces on each envelope.
  printer.AddStatic(QStringLiteral("amount"), {170, 70, 78, 15}, small, QString());
  ShrinkLongTexts(printer);
}

void DesignScoreSheetLabels(TTzPrintLabel& printer) {
  printer.LabelSelection().SetFormType(kStock5160);
  printer.Elements().clear();
  const QFont small = LabelFontPoints(8);
  printer.AddStatic(QStringLiteral("club"), {19, 7, 229, 15}, small, QString());
  printer.AddStatic(QStringLiteral("date"), {19, 24, 94, 15}, small, QString());
  printer.AddField(QStringLiteral("variety"), {116, 22, 132, 15}, small, QStringLiteral("VARIETY"));
  printer.AddField(QStringLiteral("class"), {19, 48, 229, 20}, LabelFontPoints(12, true),
                   QStringLiteral("CLASSNAME"));
  printer.AddField(QStringLiteral("armband"), {147, 63, 101, 25}, LabelFontPoints(14, true),
                   QStringLiteral("ARMBAND"));
  ShrinkLongTexts(printer);
}

void SetRingLabelHeader(TTzPrintLabel& printer, const QString& club_name,
                        const QString& date_text) {
  // Missing elements are ignored; both designs here have club and date.
  if (LabelElement* e = printer.Element(QStringLiteral("club"))) e->text = club_name;
  if (LabelElement* e = printer.Element(QStringLiteral("date"))) e->text = date_text;
}

// ---- Sweepstakes money envelopes ----

FooterPrize FooterPrizeOf(const QString& footer) {
  FooterPrize prize;
  qsizetype first = -1;
  for (int i = 1; i <= 4; ++i) {
    // Keeps the earliest of %1..%4 in the footer. For "Best in Show  %1" the % is at index 14, so
    // special is 1 and the text is left(12), "Best in Show".
    const qsizetype at = footer.indexOf(u'%' + QString::number(i));
    if (at >= 0 && (first < 0 || at < first)) {
      first = at;
      prize.special = i;
    }
  }
  // The two characters before the placeholder are dropped. A placeholder at index 0 or 1 gives
  // empty text, and no placeholder leaves special at 0.
  if (first >= 0) prize.text = footer.left(std::max<qsizetype>(0, first - 2));
  return prize;
}

void SweepsEnvelopeJob::Append(const QString& classname, const QString& placing, double amount,
                               const QString& variety) {
  table_.Append();
  table_.SetFieldText("classname", classname.toStdString());
  table_.SetFieldText("placing", placing.toStdString());
  table_.SetFieldFloat("amount", amount);
  table_.SetFieldText("variety", variety.toStdString());
  table_.Post();
  // The amount list grows with the table, so entry i belongs to record i+1 of the freshly emptied
  // table.
  amounts_.push_back(amount);
}

RingLabelFill SweepsEnvelopeJob::Fill(CatalogSelection& selection, const ShowDayTab& day,
                                      const SpecialsQuestion& specials) {
  RingLabelFill result;
  if (NothingChecked(selection)) {
    result.outcome = RingLabelOutcome::kNothingChecked;
    return result;
  }
  selection.RefreshSectionFacts();
  const SectionKind kind = selection.Kind();
  const bool variety_mode = selection.VarietyMode();
  const CatalogShowInfo& info = selection.Info();
  SweepsAmounts money;
  if (kind == SectionKind::kSweeps) {
    money = ReadSweepsAmounts(SettingsFile(), info.club_number);
    // Sweeps needs a positive entry fee; the negated test also rejects a fee that is not a number.
    if (!(money.entry_fee > 0)) {
      ShowPlainMessage(QStringLiteral(
          "No Sweeps Percentages specified!!\r\nFrom Main Screen - Go to Help\\Sweeps "
          "Percentages to assign\r\n   Aborting print."));
      result.outcome = RingLabelOutcome::kNoEntryFee;
      return result;
    }
  }
  // The list is cleared before the table is emptied, so the two start together.
  amounts_.clear();
  if (!Tdmod::OpenEmptyScratch(table_, ScratchId::kSweepsLabels)) {
    result.outcome = RingLabelOutcome::kTableError;
    return result;
  }
  TTzDbf& show = dm_.TzDbf1();
  ShowCounts counts;
  // Counts are built once from the whole show, before ReadGroup filters it.
  counts.Build(show);
  static const char* const kPlaces[] = {"First Place", "Second Place", "Third Place",
                                        "Fourth Place"};
  // Obedience groups are never read by variety.
  const bool by_variety = variety_mode && kind != SectionKind::kObed;
  for (const QString& key : CheckedKeys(selection)) {
    // A variety-mode key is the variety digit followed by the group code, e.g. "2ABC" gives digit
    // "2" and code "ABC".
    const QString digit = variety_mode ? key.left(1) : QString();
    const QString code = variety_mode ? key.mid(1) : key;
    const std::vector<GroupEntry> entries = ReadGroup(show, code, digit, by_variety);
    QString current_class, current_variety;
    bool started = false;
    for (const GroupEntry& e : entries) {
      const QString variety = variety_mode ? e.variety : QString();
      // Entries with the same srtkey and variety as the previous one are collapsed, so each class
      // gets one pass; this relies on ReadGroup's order.
      if (started && e.srtkey == current_class && variety == current_variety) continue;
      started = true;
      current_class = e.srtkey;
      current_variety = variety;
      // Other kinds still walk the entries, which keeps current_variety up to date, but they add
      // no class envelopes.
      if (kind != SectionKind::kSweeps) continue;
      const QString class_text = dm_.Get_SweepsOnlyClassName(e.srtkey);
      const int n = counts.ClassCount(e.srtkey, variety_mode ? &current_variety : nullptr, day.day);
      const std::array<double, 4> prizes = ClassPrizes(n, money);
      // Places are limited by both the entry count and four, e.g. a class of 2 entries gets only
      // First and Second Place.
      for (int place = 0; place < std::min(n, 4); ++place)
        Append(class_text, QString::fromLatin1(kPlaces[place]), prizes[place], current_variety);
    }

    // The group's special prizes: one envelope per footer with a placeholder.
    std::array<QString, 4> footers;
    dm_.Get_CatGroupFooters(code, footers);
    // Groups whose footers are all blank get no special envelopes.
    if (std::none_of(footers.begin(), footers.end(),
                     [](const QString& f) { return !f.trimmed().isEmpty(); }))
      continue;
    const int group_count =
        counts.GroupCount(code, variety_mode ? &current_variety : nullptr, day.day);
    // A group with no entries on this day shows the message and gets no special envelopes.
    if (group_count == 0) {
      MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("No Sweeps Entries for this day!"),
                 QString());
      continue;
    }
    std::array<double, 4> amounts{};
    // With no specials percentage the amounts stay zero and the footer envelopes are still added.
    if (money.specials_percent > 0) {
      amounts = SpecialsAmounts(group_count, money);
      // The specials callback is optional. On multi-day shows it is given a "Calc For <date>;"
      // prefix.
      if (specials)
        specials(amounts, info.num_days > 1 ? QStringLiteral("Calc For ") + day.date_text + u';'
                                            : QString());
    }
    for (const QString& footer : footers) {
      const FooterPrize prize = FooterPrizeOf(footer);
      // The placeholder number picks the amount, e.g. %3 uses amounts[2].
      if (prize.special > 0)
        Append(prize.text, QString(), amounts[static_cast<size_t>(prize.special - 1)],
               current_variety);
    }
  }
  RestoreShow(show);
  // The count comes from the table, so a run that added nothing reports kEmpty.
  result.count = static_cast<int>(table_.RecordCount());
  result.outcome = result.count > 0 ? RingLabelOutcome::kFilled : RingLabelOutcome::kEmpty;
  table_.GoTop();
  return result;
}

void SweepsEnvelopeJob::Prepare(TTzPrintLabel& printer) {
  table_.GoTop();
  printer.SetDataSource(&table_);
  printer.OnBeforePrint = [this](TTzPrintLabel& p, uint8_t& result) {
    // Once the printer has decided to stop, the element is left alone.
    if (result == kLabelStop) return;
    if (LabelElement* e = p.Element(QStringLiteral("amount")))
      e->text = u'$' + FormatAmount(Amount());
  };
  printer.OnAfterPrint = nullptr;
}

double SweepsEnvelopeJob::Amount() const {
  const uint32_t recno = table_.RecNo();
  // The in-memory list is used when the record number falls inside it; otherwise, e.g. at record
  // 0, the stored field is read.
  if (recno >= 1 && recno <= amounts_.size()) return amounts_[recno - 1];
  return table_.GetFieldFloat("amount");
}

// ---- Obedience score sheet labels ----

RingLabelFill ScoreSheetJob::Fill(CatalogSelection& selection, int day) {
  RingLabelFill result;
  if (NothingChecked(selection)) {
    result.outcome = RingLabelOutcome::kNothingChecked;
    return result;
  }
  selection.RefreshSectionFacts();
  const SectionKind kind = selection.Kind();
  const bool variety_mode = selection.VarietyMode();
  // A show of one day ignores the day argument.
  const bool one_day = selection.Info().num_days <= 1;
  if (!Tdmod::OpenEmptyScratch(table_, ScratchId::kObedLabels)) {
    result.outcome = RingLabelOutcome::kTableError;
    return result;
  }
  TTzDbf& show = dm_.TzDbf1();
  // Only obedience sections add rows; any other kind ends with a count of 0 and the message below.
  if (kind == SectionKind::kObed) {
    for (const QString& key : CheckedKeys(selection)) {
      // Obedience groups are walked as in plain mode, whatever the variety mode.
      const QString code = variety_mode ? key.mid(1) : key;
      for (const GroupEntry& e : ReadGroup(show, code, QString(), false)) {
        // On multi-day shows, entries not entered for the day are skipped, and a day outside 1..4
        // skips every entry.
        if (!one_day && (day < 1 || day > 4 || !e.days[static_cast<size_t>(day - 1)])) continue;
        table_.Append();
        table_.SetFieldText("classname", dm_.Get_ObedClassName(e.srtkey).toStdString());
        table_.SetFieldText("armband", e.arm.toStdString());
        table_.SetFieldText("variety", variety_mode ? e.variety.toStdString() : std::string());
        table_.Post();
        ++result.count;
      }
    }
    RestoreShow(show);
  }
  table_.GoTop();
  // An empty run returns without setting kFilled.
  if (result.count == 0) {
    MessageDlg(QString(), QStringLiteral("i"),
               QStringLiteral("No Entries for this CatGroup this day!"), QString());
    return result;
  }
  result.outcome = RingLabelOutcome::kFilled;
  return result;
}

void ScoreSheetJob::Prepare(TTzPrintLabel& printer) {
  table_.GoTop();
  printer.SetDataSource(&table_);
  // No callbacks are installed, so every table row prints as it is.
  printer.OnBeforePrint = nullptr;
  printer.OnAfterPrint = nullptr;
}

}  // namespace bw
