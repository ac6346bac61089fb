// The shared maintenance screen.
#include "data/maintenance_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

#include "data/db_controls_widget.h"
#include "data/user_prompt.h"

namespace bw {

// The grid: a table view that can hand an open cell editor's text to the model before a save.
class TDbGrid : public QTableView {
 public:
  using QTableView::QTableView;
  // This acts only while the view is editing and the focused widget lies inside the viewport,
  // which makes that widget the cell editor. Its text is written to the model and the editor is
  // closed, so a Save posts what was typed in the cell.
  void CommitEditor() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    if (editor == nullptr || !viewport()->isAncestorOf(editor)) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
};

// The order tag and the hidden-deletes setting are captured here so the destructor can give the
// table back as it was found.
TMaintenanceForm::TMaintenanceForm(TTzDbf& table, const Features& features, QWidget* parent)
    : QDialog(parent),
      table_(table),
      features_(features),
      entry_tag_(table.CurrentTag()),
      entry_hidden_(table.HideDeletedRecs()) {
  BuildWindow();
}

// A pending edit or insert is cancelled first. Then the hidden-deletes setting and the order
// captured by the constructor are restored, but only while the table is still open.
TMaintenanceForm::~TMaintenanceForm() {
  try {
    if (table_.Active()) {
      if (Editing()) table_.Cancel();
      table_.SetHideDeletedRecs(entry_hidden_);
      table_.SetOrderToTag(entry_tag_);
    }
  } catch (...) {
    // The engine's halt handler has told the user; a destructor must not throw.
  }
}

QPushButton* TMaintenanceForm::AddButton(const QString& caption, const QString& name,
                                         void (TMaintenanceForm::*click)()) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  button->setAutoDefault(false);
  // The member pointer is captured by value. Every button click runs through Guard, so an
  // exception thrown by a command becomes a message instead of leaving the slot.
  connect(button, &QPushButton::clicked, this, [this, click] { Guard([&] { (this->*click)(); }); });
  return button;
}

