/*
 * Wires the main window's menu command names to the screens that handle them. Each ConnectCommand
 * pairs an action's object name with a lambda that opens the matching form modally through its
 * static Execute, with the main window as parent. Most forms also receive the data module. The
 * lambdas capture dm and the window by reference, so both must outlive the connections.
 */
#include "entries/connect_screens_window.h"

#include "data/Uclubdefs_form.h"
#include "data/Ugendefs_form.h"
#include "data/Usweepsdefs_form.h"
#include "catalog/Ucatbook_form.h"
#include "catalog/Ucatfull_form.h"
#include "catalog/Ucatview_form.h"
#include "entries/Ushwgrid_window.h"    // entry screen and grid
#include "entries/entrypanel_widget.h"  // entry screen and grid
#include "entries/mainwindow.h"
#include "reference/UcatGroupform.h"
#include "reference/Usectionsform.h"
#include "reference/ubreedform.h"
#include "reference/uclassesform.h"

void ConnectScreens(TVantryMainForm& window, bw::Tdmod& dm) {
  QWidget* parent = &window;
  // General preferences and sweeps percentages take no data module; only the parent is captured.
  window.ConnectCommand("actGeneralPreferences", [parent] { bw::TGenDefsForm::Execute(parent); });
  window.ConnectCommand("actClubDefaults", [&dm, parent] { bw::TClubDefsForm::Execute(dm, parent); });
  window.ConnectCommand("actSweepsPercentages", [parent] { bw::TSweepsDefsForm::Execute(parent); });
  window.ConnectCommand("actShowClasses", [&dm, parent] { bw::TShowClassesForm::Execute(dm, parent); });
  window.ConnectCommand("actShowSections", [&dm, parent] { bw::TSectionsForm::Execute(dm, parent); });
  window.ConnectCommand("actBreedsVarieties", [&dm, parent] { bw::TBreedForm::Execute(dm, parent); });
  window.ConnectCommand("actCatalogGroups", [&dm, parent] { bw::TCatGroupForm::Execute(dm, parent); });
  window.ConnectCommand("actCatalogFullPage",
                        [&dm, parent] { bw::TCatalogFullForm1::Execute(dm, parent); });
  window.ConnectCommand("actCatalogBooklet",
                        [&dm, parent] { bw::TCatalogBookletForm1::Execute(dm, parent); });
  window.ConnectCommand("actCatalogPreview",
                        [&dm, parent] { bw::TCatalogPreviewForm1::Execute(dm, parent); });
  // ---- entry screen and grid
  bw::ConnectEntryScreen(window);
  // The catalog tag is read from the window when the command fires, not when it is connected.
  window.ConnectCommand("actGridFormat", [&dm, &window] {
    bw::TShwGridForm::Execute(dm, window.CatalogTag(), &window);
  });
  // Pack and Remove All go to the entry screen the window holds rather than to a form;
  // EntryScreen() is looked up at click time.
  window.ConnectCommand("actPackDeletes", [&window] { window.EntryScreen()->PackClick(); });
  window.ConnectCommand("actRemoveAllRecords",
                        [&window] { window.EntryScreen()->RemoveAllClick(); });
  // ---- end entry screen and grid
}
