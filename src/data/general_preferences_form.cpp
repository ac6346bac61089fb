/*
 * Builds the general default settings dialog and keeps it in step with the settings file.
 * TSettingsForm supplies the Okay, Cancel, Apply and Help row and uses the Apply button's enabled
 * state as its only "changed" flag: edits enable it, and a successful write disables it again.
 * TGenDefsForm builds six tab pages, then FormActivate fills them from ReadGeneralPreferences
 * while loading_ keeps the fill from marking changes. Values turns the widgets back into a
 * GeneralPreferences, which WriteSettings passes to WriteGeneralPreferences. TPhoneEdit switches
 * between a masked phone entry and plain text, depending on whether the value fits the mask.
 */
#include "data/general_preferences_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "data/user_prompt.h"

namespace bw {

namespace {

// Qt's mask for 999-999-9999: '0' is an optional digit, '_' shows the places still open.
const QString kPhoneMask = QStringLiteral("000-000-0000;_");

// Indexed by the armbands_ button id 0, 1 or 2, so the order must match the radios built in
// BuildArmbandsPage and the switch in FormActivate.
const QString kArmbandWords[] = {QStringLiteral("AfterAutomatic"), QStringLiteral("InputAutomatic"),
                                 QStringLiteral("Manual")};
// Indexed by SexChoice, so the order must match kDogBitch, kMaleFemale and kMachoHembra.
const QString kSexWords[] = {QStringLiteral("Dog/Bitch"), QStringLiteral("Male/Female"),
                             QStringLiteral("Machos/Hembras")};

// These enums serve as button-group ids, so the numbers the groups hand back are these values.
enum DateChoice { kAmerican, kBritish };
enum SexChoice { kDogBitch, kMaleFemale, kMachoHembra };
enum FormatChoice { kLeadingBlanks, kLeadingZeros };

// Accepts empty text, or three groups of at most 3, 3 and 4 digits or spaces joined by dashes;
// "555-123-4567" fits, "(555) 123" does not, and SetValue then shows such text without the mask.
bool FitsPhoneMask(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^[0-9 ]{0,3}-[0-9 ]{0,3}-[0-9 ]{0,4}$"));
  return text.isEmpty() || pattern.match(text).hasMatch();
}

// The leading digits of the text as a number; 0 without any.
int LeadingNumber(const QString& text) {
  // Reads digits after trimming and stops at the first non-digit, so "12a3" gives 12, "  45 "
  // gives 45, and empty text gives 0.
  int value = 0;
  for (QChar c : text.trimmed()) {
    // Stopping once the value passes 99,999,999 keeps the next value * 10 + 9 inside a 32-bit int;
    // the most it can reach is 999,999,999.
    if (c < u'0' || c > u'9' || value > 99'999'999) break;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// The id is the value that Check and checkedId() use; the layout's widget becomes the button's
// parent once it is laid out.
QRadioButton* AddRadio(QButtonGroup* group, QLayout* layout, int id, const QString& caption,
                       const char* name) {
  auto* radio = new QRadioButton(caption);
  radio->setObjectName(QLatin1String(name));
  layout->addWidget(radio);
  group->addButton(radio, id);
  return radio;
}

// An id with no button in the group is ignored, so no button may end up checked and checkedId()
// then returns -1.
void Check(QButtonGroup* group, int id) {
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

QLabel* WrappedLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// ---- Capitals ------------------------------------------------------------------------------

void TypeInCapitals(QLineEdit* edit) {
  // Only typing is changed: a validator would also change text the program sets.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    // setText does not raise textEdited, so this handler does not run again for its own change.
    const QString upper = text.toUpper();
    if (upper == text) return;
    // setText puts the cursor at the end; saving and restoring it lets typing in the middle of the
    // text carry on in place.
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}

// ---- TPhoneEdit -----------------------------------------------------------------------------

void TPhoneEdit::SetValue(const QString& value) {
  // A value set by the program is not the focus-in switch, so focusOutEvent must not restore
  // anything for it.
  from_unknown_ = false;
  setInputMask(FitsPhoneMask(value) ? kPhoneMask : QString());
  setText(value);
}

// Unmasked text comes back as shown, kUnknownSetting included; masked text with no digit holds
// only the mask's dashes and blanks, so it counts as empty.
QString TPhoneEdit::Value() const {
  if (inputMask().isEmpty()) return text();
  return text().contains(QRegularExpression(QStringLiteral("[0-9]"))) ? text() : QString();
}

void TPhoneEdit::focusInEvent(QFocusEvent* event) {
  // Entering a field that shows kUnknownSetting turns it into an empty masked entry ready for
  // typing, and remembers that so leaving it empty can bring the placeholder back.
  if (inputMask().isEmpty() && text() == kUnknownSetting) {
    from_unknown_ = true;
    setInputMask(kPhoneMask);
    setText(QString());
    setCursorPosition(0);
  }
  QLineEdit::focusInEvent(event);
}

void TPhoneEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A window switch is not leaving the field.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
    return;
  // SetValue clears from_unknown_ and takes the mask off again, because the placeholder does not
  // fit it.
  if (from_unknown_ && Value().isEmpty()) SetValue(kUnknownSetting);
}

// ---- TSettingsForm --------------------------------------------------------------------------

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent) {}

// False before AddButtonRow has created the Apply button.
bool TSettingsForm::HasChanges() const {
  return apply_button_ != nullptr && apply_button_->isEnabled();
}

// Must run once before MarkChanged, ClearChanges or HasChanges have any effect, because it sets
// apply_button_.
void TSettingsForm::AddButtonRow(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto add = [&](const QString& caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    // Enter in a field must not close the screen behind the user's back.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
  };
  QPushButton* okay = add(QStringLiteral("Okay "), "okayButton");
  QPushButton* cancel = add(QStringLiteral("Cancel "), "cancelButton");
  apply_button_ = add(QStringLiteral("Apply"), "applyButton");
  QPushButton* help = add(QStringLiteral("Help "), "helpButton");
  layout->addLayout(row);

  connect(okay, &QPushButton::clicked, this, &TSettingsForm::OkayButtonClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The result is not used here; after a failed write ClearChanges is skipped, so Apply stays
  // enabled and the changes stay pending.
  connect(apply_button_, &QPushButton::clicked, this, [this] { ApplyChanges(); });
  connect(help, &QPushButton::clicked, this, &TSettingsForm::HelpButtonClick);
  // Starts disabled because nothing has been edited yet.
  apply_button_->setEnabled(false);
}

void TSettingsForm::MarkChanged() {
  // Filling the fields by program raises toggled and idToggled as well; loading_ keeps those
  // signals from counting as edits.
  if (!loading_ && apply_button_ != nullptr) apply_button_->setEnabled(true);
}

void TSettingsForm::ClearChanges() {
  if (apply_button_ != nullptr) apply_button_->setEnabled(false);
}

// The order matters: only a successful write clears the flag and emits Applied.
bool TSettingsForm::ApplyChanges() {
  if (!WriteSettings()) return false;
  ClearChanges();
  emit Applied();
  return true;
}

void TSettingsForm::ReportWriteFailure(const IniWriteResult& result) {
  MessageDlg(QString(), QStringLiteral("!"),
             QStringLiteral("The settings could not be saved.;") + result.error, QString());
}

void TSettingsForm::OkayButtonClick() {
  // A failed write keeps the screen open with the user's changes.
  if (HasChanges() && !ApplyChanges()) return;
  // With no changes, Okay closes without writing anything.
  accept();
}

void TSettingsForm::HelpButtonClick() {
  ShowPlainMessage(QStringLiteral("Still working on"));
}

// ---- TGenDefsForm ---------------------------------------------------------------------------

TGenDefsForm::TGenDefsForm(QWidget* parent) : TSettingsForm(parent) {
  setWindowTitle(QStringLiteral("Benchwick General Default Settings"));
  auto* layout = new QVBoxLayout(this);
  // Each Build method sets the member widget pointers that the connections below and FormActivate
  // dereference, so the pages must be built first.
  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("pages"));
  pages_->tabBar()->setUsesScrollButtons(false);  // all six pages in view
  pages_->addTab(BuildSecretaryPage(), QStringLiteral("Secretary Info"));
  pages_->addTab(BuildDataEntryPage(), QStringLiteral("Data Entry"));
  pages_->addTab(BuildEditingPage(), QStringLiteral("Editing"));
  pages_->addTab(BuildArmbandsPage(), QStringLiteral("Armbands"));
  pages_->addTab(BuildSlipsPage(), QStringLiteral("Exhibitor Slips"));
  pages_->addTab(BuildPointSchedulesPage(), QStringLiteral("Point Schedules"));
  layout->addWidget(pages_);
  AddButtonRow(layout);
  // After the start number the next step is to apply it.
  setTabOrder(armband_start_edit_, ApplyButton());
  // Enter moves on to Apply only when something has changed; otherwise the focus stays put.
  connect(armband_start_edit_, &QLineEdit::returnPressed, this, [this] {
    if (ApplyButton()->isEnabled()) ApplyButton()->setFocus();
  });

  // idToggled fires for the button switched off and for the one switched on, so MarkChanged may
  // run twice for one click, which leaves the same state.
  for (QButtonGroup* group :
       {date_format_, sex_format_, all_breed_, armbands_, armband_digits_, armband_format_})
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool) { MarkChanged(); });
  for (QCheckBox* check : {enter_as_tab_check_, pgdn_as_save_check_, auto_caps_check_})
    connect(check, &QCheckBox::toggled, this, [this] { MarkChanged(); });
  for (QLineEdit* edit : {country_edit_, armband_start_edit_, comment_edit_})
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });

  // Runs after the connections exist; loading_ and the closing ClearChanges leave Apply disabled
  // on open.
  FormActivate();
}