void TMaintenanceForm::BuildWindow() {
  setModal(true);
  auto* main = new QVBoxLayout(this);

  // ---- Menus ----
  menu_bar_ = new QMenuBar(this);
  menu_bar_->setObjectName(QStringLiteral("menuBar"));
  main->setMenuBar(menu_bar_);
  file_menu_ = menu_bar_->addMenu(QStringLiteral("&File"));
  exit_action_ = file_menu_->addAction(QStringLiteral("E&xit"));
  exit_action_->setStatusTip(QStringLiteral("Close this window"));
  connect(exit_action_, &QAction::triggered, this, &QDialog::close);
  if (features_.find_menu) {
    find_action_ = menu_bar_->addAction(QStringLiteral("F&ind"));
    find_action_->setObjectName(QStringLiteral("findAction"));
    find_action_->setStatusTip(QStringLiteral("Find a record in the current order"));
    connect(find_action_, &QAction::triggered, this, [this] { Guard([&] { FindClick(); }); });
  }
  // The grid toggle exists only when there is a record panel to switch back to and the grid is not
  // already shown permanently below it.
  const bool grid_toggle = features_.record_panel && !features_.grid_below;
  if (grid_toggle || features_.deletes_toggle) {
    view_menu_ = menu_bar_->addMenu(QStringLiteral("&View"));
    if (grid_toggle) {
      grid_action_ = view_menu_->addAction(QStringLiteral("Show Grid"));
      grid_action_->setObjectName(QStringLiteral("gridAction"));
      grid_action_->setStatusTip(QStringLiteral("Switch between the record and a grid of all"));
      connect(grid_action_, &QAction::triggered, this,
              [this] { Guard([&] { GridButtonClick(); }); });
    }
    if (features_.deletes_toggle) {
      deletes_action_ = view_menu_->addAction(QStringLiteral("Show Deletes"));
      deletes_action_->setObjectName(QStringLiteral("deletesAction"));
      deletes_action_->setStatusTip(QStringLiteral("Show or hide the records marked deleted"));
      connect(deletes_action_, &QAction::triggered, this,
              [this] { Guard([&] { DeletesButtonClick(); }); });
    }
  }
  if (features_.pack) {
    tasks_menu_ = menu_bar_->addMenu(QStringLiteral("&Tasks"));
    pack_action_ = tasks_menu_->addAction(QStringLiteral("Permanently Remove Deletes"));
    pack_action_->setObjectName(QStringLiteral("packAction"));
    pack_action_->setStatusTip(QStringLiteral("Remove the records marked deleted for good"));
    connect(pack_action_, &QAction::triggered, this, [this] { Guard([&] { PackClick(); }); });
  }

  // ---- Indicator, record panel and grid ----
  deleted_label_ = new QLabel(this);
  deleted_label_->setObjectName(QStringLiteral("deletedLabel"));
  QFont bold = deleted_label_->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  deleted_label_->setFont(bold);
  QPalette red = deleted_label_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  deleted_label_->setPalette(red);
  deleted_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label is kept wide enough for "DELETED" plus 8 pixels, so the layout does not shift when
  // the text appears or disappears.
  deleted_label_->setMinimumWidth(
      deleted_label_->fontMetrics().horizontalAdvance(QStringLiteral("DELETED")) + 8);
  main->addWidget(deleted_label_);

  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("pages"));
  record_panel_ = new QWidget(stack_);
  record_panel_->setObjectName(QStringLiteral("recordPanel"));
  grid_ = new TDbGrid(stack_);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->setEditTriggers(features_.grid_editable ? QAbstractItemView::DoubleClicked |
                                                       QAbstractItemView::EditKeyPressed |
                                                       QAbstractItemView::AnyKeyPressed
                                                 : QAbstractItemView::NoEditTriggers);
  stack_->addWidget(record_panel_);
  // In this case the stack holds only the record panel. The grid is added to the main layout
  // later, below the button rows, and takes the stretch.
  if (features_.grid_below && features_.record_panel) {
    // Both at once: the record above, the list it belongs to below.
    main->addWidget(stack_, 0);
  } else {
    stack_->addWidget(grid_);
    // Otherwise both pages share the stack. The record panel is shown first when the screen has
    // one, and the grid when it does not.
    stack_->setCurrentWidget(features_.record_panel ? record_panel_ : static_cast<QWidget*>(grid_));
    main->addWidget(stack_, 1);
  }
  if (features_.grid_popup) {
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &TMaintenanceForm::ShowGridMenu);
  }

  // ---- Buttons ----
  auto* nav_row = new QHBoxLayout;
  nav_buttons_ = {AddButton(QStringLiteral("First"), QStringLiteral("firstButton"),
                            &TMaintenanceForm::FirstButtonClick),
                  AddButton(QStringLiteral("Prior"), QStringLiteral("priorButton"),
                            &TMaintenanceForm::PriorButtonClick),
                  AddButton(QStringLiteral("Next"), QStringLiteral("nextButton"),
                            &TMaintenanceForm::NextButtonClick),
                  AddButton(QStringLiteral("Last"), QStringLiteral("lastButton"),
                            &TMaintenanceForm::LastButtonClick)};
  for (QPushButton* b : nav_buttons_) nav_row->addWidget(b);
  nav_row->addSpacing(16);
  add_button_ = AddButton(QStringLiteral("&Add"), QStringLiteral("addButton"),
                          &TMaintenanceForm::AddButtonClick);
  edit_button_ = AddButton(QStringLiteral("&Edit"), QStringLiteral("editButton"),
                           &TMaintenanceForm::EditButtonClick);
  delete_button_ = AddButton(delete_caption_, QStringLiteral("deleteButton"),
                             &TMaintenanceForm::DeleteButtonClick);
  save_button_ = AddButton(QStringLiteral("&Save"), QStringLiteral("saveButton"),
                           &TMaintenanceForm::SaveButtonClick);
  cancel_button_ = AddButton(QStringLiteral("&Cancel"), QStringLiteral("cancelButton"),
                             &TMaintenanceForm::CancelButtonClick);
  for (QPushButton* b : {add_button_, edit_button_, delete_button_, save_button_, cancel_button_})
    nav_row->addWidget(b);
  // The Add button is always created, only hidden, so UpdateState can use the pointer without a
  // null check.
  add_button_->setVisible(features_.add);
  nav_row->addStretch(1);
  main->addLayout(nav_row);

  auto* view_row = new QHBoxLayout;
  if (grid_toggle) {
    grid_button_ = AddButton(QStringLiteral("Show &Grid"), QStringLiteral("gridButton"),
                             &TMaintenanceForm::GridButtonClick);
    view_row->addWidget(grid_button_);
  }
  if (features_.deletes_toggle) {
    deletes_button_ = AddButton(QStringLiteral("S&how Deletes"), QStringLiteral("deletesButton"),
                                &TMaintenanceForm::DeletesButtonClick);
    view_row->addWidget(deletes_button_);
  }
  if (features_.find_button) {
    find_button_ = AddButton(QStringLiteral("&Find"), QStringLiteral("findButton"),
                             &TMaintenanceForm::FindClick);
    view_row->addWidget(find_button_);
  }
  view_row->addStretch(1);
  close_button_ = new QPushButton(QStringLiteral("C&lose"), this);
  close_button_->setObjectName(QStringLiteral("closeButton"));
  close_button_->setAutoDefault(false);
  connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
  view_row->addWidget(close_button_);
  main->addLayout(view_row);
  if (features_.grid_below && features_.record_panel) main->addWidget(grid_, 1);

  // ---- Status line ----
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("statusBar"));
  status->setSizeGripEnabled(false);
  hint_label_ = new QLabel(status);
  hint_label_->setObjectName(QStringLiteral("hintPanel"));
  record_label_ = new QLabel(status);
  record_label_->setObjectName(QStringLiteral("recordStatus"));
  // A fixed-width font keeps the padded numbers of RecordStatusText in steady columns as the
  // numbers change.
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::Monospace);
  record_label_->setFont(fixed);
  index_label_ = new QLabel(status);
  index_label_->setObjectName(QStringLiteral("indexStatus"));
  status->addWidget(hint_label_, 2);
  status->addWidget(record_label_, 0);
  status->addWidget(index_label_, 1);
  main->addWidget(status);
  // This finds only the menus built so far. Menus added later (Index, Reports, Tasks through
  // AddTask, report submenus) connect their own hovered handler when they are created.
  for (QMenu* menu : menu_bar_->findChildren<QMenu*>())
    connect(menu, &QMenu::hovered, this,
            [this](QAction* action) { hint_label_->setText(action->statusTip()); });
  connect(menu_bar_, &QMenuBar::hovered, this,
          [this](QAction* action) { hint_label_->setText(action->statusTip()); });
}

