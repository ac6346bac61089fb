// "Return Address Labels": the secretary's name and address, as many labels as asked for, on
// 5267=Return Address (80 per sheet) or 5160=Address (30 per sheet).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "output/label_printer.h"

namespace bw {

class LabelSampleWidget;

class TReturnLabelsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TReturnLabelsForm(QWidget* parent = nullptr);
  static int Execute(QWidget* parent);

  void ChooseSize(bool small);
  bool Small() const { return small_; }
  int MaxRows() const { return small_ ? 20 : 10; }
  int MaxColumns() const { return small_ ? 4 : 3; }
  const QStringList& Lines() const { return lines_; }
  TTzPrintLabel& Printer() { return small_ ? small_printer_ : large_printer_; }

  // Leaving the row / column boxes: a value above the maximum keeps the focus there.
  bool RowBoxExit();
  bool ColumnBoxExit();
  void PrintClick();

 private:
  QStringList lines_;
  bool small_ = true;
  TTzPrintLabel small_printer_, large_printer_;
  QRadioButton *small_button_ = nullptr, *large_button_ = nullptr;
  QLineEdit *count_ = nullptr, *row_ = nullptr, *col_ = nullptr;
  QLabel *max_rows_ = nullptr, *max_cols_ = nullptr;
  LabelSampleWidget* sample_ = nullptr;
};

}  // namespace bw
