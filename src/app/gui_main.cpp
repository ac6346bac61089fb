// The desktop program.
#include <QApplication>

#include "data/appinfo.h"
#include "entries/mainwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(bw::ProductName());
  QApplication::setApplicationVersion(bw::FileVersion());
  TVantryMainForm window;
  window.show();
  return QApplication::exec();
}