TDbEdit* TMaintenanceForm::AddEdit(const std::string& field) {
  auto* edit = new TDbEdit(table_, field, record_panel_);
  AddControl(edit);
  return edit;
}

void TMaintenanceForm::AddControl(TDbControl* control) {
  controls_.push_back(control);
}

void TMaintenanceForm::SetGridColumns(std::vector<DbGridColumn> columns) {
  // The model is parented to the form and follows the grid_editable feature. Its RecordEdited
  // signal refreshes the record panel.
  model_ = new TDbGridModel(table_, std::move(columns), this);
  model_->SetEditable(features_.grid_editable);
  grid_->setModel(model_);
  connect(model_, &TDbGridModel::RecordEdited, this, &TMaintenanceForm::GridEdited);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            // The form sets syncing_grid_ while it moves the grid selection itself (in Refresh and
            // SelectGridRow). Those moves therefore do not feed back into moving the table.
            if (syncing_grid_ || !current.isValid()) return;
            const int row = current.row();
            // Let the view finish its own selection work before the table moves.
            QMetaObject::invokeMethod(
                this, [this, row] { Guard([&] { GridRowChosen(row); }); }, Qt::QueuedConnection);
          });
}

// The Index menu is placed before Reports, or else before Tasks. With neither present, insertMenu
// with a null action appends it at the end.
void TMaintenanceForm::SetIndexChoices(const std::vector<IndexChoice>& choices, int initial) {
  index_choices_ = choices;
  index_menu_ = new QMenu(QStringLiteral("I&ndex"), menu_bar_);
  index_menu_->setObjectName(QStringLiteral("indexMenu"));
  // Before Reports and Tasks.
  QAction* before = reports_menu_ ? reports_menu_->menuAction()
                                  : (tasks_menu_ ? tasks_menu_->menuAction() : nullptr);
  menu_bar_->insertMenu(before, index_menu_);
  index_group_ = new QActionGroup(index_menu_);
  index_group_->setExclusive(true);
  for (size_t i = 0; i < choices.size(); ++i) {
    // Every choice gets a checkable action in one exclusive group. Action i is named "indexAction"
    // followed by i, so the group's action list matches the choice numbers.
    QAction* action = index_menu_->addAction(choices[i].caption);
    action->setCheckable(true);
    action->setObjectName(QStringLiteral("indexAction%1").arg(i));
    action->setStatusTip(QStringLiteral("Order the records by ") + choices[i].status_name);
    index_group_->addAction(action);
    const int choice = static_cast<int>(i);
    connect(action, &QAction::triggered, this,
            [this, choice] { Guard([&] { SelectIndex(choice); }); });
  }
  connect(index_menu_, &QMenu::hovered, this,
          [this](QAction* action) { hint_label_->setText(action->statusTip()); });
  // This applies the initial order, checks its action and refreshes. An initial number outside the
  // list is ignored by SelectIndex.
  SelectIndex(initial);
}

