// Data-aware controls.
#include "data/db_controls_widget.h"

#include "data/maintenance.h"
#include "storage/dates.h"

#include <algorithm>

namespace bw {

bool TDbControl::TableEditing() const {
  // The controls write to the record buffer only when this is true: an active table in edit or
  // insert state.
  return table_.Active() &&
         (table_.State() == TDataSetState::dsEdit || table_.State() == TDataSetState::dsInsert);
}

// ---- TDbEdit ----

TDbEdit::TDbEdit(TTzDbf& table, std::string field, QWidget* parent)
    : QLineEdit(parent), TDbControl(table, std::move(field)) {
  setObjectName(QString::fromStdString(field_) + QStringLiteral("Edit"));
  const int width = FieldWidth(table_, field_);
  if (width > 0) setMaxLength(width);
  // Wide enough to show a short field whole; long ones stretch with the window.
  if (width > 0) setMinimumWidth(fontMetrics().averageCharWidth() * (std::min(width, 30) + 3));
  // The control stays read-only until SetEditing(true). textEdited fires only for user typing, not
  // for setText, so loading a record never writes it back.
  setReadOnly(true);
  connect(this, &QLineEdit::textEdited, this, &TDbEdit::Typed);
}

void TDbEdit::LoadFromRecord() {
  if (!table_.Active() || table_.FieldNo(field_) == 0) {
    clear();
    return;
  }
  const int width = FieldWidth(table_, field_);
  // The length limit is read again on every load, so it follows the structure of the table that is
  // open now.
  if (width > 0 && maxLength() != width) setMaxLength(width);
  const int n = table_.FieldNo(field_);
  const char type = table_.Fields()[n - 1].type;
  const QString text = QString::fromStdString(table_.GetFieldText(field_));
  // Numeric and float fields are stored right-aligned, so they are trimmed at both ends; other
  // types lose only trailing blanks.
  setText(type == 'N' || type == 'F' ? text.trimmed()
                                     : QString::fromStdString(table_.GetFieldTrim(field_)));
  setCursorPosition(0);
}

void TDbEdit::SetEditing(bool editing) {
  setReadOnly(!editing);
}

void TDbEdit::Typed(const QString& text) {
  QString value = text;
  // Upper-casing through setText would move the cursor to the end, so its position is saved and
  // restored. setText does not emit textEdited, so Typed is not entered again.
  if (upper_ && value != value.toUpper()) {
    const int at = cursorPosition();
    value = value.toUpper();
    setText(value);
    setCursorPosition(at);
  }
  if (TableEditing()) table_.SetFieldText(field_, value.toStdString());
}

// ---- TDbDateEdit ----

TDbDateEdit::TDbDateEdit(TTzDbf& table, std::string field, QWidget* parent)
    : QLineEdit(parent), TDbControl(table, std::move(field)) {
  setObjectName(QString::fromStdString(field_) + QStringLiteral("Edit"));
  setMaxLength(10);
  setMinimumWidth(fontMetrics().averageCharWidth() * 13);
  setReadOnly(true);
  // typed_ marks user edits since the last load, so leaving an untouched field writes nothing.
  connect(this, &QLineEdit::textEdited, this, [this] { typed_ = true; });
  connect(this, &QLineEdit::editingFinished, this, &TDbDateEdit::CommitTyping);
}

void TDbDateEdit::LoadFromRecord() {
  // Cleared so that a later editingFinished does not write the freshly loaded text back to the
  // record.
  typed_ = false;
  if (!table_.Active() || table_.FieldNo(field_) == 0) {
    clear();
    return;
  }
  const tz::Date date = table_.GetFieldDate(field_);
  setText(date.IsEmpty() ? QString() : QString::fromStdString(tz::FormatDate(date)));
}

void TDbDateEdit::SetEditing(bool editing) {
  setReadOnly(!editing);
}

void TDbDateEdit::CommitTyping() {
  if (!typed_ || !TableEditing()) return;
  typed_ = false;
  // After the typed text goes into the field, the date is read back and reformatted. The box then
  // shows what was stored, and stays blank when the field holds no date.
  table_.SetFieldText(field_, text().toStdString());
  const tz::Date date = table_.GetFieldDate(field_);
  setText(date.IsEmpty() ? QString() : QString::fromStdString(tz::FormatDate(date)));
}

// ---- TDbComboBox ----

TDbComboBox::TDbComboBox(TTzDbf& table, std::string field, QWidget* parent)
    : QComboBox(parent), TDbControl(table, std::move(field)) {
  setObjectName(QString::fromStdString(field_) + QStringLiteral("Combo"));
  setEditable(false);
  connect(this, &QComboBox::activated, this, &TDbComboBox::Chosen);
}

// Replaces the list and rebuilds it at once, keeping the current record's value selected.
void TDbComboBox::SetChoices(const QStringList& choices) {
  choices_ = choices;
  LoadFromRecord();
}

void TDbComboBox::LoadFromRecord() {
  // loading_ stops Chosen from writing while the list is rebuilt.
  loading_ = true;
  clear();
  addItems(choices_);
  QString value;
  if (table_.Active() && table_.FieldNo(field_) != 0)
    value = QString::fromStdString(table_.GetFieldTrim(field_));
  int at = findText(value, Qt::MatchExactly);
  // A stored value missing from the choices is added as the first item. A blank stored value that
  // is not in the list leaves no item selected (index -1).
  if (at < 0 && !value.isEmpty()) {
    insertItem(0, value);
    at = 0;
  }
  setCurrentIndex(at);
  loading_ = false;
}

void TDbComboBox::SetEditing(bool editing) {
  // A record marked deleted is shown greyed, also while it is being edited.
  setEnabled(editing && !(table_.Active() && table_.Deleted()));
}

void TDbComboBox::Chosen(int index) {
  if (loading_ || index < 0 || !TableEditing()) return;
  table_.SetFieldText(field_, itemText(index).toStdString());
}

// ---- TDbCheckBox ----

TDbCheckBox::TDbCheckBox(TTzDbf& table, std::string field, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), TDbControl(table, std::move(field)) {
  setObjectName(QString::fromStdString(field_) + QStringLiteral("Check"));
  // toggled also fires for setChecked, so loading_ keeps LoadFromRecord from writing. Outside edit
  // state the handler reloads the stored value, which undoes the click.
  connect(this, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    if (!TableEditing()) {
      // Outside edit state a click changes nothing.
      LoadFromRecord();
      return;
    }
    table_.SetFieldBool(field_, on);
  });
}

void TDbCheckBox::LoadFromRecord() {
  loading_ = true;
  // No table, a missing field or a false value all show unchecked.
  setChecked(table_.Active() && table_.FieldNo(field_) != 0 && table_.GetFieldBool(field_));
  loading_ = false;
}

void TDbCheckBox::SetEditing(bool editing) {
  (void)editing;  // clicks outside edit state are undone in the toggled handler
}

}  // namespace bw
