// TNewShw: the new-show dialog "Enter New Show Info" of File New. Each time it is shown it fills
// the club list from the "ClubInfo" slots, selects the first club, proposes the next show number
// and puts the focus on the first day. "Okay" creates and opens the show (CreateNewShow) and
// closes the dialog; an empty first day closes it with nothing made.
//
// Object names: "clubCombo", "showNumberEdit", "firstDayEdit" (a TDateField, its text field
// "firstDayEdit_text"), "numDaysSpin", "lastDayEdit", "dayLabel1Edit" .. "dayLabel4Edit",
// "okayButton", "cancelButton".
#pragma once

#include <QDialog>
#include <QWidget>

#include <array>

#include "data/data_module.h"
#include "data/show_files.h"
#include "storage/dates.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

// A date typed in the program's short date form, with a calendar to pick from. Digits are typed
// into a 99/99/9999 mask; the text may be empty (no date).
class TDateField : public QWidget {
  Q_OBJECT
 public:
  explicit TDateField(const QString& object_name, QWidget* parent = nullptr);
  QString Text() const;
  void SetText(const QString& text);
  // The date the text gives (tz::ParseDate); empty for an empty or invalid text.
  tz::Date Date() const;
  void SetDate(const tz::Date& date);
  // Shows the date format in use as the field's hint.
  void ShowFormat();
  // The first column of the calendar: the locale's first day of the week.
  static Qt::DayOfWeek CalendarFirstDayOfWeek();
  QLineEdit* Edit() const { return edit_; }

 signals:
  void TextChanged();

 private:
  QLineEdit* edit_ = nullptr;
  QToolButton* calendar_button_ = nullptr;
};

class TNewShw : public QDialog {
  Q_OBJECT
 public:
  explicit TNewShw(bw::Tdmod& dm, QWidget* parent = nullptr);

  // Outcome of the last "Okay"; kFailed before any.
  const bw::NewShowResult& Result() const { return result_; }
  // The day labels shown (as many as days).
  int VisibleDayLabels() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void FormActivate();
  void ClubComboChange();
  void ShowNumberExit();
  void FirstDayChange();
  void NumDaysChange();
  void OkayButtonClick();

 private:
  void FillDays();
  void ShowDayLabels();

  bw::Tdmod& dm_;
  QComboBox* club_combo_ = nullptr;
  QLineEdit* show_number_edit_ = nullptr;
  TDateField* first_day_ = nullptr;
  QSpinBox* num_days_ = nullptr;
  TDateField* last_day_ = nullptr;
  std::array<QLineEdit*, 4> day_labels_{};
  int show_number_ = 1;
  bw::NewShowResult result_;
};
