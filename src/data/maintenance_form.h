// The maintenance screen every reference table is kept with: a modal window bound to one table,
// showing the current record in data-aware fields (or a grid of all records), with
//  - navigation buttons First, Prior, Next, Last;
//  - "&Add", "&Edit", the delete toggle "&Delete" / "Un&Delete", "&Save", "&Cancel", the grid
//    toggle "Show &Grid" / "Hide &Grid", the deleted-records toggle "S&how Deletes" /
//    "Hide Deletes" (where offered) and "C&lose";
//  - menus File ("E&xit"), Find, View, Index, Reports and Tasks ("Permanently Remove Deletes"),
//    each where the screen offers it;
//  - a status line: the menu hint, "Rec # " with the record number and count, and
//    "Current Index = " with the name of the order;
//  - a red bold "DELETED" beside the fields while the current record is marked deleted.
//
// State rules: while the table is in edit or insert state only Save and Cancel are enabled (and
// the fields take typing); otherwise Add, Edit and the delete toggle are enabled and Save and
// Cancel are not. While the table is closed (a screen whose table is chosen by the user) only
// the menus and Close work. Closing the window while a record is being typed abandons the typing
// first and leaves the window open, so a stray Escape loses nothing silently.
//
// A screen derives from this class, builds its fields on RecordPanel() and its menus with the
// helpers below, and calls Start() at the end of its constructor. The window puts the table's
// order and deleted-records setting back as it found them when it is destroyed, so the lookups
// of other windows see the table as they expect.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "data/db_grid_model.h"
#include "data/maintenance.h"
#include "storage/table.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace bw {

class TDbControl;
class TDbEdit;
class TDbGrid;

class TMaintenanceForm : public QDialog {
  Q_OBJECT
 public:
  struct Features {
    bool record_panel = true;    // false: the grid is the whole window (no grid toggle)
    bool deletes_toggle = true;  // "S&how Deletes" / "Hide Deletes"
    bool find_menu = false;      // a Find menu
    bool find_button = false;    // a "&Find" button
    bool grid_editable = false;  // cells edited in place
    bool grid_popup = false;     // Delete, Edit, Add, Save, Cancel on the grid's pop-up menu
    bool pack = true;            // Tasks, "Permanently Remove Deletes"
    bool add = true;             // an "&Add" button (false: records come from elsewhere)
    bool grid_below = false;     // the grid always shown under the record panel (no toggle)
  };

  TMaintenanceForm(TTzDbf& table, const Features& features, QWidget* parent);
  ~TMaintenanceForm() override;

  TTzDbf& Table() { return table_; }
  bool GridShown() const;
  // Rereads the grid, the fields, the indicator and the status line.
  void Refresh();

  // ---- Commands (buttons, menus and tests) ----
  void FirstButtonClick();
  void PriorButtonClick();
  void NextButtonClick();
  void LastButtonClick();
  void AddButtonClick();
  void EditButtonClick();
  void DeleteButtonClick();
  void SaveButtonClick();
  void CancelButtonClick();
  void GridButtonClick();
  void DeletesButtonClick();
  void FindClick();
  void PackClick();
  // Selects the order of index choice `choice` (see SetIndexChoices).
  void SelectIndex(int choice);
  // The index choice selected; -1 with a fixed order.
  int CurrentIndex() const { return index_choice_; }

  void reject() override;

 protected:
  // A field caption shown as plain text (names from the tables are never read as markup).
  static QLabel* Caption(const QString& text, QWidget* parent);
  // ---- Building (subclass constructors) ----
  QWidget* RecordPanel() const { return record_panel_; }
  // A text field for `field` on the record panel, registered as a data-aware control.
  TDbEdit* AddEdit(const std::string& field);
  void AddControl(TDbControl* control);
  void SetGridColumns(std::vector<DbGridColumn> columns);
  // The Index menu with one radio item per choice; `initial` is selected. Find then asks for
  // the current choice's names.
  void SetIndexChoices(const std::vector<IndexChoice>& choices, int initial);
  // A fixed order without an Index menu.
  void SetFixedIndex(const IndexChoice& choice);
  // Where Find keeps this screen's previous search text (kept while the program runs).
  void SetFindMemory(QString* previous_text) { find_text_ = previous_text; }
  // An item of the Reports menu (created with the first item), or of a submenu of it.
  QAction* AddReport(const QString& caption, const std::function<void()>& run,
                     QMenu* submenu = nullptr);
  // A submenu of the Reports menu, for AddReport.
  QMenu* AddReportMenu(const QString& caption);
  // An item of the File menu, before its Exit item.
  QAction* AddFileCommand(const QString& caption, const std::function<void()>& run);
  void SetExitCaption(const QString& caption);
  // The delete toggle's caption while the current record is not marked deleted ("&Delete").
  void SetDeleteCaption(const QString& caption);
  // A further item of the Tasks menu (the table is shown afresh afterwards).
  QAction* AddTask(const QString& caption, const std::function<void()>& run);
  // The caption of the pack item and the question it asks (";" breaks lines).
  void SetPackCommand(const QString& caption, const QString& question);
  // How the table is left when the window goes (instead of as it was found).
  void SetStateOnClose(const std::string& tag, bool hide_deleted) {
    entry_tag_ = tag;
    entry_hidden_ = hide_deleted;
  }
  // What the status line puts before the order's name ("Current Index = " unless set).
  void SetIndexStatusPrefix(const QString& prefix);
  // Moves to the first record and shows it (end of the subclass constructor).
  void Start();

