// The label kinds of the labels menu, without their windows: each design on a TTzPrintLabel,
// the counts and sheet lines the windows show, and the before-print rules that decide which
// records print. Windows and the command line share them.
#pragma once

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

#include "data/data_module.h"
#include "output/label_printer.h"

namespace bw {

// ---- Designs ----

// Entry address labels on 5160=Address: name, address, city line.
void DesignAddressLabels(TTzPrintLabel& printer);
// Judge labels on 5160=Address.
void DesignJudgeLabels(TTzPrintLabel& printer);
// Return-address labels: three static lines "line1" .. "line3", on 5267=Return Address
// (`small`) or 5160=Address.
void DesignReturnLabels(TTzPrintLabel& printer, bool small);
// Armband labels: field ARMBAND on 5160=Address, or on 5163=Shipping (`shipping`).
void DesignArmbandLabels(TTzPrintLabel& printer, bool shipping);

// ---- Sheets needed ----

struct SheetsLines {
  int sheets = 0;
  QString sheets_caption;  // "sheet of labels" or "sheets of labels"
  bool show_last = false;  // the last-sheet line is shown
  int remainder = 0;
  QString remainder_caption;  // " label" or " labels"
  // "You will need  2 sheets of labels" and, when shown, "The last sheet will use 15 labels".
  QStringList Lines() const;
};
// `last_only_when_several`: the entry address window shows the last-sheet line only when more
// than one sheet is needed.
SheetsLines SheetsNeeded(int count, int per_sheet, bool last_only_when_several);

// The start position of grid button n (1-based) on a stock `across` wide.
inline int StartRowOf(int button, int across) {
  return (button - 1) / across + 1;
}
inline int StartColOf(int button, int across) {
  return (button - 1) % across + 1;
}

// ---- Entry address labels ----

// One label per distinct name and address of the open show (TzDbf1, order NAME).
class AddressLabelJob {
 public:
  explicit AddressLabelJob(Tdmod& dm) : dm_(dm) {}
  // Orders the show by NAME, goes to the top and counts the labels a print would give.
  int Count();
  // Wires the printer's data source and before/after events for a print run.
  void Prepare(TTzPrintLabel& printer);

 private:
  QString Key();
  Tdmod& dm_;
  QString last_;
};

// ---- Return-address labels ----

// The secretary's three lines from the settings: name, address, "city, state    zip".
QStringList ReturnAddressLines();
void FillReturnLabels(TTzPrintLabel& printer, const QStringList& lines);

// ---- Judge labels ----

enum class JudgeOrder { kLastName, kIdNumber, kState };

struct JudgeItem {
  QString text;  // display text padded to 70, then "[recno]"
  uint32_t recno = 0;
  bool checked = false;
};

class JudgeLabelJob {
 public:
  explicit JudgeLabelJob(Tdmod& dm) : dm_(dm) {}
  // Sets the judges table's order and rebuilds the list in that order.
  void SetOrder(JudgeOrder order);
  std::vector<JudgeItem>& Items() { return items_; }
  int CheckedCount() const;
  // Data source, before-print rule (checked items only, in list order).
  void Prepare(TTzPrintLabel& printer);

 private:
  Tdmod& dm_;
  std::vector<JudgeItem> items_;
  size_t index_ = 0;
};

// ---- Armband labels ----

// Fills pgmdata/varmlabs.dbf with the distinct armbands of the entries on `day` (1..4), in
// armband order, and returns the count. `scratch` is opened (exclusively) when closed.
int FillArmbandScratch(Tdmod& dm, TTzDbf& scratch, int day);

}  // namespace bw
