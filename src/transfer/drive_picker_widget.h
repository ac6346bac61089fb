// The drive list of the transfer windows: the root of every mounted removable volume (the first
// one selected) and a button to choose any other folder, which joins the list.
//
// Object names: "driveList", "chooseFolderButton".
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;

namespace bw {

class TDrivePicker : public QWidget {
  Q_OBJECT
 public:
  explicit TDrivePicker(QWidget* parent = nullptr);
  // The selected drive, trimmed; empty when there is none.
  QString Drive() const;
  // Adds `folder` to the list (once) and selects it.
  void SetDrive(const QString& folder);
  void ChooseFolderClick();

 private:
  QComboBox* list_ = nullptr;
};

}  // namespace bw