int TGenDefsForm::Execute(QWidget* parent) {
  TGenDefsForm form(parent);
  // Modal; returns exec()'s code, which is Accepted only through accept() in OkayButtonClick.
  return form.exec();
}

QLineEdit* TGenDefsForm::AddSecretaryField(QWidget* page, const QString& caption, const char* name,
                                           QLineEdit* edit) {
  // The page must already have a QGridLayout; each call appends one label and field row below the
  // existing rows.
  auto* grid = static_cast<QGridLayout*>(page->layout());
  edit->setObjectName(QLatin1String(name));
  auto* label = new QLabel(caption);
  label->setBuddy(edit);
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  // The phone field changes its own text when it is entered; only typing is a change.
  connect(edit, &QLineEdit::textChanged, this, &TGenDefsForm::UpdateSecretaryLine);
  // textChanged also follows text the program sets, so the secretary line stays current while
  // loading, but only textEdited marks a change.
  connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  return edit;
}

QWidget* TGenDefsForm::BuildSecretaryPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto add = [&](const QString& caption, const char* name) {
    return AddSecretaryField(page, caption, name, new QLineEdit);
  };
  name_edit_ = add(QStringLiteral("Secretary's Name"), "nameEdit");
  address_edit_ = add(QStringLiteral("Address"), "addressEdit");
  city_edit_ = add(QStringLiteral("City"), "cityEdit");
  state_edit_ = add(QStringLiteral("State"), "stateEdit");
  zip_edit_ = add(QStringLiteral("Zip"), "zipEdit");
  // Only the zip field forces capitals as it is typed.
  TypeInCapitals(zip_edit_);
  phone_edit_ = new TPhoneEdit;
  // The phone field goes through the same helper, so it gets the same row layout and change
  // tracking.
  AddSecretaryField(page, QStringLiteral("Phone Number"), "phoneEdit", phone_edit_);
  email_edit_ = add(QStringLiteral("Email Address"), "emailEdit");
  // A stretch on the row after the last field keeps the fields at the top of the page.
  grid->setRowStretch(grid->rowCount(), 1);
  return page;
}

