// Printing a label job on a printer the user chooses: the printer dialog (or the test seam of
// printer_dialog.h) on the job's paper, then the job. Shared by every window that prints labels
// or slips.
#pragma once

#include "output/label_printer.h"

class QWidget;

namespace bw {

// Shows the printer dialog on the stock's paper and prints. False when the dialog was cancelled
// (nothing printed; `result` untouched).
bool PrintLabelJobWithDialog(TTzPrintLabel& printer, QWidget* parent, int start_row, int start_col,
                             bool centre, int copies, LabelJobResult* result);

}  // namespace bw
