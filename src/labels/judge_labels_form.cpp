/*
 * Lists every judge of the judges table as a checkable row, in the order picked from the Index
 * menu, and prints labels for the checked ones from a chosen start position. The JudgeLabelJob
 * owns the rows and their checks, and the list widget mirrors them row for row. Each change of
 * order or bulk selection rewrites the job's items and rebuilds the widget from them. Printing
 * runs through the job's callbacks, with Close turned into Abort Printing while a job runs.
 */
#include "labels/judge_labels_form.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "data/user_prompt.h"
#include "labels/label_start_widget.h"
#include "output/label_print_dialog.h"

namespace bw {

TJudgeLabelsForm::TJudgeLabelsForm(Tdmod& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), job_(dm) {
  setWindowTitle(QStringLiteral("Judge Labels"));
  setObjectName(QStringLiteral("TJudgeLabelsForm"));
  DesignJudgeLabels(printer_);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  QMenu* index = bar->addMenu(QStringLiteral("Index"));
  // An action group is exclusive by default, so exactly one order stays checked; order_actions_
  // uses the same index as the orders array.
  auto* group = new QActionGroup(this);
  const std::pair<const char*, JudgeOrder> orders[] = {{"Last Name", JudgeOrder::kLastName},
                                                       {"ID Number", JudgeOrder::kIdNumber},
                                                       {"State", JudgeOrder::kState}};
  for (int i = 0; i < 3; ++i) {
    QAction* a = index->addAction(QString::fromLatin1(orders[i].first));
    a->setCheckable(true);
    group->addAction(a);
    order_actions_[i] = a;
    const JudgeOrder order = orders[i].second;
    connect(a, &QAction::triggered, this, [this, order] { SetOrder(order); });
  }
  layout->setMenuBar(bar);

  layout->addWidget(new QLabel(QStringLiteral("Select the Judges to have labels printed"), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("judgeList"));
  list_->setFont(QFont(QStringLiteral("Courier New"), 9));
  list_->setMinimumWidth(620);
  layout->addWidget(list_);
  auto* row = new QHBoxLayout;
  select_all_ = new QPushButton(QStringLiteral("Select All"), this);
  select_all_->setObjectName(QStringLiteral("selectAllButton"));
  auto* opposite = new QPushButton(QStringLiteral("Select Opposite"), this);
  opposite->setObjectName(QStringLiteral("selectOppositeButton"));
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("selectedLabel"));
  row->addWidget(select_all_);
  row->addWidget(opposite);
  row->addWidget(count_);
  layout->addLayout(row);
  layout->addWidget(new QLabel(QStringLiteral("Select Label to start printing with"), this));
  start_ = new LabelStartWidget(30, 3, this);
  layout->addWidget(start_);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  print->setObjectName(QStringLiteral("printButton"));
  cancel_ = new QPushButton(QStringLiteral("Close"), this);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(print);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Rebuild's setCheckState calls also emit itemChanged, and this flag keeps them from being
    // written back. The widget row equals the job item's index because Rebuild adds items in the
    // job's order.
    if (filling_) return;
    job_.Items()[static_cast<size_t>(list_->row(item))].checked = item->checkState() == Qt::Checked;
    ShowCount();
  });
  connect(select_all_, &QPushButton::clicked, this, &TJudgeLabelsForm::SelectAllClick);
  connect(opposite, &QPushButton::clicked, this, &TJudgeLabelsForm::SelectOppositeClick);
  connect(print, &QPushButton::clicked, this, &TJudgeLabelsForm::PrintClick);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (printing_)
      printer_.Abort();
    else
      reject();
  });
  SetOrder(JudgeOrder::kLastName);
}

void TJudgeLabelsForm::SetOrder(JudgeOrder order) {
  // The job rebuilds its item list, so a change of order clears every check.
  job_.SetOrder(order);
  // Checking the matching action keeps the menu correct when the order is set from code, as the
  // constructor does.
  order_actions_[order == JudgeOrder::kLastName   ? 0
                 : order == JudgeOrder::kIdNumber ? 1
                                                  : 2]
      ->setChecked(true);
  Rebuild();
}

void TJudgeLabelsForm::Rebuild() {
  filling_ = true;
  list_->clear();
  for (const JudgeItem& item : job_.Items()) {
    auto* w = new QListWidgetItem(item.text, list_);
    w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
    w->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  // Rebuild resets the toggle caption; callers that need another caption restore it afterwards.
  select_all_->setText(QStringLiteral("Select All"));
  ShowCount();
}

void TJudgeLabelsForm::ShowCount() {
  count_->setText(QStringLiteral("Selected records = ") + QString::number(job_.CheckedCount()));
}

void TJudgeLabelsForm::SelectAllClick() {
  // The button's caption holds its state: "Select All" checks every judge, and "De-Select All"
  // clears them all.
  const bool check = select_all_->text() == QStringLiteral("Select All");
  for (JudgeItem& item : job_.Items()) item.checked = check;
  Rebuild();
  select_all_->setText(check ? QStringLiteral("De-Select All") : QStringLiteral("Select All"));
}

void TJudgeLabelsForm::SelectOppositeClick() {
  for (JudgeItem& item : job_.Items()) item.checked = !item.checked;
  // Kept across Rebuild so that the Select All toggle keeps the meaning it had.
  const QString caption = select_all_->text();
  Rebuild();
  select_all_->setText(caption);
}

void TJudgeLabelsForm::PrintClick() {
  // Prepare comes first because it clears OnAfterPrint, which is set just below.
  job_.Prepare(printer_);
  cancel_->setText(QStringLiteral("Abort Printing"));
  printing_ = true;
  // Keep the window answering during the job, so Abort Printing can be pressed.
  printer_.OnAfterPrint = [](TTzPrintLabel&) { QCoreApplication::processEvents(); };
  LabelJobResult result;
  const bool printed =
      PrintLabelJobWithDialog(printer_, this, start_->Row(), start_->Column(), false, 1, &result);
  printing_ = false;
  cancel_->setText(QStringLiteral("Close"));
  // If the print dialog does not report success, the form stays open with the checks intact.
  if (!printed) return;
  ShowPlainMessage(result.aborted ? QStringLiteral("Printing aborted")
                                  : QStringLiteral("All Done!"));
  accept();
}

int TJudgeLabelsForm::Execute(Tdmod& dm, QWidget* parent) {
  TJudgeLabelsForm form(dm, parent);
  return form.exec();
}

}  // namespace bw