QWidget* TGenDefsForm::BuildDataEntryPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* date_box = new QGroupBox(QStringLiteral("Date Format"));
  auto* date_layout = new QVBoxLayout(date_box);
  // The groups are parented to the form rather than to the page, so they live as long as the
  // dialog.
  date_format_ = new QButtonGroup(this);
  AddRadio(date_format_, date_layout, kAmerican, QStringLiteral("American   (mm/dd/yyyy)"),
           "americanRadio");
  AddRadio(date_format_, date_layout, kBritish, QStringLiteral("British   (dd/mm/yyyy)"),
           "britishRadio");

  auto* sex_box = new QGroupBox(QStringLiteral("Sex Format"));
  auto* sex_layout = new QVBoxLayout(sex_box);
  sex_format_ = new QButtonGroup(this);
  AddRadio(sex_format_, sex_layout, kDogBitch, QStringLiteral("Dog / Bitch"), "dogBitchRadio");
  AddRadio(sex_format_, sex_layout, kMaleFemale, QStringLiteral("Male / Female"),
           "maleFemaleRadio");
  AddRadio(sex_format_, sex_layout, kMachoHembra, QStringLiteral("Macho / Hembra"),
           "machoHembraRadio");

  auto* row = new QHBoxLayout;
  row->addWidget(date_box);
  row->addWidget(sex_box);
  layout->addLayout(row);

  auto* country_row = new QHBoxLayout;
  auto* country_label = new QLabel(QStringLiteral("Default Country"));
  country_edit_ = new QLineEdit;
  country_edit_->setObjectName(QStringLiteral("countryEdit"));
  country_label->setBuddy(country_edit_);
  country_row->addWidget(country_label);
  country_row->addWidget(country_edit_);
  layout->addLayout(country_row);

  auto* breed_box =
      new QGroupBox(QStringLiteral("Special for All-Breed Obedience, Rally or Agility "));
  auto* breed_layout = new QVBoxLayout(breed_box);
  all_breed_ = new QButtonGroup(this);
  // Ids 0 and 1 become all_breed_obed false and true in Values and FormActivate.
  AddRadio(all_breed_, breed_layout, 0,
           QStringLiteral("No All-Breed Obedience - Always Use Default Breed Name"),
           "defaultBreedRadio");
  AddRadio(all_breed_, breed_layout, 1,
           QStringLiteral("Permit Selecting Breed Name for Obedience Entries Only"),
           "selectBreedRadio");
  layout->addWidget(breed_box);
  layout->addStretch();
  return page;
}

