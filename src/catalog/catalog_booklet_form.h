// "Print the Exhibitor Catalog - Booklet Format  (5 1/2 x 8 1/2")": two catalog pages side by
// side on a landscape sheet, with the choice of the half the first page goes on ("Start Printing
// on  "). Everything else is TCatalogPrintForm's.
#pragma once

#include "catalog/catalog_print_form.h"

namespace bw {

class Tdmod;

class TCatalogBookletForm1 : public TCatalogPrintForm {
  Q_OBJECT
 public:
  explicit TCatalogBookletForm1(Tdmod& dm, QWidget* parent = nullptr);

  // Opens the screen modally when the club name and the secretary's name are set; otherwise says
  // "Enter Club Info and Secretary Info under Options first" and returns QDialog::Rejected.
  // REQUIRES: a show is open.
  static int Execute(Tdmod& dm, QWidget* parent);
};

}  // namespace bw
