/*
 * Asks for a printer set to the label stock's paper, then prints the label job on it.
 */
#include "output/label_print_dialog.h"

#include <QPageSize>
#include <QPrinter>

#include "output/printer_dialog.h"

namespace bw {

bool PrintLabelJobWithDialog(TTzPrintLabel& printer, QWidget* parent, int start_row, int start_col,
                             bool centre, int copies, LabelJobResult* result) {
  QPrinter device(QPrinter::HighResolution);
  const TLabelPage& g = printer.LabelSelection();
  // Paper type 1 is Letter; any other paper takes its size from the stock, stored in tenths of a
  // millimetre.
  device.setPageSize(g.PaperType == 1 ? QPageSize(QPageSize::Letter)
                                      : QPageSize(QSizeF(g.PaperWidth / 10.0, g.PaperHeight / 10.0),
                                                  QPageSize::Millimeter));
  device.setDocName(QStringLiteral("Labels"));
  // On cancel nothing prints and `result` keeps its value.
  if (!ChooseCatalogPrinter(device, parent)) return false;
  *result = printer.Print(device, start_row, start_col, centre, copies);
  return true;
}

}  // namespace bw
