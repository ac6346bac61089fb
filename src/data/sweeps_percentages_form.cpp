/*
 * A dialog that edits one club's sweepstakes entry fee and money shares at a time, with one tab
 * per club slot. The kFields table drives all of it: the constructor builds a labelled edit per
 * entry, LoadClub fills the edits through each entry's member pointer, and WriteSettings writes
 * them back the same way. amounts_ holds the values as read, edited_ marks the edits the user
 * typed in, and club_ is the club on show. A write starts from amounts_ and replaces only the
 * edited fields, and changing tabs offers to save the club being left.
 */
#include "data/sweeps_percentages_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "data/user_prompt.h"

namespace bw {

namespace {

// One screen field. amount points at the SweepsAmounts member the field shows, so loading and
// writing need no per-field code.
struct AmountField {
  const char* name;     // object name
  const char* group;    // the group box it sits in; empty for the entry fee
  const char* caption;  // its label
  double SweepsAmounts::*amount;
};

// These titles decide which box a field joins in the constructor, and they appear in messages
// through FieldTitle.
const char kColumnGroup[] = "Column Must total 100%";
const char kClassesGroup[] = "Percent Of Classes (100%)";
const char kSpecialsGroup[] = "Percent Of Specials (100%)";

// Entries of one group must be adjacent, because the constructor opens a new box whenever an
// entry's group differs from the one before it. The entry fee must stay at index 0: it is laid out
// on its own row, and the group loop starts at 1.
constexpr AmountField kFields[TSweepsDefsForm::kFieldCount] = {
    {"entryFeeEdit", "", "Entry Fee ($)", &SweepsAmounts::entry_fee},
    {"clubPercentEdit", kColumnGroup, "Club Fee", &SweepsAmounts::club_percent},
    {"classPercentEdit", kColumnGroup, "Classes", &SweepsAmounts::class_percent},
    {"specialsPercentEdit", kColumnGroup, "Specials", &SweepsAmounts::specials_percent},
    {"classFirstEdit", kClassesGroup, "First Place", &SweepsAmounts::class_first},
    {"classSecondEdit", kClassesGroup, "Second Place", &SweepsAmounts::class_second},
    {"classThirdEdit", kClassesGroup, "Third Place", &SweepsAmounts::class_third},
    {"classFourthEdit", kClassesGroup, "Fourth Place", &SweepsAmounts::class_fourth},
    {"bestPercentEdit", kSpecialsGroup, "Best in Sweeps", &SweepsAmounts::best_percent},
    {"bestOppositePercentEdit", kSpecialsGroup, "Best Opposite or ?",
     &SweepsAmounts::best_opposite_percent},
    {"percent3Edit", kSpecialsGroup, "Third Place", &SweepsAmounts::percent3},
    {"percent4Edit", kSpecialsGroup, "Fourth Place", &SweepsAmounts::percent4},
};

// "Third Place" is in two groups, so a message names the group too.
QString FieldTitle(const AmountField& field) {
  // Gives, for example, "Third Place (Percent Of Classes (100%))". The entry fee's empty group
  // gives just "Entry Fee ($)".
  const QString caption = QString::fromUtf8(field.caption);
  return field.group[0] == '\0'
             ? caption
             : caption + QStringLiteral(" (") + QString::fromUtf8(field.group) + u')';
}

}  // namespace

TSweepsDefsForm::TSweepsDefsForm(QWidget* parent) : TSettingsForm(parent) {
  setWindowTitle(QStringLiteral("Sweeps Percentages "));
  auto* layout = new QVBoxLayout(this);
  club_tabs_ = new QTabBar;
  club_tabs_->setObjectName(QStringLiteral("clubTabs"));
  club_tabs_->setExpanding(false);
  for (QString caption : ReadClubSlots(SettingsFile(), ClubSlotReader::kClubScreens))
    club_tabs_->addTab(caption.replace(u'&', QStringLiteral("&&")));
  layout->addWidget(club_tabs_);

  auto* body = new QWidget;
  auto* body_layout = new QVBoxLayout(body);
  body_layout->addWidget(new QLabel(QStringLiteral(
      "All values below are expressed as decimals that represent Percentages.  Each Grouping "
      "Box must total 100%.")));

  auto make_edit = [&](int i) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(kFields[i].name));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(90);
    edits_[i] = edit;
    // textEdited fires only when the user types, not on setText, so LoadClub's filling does not
    // mark fields as edited.
    connect(edit, &QLineEdit::textEdited, this, [this, i] {
      edited_[i] = true;
      MarkChanged();
    });
    return edit;
  };

  auto* fee_row = new QHBoxLayout;
  auto* fee_label = new QLabel(QString::fromUtf8(kFields[0].caption));
  fee_row->addWidget(fee_label);
  QLineEdit* fee_edit = make_edit(0);
  fee_label->setBuddy(fee_edit);
  fee_row->addWidget(fee_edit);
  fee_row->addWidget(new QLabel(QStringLiteral("Dollar Amounts can be changed later")));
  fee_row->addStretch();
  body_layout->addLayout(fee_row);

  auto* groups = new QHBoxLayout;
  QGroupBox* box = nullptr;
  QGridLayout* grid = nullptr;
  for (int i = 1; i < kFieldCount; ++i) {
    // Compares against the last box's title, so a field joins the current box only if its group
    // matches the previous entry's.
    if (box == nullptr || box->title() != QString::fromUtf8(kFields[i].group)) {
      box = new QGroupBox(QString::fromUtf8(kFields[i].group));
      grid = new QGridLayout(box);
      groups->addWidget(box, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(QString::fromUtf8(kFields[i].caption));
    QLineEdit* edit = make_edit(i);
    label->setBuddy(edit);
    // Appends the label and edit as a new row below those already in the box.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
  }
  body_layout->addLayout(groups);
  body_layout->addStretch();
  layout->addWidget(body);
  AddButtonRow(layout);

  // Connected only after the tabs exist, so adding the tabs does not run ClubTabsChange.
  connect(club_tabs_, &QTabBar::currentChanged, this, &TSweepsDefsForm::ClubTabsChange);
  LoadClub(1);
}

int TSweepsDefsForm::Execute(QWidget* parent) {
  TSweepsDefsForm form(parent);
  return form.exec();
}

void TSweepsDefsForm::LoadClub(int club) {
  loading_ = true;
  club_ = club;
  // Every edit shows 2 decimals, but amounts_ keeps the full stored values that unedited fields
  // are written with.
  amounts_ = ReadSweepsAmounts(SettingsFile(), club);
  for (int i = 0; i < kFieldCount; ++i) {
    edits_[i]->setText(QString::number(amounts_.*kFields[i].amount, 'f', 2));
    edited_[i] = false;
  }
  loading_ = false;
  // Called after the edits are filled, so the loaded values do not count as changes.
  ClearChanges();
}

void TSweepsDefsForm::ClubTabsChange(int index) {
  const int club = index + 1;
  if (club == club_) return;
  // With No, the edits are dropped and the new club loads. With Yes and a successful apply, the
  // new club loads too.
  if (HasChanges() &&
      MessageDlg(QString(), QStringLiteral("?"), QStringLiteral("Save Changes?"),
                 QStringLiteral("Yes No")) == u'Y' &&
      !ApplyChanges()) {
    // The club being left was not saved: stay with it and its changes.
    const QSignalBlocker block(club_tabs_);
    // Signals are blocked so that moving the tab back does not re-enter this method.
    club_tabs_->setCurrentIndex(club_ - 1);
    return;
  }
  LoadClub(club);
}

bool TSweepsDefsForm::WriteSettings() {
  // Starts from the values as read, so only the fields the user typed in are parsed and replaced.
  SweepsAmounts values = amounts_;
  for (int i = 0; i < kFieldCount; ++i) {
    if (!edited_[i]) continue;
    double value = 0;
    // The first field that does not parse stops everything before any value is stored. That field
    // gets the focus with its text selected.
    if (!ParseIniFloat(edits_[i]->text(), &value)) {
      MessageDlg(QString(), QStringLiteral("!"),
                 FieldTitle(kFields[i]) + QStringLiteral(": \"") + edits_[i]->text().trimmed() +
                     QStringLiteral("\" is not a decimal number.;Nothing was saved."),
                 QString());
      edits_[i]->setFocus(Qt::OtherFocusReason);
      edits_[i]->selectAll();
      return false;
    }
    values.*kFields[i].amount = value;
  }
  IniFile ini = SettingsFile();
  const IniWriteResult result = WriteSweepsAmounts(ini, club_, values);
  // On a failed write, amounts_ and the edited flags stay unchanged, so a later apply retries the
  // same fields.
  if (!result) {
    ReportWriteFailure(result);
    return false;
  }
  // After a successful write, the written values become the base and no field counts as edited.
  amounts_ = values;
  edited_.fill(false);
  return true;
}

}  // namespace bw
