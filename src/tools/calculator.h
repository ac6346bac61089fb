// The Tools calculator: a four-function desk calculator with a paper tape. Operations run in
// the order typed, as on a desk calculator ("2 + 3 * 4 =" gives 20). Every finished sum goes on
// the tape: each operand with the operator typed after it, then "=" and the result.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace bw {

class Calculator {
 public:
  // The tape keeps this many lines; older lines fall off the top.
  static constexpr int kTapeLines = 200;

  void Digit(int digit);  // 0..9
  void Point();
  // '+', '-', '*' or '/'.
  void Operator(QChar op);
  void Equals();
  // Percent of the pending operand: "200 + 10 %" adds 20; "50 * 10 %" gives 5.
  void Percent();
  void ToggleSign();
  void Backspace();
  void ClearEntry();
  // Clears the entry and the pending sum; the tape stays.
  void ClearAll();
  void ClearTape() { tape_.clear(); }

  // One typed character: digits, '.' or ',', + - * x / =, '%', 'c' (clear all). False when the
  // character means nothing here.
  bool Key(QChar key);

  // The number shown, or "Error" after a division by zero until the next clear or digit.
  QString Display() const;
  bool HasError() const { return error_; }
  const QStringList& Tape() const { return tape_; }

  // A value as the display shows it: up to 12 significant digits, no exponent for ordinary
  // sizes, no trailing zeros.
  static QString Format(double value);

 private:
  double EntryValue() const;
  void AddTape(const QString& text);
  void Apply(double operand);

  QString entry_;     // digits typed for the current operand ("" = none yet)
  double value_ = 0;  // the running result
  double shown_ = 0;  // what the display shows when no entry is typed
  QChar pending_;     // operator waiting for its second operand (null = none)
  bool error_ = false;
  bool has_value_ = false;  // a running result exists (after an operator)
  QStringList tape_;
};

}  // namespace bw