// With the choices cleared and index_choice_ at -1, UpdateStatus and FindClick take the status
// name and find names from fixed_index_ instead.
void TMaintenanceForm::SetFixedIndex(const IndexChoice& choice) {
  fixed_index_ = choice;
  index_choices_.clear();
  index_choice_ = -1;
  if (table_.Active()) table_.SetOrderToTag(choice.tag);
  UpdateStatus();
}

QMenu* TMaintenanceForm::AddReportMenu(const QString& caption) {
  MakeReportsMenu();
  QMenu* submenu = reports_menu_->addMenu(caption);
  connect(submenu, &QMenu::hovered, this,
          [this](QAction* action) { hint_label_->setText(action->statusTip()); });
  return submenu;
}

QAction* TMaintenanceForm::AddFileCommand(const QString& caption,
                                          const std::function<void()>& run) {
  auto* action = new QAction(caption, file_menu_);
  // Each command is inserted just above Exit, so commands keep the order they were added in and
  // Exit stays last.
  file_menu_->insertAction(exit_action_, action);
  connect(action, &QAction::triggered, this, [this, run] {
    Guard([&] {
      run();
      Refresh();
    });
  });
  return action;
}

void TMaintenanceForm::SetExitCaption(const QString& caption) {
  exit_action_->setText(caption);
}

void TMaintenanceForm::SetDeleteCaption(const QString& caption) {
  delete_caption_ = caption;
  // While the current record is deleted the button reads "Un&Delete". The stored caption then
  // appears at the next RecordMoved.
  if (!(table_.Active() && table_.Deleted())) delete_button_->setText(caption);
}

void TMaintenanceForm::MakeReportsMenu() {
  if (reports_menu_ == nullptr) {
    reports_menu_ = new QMenu(QStringLiteral("&Reports"), menu_bar_);
    reports_menu_->setObjectName(QStringLiteral("reportsMenu"));
    // Reports goes before Tasks when a Tasks menu exists, and otherwise at the end of the menu
    // bar.
    menu_bar_->insertMenu(tasks_menu_ ? tasks_menu_->menuAction() : nullptr, reports_menu_);
    connect(reports_menu_, &QMenu::hovered, this,
            [this](QAction* action) { hint_label_->setText(action->statusTip()); });
  }
}

