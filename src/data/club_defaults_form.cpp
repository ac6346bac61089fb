/*
 * Edits one club's defaults at a time: a tab bar of club captions picks the club, and four pages
 * hold its name and code, default breed and variety order, show sections and entry defaults.
 * LoadClub reads the club's settings into values_ and the widgets with loading_ set, so widget
 * signals raised while loading are not taken as edits; the handlers then update values_ and the
 * changes_ flags and call MarkChanged. WriteSettings checks the club code, gathers the widgets
 * into a copy and writes it with ApplyClubDefaults, keeping that copy as values_ only when the
 * write succeeds. The code field is checked after focus leaves it, through a zero-interval
 * single-shot timer.
 */
#include "data/club_defaults_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/club_defaults_data.h"
#include "data/data_module.h"
#include "data/user_prompt.h"

namespace bw {

namespace {

// Shown when the trimmed club code is longer than kClubIdMaxLength.
const QString kTooManyCharacters =
    QStringLiteral("Too Many Characters!  Only 6 are allowed.  Try Again.");

// Tab captions show "&" as typed, not as an accelerator mark.
QString TabText(const QString& caption) {
  // Example: "A&B" becomes "A&&B", which the tab draws as "A&B" with no accelerator.
  return QString(caption).replace(u'&', QStringLiteral("&&"));
}

QLabel* WrappedLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

// An item is ticked only when its text equals an entry of `ticked` exactly, case included.
void AddCheckItems(QListWidget* list, const QStringList& items, const QStringList& ticked) {
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked.contains(text) ? Qt::Checked : Qt::Unchecked);
  }
}

QStringList CheckedItems(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) items.push_back(list->item(i)->text());
  return items;
}

QStringList AllItems(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text());
  return items;
}

// Lists offer their entries as the VCL lists did: without regard to case.
void SelectText(QComboBox* combo, const QString& text) {
  // MatchFixedString matches without regard to case; when nothing matches, findText gives -1 and
  // the combo is left with no current item.
  combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

}  // namespace

TClubDefsForm::TClubDefsForm(Tdmod& dm, QWidget* parent) : TSettingsForm(parent), dm_(dm) {
  setWindowTitle(QStringLiteral("Individual Club Defaults"));
  // Sections are read once per dialog, so every club is ticked against the same list.
  available_sections_ = ClassSections(dm_.ShowClasses());
  // captions_ holds one caption per club, indexed by club - 1, and the tab at index i shows
  // captions_[i].
  captions_ = ReadClubSlots(SettingsFile(), ClubSlotReader::kClubScreens);

  auto* layout = new QVBoxLayout(this);
  club_tabs_ = new QTabBar;
  club_tabs_->setObjectName(QStringLiteral("clubTabs"));
  club_tabs_->setExpanding(false);
  club_tabs_->setUsesScrollButtons(false);  // every club in view
  for (const QString& caption : captions_) club_tabs_->addTab(TabText(caption));
  layout->addWidget(club_tabs_);

  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("pages"));
  pages_->addTab(BuildNamePage(), QStringLiteral("Club Name"));
  pages_->addTab(BuildBreedPage(), QStringLiteral("Breed && Variety"));
  pages_->addTab(BuildSectionsPage(), QStringLiteral("Show Sections"));
  pages_->addTab(BuildEntryDefaultsPage(), QStringLiteral("Entry Defaults"));
  layout->addWidget(pages_);
  AddButtonRow(layout);

  // With a zero interval the code check runs from the event loop once the focus change is
  // finished, not inside the FocusOut event itself.
  code_check_timer_ = new QTimer(this);
  code_check_timer_->setSingleShot(true);
  code_check_timer_->setInterval(0);
  connect(code_check_timer_, &QTimer::timeout, this, &TClubDefsForm::CodeCheckTimeout);
  club_code_edit_->installEventFilter(this);

  connect(club_tabs_, &QTabBar::currentChanged, this, &TClubDefsForm::ClubTabsChange);
  connect(pages_, &QTabWidget::currentChanged, this, &TClubDefsForm::PagesChange);

  // LoadClub fills widgets on every page, so it can only run once all the pages are built.
  LoadClub(1);
}

