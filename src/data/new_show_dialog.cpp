/*
 * Builds a masked date field with a calendar popup, and the new-show dialog that uses two of them.
 * TDateField keeps a line edit as the only holder of the date: the calendar reads it each time the
 * popup opens and writes back through SetDate, and every text change is re-emitted as TextChanged.
 * TNewShw resets every field in FormActivate on each show event. After that, its slots react to
 * edits: a club choice proposes a show number, and a first day or day count fills the last day and
 * the catalog labels. Okay packs the fields into a NewShowInfo for CreateNewShow and then closes
 * the dialog or moves focus according to the outcome, which Result() keeps.
 */
#include "data/new_show_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "data/settings.h"
#include "data/user_prompt.h"

#include <algorithm>

using namespace bw;

// ---------------------------------------------------------------- TDateField

TDateField::TDateField(const QString& object_name, QWidget* parent) : QWidget(parent) {
  setObjectName(object_name);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  edit_ = new QLineEdit(this);
  // The child names come from the widget's own object name, so "firstDayEdit" and "lastDayEdit"
  // get distinct children such as "firstDayEdit_text" and "lastDayEdit_calendar".
  edit_->setObjectName(object_name + QStringLiteral("_text"));
  // Digits only, the slashes put in as typed (as the entry screen's birth date takes them).
  edit_->setInputMask(QStringLiteral("00/00/0000"));
  ShowFormat();
  row->addWidget(edit_);

  calendar_button_ = new QToolButton(this);
  calendar_button_->setObjectName(object_name + QStringLiteral("_calendar"));
  calendar_button_->setText(QStringLiteral("..."));
  calendar_button_->setToolTip(QStringLiteral("Choose from a calendar"));
  // InstantPopup opens the menu on any click of the button, so the calendar shows at once without
  // a separate arrow.
  calendar_button_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(calendar_button_);
  auto* calendar = new QCalendarWidget(menu);
  // The calendar sits in a QWidgetAction so that it is the menu's only item. The menu is parented
  // to the button and the calendar to the menu, so Qt deletes both with the field.
  auto* holder = new QWidgetAction(menu);
  holder->setDefaultWidget(calendar);
  menu->addAction(holder);
  calendar_button_->setMenu(menu);
  row->addWidget(calendar_button_);

  // This is set once here and again on every aboutToShow below, so a locale or date-format change
  // made since the last opening shows in the calendar's first column.
  calendar->setFirstDayOfWeek(CalendarFirstDayOfWeek());
  connect(menu, &QMenu::aboutToShow, this, [this, calendar] {
    calendar->setFirstDayOfWeek(CalendarFirstDayOfWeek());
    // The calendar opens on the typed date; when the text gives no valid date it opens on today.
    const tz::Date d = Date();
    calendar->setSelectedDate(d.IsEmpty() ? QDate::currentDate() : QDate(d.year, d.month, d.day));
  });
  // A clicked date goes through SetDate, which sets the text and so emits textChanged and
  // TextChanged before the popup closes, exactly as typing would.
  connect(calendar, &QCalendarWidget::clicked, this, [this, menu](const QDate& chosen) {
    SetDate(tz::Date{chosen.year(), chosen.month(), chosen.day()});
    menu->close();
  });
  // QLineEdit emits textChanged for setText as well as for typing, so SetDate, SetText and
  // keystrokes all reach TNewShw through this one signal.
  connect(edit_, &QLineEdit::textChanged, this, &TDateField::TextChanged);
}

Qt::DayOfWeek TDateField::CalendarFirstDayOfWeek() {
  const QLocale locale;
  // The "C" locale of a system without a language set names no first day of its own (Qt says
  // Monday); the program's date format tells the secretary's habit then.
  if (locale.language() == QLocale::C)
    return tz::GetDateFormat() == tz::DateFormat::British ? Qt::Monday : Qt::Sunday;
  return locale.firstDayOfWeek();
}

void TDateField::ShowFormat() {
  // The input mask hides a placeholder: the format is the field's hint.
  edit_->setToolTip(tz::GetDateFormat() == tz::DateFormat::British ? QStringLiteral("dd/mm/yyyy")
                                                                   : QStringLiteral("mm/dd/yyyy"));
}

QString TDateField::Text() const {
  // The mask's slashes alone are no date.
  const QString text = edit_->text();
  // Any digit counts as content, so a half-typed "12//" is returned as it is and left for
  // ParseDate to turn into an empty date.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) ? text
                                                                                    : QString();
}

void TDateField::SetText(const QString& text) {
  edit_->setText(text);
}

tz::Date TDateField::Date() const {
  return tz::ParseDate(Text().trimmed().toStdString());
}

void TDateField::SetDate(const tz::Date& date) {
  // An empty date clears the field instead of formatting it. Either way the text changes and
  // TextChanged fires.
  edit_->setText(date.IsEmpty() ? QString() : QString::fromStdString(tz::FormatDate(date)));
}

