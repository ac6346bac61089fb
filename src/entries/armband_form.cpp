/*
 * Lets the user type armband numbers one entry at a time in a grid over the open show table, and
 * run the bulk Auto Assign numbering from a panel. The grid model makes only the armband of the
 * table's current record editable. The delegate's opened and committed callbacks put that record
 * into Edit and Post it, with its armband reformatted by ArmbandForPost. Navigation, changing the
 * order, Hide Deletes, Clear All, Auto Assign and closing all first finish any edit in progress
 * (FinishEditing), and they stop when the post fails. The constructor saves the show's index tag
 * and hide-deleted setting, and done puts both back before the dialog closes.
 */
#include "entries/armband_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

#include "data/settings.h"
#include "data/user_prompt.h"
#include "entries/entry_grid_model.h"
#include "entries/status_panels_widget.h"

namespace bw {

namespace {

// One choice of the Index menu: its order, menu caption, index tag, status bar text and the object
// name of its action.
struct OrderItem {
  ArmbandOrder order;
  const char* caption;
  const char* tag;  // empty: record order
  const char* status;
  const char* name;
};

// The Index menu lists these in this sequence; the tag goes to SetOrderToTag, and the empty tag of
// Input Order selects record order.
const OrderItem kOrders[] = {
    {ArmbandOrder::kSortKey, "Sort Key (Catalog Order)", "srtkey",
     "Current Index is Sort Code As Inputed", "armIndexSortKey"},
    {ArmbandOrder::kVarietySortKey, "Variety + Sort Key", "varsrtkey",
     "Current Index is Variety + Sort Key", "armIndexVarietySortKey"},
    {ArmbandOrder::kRegistration, "Registration #", "regnum",
     "Current Index is Registration Number", "armIndexRegNum"},
    {ArmbandOrder::kArmband, "Armband #", "armband", "Current Index is Armband Number",
     "armIndexArmband"},
    {ArmbandOrder::kInputOrder, "Input Order", "", "Current Index is Input Order",
     "armIndexInputOrder"},
};

// A linear search; an order missing from the table falls back to the first item, the catalog sort
// key.
const OrderItem& OrderInfo(ArmbandOrder order) {
  for (const OrderItem& item : kOrders)
    if (item.order == order) return item;
  return kOrders[0];
}

const QString kHideDeletes = QStringLiteral("Hide Deletes");
const QString kShowDeletes = QStringLiteral("Show Deletes");

// The grid's columns: field, title, width in characters.
struct ColumnSpec {
  const char* field;
  const char* title;
  int chars;
};
// Widths are turned into pixels in the constructor as chars times the width of '0' plus 14; for
// example, arm's 6 characters with a 7-pixel '0' give 56 pixels.
const ColumnSpec kColumns[] = {
    {"first", "first", 10},     {"last", "last", 12},   {"variety", "variety", 12},
    {"section", "section", 11}, {"class", "class", 16}, {"div", "div", 11},
    {"teamcode", "Brace#", 6},  {"sex", "sex", 6},      {"arm", "arm", 6},
    {"reg", "regnum", 12},
};

}  // namespace

// The show as the grid shows it, with only the armband of the current entry editable.
class TArmbandGridModel : public TShowGridModel {
 public:
  // Editing is switched on for the whole model here, and flags then narrows it to a single cell.
  TArmbandGridModel(TTzDbf& table, QObject* parent) : TShowGridModel(table, parent), table_(table) {
    SetEditingAllowed(true);
  }

  // Found by field name on each call; gives -1 when no column shows the armband.
  int ArmColumn() const {
    for (int i = 0; i < static_cast<int>(Columns().size()); ++i)
      if (Columns()[i].field == u"arm") return i;
    return -1;
  }

  // The arm cell is editable only in the row of the table's current record, so typing can never
  // start an edit on another record than the one Edit will act on; choosing a row moves the table
  // first (RowChosen).
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ArmColumn() && RecordOfRow(index.row()) == table_.RecNo())
      f |= Qt::ItemIsEditable;
    return f;
  }

 private:
  // Kept so that flags can compare each row with the table's current record number.
  TTzDbf& table_;
};

