/*
 * Window for printing exhibitor slips. The constructor designs the slip on its own printer_ and
 * builds the four choice radios, a read-only grid of the show, navigation, Find and Print. It
 * starts on "All Entries". Choosing a kind hands the table's order and filter to the
 * ExhibitorSlipJob, then refills the grid from the table in that order. Each row keeps its record
 * number, and moving in the grid moves the table. The entry the table stands on is therefore where
 * Print starts, and it supplies the selected owner, dog or agent.
 */
#include "communication/exhibitor_slips_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/user_prompt.h"
#include "output/label_print_dialog.h"

namespace bw {

namespace {

// Auto-default is off so that Enter in the dialog does not press whichever button last had focus.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TExhSlipsForm::TExhSlipsForm(Tdmod& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), job_(std::make_unique<ExhibitorSlipJob>(dm)) {
  setObjectName(QStringLiteral("TExhSlipsForm"));
  setWindowTitle(QStringLiteral("Print Exhibitor Slips"));
  DesignExhibitorSlips(printer_);

  auto* layout = new QVBoxLayout(this);
  auto* club = new QLabel(QStringLiteral("Club Name: ") + job_->Settings().club_name, this);
  club->setObjectName(QStringLiteral("clubLabel"));
  layout->addWidget(club);

  auto* which = new QGroupBox(QStringLiteral("Which Slips"), this);
  auto* which_layout = new QVBoxLayout(which);
  auto* group = new QButtonGroup(this);
  // Names and captions follow SlipChoice order, and each button's id is that enum value, which the
  // idClicked handler casts back.
  const char* const names[] = {"allRadio", "ownerRadio", "dogRadio", "agentRadio"};
  const QStringList captions = SlipChoiceCaptions();
  for (int i = 0; i < 4; ++i) {
    radios_[i] = new QRadioButton(captions[i], which);
    radios_[i]->setObjectName(QLatin1String(names[i]));
    group->addButton(radios_[i], i);
    which_layout->addWidget(radios_[i]);
  }
  layout->addWidget(which);

