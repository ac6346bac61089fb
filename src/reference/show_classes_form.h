// "Show Sections and Class Descriptions": the show classes table (Databases, Special Program
// Data, Show Classes). Fields Section (a drop-down of the sections table's names while adding or
// editing), Class Name, Class Division, Sex Code with its "& Description", Catalog Group Code and
// Sort Key, under a read-only "Catalog Preview" of the class heading. Opens hiding deleted
// records, in catalog (sort key) order, on the first record, with the record panel shown.
#pragma once

#include "data/maintenance_form.h"

class QLineEdit;
class QTextDocument;

namespace bw {

class Tdmod;
class TDbComboBox;
class TListingWindow;

class TShowClassesForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TShowClassesForm(Tdmod& dm, QWidget* parent);
  // Shows the screen modally; the main window's menu item calls this.
  static void Execute(Tdmod& dm, QWidget* parent);

  // Reports, "List of Codes": the class listing window (modal).
  void ListCodesClick();
  // The listing window as ListCodesClick shows it, for callers that show it themselves.
  void PrepareListing(TListingWindow& window);

 protected:
  void BeforePost() override;
  void AfterRecordShown() override;
  void AfterStateChange() override;

 private:
  void FillSectionChoices();

  Tdmod& dm_;
  QLineEdit* preview_ = nullptr;
  TDbEdit* section_edit_ = nullptr;
  TDbComboBox* section_combo_ = nullptr;
  bool choosing_section_ = false;  // the drop-down is offered (edit or insert state)
};

}  // namespace bw
