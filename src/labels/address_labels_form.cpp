/*
 * Shows how many distinct name-and-address records the open show has and how many 5160 sheets they
 * need, lets the user pick the first label position, and prints through an AddressLabelJob. The
 * count is taken once, when the dialog is built. Print prepares the job, which sets the printer's
 * data source and callbacks, then rewinds the show table before the print dialog runs.
 */
#include "labels/address_labels_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/user_prompt.h"
#include "labels/label_start_widget.h"
#include "output/label_print_dialog.h"

namespace bw {

TAddressLabelsForm::TAddressLabelsForm(Tdmod& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), job_(dm) {
  setWindowTitle(QStringLiteral("Address Mailing Labels"));
  setObjectName(QStringLiteral("TAddressLabelsForm"));
  DesignAddressLabels(printer_);
  count_ = job_.Count();

  auto* layout = new QVBoxLayout(this);
  auto* count = new QLabel(QStringLiteral("Your Database contains  ") + QString::number(count_) +
                               QStringLiteral("  unique Records"),
                           this);
  count->setObjectName(QStringLiteral("countLabel"));
  layout->addWidget(count);
  // Thirty labels a sheet; the last-sheet line appears only when more than one sheet is needed.
  const SheetsLines sheets = SheetsNeeded(count_, 30, true);
  auto* need = new QLabel(sheets.Lines().join(u'\n'), this);
  need->setObjectName(QStringLiteral("sheetsLabel"));
  layout->addWidget(need);
  layout->addWidget(new QLabel(QStringLiteral("Select the Label to start printing with"), this));
  start_ = new LabelStartWidget(30, 3, this);
  layout->addWidget(start_);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Print "), this);
  print->setObjectName(QStringLiteral("printButton"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel "), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, &TAddressLabelsForm::PrintClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddressLabelsForm::PrintClick() {
  // Prepare attaches the show table and the skip callbacks; the table is then rewound to its first
  // record.
  job_.Prepare(printer_);
  dm_.TzDbf1().GoTop();
  LabelJobResult result;
  // When the print dialog does not report success, the form stays open for another try.
  if (!PrintLabelJobWithDialog(printer_, this, start_->Row(), start_->Column(), false, 1, &result))
    return;
  MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done!"), QString());
  dm_.TzDbf1().GoTop();
  accept();
}

int TAddressLabelsForm::Execute(Tdmod& dm, QWidget* parent) {
  TAddressLabelsForm form(dm, parent);
  return form.exec();
}

}  // namespace bw