// The armband editor: digits only, at most the field's width. The window learns when an
// editor opens (the entry goes into editing) and when its text is committed (the entry is
// posted).
class TArmbandDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Set by the window to EditorOpened; called before the editor is built.
  std::function<void()> opened;
  // Set by the window to EditorCommitted; called after the typed text is written into the model.
  std::function<void()> committed;

  // Opening the editor is what puts the record into Edit (through opened), so every editor
  // corresponds to one record in edit state.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (opened) opened();
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("armbandEditor"));
    // The validator accepts blanks and digits up to the field width, so letters can never be
    // typed, matching the hint shown above the grid.
    editor->setMaxLength(kArmbandFieldWidth);
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[ 0-9]{0,%1}").arg(kArmbandFieldWidth)), editor));
    editor->setGeometry(option.rect);
    (void)index;
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The stored text is trimmed, so a blank-filled "  7" opens as "7" and its padding does not
    // use up the 5-character limit.
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString().trimmed());
  }

  // The raw typed text goes into the model first; committed then leads to PostEntry, which
  // rewrites it in the window's fill and digits before posting.
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    if (committed) committed();
  }
};

// ---------------------------------------------------------------- building

TAddArmForm::TAddArmForm(Tdmod& dm, QWidget* parent) : QDialog(parent), dm_(dm), assigner_(dm) {
  setObjectName(QStringLiteral("AddArmForm"));
  setWindowTitle(QStringLiteral("Add Armband Numbers"));
  resize(1040, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 0);
  menu_bar_ = BuildMenus();
  layout->setMenuBar(menu_bar_);

  buttons_ = new QWidget(this);
  auto* row = new QHBoxLayout(buttons_);
  row->setContentsMargins(0, 0, 0, 0);
  // Makes one toolbar button in the row; it never takes the focus and never becomes the default
  // button.
  auto button = [this, row](const QString& caption, const char* name, const QString& tip) {
    auto* b = new QPushButton(caption, buttons_);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // The buttons leave the focus in the grid, so Cancel can drop an armband being typed.
    b->setFocusPolicy(Qt::NoFocus);
    if (!tip.isEmpty()) b->setToolTip(tip);
    row->addWidget(b);
    return b;
  };
  QPushButton* first = button(QStringLiteral("|<"), "armFirstButton", QStringLiteral("First"));
  QPushButton* prior = button(QStringLiteral("<"), "armPriorButton", QStringLiteral("Prior"));
  QPushButton* next = button(QStringLiteral(">"), "armNextButton", QStringLiteral("Next"));
  QPushButton* last = button(QStringLiteral(">|"), "armLastButton", QStringLiteral("Last"));
  for (QPushButton* b : {first, prior, next, last}) b->setFixedWidth(34);
  row->addSpacing(8);
  save_ = button(QStringLiteral("Save"), "armSaveButton", QString());
  cancel_ = button(QStringLiteral("Cancel"), "armCancelButton", QString());
  QPushButton* close = button(QStringLiteral("Close"), "armCloseButton", QString());
  row->addSpacing(8);
  hide_deletes_ = button(kHideDeletes, "armHideDeletesButton", QString());
  auto_assign_ = button(QStringLiteral("Auto Assign"), "armAutoAssignButton",
                        QStringLiteral("Auto Assign Numbers based on index"));
  row->addSpacing(12);
  auto* hints = new QVBoxLayout();
  auto* editing_hint = new QLabel(QStringLiteral("Editing allowed only in Armband Field"), this);
  auto* letters_hint = new QLabel(QStringLiteral("Armband Numbers may NOT contain letters."), this);
  for (QLabel* l : {editing_hint, letters_hint}) {
    l->setStyleSheet(QStringLiteral("color: #a01010; font-weight: bold;"));
    hints->addWidget(l);
  }
  row->addLayout(hints);
  row->addStretch(1);
  layout->addWidget(buttons_);
  connect(first, &QPushButton::clicked, this, &TAddArmForm::FirstClick);
  connect(prior, &QPushButton::clicked, this, &TAddArmForm::PriorClick);
  connect(next, &QPushButton::clicked, this, &TAddArmForm::NextClick);
  connect(last, &QPushButton::clicked, this, &TAddArmForm::LastClick);
  connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(cancel_, &QPushButton::clicked, this, &TAddArmForm::CancelClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(hide_deletes_, &QPushButton::clicked, this, &TAddArmForm::HideDeletesClick);
  connect(auto_assign_, &QPushButton::clicked, this, &TAddArmForm::AutoAssignClick);

  panel_ = BuildPanel();
  layout->addWidget(panel_);

  TTzDbf& show = dm_.TzDbf1();
  model_ = new TArmbandGridModel(show, this);
  std::vector<GridColumn> columns;
  // The width of one digit, so column widths follow the dialog's font.
  const int char_width = fontMetrics().horizontalAdvance(u'0');
  for (const ColumnSpec& c : kColumns) {
    GridColumn g;
    g.field = QLatin1String(c.field);
    g.title = QLatin1String(c.title);
    g.width = c.chars * char_width + 14;
    // Brace number and armband are numbers, so they are right-aligned like the padded armband
    // text.
    g.alignment =
        g.field == u"teamcode" || g.field == u"arm" ? GridAlignment::kRight : GridAlignment::kLeft;
    columns.push_back(g);
  }
  model_->SetColumns(columns);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("armbandGrid"));
  view_->setModel(model_);
  // The delegate is owned by the view and serves the armband column only.
  delegate_ = new TArmbandDelegate(view_);
  delegate_->opened = [this] { EditorOpened(); };
  delegate_->committed = [this] { EditorCommitted(); };
  view_->setItemDelegateForColumn(model_->ArmColumn(), delegate_);
  // closeEditor also arrives after a normal commit; by then PostEntry has usually left Edit, and
  // EditorClosed only updates the buttons.
  connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this] { EditorClosed(); });
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key starts an editor in the current cell, but flags lets one open only on the current
  // record's armband.
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    view_->horizontalHeader()->resizeSection(i, columns[i].width);
  layout->addWidget(view_, 1);
  // Moving the grid's current row moves the table to that record (RowChosen).
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { RowChosen(current.row()); });

  QStatusBar* status = NewStatusBar(this);
  // Panels 1 to 3 here are what StatusText reports for panel numbers 1 to 3.
  status_show_ = AddStatusPanel(status, "armStatusShow", 1);
  status_record_ = AddStatusPanel(status, "armStatusRecord", 1);
  status_index_ = AddStatusPanel(status, "armStatusIndex", 3);
  layout->addWidget(status);

  // Needs auto_assign_ and start_, so it runs only after the buttons and the panel are built.
  ReadPreferences();

  // Deleted entries shown, catalog sort key order, first entry.
  saved_tag_ = show.CurrentTag();
  // Both saved values are put back in done, so the main window finds the table as it left it.
  saved_hide_deleted_ = show.HideDeletedRecs();
  show.SetHideDeletedRecs(false);
  hide_deletes_->setText(kHideDeletes);
  hide_deletes_item_->setText(kHideDeletes);
  status_show_->setText(QStringLiteral("Show # ") +
                        Tdmod::RightAligned(dm_.CurrentShow().show_number, 5));
  // Sets the order, moves to the first entry and loads the grid; with nothing in edit, its
  // FinishEditing passes at once.
  ChooseOrder(ArmbandOrder::kSortKey);
  view_->setFocus(Qt::OtherFocusReason);
}

