/*
 * Builds the full-page catalog screen on TCatalogPrintForm with its booklet flag cleared, and
 * opens it modally only after CatalogMayOpen agrees.
 */
#include "catalog/catalog_full_page_form.h"

#include "output/catalog_options.h"

namespace bw {

TCatalogFullForm1::TCatalogFullForm1(Tdmod& dm, QWidget* parent)
    : TCatalogPrintForm(dm, false, parent) {
  setWindowTitle(QStringLiteral("Print Exhibitor Catalog - Full Page Format  (8 1/2\" x 11\")"));
}

int TCatalogFullForm1::Execute(Tdmod& dm, QWidget* parent) {
  if (!CatalogMayOpen(dm)) return QDialog::Rejected;
  TCatalogFullForm1 form(dm, parent);
  return form.exec();
}

}  // namespace bw
