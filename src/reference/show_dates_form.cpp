// The show dates screen.
#include "reference/show_dates_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

#include "data/data_module.h"
#include "data/db_grid_model.h"
#include "data/maintenance.h"
#include "data/user_prompt.h"

namespace bw {

// The order tag and record number are saved only when the table is open. The destructor uses them
// to restore that position.
TShowDatesForm::TShowDatesForm(Tdmod& dm, QWidget* parent)
    : QDialog(parent), table_(dm.ShowDates()) {
  setObjectName(QStringLiteral("TShowDatesForm"));
  setWindowTitle(QStringLiteral("Show Dates"));
  setModal(true);
  if (table_.Active()) {
    entry_tag_ = table_.CurrentTag();
    entry_recno_ = table_.RecNo();
  }
  auto* main = new QVBoxLayout(this);
  auto* note = new QLabel(QStringLiteral("Editing Allowed in Day Labels and Last Date ONLY"), this);
  QFont bold = note->font();
  bold.setBold(true);
  note->setFont(bold);
  main->addWidget(note);

  model_ = new TDbGridModel(table_,
                            {{"clubid", QStringLiteral("CLUBID"), true},
                             {"show_num", QStringLiteral("SHOW_NUM"), true},
                             {"show_date", QStringLiteral("SHOW_DATE"), true},
                             {"num_days", QStringLiteral("NUM_DAYS"), true},
                             {"day1lab", QStringLiteral("DAY1LAB")},
                             {"day2lab", QStringLiteral("DAY2LAB")},
                             {"day3lab", QStringLiteral("DAY3LAB")},
                             {"day4lab", QStringLiteral("DAY4LAB")},
                             {"last_date", QStringLiteral("LAST_DATE")}},
                            this);
  model_->SetEditable(true);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // Rows are made 6 pixels taller than the font height.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  main->addWidget(grid_, 1);
  // A grid edit puts the table into edit state. This connection enables Save and Cancel as soon as
  // that happens.
  connect(model_, &TDbGridModel::RecordEdited, this, [this] { UpdateState(); });
  // syncing_ is set while Moved selects a row, so that selection is not handled as a user move. A
  // user move away from a record being edited saves it first, through SaveClick. Record 0 means
  // the row has no record, so Go is skipped.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (syncing_ || !current.isValid()) return;
            const uint32_t recno = model_->RecordOfRow(current.row());
            Guard([&] {
              if (Editing() && recno != table_.RecNo()) SaveClick();
              if (recno != 0 && recno != table_.RecNo()) table_.Go(recno);
              UpdateState();
            });
          });

  auto* buttons = new QHBoxLayout;
  // Each button runs through Guard, so an exception shows as a message instead of leaving the
  // slot. autoDefault is off so Enter in the grid does not press a button.
  auto add = [&](const QString& caption, const char* name, void (TShowDatesForm::*click)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, click] { Guard([&] { (this->*click)(); }); });
    buttons->addWidget(b);
    return b;
  };
  add(QStringLiteral("First"), "firstButton", &TShowDatesForm::FirstClick);
  add(QStringLiteral("Prior"), "priorButton", &TShowDatesForm::PriorClick);
  add(QStringLiteral("Next"), "nextButton", &TShowDatesForm::NextClick);
  add(QStringLiteral("Last"), "lastButton", &TShowDatesForm::LastClick);
  buttons->addSpacing(16);
  save_button_ = add(QStringLiteral("Save"), "saveButton", &TShowDatesForm::SaveClick);
  cancel_button_ = add(QStringLiteral("Cancel"), "cancelButton", &TShowDatesForm::CancelClick);
  buttons->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setAutoDefault(false);
  // QDialog::close goes through reject(). Close while editing therefore cancels the edit and
  // leaves the dialog open.
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(close);
  main->addLayout(buttons);

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  status->addWidget(new QLabel(QStringLiteral("Correct the day labels and last dates"), status), 1);
  record_label_ = new QLabel(status);
  record_label_->setObjectName(QStringLiteral("recordStatus"));
  status->addWidget(record_label_);
  main->addWidget(status);

  // Opens in SHOWNUM order on the first record. When the table is closed, Moved still sets the
  // status and buttons for zero records.
  Guard([&] {
    if (table_.Active()) {
      table_.SetOrderToTag("SHOWNUM");
      table_.GoTop();
    }
    Moved();
  });
  grid_->resizeColumnsToContents();
  resize(760, 380);
}

// Drops a pending edit, then puts back the order and record that were current on entry. The record
// number is range-checked against the current count, and exceptions are swallowed because a
// destructor must not throw.
TShowDatesForm::~TShowDatesForm() {
  try {
    if (table_.Active()) {
      if (Editing()) table_.Cancel();
      // The open show's dates record stays current for the lookups that read it.
      table_.SetOrderToTag(entry_tag_);
      if (entry_recno_ >= 1 && entry_recno_ <= table_.RecordCount()) table_.Go(entry_recno_);
    }
  } catch (...) {
  }
}

void TShowDatesForm::Execute(Tdmod& dm, QWidget* parent) {
  TShowDatesForm form(dm, parent);
  form.exec();
}

// Only std::exception is caught and shown. Other exceptions pass through.
void TShowDatesForm::Guard(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    MessageDlg(QString(), QStringLiteral("H"), QString::fromStdString(e.what()), QString());
  }
}

bool TShowDatesForm::Editing() const {
  return table_.Active() &&
         (table_.State() == TDataSetState::dsEdit || table_.State() == TDataSetState::dsInsert);
}

// Reload is skipped while an edit is pending, so the rows are not re-read over an unsaved value. A
// negative row from RowOfRecord leaves the selection as it is.
void TShowDatesForm::Moved() {
  syncing_ = true;
  if (!Editing()) model_->Reload();
  const int row = model_->RowOfRecord(table_.Active() ? table_.RecNo() : 0);
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
  syncing_ = false;
  UpdateState();
}

void TShowDatesForm::UpdateState() {
  const bool editing = Editing();
  save_button_->setEnabled(editing);
  cancel_button_->setEnabled(editing);
  record_label_->setText(RecordStatusText(table_.Active() ? table_.RecNo() : 0,
                                          table_.Active() ? table_.RecordCount() : 0));
}

// Navigation does nothing while editing. The user must Save or Cancel first, and the same holds
// for Prior, Next and Last.
void TShowDatesForm::FirstClick() {
  if (Editing()) return;
  table_.First();
  Moved();
}
void TShowDatesForm::PriorClick() {
  if (Editing()) return;
  table_.Prior();
  Moved();
}
void TShowDatesForm::NextClick() {
  if (Editing()) return;
  table_.Next();
  Moved();
}
void TShowDatesForm::LastClick() {
  if (Editing()) return;
  table_.Last();
  Moved();
}

// The table file is flushed only when Post succeeds. Moved runs either way, so the grid and
// buttons match the table afterward.
void TShowDatesForm::SaveClick() {
  if (!Editing()) return;
  if (table_.Post()) table_.FlushDbf();
  Moved();
}

void TShowDatesForm::CancelClick() {
  if (!Editing()) return;
  table_.Cancel();
  Moved();
}

// Escape or Close while editing only cancels the edit. A second Escape, with nothing being edited,
// closes the dialog.
void TShowDatesForm::reject() {
  if (Editing()) {
    Guard([&] { CancelClick(); });
    return;
  }
  QDialog::reject();
}

}  // namespace bw
