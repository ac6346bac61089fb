// The printer dialog of the catalog screens, with a seam for tests: a chooser set here answers in
// place of QPrintDialog.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace bw {

// Returns false for a cancelled dialog. The chooser gets the printer as the screen prepared it.
using CatalogPrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;

// Empty: QPrintDialog.
void SetCatalogPrinterChooser(CatalogPrinterChooser chooser);

// Shows the printer dialog (or asks the chooser set above).
bool ChooseCatalogPrinter(QPrinter& printer, QWidget* parent);

}  // namespace bw