int TClubDefsForm::Execute(Tdmod& dm, QWidget* parent) {
  TClubDefsForm form(dm, parent);
  return form.exec();
}

// ---- Pages ----------------------------------------------------------------------------------

QWidget* TClubDefsForm::BuildNamePage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  club_name_edit_ = new QLineEdit;
  club_name_edit_->setObjectName(QStringLiteral("clubNameEdit"));
  club_code_edit_ = new QLineEdit;
  club_code_edit_->setObjectName(QStringLiteral("clubCodeEdit"));
  TypeInCapitals(club_code_edit_);
  club_code_edit_->setMaximumWidth(120);
  auto* name_label = new QLabel(QStringLiteral("Club's Name  "));
  name_label->setBuddy(club_name_edit_);
  auto* code_label = new QLabel(QStringLiteral("Club Code"));
  code_label->setBuddy(club_code_edit_);
  grid->addWidget(name_label, 0, 0);
  grid->addWidget(club_name_edit_, 0, 1, 1, 2);
  grid->addWidget(code_label, 1, 0);
  grid->addWidget(club_code_edit_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("(maximum of 6 characters)")), 1, 2);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(2, 1);
  for (QLineEdit* edit : {club_name_edit_, club_code_edit_})
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  return page;
}

QWidget* TClubDefsForm::BuildBreedPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* breed_row = new QHBoxLayout;
  breed_combo_ = new QComboBox;
  breed_combo_->setObjectName(QStringLiteral("breedCombo"));
  breed_combo_->addItems(BreedNames(dm_.Breeds()));
  breed_combo_->setMaxVisibleItems(20);
  auto* breed_label = new QLabel(QStringLiteral("Select Default Breed for this Club "));
  breed_label->setBuddy(breed_combo_);
  breed_row->addWidget(breed_label);
  breed_row->addWidget(breed_combo_, 1);
  layout->addLayout(breed_row);

  variety_box_ = new QWidget;
  auto* variety_grid = new QGridLayout(variety_box_);
  variety_grid->setContentsMargins(0, 0, 0, 0);
  variety_grid->addWidget(
      WrappedLabel(QStringLiteral("Arrange the Varieties in the SORT ORDER for the Catalog. "
                                  "Highlight a Variety then use the arrows to arrange in order.")),
      0, 0, 1, 3);
  variety_order_list_ = new QListWidget;
  variety_order_list_->setObjectName(QStringLiteral("varietyOrderList"));
  variety_grid->addWidget(variety_order_list_, 1, 0, 2, 1);
  up_button_ = new QToolButton;
  up_button_->setObjectName(QStringLiteral("upButton"));
  up_button_->setArrowType(Qt::UpArrow);
  down_button_ = new QToolButton;
  down_button_->setObjectName(QStringLiteral("downButton"));
  down_button_->setArrowType(Qt::DownArrow);
  variety_grid->addWidget(up_button_, 1, 1, Qt::AlignBottom);
  variety_grid->addWidget(down_button_, 2, 1, Qt::AlignTop);
  auto* default_box = new QVBoxLayout;
  default_variety_combo_ = new QComboBox;
  default_variety_combo_->setObjectName(QStringLiteral("defaultVarietyCombo"));
  auto* default_label = new QLabel(QStringLiteral("Default Variety"));
  default_label->setBuddy(default_variety_combo_);
  default_box->addWidget(default_label);
  default_box->addWidget(default_variety_combo_);
  default_box->addStretch();
  variety_grid->addLayout(default_box, 1, 2, 2, 1);
  variety_grid->setColumnStretch(0, 1);
  variety_grid->setColumnStretch(2, 1);
  layout->addWidget(variety_box_, 1);
  layout->addStretch();

  // BreedComboChange returns at once while loading_ is set, so LoadClub's SelectText does not
  // reset the breed's variety data.
  connect(breed_combo_, &QComboBox::currentIndexChanged, this, &TClubDefsForm::BreedComboChange);
  connect(up_button_, &QToolButton::clicked, this, [this] { MoveVariety(-1); });
  connect(down_button_, &QToolButton::clicked, this, [this] { MoveVariety(1); });
  // Index -1 comes from clear() and setCurrentIndex(-1); it is ignored so the stored default
  // variety is not blanked.
  connect(default_variety_combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (loading_ || index < 0) return;
    values_.default_variety = default_variety_combo_->itemText(index);
    MarkChanged();
  });
  return page;
}