// ---------------------------------------------------------------- TNewShw

TNewShw::TNewShw(Tdmod& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName(QStringLiteral("NewShw"));
  setWindowTitle(QStringLiteral("Enter New Show Info"));
  setModal(true);

  auto* grid = new QGridLayout;
  int row = 0;
  // The lambda captures grid and row by reference, so each call puts its label and field on the
  // next grid row. The label's buddy is the field, so clicking or activating the label focuses the
  // field.
  auto add_row = [&](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    ++row;
  };

  club_combo_ = new QComboBox(this);
  club_combo_->setObjectName(QStringLiteral("clubCombo"));
  add_row(QStringLiteral("Select Club "), club_combo_);

  show_number_edit_ = new QLineEdit(this);
  show_number_edit_->setObjectName(QStringLiteral("showNumberEdit"));
  show_number_edit_->setMaxLength(4);
  // The validator and the four-character limit keep typed numbers within 0..9999. ShowNumberExit
  // still converts the text with ReadWholeNumber.
  show_number_edit_->setValidator(new QIntValidator(0, 9999, show_number_edit_));
  show_number_edit_->setAlignment(Qt::AlignRight);
  show_number_edit_->setMaximumWidth(
      show_number_edit_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
  add_row(QStringLiteral("Next Show #"), show_number_edit_);

  first_day_ = new TDateField(QStringLiteral("firstDayEdit"), this);
  add_row(QStringLiteral("Enter First Day of Show"), first_day_);

  num_days_ = new QSpinBox(this);
  num_days_->setObjectName(QStringLiteral("numDaysSpin"));
  // The upper bound matches the four entries of day_labels_. FillDays writes day_labels_[i] for
  // every i below the spin value, so a larger maximum would index past the array.
  num_days_->setRange(1, 4);
  num_days_->setValue(1);
  add_row(QStringLiteral("Number of Days"), num_days_);

  last_day_ = new TDateField(QStringLiteral("lastDayEdit"), this);
  add_row(QStringLiteral("Enter Last Day of Show"), last_day_);

  auto* labels_row = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("dayLabel%1Edit").arg(i + 1));
    edit->setMaxLength(4);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 12);
    day_labels_[i] = edit;
    labels_row->addWidget(edit);
  }
  // The stretch keeps the label edits packed at the left when the later ones are hidden.
  labels_row->addStretch();
  auto* labels_box = new QWidget(this);
  auto* labels_column = new QVBoxLayout(labels_box);
  labels_column->setContentsMargins(0, 0, 0, 0);
  labels_column->addLayout(labels_row);
  auto* note = new QLabel(QStringLiteral("OR Specify Club Codes here for Cluster Shows"), this);
  note->setObjectName(QStringLiteral("clusterNote"));
  labels_column->addWidget(note);
  add_row(QStringLiteral("Catalog Labels"), labels_box);

  auto* okay = new QPushButton(QStringLiteral("Okay"), this);
  okay->setObjectName(QStringLiteral("okayButton"));
  okay->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okay);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(club_combo_, &QComboBox::currentIndexChanged, this, &TNewShw::ClubComboChange);
  // OkayButtonClick calls ShowNumberExit itself, so the typed number is used even when
  // editingFinished has not fired.
  connect(show_number_edit_, &QLineEdit::editingFinished, this, &TNewShw::ShowNumberExit);
  connect(first_day_, &TDateField::TextChanged, this, &TNewShw::FirstDayChange);
  connect(num_days_, &QSpinBox::valueChanged, this, &TNewShw::NumDaysChange);
  connect(okay, &QPushButton::clicked, this, &TNewShw::OkayButtonClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Hides labels two to four to match the spin's starting value of 1 before the dialog is first
  // shown.
  ShowDayLabels();
}

// The count uses isHidden rather than isVisible, so it follows the day count even while the dialog
// itself is not on screen.
int TNewShw::VisibleDayLabels() const {
  int visible = 0;
  for (QLineEdit* edit : day_labels_)
    if (!edit->isHidden()) ++visible;
  return visible;
}

