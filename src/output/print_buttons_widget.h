// The button row of the screens that print a report: Print, Print Preview, Save as PDF and, at
// the right, Close (which closes the dialog). Buttons are never the default, so Enter in a
// field does not start a job.
#pragma once

#include <QList>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace bw {

struct PrintButtons {
  QPushButton* print = nullptr;
  QPushButton* preview = nullptr;
  QPushButton* pdf = nullptr;
  QList<QPushButton*> all;  // the four, disabled together while a job runs
};

// Adds the row to the bottom of `layout` on `dialog`; the caller connects Print, Print Preview
// and Save as PDF.
PrintButtons AddPrintButtons(QDialog* dialog, QBoxLayout* layout);

}  // namespace bw
