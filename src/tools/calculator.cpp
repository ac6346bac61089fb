/*
 * Implements the desk calculator's state: each key method either edits the typed entry text or
 * folds it into the running result, and Display and Tape report that state for the window to draw.
 * Typed characters collect in entry_ until an operator or "=" turns them into a number through
 * EntryValue. Apply then combines that number with value_ using the pending operator, so sums run
 * strictly left to right. shown_ is what the display falls back to whenever nothing is typed, and
 * error_ stops the arithmetic until a clear, a digit or a point.
 */
#include "tools/calculator.h"

#include <cmath>

namespace bw {

namespace {
// The three typed ASCII operators get their printed multiplication, division and minus signs on
// the tape; '+' passes through unchanged.
QString OperatorSign(QChar op) {
  if (op == u'*') return QStringLiteral("\u00d7");
  if (op == u'/') return QStringLiteral("\u00f7");
  if (op == u'-') return QStringLiteral("\u2212");
  return QString(op);
}
}  // namespace

QString Calculator::Format(double value) {
  // Zero is returned directly, so a negative zero never shows as "-0".
  if (value == 0) return QStringLiteral("0");  // also -0
  QString text = QString::number(value, 'g', 12);
  // 'g' with 12 significant digits uses an exponent for some ordinary sizes. For example, 2.5e-5
  // gives "2.5e-05"; since 1e-6 <= 2.5e-5 < 1e15, it is redone in fixed form as "0.000025000000",
  // which the stripping below cuts to "0.000025".
  if (text.contains(u'e')) {
    // Exponent only for very large or very small values.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-6 && magnitude < 1e15) text = QString::number(value, 'f', 12);
  }
  // No trailing zeros, in the mantissa of an exponent form too.
  const qsizetype e = text.indexOf(u'e');
  QString mantissa = e < 0 ? text : text.left(e);
  // Zeros are stripped only after a point, so "100" keeps its zeros while "12.500000000000"
  // becomes "12.5".
  if (mantissa.contains(u'.')) {
    while (mantissa.endsWith(u'0')) mantissa.chop(1);
    if (mantissa.endsWith(u'.')) mantissa.chop(1);
  }
  return e < 0 ? mantissa : mantissa + text.mid(e);
}

void Calculator::Digit(int digit) {
  if (digit < 0 || digit > 9) return;
  // After an error, a digit starts a fresh sum instead of being ignored.
  if (error_) ClearAll();
  // A lone "0" is replaced rather than extended, so typing 5 gives "5" and not "05". A "-0" keeps
  // its sign, so 5 after it gives "-5".
  if (entry_ == QStringLiteral("0")) entry_.clear();
  if (entry_ == QStringLiteral("-0")) entry_ = QStringLiteral("-");
  // Enough digits for what the display can show.
  if (entry_.size() >= 16) return;
  entry_ += QChar(u'0' + digit);
}

void Calculator::Point() {
  if (error_) ClearAll();
  if (entry_.contains(u'.')) return;
  // A point on an empty entry or a bare sign gets a leading zero: "" becomes "0." and "-" becomes
  // "-0.".
  if (entry_.isEmpty() || entry_ == QStringLiteral("-")) entry_ += u'0';
  entry_ += u'.';
}

double Calculator::EntryValue() const {
  // With nothing typed, the displayed value is the operand, so an operator pressed right after "="
  // continues from the result.
  if (entry_.isEmpty()) return shown_;
  if (entry_ == QStringLiteral("-")) return 0;
  return entry_.toDouble();
}

void Calculator::AddTape(const QString& text) {
  tape_.append(text);
  while (tape_.size() > kTapeLines) tape_.removeFirst();
}

void Calculator::Apply(double operand) {
  // The first operand of a sum, or any operand with no operator waiting, simply becomes the
  // running result.
  if (!has_value_ || pending_.isNull()) {
    value_ = operand;
    return;
  }
  switch (pending_.unicode()) {
    case u'+':
      value_ += operand;
      break;
    case u'-':
      value_ -= operand;
      break;
    case u'*':
      value_ *= operand;
      break;
    case u'/':
      // Division by zero sets the error and leaves value_ as it was.
      if (operand == 0) {
        error_ = true;
        return;
      }
      value_ /= operand;
      break;
    default:
      break;
  }
  // Overflow to infinity from +, - or * counts as an error too.
  if (!std::isfinite(value_)) error_ = true;
}

void Calculator::Operator(QChar op) {
  if (error_) return;
  if (op != u'+' && op != u'-' && op != u'*' && op != u'/') return;
  // A second operator in a row only replaces the first.
  if (entry_.isEmpty() && has_value_ && !pending_.isNull()) {
    pending_ = op;
    if (!tape_.isEmpty()) tape_.last() = tape_.last().chopped(1) + OperatorSign(op);
    return;
  }
  const double operand = EntryValue();
  // The operand goes on the tape before Apply runs, so a failing step still shows what was typed
  // above "= Error".
  AddTape(Format(operand) + u' ' + OperatorSign(op));
  Apply(operand);
  entry_.clear();
  if (error_) {
    AddTape(QStringLiteral("= Error"));
    return;
  }
  // Traced for "2 + 3 * 4 =": the '+' makes value_ 2, the '*' makes it 5, and Equals then gives
  // 20.
  has_value_ = true;
  pending_ = op;
  shown_ = value_;
}

void Calculator::Equals() {
  if (error_) return;
  if (pending_.isNull()) {
    // Nothing to work out: the number typed stays shown, and the next digit starts anew.
    shown_ = EntryValue();
    entry_.clear();
    return;
  }
  const double operand = EntryValue();
  AddTape(Format(operand) + QStringLiteral(" ="));
  Apply(operand);
  entry_.clear();
  // With no operator pending and no running value, the next operator starts a new sum from shown_
  // through EntryValue.
  pending_ = QChar();
  has_value_ = false;
  if (error_) {
    AddTape(QStringLiteral("= Error"));
    return;
  }
  AddTape(QStringLiteral("= ") + Format(value_));
  AddTape(QString());  // a blank line between sums
  shown_ = value_;
}

void Calculator::Percent() {
  if (error_) return;
  const double operand = EntryValue();
  // Without + or −, the percent only divides: 10 % is 0.1, so "50 * 10 % =" gives 5.
  double result = operand / 100;
  // With + or -, the percent is of the running result: "200 + 10 %" is 200 + 20.
  if (has_value_ && (pending_ == u'+' || pending_ == u'-')) result = value_ * operand / 100;
  // The result replaces the entry text, so the next operator or "=" reads it as the operand.
  entry_ = Format(result);
}

void Calculator::ToggleSign() {
  if (error_) return;
  // With nothing typed, the sign applies to the displayed value, which is copied into the entry as
  // text. Toggling "0" gives "-0", and Digit later continues that as "-".
  if (entry_.isEmpty()) entry_ = Format(shown_);
  entry_ = entry_.startsWith(u'-') ? entry_.mid(1) : u'-' + entry_;
}

void Calculator::Backspace() {
  if (error_) {
    ClearAll();
    return;
  }
  entry_.chop(1);
  // A bare sign left behind is cleared, so the display falls back to shown_.
  if (entry_ == QStringLiteral("-")) entry_.clear();
}

void Calculator::ClearEntry() {
  if (error_) {
    ClearAll();
    return;
  }
  entry_.clear();
  // Only the current entry goes, and the display reads 0. The running value and the pending
  // operator stay, so a new number continues the sum.
  shown_ = 0;
}

void Calculator::ClearAll() {
  entry_.clear();
  value_ = shown_ = 0;
  pending_ = QChar();
  has_value_ = false;
  error_ = false;
}

bool Calculator::Key(QChar key) {
  // isDigit also accepts digits of other scripts; digitValue gives their 0..9 value, and Digit
  // ignores anything outside that range.
  if (key.isDigit()) {
    Digit(key.digitValue());
  } else if (key == u'.' || key == u',') {
    Point();
  } else if (key == u'+' || key == u'-' || key == u'*' || key == u'/') {
    Operator(key);
  } else if (key == u'x' || key == u'X') {
    Operator(u'*');
  } else if (key == u'=') {
    Equals();
  } else if (key == u'%') {
    Percent();
  } else if (key == u'c' || key == u'C') {
    ClearAll();
  } else {
    return false;
  }
  return true;
}

QString Calculator::Display() const {
  if (error_) return QStringLiteral("Error");
  // A typed entry is shown exactly as typed, so "3." keeps its point until an operator or "=".
  if (entry_.isEmpty()) return Format(shown_);
  return entry_;
}

}  // namespace bw
