// The main window of the desktop program.
#pragma once

#include <QMainWindow>

class TVantryMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TVantryMainForm(QWidget* parent = nullptr);
};
