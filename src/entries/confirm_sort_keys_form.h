// TConfirmSortKeysForm: "Confirm Sort Keys " (Tasks, "Confirm SortKeys"). Explains when the task
// is needed, recomputes the codes of every entry on "Start" (confirm_sort_keys.h) with a
// progress bar, and on closing puts the show back in the order and on the entry it found.
//
// Object names: "sortKeysProgress", "sortKeysStartButton", "sortKeysCancelButton" (captioned
// "Close" after a run), "sortKeysResult" (how many entries changed).
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "data/data_module.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace bw {

class TConfirmSortKeysForm : public QDialog {
  Q_OBJECT
 public:
  // REQUIRES: the show is open (Tdmod::TzDbf1) and browsing; dm outlives the window.
  explicit TConfirmSortKeysForm(Tdmod& dm, QWidget* parent = nullptr);
  ~TConfirmSortKeysForm() override;

  // Opens the window modally.
  static void Execute(Tdmod& dm, QWidget* parent);

  // Runs the recomputation once.
  void StartClick();

  QProgressBar* Progress() const { return progress_; }
  QPushButton* CancelButton() const { return cancel_; }

 public slots:
  void done(int result) override;

 private:
  Tdmod& dm_;
  std::string saved_tag_;
  uint32_t saved_record_ = 0;
  bool running_ = false;
  bool closing_ = false;
  QProgressBar* progress_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* result_ = nullptr;
};

}  // namespace bw