TAddArmForm::~TAddArmForm() = default;

// Builds the File, Tasks and Index menus; Index holds one checkable action for each item of
// kOrders.
QMenuBar* TAddArmForm::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("armMenuBar"));
  QMenu* file = bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("armMenuFile"));
  QAction* exit = file->addAction(QStringLiteral("Exit"));
  exit->setObjectName(QStringLiteral("armExit"));
  connect(exit, &QAction::triggered, this, &QDialog::accept);

  QMenu* tasks = bar->addMenu(QStringLiteral("Tasks"));
  tasks->setObjectName(QStringLiteral("armMenuTasks"));
  // Its caption is kept in step with the Hide Deletes button's caption.
  hide_deletes_item_ = tasks->addAction(kHideDeletes);
  hide_deletes_item_->setObjectName(QStringLiteral("armHideDeletes"));
  connect(hide_deletes_item_, &QAction::triggered, this, &TAddArmForm::HideDeletesClick);
  QAction* enable = tasks->addAction(QStringLiteral("Enable Auto Assign"));
  enable->setObjectName(QStringLiteral("armEnableAutoAssign"));
  connect(enable, &QAction::triggered, this, &TAddArmForm::EnableAutoAssignClick);
  QAction* clear = tasks->addAction(QStringLiteral("Clear All Armband Numbers"));
  clear->setObjectName(QStringLiteral("armClearAll"));
  connect(clear, &QAction::triggered, this, &TAddArmForm::ClearAllClick);

  QMenu* index = bar->addMenu(QStringLiteral("Index"));
  index->setObjectName(QStringLiteral("armMenuIndex"));
  // Exclusive, so exactly one index choice shows as checked.
  order_group_ = new QActionGroup(this);
  order_group_->setExclusive(true);
  for (const OrderItem& item : kOrders) {
    QAction* a = index->addAction(QString::fromUtf8(item.caption));
    a->setObjectName(QLatin1String(item.name));
    a->setCheckable(true);
    order_group_->addAction(a);
    order_actions_[item.order] = a;
    // The order is captured by value, so each action chooses its own order.
    connect(a, &QAction::triggered, this, [this, order = item.order] { ChooseOrder(order); });
  }
  return bar;
}