QWidget* TClubDefsForm::BuildSectionsPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* available = new QVBoxLayout;
  available->addWidget(
      WrappedLabel(QStringLiteral("Check-Off the Show Sections you plan on using for Data Entry")));
  available->addWidget(new QLabel(QStringLiteral("Available Show Sections")));
  sections_list_ = new QListWidget;
  sections_list_->setObjectName(QStringLiteral("sectionsList"));
  available->addWidget(sections_list_);
  layout->addLayout(available);

  combined_box_ = new QWidget;
  auto* combined = new QVBoxLayout(combined_box_);
  combined->setContentsMargins(0, 0, 0, 0);
  combined->addWidget(WrappedLabel(QStringLiteral("Combine Varieties in these Show Sections")));
  combined_list_ = new QListWidget;
  combined_list_->setObjectName(QStringLiteral("combinedList"));
  combined->addWidget(combined_list_);
  layout->addWidget(combined_box_);

  connect(sections_list_, &QListWidget::itemChanged, this, &TClubDefsForm::SectionsListChange);
  connect(combined_list_, &QListWidget::itemChanged, this, &TClubDefsForm::CombinedListChange);
  return page;
}

QWidget* TClubDefsForm::BuildEntryDefaultsPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  section_combo_ = new QComboBox;
  section_combo_->setObjectName(QStringLiteral("sectionCombo"));
  kennel_combo_ = new QComboBox;
  kennel_combo_->setObjectName(QStringLiteral("kennelCombo"));
  kennel_combo_->addItems({QStringLiteral("AKC"), QStringLiteral("ASCA"), QStringLiteral("CKC"),
                           QStringLiteral("FCA"), QStringLiteral("UKC")});
  auto* section_label = new QLabel(QStringLiteral("Show Section"));
  section_label->setBuddy(section_combo_);
  auto* kennel_label = new QLabel(QStringLiteral("Select the Default Kennel Club"));
  kennel_label->setBuddy(kennel_combo_);
  grid->addWidget(section_label, 0, 0);
  grid->addWidget(section_combo_, 0, 1);
  grid->addWidget(kennel_label, 1, 0);
  grid->addWidget(kennel_combo_, 1, 1);
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);

  // The lambda captures `layout` by reference; it is only called inside this function.
  auto add = [&](const QString& caption, const char* name) {
    auto* check = new QCheckBox(caption);
    check->setObjectName(QLatin1String(name));
    layout->addWidget(check);
    // The setChecked calls in LoadClub also reach MarkChanged; the ClearChanges call that ends
    // LoadClub clears that again.
    connect(check, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    return check;
  };
  print_kennel_check_ =
      add(QStringLiteral(
              "Print the Default Kennel Club in the Catalog  (Others will always be printed) "),
          "printKennelCheck");
  place_born_check_ =
      add(QStringLiteral("Include PLACE BORN in data entry  (Used in Canada)  "), "placeBornCheck");
  agents_check_ =
      add(QStringLiteral("Include AGENT/HANDLER Names in Data Entry and print in Catalog"),
          "agentsCheck");
  height_check_ =
      add(QStringLiteral("Include SHOULDER HEIGHT in Data Entry  (used in Agility && Obedience)"),
          "heightCheck");
  call_name_check_ =
      add(QStringLiteral("Include CALL NAME in Data Entry  (used in Agility)"), "callNameCheck");
  layout->addStretch();

  connect(section_combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (loading_ || index < 0) return;
    values_.default_section = section_combo_->itemText(index);
    MarkChanged();
  });
  connect(kennel_combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (loading_ || index < 0) return;
    values_.default_kennel = kennel_combo_->itemText(index);
    MarkChanged();
  });
  return page;
}