// This runs on every show, so a dialog object that is reused starts from a clean form each time.
void TNewShw::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TNewShw::FormActivate() {
  // A default result, so that Result() after a Cancel does not report the previous Okay.
  result_ = NewShowResult{};
  {
    // clear() and addItems() would each emit currentIndexChanged with in-between text. The blocker
    // silences them, and ClubComboChange runs once below on the final selection.
    const QSignalBlocker quiet(club_combo_);
    club_combo_->clear();
    club_combo_->addItems(ReadClubSlots(SettingsFile(), ClubSlotReader::kClubScreens));
    club_combo_->setCurrentIndex(0);
  }
  ClubComboChange();
  // The date format may have changed in the preferences since the last show.
  first_day_->ShowFormat();
  last_day_->ShowFormat();
  // Nothing of the previous show stays: a quick Okay must not create a show under its dates.
  // Today is proposed as the first day.
  {
    // Blocked so that NumDaysChange does not run FillDays on the old first day. The labels are
    // cleared and re-hidden explicitly just below.
    const QSignalBlocker quiet_days(num_days_);
    num_days_->setValue(1);
  }
  last_day_->SetText(QString());
  for (QLineEdit* label : day_labels_) label->clear();
  ShowDayLabels();
  // SetDate fires TextChanged, which reaches FillDays; with one day, FillDays returns at once and
  // leaves the cleared fields blank.
  first_day_->SetDate(tz::Today());
  first_day_->Edit()->setFocus();
  // Selecting all means that typing a date replaces today's date instead of adding to it.
  first_day_->Edit()->selectAll();
}

void TNewShw::ClubComboChange() {
  // The proposal depends on the club ID text and the data module's show dates, and it overwrites
  // any number typed earlier.
  show_number_ = ProposedShowNumber(dm_.ShowDates(), club_combo_->currentText());
  show_number_edit_->setText(QString::number(show_number_));
}

void TNewShw::ShowNumberExit() {
  // The typed text replaces the proposed number. Okay calls this again, so the value used is
  // whatever the field holds at that moment.
  show_number_ = Tdmod::ReadWholeNumber(show_number_edit_->text());
}

void TNewShw::FirstDayChange() {
  FillDays();
}

void TNewShw::NumDaysChange() {
  ShowDayLabels();
  // Also filled here: choosing the days after the first day must not leave the last day and
  // labels blank.
  FillDays();
}

// This runs after either the first day or the day count changes, and in both cases it recomputes
// the last day and the labels.
void TNewShw::FillDays() {
  const int days = num_days_->value();
  const tz::Date first = first_day_->Date();
  // With one day, or without a valid first day, nothing is written, and the last day and labels
  // keep whatever they already held.
  if (days <= 1 || first.IsEmpty()) return;
  // The last day is counted in day numbers, so month ends roll over. For example, a first day of
  // 30 January with 3 days gives day numbers n, n+1, n+2, and so a last day of 1 February.
  last_day_->SetDate(tz::FromDayNumber(tz::ToDayNumber(first) + days - 1));
  const std::array<QString, 4> labels = DayLabelsFrom(first);
  // Only the first `days` labels are rewritten. Labels beyond that keep their earlier text and are
  // hidden by ShowDayLabels.
  for (int i = 0; i < days; ++i) day_labels_[i]->setText(labels[i]);
  ShowDayLabels();
}

void TNewShw::ShowDayLabels() {
  // A label is visible exactly when its index is below the spin value; for example, 2 days shows
  // labels one and two.
  for (int i = 0; i < 4; ++i) day_labels_[i]->setVisible(i < num_days_->value());
}

void TNewShw::OkayButtonClick() {
  // An empty first day means nothing is created: the dialog closes as a Cancel, and result_ stays
  // as FormActivate reset it.
  if (first_day_->Text().trimmed().isEmpty()) {
    reject();
    return;
  }
  ShowNumberExit();
  const tz::Date first = first_day_->Date();
  const tz::Date last = last_day_->Date();
  // An empty last-day field is allowed and passed on as an empty date. Only typed text that fails
  // to parse counts as invalid.
  if (first.IsEmpty() || (last.IsEmpty() && !last_day_->Text().trimmed().isEmpty())) {
    ShowPlainMessage(QStringLiteral("        Invalid date       "));
    (first.IsEmpty() ? first_day_ : last_day_)->Edit()->setFocus();
    return;
  }

  NewShowInfo info;
  // The combo lists the club slots in order from slot 1, so index 0 becomes club number 1.
  info.club_number = club_combo_->currentIndex() + 1;
  info.club_id = club_combo_->currentText();
  info.show_number = show_number_;
  info.first_day = first;
  info.num_days = num_days_->value();
  // All four label texts go into the info whatever the day count is; info.num_days says how many
  // of them apply.
  for (int i = 0; i < 4; ++i) info.day_labels[i] = day_labels_[i]->text();
  info.last_day = last;

  result_ = CreateNewShow(dm_, info);
  switch (result_.outcome) {
    case NewShowOutcome::kCreated:
      accept();
      break;
    // The show is left uncreated and the dialog keeps every typed value for a second try.
    case NewShowOutcome::kFileExists:
      // Stay open: another number or first day makes a new show.
      show_number_edit_->setFocus();
      break;
    case NewShowOutcome::kBadClubId:
      club_combo_->setFocus();
      break;
    // Both of these close the dialog as rejected. The caller can still tell the failure apart from
    // a Cancel through Result().
    case NewShowOutcome::kFolderError:
    case NewShowOutcome::kFailed:
      reject();
      break;
  }
}