QAction* TMaintenanceForm::AddReport(const QString& caption, const std::function<void()>& run,
                                     QMenu* submenu) {
  MakeReportsMenu();
  QAction* action = (submenu != nullptr ? submenu : reports_menu_)->addAction(caption);
  action->setStatusTip(QStringLiteral("Show, save or print the listing"));
  connect(action, &QAction::triggered, this, [this, run] {
    Guard([&] {
      run();
      // A listing may have switched the table's deleted-records setting.
      Refresh();
    });
  });
  return action;
}

QAction* TMaintenanceForm::AddTask(const QString& caption, const std::function<void()>& run) {
  if (tasks_menu_ == nullptr) {
    tasks_menu_ = menu_bar_->addMenu(QStringLiteral("&Tasks"));
    connect(tasks_menu_, &QMenu::hovered, this,
            [this](QAction* action) { hint_label_->setText(action->statusTip()); });
  }
  QAction* action = tasks_menu_->addAction(caption);
  connect(action, &QAction::triggered, this, [this, run] {
    Guard([&] {
      run();
      Refresh();
    });
  });
  return action;
}

// An empty question makes PackClick use PackWithQuestion with its standard kPackQuestion.
void TMaintenanceForm::SetPackCommand(const QString& caption, const QString& question) {
  if (pack_action_ != nullptr) pack_action_->setText(caption);
  pack_question_ = question;
}

void TMaintenanceForm::SetIndexStatusPrefix(const QString& prefix) {
  index_prefix_ = prefix;
  UpdateStatus();
}

// Call this after the controls, grid columns and index are set up. It goes to the top record,
// fills the display and fits the grid columns once.
void TMaintenanceForm::Start() {
  if (table_.Active()) table_.GoTop();
  Refresh();
  FitGridColumns();
}

bool TMaintenanceForm::GridShown() const {
  return stack_->currentWidget() == grid_;
}

bool TMaintenanceForm::GridVisible() const {
  // The grid counts as visible either when it is the current page or when it is laid out
  // permanently below the record panel.
  return GridShown() || (features_.grid_below && features_.record_panel);
}

QTableView* TMaintenanceForm::Grid() const {
  return grid_;
}

bool TMaintenanceForm::Editing() const {
  return table_.Active() &&
         (table_.State() == TDataSetState::dsEdit || table_.State() == TDataSetState::dsInsert);
}

// A std::exception is shown with the "H" icon, then Refresh brings the display back in line with
// the table. A second std::exception thrown by that Refresh is swallowed, and other exception
// types pass through.
void TMaintenanceForm::Guard(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    MessageDlg(QString(), QStringLiteral("H"), QString::fromStdString(e.what()), QString());
    try {
      Refresh();
    } catch (const std::exception&) {
    }
  }
}

// ---- Display ----

void TMaintenanceForm::Refresh() {
  // A hidden grid is not reloaded; GridButtonClick calls Refresh when it is shown. syncing_grid_
  // keeps the row changes caused by the reload from moving the table.
  if (model_ != nullptr && GridVisible()) {
    syncing_grid_ = true;
    model_->Reload();
    syncing_grid_ = false;
  }
  RecordMoved();
}

// Order of updates: controls load the record, then the deleted label and button, the status line,
// the enabled states, the grid row, and last the AfterRecordShown hook.
void TMaintenanceForm::RecordMoved() {
  const bool deleted = table_.Active() && table_.Deleted();
  for (TDbControl* control : controls_) control->LoadFromRecord();
  deleted_label_->setText(deleted ? QStringLiteral("DELETED") : QString());
  delete_button_->setText(deleted ? QStringLiteral("Un&Delete") : delete_caption_);
  ShowDeletedLook(deleted);
  UpdateStatus();
  UpdateState();
  SelectGridRow();
  AfterRecordShown();
}

