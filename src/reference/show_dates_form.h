// "Show Dates": a grid of every show's dates record (Databases, Show Dates). Club, show number,
// first date and number of days are shown only; the day labels and the last date may be
// corrected in the grid ("Editing Allowed in Day Labels and Last Date ONLY"). Navigation, "Save",
// "Cancel" (enabled only while a record is being edited), "Close" and the "Rec # " status. No
// add, delete, find or order choice: records come with new shows.
//
// Object names: "grid", "saveButton", "cancelButton", "closeButton", "recordStatus".
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "storage/table.h"

class QLabel;
class QPushButton;
class QTableView;

namespace bw {

class Tdmod;
class TDbGridModel;

class TShowDatesForm : public QDialog {
  Q_OBJECT
 public:
  TShowDatesForm(Tdmod& dm, QWidget* parent);
  ~TShowDatesForm() override;
  static void Execute(Tdmod& dm, QWidget* parent);

  QTableView* Grid() const { return grid_; }
  void FirstClick();
  void PriorClick();
  void NextClick();
  void LastClick();
  void SaveClick();
  void CancelClick();
  void reject() override;

 private:
  void Moved();
  void UpdateState();
  void Guard(const std::function<void()>& command);
  bool Editing() const;

  TTzDbf& table_;
  std::string entry_tag_;
  uint32_t entry_recno_ = 0;
  TDbGridModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QLabel* record_label_ = nullptr;
  bool syncing_ = false;
};

}  // namespace bw
