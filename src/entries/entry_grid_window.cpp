/*
 * Builds the grid dialog: a button row, a table view over TShowGridModel, three status panels and
 * the Index and Tasks menus, then loads saved or default columns and the rows. The show table
 * (dm_.TzDbf1()) is the shared state. Each action reads its current record, order and state, and
 * TableEditing() (edit or insert) blocks navigation, ordering, Find and Hide Deletes.
 * SetEditButtons mirrors that state into which buttons are enabled. Choosing a row moves the table
 * to that record, and Edit, Save and Cancel call Edit, Post and Cancel on the table, then redraw
 * only that record's row. Every close goes through done(), which settles a pending edit and writes
 * the on-screen columns to settings.
 */
#include "entries/entry_grid_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "data/user_prompt.h"
#include "entries/entry_find.h"
#include "entries/entry_grid_fields_dialog.h"
#include "entries/entry_grid_model.h"
#include "entries/entry_rules.h"
#include "entries/show_orders.h"
#include "entries/status_panels_widget.h"

namespace bw {

namespace {

const QString kReadOnlyText =
    QStringLiteral("View the Current Show Records by current index - No Editing Allowed");

}  // namespace

TShwGridForm::TShwGridForm(Tdmod& dm, const QString& catalog_tag, QWidget* parent)
    : QDialog(parent), dm_(dm), catalog_tag_(catalog_tag.toLower()) {
  setObjectName(QStringLiteral("ShwGridForm"));
  setWindowTitle(QStringLiteral("Grid Format"));
  resize(940, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);

  auto* buttons = new QHBoxLayout();
  // Each button is made non-auto-default so pressing Enter in the grid does not trigger one.
  auto button = [this, buttons](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  find_ = button("&Find", "gridFindButton");
  find_->setToolTip(QStringLiteral("Find by the current index"));
  edit_ = button("Edit", "gridEditButton");
  save_ = button("Save", "gridSaveButton");
  cancel_ = button("Cancel", "gridCancelButton");
  undelete_ = button("UnDelete", "gridUnDeleteButton");
  buttons->addSpacing(16);
  auto* hint = new QLabel(
      QStringLiteral("Drag a Column Header left or right to re-arrange the displayed order of "
                     "fields"),
      this);
  hint->setStyleSheet(QStringLiteral("color: #555555;"));
  buttons->addWidget(hint, 1);
  layout->addLayout(buttons);
  connect(find_, &QPushButton::clicked, this, &TShwGridForm::FindClick);
  connect(edit_, &QPushButton::clicked, this, &TShwGridForm::EditClick);
  connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(cancel_, &QPushButton::clicked, this, &TShwGridForm::CancelClick);
  connect(undelete_, &QPushButton::clicked, this, &TShwGridForm::UnDeleteClick);

  model_ = new TShowGridModel(dm_.TzDbf1(), this);
  // Refused cell input is reported in a message box, and the record keeps its value.
  connect(model_, &TShowGridModel::InputRefused, this, [](const QString& message) {
    MessageDlg(QString(), QStringLiteral("!"), message, QString());
  });
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("showGrid"));
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key can open an editor, but flags() allows one only in the edited record.
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // Dragging reorders only the header's visual order. The model keeps its order until ShownColumns
  // reads the header back.
  view_->horizontalHeader()->setSectionsMovable(true);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  layout->addWidget(view_, 1);
  // The view's current row drives the table's position through RowChosen.
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { RowChosen(current.row()); });

  QStatusBar* status = NewStatusBar(this);
  status_mode_ = AddStatusPanel(status, "gridStatusMode", 3);
  status_record_ = AddStatusPanel(status, "gridStatusRecord", 1);
  status_index_ = AddStatusPanel(status, "gridStatusIndex", 2);
  layout->addWidget(status);

  // Must run before the code below, which uses order_group_, order_actions_ and hide_deletes_
  // created here.
  layout->setMenuBar(BuildMenus());

  // The saved columns, or one per field when none are saved.
  std::vector<GridColumn> columns = ReadGridColumns(SettingsFile());
  if (columns.empty()) columns = DefaultColumns();
  SetColumns(columns);

