// The settings screens of the "Tools" menu: General Preferences (this file), Club Defaults
// (Uclubdefs_form.h) and Sweeps Percentages (Usweepsdefs_form.h), with the button pattern they
// share.
//
// Every screen reads gendefs.ini when it loads and writes it only through "Apply" (also pressed
// by "Okay " and by answering Yes to "Save Changes?"). Each write replaces the file in one go; a
// write that fails is reported and leaves "Apply" enabled, so nothing typed is lost.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "data/settings.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace bw {

// Turns letters typed into `edit` into capitals (fields shown "in capitals": zip, club code).
// Text set by the program is left as it is, so a stored "Unknown" shows as stored.
void TypeInCapitals(QLineEdit* edit);

// The phone field: typed digits go into the form 999-999-9999. A stored value that does not
// have that form ("Unknown", a number written elsewhere) is shown and kept as it is until the
// user edits it; entering a field that shows "Unknown" starts an empty number, and leaving it
// with no digit typed puts "Unknown" back.
class TPhoneEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  void SetValue(const QString& value);
  // The text to store: "555-123-4567", a partial number as typed, "" when no digit is typed,
  // or the stored text when it never took the number form.
  QString Value() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool from_unknown_ = false;  // the mask was put on a field that showed "Unknown"
};

// The pattern the three screens share: every change enables "Apply"; "Apply" writes the
// screen's values and disables itself; "Okay " applies when "Apply" is enabled and closes;
// "Cancel " (Escape, closing the window) closes without writing; "Help " shows
// "Still working on".
//
// Object names: "okayButton", "cancelButton", "applyButton", "helpButton".
class TSettingsForm : public QDialog {
  Q_OBJECT
 public:
  // True while there are changes that "Apply" would write.
  bool HasChanges() const;

 signals:
  // Emitted after every successful "Apply".
  void Applied();

 protected:
  explicit TSettingsForm(QWidget* parent);

  // Adds the button row at the bottom of `layout`. Call once, from the constructor.
  void AddButtonRow(QVBoxLayout* layout);

  // Writes the screen's values. Returns false when nothing was written (the user has been
  // told why); the screen then keeps its changes and "Apply" stays enabled.
  virtual bool WriteSettings() = 0;

  // Enables "Apply"; ignored while `loading_` is set (the screen filling its own fields).
  void MarkChanged();
  // Disables "Apply" (after loading or writing).
  void ClearChanges();
  // "Apply": WriteSettings, then disables "Apply" when it succeeded.
  bool ApplyChanges();

  QPushButton* ApplyButton() const { return apply_button_; }
  // Reports a failed write of the settings file.
  static void ReportWriteFailure(const IniWriteResult& result);

  bool loading_ = false;

 private:
  void OkayButtonClick();
  void HelpButtonClick();

  QPushButton* apply_button_ = nullptr;
};

// "Benchwick General Default Settings": secretary, entry screen, editing and armband
// preferences, the slip comment line, and a page about point schedule footers.
//
// Object names (besides the buttons): "pages"; "nameEdit", "addressEdit", "cityEdit",
// "stateEdit", "zipEdit", "phoneEdit", "emailEdit"; "americanRadio", "britishRadio";
// "dogBitchRadio", "maleFemaleRadio", "machoHembraRadio"; "countryEdit"; "defaultBreedRadio",
// "selectBreedRadio"; "enterAsTabCheck", "pgdnAsSaveCheck", "autoCapsCheck";
// "afterAutomaticRadio", "inputAutomaticRadio", "manualRadio"; "armbandStartEdit";
// "digits3Radio", "digits4Radio", "digits5Radio"; "leadingBlanksRadio", "leadingZerosRadio";
// "commentEdit", "secretaryLineEdit", "resetDefaultButton".
class TGenDefsForm : public TSettingsForm {
  Q_OBJECT
 public:
  // Reads the preferences from the settings file.
  explicit TGenDefsForm(QWidget* parent = nullptr);

  // Shows the screen modally. Returns QDialog::Accepted when closed with "Okay ". Settings may
  // have been written by "Apply" either way, so the caller re-reads them after every close.
  static int Execute(QWidget* parent);

  // The line each exhibitor slip ends with: the secretary's name and five blanks ("Secretary
  // Name     " when "Unknown"), the address and three blanks ("Address   "), the city and
  // ", " ("City, "), the state and two blanks ("State  "), the zip and five blanks ("Zip     "),
  // the phone and five blanks ("Phone     "), the e-mail ("Email"). Each value trimmed first.
  static QString SecretaryLine(const SecretaryInfo& info);

  // What the screen would write now.
  GeneralPreferences Values() const;

 protected:
  bool WriteSettings() override;

 private:
  QWidget* BuildSecretaryPage();
  QWidget* BuildDataEntryPage();
  QWidget* BuildEditingPage();
  QWidget* BuildArmbandsPage();
  QWidget* BuildSlipsPage();
  QWidget* BuildPointSchedulesPage();
  QLineEdit* AddSecretaryField(QWidget* page, const QString& caption, const char* name,
                               QLineEdit* edit);

  void FormActivate();  // fills every field from the settings file
  void UpdateSecretaryLine();
  void ResetDefaultButtonClick();

  QTabWidget* pages_ = nullptr;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* address_edit_ = nullptr;
  QLineEdit* city_edit_ = nullptr;
  QLineEdit* state_edit_ = nullptr;
  QLineEdit* zip_edit_ = nullptr;
  TPhoneEdit* phone_edit_ = nullptr;
  QLineEdit* email_edit_ = nullptr;
  QButtonGroup* date_format_ = nullptr;
  QButtonGroup* sex_format_ = nullptr;
  QLineEdit* country_edit_ = nullptr;
  QButtonGroup* all_breed_ = nullptr;
  QCheckBox* enter_as_tab_check_ = nullptr;
  QCheckBox* pgdn_as_save_check_ = nullptr;
  QCheckBox* auto_caps_check_ = nullptr;
  QButtonGroup* armbands_ = nullptr;
  QLineEdit* armband_start_edit_ = nullptr;
  QButtonGroup* armband_digits_ = nullptr;
  QButtonGroup* armband_format_ = nullptr;
  QLineEdit* comment_edit_ = nullptr;
  QLineEdit* secretary_line_edit_ = nullptr;
};

}  // namespace bw