  // ---- Hooks ----
  // Before every post, from the fields or the grid.
  virtual void BeforePost() {}
  // After the record shown changed (move, state change, order, deleted toggle).
  virtual void AfterRecordShown() {}
  // How fields look for a record marked deleted; by default they are greyed.
  virtual void ShowDeletedLook(bool deleted);
  // After the table's state changed (browse, edit, insert).
  virtual void AfterStateChange() {}
  // After Add appended the blank record (the table is in insert state).
  virtual void AfterAppend() {}
  // After a successful post; `added` tells an added record from an edited one.
  virtual void AfterPost(bool added) { (void)added; }
  // After the delete toggle marked (`deleted`) or recalled the current record.
  virtual void AfterDeleteToggle(bool deleted) { (void)deleted; }
  // The grid's pop-up menu (Features::grid_popup); by default Delete, Edit, Add, Save, Cancel.
  virtual void BuildGridMenu(QMenu& menu);
  // The Find command; by default FindRecord (data/maintenance.h).
  virtual bool RunFind(const FindNames& names, QString& previous_text);
  // Puts the cursor in the first field that takes typing (record panel only), after Add and
  // Edit.
  virtual void FocusFirstField();
  QPushButton* FindButton() const { return find_button_; }
  QTableView* Grid() const;
  // Runs a command; an error of the table is shown and the display refreshed.
  void Guard(const std::function<void()>& command);

  const std::vector<TDbControl*>& Controls() const { return controls_; }
  bool Editing() const;

 private:
  void BuildWindow();
  void RecordMoved();
  void UpdateState();
  void UpdateStatus();
  void SelectGridRow();
  void GridRowChosen(int row);
  void GridEdited();
  void ShowGridMenu(const QPoint& at);
  // Column widths from the contents, once, when the grid is first shown.
  void FitGridColumns();
  // The grid is on screen (in place of the record panel, or under it).
  bool GridVisible() const;
  void MakeReportsMenu();
  QPushButton* AddButton(const QString& caption, const QString& name,
                         void (TMaintenanceForm::*click)());

  TTzDbf& table_;
  Features features_;
  // The table as the screen found it.
  std::string entry_tag_;
  bool entry_hidden_ = false;

  QMenuBar* menu_bar_ = nullptr;
  QMenu* file_menu_ = nullptr;
  QAction* exit_action_ = nullptr;
  QMenu* view_menu_ = nullptr;
  QMenu* index_menu_ = nullptr;
  QMenu* reports_menu_ = nullptr;
  QMenu* tasks_menu_ = nullptr;
  QAction* find_action_ = nullptr;
  QAction* grid_action_ = nullptr;
  QAction* deletes_action_ = nullptr;
  QAction* pack_action_ = nullptr;
  QString pack_question_;
  QString index_prefix_ = QStringLiteral("Current Index = ");
  QString delete_caption_ = QStringLiteral("&Delete");
  QActionGroup* index_group_ = nullptr;
  QLabel* deleted_label_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QWidget* record_panel_ = nullptr;
  TDbGrid* grid_ = nullptr;
  TDbGridModel* model_ = nullptr;
  QLabel* hint_label_ = nullptr;
  QLabel* record_label_ = nullptr;
  QLabel* index_label_ = nullptr;
  std::vector<QPushButton*> nav_buttons_;
  QPushButton* add_button_ = nullptr;
  QPushButton* edit_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QPushButton* grid_button_ = nullptr;
  QPushButton* deletes_button_ = nullptr;
  QPushButton* find_button_ = nullptr;
  QPushButton* close_button_ = nullptr;

  std::vector<TDbControl*> controls_;
  std::vector<IndexChoice> index_choices_;
  int index_choice_ = -1;
  IndexChoice fixed_index_;
  QString own_find_text_;
  QString* find_text_ = &own_find_text_;
  bool syncing_grid_ = false;
  bool columns_fitted_ = false;
};

}  // namespace bw