  TTzDbf& show = dm_.TzDbf1();
  const QString tag = QString::fromStdString(show.CurrentTag());
  Order order = Order::kInputOrder;
  QString name;
  // Gives false when the current tag is none of the grid's orders; name is still used for the
  // status text.
  const bool known = GridOrderOfTag(tag, order, name);
  status_index_->setText(QStringLiteral("Current Index = ") + name);
  if (!known) {
    // An order of another window: no item names it.
    for (QAction* a : order_group_->actions()) a->setChecked(false);
  } else {
    // at() throws if no menu item was built for this order.
    order_actions_.at(order)->setChecked(true);
  }
  hide_deletes_->setText(show.HideDeletedRecs() ? QStringLiteral("Show Deletes")
                                                : QStringLiteral("Hide Deletes"));
  // The window opens read-only, with the editing buttons hidden until Allow Editing.
  status_mode_->setText(kReadOnlyText);
  for (QPushButton* b : {edit_, save_, cancel_, undelete_}) b->hide();
  Reload();
  SetEditButtons();
}

TShwGridForm::~TShwGridForm() = default;

QMenuBar* TShwGridForm::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("gridMenuBar"));
  QMenu* index = bar->addMenu(QStringLiteral("Index"));
  index->setObjectName(QStringLiteral("gridMenuIndex"));
  order_group_ = new QActionGroup(this);
  order_group_->setExclusive(true);
  for (const ShowOrderItem& item : ShowOrders()) {
    QString caption = QString::fromUtf8(item.grid_caption);
    // On a variety catalog tag, the catalog item is renamed to say so.
    if (item.order == Order::kCatalog && IsVarietyCatalogTag(catalog_tag_))
      caption = QStringLiteral("Variety Key (Catalog Order)");
    QAction* a = index->addAction(caption);
    a->setObjectName(QStringLiteral("grid") + QLatin1String(item.name));
    a->setCheckable(true);
    order_group_->addAction(a);
    order_actions_[item.order] = a;
    // Each item captures its own order by value.
    connect(a, &QAction::triggered, this, [this, order = item.order] { ChooseOrder(order); });
  }
  QMenu* tasks = bar->addMenu(QStringLiteral("Tasks"));
  tasks->setObjectName(QStringLiteral("gridMenuTasks"));
  hide_deletes_ = tasks->addAction(QStringLiteral("Hide Deletes"));
  hide_deletes_->setObjectName(QStringLiteral("gridHideDeletes"));
  connect(hide_deletes_, &QAction::triggered, this, &TShwGridForm::HideDeletesClick);
  QAction* fields = tasks->addAction(QStringLiteral("Select Fields to View"));
  fields->setObjectName(QStringLiteral("gridSelectFields"));
  connect(fields, &QAction::triggered, this, &TShwGridForm::SelectFieldsClick);
  allow_editing_ = tasks->addAction(QStringLiteral("Allow Editing"));
  allow_editing_->setObjectName(QStringLiteral("gridAllowEditing"));
  connect(allow_editing_, &QAction::triggered, this, &TShwGridForm::AllowEditingClick);
  QAction* reset = tasks->addAction(QStringLiteral("Reset Grid to Defaults"));
  reset->setObjectName(QStringLiteral("gridResetDefaults"));
  connect(reset, &QAction::triggered, this, &TShwGridForm::ResetGridClick);
  return bar;
}

void TShwGridForm::Execute(Tdmod& dm, const QString& catalog_tag, QWidget* parent) {
  // With the show table closed, no window opens.
  if (!dm.TzDbf1().Active()) return;
  TShwGridForm form(dm, catalog_tag, parent);
  form.exec();
}

QString TShwGridForm::StatusText(int panel) const {
  // Panels are numbered by meaning (1 mode, 2 record, 3 index), not by the order they were added.
  switch (panel) {
    case 1:
      return status_mode_->text();
    case 2:
      return status_record_->text();
    case 3:
      return status_index_->text();
    default:
      return {};
  }
}

// ---------------------------------------------------------------- rows and position

bool TShwGridForm::TableEditing() const {
  const TTzDbf& show = dm_.TzDbf1();
  // Insert counts as editing as well as edit.
  return show.Active() &&
         (show.State() == TDataSetState::dsEdit || show.State() == TDataSetState::dsInsert);
}

void TShwGridForm::Reload() {
  // The model's Reload would empty the rows outside browse state, so while editing the grid is
  // left as it is.
  if (TableEditing()) return;
  model_->Reload();
  SelectCurrentRow();
  ShowRecord();
}

void TShwGridForm::ShowRecord() {
  TTzDbf& show = dm_.TzDbf1();
  status_record_->setText(
      QStringLiteral("Rec # ") + Tdmod::RightAligned(static_cast<int>(show.RecNo()), 5) +
      QStringLiteral(" / ") + Tdmod::RightAligned(static_cast<int>(show.RecordCount()), 5));
}

void TShwGridForm::SelectCurrentRow() {
  const int row = model_->RowOfRecord(dm_.TzDbf1().RecNo());
  if (row < 0) return;
  // Keeps the current column, using column 0 when there is no current index.
  const int column = std::max(0, view_->currentIndex().column());
  view_->setCurrentIndex(model_->index(row, column));
}

