// "Judge Labels": the checked judges of the judges table, on 5160=Address, in the order chosen
// from the Index menu.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "labels/label_jobs.h"
#include "output/label_printer.h"

class QAction;

namespace bw {

class LabelStartWidget;

class TJudgeLabelsForm : public QDialog {
  Q_OBJECT
 public:
  TJudgeLabelsForm(Tdmod& dm, QWidget* parent = nullptr);
  static int Execute(Tdmod& dm, QWidget* parent);

  void SetOrder(JudgeOrder order);
  void SelectAllClick();
  void SelectOppositeClick();
  void PrintClick();
  QListWidget* List() { return list_; }
  LabelStartWidget* StartGrid() { return start_; }

 private:
  void Rebuild();
  void ShowCount();

  Tdmod& dm_;
  JudgeLabelJob job_;
  TTzPrintLabel printer_;
  QListWidget* list_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton *select_all_ = nullptr, *cancel_ = nullptr;
  LabelStartWidget* start_ = nullptr;
  QAction* order_actions_[3] = {};
  bool printing_ = false;
  bool filling_ = false;
};

}  // namespace bw
