/*
 * Builds a plain 800 by 600 main window titled with the product name.
 */
#include "entries/mainwindow.h"

#include "data/appinfo.h"

TVantryMainForm::TVantryMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("VantryMainForm");
  setWindowTitle(bw::ProductName());
  resize(800, 600);
}
