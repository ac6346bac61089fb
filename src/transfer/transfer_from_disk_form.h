// "Transfer A Show From A Disk": "Go" reads the Drevodata folder of the chosen drive and shows
// what it holds; "Yes" copies it into the data folder under the copy rule (showtransfer.h). The
// tables the program holds open are closed for the renames and opened again afterwards; the open
// show's own file is never replaced.
//
// Object names: "driveList", "chooseFolderButton", "goButton", "closeButton", "diskPanel",
// "clubLabel", "numberLabel", "dateLabel", "yesButton", "noButton", "statusLabel".
#pragma once

#include <QDialog>

#include <optional>

#include "transfer/show_transfer.h"

class QLabel;
class QPushButton;
class QWidget;

namespace bw {

class Tdmod;
class TDrivePicker;

class TTransferFromDiskForm : public QDialog {
  Q_OBJECT
 public:
  TTransferFromDiskForm(Tdmod& dm, QWidget* parent = nullptr);
  static void Execute(Tdmod& dm, QWidget* parent);

  TDrivePicker* Drives() const { return drives_; }
  void GoClick();
  void YesClick();

 private:
  Tdmod& dm_;
  TDrivePicker* drives_ = nullptr;
  QWidget* disk_panel_ = nullptr;
  QLabel* club_ = nullptr;
  QLabel* number_ = nullptr;
  QLabel* date_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* go_ = nullptr;
  QPushButton* close_ = nullptr;
  std::optional<DiskShow> disk_;
};

// The hooks that close the data module's transferred tables for the renames and open them again
// (the start-up tables through a fresh start-up step, which rebuilds their indexes).
TableHooks DataModuleTableHooks(Tdmod& dm);

}  // namespace bw