QWidget* TGenDefsForm::BuildEditingPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto add = [&](const QString& caption, const char* name) {
    auto* check = new QCheckBox(caption);
    check->setObjectName(QLatin1String(name));
    layout->addWidget(check);
    return check;
  };
  enter_as_tab_check_ =
      add(QStringLiteral("The Enter Key works the same as Tab"), "enterAsTabCheck");
  pgdn_as_save_check_ = add(QStringLiteral("PageDown Key same as Save"), "pgdnAsSaveCheck");
  auto_caps_check_ =
      add(QStringLiteral("Auto Caps  (First letter of each word and after a dash is Capitalized)"),
          "autoCapsCheck");
  layout->addStretch();
  return page;
}

QWidget* TGenDefsForm::BuildArmbandsPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* creation_box = new QGroupBox(QStringLiteral("Armband Creation"));
  auto* creation_layout = new QVBoxLayout(creation_box);
  armbands_ = new QButtonGroup(this);
  AddRadio(armbands_, creation_layout, 0,
           QStringLiteral("Automatic - By Index AFTER all Entries are inputted  (RECOMMENDED)"),
           "afterAutomaticRadio");
  AddRadio(
      armbands_, creation_layout, 1,
      QStringLiteral("Automatic - as Entries are inputted   (Starts with Number specified below)"),
      "inputAutomaticRadio");
  AddRadio(armbands_, creation_layout, 2, QStringLiteral("Manual - after all Entries are inputted"),
           "manualRadio");
  layout->addWidget(creation_box);

  auto* start_row = new QHBoxLayout;
  auto* start_label = new QLabel(
      QStringLiteral("Start Automatic Armband Numbering while inputting entries with #"));
  armband_start_edit_ = new QLineEdit;
  armband_start_edit_->setObjectName(QStringLiteral("armbandStartEdit"));
  // An armband number has at most five digits.
  armband_start_edit_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,5}")), armband_start_edit_));
  armband_start_edit_->setMaximumWidth(80);
  start_label->setBuddy(armband_start_edit_);
  start_row->addWidget(start_label);
  start_row->addWidget(armband_start_edit_);
  start_row->addStretch();
  layout->addLayout(start_row);

  auto* digits_box = new QGroupBox(QStringLiteral("Maximum Armband Digits "));
  auto* digits_layout = new QVBoxLayout(digits_box);
  armband_digits_ = new QButtonGroup(this);
  // Each id equals its digit count, so FormActivate checks the stored count directly and Values
  // saves the id.
  AddRadio(armband_digits_, digits_layout, 3, QStringLiteral("3"), "digits3Radio");
  AddRadio(armband_digits_, digits_layout, 4, QStringLiteral("4"), "digits4Radio");
  AddRadio(armband_digits_, digits_layout, 5, QStringLiteral("5"), "digits5Radio");

  auto* format_box = new QGroupBox(QStringLiteral("Armband Number Format  "));
  auto* format_grid = new QGridLayout(format_box);
  armband_format_ = new QButtonGroup(this);
  auto* blanks = new QRadioButton(QStringLiteral("Leading Blanks"));
  blanks->setObjectName(QStringLiteral("leadingBlanksRadio"));
  auto* zeros = new QRadioButton(QStringLiteral("Leading Zeros"));
  zeros->setObjectName(QStringLiteral("leadingZerosRadio"));
  // Added by hand rather than through AddRadio because they share a grid with their sample labels.
  armband_format_->addButton(blanks, kLeadingBlanks);
  armband_format_->addButton(zeros, kLeadingZeros);
  // A fixed-pitch font makes the blank-filled "  2" line up with "002", just as a printed armband
  // would.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto sample = [&](const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(fixed);
    return label;
  };
  format_grid->addWidget(new QLabel(QStringLiteral("Sample Armband #'s")), 0, 1);
  format_grid->addWidget(blanks, 1, 0);
  format_grid->addWidget(sample(QStringLiteral("  2")), 1, 1);
  format_grid->addWidget(zeros, 2, 0);
  format_grid->addWidget(sample(QStringLiteral("002")), 2, 1);

  auto* row = new QHBoxLayout;
  row->addWidget(digits_box);
  row->addWidget(format_box);
  layout->addLayout(row);
  layout->addWidget(new QLabel(
      QStringLiteral("Armband numbers can always be modified manually under any Option.")));
  layout->addStretch();
  return page;
}

