// "Sweeps Percentages ": the sweepstakes entry fee and money shares of each club, one tab per
// club slot.
#pragma once

#include <array>

#include "data/general_preferences_form.h"
#include "data/settings.h"

class QTabBar;

namespace bw {

// Each tab shows its club's twelve amounts (default 0) with 2 decimals. "Apply" checks every
// field before writing anything: a field that is not a decimal number is named in a message,
// gets the focus, and nothing is written. A field the user did not edit is written with the
// value read, not with its 2-decimal display, so a share such as 0.125 is not rounded away by
// a change elsewhere. The totals are not checked.
//
// Changing the tab while "Apply" is enabled asks "Save Changes?" ("Yes No"); Yes applies to the
// club being left, and when that fails the tab stays.
//
// Object names (besides the buttons): "clubTabs"; "entryFeeEdit", "clubPercentEdit",
// "classPercentEdit", "specialsPercentEdit", "classFirstEdit", "classSecondEdit",
// "classThirdEdit", "classFourthEdit", "bestPercentEdit", "bestOppositePercentEdit",
// "percent3Edit", "percent4Edit".
class TSweepsDefsForm : public TSettingsForm {
  Q_OBJECT
 public:
  // Loads the club of the first tab.
  explicit TSweepsDefsForm(QWidget* parent = nullptr);

  // Shows the screen modally. Returns QDialog::Accepted when closed with "Okay ".
  static int Execute(QWidget* parent);

  // The slot (1 .. kClubSlotCount) whose amounts are shown.
  int CurrentClub() const { return club_; }

  static constexpr int kFieldCount = 12;

 protected:
  bool WriteSettings() override;

 private:
  void LoadClub(int club);
  void ClubTabsChange(int index);

  QTabBar* club_tabs_ = nullptr;
  std::array<QLineEdit*, kFieldCount> edits_{};
  std::array<bool, kFieldCount> edited_{};
  int club_ = 1;
  SweepsAmounts amounts_;  // as read (or last written)
};

}  // namespace bw