// Builds the hidden Auto Assign panel: the start number, four pairs of choices, Begin and Cancel.
QWidget* TAddArmForm::BuildPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("autoAssignPanel"));
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  auto* grid = new QGridLayout(panel);
  auto* reminder = new QLabel(
      QStringLiteral("Have you selected your desired Sort Order?   If Not, Cancel and choose an "
                     "Index."),
      panel);
  reminder->setStyleSheet(QStringLiteral("font-weight: bold;"));
  grid->addWidget(reminder, 0, 0, 1, 2);

  auto* start_row = new QHBoxLayout();
  auto* start_label = new QLabel(QStringLiteral("Start with Armband #"), panel);
  start_ = new QLineEdit(panel);
  start_->setObjectName(QStringLiteral("startEdit"));
  start_->setMaxLength(kArmbandFieldWidth);
  start_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
  start_label->setBuddy(start_);
  start_row->addWidget(start_label);
  start_row->addWidget(start_);
  start_row->addStretch(1);
  grid->addLayout(start_row, 1, 0, 1, 2);

  // Builds one boxed pair of radio buttons with ids 0 and 1, the first checked, and returns the
  // two buttons through a and b.
  auto group = [panel](const char* caption, const char* first, const char* first_name,
                       const char* second, const char* second_name, QRadioButton** a,
                       QRadioButton** b) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), panel);
    auto* v = new QVBoxLayout(box);
    *a = new QRadioButton(QString::fromUtf8(first), box);
    (*a)->setObjectName(QLatin1String(first_name));
    *b = new QRadioButton(QString::fromUtf8(second), box);
    (*b)->setObjectName(QLatin1String(second_name));
    v->addWidget(*a);
    v->addWidget(*b);
    auto* buttons = new QButtonGroup(box);
    buttons->addButton(*a, 0);
    buttons->addButton(*b, 1);
    (*a)->setChecked(true);
    return box;
  };
  grid->addWidget(
      group("How do you wish to handle Sweeps and Veteran Sweeps  ",
            "Sweeps Entries receive the SAME Armband number as the Regular Class", "sweepsSame",
            "Sweeps Entries have DIFFERENT Armband numbers from the Regular Class",
            "sweepsDifferent", &sweeps_same_, &sweeps_different_),
      2, 0);
  grid->addWidget(
      group("How do you wish to handle multiple entries in Obedience?  ",
            "Assign SAME Armband number to a dog entered in Utility and Open", "obedienceSame",
            "Assign DIFFERENT Armband numbers to all Obedience entries", "obedienceDifferent",
            &obedience_same_, &obedience_different_),
      2, 1);
  grid->addWidget(group("How do you want to handle Sex in the classes  ",
                        "Do nothing special - straight numerical order irrespective to sex",
                        "sexNothing", "Assign only Odd numbers to Dogs and Even to Bitches",
                        "sexOddEven", &sex_nothing_, &sex_odd_even_),
                  3, 0);
  grid->addWidget(
      group("How to handle numbers less than Maximum Number of Digits",
            "Leading Blanks  (Blank-Filled numbers)", "fillBlank",
            "Leading Zeros    (Zero-Filled numbers)", "fillZero", &fill_blank_, &fill_zero_),
      3, 1);

  auto* actions = new QHBoxLayout();
  actions->addStretch(1);
  auto* begin = new QPushButton(QStringLiteral("Begin"), panel);
  begin->setObjectName(QStringLiteral("beginButton"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel);
  cancel->setObjectName(QStringLiteral("panelCancelButton"));
  for (QPushButton* b : {begin, cancel}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    actions->addWidget(b);
  }
  grid->addLayout(actions, 4, 0, 1, 2);
  connect(begin, &QPushButton::clicked, this, &TAddArmForm::BeginClick);
  connect(cancel, &QPushButton::clicked, this, &TAddArmForm::PanelCancelClick);
  panel->hide();
  return panel;
}