void TMaintenanceForm::ShowDeletedLook(bool deleted) {
  // Controls of a deleted record are disabled, so FocusFirstField skips them.
  for (TDbControl* control : controls_) control->Widget()->setEnabled(!deleted);
}

void TMaintenanceForm::UpdateStatus() {
  record_label_->setText(RecordStatusText(table_.Active() ? table_.RecNo() : 0,
                                          table_.Active() ? table_.RecordCount() : 0));
  // A menu choice, when one is selected, wins over the fixed index for the status name.
  const QString name =
      index_choice_ >= 0 ? index_choices_[index_choice_].status_name : fixed_index_.status_name;
  index_label_->setText(index_prefix_ + name);
}

void TMaintenanceForm::UpdateState() {
  const bool editing = Editing();
  const bool open = table_.Active();
  // RecNo 0 means no current record, so Edit and Delete are disabled while Add and navigation stay
  // enabled.
  const bool has_record = open && table_.RecNo() != 0;
  for (QPushButton* b : nav_buttons_) b->setEnabled(!editing && open);
  add_button_->setEnabled(!editing && open && features_.add);
  edit_button_->setEnabled(!editing && has_record);
  delete_button_->setEnabled(!editing && has_record);
  save_button_->setEnabled(editing);
  cancel_button_->setEnabled(editing);
  // Optional buttons are null when their feature is off and are skipped.
  for (QPushButton* b : {grid_button_, deletes_button_, find_button_})
    if (b != nullptr) b->setEnabled(!editing && open);
  close_button_->setEnabled(!editing);
  for (QMenu* menu : {view_menu_, index_menu_, reports_menu_, tasks_menu_})
    if (menu != nullptr) menu->menuAction()->setEnabled(!editing);
  if (find_action_ != nullptr) find_action_->setEnabled(!editing);

  // The captions name the action a click would take: "Show" while deleted records are hidden,
  // "Hide" while they are shown.
  const bool hidden = table_.HideDeletedRecs();
  if (deletes_button_ != nullptr)
    deletes_button_->setText(hidden ? QStringLiteral("S&how Deletes")
                                    : QStringLiteral("Hide Deletes"));
  if (deletes_action_ != nullptr)
    deletes_action_->setText(hidden ? QStringLiteral("Show Deletes")
                                    : QStringLiteral("Hide Deletes"));
  if (grid_button_ != nullptr)
    grid_button_->setText(GridShown() ? QStringLiteral("Hide &Grid")
                                      : QStringLiteral("Show &Grid"));
  if (grid_action_ != nullptr)
    grid_action_->setText(GridShown() ? QStringLiteral("Hide Grid") : QStringLiteral("Show Grid"));
  for (TDbControl* control : controls_) control->SetEditing(editing);
  AfterStateChange();
}

void TMaintenanceForm::SelectGridRow() {
  if (model_ == nullptr || !GridVisible()) return;
  const int row =
      model_->RowOfRecord(table_.State() == TDataSetState::dsInsert ? 0 : table_.RecNo());
  syncing_grid_ = true;
  if (row >= 0) {
    // The current column is kept, so moving between records does not jump the cursor back to the
    // first column.
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column));
  } else {
    grid_->clearSelection();
  }
  syncing_grid_ = false;
}

void TMaintenanceForm::GridRowChosen(int row) {
  if (model_ == nullptr) return;
  const uint32_t recno = model_->RecordOfRow(row);
  // Choosing the adding row during an insert changes nothing.
  const bool adding_row = table_.State() == TDataSetState::dsInsert && recno == 0;
  if (adding_row) return;
  if (Editing()) {
    // Staying on the record being edited keeps the edit open. Moving to another row posts it first
    // through SaveButtonClick.
    if (table_.State() == TDataSetState::dsEdit && recno == table_.RecNo()) return;
    // Leaving the row being typed keeps what was typed, as a grid does.
    SaveButtonClick();
  }
  // The table moves only to a valid, different record number. RecordMoved runs anyway to redraw
  // the controls and the grid row.
  if (recno != 0 && recno <= table_.RecordCount() && recno != table_.RecNo()) table_.Go(recno);
  RecordMoved();
}

