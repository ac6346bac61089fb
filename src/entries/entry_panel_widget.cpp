// TEntryPanel: showing an entry and the entry commands. The fields and their layout are in
// entrypanel_layout_widget.cpp, the junior handler panel in entrypanel_junior_widget.cpp.
#include "entries/entry_panel_widget.h"

#include "entries/entry_save.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>

#include "data/breed_lookup.h"
#include "data/sort_keys.h"
#include "data/user_prompt.h"
#include "entries/entry_junior_widget.h"
#include "entries/entry_rules.h"
#include "entries/main_window.h"
#include "entries/related_updates.h"

namespace bw {

namespace {

// Reads a field's trimmed text through GetFieldTrim and converts it to QString, so stored values
// can be compared with list items and checked for emptiness.
QString Trimmed(const TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldTrim(field));
}

// Copies a combo box's item texts in list order, so that ChoiceIndex can match a stored word
// against them by position.
QStringList Items(const QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

// Field widths of the show table for matching stored words against the lists.
constexpr int kSexWidth = 6;
constexpr int kVarietyWidth = 40;
constexpr int kPlaceBornWidth = 7;
constexpr int kSectionWidth = 15;
// Divisions are matched with this width as well (see SelectChoices), not just classes.
constexpr int kClassWidth = 25;

}  // namespace

// BuildFields runs before the junior panel is created, because the junior panel's auto-caps fields
// are added to auto_caps_fields_ after the panel's own fields.
TEntryPanel::TEntryPanel(Tdmod& dm, TVantryMainForm& window, QWidget* parent)
    : QWidget(parent), dm_(dm), window_(window) {
  setObjectName(QStringLiteral("entryPanel"));
  BuildFields();
  // The junior panel is a child of this widget, so Qt deletes it along with the panel.
  junior_ = new TJuniorPanel(dm_, *this, this);
  connect(junior_, &TJuniorPanel::EntryChanged, this, [this] {
    // The junior panel writes only the junior fields, which this screen does not show. Nothing is
    // reloaded: the lists hold the secretary's choices until Save writes them, and a birth date
    // being typed is not on the record yet either.
    UpdateJrInfo();
    // Only the Junior Info button and the command states are refreshed after a junior change; the
    // lists and bindings are left as the secretary set them.
    ApplyCommandStates(window_.ShowLoaded());
  });
  // Each junior auto-caps field gets this panel as its event filter, so its key presses reach
  // HandleKeys and its focus-outs reach HandleFocusOut like the panel's own fields.
  for (QLineEdit* e : junior_->AutoCapsFields()) {
    auto_caps_fields_.push_back(e);
    e->installEventFilter(this);
  }
  // Closing the window must not drop an entry being typed.
  window_.installEventFilter(this);
}

// The child widgets are owned by their Qt parents, so nothing needs freeing here.
TEntryPanel::~TEntryPanel() = default;

// True only while the show table is open and in edit or insert state; browse and closed both count
// as not editing. Most commands and field handlers are gated on this.
bool TEntryPanel::Editing() const {
  const TTzDbf& show = dm_.TzDbf1();
  return show.Active() &&
         (show.State() == TDataSetState::dsEdit || show.State() == TDataSetState::dsInsert);
}

// A record counts only if the table is open, holds at least one record and RecNo is nonzero; on an
// empty show RecNo can be 0 even though the table is active.
bool TEntryPanel::HasRecord() {
  return Show().Active() && Show().RecordCount() > 0 && Show().RecNo() != 0;
}

// Shows a message of the "!" kind with no button string; the answer is discarded.
void TEntryPanel::Report(const QString& text) {
  MessageDlg(QString(), QStringLiteral("!"), text, QString());
}

// The zero-delay timer runs after the current event has finished. Because the widget is the
// timer's context object, the call is dropped if the widget is destroyed first.
void TEntryPanel::FocusLater(QWidget* widget) {
  // A focus set while another focus change is under way would be undone by it.
  QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
}

// Does nothing if the toolbar named "speedBar" or the action cannot be found, or if the action has
// no button on that bar.
void TEntryPanel::FocusSpeedButton(const char* action) {
  auto* bar = window_.findChild<QToolBar*>(QStringLiteral("speedBar"));
  QAction* a = window_.Action(QLatin1String(action));
  if (bar == nullptr || a == nullptr) return;
  if (QWidget* button = bar->widgetForAction(a)) button->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- driven by the main window

void TEntryPanel::SetPreferences(const EntryPreferences& preferences) {
  // The sex list is also rebuilt when it is still empty, so the first call fills it even when the
  // words equal the stored preferences.
  const bool sex_changed = preferences.sex_words != preferences_.sex_words || sex_->count() == 0;
  preferences_ = preferences;
  armband_mode_->setText(preferences_.armband_status.trimmed());
  if (sex_changed) {
    const QString chosen = sex_->currentText();
    sex_->clear();
    sex_->addItems({preferences_.sex_words.male, preferences_.sex_words.female});
    // The earlier choice is kept only if the new words still contain it. For example, if "Dog" was
    // chosen and the words become "M"/"F", findText returns -1 and nothing stays selected.
    sex_->setCurrentIndex(chosen.isEmpty() ? -1 : sex_->findText(chosen));
  }
}

// Resets the whole screen for a newly opened show. attached_ is set only at the end; AddClick,
// ShowEntry, BeginFieldChange and the other commands test it before acting.
void TEntryPanel::PrepareForShow(const ClubSettings& club, const QStringList& varieties) {
  club_ = club;
  varieties_ = varieties;
  const bool all_breeds = preferences_.all_breed_obed;

  // In all-breed mode the variety box is shown even when the club has no varieties, because
  // ShowEntry and the breed handlers refill it per breed.
  const bool show_variety = !varieties.isEmpty() || all_breeds;
  variety_->setVisible(show_variety);
  variety_label_->setVisible(show_variety);
  // Varieties count as in use only when the club supplies some; this flag decides whether
  // SaveClick passes a variety to the check.
  SetVarieties(varieties, !varieties.isEmpty());
  variety_->setCurrentIndex(variety_->findText(club_.default_variety));
  place_born_->setVisible(club_.use_place_born);
  place_born_label_->setVisible(club_.use_place_born);
  height_->setVisible(club_.use_height);
  height_label_->setVisible(club_.use_height);
  call_name_->setVisible(club_.use_call_name);
  call_name_label_->setVisible(club_.use_call_name);
  agent_->setVisible(club_.use_agents);
  agent_label_->setVisible(club_.use_agents);
  breed_list_->setVisible(all_breeds);
  breed_list_->clear();
  // The breed list is filled only in all-breed mode; otherwise it stays empty and hidden.
  if (all_breeds) breed_list_->addItems(BreedList(dm_.Breeds()));

  section_->clear();
  section_->addItems(club_.sections);
  section_->setCurrentIndex(-1);
  class_->clear();
  division_->clear();
  armband_mode_->setText(preferences_.armband_status.trimmed());

  UpdateHighestBrace();

  const ShowState& state = dm_.CurrentShow();
  // All four day boxes first revert to Day1 to Day4 and are disabled, then the first num_days are
  // enabled. With num_days 2, Day1 and Day2 are enabled; a stored 7 is clamped to 4, and a
  // negative value to 0.
  for (int i = 0; i < 4; ++i) {
    days_[i]->setText(QStringLiteral("Day%1").arg(i + 1));
    days_[i]->setEnabled(false);
  }
  const int num_days = std::clamp(state.num_days, 0, 4);
  for (int i = 0; i < num_days; ++i) {
    days_[i]->setEnabled(true);
    // A show dates record without a label keeps the plain day name rather than a blank box.
    const QString label = state.day_labels[i].trimmed();
    if (!label.isEmpty()) days_[i]->setText(label);
  }

  // Nothing is being added on a freshly prepared show, so Fill In stays off until AddClick
  // captures a previous entry.
  adding_ = false;
  new_dog_ = false;
  fill_in_enabled_ = false;
  junior_->hide();
  attached_ = true;
}

// Undoes PrepareForShow: clears every remembered value so nothing from the closed show carries
// over, reloads the bindings and leaves every list with no selection.
void TEntryPanel::Detach() {
  attached_ = false;
  adding_ = false;
  new_dog_ = false;
  fill_in_enabled_ = false;
  remembered_reg_.clear();
  previous_owner_.clear();
  current_section_.clear();
  current_class_.clear();
  current_division_.clear();
  junior_->hide();
  for (FieldBinding* b : bindings_) b->Load();
  for (QComboBox* c : {section_, class_, division_, sex_, variety_, breed_list_})
    c->setCurrentIndex(-1);
  place_born_->setEditText(QString());
  SetDeletedLook(false);
  jr_info_->setEnabled(false);
}

// Until this is called, ApplyCommandStates does nothing, MayRunCommand lets every command through,
// ShowEntry raises no warnings and the PgDn/Esc keys are not handled.
void TEntryPanel::SetCommandsConnected() {
  commands_connected_ = true;
  ApplyCommandStates(window_.ShowLoaded());
}

// Refreshes the screen from the current record. It does nothing before PrepareForShow or while no
// show table is open.
void TEntryPanel::ShowEntry() {
  if (!attached_ || !Show().Active()) return;
  TTzDbf& show = Show();
  // Windows opened from the menu may switch the hiding of deleted entries; the menu item must
  // keep naming what it will do next.
  if (QAction* hide = window_.Action(QStringLiteral("actHideDeletes")))
    hide->setText(show.HideDeletedRecs() ? QStringLiteral("Show Deletes")
                                         : QStringLiteral("Hide Deletes"));
  const bool deleted = show.Deleted();
  SetDeletedLook(deleted);
  // The record's section, class and division are copied into members before LoadAll, because
  // SelectChoices selects the lists from these members rather than from the table.
  current_section_ = Trimmed(show, "section");
  current_class_ = Trimmed(show, "class");
  current_division_ = Trimmed(show, "div");
  if (preferences_.all_breed_obed) {
    // In all-breed mode the varieties follow the record's breed; they count as in use only when
    // the breed has more than one, so a single-variety breed sends no variety on save.
    const QStringList list = LookupBreedVarieties(dm_.Breeds(), Trimmed(show, "breed"));
    SetVarieties(list, list.size() > 1);
  }
  LoadAll();

  jr_info_->setEnabled(false);
  // The missing-class and missing-sex warnings are raised only when browsing an undeleted record
  // with the commands wired, never in the middle of an edit.
  if (commands_connected_ && show.State() == TDataSetState::dsBrowse && HasRecord() && !deleted) {
    if (current_section_.isEmpty())
      Report(kShownNoClassMessage);
    else
      jr_info_->setEnabled(IsJuniorSection(current_section_));
    if (Trimmed(show, "sex").isEmpty()) Report(kShownNoSexMessage);
  }
  ApplyCommandStates(window_.ShowLoaded());
}

// Enables each main-window command to match the editing and record state. Actions the window does
// not have are skipped.
void TEntryPanel::ApplyCommandStates(bool show_loaded) {
  if (!commands_connected_ || !show_loaded) return;
  const bool editing = Editing();
  const bool record = HasRecord();
  auto set = [this](const char* name, bool on) {
    if (QAction* a = window_.Action(QLatin1String(name))) a->setEnabled(on);
  };
  set("actSave", editing);
  set("actCancel", editing);
  set("actAdd", !editing);
  // Edit and Delete need an entry: on an empty show the engine would start a blank record or
  // refuse the delete.
  set("actEdit", !editing && record);
  set("actDelete", !editing && record);
  set("actFind", !editing);
  set("actFillIn", editing && adding_ && fill_in_enabled_);
  // Moving to another record would drop what is being typed.
  for (const char* nav : {"actFirst", "actPrior", "actNext", "actLast"}) set(nav, !editing);
  // All Days is usable while editing, or on an undeleted record, where AllDaysClick starts the
  // edit itself.
  all_days_->setEnabled(editing || (record && !Show().Deleted()));
}

// Returns true if the command named by object_name may go ahead. Outside an edit, or before the
// commands are wired, it always may. During an edit only the listed commands pass without asking;
// any other command asks whether to save or discard the entry first.
bool TEntryPanel::MayRunCommand(const QString& object_name) {
  if (!commands_connected_ || !Editing()) return true;
  static const QStringList kHarmless = {QStringLiteral("actSave"),
                                        QStringLiteral("actCancel"),
                                        QStringLiteral("actFillIn"),
                                        QStringLiteral("actAbout"),
                                        QStringLiteral("actCalendar"),
                                        QStringLiteral("actCalculator"),
                                        QStringLiteral("actHowToAddSection"),
                                        QStringLiteral("actVersionHistory")};
  if (kHarmless.contains(object_name)) return true;
  const QChar answer =
      MessageDlg(QString(), QStringLiteral("?"), kUnsavedEntryQuestion, kUnsavedEntryButtons);
  // A save that fails its checks or its post returns false, so the command is blocked and the
  // entry stays on screen.
  if (answer == u'S') return SaveClick();
  if (answer == u'D') {
    CancelClick();
    return true;
  }
  // Any answer other than S or D keeps the edit and blocks the command.
  return false;
}

// ---------------------------------------------------------------- showing

void TEntryPanel::LoadAll() {
  // Bindings load first, then the lists are selected, then Junior Info; UpdateJrInfo reads the
  // section selection that SelectChoices has just made.
  for (FieldBinding* b : bindings_) b->Load();
  SelectChoices();
  UpdateJrInfo();
}

// Commits the bindings in order and stops at the first one that fails: its problem is reported,
// its widget takes the focus, and later bindings are not committed. With no bindings it returns
// true.
bool TEntryPanel::CommitAll() {
  for (FieldBinding* b : bindings_) {
    if (b->Commit()) continue;
    Report(b->Problem());
    b->Widget()->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

// A deleted entry is marked, its Delete command is relabelled as Undelete, and every field is
// painted grey (200, 200, 200) instead of white.
void TEntryPanel::SetDeletedLook(bool deleted) {
  deleted_->setText(deleted ? kDeletedMark : QString());
  if (QAction* a = window_.Action(QStringLiteral("actDelete")))
    a->setText(deleted ? kUndeleteCaption : kDeleteCaption);
  const QColor base = deleted ? QColor(0xc8, 0xc8, 0xc8) : QColor(Qt::white);
  for (QWidget* w : field_widgets_) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    // A drop-down list that cannot be typed into is painted with the button colour.
    if (qobject_cast<QComboBox*>(w) != nullptr) {
      // Restoring the application's own button colour, rather than white, makes undeleted lists
      // look like normal lists again.
      if (deleted)
        p.setColor(QPalette::Button, base);
      else
        p.setColor(QPalette::Button, QApplication::palette(w).color(QPalette::Button));
    }
    w->setPalette(p);
  }
}

// Refilling always clears the selection. in_use is saved for SaveClick, which sends the variety
// only when it is true.
void TEntryPanel::SetVarieties(const QStringList& varieties, bool in_use) {
  variety_->clear();
  variety_->addItems(varieties);
  variety_->setCurrentIndex(-1);
  variety_in_use_ = in_use;
}

void TEntryPanel::FillClassList(const QString& section) {
  // A blank section empties the class list. A section the class table does not know returns no
  // list, and the current one is kept.
  if (section.trimmed().isEmpty()) {
    class_->clear();
    return;
  }
  const std::optional<QStringList> names = ClassListForSection(dm_.ShowClasses(), section);
  // A section without classes leaves the list as it was.
  if (!names) return;
  class_->clear();
  class_->addItems(*names);
  class_->setCurrentIndex(-1);
}

// The division list is always cleared first, so a blank section or class leaves it empty.
void TEntryPanel::FillDivisionList(const QString& section, const QString& class_name) {
  division_->clear();
  if (section.trimmed().isEmpty() || class_name.trimmed().isEmpty()) return;
  division_->addItems(DivisionList(dm_.ShowClasses(), section, class_name));
  division_->setCurrentIndex(-1);
}

// Reselects every list from the remembered section, class and division and from the record's
// stored fields. Each dependent list is refilled before it is selected: classes for the section,
// then divisions for the class.
void TEntryPanel::SelectChoices() {
  TTzDbf& show = Show();
  // A fresh insert also counts as a record, so the new record's preset fields are read. With no
  // record at all, every stored value is empty and nothing is selected.
  const bool record = HasRecord() || show.State() == TDataSetState::dsInsert;
  section_->setCurrentIndex(ChoiceIndex(Items(section_), current_section_, kSectionWidth));
  FillClassList(current_section_);
  class_->setCurrentIndex(ChoiceIndex(Items(class_), current_class_, kClassWidth));
  FillDivisionList(current_section_, current_class_);
  division_->setCurrentIndex(ChoiceIndex(Items(division_), current_division_, kClassWidth));
  const auto stored = [&](const char* field) { return record ? Trimmed(show, field) : QString(); };
  sex_->setCurrentIndex(ChoiceIndex(Items(sex_), stored("sex"), kSexWidth));
  variety_->setCurrentIndex(ChoiceIndex(Items(variety_), stored("variety"), kVarietyWidth));
  const QString place = stored("placeborn");
  const int place_index = ChoiceIndex(Items(place_born_), place, kPlaceBornWidth);
  place_born_->setCurrentIndex(place_index);
  // Place born is an editable list, so a stored word that matches no item is shown as typed text
  // instead of being lost.
  if (place_index < 0) place_born_->setEditText(place);
  if (preferences_.all_breed_obed)
    breed_list_->setCurrentIndex(breed_list_->findText(stored("breed")));
}

// The section chosen in the list wins over the remembered one, so picking a junior section enables
// Junior Info at once. The button stays off when the panel is detached, and on a deleted record
// that is not being edited.
void TEntryPanel::UpdateJrInfo() {
  const bool junior =
      IsJuniorSection(section_->currentIndex() >= 0 ? section_->currentText() : current_section_);
  const bool usable = Editing() || (HasRecord() && !Show().Deleted());
  jr_info_->setEnabled(attached_ && junior && usable);
}

// Recomputed after posting, deleting, restoring, packing and zapping, since each of these can
// change the highest armband number on file.
void TEntryPanel::UpdateHighestBrace() {
  highest_brace_ = HighestBraceNumber(Show());
  highest_brace_label_->setText(HighestBraceText(highest_brace_));
}

void TEntryPanel::ChoiceTouched() {
  // Not editable now: the lists go back to what the entry holds.
  if (!BeginFieldChange()) SelectChoices();
}

// A new section invalidates the class and the division. The class list is refilled for the
// section, and both remembered values are cleared, so a stale class cannot reach SaveClick.
void TEntryPanel::SectionChosen(int index) {
  if (!BeginFieldChange()) {
    SelectChoices();
    return;
  }
  // Index -1 arrives when the list is cleared or reset; the remembered section then becomes empty.
  current_section_ = index >= 0 ? section_->itemText(index) : QString();
  FillClassList(current_section_);
  class_->setCurrentIndex(-1);
  current_class_.clear();
  division_->clear();
  current_division_.clear();
  UpdateJrInfo();
}

void TEntryPanel::ClassChosen(int index) {
  if (!BeginFieldChange()) {
    SelectChoices();
    return;
  }
  current_class_ = index >= 0 ? class_->itemText(index) : QString();
  FillDivisionList(section_->currentText(), current_class_);
  // After a class change the division is set to a single space, not emptied; SaveClick passes
  // current_division_ to the check as it stands until a division is picked.
  current_division_ = QStringLiteral(" ");
}

void TEntryPanel::DivisionChosen(int index) {
  if (!BeginFieldChange()) {
    SelectChoices();
    return;
  }
  // Index -1, as when the division list is cleared, keeps the remembered division.
  if (index >= 0) current_division_ = division_->itemText(index);
}

// ---------------------------------------------------------------- editing

bool TEntryPanel::BeginFieldChange() {
  // Reports whether a field may change now, and starts an edit if needed. It refuses when the
  // panel is detached, no show is open, there is no record, or the record is deleted; a deleted
  // entry therefore cannot be edited by touching its fields.
  if (!attached_ || !Show().Active()) return false;
  if (Editing()) return true;
  if (!HasRecord() || Show().Deleted()) return false;
  StartEdit();
  return true;
}

void TEntryPanel::StartEdit() {
  // The registration number at the start of the edit is kept; SaveClick passes it to
  // WriteDogMaster, so a number changed during the edit still finds the original dog.
  remembered_reg_ = Trimmed(Show(), "reg").trimmed();
  adding_ = false;
  new_dog_ = false;
  fill_in_enabled_ = false;
  Show().Edit();
  ApplyCommandStates(window_.ShowLoaded());
}

// Only the add flags are cleared; the table is left alone, so callers post or cancel first.
void TEntryPanel::EndEditing() {
  adding_ = false;
  new_dog_ = false;
  fill_in_enabled_ = false;
}

// Starts a new entry. The previous entry's number and owner fields are captured before Insert
// moves to a blank record; Fill In is offered only when there was a previous entry to copy from.
void TEntryPanel::AddClick() {
  if (!attached_ || !Show().Active() || Editing()) return;
  TTzDbf& show = Show();
  adding_ = true;
  new_dog_ = false;
  previous_owner_.clear();
  if (HasRecord()) {
    remembered_reg_ = Trimmed(show, "reg").trimmed();
    for (const QString& field : OwnerFields())
      previous_owner_.emplace_back(field, Trimmed(show, field.toLatin1().constData()));
    fill_in_enabled_ = true;
  } else {
    remembered_reg_.clear();
    fill_in_enabled_ = false;
  }
  current_section_.clear();
  current_class_.clear();
  current_division_.clear();

  show.Insert();
  // The new record starts with the previous entry's number, which is empty on an empty show;
  // RegistrationLeft looks it up when the field is left.
  show.SetFieldText("reg", remembered_reg_.toStdString());
  if (club_.default_breed != kUnknownSetting)
    show.SetFieldText("breed", club_.default_breed.toStdString());
  // Day one is entered by default, so a new entry has at least one day before the secretary
  // touches the boxes.
  show.SetFieldBool("day1", true);
  for (FieldBinding* b : bindings_) b->Load();
  // The class list is filled for the default section, but no section is chosen until the
  // registration number has been looked up.
  FillClassList(club_.default_section);
  section_->setCurrentIndex(-1);
  class_->setCurrentIndex(-1);
  division_->clear();
  sex_->setCurrentIndex(-1);
  variety_->setCurrentIndex(-1);
  place_born_->setCurrentIndex(-1);
  place_born_->setEditText(QString());
  SetDeletedLook(false);
  jr_info_->setEnabled(false);

  // The status shows the position the new entry will take: with 12 entries on file it reads as
  // record 13.
  emit StatusRecordText(AddingRecordText(show.RecordCount() + 1));
  ApplyCommandStates(window_.ShowLoaded());
  reg_->setFocus(Qt::OtherFocusReason);
}

// Runs only while adding, and only once the record is in insert state. A number found in the dog
// master copies that dog into the entry and moves on to the agent or section. An unknown number
// marks a new dog, applies the club defaults and moves to the dog's name.
void TEntryPanel::RegistrationLeft() {
  if (!adding_ || Show().State() != TDataSetState::dsInsert) return;
  TTzDbf& show = Show();
  TTzDbf& dogs = dm_.Dogs();
  const QString number = reg_->text().trimmed();
  // current_section_ follows the list's actual selection, so a default section that is not in the
  // list leaves the section empty. The class list is still filled for the default.
  auto select_default_section = [this] {
    section_->setCurrentIndex(section_->findText(club_.default_section));
    current_section_ = section_->currentIndex() >= 0 ? section_->currentText() : QString();
    FillClassList(club_.default_section);
    class_->setCurrentIndex(-1);
    current_class_.clear();
    division_->clear();
    current_division_.clear();
    UpdateJrInfo();
  };

  if (FindDog(dogs, number)) {
    new_dog_ = false;
    remembered_reg_ = number;
    CopyDogIntoEntry(dogs, show);
    for (FieldBinding* b : bindings_) b->Load();
    if (preferences_.all_breed_obed) {
      breed_list_->setCurrentIndex(breed_list_->findText(Trimmed(show, "breed")));
      const QStringList list = LookupBreedVarieties(dm_.Breeds(), Trimmed(show, "breed"));
      SetVarieties(list, list.size() > 1);
    }
    // Variety and sex are matched against the dog master's stored words, not the entry's, using
    // the show table's field widths.
    variety_->setCurrentIndex(
        ChoiceIndex(Items(variety_), Trimmed(dogs, "variety"), kVarietyWidth));
    sex_->setCurrentIndex(ChoiceIndex(Items(sex_), Trimmed(dogs, "sex"), kSexWidth));
    if (club_.use_place_born) {
      const QString place = Trimmed(dogs, "placeborn");
      const int i = ChoiceIndex(Items(place_born_), place, kPlaceBornWidth);
      place_born_->setCurrentIndex(i);
      if (i < 0) place_born_->setEditText(place);
    }
    select_default_section();
    // The cast gives both branches of the conditional the same pointer type.
    FocusLater(club_.use_agents ? agent_ : static_cast<QWidget*>(section_));
    return;
  }

  // new_dog_ is passed to WriteDogMaster on save, which decides how the dog master is written for
  // this number.
  new_dog_ = true;
  if (club_.default_breed != kUnknownSetting)
    show.SetFieldText("breed", club_.default_breed.toStdString());
  if (preferences_.all_breed_obed) {
    const QString breed = Trimmed(show, "breed");
    breed_list_->setCurrentIndex(breed_list_->findText(breed));
    const QStringList list = LookupBreedVarieties(dm_.Breeds(), breed);
    SetVarieties(list, list.size() > 1);
    // In all-breed mode the breed's first variety is preselected, or none when the breed has no
    // varieties.
    variety_->setCurrentIndex(variety_->count() > 0 ? 0 : -1);
  } else {
    variety_->setCurrentIndex(variety_->findText(club_.default_variety));
  }
  // A default never set reads "Unknown": that word must not land on the entry.
  if (club_.default_kennel != kUnknownSetting)
    show.SetFieldText("kennelclub", club_.default_kennel.toStdString());
  // An empty country preference, like an unset one, leaves the field untouched.
  if (!preferences_.default_country.isEmpty() && preferences_.default_country != kUnknownSetting)
    show.SetFieldText("country", preferences_.default_country.toStdString());
  for (FieldBinding* b : bindings_) b->Load();
  select_default_section();
  // Deferred, because this runs while the registration field is losing focus, and a focus set now
  // would be undone by that change.
  FocusLater(dog_);
}

void TEntryPanel::EditClick() {
  if (!attached_ || Editing() || !HasRecord()) return;
  StartEdit();
  dog_->setFocus(Qt::OtherFocusReason);
}

// Returns true only when the entry was posted. The steps are: commit the fields, gather the list
// choices, check them, fill the codes, post, then write the dog master. A failed dog master write
// is reported but still counts as saved.
bool TEntryPanel::SaveClick() {
  if (!attached_ || !Editing()) return false;
  TTzDbf& show = Show();
  if (!CommitAll()) return false;
  EntryChoices choices;
  // A list with nothing selected leaves its choice empty, and the check decides whether that is
  // allowed.
  if (sex_->currentIndex() >= 0) choices.sex = sex_->currentText();
  if (section_->currentIndex() >= 0) choices.section = section_->currentText();
  if (class_->currentIndex() >= 0) choices.class_name = class_->currentText();
  choices.division = current_division_;
  choices.variety_in_use = variety_in_use_;
  if (variety_in_use_) choices.variety = variety_->currentText();
  choices.use_place_born = club_.use_place_born;
  if (club_.use_place_born) choices.place_born = place_born_->currentText();
  choices.sex_words = preferences_.sex_words;
  const EntryCheck check = CheckEntryForSave(dm_, show, choices);
  if (!check.Ok()) {
    Report(check.message);
    QWidget* focus = nullptr;
    // The field named by the check takes the focus; kNone only reports the problem.
    switch (check.focus) {
      case EntryField::kSex:
        focus = sex_;
        break;
      case EntryField::kVariety:
        focus = variety_;
        break;
      case EntryField::kSection:
        focus = section_;
        break;
      case EntryField::kClass:
        focus = class_;
        break;
      case EntryField::kDivision:
        focus = division_;
        break;
      case EntryField::kDays:
        focus = days_[0];
        break;
      case EntryField::kNone:
        break;
    }
    if (focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Fill In is turned off once the check passes, even if the post below then fails.
  fill_in_enabled_ = false;

  // The add flag is copied because EndEditing clears adding_ before the caller could see it.
  const bool adding = adding_;
  FillEntryCodes(dm_, show, choices, check.codes, preferences_.armband_mode, adding,
                 preferences_.armband_start);

  // On failure the table is neither cancelled nor reset, so it stays in edit or insert state and
  // Save can be pressed again.
  if (!show.Post()) {
    Report(
        QStringLiteral("This entry could not be written to the show file: the file is locked.;"
                       "It is still on the screen; press Save to try again."));
    return false;
  }
  UpdateHighestBrace();

  // While adding, the number on the entry is the one the look-up found, or the previous entry's
  // number when the field was never left; a number typed over without leaving the field names
  // a different dog, whose record must not be written over the previous dog's.
  DogMasterTarget target;
  target.new_dog = new_dog_;
  target.remembered_reg = adding ? Trimmed(show, "reg").trimmed() : remembered_reg_;
  // The dog master write is given today's date.
  const DogMasterWrite written = WriteDogMaster(dm_.Dogs(), show, target, tz::Today());
  EndEditing();
  emit PositionChanged();
  ApplyCommandStates(window_.ShowLoaded());
  // Only these two results are reported; any other result from WriteDogMaster passes silently.
  if (written == DogMasterWrite::kNotOpen || written == DogMasterWrite::kRefused)
    Report(
        QStringLiteral("The entry was saved, but its dog could not be written to the Dog "
                       "Master."));
  FocusSpeedButton("actFind");
  return true;
}

// Discards the record changes and the add state, hides the junior panel and returns the focus to
// Find. It does nothing outside an edit.
void TEntryPanel::CancelClick() {
  if (!Editing()) return;
  fill_in_enabled_ = false;
  Show().Cancel();
  EndEditing();
  junior_->hide();
  emit PositionChanged();
  ApplyCommandStates(window_.ShowLoaded());
  FocusSpeedButton("actFind");
}

// Toggles deletion: a deleted entry is restored without a question, while a live entry is deleted
// only after the OK answer. It is refused during an edit or on an empty show.
void TEntryPanel::DeleteClick() {
  if (!attached_ || Editing() || !HasRecord()) return;
  TTzDbf& show = Show();
  if (show.Deleted()) {
    show.Restore();
  } else {
    if (MessageDlg(QString(), QStringLiteral("?"), kDeleteQuestion,
                   QStringLiteral("&OK &Cancel")) != u'O')
      return;
    show.Delete();
  }
  UpdateHighestBrace();
  emit PositionChanged();
}

// Copies the owner fields captured by AddClick into the new record. Fill In then turns itself off,
// so a second press does nothing.
void TEntryPanel::FillInClick() {
  if (!adding_ || !fill_in_enabled_ || !Editing()) return;
  for (const auto& [field, value] : previous_owner_)
    Show().SetFieldText(field.toStdString(), value.toStdString());
  for (FieldBinding* b : bindings_) b->Load();
  fill_in_enabled_ = false;
  ApplyCommandStates(window_.ShowLoaded());
}

// Starts the edit if needed, then ticks every day the show has. With num_days 3, day1 to day3 are
// set and day4 is left unchanged.
void TEntryPanel::AllDaysClick() {
  if (!Editing() && !BeginFieldChange()) return;
  const int num_days = std::clamp(dm_.CurrentShow().num_days, 0, 4);
  for (int i = 1; i <= num_days; ++i) Show().SetFieldBool("day" + std::to_string(i), true);
  for (FieldBinding* b : bindings_) b->Load();
  FocusSpeedButton("actSave");
}

// The panel is centred across and placed one third of the way down; the max with 0 keeps its top
// edge visible when it is taller than this panel. For example, an 800x600 panel with a 400x300
// junior panel gives (200, 100).
void TEntryPanel::JrInfoClick() {
  if (!jr_info_->isEnabled()) return;
  junior_->adjustSize();
  junior_->move((width() - junior_->width()) / 2, std::max(0, (height() - junior_->height()) / 3));
  junior_->Open();
}

// Goes ahead only when the answer is P, from the "Cancel Pack" buttons.
void TEntryPanel::PackClick() {
  if (!Show().Active()) return;
  if (MessageDlg(QString(), QStringLiteral("?"), kPackDeletesQuestion,
                 QStringLiteral("Cancel Pack")) != u'P')
    return;
  // Packing rewrites the whole file: the hourglass, taken down however the pack ends.
  struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  };
  // The inner block takes the hourglass down before any message is shown.
  bool ok = false;
  {
    WaitCursor wait;
    ok = Show().Pack();
  }
  if (!ok)
    Report(
        QStringLiteral("The deleted entries were removed, but the show's index could not be "
                       "rebuilt.;Close the show and open it again."));
  UpdateHighestBrace();
  emit PositionChanged();
}

// Removes every entry after a Y answer from the "No Yes" buttons; the highest armband is then
// recomputed.
void TEntryPanel::RemoveAllClick() {
  if (!Show().Active()) return;
  if (MessageDlg(QString(), QStringLiteral("?"), kRemoveAllQuestion, QStringLiteral("No Yes")) !=
      u'Y')
    return;
  const bool ok = Show().Zap();
  if (!ok)
    Report(
        QStringLiteral("The entries were removed, but the show's index could not be "
                       "rebuilt.;Close the show and open it again."));
  UpdateHighestBrace();
  emit PositionChanged();
}

// ---------------------------------------------------------------- leaving fields

void TEntryPanel::ArmbandLeft() {
  // The formatted armband is stored first. The box then shows it only if the stored field is not
  // blank, so a value the table keeps as blank also shows as blank.
  if (!Editing()) return;
  const QString value =
      ArmbandOnLeave(armband_->text(), preferences_.armband_format, preferences_.armband_digits);
  Show().SetFieldText("arm", value.toStdString());
  armband_->setText(Trimmed(Show(), "arm").isEmpty() ? QString() : value);
}

// The field is written only when the normalised text differs from what was typed; Country and
// Phone below follow the same rule.
void TEntryPanel::StateLeft() {
  if (!Editing()) return;
  const QString value = StateOnLeave(state_->text());
  if (value == state_->text()) return;
  Show().SetFieldText("state", value.toStdString());
  state_->setText(value);
}

void TEntryPanel::CountryLeft() {
  if (!Editing()) return;
  const QString value = CountryOnLeave(country_->text());
  if (value == country_->text()) return;
  Show().SetFieldText("country", value.toStdString());
  country_->setText(value);
}

void TEntryPanel::PhoneLeft() {
  if (!Editing()) return;
  const QString value = PhoneOnLeave(phone_->text());
  if (value == phone_->text()) return;
  Show().SetFieldText("phone", value.toStdString());
  phone_->setText(value);
}

// Copies the chosen breed into the breed field and its text box, then refills the varieties for
// that breed and preselects the first one.
void TEntryPanel::BreedListLeft() {
  if (!preferences_.all_breed_obed || !Editing() || breed_list_->currentIndex() < 0) return;
  const QString breed = breed_list_->currentText();
  Show().SetFieldText("breed", breed.toStdString());
  breed_->setText(breed);
  const QStringList list = LookupBreedVarieties(dm_.Breeds(), breed);
  SetVarieties(list, list.size() > 1);
  variety_->setCurrentIndex(variety_->count() > 0 ? 0 : -1);
}

// ---------------------------------------------------------------- keys and focus

bool TEntryPanel::ApplyAutoCaps(QLineEdit* edit, QKeyEvent* key) {
  // Only a single lowercase character typed into an editable field is considered. When the whole
  // text is selected, the caret counts as the start of the selection, since typing replaces it.
  const QString text = key->text();
  if (text.size() != 1 || !text[0].isLower() || edit->isReadOnly()) return false;
  const bool all_selected = edit->hasSelectedText() && edit->selectedText() == edit->text();
  const int caret = all_selected ? edit->selectionStart() : edit->cursorPosition();
  if (!AutoCapsApplies(edit->text(), caret, all_selected)) return false;
  // An uppercase copy of the key is sent to the field, and the original is swallowed by returning
  // true. The copy passes this filter again, but it is no longer lowercase, so it is not changed
  // twice.
  QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(),
                  key->isAutoRepeat(), key->count());
  QCoreApplication::sendEvent(edit, &upper);
  return true;
}

// Checks in order: auto caps, Enter as Tab (only with no modifier), then Esc to cancel and
// PgDn/PgUp to save during an edit. A true result consumes the key.
bool TEntryPanel::HandleKeys(QObject* watched, QKeyEvent* key) {
  if (preferences_.auto_caps)
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit != nullptr &&
        std::find(auto_caps_fields_.begin(), auto_caps_fields_.end(), edit) !=
            auto_caps_fields_.end() &&
        ApplyAutoCaps(edit, key))
      return true;
  const int k = key->key();
  if (preferences_.enter_as_tab && (k == Qt::Key_Return || k == Qt::Key_Enter) &&
      key->modifiers() == Qt::NoModifier) {
    focusNextPrevChild(true);
    return true;
  }
  if (preferences_.pgdn_as_save && commands_connected_) {
    if (k == Qt::Key_Escape && Editing()) {
      CancelClick();
      return true;
    }
    if ((k == Qt::Key_PageDown || k == Qt::Key_PageUp) && Editing()) {
      // A failed save keeps the edit open; its problem has already been reported.
      SaveClick();
      return true;
    }
  }
  return false;
}

// Sends a field's loss of focus to its leave handler; each handler first checks whether an edit is
// on.
void TEntryPanel::HandleFocusOut(QObject* watched, QFocusEvent* focus) {
  // A message box or a list's popup taking the focus for a moment is not leaving the field.
  if (focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason)
    return;
  if (watched == reg_)
    RegistrationLeft();
  else if (watched == armband_)
    ArmbandLeft();
  else if (watched == state_)
    StateLeft();
  else if (watched == country_)
    CountryLeft();
  else if (watched == phone_)
    PhoneLeft();
}

// A Close of the main window is refused by ignoring the event when MayRunCommand says no. Keys
// sent to the window itself are not handled. Everything else goes on to QWidget::eventFilter.
bool TEntryPanel::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Close:
      if (watched == &window_ && !MayRunCommand(QStringLiteral("close"))) {
        event->ignore();
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (watched != &window_ && HandleKeys(watched, static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::FocusOut:
      HandleFocusOut(watched, static_cast<QFocusEvent*>(event));
      break;
    case QEvent::FocusIn:
      // The sex list opens itself when it is tabbed into.
      if (watched == sex_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
          QTimer::singleShot(0, sex_, [this] {
            if (sex_->hasFocus()) sex_->showPopup();
          });
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// Keeps an open junior panel placed the way JrInfoClick placed it.
void TEntryPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (junior_->isVisible())
    junior_->move((width() - junior_->width()) / 2,
                  std::max(0, (height() - junior_->height()) / 3));
}

// ---------------------------------------------------------------- wiring

void ConnectEntryScreen(TVantryMainForm& window) {
  // Without an entry screen nothing is wired. SetCommandsConnected comes last, so the command
  // states are applied once every handler is in place.
  TEntryPanel* panel = window.EntryScreen();
  if (panel == nullptr) return;
  window.ConnectCommand(QStringLiteral("actAdd"), [panel] { panel->AddClick(); });
  window.ConnectCommand(QStringLiteral("actEdit"), [panel] { panel->EditClick(); });
  window.ConnectCommand(QStringLiteral("actDelete"), [panel] { panel->DeleteClick(); });
  window.ConnectCommand(QStringLiteral("actSave"), [panel] { panel->SaveClick(); });
  window.ConnectCommand(QStringLiteral("actCancel"), [panel] { panel->CancelClick(); });
  window.ConnectCommand(QStringLiteral("actFillIn"), [panel] { panel->FillInClick(); });
  panel->SetCommandsConnected();
}

}  // namespace bw
