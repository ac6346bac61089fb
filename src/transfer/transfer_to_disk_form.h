// "Transfer A Show To Disk": the user selects a show file and a drive, and "Go" writes the show,
// gendefs.ini and the shared tables into the drive's Drevodata folder (showtransfer.h).
//
// Object names: "driveList", "chooseFolderButton", "clubLabel", "numberLabel", "dateLabel",
// "statusLabel", "selectShowButton", "goButton", "closeButton".
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace bw {

class Tdmod;
class TDrivePicker;

class TTransferToDiskForm : public QDialog {
  Q_OBJECT
 public:
  TTransferToDiskForm(Tdmod& dm, QWidget* parent = nullptr);
  static void Execute(Tdmod& dm, QWidget* parent);

  TDrivePicker* Drives() const { return drives_; }
  // "Select Show" with the file already chosen (the button asks for one and calls this).
  // False, after an error message, when the name is not a show file name.
  bool SelectShow(const QString& path);
  void SelectShowClick();
  void GoClick();

 private:
  Tdmod& dm_;
  TDrivePicker* drives_ = nullptr;
  QLabel* club_ = nullptr;
  QLabel* number_ = nullptr;
  QLabel* date_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* go_ = nullptr;
  QString show_path_;
};

}  // namespace bw