// ---- Loading --------------------------------------------------------------------------------

void TClubDefsForm::LoadClub(int club) {
  // A check still pending for the code field is dropped, so it cannot run against the club being
  // loaded.
  code_check_timer_->stop();
  loading_ = true;
  club_ = club;
  const IniFile ini = SettingsFile();
  // Values are read fresh from the settings file, so any unsaved edits of the club being left are
  // lost.
  values_ = ReadClubDefaults(ini, club);
  // A club set up before it had a ClubID key is known by its "ClubInfo" code.
  if (!ini.ValueExists(ClubSectionName(club), QStringLiteral("ClubID")))
    values_.club_id = captions_[club - 1];
  changes_ = {};

  sections_list_->clear();
  // sections_list_ is not blocked here; SectionsListChange ignores these itemChanged signals
  // because loading_ is set.
  AddCheckItems(sections_list_, available_sections_, values_.sections);

  club_name_edit_->setText(values_.club_name);
  club_code_edit_->setText(values_.club_id);

  SelectText(breed_combo_, values_.default_breed);
  varieties_.clear();
  // Varieties are looked up only when the stored breed is in the combo and its stored number of
  // varieties is above 0.
  if (breed_combo_->currentIndex() >= 0 && values_.number_of_varieties > 0)
    varieties_ = LookupBreed(dm_.Breeds(), breed_combo_->currentText()).varieties;
  default_variety_combo_->clear();
  variety_order_list_->clear();
  // With zero or one variety there is no order list and no default to choose; ShowVarietyControls
  // hides those controls.
  if (varieties_.size() > 1) {
    QStringList sorted = varieties_;
    // The default-variety combo is alphabetical, while the order list is kept in catalog order.
    sorted.sort(Qt::CaseInsensitive);
    default_variety_combo_->addItems(sorted);
    SelectText(default_variety_combo_, values_.default_variety);
    variety_order_list_->addItems(ArrangeVarietyOrder(values_.variety_order, varieties_));
  }
  // The combined list offers only ticked sections, so it is filled after sections_list_.
  FillCombinedList(values_.combined_sections);
  ShowVarietyControls();

  // The section combo also offers only ticked sections and is likewise filled after
  // sections_list_.
  FillSectionCombo(values_.default_section);
  SelectText(kennel_combo_, values_.default_kennel);
  print_kennel_check_->setChecked(values_.print_kennel);
  place_born_check_->setChecked(values_.use_place_born);
  agents_check_->setChecked(values_.use_agents);
  height_check_->setChecked(values_.use_height);
  call_name_check_->setChecked(values_.use_call_name);

  loading_ = false;
  // Resets the changed state that the MarkChanged calls made while loading had set.
  ClearChanges();
}

void TClubDefsForm::ShowVarietyControls() {
  const bool many = varieties_.size() > 1;
  variety_box_->setVisible(many);
  combined_box_->setVisible(many);
}

void TClubDefsForm::FillCombinedList(const QStringList& ticked) {
  const QSignalBlocker block(combined_list_);
  combined_list_->clear();
  AddCheckItems(combined_list_, TickedSections(), ticked);
}

void TClubDefsForm::FillSectionCombo(const QString& selected) {
  const QSignalBlocker block(section_combo_);
  section_combo_->clear();
  section_combo_->addItems(TickedSections());
  SelectText(section_combo_, selected);
}

QStringList TClubDefsForm::TickedSections() const {
  return CheckedItems(sections_list_);
}

QStringList TClubDefsForm::TickedCombined() const {
  return CheckedItems(combined_list_);
}

// ---- Events ---------------------------------------------------------------------------------

