// Tools, "Calculator": a small window that is not modal, with the calculator's display, its
// keys and the paper tape of the last sums. Typing works as on the keys: digits, . or ,
// + - * / =, Enter (=), % , Backspace, Delete (clear entry) and Esc (clear).
#pragma once

#include <QWidget>

#include "tools/calculator.h"

class QLineEdit;
class QPlainTextEdit;

namespace bw {

class TCalculatorForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCalculatorForm(QWidget* parent = nullptr);

  // Shows the one calculator window of `owner` (made on first use) and brings it to the front.
  static TCalculatorForm* ShowWindow(QWidget* owner);

  const Calculator& Calc() const { return calc_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();

  Calculator calc_;
  QLineEdit* display_ = nullptr;
  QPlainTextEdit* tape_ = nullptr;
};

}  // namespace bw