QWidget* TGenDefsForm::BuildSlipsPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(WrappedLabel(QStringLiteral(
      "Each Exhibitor Confirmation Slip ends with the Comment Line, followed by the Secretary "
      "Line, which is built from the Secretary Info.")));
  auto* comment_label = new QLabel(QStringLiteral("Comment Line"));
  comment_edit_ = new QLineEdit;
  comment_edit_->setObjectName(QStringLiteral("commentEdit"));
  comment_edit_->setMaxLength(105);
  comment_label->setBuddy(comment_edit_);
  layout->addWidget(comment_label);
  layout->addWidget(comment_edit_);
  layout->addWidget(new QLabel(QStringLiteral("Secretary Line")));
  secretary_line_edit_ = new QLineEdit;
  secretary_line_edit_->setObjectName(QStringLiteral("secretaryLineEdit"));
  // Read-only: UpdateSecretaryLine rebuilds it from the secretary fields on every change to their
  // text.
  secretary_line_edit_->setReadOnly(true);
  layout->addWidget(secretary_line_edit_);
  auto* reset = new QPushButton(QStringLiteral("Reset Default"));
  reset->setObjectName(QStringLiteral("resetDefaultButton"));
  reset->setAutoDefault(false);
  connect(reset, &QPushButton::clicked, this, &TGenDefsForm::ResetDefaultButtonClick);
  auto* reset_row = new QHBoxLayout;
  reset_row->addWidget(reset);
  reset_row->addStretch();
  layout->addLayout(reset_row);
  layout->addStretch();
  return page;
}

