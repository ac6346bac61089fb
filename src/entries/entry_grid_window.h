// TShwGridForm: the show's entries in a grid ("Grid Format", menu View). It opens read-only;
// "Allow Editing" (after the WARNING!!! box) lets the secretary change records in place, with
// none of the entry screen's checks and no update of the dog master. It has its own Index menu,
// Find and Hide Deletes, the field chooser, and keeps its columns in gendefs.ini (TzGrid1[i] of
// "ShowGridFields", "ShowGridTitles", "ShowGridWidths" and "ShowGridAlignment").
//
// The grid keeps the show table writable underneath (a read-only reopen would drop the show's
// index) and refuses edits itself while read-only. While a record is being edited the grid stays
// on it; closing the window then asks whether to save it.
//
// Object names: the table view "showGrid"; menus "gridMenuIndex", "gridMenuTasks"; Index items
// "gridIndexLastName", "gridIndexRegNum", "gridIndexClassName", "gridIndexSortKey",
// "gridIndexArmband", "gridIndexInputOrder"; Tasks items "gridHideDeletes", "gridSelectFields",
// "gridAllowEditing", "gridResetDefaults"; buttons "gridFindButton", "gridEditButton",
// "gridSaveButton", "gridCancelButton", "gridUnDeleteButton"; status labels "gridStatusMode"
// (panel 1), "gridStatusRecord" (panel 2), "gridStatusIndex" (panel 3).
#pragma once

#include <QDialog>
#include <QString>

#include <map>
#include <vector>

#include "data/data_module.h"
#include "data/settings.h"
#include "entries/show_orders.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenuBar;
class QPushButton;
class QTableView;

namespace bw {

class TShowGridModel;

inline const QString kGridWarningTitle = QStringLiteral("WARNING!!!");
inline const QString kGridWarningText = QStringLiteral(
    "Any changes made to the records here;will NOT be reflected in other related;databases and "
    "may cause errors later.");

class TShwGridForm : public QDialog {
  Q_OBJECT
 public:
  using Order = ShowOrder;

  // catalog_tag: the show's catalog order, "varsrtkey" when the breed's variety list is in use,
  // else "srtkeyarm".
  // REQUIRES: the show is open (Tdmod::TzDbf1) and browsing; dm outlives the window.
  TShwGridForm(Tdmod& dm, const QString& catalog_tag, QWidget* parent = nullptr);
  ~TShwGridForm() override;

  // Opens the grid modally.
  static void Execute(Tdmod& dm, const QString& catalog_tag, QWidget* parent);

  void ChooseOrder(Order order);
  void FindClick();
  void HideDeletesClick();
  void SelectFieldsClick();
  void AllowEditingClick();
  void ResetGridClick();
  void EditClick();
  bool SaveClick();
  void CancelClick();
  // Recalls the current record when it is marked deleted.
  void UnDeleteClick();

  QString StatusText(int panel) const;
  TShowGridModel& Model() { return *model_; }
  // The columns as shown: in their on-screen order, with their current widths.
  std::vector<GridColumn> ShownColumns() const;
  // Replaces the grid's columns.
  void SetColumns(const std::vector<GridColumn>& columns);
  // Writes the shown columns to gendefs.ini; reports and returns false when that fails.
  bool SaveColumns();

 public slots:
  void done(int result) override;

 private:
  QMenuBar* BuildMenus();
  // One column per field of the show table, wide enough for its title.
  std::vector<GridColumn> DefaultColumns() const;
  void ShowRecord();
  void SelectCurrentRow();
  void RowChosen(int row);
  void SetEditButtons();
  bool TableEditing() const;
  bool FinishEditing();
  void Reload();

  Tdmod& dm_;
  QString catalog_tag_;
  TShowGridModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  QActionGroup* order_group_ = nullptr;
  std::map<Order, QAction*> order_actions_;
  QAction* hide_deletes_ = nullptr;
  QAction* allow_editing_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* undelete_ = nullptr;
  QLabel* status_mode_ = nullptr;
  QLabel* status_record_ = nullptr;
  QLabel* status_index_ = nullptr;
  bool editing_allowed_ = false;
  bool closing_ = false;
  QString last_find_text_;
};

}  // namespace bw
