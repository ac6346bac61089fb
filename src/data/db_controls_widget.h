// Data-aware controls: widgets that show one field of a table's current record and, while the
// table is in edit or insert state, write what the user types into the record buffer (the
// screen posts it). Outside edit and insert state they only show.
//
// The maintenance screen (maintenance_form.h) calls LoadFromRecord after every move and state
// change and SetEditing when the state changes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <string>

#include "storage/table.h"

namespace bw {

class TDbControl {
 public:
  virtual ~TDbControl() = default;
  // Shows the field of the current record (blank when there is none).
  virtual void LoadFromRecord() = 0;
  // Typing is taken only while `editing`.
  virtual void SetEditing(bool editing) = 0;
  virtual QWidget* Widget() = 0;
  // Hands text still being typed to the record buffer (before a post).
  virtual void CommitTyping() {}
  const std::string& FieldName() const { return field_; }

 protected:
  TDbControl(TTzDbf& table, std::string field) : table_(table), field_(std::move(field)) {}
  bool TableEditing() const;
  TTzDbf& table_;
  std::string field_;
};

// A text field; at most the field's width in characters.
class TDbEdit : public QLineEdit, public TDbControl {
  Q_OBJECT
 public:
  TDbEdit(TTzDbf& table, std::string field, QWidget* parent);
  // Letters typed are put in capitals (codes stored in capitals).
  void SetUpperCase(bool on) { upper_ = on; }
  void LoadFromRecord() override;
  void SetEditing(bool editing) override;
  QWidget* Widget() override { return this; }

 private:
  void Typed(const QString& text);
  bool upper_ = false;
};

// A date field, shown in the program's date format. What is typed reaches the record when the
// field is left (or the record saved), so a half-typed date is never read as an invalid one.
class TDbDateEdit : public QLineEdit, public TDbControl {
  Q_OBJECT
 public:
  TDbDateEdit(TTzDbf& table, std::string field, QWidget* parent);
  void LoadFromRecord() override;
  void SetEditing(bool editing) override;
  void CommitTyping() override;
  QWidget* Widget() override { return this; }

 private:
  bool typed_ = false;
};

// A drop-down list of fixed choices. A stored value that is not among the choices is shown as an
// extra first choice, so that editing a record never changes a field the user did not touch.
class TDbComboBox : public QComboBox, public TDbControl {
  Q_OBJECT
 public:
  TDbComboBox(TTzDbf& table, std::string field, QWidget* parent);
  void SetChoices(const QStringList& choices);
  void LoadFromRecord() override;
  void SetEditing(bool editing) override;
  QWidget* Widget() override { return this; }

 private:
  void Chosen(int index);
  QStringList choices_;
  bool loading_ = false;
};

// A logical field.
class TDbCheckBox : public QCheckBox, public TDbControl {
  Q_OBJECT
 public:
  TDbCheckBox(TTzDbf& table, std::string field, const QString& caption, QWidget* parent);
  void LoadFromRecord() override;
  void SetEditing(bool editing) override;
  QWidget* Widget() override { return this; }

 private:
  bool loading_ = false;
};

}  // namespace bw
