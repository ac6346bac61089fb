// The status bar of the entry windows (grid, armbands): sunken text panels side by side.
#pragma once

class QLabel;
class QStatusBar;
class QWidget;

namespace bw {

// A status bar without a size grip.
QStatusBar* NewStatusBar(QWidget* parent);

// Adds a sunken panel named `name` taking `stretch` shares of the bar's width.
QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int stretch);

}  // namespace bw
