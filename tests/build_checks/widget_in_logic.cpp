// Built only by the test logic_cannot_include_widgets, which expects this build to fail: the
// logic library does not bring QtWidgets onto the include path.
#include <QMessageBox>

#include "data/data_module.h"

int WidgetInLogicProbe() {
  return QMessageBox::Ok;
}
