// Tools, "Calendar": a month calendar that is not modal. Weeks start on the locale's first day
// of the week, today is marked, and the chosen date is copied to the clipboard (button "Copy",
// Ctrl+C, or a double click) in the form picked beside the button.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QComboBox;
class QLabel;

namespace bw {

class TCalendarForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCalendarForm(QWidget* parent = nullptr);

  // Shows the one calendar window of `owner` (made on first use), back on today's month.
  static TCalendarForm* ShowWindow(QWidget* owner);

  // The forms a date can be copied in: "MM/DD/YYYY" as the program's date fields take it, the
  // locale's long form, and YYYY-MM-DD.
  static QStringList DateForms();
  static QString DateText(const QDate& date, int form);

  QCalendarWidget* Calendar() const { return calendar_; }
  // Copies the chosen date; returns the text copied.
  QString CopyDate();
  // Marks today (again: the program may run past midnight) and shows today's month.
  void GoToToday();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowChosen();

  QCalendarWidget* calendar_ = nullptr;
  QComboBox* form_ = nullptr;
  QLabel* chosen_ = nullptr;
  QLabel* copied_ = nullptr;
  QDate marked_today_;
};

}  // namespace bw
