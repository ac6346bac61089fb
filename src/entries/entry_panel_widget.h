// TEntryPanel: the entry screen, the body of the main window while a show is open. Its fields are
// bound to the current record of the show table (Tdmod::TzDbf1); the main window's speed buttons
// Add, Edit, Delete, Save, Cancel and Fill-In run its commands, and Save also teaches the dog
// master (relatedupdates.h).
//
// The main window drives it: PrepareForShow when a show is opened or created, Detach when the
// show closes, ShowEntry after every move while attached, ApplyCommandStates whenever the
// window sets its command states, MayRunCommand before any other command runs. The panel tells
// the window through PositionChanged (the show moved or changed: refresh panel 2 and the screen)
// and StatusRecordText (panel 2 while adding).
//
// Typing into a field of an entry that is being browsed starts editing it as Edit does (its
// registration number is remembered for the dog master), so a save never writes a dog master
// record the entry did not come from. Entries marked deleted, and a show without entries, take
// no typing until Edit or Add.
//
// An entry being typed is never dropped without the secretary's say: moving to another record is
// disabled while editing, and any other command (another window, closing the show, leaving the
// program) first asks whether to save it (kUnsavedEntryQuestion).
//
// Object names: the panel "entryPanel"; fields "regEdit", "kennelClubEdit", "dogEdit",
// "placeBornCombo", "breedEdit", "breedList", "varietyCombo", "sexCombo", "birthdateEdit",
// "heightEdit", "callNameEdit", "breederEdit", "sireEdit", "damEdit", "agentEdit", "firstEdit",
// "lastEdit", "owner2Edit", "addressEdit", "cityEdit", "stateEdit", "zipEdit", "countryEdit",
// "phoneEdit", "emailEdit", "noteEdit", "printItCheck", "prePaidCheck", "sectionCombo",
// "classCombo", "divisionCombo", "allDaysButton", "day1Check" .. "day4Check", "armbandEdit",
// "jrInfoButton", "braceEdit"; labels "deletedLabel", "armbandModeLabel", "highestBraceLabel";
// the junior panel as entrypanel_junior_widget.h names it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

#include "data/data_module.h"
#include "data/settings.h"
#include "entries/field_binding_widget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TVantryMainForm;

namespace bw {

class TJuniorPanel;

class TEntryPanel : public QWidget, public FieldBindingHost {
  Q_OBJECT
 public:
  // REQUIRES: dm and window outlive the panel.
  TEntryPanel(Tdmod& dm, TVantryMainForm& window, QWidget* parent);
  ~TEntryPanel() override;

  // ---- Driven by the main window ----

  // The entry preferences as the window reads them at every activation.
  void SetPreferences(const EntryPreferences& preferences);
  // Prepares the screen for the open show: variety list (the breed's varieties), the optional
  // fields by the club's Use* flags, the highest brace number, the day boxes and captions of the
  // show dates record, the section and sex lists. Attaches the screen.
  void PrepareForShow(const ClubSettings& club, const QStringList& varieties);
  // The show closed: the screen forgets the entry being typed and stops following the table.
  void Detach();
  bool Attached() const { return attached_; }
  // Shows the current entry (after every move while attached).
  void ShowEntry();
  // Enables Add, Edit, Delete, Find, Save, Cancel, Fill-In and the record navigator for the
  // table's state. Does nothing until the commands are connected (ConnectEntryScreen).
  void ApplyCommandStates(bool show_loaded);
  // Called before a window command runs. True when nothing is being typed, or when the
  // secretary saved or dropped it on being asked; false to leave the command undone.
  bool MayRunCommand(const QString& object_name);
  // The speed buttons run the panel's commands from now on. Until then the panel only shows
  // entries: no reminders when an entry is shown, no command states, no question before other
  // commands.
  void SetCommandsConnected();

  // ---- Commands ----
  void AddClick();
  void EditClick();
  // True when the entry was saved; false when a check stopped it (reported, focus on the field
  // to fix, the entry still being typed).
  bool SaveClick();
  void CancelClick();
  void DeleteClick();
  void FillInClick();
  void AllDaysClick();
  void JrInfoClick();
  // Tasks menu.
  void PackClick();
  void RemoveAllClick();

  // Leaving the fields, as focus changes run them (tests may call them directly).
  void RegistrationLeft();
  void ArmbandLeft();
  void StateLeft();
  void CountryLeft();
  void PhoneLeft();
  void BreedListLeft();