void TAddArmForm::ReadPreferences() {
  const IniFile ini = SettingsFile();
  // Trimmed and upper-cased, so the letter tests below ignore case and leading blanks.
  const QString mode = ReadArmbands(ini, ArmbandsReader::kArmbandAssignment).trimmed().toUpper();
  const QString format =
      ReadArmbandFormat(ini, ArmbandFormatReader::kArmbandAssignment).trimmed().toUpper();
  // Used as the digits of every manual post and of Begin.
  digits_ = ReadArmbandDigits(ini);
  // Numbers given as entries are typed need no bulk numbering; Enable Auto Assign still offers
  // it. A mode never chosen leaves it available.
  auto_assign_->setEnabled(!mode.startsWith(u'I'));
  // A format never chosen ("U...") is reported once, and blank fill is used.
  if (format.startsWith(u'U')) {
    ShowPlainMessage(kArmbandFormatUnsetMessage);
    fill_ = ArmbandFill::kBlank;
  } else {
    // Any other format that is neither blank nor zero gives kNone, which makes every manual post
    // blank the armband.
    fill_ = ArmbandFillOf(format);
  }
  start_->setText(ArmbandStartPreset(ini));
}

// Does nothing when the show is not open; otherwise it runs the dialog modally until it closes.
void TAddArmForm::Execute(Tdmod& dm, QWidget* parent) {
  if (!dm.TzDbf1().Active()) return;
  TAddArmForm form(dm, parent);
  form.exec();
}

// Panels are numbered 1 to 3; any other number gives an empty text.
QString TAddArmForm::StatusText(int panel) const {
  switch (panel) {
    case 1:
      return status_show_->text();
    case 2:
      return status_record_->text();
    case 3:
      return status_index_->text();
    default:
      return {};
  }
}

// isHidden reads only the panel's own flag, so the answer does not depend on whether the dialog
// itself is on screen.
bool TAddArmForm::PanelShown() const {
  return !panel_->isHidden();
}

// True while the show's current record is in Edit or Insert state.
bool TAddArmForm::Editing() const {
  const TTzDbf& show = dm_.TzDbf1();
  return show.Active() &&
         (show.State() == TDataSetState::dsEdit || show.State() == TDataSetState::dsInsert);
}

// ---------------------------------------------------------------- rows and position

void TAddArmForm::Reload() {
  // Does nothing while a record is in edit, so the grid and an open editor are not reset under the
  // user.
  if (Editing()) return;
  model_->Reload();
  SelectCurrentRow();
  ShowRecord();
  SetEditButtons();
}

void TAddArmForm::SelectCurrentRow() {
  // A record the model has no row for, such as a hidden deleted record, leaves the selection as it
  // is.
  const int row = model_->RowOfRecord(dm_.TzDbf1().RecNo());
  if (row < 0) return;
  // Keeps the column the user is in; otherwise it uses the arm column, or column 0 when ArmColumn
  // gives -1.
  const int column = view_->currentIndex().isValid() ? view_->currentIndex().column()
                                                     : std::max(0, model_->ArmColumn());
  // This fires currentRowChanged, but RowChosen finds the table already on that record and does
  // not move it.
  view_->setCurrentIndex(model_->index(row, column));
}

void TAddArmForm::RowChosen(int row) {
  TTzDbf& show = dm_.TzDbf1();
  const uint32_t recno = model_->RecordOfRow(row);
  // Row 0 has no record; while editing, the table stays on the record being edited.
  if (recno == 0 || Editing()) return;
  if (recno != show.RecNo()) show.Go(recno);
  ShowRecord();
}

