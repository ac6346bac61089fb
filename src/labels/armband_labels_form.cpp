/*
 * Lets the user choose a label stock and a show day, copies that day's distinct armband numbers
 * into a scratch table, and prints them from it. Two printers are designed up front, one per
 * stock, and both read the scratch table. Printer picks between them by the current size, so a
 * size change only switches printers and resets the start grid. Begin fills the table and reveals
 * the print page, Print runs the job, and the destructor closes the scratch table.
 */
#include "labels/armband_labels_form.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/user_prompt.h"
#include "labels/label_start_widget.h"
#include "output/label_print_dialog.h"

namespace bw {

TArmbandLabelsForm::TArmbandLabelsForm(Tdmod& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setWindowTitle(QStringLiteral("Armband Labels"));
  setObjectName(QStringLiteral("TArmbandLabelsForm"));
  DesignArmbandLabels(address_printer_, false);
  DesignArmbandLabels(shipping_printer_, true);
  address_printer_.SetDataSource(&scratch_);
  shipping_printer_.SetDataSource(&scratch_);

  auto* layout = new QVBoxLayout(this);
  auto* sizes = new QGroupBox(QStringLiteral("Select Your Label Size  "), this);
  auto* sizes_layout = new QVBoxLayout(sizes);
  auto* address = new QRadioButton(QStringLiteral("Address Labels ( 30 Labels Per page)"), sizes);
  address->setObjectName(QStringLiteral("addressSize"));
  auto* shipping = new QRadioButton(QStringLiteral("Shipping labels ( 10 Labels Per page)"), sizes);
  shipping->setObjectName(QStringLiteral("shippingSize"));
  address->setChecked(true);
  sizes_layout->addWidget(address);
  sizes_layout->addWidget(shipping);
  stock_note_ = new QLabel(sizes);
  stock_note_->setObjectName(QStringLiteral("stockNote"));
  sizes_layout->addWidget(stock_note_);
  layout->addWidget(sizes);

  auto* days = new QGroupBox(QStringLiteral("Select Labels To Print  "), this);
  auto* days_layout = new QVBoxLayout(days);
  days_ = new QListWidget(days);
  days_->setObjectName(QStringLiteral("dayList"));
  const ShowState& show = dm.CurrentShow();
  // At least one day is listed even when the show records none. Row d becomes day d+1 in
  // BeginClick, and each caption uses the first four characters of that day's label.
  for (int d = 0; d < std::max(1, show.num_days); ++d)
    days_->addItem(show.day_labels[static_cast<size_t>(d)].left(4) +
                   QStringLiteral(" entries only"));
  days_layout->addWidget(days_);
  layout->addWidget(days);

  auto* top_buttons = new QHBoxLayout;
  auto* begin = new QPushButton(QStringLiteral("&Begin"), this);
  begin->setObjectName(QStringLiteral("beginButton"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  top_buttons->addWidget(begin);
  top_buttons->addWidget(close);
  layout->addLayout(top_buttons);

  print_page_ = new QWidget(this);
  auto* print_layout = new QVBoxLayout(print_page_);
  count_label_ = new QLabel(print_page_);
  count_label_->setObjectName(QStringLiteral("countLabel"));
  sheets_label_ = new QLabel(print_page_);
  sheets_label_->setObjectName(QStringLiteral("sheetsLabel"));
  print_layout->addWidget(count_label_);
  print_layout->addWidget(sheets_label_);
  start_ = new LabelStartWidget(30, 3, print_page_);
  print_layout->addWidget(start_);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Print "), print_page_);
  print->setObjectName(QStringLiteral("printButton"));
  cancel_ = new QPushButton(QStringLiteral("Cancel "), print_page_);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(print);
  buttons->addWidget(cancel_);
  print_layout->addLayout(buttons);
  // Hidden until Begin has filled the scratch table, so Print is offered only after a day has been
  // loaded.
  print_page_->setVisible(false);
  layout->addWidget(print_page_);

  // toggled fires on both check and uncheck of the shipping button, so choosing Address Labels
  // passes false.
  connect(shipping, &QRadioButton::toggled, this, [this](bool on) { ChooseSize(on); });
  connect(begin, &QPushButton::clicked, this, [this] { BeginClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(print, &QPushButton::clicked, this, &TArmbandLabelsForm::PrintClick);
  // While a job runs, Cancel aborts the printer for the current size; otherwise it hides the print
  // page so that another day or size can be chosen.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (printing_)
      Printer().Abort();
    else
      print_page_->setVisible(false);
  });
  // Called last because it touches the stock note, the start grid and the print page, which must
  // exist by now; the page is still hidden, so no refill happens here.
  ChooseSize(false);
}

TArmbandLabelsForm::~TArmbandLabelsForm() {
  scratch_.Close();
}

void TArmbandLabelsForm::ChooseSize(bool shipping) {
  shipping_ = shipping;
  stock_note_->setText(shipping ? QStringLiteral("Avery Labels #  5163 or similiar selected")
                                : QStringLiteral("Avery Labels #  5160 or similiar selected"));
  start_->Reset(shipping ? 10 : 30, shipping ? 2 : 3);
  // A size change while the print page shows refills the table and recounts the sheets for the new
  // number of labels per sheet.
  if (print_page_->isVisible()) BeginClick();
}

bool TArmbandLabelsForm::BeginClick() {
  // currentRow is -1 when nothing is chosen, giving day 0, which the check below rejects.
  const int day = days_->currentRow() + 1;
  if (day < 1 || !days_->currentItem() || !days_->currentItem()->isSelected()) {
    ShowPlainMessage(QStringLiteral("You need to Select a Day!"));
    return false;
  }
  count_ = FillArmbandScratch(dm_, scratch_, day);
  count_label_->setText(QString::number(count_) + QStringLiteral("  Records"));
  // The last-sheet line shows even for a single sheet. For example, 12 records on 10-per shipping
  // stock read 2 sheets, with the last using 2 labels.
  sheets_label_->setText(SheetsNeeded(count_, shipping_ ? 10 : 30, false).Lines().join(u'\n'));
  print_page_->setVisible(true);
  return true;
}

void TArmbandLabelsForm::PrintClick() {
  scratch_.GoTop();
  TTzPrintLabel& printer = Printer();
  printing_ = true;
  // Processing events after each label keeps Cancel clickable, and printing_ routes that click to
  // Abort.
  printer.OnAfterPrint = [](TTzPrintLabel&) { QCoreApplication::processEvents(); };
  LabelJobResult result;
  const bool printed =
      PrintLabelJobWithDialog(printer, this, start_->Row(), start_->Column(), false, 1, &result);
  printing_ = false;
  if (!printed) return;
  ShowPlainMessage(result.aborted ? QStringLiteral("Printing aborted")
                                  : QStringLiteral("All Done!"));
}

int TArmbandLabelsForm::Execute(Tdmod& dm, QWidget* parent) {
  TArmbandLabelsForm form(dm, parent);
  return form.exec();
}

}  // namespace bw
