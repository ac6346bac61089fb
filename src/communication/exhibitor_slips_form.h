// The "Print Exhibitor Slips" window: the club name, the "Which Slips" choice, for one owner,
// dog or agent a grid of the show (navigator, Find) whose highlighted entry starts the run,
// "Print " (printer dialog, then the slips, then "All Done!") and "Close".
//
// Object names: "clubLabel", "allRadio", "ownerRadio", "dogRadio", "agentRadio", "gridBox",
// "slipGrid", "firstButton", "priorButton", "nextButton", "lastButton", "findButton",
// "printButton", "closeButton".
#pragma once

#include <QDialog>

#include <memory>

#include "communication/exhibitor_slips.h"
#include "output/label_printer.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace bw {

class Tdmod;

class TExhSlipsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TExhSlipsForm(Tdmod& dm, QWidget* parent = nullptr);
  ~TExhSlipsForm() override;

  // Refuses with "Enter Club Info and/or Secretary Info under Tools first" when the club or
  // secretary name is not set; otherwise runs the window.
  static int Execute(Tdmod& dm, QWidget* parent);

  void ChooseSlips(SlipChoice choice);
  void FindClick();
  void PrintClick();
  ExhibitorSlipJob& Job() { return *job_; }

 private:
  void FillGrid();
  // Makes the show's current entry the grid's highlighted row (and back).
  void SelectCurrentRow();
  void GoToRow(int row);

  Tdmod& dm_;
  std::unique_ptr<ExhibitorSlipJob> job_;
  TTzPrintLabel printer_;
  QGroupBox* grid_box_ = nullptr;
  QTableView* grid_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QRadioButton* radios_[4] = {};
};

}  // namespace bw
