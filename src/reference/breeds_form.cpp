// The breeds screen.
#include "reference/breeds_form.h"

#include "data/data_module.h"

namespace bw {

namespace {

TMaintenanceForm::Features BreedFeatures() {
  TMaintenanceForm::Features f;
  f.record_panel = false;
  f.deletes_toggle = false;
  f.find_button = true;
  f.grid_editable = true;
  f.pack = false;
  return f;
}

QString& FindMemory() {
  static QString text;
  return text;
}

// Every column the breeds file has, in file order.
std::vector<DbGridColumn> AllColumns(const TTzDbf& table) {
  std::vector<DbGridColumn> columns;
  for (const tz::FieldDef& f : table.Fields())
    columns.push_back({f.name, QString::fromStdString(f.name)});
  return columns;
}

}  // namespace

TBreedForm::TBreedForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(dm.Breeds(), BreedFeatures(), parent) {
  setObjectName(QStringLiteral("TBreedForm"));
  setWindowTitle(QStringLiteral("Breeds & Varieties Database"));
  SetFindMemory(&FindMemory());
  SetGridColumns(AllColumns(Table()));
  // The "Could not find" message names nothing: it reads "Could not find  " + the text.
  SetFixedIndex(
      {QString(), "BREEDNAME", QStringLiteral("Breed Name"), {QStringLiteral("Breed"), QString()}});
  Start();
  resize(820, 480);
}

void TBreedForm::Execute(Tdmod& dm, QWidget* parent) {
  TBreedForm form(dm, parent);
  form.exec();
}

}  // namespace bw