void TShwGridForm::RowChosen(int row) {
  TTzDbf& show = dm_.TzDbf1();
  const uint32_t recno = model_->RecordOfRow(row);
  if (recno == 0) return;
  if (TableEditing()) {
    // Moving off the record being edited would drop its changes: the grid stays on it.
    if (recno != show.RecNo())
      QMetaObject::invokeMethod(
          this, [this] { SelectCurrentRow(); }, Qt::QueuedConnection);
    return;
  }
  // The table moves only when a different record is chosen.
  if (recno != show.RecNo()) show.Go(recno);
  ShowRecord();
  SetEditButtons();
}

std::vector<GridColumn> TShwGridForm::ShownColumns() const {
  std::vector<GridColumn> out;
  const QHeaderView* header = view_->horizontalHeader();
  const std::vector<GridColumn>& columns = model_->Columns();
  // Walks the visual positions and maps each one to its model column, so the result is in
  // on-screen order. Widths come from the header and are at least 1.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (logical < 0 || logical >= static_cast<int>(columns.size())) continue;
    GridColumn c = columns[logical];
    c.width = std::max(1, header->sectionSize(logical));
    out.push_back(c);
  }
  return out;
}

void TShwGridForm::SetColumns(const std::vector<GridColumn>& columns) {
  model_->SetColumns(columns);
  QHeaderView* header = view_->horizontalHeader();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    // Puts each section back at its own position. For example, if column 0 was dragged to visual
    // 2, moveSection(2, 0) runs, so the visual order matches the new columns' order.
    if (header->visualIndex(i) != i) header->moveSection(header->visualIndex(i), i);
    header->resizeSection(i, std::max(1, columns[i].width));
  }
  // Selects the table's record again, since the model reset cleared the current index.
  SelectCurrentRow();
}

bool TShwGridForm::SaveColumns() {
  IniFile ini = SettingsFile();
  const IniWriteResult written = WriteGridColumns(ini, ShownColumns());
  if (written) return true;
  // The settings file's error text is shown after the fixed message.
  MessageDlg(QString(), QStringLiteral("!"),
             QStringLiteral("The grid's columns could not be saved:;") + written.error, QString());
  return false;
}

// ---------------------------------------------------------------- menus

void TShwGridForm::ChooseOrder(Order order) {
  if (TableEditing()) return;
  TTzDbf& show = dm_.TzDbf1();
  const QString status = GridOrderStatus(order, catalog_tag_);
  // The table switches to the order's tag, and Reload then reads the rows in that order.
  show.SetOrderToTag(ShowOrderTag(order, catalog_tag_).toStdString());
  order_actions_.at(order)->setChecked(true);
  status_index_->setText(status);
  Reload();
}

void TShwGridForm::FindClick() {
  if (TableEditing()) return;
  TTzDbf& show = dm_.TzDbf1();
  const FindKind kind = FindKindForTag(show.CurrentTag());
  const InputResult answer = InputDlg(QString(), QStringLiteral("?"), FindPromptText(kind),
                                      last_find_text_.leftJustified(20, u' '));
  if (!answer.ok) return;
  last_find_text_ = answer.text;
  const FindResult result = FindInShow(show, kind, answer.text);
  // The view then follows whatever record FindInShow left the table on.
  SelectCurrentRow();
  ShowRecord();
  if (!result.found) MessageDlg(QString(), QStringLiteral("i"), result.message, QString());
}

void TShwGridForm::HideDeletesClick() {
  if (TableEditing()) return;
  TTzDbf& show = dm_.TzDbf1();
  // The menu text always names the opposite of the current setting.
  show.SetHideDeletedRecs(!show.HideDeletedRecs());
  hide_deletes_->setText(show.HideDeletedRecs() ? QStringLiteral("Show Deletes")
                                                : QStringLiteral("Hide Deletes"));
  Reload();
}

void TShwGridForm::SelectFieldsClick() {
  // The chooser starts from the on-screen columns. Its Columns() is applied however the chooser
  // was closed.
  TShwGridFieldsDialog chooser(ShownColumns(), DefaultColumns(), this);
  chooser.exec();
  SetColumns(chooser.Columns());
}

void TShwGridForm::ResetGridClick() {
  SetColumns(DefaultColumns());
}

std::vector<GridColumn> TShwGridForm::DefaultColumns() const {
  std::vector<GridColumn> columns =
      DefaultGridColumns(dm_.TzDbf1(), view_->fontMetrics().horizontalAdvance(u'0'));
  // Titles are shown in the header's font: each column is at least as wide as its title.
  const QFontMetrics header(view_->horizontalHeader()->font());
  // For example, a title 60 pixels wide forces a width of at least 80.
  for (GridColumn& c : columns) c.width = std::max(c.width, header.horizontalAdvance(c.title) + 20);
  return columns;
}

