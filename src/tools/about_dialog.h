// Help, "&About...": the program's icon, name, version, licence and Qt version (about_text).
#pragma once

#include <QDialog>

namespace bw {

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
  static void Execute(QWidget* parent);
};

// Help, "Version History": the program's CHANGELOG.md, compiled in, shown as formatted text.
class TVersionHistoryForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVersionHistoryForm(QWidget* parent = nullptr);
  static void Execute(QWidget* parent);
};

}  // namespace bw
