/*
 * Builds the calculator window around one Calculator: a read-only display, a grid of push buttons
 * and a read-only paper-tape view. Every button click and every handled key press calls one
 * Calculator method and then Refresh. Refresh copies Display() into the display and the
 * right-justified Tape() lines into the tape view. The buttons, display and tape take no focus, so
 * the keyboard always reaches this window's keyPressEvent. ShowWindow keeps one such window per
 * owner.
 */
#include "tools/calculator_window.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

namespace bw {

namespace {
// Each tape line is padded on the left to this many characters; longer lines are left as they are.
constexpr int kTapeWidth = 22;
}  // namespace

TCalculatorForm::TCalculatorForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("CalculatorForm"));
  setWindowTitle(QStringLiteral("Calculator"));

  display_ = new QLineEdit(this);
  display_->setObjectName(QStringLiteral("display"));
  display_->setReadOnly(true);
  display_->setAlignment(Qt::AlignRight);
  display_->setFocusPolicy(Qt::NoFocus);
  QFont big = display_->font();
  // The display font is 1.6 times the default size.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  display_->setFont(big);

  auto* keys = new QGridLayout;
  // Makes one button at the given grid cell, spanning `width` columns. Its click runs `act` and
  // then Refresh, so no action has to redraw anything itself.
  auto add = [this, keys](const QString& caption, const char* name, int row, int column,
                          std::function<void()> act, int width = 1) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);  // the keyboard goes to the window
    button->setMinimumSize(44, 34);
    keys->addWidget(button, row, column, 1, width);
    connect(button, &QPushButton::clicked, this, [this, act] {
      act();
      Refresh();
    });
  };
  add(QStringLiteral("C"), "keyClear", 0, 0, [this] { calc_.ClearAll(); });
  add(QStringLiteral("CE"), "keyClearEntry", 0, 1, [this] { calc_.ClearEntry(); });
  add(QStringLiteral("\u232b"), "keyBackspace", 0, 2, [this] { calc_.Backspace(); });
  add(QStringLiteral("\u00f7"), "keyDivide", 0, 3, [this] { calc_.Operator(u'/'); });
  const char* digit_names[] = {"key0", "key1", "key2", "key3", "key4",
                               "key5", "key6", "key7", "key8", "key9"};
  // Digits fill rows 3 up to 1: d=1 lands at row 3, column 0, and d=9 at row 1, column 2, which
  // puts 7 8 9 on the top row.
  for (int d = 1; d <= 9; ++d)
    add(QString::number(d), digit_names[d], 3 - (d - 1) / 3, (d - 1) % 3,
        [this, d] { calc_.Digit(d); });
  add(QStringLiteral("\u00d7"), "keyMultiply", 1, 3, [this] { calc_.Operator(u'*'); });
  add(QStringLiteral("\u2212"), "keyMinus", 2, 3, [this] { calc_.Operator(u'-'); });
  add(QStringLiteral("+"), "keyPlus", 3, 3, [this] { calc_.Operator(u'+'); });
  add(QStringLiteral("\u00b1"), "keySign", 4, 0, [this] { calc_.ToggleSign(); });
  add(QStringLiteral("0"), "key0", 4, 1, [this] { calc_.Digit(0); });
  add(QStringLiteral("."), "keyPoint", 4, 2, [this] { calc_.Point(); });
  add(QStringLiteral("="), "keyEquals", 4, 3, [this] { calc_.Equals(); });
  add(QStringLiteral("%"), "keyPercent", 5, 0, [this] { calc_.Percent(); });
  // Copies the display text, including "Error", not the running value.
  add(QStringLiteral("Copy"), "keyCopy", 5, 1,
      [this] { QApplication::clipboard()->setText(calc_.Display()); });
  // Clear Tape spans columns 2 and 3 of the bottom row.
  add(
      QStringLiteral("Clear Tape"), "keyClearTape", 5, 2, [this] { calc_.ClearTape(); }, 2);

  tape_ = new QPlainTextEdit(this);
  tape_->setObjectName(QStringLiteral("tape"));
  tape_->setReadOnly(true);
  tape_->setFocusPolicy(Qt::NoFocus);
  tape_->setMinimumWidth(170);
  tape_->setToolTip(QStringLiteral("Paper tape: the last sums"));
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setStyleHint(QFont::Monospace);
  // A monospace font makes the right-justified lines line up digit by digit.
  tape_->setFont(mono);

  auto* left = new QVBoxLayout;
  left->addWidget(display_);
  left->addLayout(keys);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(tape_, 1);
  // StrongFocus lets the window itself hold keyboard focus, since none of its children take it.
  setFocusPolicy(Qt::StrongFocus);
  resize(460, 300);
  Refresh();
}

TCalculatorForm* TCalculatorForm::ShowWindow(QWidget* owner) {
  // Only direct children are searched, so a window made here for an owner is found again on every
  // later call.
  auto* form = owner->findChild<TCalculatorForm*>(QString(), Qt::FindDirectChildrenOnly);
  if (form == nullptr) form = new TCalculatorForm(owner);
  form->show();
  form->raise();
  form->activateWindow();
  // Focus is set so that typing goes straight to the calculator.
  form->setFocus();
  return form;
}

void TCalculatorForm::keyPressEvent(QKeyEvent* event) {
  // Enter, Backspace, Delete and Esc go to their methods; every other key goes through
  // Calculator::Key.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      calc_.Equals();
      break;
    case Qt::Key_Backspace:
      calc_.Backspace();
      break;
    case Qt::Key_Delete:
      calc_.ClearEntry();
      break;
    case Qt::Key_Escape:
      calc_.ClearAll();
      break;
    default:
      // Copy returns before Refresh because it changes no state.
      if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(calc_.Display());
        return;
      }
      // Keys without exactly one character, or that Key rejects, go to QWidget's handler, which
      // ignores them so they pass on to the parent instead of being swallowed.
      if (event->text().size() != 1 || !calc_.Key(event->text()[0])) {
        QWidget::keyPressEvent(event);
        return;
      }
  }
  Refresh();
}

void TCalculatorForm::Refresh() {
  display_->setText(calc_.Display());
  // Numbers line up on the right, as on an adding machine's paper roll.
  QStringList lines;
  for (const QString& line : calc_.Tape()) lines.append(line.rightJustified(kTapeWidth));
  const QString text = lines.join(u'\n');
  // Rewriting only on a change keeps the user's scroll position otherwise. After a change, the
  // view scrolls to the bottom, where the newest sum is.
  if (tape_->toPlainText() != text) {
    tape_->setPlainText(text);
    tape_->verticalScrollBar()->setValue(tape_->verticalScrollBar()->maximum());
  }
}

}  // namespace bw
