// "Individual Club Defaults": one tab per club slot, four pages per club (name and code, breed
// and variety order, offered and combined sections, entry defaults). "Apply" writes the club of
// the current tab through ApplyClubDefaults.
#pragma once

#include <QStringList>

#include "data/general_preferences_form.h"
#include "data/settings.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace bw {

class Tdmod;

// Loading a club (on opening, and on every tab change):
//  - the available sections are the classes table's sections in COMBO order; the club's
//    Section<i> values tick them (exact match);
//  - the breed list holds every breed; the club's DefaultBreed is selected when listed;
//  - when NumberOfVarieties is above 0 and the breed has more than one variety, the default
//    variety list (sorted), the order list (the stored VarSort order, completed by
//    ArrangeVarietyOrder) and the combined-sections list (the ticked sections,
//    CombinedSection<i> ticked) are shown;
//  - the club code is ClubID, or the slot's "ClubInfo" code when the club has no ClubID key;
//  - the entry defaults from their keys.
// A stored breed, default variety, default section or kennel club that the screen's lists do
// not hold is kept and written back as it was unless the user picks another; the section lists
// are rewritten (from the ticks) only when the user changed their ticks.
//
// Events: changing the club tab while "Apply" is enabled asks "Save Changes?" ("Yes No"; Yes
// applies the club being left, code and all, and a failed apply keeps that tab); changing the
// page asks " Save Changes?". Leaving the club code with 7 or more characters (trimmed) reports
// "Too Many Characters!  Only 6 are allowed.  Try Again." and keeps the focus there; otherwise
// the tab takes the code as its caption ("Club" + n for a blank code). "Apply" makes the same
// check first, so a code that is too long is never written.
//
// Object names (besides the buttons): "clubTabs", "pages"; "clubNameEdit", "clubCodeEdit";
// "breedCombo", "varietyOrderList", "upButton", "downButton", "defaultVarietyCombo";
// "sectionsList", "combinedList"; "sectionCombo", "kennelCombo", "printKennelCheck",
// "placeBornCheck", "agentsCheck", "heightCheck", "callNameCheck".
class TClubDefsForm : public TSettingsForm {
  Q_OBJECT
 public:
  // Reads the sections and breeds from `dm`'s tables and loads club 1.
  explicit TClubDefsForm(Tdmod& dm, QWidget* parent = nullptr);

  // Shows the screen modally. Returns QDialog::Accepted when closed with "Okay ". Settings may
  // have been written by "Apply" either way, so the caller re-reads them after every close.
  static int Execute(Tdmod& dm, QWidget* parent);

  // The slot (1 .. kClubSlotCount) whose club is loaded.
  int CurrentClub() const { return club_; }

 protected:
  bool WriteSettings() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildNamePage();
  QWidget* BuildBreedPage();
  QWidget* BuildSectionsPage();
  QWidget* BuildEntryDefaultsPage();

  void LoadClub(int club);
  void ShowVarietyControls();
  // The combined-sections list from the ticked sections, keeping the ticks in `ticked`.
  void FillCombinedList(const QStringList& ticked);
  // The entry defaults' section list from the ticked sections; `selected` stays selected when
  // listed.
  void FillSectionCombo(const QString& selected);
  QStringList TickedSections() const;
  QStringList TickedCombined() const;
  int ClubOfTab(int index) const { return index + 1; }

  void ClubTabsChange(int index);
  void PagesChange(int index);
  // False (with the message, the focus back in the code) when the code is too long; otherwise
  // the tab's caption becomes the code.
  bool ClubCodeExit();
  bool CodeTooLong() const;
  // The check after the focus left the code.
  void CodeCheckTimeout();
  void BreedComboChange(int index);
  void SectionsListChange();
  void CombinedListChange();
  void MoveVariety(int step);

  Tdmod& dm_;
  QStringList available_sections_;  // the classes table's sections, COMBO order
  QStringList captions_;            // tab captions, one per slot
  int club_ = 1;
  ClubDefaults values_;  // the loaded club, as far as the user has changed it
  ClubDefaultsChanges changes_;
  QStringList varieties_;  // the breed's varieties, table order

  QTimer* code_check_timer_ = nullptr;
  QTabBar* club_tabs_ = nullptr;
  QTabWidget* pages_ = nullptr;
  int page_ = 0;
  QLineEdit* club_name_edit_ = nullptr;
  QLineEdit* club_code_edit_ = nullptr;
  QComboBox* breed_combo_ = nullptr;
  QWidget* variety_box_ = nullptr;  // order list, arrows and default variety
  QListWidget* variety_order_list_ = nullptr;
  QToolButton* up_button_ = nullptr;
  QToolButton* down_button_ = nullptr;
  QComboBox* default_variety_combo_ = nullptr;
  QListWidget* sections_list_ = nullptr;
  QWidget* combined_box_ = nullptr;
  QListWidget* combined_list_ = nullptr;
  QComboBox* section_combo_ = nullptr;
  QComboBox* kennel_combo_ = nullptr;
  QCheckBox* print_kennel_check_ = nullptr;
  QCheckBox* place_born_check_ = nullptr;
  QCheckBox* agents_check_ = nullptr;
  QCheckBox* height_check_ = nullptr;
  QCheckBox* call_name_check_ = nullptr;
};

}  // namespace bw
