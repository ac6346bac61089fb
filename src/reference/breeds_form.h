// "Breeds & Varieties Database": the breeds table (Databases, Special Program Data, Breeds &&
// Varieties). The maintenance screen in its smallest form: the whole window is a grid of the
// table's records and columns, edited in place; "&Find" asks for a breed; always in breed-name
// order; no Show/Hide Deletes, no listing, no pack.
#pragma once

#include "data/maintenance_form.h"

namespace bw {

class Tdmod;

class TBreedForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TBreedForm(Tdmod& dm, QWidget* parent);
  static void Execute(Tdmod& dm, QWidget* parent);
};

}  // namespace bw