QWidget* TGenDefsForm::BuildPointSchedulesPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(WrappedLabel(QStringLiteral(
      "Point Schedules can be printed in the Catalog after each Catalog Group.\n\n"
      "Enter \" [## Dogs]\" or \" [## Bitches]\" as one of the Footer lines of the Catalog "
      "Group (Databases, Catalog Groupings).  That Footer line is not printed; in its place the "
      "Catalog prints the Point Scale for Dogs or for Bitches of the Breed (and Variety) from "
      "the Point Schedules Database.\n\n"
      "When no Point Schedule is found for the Breed and Variety, the Catalog says so and "
      "leaves the Point Scale out.")));
  layout->addStretch();
  return page;
}

void TGenDefsForm::FormActivate() {
  loading_ = true;
  // Every setText and setChecked below can raise a signal; loading_ stays true until all fields
  // are filled.
  const GeneralPreferences p = ReadGeneralPreferences(SettingsFile());
  name_edit_->setText(p.secretary.name);
  address_edit_->setText(p.secretary.address);
  city_edit_->setText(p.secretary.city);
  state_edit_->setText(p.secretary.state);
  zip_edit_->setText(p.secretary.zip);
  phone_edit_->SetValue(p.secretary.phone);
  email_edit_->setText(p.secretary.email);
  UpdateSecretaryLine();

  // A comment line stored as kUnknownSetting is shown as the default slip comment, so saving
  // writes that default.
  comment_edit_->setText(p.line1 == kUnknownSetting ? kDefaultSlipCommentLine : p.line1);

  enter_as_tab_check_->setChecked(p.enter_as_tab);
  pgdn_as_save_check_->setChecked(p.pgdn_as_save);
  auto_caps_check_->setChecked(p.auto_caps);

  switch (ArmbandModeOf(p.armbands)) {
    case ArmbandMode::kInputAutomatic:
      Check(armbands_, 1);
      break;
    case ArmbandMode::kManual:
      Check(armbands_, 2);
      break;
    case ArmbandMode::kAfterAutomatic:
    // A stored value that names no known mode shows as the first radio, and saving then writes
    // "AfterAutomatic".
    case ArmbandMode::kOther:
      Check(armbands_, 0);
      break;
  }
  armband_start_edit_->setText(QString::number(p.armband_start));
  Check(armband_digits_, p.armband_digits);  // the reader gives 3, 4 or 5
  // Any word starting with Z, whatever its case, such as "ZeroFilled", chooses zeros; anything
  // else, including empty text, chooses blanks.
  Check(armband_format_, p.armband_format.trimmed().startsWith(u'Z', Qt::CaseInsensitive)
                             ? kLeadingZeros
                             : kLeadingBlanks);

  Check(date_format_,
        DateFormatOf(p.date_format) == tz::DateFormat::British ? kBritish : kAmerican);
  // "MACHOS/HEMBRAS" starts with M and has C as its third letter, giving Macho/Hembra;
  // "MALE/FEMALE" has L there, giving Male/Female; anything not starting with M gives Dog/Bitch.
  const QString sex = p.sex_format.trimmed().toUpper();
  SexChoice sex_choice = kDogBitch;
  if (sex.startsWith(u'M'))
    sex_choice = sex.mid(2, 1) == QStringLiteral("C") ? kMachoHembra : kMaleFemale;
  Check(sex_format_, sex_choice);
  country_edit_->setText(p.default_country);
  Check(all_breed_, p.all_breed_obed ? 1 : 0);

  loading_ = false;
  // Clears anything marked while loading, so the form opens with Apply disabled.
  ClearChanges();
}

