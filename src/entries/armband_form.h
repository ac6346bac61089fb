// TAddArmForm: "Add Armband Numbers" (Tasks, "Add Armband #'s"). The show's entries in a grid in
// which only the armband column can be edited, the five orders of its "Index" menu, Clear All,
// and the Auto Assign panel that numbers the show in bulk (armband_assignment.h).
//
// While the window is open every post it makes rewrites the entry's armband from its numeric
// value in the window's fill (blank or zero filled in ArmbandDigits characters). Begin and Clear
// All write their own texts. The window shows deleted entries and opens in order srtkey; on
// closing it puts back the order and the hiding of deleted entries it found, so the main window's
// Index menu and Hide Deletes item stay true.
//
// Object names: grid "armbandGrid"; buttons "armFirstButton", "armPriorButton", "armNextButton",
// "armLastButton", "armSaveButton", "armCancelButton", "armCloseButton", "armHideDeletesButton",
// "armAutoAssignButton"; menus "armMenuFile", "armMenuTasks", "armMenuIndex"; items "armExit",
// "armHideDeletes", "armEnableAutoAssign", "armClearAll", "armIndexSortKey",
// "armIndexVarietySortKey", "armIndexRegNum", "armIndexArmband", "armIndexInputOrder"; status
// labels "armStatusShow", "armStatusRecord", "armStatusIndex"; the panel "autoAssignPanel" with
// "startEdit", the radio buttons "sweepsSame", "sweepsDifferent", "obedienceSame",
// "obedienceDifferent", "sexNothing", "sexOddEven", "fillBlank", "fillZero" and the buttons
// "beginButton", "panelCancelButton".
#pragma once

#include <QDialog>
#include <QString>

#include <map>

#include "data/data_module.h"
#include "entries/armband_assignment.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;

namespace bw {

class TArmbandGridModel;
class TArmbandDelegate;

// The orders of the window's "Index" menu.
enum class ArmbandOrder { kSortKey, kVarietySortKey, kRegistration, kArmband, kInputOrder };

class TAddArmForm : public QDialog {
  Q_OBJECT
 public:
  // REQUIRES: the show is open (Tdmod::TzDbf1) and browsing; dm outlives the window.
  explicit TAddArmForm(Tdmod& dm, QWidget* parent = nullptr);
  ~TAddArmForm() override;

  // Opens the window modally.
  static void Execute(Tdmod& dm, QWidget* parent);

  // ---- Commands ----
  void FirstClick();
  void PriorClick();
  void NextClick();
  void LastClick();
  // Posts the entry being edited (its armband in the window's fill).
  bool SaveClick();
  void CancelClick();
  void HideDeletesClick();
  void AutoAssignClick();
  void EnableAutoAssignClick();
  void ClearAllClick();
  void ChooseOrder(ArmbandOrder order);
  void BeginClick();
  void PanelCancelClick();

  // ---- State, for the commands and tests ----
  QString StatusText(int panel) const;  // panels 1 to 3
  ArmbandFill Fill() const { return fill_; }
  int Digits() const { return digits_; }
  bool PanelShown() const;
  bool Editing() const;

 public slots:
  void done(int result) override;

 private:
  QMenuBar* BuildMenus();
  QWidget* BuildPanel();
  void ReadPreferences();
  void Reload();
  void SelectCurrentRow();
  void RowChosen(int row);
  void ShowRecord();
  void SetEditButtons();
  void Move(void (TTzDbf::*step)());
  // The armband editor opened / was committed / was closed.
  void EditorOpened();
  void EditorCommitted();
  void EditorClosed();
  // Commits an open armband editor (and so posts it); false when a post failed.
  bool FinishEditing();
  bool PostEntry();

  Tdmod& dm_;
  ArmbandAssigner assigner_;
  ArmbandFill fill_ = ArmbandFill::kBlank;
  int digits_ = 3;
  // What the window found, put back on closing.
  std::string saved_tag_;
  bool saved_hide_deleted_ = false;
  bool closing_ = false;

  TArmbandGridModel* model_ = nullptr;
  TArmbandDelegate* delegate_ = nullptr;
  QTableView* view_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  QActionGroup* order_group_ = nullptr;
  std::map<ArmbandOrder, QAction*> order_actions_;
  QAction* hide_deletes_item_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* hide_deletes_ = nullptr;
  QPushButton* auto_assign_ = nullptr;
  QWidget* buttons_ = nullptr;
  QLabel* status_show_ = nullptr;
  QLabel* status_record_ = nullptr;
  QLabel* status_index_ = nullptr;

  QWidget* panel_ = nullptr;
  QLineEdit* start_ = nullptr;
  QRadioButton* sweeps_same_ = nullptr;
  QRadioButton* sweeps_different_ = nullptr;
  QRadioButton* obedience_same_ = nullptr;
  QRadioButton* obedience_different_ = nullptr;
  QRadioButton* sex_nothing_ = nullptr;
  QRadioButton* sex_odd_even_ = nullptr;
  QRadioButton* fill_blank_ = nullptr;
  QRadioButton* fill_zero_ = nullptr;
};

}  // namespace bw
