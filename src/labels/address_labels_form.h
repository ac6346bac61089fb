// "Address Mailing Labels": one label per distinct name and address of the open show's entries,
// on 5160=Address from a chosen start position.
#pragma once

#include <QDialog>
#include <QLabel>

#include <memory>

#include "labels/label_jobs.h"
#include "output/label_printer.h"

namespace bw {

class LabelStartWidget;

class TAddressLabelsForm : public QDialog {
  Q_OBJECT
 public:
  // REQUIRES: a show is open (TzDbf1).
  TAddressLabelsForm(Tdmod& dm, QWidget* parent = nullptr);
  static int Execute(Tdmod& dm, QWidget* parent);

  int Count() const { return count_; }
  TTzPrintLabel& Printer() { return printer_; }
  LabelStartWidget* StartGrid() { return start_; }

  void PrintClick();

 private:
  Tdmod& dm_;
  AddressLabelJob job_;
  TTzPrintLabel printer_;
  LabelStartWidget* start_ = nullptr;
  int count_ = 0;
};

}  // namespace bw
