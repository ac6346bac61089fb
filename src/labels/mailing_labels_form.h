// "Mailing Labels": labels of the open mailing list on 5160=Address, every live record or only
// those without an e-mail address ("Snail Mail Only"), from a chosen start position, centred.
//
// Object names: "countLabel", "sheetsLabel", "printButton", "cancelButton", and the start grid's
// "startButtonN".
#pragma once

#include <QDialog>

#include "labels/mailing_labels.h"
#include "output/label_printer.h"

namespace bw {

class LabelStartWidget;

class TMailingLabelsForm : public QDialog {
  Q_OBJECT
 public:
  // REQUIRES: a mailing list is open (Mail).
  TMailingLabelsForm(Tdmod& dm, bool snail_mail_only, QWidget* parent = nullptr);
  static int Execute(Tdmod& dm, bool snail_mail_only, QWidget* parent);

  int Count() const { return count_; }
  TTzPrintLabel& Printer() { return printer_; }
  LabelStartWidget* StartGrid() { return start_; }

  // Printer dialog, then the labels; "All Done!" and the window closes.
  void PrintClick();

 private:
  MailingLabelJob job_;
  TTzPrintLabel printer_;
  LabelStartWidget* start_ = nullptr;
  int count_ = 0;
};

}  // namespace bw
