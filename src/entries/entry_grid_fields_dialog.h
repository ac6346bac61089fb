// The grid's field chooser ("Field List Manager"): the grid's columns in order ("Displayed
// Fields", a column without a field shown as "Untitled") and the table's other fields in lower
// case ("Hidden Fields"). ">" and ">>" move the selected or all displayed fields to hidden, "<"
// and "<<" back; the displayed fields are put in order by dragging. Closing the window, in any
// way, hands the displayed list back as the grid's new columns.
//
// Object names: "displayedList", "hiddenList", "toHiddenButton" (>), "allToHiddenButton" (>>),
// "toDisplayedButton" (<), "allToDisplayedButton" (<<), "closeButton".
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

#include "data/settings.h"

class QListWidget;

namespace bw {

inline const QString kUntitledColumn = QStringLiteral("Untitled");

// The name a column goes by in the chooser.
QString ChooserName(const GridColumn& column);

// The grid's new columns from the chooser's displayed names, in that order: a name that was
// already a column keeps that column (title, width, alignment); "Untitled" takes the next
// column without a field; any other name takes its default column.
std::vector<GridColumn> ColumnsFromChooser(const QStringList& displayed,
                                           const std::vector<GridColumn>& current,
                                           const std::vector<GridColumn>& defaults);

class TShwGridFieldsDialog : public QDialog {
  Q_OBJECT
 public:
  // current: the grid's columns in their shown order; defaults: one column per table field.
  TShwGridFieldsDialog(const std::vector<GridColumn>& current,
                       const std::vector<GridColumn>& defaults, QWidget* parent);

  QStringList Displayed() const;
  QStringList Hidden() const;
  // The columns the displayed list stands for now.
  std::vector<GridColumn> Columns() const;

  void ToHiddenClick();
  void AllToHiddenClick();
  void ToDisplayedClick();
  void AllToDisplayedClick();

 private:
  static void Move(QListWidget* from, QListWidget* to, bool all);
  std::vector<GridColumn> current_;
  std::vector<GridColumn> defaults_;
  QListWidget* displayed_ = nullptr;
  QListWidget* hidden_ = nullptr;
};

}  // namespace bw
