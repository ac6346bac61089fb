#include "entries/connect_screens_window.h"

#include "data/Uclubdefs_form.h"
#include "data/Ugendefs_form.h"
#include "data/Usweepsdefs_form.h"
#include "entries/mainwindow.h"

void ConnectScreens(TVantryMainForm& window, bw::Tdmod& dm) {
  QWidget* parent = &window;
  window.ConnectCommand("actGeneralPreferences", [parent] { bw::TGenDefsForm::Execute(parent); });
  window.ConnectCommand("actClubDefaults", [&dm, parent] { bw::TClubDefsForm::Execute(dm, parent); });
  window.ConnectCommand("actSweepsPercentages", [parent] { bw::TSweepsDefsForm::Execute(parent); });
}
