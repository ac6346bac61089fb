/*
 * Keeps one process-wide chooser in a function-local static. When one is set, ChooseCatalogPrinter
 * asks it instead of running a QPrintDialog.
 */
#include "output/printer_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace bw {

namespace {

CatalogPrinterChooser& Chooser() {
  static CatalogPrinterChooser chooser;
  return chooser;
}

}  // namespace

void SetCatalogPrinterChooser(CatalogPrinterChooser chooser) {
  Chooser() = std::move(chooser);
}

bool ChooseCatalogPrinter(QPrinter& printer, QWidget* parent) {
  if (Chooser()) return Chooser()(printer, parent);
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace bw
