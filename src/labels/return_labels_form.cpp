/*
 * The Return Address Labels dialog keeps one printer per stock. Both are designed and filled with
 * the same three settings lines at construction, and Printer() picks one by small_. ChooseSize
 * resets the label count, updates the maximum texts and swaps in a new sample widget, because a
 * sample is bound to a single printer by reference. On leaving, the row and column boxes are
 * checked against the current stock's maxima. Print refills the chosen printer and prints the
 * typed count from the typed row and column, with no data source.
 */
#include "labels/return_labels_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/user_prompt.h"
#include "labels/label_jobs.h"
#include "labels/label_start_widget.h"
#include "output/label_print_dialog.h"

namespace bw {

TReturnLabelsForm::TReturnLabelsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Return Address Labels"));
  setObjectName(QStringLiteral("TReturnLabelsForm"));
  lines_ = ReturnAddressLines();
  // Both stocks are designed up front, so switching size only has to choose a printer.
  DesignReturnLabels(small_printer_, true);
  DesignReturnLabels(large_printer_, false);
  FillReturnLabels(small_printer_, lines_);
  FillReturnLabels(large_printer_, lines_);

  auto* layout = new QVBoxLayout(this);
  auto* sizes = new QGroupBox(this);
  auto* sizes_layout = new QVBoxLayout(sizes);
  small_button_ =
      new QRadioButton(QStringLiteral("Return Address Labels ( 80 Labels Per page)"), sizes);
  small_button_->setObjectName(QStringLiteral("smallSize"));
  large_button_ = new QRadioButton(QStringLiteral("Address Labels ( 30 Labels Per page)"), sizes);
  large_button_->setObjectName(QStringLiteral("largeSize"));
  // Checked before the connection below is made, so this does not call ChooseSize; the explicit
  // call at the end sets up the state.
  small_button_->setChecked(true);
  sizes_layout->addWidget(small_button_);
  sizes_layout->addWidget(large_button_);
  layout->addWidget(sizes);
  sample_ = new LabelSampleWidget(small_printer_, this);
  layout->addWidget(sample_);

  auto* form = new QFormLayout;
  count_ = new QLineEdit(this);
  count_->setObjectName(QStringLiteral("countEdit"));
  row_ = new QLineEdit(QStringLiteral("1"), this);
  row_->setObjectName(QStringLiteral("rowEdit"));
  col_ = new QLineEdit(QStringLiteral("1"), this);
  col_->setObjectName(QStringLiteral("columnEdit"));
  form->addRow(QStringLiteral("How many Labels?"), count_);
  form->addRow(QStringLiteral("Specify the Row to Start"), row_);
  form->addRow(QStringLiteral("Specify the Column to Start"), col_);
  layout->addLayout(form);
  max_rows_ = new QLabel(this);
  max_rows_->setObjectName(QStringLiteral("maxRowsLabel"));
  max_cols_ = new QLabel(this);
  max_cols_->setObjectName(QStringLiteral("maxColumnsLabel"));
  layout->addWidget(max_rows_);
  layout->addWidget(max_cols_);

  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  print->setObjectName(QStringLiteral("printButton"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  buttons->addWidget(print);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // Only the small button is connected. The two radio buttons in one group box are auto-exclusive,
  // so choosing Large toggles Small off and calls ChooseSize(false).
  connect(small_button_, &QRadioButton::toggled, this, [this](bool on) { ChooseSize(on); });
  connect(row_, &QLineEdit::editingFinished, this, [this] { RowBoxExit(); });
  // Focus moves on to Print only when the column is within range.
  connect(col_, &QLineEdit::editingFinished, this, [this, print] {
    if (ColumnBoxExit()) print->setFocus();
  });
  connect(print, &QPushButton::clicked, this, &TReturnLabelsForm::PrintClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Called last because it writes to count_, max_rows_, max_cols_ and sample_, which only exist
  // from this point.
  ChooseSize(true);
}

void TReturnLabelsForm::ChooseSize(bool small) {
  small_ = small;
  // Switching size overwrites any typed count with one full sheet: 80 for small labels, 30 for
  // large.
  count_->setText(small ? QStringLiteral("80") : QStringLiteral("30"));
  max_rows_->setText(QStringLiteral("Max Rows = ") + QString::number(MaxRows()));
  max_cols_->setText(QStringLiteral("Max Clumns = ") + QString::number(MaxColumns()));
  // A new sample for the chosen printer takes the old one's slot in the layout before the old one
  // is deleted.
  auto* sample = new LabelSampleWidget(Printer(), this);
  layout()->replaceWidget(sample_, sample);
  delete sample_;
  sample_ = sample;
}

bool TReturnLabelsForm::RowBoxExit() {
  // Only the upper bound is checked: on the small stock "21" exceeds 20, and on the large stock
  // "11" exceeds 10.
  if (Tdmod::ReadWholeNumber(row_->text()) <= MaxRows()) return true;
  MessageDlg(QString(), QStringLiteral("!"), QStringLiteral("Max Rows exceeded - Try again"),
             QString());
  // Focus is returned through a zero-delay timer, so it runs after the focus change that raised
  // editingFinished has completed.
  QTimer::singleShot(0, row_, [this] { row_->setFocus(); });
  return false;
}

bool TReturnLabelsForm::ColumnBoxExit() {
  if (Tdmod::ReadWholeNumber(col_->text()) <= MaxColumns()) return true;
  // A column out of range returns focus to the box without a message.
  QTimer::singleShot(0, col_, [this] { col_->setFocus(); });
  return false;
}

void TReturnLabelsForm::PrintClick() {
  TTzPrintLabel& printer = Printer();
  // The lines are put into the chosen printer again right before printing.
  FillReturnLabels(printer, lines_);
  // No data source: the job prints exactly `count` labels.
  LabelJobResult result;
  // Row, column and count are read from the boxes at the moment of printing.
  PrintLabelJobWithDialog(printer, this, Tdmod::ReadWholeNumber(row_->text()),
                          Tdmod::ReadWholeNumber(col_->text()), false,
                          Tdmod::ReadWholeNumber(count_->text()), &result);
}

int TReturnLabelsForm::Execute(QWidget* parent) {
  TReturnLabelsForm form(parent);
  return form.exec();
}

}  // namespace bw
