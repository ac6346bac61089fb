// "Sweeps Specials Calculation": shows the specials amounts computed for a sweepstakes catalog
// group and lets the user change them before they are written into the group's footers.
//
// The four boxes start disabled. A box whose amount is above 0 is enabled and shows the amount;
// a box whose amount is 0 or less is emptied and keeps the enabled state it had (one dialog serves
// a whole print run). "Accept" reads the boxes back ("$", leading blanks and a leading "+"
// ignored; empty or not a number: 0); closing the window otherwise keeps the computed amounts.
//
// Object names: "amount1Edit" .. "amount4Edit", "dayLabel", "acceptButton".
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;

namespace bw {

class TSweepsSpecialsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSweepsSpecialsDialog(QWidget* parent = nullptr);

  // Fills the boxes and the day line ("Calc For <day>;" on a show of several days, hidden when
  // empty) without showing the dialog.
  void ShowAmounts(const std::array<double, 4>& amounts, const QString& day_line);
  // The amounts as the boxes read now.
  std::array<double, 4> ReadAmounts() const;

  // ShowAmounts, then waits for "Accept": the amounts read back; the computed amounts when the
  // window was closed otherwise.
  std::array<double, 4> Ask(const std::array<double, 4>& amounts, const QString& day_line);

 private:
  std::array<QLineEdit*, 4> edits_{};
  QLabel* day_label_ = nullptr;
};

}  // namespace bw
