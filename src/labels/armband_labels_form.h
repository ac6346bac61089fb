// Armband labels: one large armband number per label, once for every distinct armband of the
// entries entered on a chosen day, on 5160=Address (30) or 5163=Shipping (10).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "labels/label_jobs.h"
#include "output/label_printer.h"
#include "storage/table.h"

namespace bw {

class LabelStartWidget;

class TArmbandLabelsForm : public QDialog {
  Q_OBJECT
 public:
  // REQUIRES: a show is open.
  TArmbandLabelsForm(Tdmod& dm, QWidget* parent = nullptr);
  ~TArmbandLabelsForm() override;
  static int Execute(Tdmod& dm, QWidget* parent);

  void ChooseSize(bool shipping);
  // Fills the armband table for the chosen day and shows the count and sheets; false (with
  // "You need to Select a Day!") when no day is chosen.
  bool BeginClick();
  void PrintClick();
  int Count() const { return count_; }
  TTzPrintLabel& Printer() { return shipping_ ? shipping_printer_ : address_printer_; }

 private:
  Tdmod& dm_;
  TTzDbf scratch_{"ArmbandLabels"};
  TTzPrintLabel address_printer_, shipping_printer_;
  bool shipping_ = false;
  int count_ = 0;
  bool printing_ = false;
  QLabel *stock_note_ = nullptr, *count_label_ = nullptr, *sheets_label_ = nullptr;
  QListWidget* days_ = nullptr;
  QWidget* print_page_ = nullptr;
  LabelStartWidget* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace bw
