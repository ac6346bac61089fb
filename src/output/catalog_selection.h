// The catalog's selection: one tab per section that has entries, and for the chosen section the
// list of catalog groups (per variety in variety mode) that the user ticks for printing. The
// full-page, booklet and preview screens share it; the command-line catalog drives it directly.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

#include "output/catalog_options.h"

namespace bw {

class Tdmod;

// Which sections get a tab: the catalog's sections with entries, or the club's sections whose
// sections record (found by name, any case) carries the sweepstakes ("brief") or the score line
// ("with_score") format, whether or not they have entries.
enum class SectionTabRule { kWithEntries, kBrief, kWithScore };

struct CatalogItem {
  QString label;  // shown: descript, plus " - " + variety name in variety mode
  QString key;    // hidden: cat_group as stored, preceded by the variety digit in variety mode
  bool checked = false;
};

class CatalogSelection {
 public:
  explicit CatalogSelection(Tdmod& dm) : dm_(dm) {}

  // Set before Load: which sections get a tab (default: those with entries).
  void SetTabRule(SectionTabRule rule) { tab_rule_ = rule; }
  // Show day 1..4: a group is listed only when one of its entries (marked deleted or not) is
  // entered on that day; 0 (the default): any day. After Load, refills the list of the chosen
  // section for the new day.
  void SetDay(int day);
  int Day() const { return day_; }

  // The screen's opening steps: reads the club and show facts and the sections and groups the
  // show's entries use (records marked deleted included); hides the show's deleted records (the
  // setting found is kept for Release), orders the show by SRTKEY on its first record; builds the
  // tabs and fills the list for the first tab (which may report an empty list). The select toggle
  // is reset.
  void Load();
  // Puts back the show's hide-deleted setting found by the first Load and leaves the classes and
  // catalog groups tables on their first record. Safe to call more than once.
  void Release();

  const CatalogShowInfo& Info() const { return info_; }
  // Sections with at least one entry, in the club's order.
  const QStringList& SectionTabs() const { return tabs_; }

  // Makes tab `index` the chosen section and refills the list; the checked count becomes 0.
  // An empty list is reported ("There is a problem with your Catgroups Database ...").
  void ChooseSection(int index);
  const QString& Section() const { return section_; }
  SectionKind Kind() const { return kind_; }
  bool Combined() const { return combined_; }
  bool VarietyMode() const { return variety_mode_; }

  const std::vector<CatalogItem>& Items() const { return items_; }
  int CheckedCount() const { return checked_count_; }
  // Sets one check mark; the count follows.
  void SetChecked(int index, bool on);

  // "Select All" / "De-Select All": checks every item (count = items) or unchecks every item
  // (count 0), and flips the caption.
  void ToggleAll();
  // The caption the toggle shows now.
  QString ToggleCaption() const;
  void ResetToggle() { select_all_next_ = true; }
  // "Select Opposite".
  void SelectOpposite();
  // "Clear CheckMarks".
  void ClearChecks();

  // Checks the items whose right-trimmed key is in `keys` (right-trimmed, any case); returns the
  // keys no item has.
  QStringList CheckKeys(const QStringList& keys);

  // Re-reads the kind and combined flag of the chosen section (the Print command does it again).
  void RefreshSectionFacts();

 private:
  void FillList();
  // Which sections and groups the show's entries use (on the chosen day, when one is set).
  void ScanEntries(QSet<QString>* used_sections);

  Tdmod& dm_;
  SectionTabRule tab_rule_ = SectionTabRule::kWithEntries;
  int day_ = 0;
  bool loaded_ = false;
  CatalogShowInfo info_;
  QStringList tabs_;
  QSet<QString> used_groups_;          // cat_group as stored (3 characters)
  QSet<QString> used_variety_groups_;  // varkey + cat_group
  QString section_;
  SectionKind kind_ = SectionKind::kNone;
  bool combined_ = false;
  bool variety_mode_ = false;
  std::vector<CatalogItem> items_;
  int checked_count_ = 0;
  bool select_all_next_ = true;
  bool hide_deleted_saved_ = false;
  bool saved_hide_deleted_ = false;
};

}  // namespace bw