void TAddArmForm::ShowRecord() {
  TTzDbf& show = dm_.TzDbf1();
  // Shows the current record number over the record count.
  status_record_->setText(
      QStringLiteral("Rec # ") + Tdmod::RightAligned(static_cast<int>(show.RecNo()), 5) +
      QStringLiteral(" / ") + Tdmod::RightAligned(static_cast<int>(show.RecordCount()), 5));
}

void TAddArmForm::SetEditButtons() {
  // Save and Cancel are enabled only while a record is in edit.
  const bool editing = Editing();
  save_->setEnabled(editing);
  cancel_->setEnabled(editing);
}

// Posts any armband being typed before the step, and stays put when that post fails; then it
// selects the new record's row.
void TAddArmForm::Move(void (TTzDbf::*step)()) {
  if (!FinishEditing()) return;
  TTzDbf& show = dm_.TzDbf1();
  (show.*step)();
  SelectCurrentRow();
  ShowRecord();
}

void TAddArmForm::FirstClick() {
  // Each of the four navigation buttons passes one of the table's steps to Move.
  Move(&TTzDbf::First);
}

void TAddArmForm::PriorClick() {
  Move(&TTzDbf::Prior);
}

void TAddArmForm::NextClick() {
  Move(&TTzDbf::Next);
}

void TAddArmForm::LastClick() {
  Move(&TTzDbf::Last);
}

// ---------------------------------------------------------------- editing

void TAddArmForm::EditorOpened() {
  TTzDbf& show = dm_.TzDbf1();
  // Edit is started only once and only when there is a current record (RecNo 0 means none).
  if (!Editing() && show.RecNo() != 0) show.Edit();
  SetEditButtons();
}

void TAddArmForm::EditorCommitted() {
  // Posted first; the reload is queued so the delegate's commit and the closing of the editor
  // finish before the model is rebuilt.
  PostEntry();
  // The entry may have moved within an order on its armband.
  QMetaObject::invokeMethod(
      this, [this] { Reload(); }, Qt::QueuedConnection);
}

void TAddArmForm::EditorClosed() {
  // Closed without its text being taken (Esc): the entry is left as it was.
  if (Editing()) {
    dm_.TzDbf1().Cancel();
    // Redraws the record with the value it had before editing.
    model_->RefreshRecord(dm_.TzDbf1().RecNo());
  }
  SetEditButtons();
}

// Returns true when nothing is in edit. For example, "7" with zero fill and 3 digits is posted as
// "007", and with blank fill as "  7". On a failed post it returns false and leaves the record in
// edit.
bool TAddArmForm::PostEntry() {
  if (!Editing()) return true;
  TTzDbf& show = dm_.TzDbf1();
  const QString arm = QString::fromStdString(show.GetFieldText("arm"));
  show.SetFieldText("arm", ArmbandForPost(arm, fill_, digits_).toStdString());
  if (!show.Post()) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The armband could not be written: the show file is locked."),
               QString());
    return false;
  }
  model_->RefreshRecord(show.RecNo());
  SetEditButtons();
  return true;
}

bool TAddArmForm::FinishEditing() {
  // When an editor is open, commitData makes the view call setModelData, which posts through
  // committed; the PostEntry below then covers an edit that was started but never committed.
  if (QWidget* editor = view_->indexWidget(view_->currentIndex()); editor != nullptr) {
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
  }
  return PostEntry();
}

bool TAddArmForm::SaveClick() {
  // Returns false when there is nothing to save.
  if (!Editing()) return false;
  const bool ok = FinishEditing();
  // Reload skips its work when the post failed and the record is still in edit.
  Reload();
  return ok;
}

void TAddArmForm::CancelClick() {
  // RevertModelCache closes the editor without setModelData, so the typed text is dropped.
  if (QWidget* editor = view_->indexWidget(view_->currentIndex()); editor != nullptr) {
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  }
  // Covers an edit left with no open editor; EditorClosed has already cancelled the one that had
  // an editor.
  if (Editing()) dm_.TzDbf1().Cancel();
  model_->RefreshRecord(dm_.TzDbf1().RecNo());
  Reload();
}

// ---------------------------------------------------------------- menus

void TAddArmForm::ChooseOrder(ArmbandOrder order) {
  // When a pending armband cannot be posted, the order is left unchanged.
  if (!FinishEditing()) return;
  const OrderItem& item = OrderInfo(order);
  TTzDbf& show = dm_.TzDbf1();
  show.SetOrderToTag(item.tag);
  // A new order starts at its first entry, and the matching menu action is checked because this
  // also runs from the constructor.
  show.First();
  order_actions_.at(order)->setChecked(true);
  status_index_->setText(QString::fromUtf8(item.status));
  Reload();
}

