// Built only by the test logic_builds_with_core_includes: the same kind of logic client as
// widget_in_logic.cpp with a Qt Gui include instead, which must build.
#include <QFont>

#include "data/data_module.h"

int CoreInLogicProbe() {
  return QFont().pointSize();
}