  // ---- State ----
  bool Editing() const;  // the show table is being added to or edited
  bool Adding() const { return adding_; }
  bool NewDog() const { return new_dog_; }
  const QString& RememberedReg() const { return remembered_reg_; }
  int HighestBrace() const { return highest_brace_; }
  bool VarietyListInUse() const { return variety_in_use_; }
  TJuniorPanel* JuniorPanel() const { return junior_; }

  // FieldBindingHost: typing into a browsed entry starts editing it as Edit does.
  bool BeginFieldChange() override;

 signals:
  void PositionChanged();
  void StatusRecordText(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // entrypanel_layout_widget.cpp
  void BuildFields();
  QLineEdit* AddText(const char* field, const char* name);

  // entrypanel_widget.cpp
  TTzDbf& Show() { return dm_.TzDbf1(); }
  bool HasRecord();
  void LoadAll();
  bool CommitAll();
  void StartEdit();
  void SetDeletedLook(bool deleted);
  void FillClassList(const QString& section);
  void FillDivisionList(const QString& section, const QString& class_name);
  void SelectChoices();
  void SectionChosen(int index);
  void ClassChosen(int index);
  void DivisionChosen(int index);
  void ChoiceTouched();
  void SetVarieties(const QStringList& varieties, bool in_use);
  void UpdateHighestBrace();
  void UpdateJrInfo();
  void FocusLater(QWidget* widget);
  void FocusSpeedButton(const char* action);
  void Report(const QString& text);
  void EndEditing();
  bool ApplyAutoCaps(QLineEdit* edit, QKeyEvent* key);
  bool HandleKeys(QObject* watched, QKeyEvent* key);
  void HandleFocusOut(QObject* watched, QFocusEvent* focus);

  Tdmod& dm_;
  TVantryMainForm& window_;
  EntryPreferences preferences_;
  ClubSettings club_;
  QStringList varieties_;
  bool variety_in_use_ = false;
  bool attached_ = false;
  bool commands_connected_ = false;

  // Editing state.
  bool adding_ = false;
  bool new_dog_ = false;
  QString remembered_reg_;
  std::vector<std::pair<QString, QString>> previous_owner_;  // field, value
  bool fill_in_enabled_ = false;
  QString current_section_, current_class_, current_division_;
  int highest_brace_ = 0;

  std::vector<FieldBinding*> bindings_;
  std::vector<QLineEdit*> auto_caps_fields_;
  std::vector<QWidget*> field_widgets_;  // everything that greys for a deleted entry

  QLineEdit* reg_ = nullptr;
  QLineEdit* kennel_ = nullptr;
  QLineEdit* dog_ = nullptr;
  QComboBox* place_born_ = nullptr;
  QLabel* place_born_label_ = nullptr;
  QLineEdit* breed_ = nullptr;
  QComboBox* breed_list_ = nullptr;
  QComboBox* variety_ = nullptr;
  QLabel* variety_label_ = nullptr;
  QComboBox* sex_ = nullptr;
  QLineEdit* birthdate_ = nullptr;
  QLineEdit* height_ = nullptr;
  QLabel* height_label_ = nullptr;
  QLineEdit* call_name_ = nullptr;
  QLabel* call_name_label_ = nullptr;
  QLineEdit* agent_ = nullptr;
  QLabel* agent_label_ = nullptr;
  QLineEdit* state_ = nullptr;
  QLineEdit* country_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* armband_ = nullptr;
  QComboBox* section_ = nullptr;
  QComboBox* class_ = nullptr;
  QComboBox* division_ = nullptr;
  QPushButton* all_days_ = nullptr;
  std::array<QCheckBox*, 4> days_{};
  QPushButton* jr_info_ = nullptr;
  QLabel* deleted_ = nullptr;
  QLabel* armband_mode_ = nullptr;
  QLabel* highest_brace_label_ = nullptr;
  TJuniorPanel* junior_ = nullptr;
  FieldBinding* birthdate_binding_ = nullptr;
};

// Plugs the entry screen's commands into the main window: the speed buttons Add, Edit, Delete,
// Save, Cancel and Fill-In run the panel's commands.
// REQUIRES: the window's entry screen exists.
void ConnectEntryScreen(TVantryMainForm& window);

}  // namespace bw