void TAddArmForm::HideDeletesClick() {
  if (!FinishEditing()) return;
  TTzDbf& show = dm_.TzDbf1();
  show.SetHideDeletedRecs(!show.HideDeletedRecs());
  // The caption names what the next click will do.
  const QString caption = show.HideDeletedRecs() ? kShowDeletes : kHideDeletes;
  hide_deletes_->setText(caption);
  hide_deletes_item_->setText(caption);
  Reload();
}

void TAddArmForm::EnableAutoAssignClick() {
  // Offers bulk numbering even when the mode preference ("I...") disabled it.
  auto_assign_->setEnabled(true);
}

void TAddArmForm::ClearAllClick() {
  if (!FinishEditing()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The count of records written is not shown; the grid is reloaded to show the blank armbands.
  assigner_.ClearAll();
  QApplication::restoreOverrideCursor();
  Reload();
}

void TAddArmForm::AutoAssignClick() {
  // Each time the panel opens, sweeps linking is reset to "same" and the fill follows the window's
  // fill (kNone shows as blank); the other choices keep their last setting.
  if (!auto_assign_->isEnabled() || !FinishEditing()) return;
  sweeps_same_->setChecked(true);
  (fill_ == ArmbandFill::kZero ? fill_zero_ : fill_blank_)->setChecked(true);
  panel_->show();
  // The order is chosen before the panel opens: the grid and menus wait until it closes.
  view_->setEnabled(false);
  buttons_->setEnabled(false);
  menu_bar_->setEnabled(false);
  start_->setFocus(Qt::OtherFocusReason);
  start_->selectAll();
}

void TAddArmForm::PanelCancelClick() {
  panel_->hide();
  view_->setEnabled(true);
  buttons_->setEnabled(true);
  menu_bar_->setEnabled(true);
  view_->setFocus(Qt::OtherFocusReason);
}

void TAddArmForm::BeginClick() {
  ArmbandOptions options;
  options.link_sweeps = sweeps_same_->isChecked();
  options.link_obedience = obedience_same_->isChecked();
  options.split_by_sex = sex_odd_even_->isChecked();
  // The chosen fill also becomes the fill of later manual posts.
  fill_ = fill_zero_->isChecked() ? ArmbandFill::kZero : ArmbandFill::kBlank;
  options.fill = fill_;
  options.digits = digits_;
  // Read leniently: "250x" gives 250, and an empty field or 0 gives 1.
  options.start = ArmbandStartOf(start_->text());

  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ArmbandRunResult result = assigner_.Begin(options);
  QApplication::restoreOverrideCursor();
  // The grid is reloaded before any message, whether or not the run succeeded.
  Reload();
  if (!result.ok) {
    MessageDlg(QString(), QStringLiteral("!"), result.error, QString());
    return;  // the panel stays for another start number
  }
  // Reports entries still without a number, for example sweepstakes entries that have no regular
  // entry.
  if (result.unassigned > 0)
    MessageDlg(QString(), QStringLiteral("i"), UnassignedArmbandsMessage(result.unassigned),
               QString());
  // Closes the panel and enables the grid, buttons and menus again.
  PanelCancelClick();
}

// The Close button, Exit and Esc all end here. closing_ keeps the restore from running twice, and
// a failed post keeps the dialog open.
void TAddArmForm::done(int result) {
  if (closing_) return;
  if (!FinishEditing()) return;
  closing_ = true;
  // The main window's order and Hide Deletes item stay true to the table.
  TTzDbf& show = dm_.TzDbf1();
  if (show.Active()) {
    // The position is saved because changing the tag and the hidden records can move it; it is
    // restored only when that record still exists.
    const uint32_t here = show.RecNo();
    show.SetHideDeletedRecs(saved_hide_deleted_);
    show.SetOrderToTag(saved_tag_);
    if (here != 0 && here <= show.RecordCount()) show.Go(here);
  }
  // Closes the scratch table of links kept since the last Begin that linked.
  assigner_.Scratch().Close();
  QDialog::done(result);
}

}  // namespace bw