void TClubDefsForm::ClubTabsChange(int index) {
  const int club = ClubOfTab(index);
  // Selecting the club already shown does nothing.
  if (club == club_) return;
  // The outcomes are: Yes with a failed save puts the old tab back, No discards the edits, and a
  // successful Yes goes on to load the new club.
  if (HasChanges() &&
      MessageDlg(QString(), QStringLiteral("?"), QStringLiteral("Save Changes?"),
                 QStringLiteral("Yes No")) == u'Y' &&
      !ApplyChanges()) {
    // The club being left could not be saved: stay with it and its changes.
    const QSignalBlocker block(club_tabs_);
    // Signals are blocked so that putting the old tab back does not call this handler again.
    club_tabs_->setCurrentIndex(club_ - 1);
    return;
  }
  LoadClub(club);
}

void TClubDefsForm::PagesChange(int index) {
  // page_ records the page last shown, so a repeated index does nothing.
  if (index == page_) return;
  page_ = index;
  // A too-long code queues the code check instead of offering to save.
  if (CodeTooLong()) {
    // The check of the code the user just left takes the page back.
    code_check_timer_->start();
    return;
  }
  // If ApplyChanges fails after Yes, its result is not checked here and the new page stays shown.
  if (HasChanges() && MessageDlg(QString(), QStringLiteral("?"), QStringLiteral(" Save Changes?"),
                                 QStringLiteral("Yes No")) == u'Y')
    ApplyChanges();
}

bool TClubDefsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == club_code_edit_ && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching windows or opening a menu is not leaving the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      code_check_timer_->start();
  }
  return TSettingsForm::eventFilter(watched, event);
}

bool TClubDefsForm::CodeTooLong() const {
  // Measured after trimming, so surrounding blanks do not count toward the limit.
  return club_code_edit_->text().trimmed().size() > kClubIdMaxLength;
}

void TClubDefsForm::CodeCheckTimeout() {
  // Run once the focus has settled, outside the focus change itself.
  if (!isVisible()) return;
  const QWidget* focus = QApplication::focusWidget();
  // Focus back in the code field means the field was not really left.
  if (focus == club_code_edit_) return;
  // Leaving without saving needs no valid code.
  if (focus != nullptr && focus->objectName() == QStringLiteral("cancelButton")) return;
  ClubCodeExit();
}

