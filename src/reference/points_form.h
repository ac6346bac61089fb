// "Point Schedules" (Databases, Point Schedules): breed, variety, division, effective date and
// the dogs and bitches needed for 1 to 5 points. Breed and variety are drop-downs while a record
// is added or edited (a breed with one variety leaves the variety blank); Find, Index ("Breed &&
// Variety", "Division && Breed"), View (grid, deletes), Reports "List of Points", Tasks
// "Permanently Remove Deletes". The points table is opened for the screen when closed and closed
// again when the screen goes; the catalog opens it again when it needs it.
#pragma once

#include <QString>

#include "data/maintenance_form.h"

namespace bw {

class Tdmod;
class TDbComboBox;
class TListingWindow;

class TPointsForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TPointsForm(Tdmod& dm, QWidget* parent);
  ~TPointsForm() override;
  static void Execute(Tdmod& dm, QWidget* parent);

  TDbComboBox* BreedCombo() const { return breed_combo_; }
  TDbComboBox* VarietyCombo() const { return variety_combo_; }
  // Choosing a breed in the drop-down: clears the variety and offers the breed's varieties.
  void ChooseBreed(const QString& breed);
  void ListClick();
  void PrepareListing(TListingWindow& window);

 protected:
  void AfterStateChange() override;
  void FocusFirstField() override;

 private:
  void FillVarieties();

  Tdmod& dm_;
  QWidget* breed_plain_ = nullptr;
  QWidget* variety_plain_ = nullptr;
  QWidget* effective_ = nullptr;
  TDbComboBox* breed_combo_ = nullptr;
  TDbComboBox* variety_combo_ = nullptr;
};

}  // namespace bw
