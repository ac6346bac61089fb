// "Judges Data Base": the judges table (Databases, Judges). Fields ID # (the judge number, given
// on Add and never typed), names, address, phones, e-mail and notes; Find, Index ("Last Name",
// "Judge ID", "State"), View (grid, deletes), Reports "List by Current Index" (the judge list)
// and Tasks "Pack / Remove Deletes". Opens in last-name order on the first record.
#pragma once

#include <QString>

#include <functional>

#include "data/maintenance_form.h"

class QLineEdit;

namespace bw {

class Tdmod;
class TListingWindow;

class TJudgesForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TJudgesForm(Tdmod& dm, QWidget* parent);
  static void Execute(Tdmod& dm, QWidget* parent);

  // The number the next added judge gets.
  int NextJudgeNumber() const { return largest_ + 1; }
  // Reports, "List by Current Index".
  void ListClick();
  // Reports, "Address Labels": opens the judge labels window on the judges table, then puts the
  // table back in this screen's order on the judge it showed.
  void AddressLabelsClick();

  // What "Address Labels" opens. The label windows live beside this folder, not below it, so the
  // program's wiring sets it; unset, the item is disabled.
  using LabelsCommand = std::function<void(Tdmod& dm, QWidget* parent)>;
  static void SetAddressLabelsCommand(LabelsCommand command);
  void PrepareListing(TListingWindow& window);

 protected:
  void AfterAppend() override;
  void BeforePost() override;
  void AfterPost(bool added) override;
  void AfterRecordShown() override;
  bool RunFind(const FindNames& names, QString& previous_text) override;

 private:
  Tdmod& dm_;
  int largest_ = 0;  // largest judge number in the file, deleted judges included
  QLineEdit* id_edit_ = nullptr;
};

}  // namespace bw
