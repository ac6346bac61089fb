/*
 * The Mailing Labels dialog designs its own printer, counts the labels once at construction and
 * shows the count, the sheets needed at 30 per sheet and a 3-across start grid. Print wires the
 * job into the printer and then passes the printer and the chosen row and column to the print
 * dialog. The window closes with "All Done!" only when that call returns true.
 */
#include "labels/mailing_labels_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/user_prompt.h"
#include "labels/label_jobs.h"
#include "labels/label_start_widget.h"
#include "output/label_print_dialog.h"

namespace bw {

TMailingLabelsForm::TMailingLabelsForm(Tdmod& dm, bool snail_mail_only, QWidget* parent)
    : QDialog(parent), job_(dm, snail_mail_only) {
  setWindowTitle(QStringLiteral("Mailing Labels"));
  setObjectName(QStringLiteral("TMailingLabelsForm"));
  DesignMailingLabels(printer_);
  // Counted once; the count and sheet lines are never refreshed while the window is open.
  count_ = job_.Count();

  auto* layout = new QVBoxLayout(this);
  auto* stock = new QLabel(QStringLiteral("Avery Labels #  5160"), this);
  QFont bold = stock->font();
  bold.setBold(true);
  stock->setFont(bold);
  layout->addWidget(stock);
  layout->addWidget(new QLabel(QStringLiteral("3 - Across -- 30 labels per page"), this));
  auto* count = new QLabel(MailingCountLine(count_), this);
  count->setObjectName(QStringLiteral("countLabel"));
  layout->addWidget(count);
  // Passing false means the last-sheet line is not limited to runs that need more than one sheet.
  auto* need = new QLabel(SheetsNeeded(count_, 30, false).Lines().join(u'\n'), this);
  need->setObjectName(QStringLiteral("sheetsLabel"));
  layout->addWidget(need);
  layout->addWidget(new QLabel(QStringLiteral("Select the Label to start printing with"), this));
  // 30 buttons, 3 across, matching the 5160 stock named above.
  start_ = new LabelStartWidget(30, 3, this);
  layout->addWidget(start_);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Print "), this);
  print->setObjectName(QStringLiteral("printButton"));
  // With nothing to print, Print cannot be pressed.
  print->setEnabled(count_ > 0);
  auto* cancel = new QPushButton(QStringLiteral("Cancel "), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, &TMailingLabelsForm::PrintClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TMailingLabelsForm::PrintClick() {
  // Prepare must run before the dialog because it moves the list to its top in NAME order, which
  // is where printing begins.
  job_.Prepare(printer_);
  LabelJobResult result;
  // The start row and column come from the checked grid button. On a false return the window stays
  // open with no message.
  if (!PrintLabelJobWithDialog(printer_, this, start_->Row(), start_->Column(), true, 1, &result))
    return;
  MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done!"), QString());
  accept();
}

int TMailingLabelsForm::Execute(Tdmod& dm, bool snail_mail_only, QWidget* parent) {
  TMailingLabelsForm form(dm, snail_mail_only, parent);
  return form.exec();
}

}  // namespace bw
