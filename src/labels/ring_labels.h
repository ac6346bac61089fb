// The labels of a judged show day, without their windows: sweepstakes money envelopes (one label
// per class placement and per special prize, with the amount) and obedience score sheet labels
// (one per obedience entry, with its armband). Both take the catalog groups ticked in a
// CatalogSelection for one show day, fill a scratch table under pgmdata and print it through the
// label engine on 5160=Address. Windows and the command line share them.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "data/data_module.h"
#include "output/label_printer.h"
#include "storage/table.h"

namespace bw {

class CatalogSelection;

// One day tab: day 1..num_days of the show's dates record. The caption is the weekday's first
// three letters, two blanks and the date as text ("Sat  06/07/2025"); `date_text` is the date
// alone, as the labels print it.
struct ShowDayTab {
  int day = 1;
  QString caption;
  QString date_text;
};
// The days of the dates record that is current (the open show's days when it stands on none:
// captions are then the stored day labels and the date text is empty).
std::vector<ShowDayTab> ShowDayTabs(Tdmod& dm);

// ---- Designs (5160=Address, positions in screen units of 96 to the inch) ----

// Club name, date, variety, class, placing and amount ("amount", set per label by the job).
void DesignSweepsEnvelopes(TTzPrintLabel& printer);
// Club name, date, variety, class and armband.
void DesignScoreSheetLabels(TTzPrintLabel& printer);
// The two texts every label of a run carries: the club's name and the chosen day's date.
void SetRingLabelHeader(TTzPrintLabel& printer, const QString& club_name, const QString& date_text);

// How a fill ended. The messages of each outcome have been shown.
enum class RingLabelOutcome {
  kFilled,          // labels are in the table
  kNothingChecked,  // "No Classes have been selected"
  kNoEntryFee,      // sweepstakes without an entry fee: "No Sweeps Percentages specified!! ..."
  kEmpty,           // nothing to print
  kTableError,      // the scratch table could not be opened or emptied
};

struct RingLabelFill {
  RingLabelOutcome outcome = RingLabelOutcome::kEmpty;
  int count = 0;  // labels in the table
};

// The specials dialog: shows the computed amounts (and `day_line` when not empty) and returns
// them as the user left them. Unset: the computed amounts stand.
using SpecialsQuestion =
    std::function<void(std::array<double, 4>& amounts, const QString& day_line)>;

// ---- Sweepstakes money envelopes (pgmdata/vswplabs.dbf) ----

class SweepsEnvelopeJob {
 public:
  explicit SweepsEnvelopeJob(Tdmod& dm) : dm_(dm) {}
  ~SweepsEnvelopeJob() { table_.Close(); }
  SweepsEnvelopeJob(const SweepsEnvelopeJob&) = delete;
  SweepsEnvelopeJob& operator=(const SweepsEnvelopeJob&) = delete;

  // Empties the envelope table and fills it from the checked groups of `selection` for show day
  // `day`: for each class of a sweepstakes group, "First Place" .. "Fourth Place" as far as the
  // class's entries on that day reach, with the class prizes; after each group with footers,
  // one envelope per footer holding a "%1" .. "%4" placeholder, with that special's amount (the
  // specials offered through `specials` first). `date_text` is the day's date for the dialog's
  // day line on a show of several days. The show table is left unfiltered on its first record.
  RingLabelFill Fill(CatalogSelection& selection, const ShowDayTab& day,
                     const SpecialsQuestion& specials);
  // Data source on the table's first record; before each label the amount text is set.
  void Prepare(TTzPrintLabel& printer);
  TTzDbf& Table() { return table_; }
  // The amount of the table's current record as computed. The table's field holds 999.99 at
  // most; a larger amount is kept here so that its envelope still shows it.
  double Amount() const;

 private:
  void Append(const QString& classname, const QString& placing, double amount,
              const QString& variety);

  Tdmod& dm_;
  TTzDbf table_{"SweepsLabels"};
  std::vector<double> amounts_;  // by record number - 1
};

// The envelope text and placeholder of a footer: the text before its first placeholder ("%1" ..
// "%4", the one nearest the start) without the two characters just before it, and the
// placeholder's number 1..4; 0 when the footer has none.
struct FooterPrize {
  QString text;
  int special = 0;
};
FooterPrize FooterPrizeOf(const QString& footer);

// ---- Obedience score sheet labels (pgmdata/voblabs.dbf) ----

class ScoreSheetJob {
 public:
  explicit ScoreSheetJob(Tdmod& dm) : dm_(dm) {}
  ~ScoreSheetJob() { table_.Close(); }
  ScoreSheetJob(const ScoreSheetJob&) = delete;
  ScoreSheetJob& operator=(const ScoreSheetJob&) = delete;

  // Empties the label table and fills it with one record per obedience entry of the checked
  // groups (records marked deleted skipped) that is entered on `day`, or every entry on a show
  // of one day. No label: "No Entries for this CatGroup this day!". The show table is left
  // unfiltered on its first record.
  RingLabelFill Fill(CatalogSelection& selection, int day);
  // Data source on the table's first record; every record prints.
  void Prepare(TTzPrintLabel& printer);
  TTzDbf& Table() { return table_; }

 private:
  Tdmod& dm_;
  TTzDbf table_{"ObedLabels"};
};

}  // namespace bw