bool TClubDefsForm::ClubCodeExit() {
  // Length is tested first, so a code that is too long and has a bad character gets only the
  // length message.
  if (CodeTooLong()) {
    MessageDlg(QString(), QStringLiteral("!"), kTooManyCharacters, QString());
    {
      // PagesChange is blocked, so no save prompt appears, and page_ is set by hand to stay in
      // step with the shown page.
      const QSignalBlocker block(pages_);
      pages_->setCurrentIndex(0);
      page_ = 0;
    }
    club_code_edit_->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (const QString problem = ClubIdCharacterProblem(club_code_edit_->text()); !problem.isEmpty()) {
    MessageDlg(QString(), QStringLiteral("!"), problem, QString());
    {
      const QSignalBlocker block(pages_);
      pages_->setCurrentIndex(0);
      page_ = 0;
    }
    club_code_edit_->setFocus(Qt::OtherFocusReason);
    return false;
  }
  const QString code = club_code_edit_->text().trimmed();
  // An empty code falls back to "Club" plus the number, e.g. club 3 gets "Club3".
  captions_[club_ - 1] = code.isEmpty() ? QStringLiteral("Club") + QString::number(club_) : code;
  // The tab shows the new caption at once, before anything is saved.
  club_tabs_->setTabText(club_ - 1, TabText(captions_[club_ - 1]));
  return true;
}

void TClubDefsForm::BreedComboChange(int index) {
  if (loading_ || index < 0) return;
  values_.default_breed = breed_combo_->itemText(index);
  changes_.breed = true;
  const BreedVarieties breed = LookupBreed(dm_.Breeds(), values_.default_breed);
  // A breed not found counts as having 0 varieties.
  values_.number_of_varieties = breed.found ? breed.num_var : 0;
  varieties_ = breed.varieties;
  // Choosing a breed drops the old default variety and the stored variety order.
  values_.default_variety.clear();
  values_.variety_order.clear();

  // loading_ keeps the default-variety combo's index changes from clear and addItems out of
  // values_.
  loading_ = true;
  default_variety_combo_->clear();
  variety_order_list_->clear();
  if (varieties_.size() > 1) {
    QStringList sorted = varieties_;
    sorted.sort(Qt::CaseInsensitive);
    default_variety_combo_->addItems(sorted);
    // addItems on an empty combo makes the first item current; -1 leaves the new breed with no
    // default selected.
    default_variety_combo_->setCurrentIndex(-1);
    // A new breed's order list starts in table order.
    variety_order_list_->addItems(varieties_);
  }
  // The combined list is rebuilt with its current ticks kept.
  FillCombinedList(TickedCombined());
  loading_ = false;
  ShowVarietyControls();
  MarkChanged();
}

void TClubDefsForm::SectionsListChange() {
  if (loading_) return;
  changes_.sections = true;
  // Example: with A and B combined, unticking B in the sections list leaves only A ticked after
  // the rebuild, so the difference marks combined_sections changed.
  const QStringList combined_before = TickedCombined();
  FillCombinedList(combined_before);
  // A section that is no longer offered cannot stay combined.
  if (TickedCombined() != combined_before) changes_.combined_sections = true;
  // values_.default_section is passed unchanged; if that section is no longer ticked, the combo
  // shows no current item.
  FillSectionCombo(values_.default_section);
  MarkChanged();
}

void TClubDefsForm::CombinedListChange() {
  if (loading_) return;
  changes_.combined_sections = true;
  MarkChanged();
}

void TClubDefsForm::MoveVariety(int step) {
  const int row = variety_order_list_->currentRow();
  const int target = row + step;
  // No selected row, or a move past either end, does nothing; e.g. row 0 with step -1 gives target
  // -1.
  if (row < 0 || target < 0 || target >= variety_order_list_->count()) return;
  QListWidgetItem* item = variety_order_list_->takeItem(row);
  variety_order_list_->insertItem(target, item);
  // The moved item stays current, so repeated clicks keep moving the same variety.
  variety_order_list_->setCurrentRow(target);
  MarkChanged();
}

// ---- Apply ----------------------------------------------------------------------------------

bool TClubDefsForm::WriteSettings() {
  // The pending check is stopped and ClubCodeExit is run directly, so a bad code refuses the save
  // with its message.
  code_check_timer_->stop();
  if (!ClubCodeExit()) return false;
  // The widgets are gathered into a copy; values_ changes only after the write succeeds.
  ClubDefaults v = values_;
  v.club_name = club_name_edit_->text();
  v.club_id = club_code_edit_->text().trimmed();
  // Without the order list the stored VarSort keys stay as they are (a breed change has
  // removed them already).
  v.variety_order = varieties_.size() > 1 ? AllItems(variety_order_list_) : QStringList();
  // Sections and combined sections are taken from the lists only when their flags are set;
  // otherwise the loaded values are kept.
  if (changes_.sections) v.sections = TickedSections();
  if (changes_.combined_sections) v.combined_sections = TickedCombined();
  v.print_kennel = print_kennel_check_->isChecked();
  v.use_place_born = place_born_check_->isChecked();
  v.use_agents = agents_check_->isChecked();
  v.use_height = height_check_->isChecked();
  v.use_call_name = call_name_check_->isChecked();

  IniFile ini = SettingsFile();
  // The caption passed is the one ClubCodeExit has just set from the code.
  const IniWriteResult result = ApplyClubDefaults(ini, club_, captions_[club_ - 1], v, changes_);
  if (!result) {
    ReportWriteFailure(result);
    return false;
  }
  values_ = v;
  // After a successful save nothing counts as changed until the next edit.
  changes_ = {};
  return true;
}

}  // namespace bw
