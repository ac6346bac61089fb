// Plugs every finished screen into the main window's menu.
#pragma once

#include "data/data_module.h"

class TVantryMainForm;

// REQUIRES: dm and window outlive the connections.
void ConnectScreens(TVantryMainForm& window, bw::Tdmod& dm);
