// "Print Exhibitor Catalog - Full Page Format  (8 1/2" x 11")": the catalog printed one portrait
// page per sheet. Everything but the page format is TCatalogPrintForm's.
#pragma once

#include "catalog/catalog_print_form.h"

namespace bw {

class Tdmod;

class TCatalogFullForm1 : public TCatalogPrintForm {
  Q_OBJECT
 public:
  explicit TCatalogFullForm1(Tdmod& dm, QWidget* parent = nullptr);

  // Opens the screen modally when the club name and the secretary's name are set; otherwise says
  // "Enter Club Info and Secretary Info under Options first" and returns QDialog::Rejected.
  // REQUIRES: a show is open.
  static int Execute(Tdmod& dm, QWidget* parent);
};

}  // namespace bw
