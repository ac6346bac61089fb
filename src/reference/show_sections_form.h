// "Show Sections and Catalog Print Format": the sections table (Databases, Special Program Data,
// Show Sections). Field Section Name and the three-way "Catalog Format" choice, with samples of
// the formats and the section-letter rules. Fixed order by name; no Find, no Show/Hide Deletes;
// the grid is read-only.
#pragma once

#include "data/maintenance_form.h"
#include "reference/show_sections.h"

class QButtonGroup;
class QRadioButton;

namespace bw {

class Tdmod;

class TSectionsForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TSectionsForm(Tdmod& dm, QWidget* parent);
  static void Execute(Tdmod& dm, QWidget* parent);

  // Choosing an item: while adding or editing it sets that flag and clears the other two;
  // otherwise it changes nothing.
  void FormatClick(CatalogFormat format);

 protected:
  void BeforePost() override;
  void AfterRecordShown() override;
  void ShowDeletedLook(bool deleted) override;

 private:
  void ShowFormat(CatalogFormat format);
  CatalogFormat ChosenFormat() const;

  TDbEdit* name_edit_ = nullptr;
  QButtonGroup* formats_ = nullptr;
};

}  // namespace bw
