// Exhibitor confirmation slips without their window: the slip design on the label engine, the
// choice of which slips (all entries, one owner, one dog, one agent) with the show's order and
// filter each needs, and the rule that prints one slip for the first entry of each run of the
// same owner and dog. The slips window and `benchwick-cli slips` share it.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <unordered_map>
#include <vector>

#include "communication/confirmation.h"
#include "output/label_printer.h"

namespace bw {

class Tdmod;

enum class SlipChoice { kAll, kOwner, kDog, kAgent };

// The captions of the "Which Slips" choice, in SlipChoice order.
QStringList SlipChoiceCaptions();

struct SlipGridColumn {
  const char* field;
  QString title;
};

// How the show is shown for each choice: its order, the grid's title and columns, and what Find
// asks for ("Last Name", "Reg #", or nothing on the agent order).
struct SlipChoiceInfo {
  std::string tag;
  QString grid_title;  // empty: no grid
  std::vector<SlipGridColumn> columns;
  QString find_name;
};
SlipChoiceInfo SlipChoiceInfoOf(SlipChoice choice);

// The entries the agent choice lists.
inline constexpr const char* kAgentFilter = "trim(agent)>\"\"";

// The slip stock (one across, three down on Letter) and the slip's elements, all empty until
// FillSlip. Element names: "club", "dates", "dog", "reg", "breeder", "agent", "prepaid", "note",
// "heading", "class1".."class6", "owner", "address", "city", "country", "junior1".."junior5",
// "correction", "secretary", "cutline".
void DesignExhibitorSlips(TTzPrintLabel& printer);
// Puts one slip's texts into the design (the owner's address lines are expressions on the
// current record).
void FillSlip(TTzPrintLabel& printer, const SlipTexts& texts);

// Which visited entries get a slip. An entry marked deleted never does and does not start a
// run, so the next live entry of its owner and dog gets the slip; an entry whose choice value
// differs from the selected one does not either; of the rest only the first of each run of
// equal run keys (first name, last name and registration) prints.
class SlipRunFilter {
 public:
  // `selected` is ignored for SlipChoice::kAll. Forgets the previous run.
  void Start(SlipChoice choice, const QString& selected);
  bool Visit(bool deleted, const QString& value, const QString& run_key);

 private:
  SlipChoice choice_ = SlipChoice::kAll;
  QString selected_;
  QString last_key_;
  bool have_last_ = false;
};

// The choice value of the show's current entry: first name, a blank, last name (owner); reg
// (dog); agent (agent); each right-trimmed. Empty for kAll.
QString SlipChoiceValue(const TTzDbf& show, SlipChoice choice);
QString SlipRunKey(const TTzDbf& show);

// A dog whose slip could not list all its classes.
struct SlipOverflow {
  QString dog, reg, owner;
  int classes = 0;
};

class ExhibitorSlipJob {
 public:
  // Reads the settings, notes whether the show uses pre-paid catalogs and remembers the show's
  // deleted-records setting.
  explicit ExhibitorSlipJob(Tdmod& dm);
  // Removes the agent filter and puts the deleted-records setting back.
  ~ExhibitorSlipJob();
  ExhibitorSlipJob(const ExhibitorSlipJob&) = delete;
  ExhibitorSlipJob& operator=(const ExhibitorSlipJob&) = delete;

  const ConfirmationSettings& Settings() const { return settings_; }
  bool MayOpen() const { return ConfirmationMayOpen(settings_); }
  bool ShowUsesPrepaid() const { return show_prepaid_; }

  // Sets the show's order (and the agent filter only for kAgent) and goes to its first entry.
  void SetChoice(SlipChoice choice);
  SlipChoice Choice() const { return choice_; }

  // "Enter " + name + " to find: ".
  QString FindPrompt() const;
  // Seeks the right-trimmed text in capitals on the current order. Not found: back on the entry
  // it stood on, and the message "Could not find " + name + " " + text is returned.
  QString Find(const QString& text);

  // Wires `printer` (designed with DesignExhibitorSlips) for a run from the current entry: the
  // selected value is taken from it, the dogs are gathered afresh, and each visited entry is
  // printed or skipped by the SlipRunFilter.
  void Prepare(TTzPrintLabel& printer);
  int SlipsPrinted() const { return printed_; }
  const std::vector<SlipOverflow>& Overflows() const { return overflows_; }

 private:
  Tdmod& dm_;
  ConfirmationSettings settings_;
  bool show_prepaid_ = false;
  bool hide_deleted_ = false;
  SlipChoice choice_ = SlipChoice::kAll;
  SlipRunFilter filter_;
  std::unordered_map<QString, DogEntries> dogs_;
  int printed_ = 0;
  std::vector<SlipOverflow> overflows_;
};

// "All Done!" and, when some slips could not hold every class, which ones (lines broken with
// ";" for the message dialog).
QString SlipOverflowMessage(const std::vector<SlipOverflow>& overflows);

}  // namespace bw
