/*
 * Builds the booklet catalog screen on TCatalogPrintForm with its booklet flag set, and opens it
 * modally only after CatalogMayOpen agrees.
 */
#include "catalog/catalog_booklet_form.h"

#include "output/catalog_options.h"

namespace bw {

TCatalogBookletForm1::TCatalogBookletForm1(Tdmod& dm, QWidget* parent)
    : TCatalogPrintForm(dm, true, parent) {
  setWindowTitle(QStringLiteral("Print the Exhibitor Catalog - Booklet Format  (5 1/2 x 8 1/2\")"));
}

int TCatalogBookletForm1::Execute(Tdmod& dm, QWidget* parent) {
  if (!CatalogMayOpen(dm)) return QDialog::Rejected;
  TCatalogBookletForm1 form(dm, parent);
  return form.exec();
}

}  // namespace bw
