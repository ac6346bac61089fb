/*
 * Builds the status bars of the entry windows: a bar with no size grip, and named sunken labels
 * added left to right, each with its stretch share.
 */
#include "entries/status_panels_widget.h"

#include <QLabel>
#include <QStatusBar>

namespace bw {

QStatusBar* NewStatusBar(QWidget* parent) {
  auto* bar = new QStatusBar(parent);
  bar->setSizeGripEnabled(false);
  return bar;
}

QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int stretch) {
  auto* label = new QLabel(bar);
  label->setObjectName(QLatin1String(name));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(label, stretch);
  return label;
}

}  // namespace bw
