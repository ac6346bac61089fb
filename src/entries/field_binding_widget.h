// Thin data bindings: each ties one widget to one field of a table's current record. Load()
// shows the field; a change the user makes is written into the record buffer (the screen
// posts it). Programmatic changes to a widget are never written back.
//
// Before a user change is written the binding asks its host (the screen) whether the record may
// change now. The host may start editing the record then; when it refuses, the binding shows the
// record again, so a widget never claims a value the record does not hold.
#pragma once

#include <QObject>
#include <QString>
#include <QValidator>

#include <initializer_list>
#include <string>

#include "storage/table.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace bw {

class FieldBindingHost {
 public:
  virtual ~FieldBindingHost() = default;
  // True when the table is, or has now been put, in edit or insert state.
  virtual bool BeginFieldChange() = 0;
};

// Puts every letter typed or pasted in capitals.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

class FieldBinding : public QObject {
  Q_OBJECT
 public:
  const std::string& Field() const { return field_; }
  virtual QWidget* Widget() const = 0;
  // Shows the field of the current record (blank when the table stands on no record).
  virtual void Load() = 0;
  // Writes a value typed but not written yet (dates wait until their field is left). False when
  // the typed text cannot be stored in the field: nothing is written, the text stays on screen
  // and Problem() says why.
  virtual bool Commit() { return true; }
  virtual QString Problem() const { return {}; }

 signals:
  // The user changed the value and it was written (or, for dates, is waiting to be).
  void Changed();

 protected:
  FieldBinding(TTzDbf& table, std::string field, FieldBindingHost& host, QObject* parent);
  bool HasRecord() const;

  TTzDbf& table_;
  std::string field_;
  FieldBindingHost& host_;
};

// A character field in a line edit, at most the field's width. Written at every change.
class TextBinding : public FieldBinding {
  Q_OBJECT
 public:
  enum class Case { kAsTyped, kCapitals };
  TextBinding(TTzDbf& table, std::string field, QLineEdit* edit, FieldBindingHost& host,
              Case text_case = Case::kAsTyped);
  QWidget* Widget() const override;
  void Load() override;

 private:
  void Edited(const QString& text);
  QLineEdit* edit_;
};

// A date field typed as 99/99/9999 in the program's date format. Written when the field is left
// or Commit() is called, so that a date half typed is never judged.
class DateBinding : public FieldBinding {
  Q_OBJECT
 public:
  DateBinding(TTzDbf& table, std::string field, QLineEdit* edit, FieldBindingHost& host);
  QWidget* Widget() const override;
  void Load() override;
  bool Commit() override;
  QString Problem() const override { return problem_; }

 signals:
  // The field was left holding text that is no date.
  void Refused(const QString& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
  bool pending_ = false;
  QString problem_;
};

// A logical field in a check box. Written at every click.
class CheckBinding : public FieldBinding {
  Q_OBJECT
 public:
  CheckBinding(TTzDbf& table, std::string field, QCheckBox* box, FieldBindingHost& host);
  QWidget* Widget() const override;
  void Load() override;

 private:
  void Clicked(bool checked);
  QCheckBox* box_;
};

// Helpers shared with the screens that type dates and masks without a binding.
// True when a masked field shows no digit at all (nothing typed).
bool MaskHoldsNoDigit(const QString& display_text);
// The mask of a 99/99/9999 date: Qt's "0" is an optional digit in each place.
QString DateInputMask();
// The date as the date fields show it; "" for the empty date.
QString DateText(const tz::Date& date);
// Tab order through the widgets in the order given.
void SetTabOrderChain(std::initializer_list<QWidget*> widgets);

}  // namespace bw
