// The judge assignments screen.
#include "reference/judge_assign_form.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <exception>

#include "data/data_module.h"
#include "data/user_prompt.h"

namespace bw {

namespace {

// Auto-default is off, so Enter in the combo or the lists does not press a button of this dialog.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// Plain-text format, so judge lines, club names and captions are shown literally and never read as
// rich text.
QLabel* Plain(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

const QString kClassCaption = QStringLiteral("Class Assignments for Highlighted Judge");
const QString kCheckCaption = QStringLiteral("Check-off Classes for Highlighted Judge");

}  // namespace

TJudgeAssignForm::TJudgeAssignForm(Tdmod& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), data_(dm) {
  setObjectName(QStringLiteral("TJudgeAssignForm"));
  setWindowTitle(QStringLiteral("Judge Assigments "));
  setModal(true);
  BuildWindow();
  // A load that throws is reported by Guard and leaves loaded_ false; the window then opens with
  // no day tabs and every data button disabled.
  Guard([&] { loaded_ = data_.Load(); });
  if (loaded_) {
    show_info_->setText(QStringLiteral("Club: ") + data_.ClubId() + QStringLiteral("    Show #: ") +
                        QString::number(data_.ShowNumber()));
    // One tab per show day: tab index i stands for day i + 1.
    for (int d = 1; d <= data_.NumDays(); ++d) day_tabs_->addTab(QStringLiteral("Day %1").arg(d));
    Guard([&] { SelectDay(1); });
  }
  // Runs even when loading failed, so the buttons follow loaded_.
  SetMode(Mode::kBrowse);
  resize(820, 560);
}

void TJudgeAssignForm::Execute(Tdmod& dm, QWidget* parent) {
  TJudgeAssignForm form(dm, parent);
  form.exec();
}

// Only std::exception and its subclasses are caught and shown; the dialog stays open in whatever
// mode the command had reached.
void TJudgeAssignForm::Guard(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    MessageDlg(QString(), QStringLiteral("H"), QString::fromStdString(e.what()), QString());
  }
}

void TJudgeAssignForm::BuildWindow() {
  auto* main = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  main->setMenuBar(menu_bar);
  QMenu* tasks = menu_bar->addMenu(QStringLiteral("&Tasks"));
  connect(tasks->addAction(QStringLiteral("Add Judge")), &QAction::triggered, this,
          [this] { Guard([&] { AddJudgeClick(); }); });
  connect(tasks->addAction(QStringLiteral("Add/Change Classes")), &QAction::triggered, this,
          [this] { Guard([&] { ChangeClassesClick(); }); });
  connect(tasks->addAction(QStringLiteral("Confirm Sort Keys")), &QAction::triggered, this,
          [this] { Guard([&] { ConfirmSortKeysClick(); }); });
  // Object names are the captions without blanks or slashes: "AddJudge", "AddChangeClasses",
  // "ConfirmSortKeys".
  for (QAction* a : tasks->actions()) a->setObjectName(a->text().remove(u' ').remove(u'/'));

  auto* info_box = new QGroupBox(QStringLiteral("Current Show Info"), this);
  auto* info_layout = new QHBoxLayout(info_box);
  show_info_ = Plain(QString(), info_box);
  show_info_->setObjectName(QStringLiteral("showInfo"));
  info_layout->addWidget(show_info_);
  auto* instructions = Plain(
      QStringLiteral("You must specify a judge for each Class in your Show.  The steps are:  Add "
                     "Judge then select the Name then click Okay, then do Add/Change Classes then "
                     "Save after selecting the classes."),
      info_box);
  instructions->setWordWrap(true);
  info_layout->addWidget(instructions, 1);
  main->addWidget(info_box);

  day_tabs_ = new QTabBar(this);
  day_tabs_->setObjectName(QStringLiteral("dayTabs"));
  connect(day_tabs_, &QTabBar::currentChanged, this, [this](int index) {
    // Index -1, which means no tabs, is skipped. So is a tab that already matches day_.
    if (index >= 0 && index + 1 != day_) Guard([&] { SelectDay(index + 1); });
  });
  main->addWidget(day_tabs_);
  date_label_ = Plain(QString(), this);
  date_label_->setObjectName(QStringLiteral("showDateLabel"));
  main->addWidget(date_label_);

  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::Monospace);
  main->addWidget(Plain(QStringLiteral("Assigned Judges for this Show"), this));
  judge_list_ = new QListWidget(this);
  judge_list_->setObjectName(QStringLiteral("judgeList"));
  judge_list_->setFont(fixed);
  connect(judge_list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row changes outside browse mode are ignored.
    if (mode_ == Mode::kBrowse && row >= 0) Guard([&] { HighlightJudge(row); });
  });
  main->addWidget(judge_list_, 1);

  chooser_ = new QWidget(this);
  auto* chooser_layout = new QGridLayout(chooser_);
  chooser_layout->setContentsMargins(0, 0, 0, 0);
  chooser_layout->addWidget(Plain(QStringLiteral("Select the New Judge"), chooser_), 0, 0);
  judge_combo_ = new QComboBox(chooser_);
  judge_combo_->setObjectName(QStringLiteral("judgeCombo"));
  judge_combo_->setFont(fixed);
  chooser_layout->addWidget(judge_combo_, 0, 1);
  QPushButton* okay = Button(QStringLiteral("Okay"), "okayButton", chooser_);
  QPushButton* cancel = Button(QStringLiteral("Cancel"), "cancelChoiceButton", chooser_);
  connect(okay, &QPushButton::clicked, this, [this] { Guard([&] { OkayClick(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { Guard([&] { CancelChoiceClick(); }); });
  chooser_layout->addWidget(okay, 0, 2);
  chooser_layout->addWidget(cancel, 0, 3);
  chooser_layout->addWidget(
      Plain(QStringLiteral("If your Judge is not in the list, Close this window and enter their "
                           "info in the Judges Database first."),
            chooser_),
      1, 0, 1, 4);
  chooser_layout->setColumnStretch(1, 1);
  main->addWidget(chooser_);

  class_caption_ = Plain(kClassCaption, this);
  class_caption_->setObjectName(QStringLiteral("classCaption"));
  main->addWidget(class_caption_);
  class_list_ = new QListWidget(this);
  class_list_->setObjectName(QStringLiteral("classList"));
  class_list_->setFont(fixed);
  main->addWidget(class_list_, 2);
  check_list_ = new QListWidget(this);
  check_list_->setObjectName(QStringLiteral("classCheckList"));
  check_list_->setFont(fixed);
  // Any check change marks the classes changed. Code that presets check states blocks this signal,
  // so presets are not counted.
  connect(check_list_, &QListWidget::itemChanged, this, [this] { classes_changed_ = true; });
  main->addWidget(check_list_, 2);

  auto* buttons = new QHBoxLayout;
  add_button_ = Button(QStringLiteral("Add Judge"), "addJudgeButton", this);
  replace_button_ = Button(QStringLiteral("Replace Judge"), "replaceJudgeButton", this);
  classes_button_ = Button(QStringLiteral("Add/Change Classes"), "changeClassesButton", this);
  delete_button_ = Button(QStringLiteral("Delete Judge"), "deleteJudgeButton", this);
  save_classes_button_ = Button(QStringLiteral("Save Class Changes"), "saveClassesButton", this);
  cancel_classes_button_ = Button(QStringLiteral("Cancel"), "cancelClassesButton", this);
  select_all_button_ = Button(QStringLiteral("Select All Classes"), "selectAllButton", this);
  close_button_ = Button(QStringLiteral("Close"), "closeButton", this);
  connect(add_button_, &QPushButton::clicked, this, [this] { Guard([&] { AddJudgeClick(); }); });
  connect(replace_button_, &QPushButton::clicked, this,
          [this] { Guard([&] { ReplaceJudgeClick(); }); });
  connect(classes_button_, &QPushButton::clicked, this,
          [this] { Guard([&] { ChangeClassesClick(); }); });
  connect(delete_button_, &QPushButton::clicked, this,
          [this] { Guard([&] { DeleteJudgeClick(); }); });
  connect(save_classes_button_, &QPushButton::clicked, this,
          [this] { Guard([&] { SaveClassesClick(); }); });
  connect(cancel_classes_button_, &QPushButton::clicked, this,
          [this] { Guard([&] { CancelClassesClick(); }); });
  connect(select_all_button_, &QPushButton::clicked, this,
          [this] { Guard([&] { SelectAllClick(); }); });
  connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
  for (QPushButton* b : {add_button_, replace_button_, classes_button_, delete_button_,
                         save_classes_button_, cancel_classes_button_, select_all_button_})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close_button_);
  main->addLayout(buttons);
}

void TJudgeAssignForm::SetMode(Mode mode) {
  mode_ = mode;
  const bool browse = mode == Mode::kBrowse;
  // A judge counts only when the current row maps into judges_, so the "none assigned" placeholder
  // keeps Replace, Classes and Delete disabled.
  const bool has_judge = loaded_ && HighlightedNumber() > 0;
  chooser_->setVisible(mode == Mode::kChoosing);
  check_list_->setVisible(mode == Mode::kClasses);
  // Exactly one of the class list and the checklist is visible; in class mode the checklist takes
  // the class list's place.
  class_list_->setVisible(mode != Mode::kClasses);
  class_caption_->setText(mode == Mode::kClasses ? kCheckCaption : kClassCaption);
  add_button_->setEnabled(browse && loaded_);
  replace_button_->setEnabled(browse && has_judge);
  classes_button_->setEnabled(browse && has_judge);
  delete_button_->setEnabled(browse && has_judge);
  save_classes_button_->setEnabled(mode == Mode::kClasses);
  cancel_classes_button_->setEnabled(mode == Mode::kClasses);
  select_all_button_->setEnabled(mode == Mode::kClasses);
  day_tabs_->setEnabled(browse);
  judge_list_->setEnabled(browse);
}

void TJudgeAssignForm::SelectDay(int day) {
  // An unloaded show or a day outside 1..NumDays is ignored and day_ stays unchanged.
  if (!loaded_ || day < 1 || day > data_.NumDays()) return;
  day_ = day;
  if (day_tabs_->currentIndex() != day - 1) {
    // Blocks currentChanged so that moving the tab here does not call SelectDay again.
    const QSignalBlocker block(day_tabs_);
    day_tabs_->setCurrentIndex(day - 1);
  }
  date_label_->setText(data_.DayDateText(day));
  // The checklist is refilled, all unchecked, before the judges. FillJudgeList(0) leaves row 0
  // highlighted unless a judge's number is 0.
  FillCheckList();
  FillJudgeList(0);
  SetMode(Mode::kBrowse);
}

void TJudgeAssignForm::FillJudgeList(int highlight_number) {
  judges_ = data_.JudgesOfDay(day_);
  // With signals blocked, clearing and refilling do not call HighlightJudge on every row change;
  // ShowClassesOfJudge runs explicitly instead.
  const QSignalBlocker block(judge_list_);
  judge_list_->clear();
  if (judges_.empty()) {
    // The placeholder row has no entry in judges_, so HighlightedNumber gives 0 for it.
    judge_list_->addItem(kNoneAssigned);
    class_list_->clear();
    class_list_->addItem(kNoneAssigned);
    return;
  }
  int row = 0;
  for (size_t i = 0; i < judges_.size(); ++i) {
    judge_list_->addItem(judges_[i].line);
    // Each match overwrites row, so a judge listed on several rows is highlighted on the last one;
    // with no match, row 0 stays.
    if (judges_[i].number == highlight_number) row = static_cast<int>(i);
  }
  judge_list_->setCurrentRow(row);
  ShowClassesOfJudge();
}

int TJudgeAssignForm::HighlightedNumber() const {
  const int row = judge_list_->currentRow();
  // Both row -1 and the placeholder row beyond judges_ give 0, meaning no judge.
  if (row < 0 || static_cast<size_t>(row) >= judges_.size()) return 0;
  return judges_[row].number;
}

void TJudgeAssignForm::HighlightJudge(int row) {
  if (row < 0 || static_cast<size_t>(row) >= judges_.size()) return;
  // When called from the list's own signal, the row is already current. A direct call sets it
  // here, with signals blocked.
  if (judge_list_->currentRow() != row) {
    const QSignalBlocker block(judge_list_);
    judge_list_->setCurrentRow(row);
  }
  ShowClassesOfJudge();
  SetMode(Mode::kBrowse);
}

void TJudgeAssignForm::ShowClassesOfJudge() {
  class_list_->clear();
  const int number = HighlightedNumber();
  const QStringList lines = number > 0 ? data_.ClassesOfJudge(day_, number) : QStringList();
  if (lines.isEmpty())
    class_list_->addItem(kNoneAssigned);
  else
    class_list_->addItems(lines);
}

void TJudgeAssignForm::FillCheckList() {
  // Row i of the checklist always stands for check_items_[i]; ChangeClassesClick, CheckClass and
  // SaveClassesClick depend on that index match.
  check_items_ = data_.ClassCheckList();
  const QSignalBlocker block(check_list_);
  check_list_->clear();
  for (const ClassChoice& c : check_items_) {
    // Displayed text is cut at 100 characters.
    auto* item = new QListWidgetItem(c.item.left(100), check_list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

// ---- Choosing a judge ----

void TJudgeAssignForm::AddJudgeClick() {
  if (!loaded_ || mode_ != Mode::kBrowse) return;
  // Cleared so a plain add never replaces. ReplaceJudgeClick sets it again after calling this, and
  // that order is required.
  replacing_ = false;
  choices_ = data_.JudgeChoices();
  judge_combo_->clear();
  // Combo row i stands for choices_[i]; OkayClick and ChooseJudge rely on this.
  for (const AssignedJudge& j : choices_) judge_combo_->addItem(j.line);
  SetMode(Mode::kChoosing);
  judge_combo_->setFocus();
}

void TJudgeAssignForm::ReplaceJudgeClick() {
  if (!loaded_ || mode_ != Mode::kBrowse || HighlightedNumber() <= 0) return;
  AddJudgeClick();
  replacing_ = true;
}

// Selects the combo row of judge `number`. If that judge is not among the choices, it returns
// false and leaves the selection unchanged.
bool TJudgeAssignForm::ChooseJudge(int number) {
  for (size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].number == number) {
      judge_combo_->setCurrentIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

void TJudgeAssignForm::OkayClick() {
  if (mode_ != Mode::kChoosing) return;
  const int at = judge_combo_->currentIndex();
  // No selection, as with an empty choice list (-1), returns to browse with nothing written.
  if (at < 0 || static_cast<size_t>(at) >= choices_.size()) {
    SetMode(Mode::kBrowse);
    return;
  }
  const int number = choices_[at].number;
  if (replacing_) {
    // HighlightedNumber still names the old judge here, because the list is refilled only
    // afterwards.
    data_.ReplaceJudge(day_, HighlightedNumber(), number);
    FillJudgeList(number);
  } else {
    data_.AddJudge(day_, number);
    FillJudgeList(number);
    // A judge added twice is listed once per run of records; the new one is highlighted.
    for (int row = judge_list_->count() - 1; row >= 0; --row)
      if (static_cast<size_t>(row) < judges_.size() && judges_[row].number == number) {
        HighlightJudge(row);
        break;
      }
  }
  SetMode(Mode::kBrowse);
}

void TJudgeAssignForm::CancelChoiceClick() {
  SetMode(Mode::kBrowse);
}

// ---- Classes ----

void TJudgeAssignForm::ChangeClassesClick() {
  if (mode_ != Mode::kBrowse || HighlightedNumber() <= 0) return;
  // The preset comes from the lines shown for the judge: an item is checked when its Line() is
  // among them.
  const QStringList current = ClassLines();
  {
    const QSignalBlocker block(check_list_);
    for (size_t i = 0; i < check_items_.size(); ++i)
      check_list_->item(static_cast<int>(i))
          ->setCheckState(current.contains(check_items_[i].Line()) ? Qt::Checked : Qt::Unchecked);
  }
  // Reset after the presets, with signals blocked, so only the user's checks count as changes.
  classes_changed_ = false;
  SetMode(Mode::kClasses);
}

bool TJudgeAssignForm::CheckClass(uint32_t recno, bool checked) {
  for (size_t i = 0; i < check_items_.size(); ++i)
    if (check_items_[i].recno == recno) {
      // Returns false when no checklist item has that record number.
      check_list_->item(static_cast<int>(i))->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
      return true;
    }
  return false;
}

void TJudgeAssignForm::SelectAllClick() {
  if (mode_ != Mode::kClasses) return;
  for (int i = 0; i < check_list_->count(); ++i) check_list_->item(i)->setCheckState(Qt::Checked);
  // Marked changed directly, so Save writes the selection even if no itemChanged signal arrived.
  classes_changed_ = true;
}

void TJudgeAssignForm::SaveClassesClick() {
  if (mode_ != Mode::kClasses) return;
  // When nothing changed, nothing is written; the list and mode are still reset below.
  if (classes_changed_) {
    std::vector<uint32_t> chosen;
    for (size_t i = 0; i < check_items_.size(); ++i)
      if (check_list_->item(static_cast<int>(i))->checkState() == Qt::Checked)
        chosen.push_back(check_items_[i].recno);
    // Passes the checked record numbers, in checklist order, for the highlighted judge on the
    // current day.
    data_.SaveClasses(day_, HighlightedNumber(), chosen);
  }
  classes_changed_ = false;
  // Rebuilding leaves every box unchecked for the next edit. The class list is then refreshed from
  // the data after returning to browse.
  FillCheckList();
  SetMode(Mode::kBrowse);
  ShowClassesOfJudge();
}

void TJudgeAssignForm::CancelClassesClick() {
  classes_changed_ = false;
  SetMode(Mode::kBrowse);
}

void TJudgeAssignForm::DeleteJudgeClick() {
  if (mode_ != Mode::kBrowse || HighlightedNumber() <= 0) return;
  // Only the answer 'O' goes on; any other answer keeps the judge.
  if (MessageDlg(QStringLiteral("Delete A Judge"), QStringLiteral("?"),
                 QStringLiteral("This will Remove the Highlighted Judge;and all their assigned "
                                "classes.;"),
                 QStringLiteral("Okay Cancel")) != u'O')
    return;
  data_.DeleteJudge(day_, HighlightedNumber());
  // Refilled with number 0, so row 0, the first remaining judge or the placeholder, is
  // highlighted.
  FillJudgeList(0);
  SetMode(Mode::kBrowse);
}

void TJudgeAssignForm::ConfirmSortKeysClick() {
  if (!loaded_ || mode_ != Mode::kBrowse) return;
  data_.ConfirmSortKeys();
  MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done!"), QString());
}

// ---- What is shown ----

QStringList TJudgeAssignForm::JudgeLines() const {
  QStringList out;
  for (int i = 0; i < judge_list_->count(); ++i) out << judge_list_->item(i)->text();
  return out;
}

QStringList TJudgeAssignForm::ClassLines() const {
  QStringList out;
  for (int i = 0; i < class_list_->count(); ++i) out << class_list_->item(i)->text();
  return out;
}

QStringList TJudgeAssignForm::CheckedClassLines() const {
  QStringList out;
  for (int i = 0; i < check_list_->count(); ++i)
    if (check_list_->item(i)->checkState() == Qt::Checked)
      out << Tdmod::TrimRight(check_list_->item(i)->text());
  return out;
}

QString TJudgeAssignForm::ClassCaption() const {
  return class_caption_->text();
}

}  // namespace bw