// After an edit made in a grid cell, the record panel and status are refreshed. The grid itself is
// not reloaded or reselected.
void TMaintenanceForm::GridEdited() {
  for (TDbControl* control : controls_) control->LoadFromRecord();
  UpdateStatus();
  UpdateState();
}

void TMaintenanceForm::ShowGridMenu(const QPoint& at) {
  if (!table_.Active()) return;
  QMenu menu(this);
  BuildGridMenu(menu);
  // The menu is built fresh on each request from the current state, and it is shown at the click
  // point mapped from viewport coordinates.
  menu.exec(grid_->viewport()->mapToGlobal(at));
}

void TMaintenanceForm::BuildGridMenu(QMenu& menu) {
  const bool editing = Editing();
  const bool has_record = table_.RecNo() != 0;
  auto item = [&](const QString& caption, bool enabled, void (TMaintenanceForm::*click)()) {
    QAction* action = menu.addAction(caption);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, [this, click] { Guard([&] { (this->*click)(); }); });
  };
  // Only Delete/UnDelete checks for a current record here. The click handlers make their own
  // checks, so Add still does nothing without the add feature.
  item(table_.Deleted() ? QStringLiteral("Un&Delete") : delete_caption_, !editing && has_record,
       &TMaintenanceForm::DeleteButtonClick);
  item(QStringLiteral("&Edit"), !editing, &TMaintenanceForm::EditButtonClick);
  item(QStringLiteral("&Add"), !editing, &TMaintenanceForm::AddButtonClick);
  item(QStringLiteral("&Save"), editing, &TMaintenanceForm::SaveButtonClick);
  item(QStringLiteral("&Cancel"), editing, &TMaintenanceForm::CancelButtonClick);
}

// ---- Commands ----

void TMaintenanceForm::FirstButtonClick() {
  if (!table_.Active()) return;
  table_.First();
  RecordMoved();
}

void TMaintenanceForm::PriorButtonClick() {
  if (!table_.Active()) return;
  table_.Prior();
  RecordMoved();
}

void TMaintenanceForm::NextButtonClick() {
  if (!table_.Active()) return;
  table_.Next();
  RecordMoved();
}

void TMaintenanceForm::LastButtonClick() {
  if (!table_.Active()) return;
  table_.Last();
  RecordMoved();
}

void TMaintenanceForm::AddButtonClick() {
  // The AfterAppend hook runs before Refresh, so values it puts into the new record are shown.
  if (Editing() || !features_.add || !table_.Active()) return;
  table_.Append();
  AfterAppend();
  Refresh();
  // FocusFirstField does nothing while the grid page is shown; it focuses the first visible,
  // enabled control.
  FocusFirstField();
}

void TMaintenanceForm::EditButtonClick() {
  if (Editing() || !table_.Active() || table_.RecNo() == 0) return;
  table_.Edit();
  Refresh();
  FocusFirstField();
}

void TMaintenanceForm::FocusFirstField() {
  if (GridShown()) return;
  for (TDbControl* control : controls_) {
    QWidget* w = control->Widget();
    if (w->isVisibleTo(this) && w->isEnabled()) {
      w->setFocus();
      return;
    }
  }
}

void TMaintenanceForm::DeleteButtonClick() {
  if (Editing() || !table_.Active() || table_.RecNo() == 0) return;
  // The same button toggles: a deleted record is restored, any other one is marked deleted.
  const bool deleting = !table_.Deleted();
  if (deleting)
    table_.Delete();
  else
    table_.Restore();
  // The table is flushed right after the toggle, so the mark reaches the file before the display
  // refreshes.
  table_.FlushDbf();
  AfterDeleteToggle(deleting);
  Refresh();
}

