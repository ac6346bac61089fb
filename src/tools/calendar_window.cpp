/*
 * Builds the calendar window: a QCalendarWidget with ISO week numbers, a label describing the
 * selected date, and a copy row whose combo box picks the date form. Selection changes go to
 * ShowChosen, which rewrites the label and clears the copied note. The Copy button, Ctrl+C and
 * activating a date all go to CopyDate, which formats the selection with DateText at the combo's
 * index. The chosen form is stored in the user settings file and restored when the window is made.
 * GoToToday moves the highlight to today and runs at construction and on every ShowWindow.
 */
#include "tools/calendar_window.h"

#include <algorithm>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "tools/about_text.h"

namespace bw {

namespace {
// Key in the user settings file that holds the combo's index.
constexpr char kFormKey[] = "calendar/copyForm";
}

TCalendarForm::TCalendarForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("CalendarForm"));
  setWindowTitle(QStringLiteral("Calendar"));

  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("calendar"));
  calendar_->setFirstDayOfWeek(QLocale().firstDayOfWeek());
  calendar_->setGridVisible(true);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);

  chosen_ = new QLabel(this);
  chosen_->setObjectName(QStringLiteral("chosenDate"));
  chosen_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  copied_ = new QLabel(this);
  copied_->setObjectName(QStringLiteral("copiedNote"));

  form_ = new QComboBox(this);
  form_->setObjectName(QStringLiteral("copyForm"));
  form_->addItems(DateForms());
  // The stored index is clamped to the forms listed, so an out-of-range value still picks a form.
  // A missing or non-numeric value reads as 0.
  form_->setCurrentIndex(std::clamp(
      QSettings(UserSettingsFile(), QSettings::IniFormat).value(QLatin1String(kFormKey), 0).toInt(),
      0, form_->count() - 1));
  // Each change is stored at once, and the label is refreshed, which also clears a copied note
  // about the previous form.
  connect(form_, &QComboBox::currentIndexChanged, this, [this](int index) {
    QSettings(UserSettingsFile(), QSettings::IniFormat).setValue(QLatin1String(kFormKey), index);
    ShowChosen();
  });

  auto* today = new QPushButton(QStringLiteral("&Today"), this);
  today->setObjectName(QStringLiteral("todayButton"));
  auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
  copy->setObjectName(QStringLiteral("copyButton"));
  copy->setToolTip(QStringLiteral("Copy the chosen date to the clipboard (Ctrl+C)"));
  connect(today, &QPushButton::clicked, this, &TCalendarForm::GoToToday);
  connect(copy, &QPushButton::clicked, this, &TCalendarForm::CopyDate);
  connect(calendar_, &QCalendarWidget::selectionChanged, this, &TCalendarForm::ShowChosen);
  // Activating a date, by double click or Enter, copies it.
  connect(calendar_, &QCalendarWidget::activated, this, &TCalendarForm::CopyDate);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(today);
  buttons->addStretch();
  buttons->addWidget(new QLabel(QStringLiteral("Copy as"), this));
  buttons->addWidget(form_);
  buttons->addWidget(copy);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(calendar_, 1);
  layout->addWidget(chosen_);
  layout->addLayout(buttons);
  layout->addWidget(copied_);
  resize(440, 360);
  // Runs last because it needs the calendar and both labels to exist.
  GoToToday();
}

TCalendarForm* TCalendarForm::ShowWindow(QWidget* owner) {
  auto* form = owner->findChild<TCalendarForm*>(QString(), Qt::FindDirectChildrenOnly);
  if (form == nullptr) form = new TCalendarForm(owner);
  // Every show returns to today and marks it again, even when the window already existed with
  // another date selected.
  form->GoToToday();
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

// The order must match DateText's cases: index 0 is MM/DD/YYYY, 1 is the locale's long form and 2
// is ISO. Entry 1 is a sample date in the long form, so the combo shows how this locale writes it.
QStringList TCalendarForm::DateForms() {
  const QDate sample(2026, 3, 7);
  return {QStringLiteral("MM/DD/YYYY"), DateText(sample, 1), QStringLiteral("YYYY-MM-DD")};
}

QString TCalendarForm::DateText(const QDate& date, int form) {
  switch (form) {
    case 1:
      return QLocale().toString(date, QLocale::LongFormat);
    case 2:
      return date.toString(Qt::ISODate);
    // Index 0 and any index other than 1 or 2 give MM/DD/YYYY.
    default:
      return date.toString(QStringLiteral("MM/dd/yyyy"));
  }
}

QString TCalendarForm::CopyDate() {
  const QString text = DateText(calendar_->selectedDate(), form_->currentIndex());
  QApplication::clipboard()->setText(text);
  copied_->setText(QStringLiteral("Copied to the clipboard: ") + text);
  return text;
}

void TCalendarForm::GoToToday() {
  const QDate today = QDate::currentDate();
  // The previous mark is reset first; otherwise, after midnight, the day before would stay marked
  // beside today.
  if (marked_today_.isValid()) calendar_->setDateTextFormat(marked_today_, QTextCharFormat());
  QTextCharFormat mark;
  mark.setFontWeight(QFont::Bold);
  mark.setForeground(QColor(Qt::white));
  mark.setBackground(QColor(0x1f, 0x4f, 0xa3));
  mark.setToolTip(QStringLiteral("Today"));
  calendar_->setDateTextFormat(today, mark);
  marked_today_ = today;
  calendar_->setSelectedDate(today);
  calendar_->showToday();
  ShowChosen();
}

void TCalendarForm::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyDate();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TCalendarForm::ShowChosen() {
  const QDate date = calendar_->selectedDate();
  QString text = QLocale().toString(date, QLocale::LongFormat);
  // daysTo is signed and positive for dates after today. A date three days ahead shows "(in 3
  // days)", and one five days back shows "(5 days ago)".
  const qint64 days = QDate::currentDate().daysTo(date);
  if (days == 0)
    text += QStringLiteral("  (today)");
  else if (days == 1)
    text += QStringLiteral("  (tomorrow)");
  else if (days == -1)
    text += QStringLiteral("  (yesterday)");
  else
    text += days > 0 ? QStringLiteral("  (in %1 days)").arg(days)
                     : QStringLiteral("  (%1 days ago)").arg(-days);
  chosen_->setText(text);
  // Clearing the note keeps it from describing a date that is no longer selected.
  copied_->clear();
}

}  // namespace bw
