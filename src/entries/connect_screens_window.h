// Plugs every finished screen into the main window's menu.
#pragma once

#include "data/Udatamod.h"

class TVantryMainForm;

// REQUIRES: dm and window outlive the connections.
void ConnectScreens(TVantryMainForm& window, bw::Tdmod& dm);