void TMaintenanceForm::SaveButtonClick() {
  if (!Editing()) return;
  // Order matters: the grid cell editor and then the controls hand over typed text, and BeforePost
  // can adjust it, all before Post reads the record.
  grid_->CommitEditor();
  for (TDbControl* control : controls_) control->CommitTyping();
  BeforePost();
  // This is captured before Post, because Post leaves insert state.
  const bool added = table_.State() == TDataSetState::dsInsert;
  if (table_.Post()) {
    // The form flushes the file itself only when no AfterPost handler is set on the table.
    if (!table_.AfterPost) table_.FlushDbf();
    AfterPost(added);
  }
  // Refresh runs even when Post fails, so the buttons and controls follow whatever state the table
  // is left in.
  Refresh();
}

void TMaintenanceForm::CancelButtonClick() {
  if (!Editing()) return;
  table_.Cancel();
  Refresh();
}

void TMaintenanceForm::GridButtonClick() {
  if (!features_.record_panel || Editing()) return;
  // The pages are swapped only outside an edit and only when a record panel exists. Refresh then
  // reloads a grid that has just become visible.
  stack_->setCurrentWidget(GridShown() ? record_panel_ : static_cast<QWidget*>(grid_));
  Refresh();
  FitGridColumns();
}

void TMaintenanceForm::FitGridColumns() {
  // Columns are sized to their contents once, the first time a grid with a model is visible, so
  // widths the user sets later are kept.
  if (columns_fitted_ || model_ == nullptr || !GridVisible()) return;
  grid_->resizeColumnsToContents();
  columns_fitted_ = true;
}

void TMaintenanceForm::DeletesButtonClick() {
  if (Editing() || !table_.Active()) return;
  // Changing the hidden-deletes setting changes which records navigation and the grid reach, so
  // everything is refreshed.
  table_.SetHideDeletedRecs(!table_.HideDeletedRecs());
  Refresh();
}

void TMaintenanceForm::FindClick() {
  if (Editing() || !table_.Active()) return;
  // The find names come from the selected menu choice, or from the fixed index when there is none.
  const FindNames names =
      index_choice_ >= 0 ? index_choices_[index_choice_].find : fixed_index_.find;
  RunFind(names, *find_text_);
  // RecordMoved runs whether or not the search succeeded, since FindRecord may have moved the
  // table and put it back.
  RecordMoved();
}

bool TMaintenanceForm::RunFind(const FindNames& names, QString& previous_text) {
  return FindRecord(table_, names, previous_text);
}

void TMaintenanceForm::PackClick() {
  if (Editing() || !table_.Active()) return;
  // With a custom question, only the answer u'P' packs, the same as in PackWithQuestion. The wait
  // cursor is restored before any exception is passed on.
  if (pack_question_.isEmpty()) {
    PackWithQuestion(table_);
  } else if (MessageDlg(QString(), QStringLiteral("?"), pack_question_,
                        QStringLiteral("Cancel Pack")) == u'P') {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    try {
      table_.Pack();
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  }
  Refresh();
}

void TMaintenanceForm::SelectIndex(int choice) {
  // The order cannot change during an edit or to a choice outside the list; such calls change
  // nothing.
  if (choice < 0 || static_cast<size_t>(choice) >= index_choices_.size() || Editing()) return;
  index_choice_ = choice;
  if (table_.Active()) table_.SetOrderToTag(index_choices_[choice].tag);
  // actions() lists the group in the order they were added, so the index matches the choice
  // number.
  if (index_group_ != nullptr) index_group_->actions()[choice]->setChecked(true);
  Refresh();
}

void TMaintenanceForm::reject() {
  // Escape while editing cancels the edit and keeps the window open. A second Escape closes it.
  if (Editing()) {
    Guard([&] { CancelButtonClick(); });
    return;
  }
  QDialog::reject();
}

QLabel* TMaintenanceForm::Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps a caption from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace bw
