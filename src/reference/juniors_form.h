// "Junior Handlers Data Base" (Databases, Junior Handlers) and "Dog Master Database"
// (Databases, "Dog Master "): the two address books the entry screen fills.
//
// Juniors: fields ID #, birth date, names and address; Find, Index ("Last Name", "Junior ID#"),
// Reports "List by Current Index" (the junior list), Tasks "Pack/Remove Deletes". Opens in
// last-name order on the first record.
//
// Dog master: no Add (dogs come from entry saves); breed, variety, sex (and place born when the
// club uses it) are drop-downs while a record is edited; Index (four orders), View (grid,
// deletes), Tasks "Pack/Remove Deletes" and "Remove All Records from Database". It opens on the
// dog the caller positioned, with records marked deleted shown, and leaves the table in
// registration order with them hidden again, as the entry screen looks dogs up.
#pragma once

#include <QString>

#include "data/maintenance_form.h"

namespace bw {

class Tdmod;
class TDbComboBox;
class TListingWindow;

class TJuniorsForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TJuniorsForm(Tdmod& dm, QWidget* parent);
  static void Execute(Tdmod& dm, QWidget* parent);
  void ListClick();
  void PrepareListing(TListingWindow& window);
};

class TDogMasterForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TDogMasterForm(Tdmod& dm, QWidget* parent);
  static void Execute(Tdmod& dm, QWidget* parent);
  // Tasks, "Remove All Records from Database".
  void RemoveAllClick();
  TDbComboBox* BreedCombo() const { return breed_combo_; }
  TDbComboBox* VarietyCombo() const { return variety_combo_; }
  TDbComboBox* SexCombo() const { return sex_combo_; }

 protected:
  void AfterRecordShown() override;
  void AfterStateChange() override;
  void ShowDeletedLook(bool deleted) override;

 private:
  void FillVarieties();

  Tdmod& dm_;
  bool place_born_ = false;
  std::vector<std::pair<QWidget*, TDbComboBox*>> swaps_;  // plain field and its drop-down
  TDbComboBox* breed_combo_ = nullptr;
  TDbComboBox* variety_combo_ = nullptr;
  TDbComboBox* sex_combo_ = nullptr;
};

}  // namespace bw
