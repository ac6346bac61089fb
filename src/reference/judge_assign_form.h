// "Judge Assigments ": the judges and classes of each day of the open show (Databases, "Judge
// Assignments for Current Show"; Tasks, "Specify Judge Assignments"). A tab per show day, the
// day's judges, the highlighted judge's classes, and three states: browsing; choosing a judge
// (drop-down, "Okay", "Cancel") for Add Judge or Replace Judge; changing classes (check list,
// "Save Class Changes", "Cancel", "Select All Classes"). Every change is written at once.
//
// Object names: "dayTabs", "showDateLabel", "judgeList", "classList", "classCheckList",
// "judgeCombo", "addJudgeButton", "replaceJudgeButton", "changeClassesButton",
// "deleteJudgeButton", "okayButton", "cancelChoiceButton", "saveClassesButton",
// "cancelClassesButton", "selectAllButton", "closeButton".
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

#include "reference/judge_assignments.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QWidget;

namespace bw {

class Tdmod;

class TJudgeAssignForm : public QDialog {
  Q_OBJECT
 public:
  TJudgeAssignForm(Tdmod& dm, QWidget* parent);
  static void Execute(Tdmod& dm, QWidget* parent);

  // ---- Commands (buttons, menus and tests) ----
  void SelectDay(int day);  // 1..num_days
  void AddJudgeClick();
  void ReplaceJudgeClick();
  // Chooses the judge with `number` in the drop-down; false when it is not there.
  bool ChooseJudge(int number);
  void OkayClick();
  void CancelChoiceClick();
  void HighlightJudge(int row);
  void ChangeClassesClick();
  // Checks or unchecks the class item of class record `recno`; false when it is not listed.
  bool CheckClass(uint32_t recno, bool checked);
  void SelectAllClick();
  void SaveClassesClick();
  void CancelClassesClick();
  void DeleteJudgeClick();
  void ConfirmSortKeysClick();

  // ---- What the screen shows ----
  int Day() const { return day_; }
  QStringList JudgeLines() const;
  QStringList ClassLines() const;
  QStringList CheckedClassLines() const;
  QString ClassCaption() const;

 private:
  enum class Mode { kBrowse, kChoosing, kClasses };
  void BuildWindow();
  void FillJudgeList(int highlight_number);
  void ShowClassesOfJudge();
  void FillCheckList();
  void SetMode(Mode mode);
  int HighlightedNumber() const;
  void Guard(const std::function<void()>& command);

  Tdmod& dm_;
  TJudgeAssignments data_;
  bool loaded_ = false;
  int day_ = 1;
  Mode mode_ = Mode::kBrowse;
  bool replacing_ = false;
  bool classes_changed_ = false;
  std::vector<AssignedJudge> judges_;   // lines of the judge list
  std::vector<AssignedJudge> choices_;  // drop-down
  std::vector<ClassChoice> check_items_;

  QLabel* show_info_ = nullptr;
  QTabBar* day_tabs_ = nullptr;
  QLabel* date_label_ = nullptr;
  QListWidget* judge_list_ = nullptr;
  QLabel* class_caption_ = nullptr;
  QListWidget* class_list_ = nullptr;
  QListWidget* check_list_ = nullptr;
  QWidget* chooser_ = nullptr;
  QComboBox* judge_combo_ = nullptr;
  QPushButton* add_button_ = nullptr;
  QPushButton* replace_button_ = nullptr;
  QPushButton* classes_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* save_classes_button_ = nullptr;
  QPushButton* cancel_classes_button_ = nullptr;
  QPushButton* select_all_button_ = nullptr;
};

}  // namespace bw