// Reads only the widgets, never the file, so it can also supply the live secretary line.
GeneralPreferences TGenDefsForm::Values() const {
  GeneralPreferences p;
  p.secretary = SecretaryInfo{name_edit_->text(),  address_edit_->text(), city_edit_->text(),
                              state_edit_->text(), zip_edit_->text(),     phone_edit_->Value(),
                              email_edit_->text()};
  // Slips print one comment line.
  p.line1 = comment_edit_->text().section(u'\n', 0, 0);
  p.enter_as_tab = enter_as_tab_check_->isChecked();
  p.pgdn_as_save = pgdn_as_save_check_->isChecked();
  p.auto_caps = auto_caps_check_->isChecked();
  // The clamp turns -1, meaning no radio is checked, into 0, the first armband word.
  p.armbands = kArmbandWords[std::clamp(armbands_->checkedId(), 0, 2)];
  p.armband_start = LeadingNumber(armband_start_edit_->text());
  // With no radio checked, -1 is clamped to 3 digits.
  p.armband_digits = std::clamp(armband_digits_->checkedId(), 3, 5);
  p.armband_format = armband_format_->checkedId() == kLeadingZeros ? QStringLiteral("ZeroFilled")
                                                                   : QStringLiteral("BlankFilled");
  p.date_format = date_format_->checkedId() == kBritish ? QStringLiteral("British")
                                                        : QStringLiteral("American");
  p.default_country = country_edit_->text();
  // With no radio checked, the clamp gives index 0, "Dog/Bitch".
  p.sex_format = kSexWords[std::clamp(sex_format_->checkedId(), 0, 2)];
  p.all_breed_obed = all_breed_->checkedId() == 1;
  return p;
}

// Reports its own failure, so ApplyChanges and OkayButtonClick only need to stop.
bool TGenDefsForm::WriteSettings() {
  IniFile ini = SettingsFile();
  const IniWriteResult result = WriteGeneralPreferences(ini, Values());
  if (!result) {
    ReportWriteFailure(result);
    return false;
  }
  return true;
}

// Each part is either its placeholder, when the value is kUnknownSetting, or the trimmed value
// followed by its gap; a city "Springfield" and state "OH" give "Springfield, OH  ". Email comes
// last and has no gap after it.
QString TGenDefsForm::SecretaryLine(const SecretaryInfo& info) {
  auto part = [](const QString& value, const QString& placeholder, const QString& after) {
    const QString v = value.trimmed();
    return v == kUnknownSetting ? placeholder : v + after;
  };
  return part(info.name, QStringLiteral("Secretary Name     "), QStringLiteral("     ")) +
         part(info.address, QStringLiteral("Address   "), QStringLiteral("   ")) +
         part(info.city, QStringLiteral("City, "), QStringLiteral(", ")) +
         part(info.state, QStringLiteral("State  "), QStringLiteral("  ")) +
         part(info.zip, QStringLiteral("Zip     "), QStringLiteral("     ")) +
         part(info.phone, QStringLiteral("Phone     "), QStringLiteral("     ")) +
         part(info.email, QStringLiteral("Email"), QString());
}

void TGenDefsForm::UpdateSecretaryLine() {
  // Called while the fields are built, before the line exists.
  if (secretary_line_edit_ != nullptr)
    secretary_line_edit_->setText(SecretaryLine(Values().secretary));
}

void TGenDefsForm::ResetDefaultButtonClick() {
  comment_edit_->setText(kDefaultSlipCommentLine);
  // setText does not raise textEdited, so the change has to be marked here.
  MarkChanged();
}

}  // namespace bw