void TShwGridForm::AllowEditingClick() {
  // Switching on shows the warning first. Switching off needs FinishEditing to succeed, or editing
  // stays on.
  if (!editing_allowed_) {
    MessageDlg(kGridWarningTitle, QStringLiteral("!"), kGridWarningText, QStringLiteral("Okay"));
    editing_allowed_ = true;
    model_->SetEditingAllowed(true);
    for (QPushButton* b : {edit_, save_, cancel_, undelete_}) b->show();
    allow_editing_->setText(QStringLiteral("Make Read Only"));
    status_mode_->setText(
        ReadAutoCaps(SettingsFile())
            ? QStringLiteral("Editing of Records is now permitted - NO AutoCaps!")
            : QStringLiteral("Editing of Records in the database is now permitted"));
  } else {
    if (!FinishEditing()) return;
    editing_allowed_ = false;
    model_->SetEditingAllowed(false);
    for (QPushButton* b : {edit_, save_, cancel_, undelete_}) b->hide();
    allow_editing_->setText(QStringLiteral("Allow Editing in the grid"));
    status_mode_->setText(kReadOnlyText);
  }
  SetEditButtons();
}

// ---------------------------------------------------------------- editing

void TShwGridForm::SetEditButtons() {
  const bool editing = TableEditing();
  // RecNo 0 means the table has no current record, so Edit and UnDelete stay disabled.
  const bool record = dm_.TzDbf1().RecNo() != 0;
  save_->setEnabled(editing);
  cancel_->setEnabled(editing);
  edit_->setEnabled(!editing && record && editing_allowed_);
  undelete_->setEnabled(!editing && record && editing_allowed_);
  find_->setEnabled(!editing);
  for (QAction* a : order_group_->actions()) a->setEnabled(!editing);
  hide_deletes_->setEnabled(!editing);
}

void TShwGridForm::EditClick() {
  TTzDbf& show = dm_.TzDbf1();
  if (!editing_allowed_ || TableEditing() || show.RecNo() == 0) return;
  show.Edit();
  model_->RefreshRecord(show.RecNo());
  SetEditButtons();
  // Focus goes to the view so typing starts a cell editor at once.
  view_->setFocus(Qt::OtherFocusReason);
}

bool TShwGridForm::SaveClick() {
  if (!TableEditing()) return false;
  // A cell still open takes its text into the record first.
  if (QWidget* editor = QApplication::focusWidget();
      editor != nullptr && editor != view_ && view_->isAncestorOf(editor))
    view_->setFocus(Qt::OtherFocusReason);
  TTzDbf& show = dm_.TzDbf1();
  // On failure the table stays in edit, so Save can be pressed again.
  if (!show.Post()) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The record could not be written: the show file is locked.;Your "
                              "changes are still in the grid; press Save to try again."),
               QString());
    return false;
  }
  model_->RefreshRecord(show.RecNo());
  SetEditButtons();
  return true;
}

void TShwGridForm::CancelClick() {
  if (!TableEditing()) return;
  TTzDbf& show = dm_.TzDbf1();
  show.Cancel();
  model_->RefreshRecord(show.RecNo());
  SetEditButtons();
}

void TShwGridForm::UnDeleteClick() {
  TTzDbf& show = dm_.TzDbf1();
  if (!editing_allowed_ || TableEditing() || show.RecNo() == 0 || !show.Deleted()) return;
  show.Restore();
  model_->RefreshRecord(show.RecNo());
  const int row = model_->RowOfRecord(show.RecNo());
  // The "*" in the vertical header comes from RecordDeleted, and RefreshRecord only signals
  // changed cells, so the header row is refreshed here.
  if (row >= 0) emit model_->headerDataChanged(Qt::Vertical, row, row);
}

bool TShwGridForm::FinishEditing() {
  if (!TableEditing()) return true;
  const QChar answer =
      MessageDlg(QString(), QStringLiteral("?"), kUnsavedEntryQuestion, kUnsavedEntryButtons);
  if (answer == u'S') return SaveClick();
  if (answer == u'D') {
    CancelClick();
    return true;
  }
  return false;
}

void TShwGridForm::done(int result) {
  // closing_ makes a second done() return at once. A failed column save is reported but does not
  // stop the window closing.
  if (closing_) return;
  if (!FinishEditing()) return;
  closing_ = true;
  SaveColumns();
  QDialog::done(result);
}

}  // namespace bw
