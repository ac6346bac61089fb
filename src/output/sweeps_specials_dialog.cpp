/*
 * Shows four amount boxes and an optional day line in a modal dialog and returns the amounts the
 * user accepts. Ask fills the boxes through ShowAmounts, runs the dialog and, only on Accept,
 * reads them back through ReadAmounts, which parses each box with ParseAmountText. The boxes and
 * the day label are built once in the constructor and reused by every later call.
 */
#include "output/sweeps_specials_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "output/catalog_sweeps.h"

namespace bw {

TSweepsSpecialsDialog::TSweepsSpecialsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Sweeps Specials Calculation"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("Based upon the number of entries and pre-defined "
                                          "percents for Specials the following amounts have "
                                          "been calculated."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* edit_note =
      new QLabel(QStringLiteral("Edit the values (if desired)  then  click ACCEPT"), this);
  layout->addWidget(edit_note);
  day_label_ = new QLabel(this);
  day_label_->setObjectName(QStringLiteral("dayLabel"));
  day_label_->hide();
  layout->addWidget(day_label_);

  auto* form = new QFormLayout;
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(QStringLiteral("amount%1Edit").arg(i + 1));
    // Only ShowAmounts enables a box, and nothing disables one again.
    edits_[i]->setEnabled(false);
    form->addRow(QStringLiteral("% %1 Value $").arg(i + 1), edits_[i]);
  }
  layout->addLayout(form);

  auto* accept = new QPushButton(QStringLiteral("Accept"), this);
  accept->setObjectName(QStringLiteral("acceptButton"));
  accept->setDefault(true);
  layout->addWidget(accept, 0, Qt::AlignHCenter);
  connect(accept, &QPushButton::clicked, this, &QDialog::accept);
}

void TSweepsSpecialsDialog::ShowAmounts(const std::array<double, 4>& amounts,
                                        const QString& day_line) {
  for (int i = 0; i < 4; ++i) {
    if (amounts[i] > 0) {
      edits_[i]->setEnabled(true);
      // Two decimals: 12.5 is shown as "12.50".
      edits_[i]->setText(QString::number(amounts[i], 'f', 2));
    } else {
      edits_[i]->clear();
    }
  }
  day_label_->setText(day_line);
  day_label_->setVisible(!day_line.isEmpty());
}

std::array<double, 4> TSweepsSpecialsDialog::ReadAmounts() const {
  std::array<double, 4> amounts{};
  // A box that was emptied or never filled is still parsed, so it reads as whatever
  // ParseAmountText gives for empty text.
  for (int i = 0; i < 4; ++i) amounts[i] = ParseAmountText(edits_[i]->text());
  return amounts;
}

std::array<double, 4> TSweepsSpecialsDialog::Ask(const std::array<double, 4>& amounts,
                                                 const QString& day_line) {
  ShowAmounts(amounts, day_line);
  // There is no cancel: any other way out keeps the computed amounts.
  if (exec() == QDialog::Accepted) return ReadAmounts();
  return amounts;
}

}  // namespace bw
