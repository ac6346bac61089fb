/*
 * Ties line edits and check boxes to fields of a TTzDbf table's current record. Each binding's
 * Load copies the field into its widget. A user signal (textEdited or clicked) first calls the
 * host's BeginFieldChange; when that is refused, the binding calls Load so the widget shows the
 * record again. Otherwise text and check bindings write the field at once and emit Changed. A date
 * binding only sets pending_ while the user types; Commit, run when the field loses focus or when
 * the screen calls it, parses the shown text and stores it. The free helpers for masks, date text
 * and tab order serve other screens too.
 */
#include "entries/field_binding_widget.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

#include "storage/dates.h"

namespace bw {

// Rewrites the text in place instead of rejecting it, so every input is Acceptable and ends up in
// capitals.
QValidator::State UpperCaseValidator::validate(QString& input, int& /*pos*/) const {
  input = input.toUpper();
  return Acceptable;
}

// Works on the display text, where unfilled mask places show as blanks; "  /  /    " holds no
// digit and so counts as nothing typed.
bool MaskHoldsNoDigit(const QString& display_text) {
  return std::none_of(display_text.begin(), display_text.end(),
                      [](QChar c) { return c.isDigit(); });
}

QString DateInputMask() {
  return QStringLiteral("00/00/0000");
}

QString DateText(const tz::Date& date) {
  return date.IsEmpty() ? QString() : QString::fromStdString(tz::FormatDate(date));
}

// Each widget is linked after the one before it; with fewer than two widgets nothing is set.
void SetTabOrderChain(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* w : widgets) {
    if (previous != nullptr) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// ---------------------------------------------------------------- FieldBinding

FieldBinding::FieldBinding(TTzDbf& table, std::string field, FieldBindingHost& host,
                           QObject* parent)
    : QObject(parent), table_(table), field_(std::move(field)), host_(host) {}

bool FieldBinding::HasRecord() const {
  // An inserted record may still have record number 0, so insert state counts as standing on a
  // record too.
  return table_.Active() && (table_.RecNo() != 0 || table_.State() == TDataSetState::dsInsert);
}

namespace {

// FieldNo is 1-based and returns 0 for an unknown field, hence the n - 1 index; a closed table or
// an unknown field gives the fallback.
int FieldWidth(const TTzDbf& table, const std::string& field, int fallback) {
  const int n = table.Active() ? table.FieldNo(field) : 0;
  return n == 0 ? fallback : table.Fields()[n - 1].length;
}

}  // namespace

// ---------------------------------------------------------------- TextBinding

TextBinding::TextBinding(TTzDbf& table, std::string field, QLineEdit* edit, FieldBindingHost& host,
                         Case text_case)
    : FieldBinding(table, std::move(field), host, edit), edit_(edit) {
  // The validator is parented to the edit, so Qt deletes it together with the edit.
  if (text_case == Case::kCapitals) edit_->setValidator(new UpperCaseValidator(edit_));
  // textEdited fires only for user edits, not for setText, so Load never writes back into the
  // record.
  connect(edit_, &QLineEdit::textEdited, this, &TextBinding::Edited);
}

QWidget* TextBinding::Widget() const {
  return edit_;
}

void TextBinding::Load() {
  // The width is known only once the table is open; a show may also change it.
  edit_->setMaxLength(FieldWidth(table_, field_, 32767));
  edit_->setText(HasRecord() ? QString::fromStdString(table_.GetFieldTrim(field_)) : QString());
  // Puts the cursor at the start so that the beginning of a long value is what shows.
  edit_->setCursorPosition(0);
}

void TextBinding::Edited(const QString& text) {
  if (!host_.BeginFieldChange()) {
    Load();
    return;
  }
  table_.SetFieldText(field_, text.toStdString());
  emit Changed();
}

// ---------------------------------------------------------------- DateBinding

DateBinding::DateBinding(TTzDbf& table, std::string field, QLineEdit* edit, FieldBindingHost& host)
    : FieldBinding(table, std::move(field), host, edit), edit_(edit) {
  edit_->setInputMask(DateInputMask());
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    if (!host_.BeginFieldChange()) {
      Load();
      return;
    }
    // Only marks the text as typed; a half-typed date would not parse, so judging waits for
    // Commit.
    pending_ = true;
    emit Changed();
  });
}

QWidget* DateBinding::Widget() const {
  return edit_;
}

void DateBinding::Load() {
  pending_ = false;
  problem_.clear();
  edit_->setText(HasRecord() ? DateText(table_.GetFieldDate(field_)) : QString());
}

bool DateBinding::Commit() {
  // Nothing was typed since the last Load or Commit, so there is nothing to check.
  if (!pending_) return true;
  const QString shown = edit_->displayText();
  tz::Date date;
  // A mask with no digit leaves date default-constructed, and that empty date is written, which
  // clears the field.
  if (!MaskHoldsNoDigit(shown)) {
    date = tz::ParseDate(shown.toStdString());
    if (date.IsEmpty()) {
      problem_ = QStringLiteral("'") + shown.trimmed() + QStringLiteral("' is not a valid date");
      // pending_ stays true, so the next Commit judges the same text again.
      return false;
    }
  }
  problem_.clear();
  // The record may have left edit state since the typing (a cancel): then there is nothing to
  // write into.
  if (table_.State() != TDataSetState::dsEdit && table_.State() != TDataSetState::dsInsert) {
    pending_ = false;
    return true;
  }
  table_.SetFieldDate(field_, date);
  pending_ = false;
  return true;
}

bool DateBinding::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or menu taking the focus for a moment is not leaving the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !Commit())
      emit Refused(problem_);
  }
  // The event is always passed on; the filter only watches for focus-out and never swallows it.
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- CheckBinding

CheckBinding::CheckBinding(TTzDbf& table, std::string field, QCheckBox* box, FieldBindingHost& host)
    : FieldBinding(table, std::move(field), host, box), box_(box) {
  connect(box_, &QCheckBox::clicked, this, &CheckBinding::Clicked);
}

QWidget* CheckBinding::Widget() const {
  return box_;
}

void CheckBinding::Load() {
  // With no record the box shows unchecked.
  box_->setChecked(HasRecord() && table_.GetFieldBool(field_));
}

void CheckBinding::Clicked(bool checked) {
  if (!host_.BeginFieldChange()) {
    Load();
    return;
  }
  table_.SetFieldBool(field_, checked);
  emit Changed();
}

}  // namespace bw