  grid_box_ = new QGroupBox(this);
  grid_box_->setObjectName(QStringLiteral("gridBox"));
  auto* grid_layout = new QVBoxLayout(grid_box_);
  auto* hint = new QLabel(QStringLiteral("Highlight FIRST record of name"), grid_box_);
  grid_layout->addWidget(hint);
  model_ = new QStandardItemModel(this);
  grid_ = new QTableView(grid_box_);
  grid_->setObjectName(QStringLiteral("slipGrid"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_layout->addWidget(grid_, 1);
  auto* nav = new QHBoxLayout;
  QPushButton* first = Button(QStringLiteral("|<"), "firstButton", grid_box_);
  QPushButton* prior = Button(QStringLiteral("<"), "priorButton", grid_box_);
  QPushButton* next = Button(QStringLiteral(">"), "nextButton", grid_box_);
  QPushButton* last = Button(QStringLiteral(">|"), "lastButton", grid_box_);
  QPushButton* find = Button(QStringLiteral("Find"), "findButton", grid_box_);
  first->setToolTip(QStringLiteral("First record"));
  prior->setToolTip(QStringLiteral("Prior record"));
  next->setToolTip(QStringLiteral("Next record"));
  last->setToolTip(QStringLiteral("Last record"));
  for (QPushButton* b : {first, prior, next, last}) nav->addWidget(b);
  nav->addStretch(1);
  nav->addWidget(find);
  grid_layout->addLayout(nav);
  layout->addWidget(grid_box_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* print = Button(QStringLiteral("Print "), "printButton", this);
  QPushButton* close = Button(QStringLiteral("Close"), "closeButton", this);
  buttons->addWidget(print);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { ChooseSlips(static_cast<SlipChoice>(id)); });
  connect(grid_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { GoToRow(index.row()); });
  connect(first, &QPushButton::clicked, this, [this] { GoToRow(0); });
  // On an empty grid rowCount() - 1 is -1, which GoToRow ignores.
  connect(last, &QPushButton::clicked, this, [this] { GoToRow(model_->rowCount() - 1); });
  connect(prior, &QPushButton::clicked, this, [this] {
    // With no current index the row is -1, so Prior goes to row 0, and so does Next when the grid
    // has rows.
    const int row = grid_->currentIndex().row();
    GoToRow(row > 0 ? row - 1 : 0);
  });
  connect(next, &QPushButton::clicked, this, [this] {
    const int row = grid_->currentIndex().row();
    GoToRow(row + 1 < model_->rowCount() ? row + 1 : row);
  });
  connect(find, &QPushButton::clicked, this, &TExhSlipsForm::FindClick);
  connect(print, &QPushButton::clicked, this, &TExhSlipsForm::PrintClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  // Starting on kAll sets the order and moves to the top before the window shows.
  radios_[0]->setChecked(true);
  ChooseSlips(SlipChoice::kAll);
  resize(640, 560);
}

// Destroying job_ with the form runs its destructor, which clears the agent filter and restores
// the deleted-records setting.
TExhSlipsForm::~TExhSlipsForm() = default;

int TExhSlipsForm::Execute(Tdmod& dm, QWidget* parent) {
  if (!ConfirmationMayOpen(ReadConfirmationSettings(dm))) {
    MessageDlg(QString(), QStringLiteral("!"), kSlipsNeedSettingsMessage, QString());
    return QDialog::Rejected;
  }
  TExhSlipsForm form(dm, parent);
  return form.exec();
}

void TExhSlipsForm::ChooseSlips(SlipChoice choice) {
  // Checking the radio here keeps the buttons in step when this is not called from a click;
  // setChecked does not emit idClicked, so this does not loop.
  radios_[static_cast<int>(choice)]->setChecked(true);
  job_->SetChoice(choice);
  const SlipChoiceInfo info = SlipChoiceInfoOf(choice);
  grid_box_->setVisible(!info.grid_title.isEmpty());
  grid_box_->setTitle(info.grid_title);
  FillGrid();
}

void TExhSlipsForm::FillGrid() {
  // clear() drops the old columns as well; with no grid title (kAll) the grid stays empty and
  // hidden.
  model_->clear();
  const SlipChoiceInfo info = SlipChoiceInfoOf(job_->Choice());
  if (info.grid_title.isEmpty()) return;
  QStringList titles;
  for (const SlipGridColumn& c : info.columns) titles << c.title;
  model_->setHorizontalHeaderLabels(titles);
  TTzDbf& show = dm_.TzDbf1();
  if (!show.Active()) return;
  // The walk moves the table, so its record is kept and put back afterwards.
  const uint32_t current = show.RecNo();
  for (show.GoTop(); !show.IsEof() && show.RecNo() != 0; show.Next()) {
    QList<QStandardItem*> row;
    for (const SlipGridColumn& c : info.columns) {
      auto* item = new QStandardItem(QString::fromStdString(show.GetFieldTrim(c.field)));
      // Every cell of the row holds the record number; lookups read column 0's.
      item->setData(show.RecNo(), Qt::UserRole);
      // Deleted entries the table still shows are listed in grey.
      if (show.Deleted()) item->setForeground(Qt::gray);
      row << item;
    }
    model_->appendRow(row);
  }
  if (current != 0) show.Go(current);
  grid_->resizeColumnsToContents();
  SelectCurrentRow();
}

void TExhSlipsForm::SelectCurrentRow() {
  const uint32_t recno = dm_.TzDbf1().RecNo();
  for (int row = 0; row < model_->rowCount(); ++row) {
    // A record not in the grid, such as one outside the agent filter, leaves the selection as it
    // was.
    if (model_->item(row, 0)->data(Qt::UserRole).toUInt() != recno) continue;
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->selectRow(row);
    grid_->scrollTo(model_->index(row, 0));
    return;
  }
}

void TExhSlipsForm::GoToRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  dm_.TzDbf1().Go(model_->item(row, 0)->data(Qt::UserRole).toUInt());
  SelectCurrentRow();
}

void TExhSlipsForm::FindClick() {
  const InputResult answer =
      InputDlg(QString(), QStringLiteral("?"), job_->FindPrompt(), QString());
  if (!answer.ok) return;
  const QString missing = job_->Find(answer.text);
  if (!missing.isEmpty()) MessageDlg(QString(), QStringLiteral("!"), missing, QString());
  // After a failed find the table is back on its old entry, so this reselects that row.
  SelectCurrentRow();
}

void TExhSlipsForm::PrintClick() {
  TTzDbf& show = dm_.TzDbf1();
  if (!show.Active()) return;
  // An All run starts from the first entry of the order; the other choices start at the
  // highlighted entry, whose value selects the owner, dog or agent.
  if (job_->Choice() == SlipChoice::kAll) show.GoTop();
  const uint32_t start = show.RecNo();
  job_->Prepare(printer_);
  LabelJobResult result;
  const bool printed = PrintLabelJobWithDialog(printer_, this, 1, 1, true, 1, &result);
  // The run moves the table through the records; returning to the start keeps the grid's highlight
  // where it was.
  if (start != 0) show.Go(start);
  SelectCurrentRow();
  // A cancelled or failed print shows no summary.
  if (!printed) return;
  MessageDlg(QString(), QStringLiteral("i"), SlipOverflowMessage(job_->Overflows()), QString());
}

}  // namespace bw
