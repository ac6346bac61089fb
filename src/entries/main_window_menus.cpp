// TVantryMainForm: the main menu map, the speed buttons, the show orders, Find and Hide Deletes.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "data/app_info.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "entries/entry_find.h"
#include "entries/entry_panel_widget.h"  // entry screen hook
#include "entries/main_window.h"
#include "entries/show_orders.h"

using namespace bw;

namespace {

// What the main window does around a command (bits of Command::rules).
enum CommandRule : unsigned {
  // RunCommand skips clearing attached_ for such commands, so the entry screen keeps following
  // moves in the show table while their window runs; built-in and entry-screen commands return
  // before this bit is looked at.
  kNoDetach = 1u << 0,              // the entry screen stays attached while the window is open
  kClubSecretaryOptions = 1u << 1,  // club and secretary names must be set ("... under Options")
  kClubSecretaryTools = 1u << 2,    // the same, with the slips' "... under Tools" message
  kRefreshAfter = 1u << 3,          // the entry display is refreshed afterwards (show open)
  kKeepOrderAndEntry = 1u << 4,     // the show's order and entry are put back afterwards
  kDogMaster = 1u << 5,             // positions the dog master on the current entry
  kNeedsObedience = 1u << 6,        // the show must hold obedience entries and entries at all
  kNeedsRally = 1u << 7,            // the same for rally
  kSettingsClosesShow = 1u << 8,    // a settings screen that closes the show first
  kSettingsScreen = 1u << 9,        // a settings screen (the settings are re-read afterwards)
  // AddCommand makes these commands available at once (as it does settings screens); every other
  // command stays disabled until ConnectCommand gives it a handler.
  kBuiltIn = 1u << 10,              // works now, without a plugged-in window
  // Available only once connected; RunCommand calls its handler directly, with no checks, no
  // detaching and no restoring of order or record.
  kEntryScreen = 1u << 11,          // entry screen hook: its own command, run as it is
};

// Caption of actHideDeletes while deleted records are shown; SetHideDeletesCaption switches to
// kShowDeletes once they are hidden, so the item always offers the opposite of the current state.
const QString kHideDeletes = QStringLiteral("Hide Deletes");
const QString kShowDeletes = QStringLiteral("Show Deletes");

// Both names must differ from kUnknownSetting: the club name comes from the data module, and the
// secretary name is read again from the settings file on every call.
bool ClubAndSecretarySet(Tdmod& dm) {
  return dm.Get_ClubName() != kUnknownSetting &&
         ReadSecretaryInfo(SettingsFile()).name != kUnknownSetting;
}

}  // namespace

// Creates the action (owned by the window), names it, and registers a Command under that name with
// an empty handler; a null menu leaves the action out of every menu, as the speed bar does, and a
// repeated name replaces the map entry.
QAction* TVantryMainForm::AddCommand(QMenu* menu, const char* caption, const char* object_name,
                                     const char* hint, unsigned rules, bool needs_show) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  const QString name = QLatin1String(object_name);
  action->setObjectName(name);
  // A hint becomes both the status tip, shown in status panel 0, and the tooltip; with no hint the
  // item shows neither.
  if (hint != nullptr) {
    action->setStatusTip(QString::fromUtf8(hint));
    action->setToolTip(QString::fromUtf8(hint));
  }
  if (menu != nullptr) menu->addAction(action);
  Command command;
  command.action = action;
  command.rules = rules;
  command.needs_show = needs_show;
  // Only built-in and settings-screen commands start available; UpdateCommandStates turns this,
  // needs_show and loaded_ into the enabled state.
  command.available = (rules & (kBuiltIn | kSettingsScreen)) != 0;
  commands_[name] = command;
  // The lambda keeps only the name, and RunCommand looks the Command up when the action fires, so
  // a handler set later by set() or ConnectCommand is the one that runs.
  connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
  return action;
}

// Registers every menu command. The built-in handlers are attached at the end with commands_.at,
// so each of those names must already have been added above.
void TVantryMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  // Adds a submenu when parent_menu is given, otherwise a top-level menu, and names both the menu
  // and its menu action, e.g. "menuFile" and "menuFileAction".
  auto menu = [this](QMenu* parent_menu, QMenuBar* parent_bar, const char* title,
                     const char* object_name) {
    QMenu* m = parent_menu != nullptr ? parent_menu->addMenu(QString::fromUtf8(title))
                                      : parent_bar->addMenu(QString::fromUtf8(title));
    m->setObjectName(QLatin1String(object_name));
    m->menuAction()->setObjectName(QLatin1String(object_name) + QStringLiteral("Action"));
    return m;
  };
  // The menus other than File, Databases, Tools and Help need an open show as a whole. Their
  // Alt letters keep clear of the speed buttons' (A E D S C I F Q, N O U): File is Alt+L, Index
  // Alt+X, Tasks Alt+K.
  constexpr bool kShow = false;

  QMenu* file = menu(nullptr, bar, "Fi&le", "menuFile");
  AddCommand(file, "&New Show", "actNewShow", "New Show", kBuiltIn, kShow);
  AddCommand(file, "&Open Existing Show...", "actOpenShow", "Open Existing Show", kBuiltIn, kShow);
  AddCommand(file, "Close C&urrent Show", "actCloseShow", "Close Current Show", kBuiltIn, kShow);
  file->addSeparator();
  AddCommand(file, "E&xit", "actExit", "Exit Program", kBuiltIn, kShow);

  QMenu* databases = menu(nullptr, bar, "Data&bases", "menuDatabases");
  AddCommand(databases, "Mailing List", "actMailingList", "Mailing List for Premiums",
             kRefreshAfter, kShow);
  AddCommand(databases, "Judges", "actJudges", nullptr, kNoDetach, kShow);
  AddCommand(databases, "Show Dates", "actShowDates", nullptr, kNoDetach, kShow);
  AddCommand(databases, "Junior Handlers", "actJuniorHandlers", nullptr, kNoDetach, kShow);
  AddCommand(databases, "Point Schedules", "actPointSchedules", nullptr, kNoDetach, kShow);
  AddCommand(databases, "Dog Master ", "actDogMaster", nullptr, kDogMaster, kShow);
  // Unlike the rest of Databases, this item passes true and so waits for an open show.
  AddCommand(databases, "Judge Assignments for Current Show", "actJudgeAssignmentsCurrentShow",
             nullptr, kNoDetach, true);
  QMenu* special = menu(databases, nullptr, "Special Program Data", "menuSpecialProgramData");
  AddCommand(special, "Show Classes", "actShowClasses", nullptr, kNoDetach, kShow);
  AddCommand(special, "Show Sections", "actShowSections", nullptr, kNoDetach, kShow);
  AddCommand(special, "Breeds && Varieties", "actBreedsVarieties", nullptr, kNoDetach, kShow);
  AddCommand(special, "Catalog Groups", "actCatalogGroups", nullptr, kNoDetach, kShow);

  // Index, View, Reports and Tasks are kept so UpdateCommandStates can enable or disable each of
  // them as a whole with loaded_.
  menu_index_ = menu(nullptr, bar, "Inde&x", "menuIndex");
  order_group_ = new QActionGroup(this);
  order_group_->setExclusive(true);
  // Each show order becomes a checkable built-in action in one exclusive group, so checking one
  // order unchecks the previously checked one.
  for (const ShowOrderItem& item : ShowOrders()) {
    // For an item named X the object name is "actX"; the handler is attached after AddCommand,
    // which always leaves it empty.
    const QByteArray object_name = QByteArray("act") + item.name;
    QAction* action = AddCommand(menu_index_, item.main_caption, object_name.constData(), nullptr,
                                 kBuiltIn, true);
    action->setCheckable(true);
    order_group_->addAction(action);
    order_actions_[item.order] = action;
    // The order is captured by value, so each action chooses its own order even though every
    // action is made in the same loop.
    commands_[QLatin1String(object_name)].handler = [this, order = item.order] {
      ChooseOrder(order);
    };
  }

  menu_view_ = menu(nullptr, bar, "&View", "menuView");
  AddCommand(menu_view_, "View Entry Confirmation for Current Dog", "actViewConfirmation", nullptr,
             kClubSecretaryOptions | kNoDetach, true);
  // Built-in, but it also needs a show; SetHideDeletesCaption rewrites this caption as hiding is
  // toggled.
  AddCommand(menu_view_, "Hide Deletes", "actHideDeletes", nullptr, kBuiltIn, true);
  // A rules value of 0 means no checks, and the entry screen is detached while the plugged-in
  // window runs.
  AddCommand(menu_view_, "Grid Format", "actGridFormat", nullptr, 0, true);

  menu_reports_ = menu(nullptr, bar, "&Reports", "menuReports");
  AddCommand(menu_reports_, "Class Counts for Show", "actClassCounts", nullptr, 0, true);
  AddCommand(menu_reports_, "Print Exhibitor Confirmation Slips", "actExhibitorSlips", nullptr,
             kClubSecretaryTools | kRefreshAfter | kNoDetach, true);
  QMenu* catalog = menu(menu_reports_, nullptr, "Catalog ", "menuCatalog");
  // All three catalog items share one set of rules: the club and secretary names must be set, the
  // entry screen stays attached, and RunCommand puts back the show's tag and record afterwards.
  for (const auto& [caption, name] :
       {std::pair{"Print Booklet Format (5 1/2 x 8 1/2\")", "actCatalogBooklet"},
        std::pair{"Print Full Page (8 1/2 x 11\")", "actCatalogFullPage"},
        std::pair{"Preview Info && Send To File", "actCatalogPreview"}})
    AddCommand(catalog, caption, name, nullptr,
               kClubSecretaryOptions | kNoDetach | kKeepOrderAndEntry, true);
  QMenu* exhibitor_index = menu(menu_reports_, nullptr, "Exhibitor Index", "menuExhibitorIndex");
  AddCommand(exhibitor_index, "Print Booklet Version", "actExhibitorIndexBooklet", nullptr,
             kNoDetach, true);
  AddCommand(exhibitor_index, "Print Full Page Version", "actExhibitorIndexFullPage", nullptr,
             kNoDetach, true);
  AddCommand(exhibitor_index, "Preview && Send To File", "actExhibitorIndexPreview", nullptr,
             kNoDetach, true);
  QMenu* labels = menu(menu_reports_, nullptr, "Labels", "menuLabels");
  AddCommand(labels, "Entry Address Labels (for non-window envelopes)", "actEntryAddressLabels",
             nullptr, 0, true);
  AddCommand(labels, "Armbands (choice of 2 sizes)", "actArmbandLabels", nullptr, 0, true);
  AddCommand(labels, "Return Address Labels (with Secretary Info)", "actReturnAddressLabels",
             nullptr, kNoDetach, true);
  AddCommand(labels, "Sweeps Money Envelopes (placements && amounts)", "actSweepsEnvelopes",
             nullptr, kKeepOrderAndEntry, true);
  AddCommand(labels, "Obedience Score Sheets", "actObedienceScoreSheets", nullptr,
             kKeepOrderAndEntry, true);
  AddCommand(menu_reports_, "Special Notes Listing", "actSpecialNotes", nullptr, 0, true);
  AddCommand(menu_reports_, "Pre-Paid Catalog List and Count", "actPrePaidCatalogList", nullptr, 0,
             true);
  AddCommand(menu_reports_, "List of Names and Email Addresses in Show", "actNamesEmailList",
             nullptr, 0, true);
  AddCommand(menu_reports_, "Email Addresses Only (separated by commas)", "actEmailAddressesOnly",
             nullptr, kNoDetach, true);
  QMenu* verify = menu(menu_reports_, nullptr, "Verify Data Input", "menuVerifyDataInput");
  AddCommand(verify, "By Input Order (Record #)", "actVerifyInputOrder", nullptr, 0, true);
  AddCommand(verify, "By Owner's Last Name", "actVerifyOwnerName", nullptr, 0, true);
  AddCommand(menu_reports_, "Ring Steward Lists by Day ", "actStewardLists", nullptr,
             kClubSecretaryOptions | kNoDetach, true);
  QMenu* judging =
      menu(menu_reports_, nullptr, "List of Armband #'s (with count) for Judging Schedule",
           "menuJudgingSchedule");
  // CommandChecksPass refuses this item when the show has no obedience classes or holds no
  // records; the Rally item does the same for rally classes.
  AddCommand(judging, "Obedience", "actJudgingObedience", nullptr, kNeedsObedience, true);
  AddCommand(judging, "Rally", "actJudgingRally", nullptr, kNeedsRally, true);

  menu_tasks_ = menu(nullptr, bar, "Tas&ks", "menuTasks");
  AddCommand(menu_tasks_, "Specify Judge Assignments", "actSpecifyJudgeAssignments",
             "Specify Classes for each Judge", kNoDetach, true);
  AddCommand(menu_tasks_, "Add Armband #'s", "actAddArmbands", nullptr, 0, true);
  AddCommand(menu_tasks_, "Confirm SortKeys", "actConfirmSortKeys", nullptr, 0, true);
  AddCommand(menu_tasks_, "Import Entries from File...", "actImportEntries",
             "Add the entries of a CSV file from an online entry service", 0, true);
  AddCommand(menu_tasks_, "Pack/Remove Deletes", "actPackDeletes",
             "Permanently Remove Records marked for Deletion", 0, true);
  AddCommand(menu_tasks_, "Remove All Records from Database", "actRemoveAllRecords", nullptr, 0,
             true);

  QMenu* tools = menu(nullptr, bar, "&Tools", "menuTools");
  // Tool windows are not modal: the entry screen stays as it is.
  AddCommand(tools, "Calendar", "actCalendar", nullptr, kNoDetach, kShow);
  AddCommand(tools, "Calculator", "actCalculator", nullptr, kNoDetach, kShow);
  tools->addSeparator();
  // Settings-screen items never reach CommandChecksPass; RunCommand sends them to
  // SettingsScreenClick, and these two pass closes_show as true.
  AddCommand(tools, "General Preferences", "actGeneralPreferences", nullptr,
             kSettingsScreen | kSettingsClosesShow, kShow);
  AddCommand(tools, "Club Defaults", "actClubDefaults", nullptr,
             kSettingsScreen | kSettingsClosesShow, kShow);
  AddCommand(tools, "Sweeps Percentages", "actSweepsPercentages", nullptr, kSettingsScreen, kShow);
  tools->addSeparator();
  QMenu* transfer = menu(tools, nullptr, "Transfer A Show Between PC's", "menuTransfer");
  AddCommand(transfer, "To A Disk", "actTransferToDisk", nullptr, 0, kShow);
  AddCommand(transfer, "From A Disk", "actTransferFromDisk", nullptr, 0, kShow);

  QMenu* help = menu(nullptr, bar, "&Help", "menuHelp");
  // The user guide's task pages (tools/help_topics.cpp opens the page of each object name).
  AddCommand(help, "User Guide", "actUserGuide", nullptr, kNoDetach, kShow)
      ->setShortcut(QKeySequence::HelpContents);
  for (const auto& [caption, name] :
       {std::pair{"How to Start: the Club and Your Settings", "actHowToFirstStart"},
        std::pair{"How to Start a New Show", "actHowToNewShow"},
        std::pair{"How to Enter and Check Entries", "actHowToEntries"},
        std::pair{"How to Add Armband Numbers", "actHowToArmbands"},
        std::pair{"How to Print the Catalog and Other Reports", "actHowToPrint"},
        std::pair{"How to Print Labels on Sheet Stock", "actHowToLabels"},
        std::pair{"How to E-mail Confirmations", "actHowToEmail"},
        std::pair{"How to Move a Show to Another Computer", "actHowToTransfer"},
        std::pair{"How to Back Up the Data Folder", "actHowToBackup"},
        std::pair{"How to Add a New Show Section", "actHowToAddSection"}})
    AddCommand(help, caption, name, nullptr, kNoDetach, kShow);
  help->addSeparator();
  // Built-in, so About is available from the start without a plugged-in window.
  AddCommand(help, "&About...", "actAbout", nullptr, kBuiltIn | kNoDetach, kShow);
  AddCommand(help, "Version History", "actVersionHistory", nullptr, kNoDetach, kShow);

  // The built-in commands.
  auto set = [this](const char* name, std::function<void()> handler) {
    commands_.at(QLatin1String(name)).handler = std::move(handler);
  };
  set("actNewShow", [this] { NewShowClick(); });
  set("actOpenShow", [this] { OpenShowClick(); });
  set("actCloseShow", [this] { CloseShowClick(); });
  set("actExit", [this] { ExitClick(); });
  set("actHideDeletes", [this] { HideDeletesClick(); });
  set("actAbout", [] {
    ShowPlainMessage(kApplicationTitle + QStringLiteral("\r\n") + ProductName() +
                     QStringLiteral(" version ") + FileVersion());
  });
}

// Must run after BuildMenus: the first three buttons reuse the File menu's actions through
// Action(), which returns nullptr for a name not yet registered. Because the actions are shared, a
// button and its menu item are always enabled together.
void TVantryMainForm::BuildSpeedBar() {
  speed_bar_ = addToolBar(QStringLiteral("Speed Buttons"));
  speed_bar_->setObjectName(QStringLiteral("speedBar"));
  speed_bar_->setMovable(false);
  speed_bar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  speed_bar_->addAction(Action(QStringLiteral("actNewShow")));
  speed_bar_->addAction(Action(QStringLiteral("actOpenShow")));
  speed_bar_->addAction(Action(QStringLiteral("actCloseShow")));
  speed_bar_->addSeparator();

  QStyle* s = style();
  // SP_CustomBase marks "no icon": those buttons keep text beside the icon. Every command added
  // here needs an open show.
  auto add = [&](const char* caption, const char* name, const char* hint, unsigned rules,
                 QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    QAction* action = AddCommand(nullptr, caption, name, hint, rules, true);
    speed_bar_->addAction(action);
    if (icon != QStyle::SP_CustomBase) {
      // The record navigator shows pictures only; its hints name the moves.
      action->setIcon(s->standardIcon(icon));
      // widgetForAction returns the button made when the action was added, so the icon-only style
      // applies to the navigator buttons only.
      if (auto* button = qobject_cast<QToolButton*>(speed_bar_->widgetForAction(action)))
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    return action;
  };
  add("First", "actFirst", "First record", kBuiltIn, QStyle::SP_MediaSkipBackward);
  add("Prior", "actPrior", "Prior record", kBuiltIn, QStyle::SP_MediaSeekBackward);
  add("Next", "actNext", "Next record", kBuiltIn, QStyle::SP_MediaSeekForward);
  add("Last", "actLast", "Last record", kBuiltIn, QStyle::SP_MediaSkipForward);
  speed_bar_->addSeparator();
  // Entry editing comes with the entry screen; Save and Cancel wait for an edit.
  add("&Add", "actAdd", "Add a new Entry", kEntryScreen);
  add("&Edit", "actEdit", "Edit the current Entry", kEntryScreen);
  add("&Delete", "actDelete", "Toggle Delete/UnDelete", kEntryScreen);
  add("&Save", "actSave", "Save the current data", kEntryScreen);
  add("&Cancel", "actCancel", "Cancel the current edits", kEntryScreen);
  add("Fill-&In", "actFillIn", "Fill In Owner Info from previous record", kEntryScreen);
  add("&Find", "actFind", "Find by the current index", kBuiltIn);
  speed_bar_->addSeparator();
  // Quit passes false for needs_show, so it stays enabled with no show, like Exit, whose handler
  // it shares.
  QAction* quit = AddCommand(nullptr, "&Quit", "actQuit", "Exit Program", kBuiltIn, false);
  speed_bar_->addAction(quit);

  // A tool button shows an action's text without its "&", and makes no shortcut of it: each
  // speed button with an Alt letter gets that letter as its shortcut.
  for (QAction* action : speed_bar_->actions()) {
    const QKeySequence alt = QKeySequence::mnemonic(action->text());
    if (!alt.isEmpty()) action->setShortcut(alt);
  }

  auto set = [this](const char* name, std::function<void()> handler) {
    commands_.at(QLatin1String(name)).handler = std::move(handler);
  };
  set("actFirst", [this] { FirstClick(); });
  set("actPrior", [this] { PriorClick(); });
  set("actNext", [this] { NextClick(); });
  set("actLast", [this] { LastClick(); });
  set("actFind", [this] { FindClick(); });
  set("actQuit", [this] { ExitClick(); });
}

// Finds only actions registered through AddCommand; menus and their menu actions are not in
// commands_.
QAction* TVantryMainForm::Action(const QString& object_name) const {
  const auto it = commands_.find(object_name);
  return it == commands_.end() ? nullptr : it->second.action;
}

// Replaces any existing handler, including a built-in one, marks the command available, and
// refreshes every enabled state at once.
bool TVantryMainForm::ConnectCommand(const QString& object_name, std::function<void()> handler) {
  const auto it = commands_.find(object_name);
  if (it == commands_.end()) return false;
  it->second.handler = std::move(handler);
  it->second.available = true;
  UpdateCommandStates();
  return true;
}

// For example, an unconnected actJudges stays disabled, and once connected it is enabled even with
// no show; actFind is available from the start but waits for loaded_ because it needs a show.
void TVantryMainForm::UpdateCommandStates() {
  for (QMenu* m : {menu_index_, menu_view_, menu_reports_, menu_tasks_})
    if (m != nullptr) m->menuAction()->setEnabled(loaded_);
  for (auto& [name, command] : commands_)
    command.action->setEnabled(command.available && (!command.needs_show || loaded_));
  // The entry screen gets the same loaded_ flag so its own commands follow the main window.
  if (entry_screen_ != nullptr) entry_screen_->ApplyCommandStates(loaded_);  // entry screen hook
}

// The checks run in order and the first one that fails shows its message and returns false. When
// both the obedience and rally bits are set, only obedience is checked. The entries count is
// tested only for those two bits.
bool TVantryMainForm::CommandChecksPass(unsigned rules) {
  if ((rules & kClubSecretaryOptions) && !ClubAndSecretarySet(dm_)) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Enter Club Info and Secretary Info under Options first"), QString());
    return false;
  }
  if ((rules & kClubSecretaryTools) && !ClubAndSecretarySet(dm_)) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Enter Club Info and/or Secretary Info under Tools first"),
               QString());
    return false;
  }
  if (rules & (kNeedsObedience | kNeedsRally)) {
    const bool obedience = (rules & kNeedsObedience) != 0;
    if (!(obedience ? dm_.Has_ObedienceClasses() : dm_.Has_RallyClasses())) {
      ShowPlainMessage(obedience ? QStringLiteral("There are NO Obedience Classes for this Show")
                                 : QStringLiteral("There are NO Rally Classes for this Show"));
      return false;
    }
    if (dm_.TzDbf1().RecordCount() == 0) {
      ShowPlainMessage(QStringLiteral("There are no Entries!\r\nAborting"));
      return false;
    }
  }
  return true;
}

// Runs the command chosen by the menu, speed button or shortcut, applying the rules of its Command
// around the handler.
void TVantryMainForm::RunCommand(const QString& object_name) {
  Command& command = commands_.at(object_name);
  // A shortcut can reach a disabled item's action; it must do nothing then.
  if (!command.action->isEnabled()) return;
  // entry screen hook: an entry being typed is saved or dropped knowingly first.
  if (entry_screen_ != nullptr && !entry_screen_->MayRunCommand(object_name)) return;
  const unsigned rules = command.rules;
  // Settings screens take their own path and skip the checks, detaching and restoring below.
  if (rules & kSettingsScreen) {
    SettingsScreenClick(object_name, (rules & kSettingsClosesShow) != 0);
    return;
  }
  // Built-in and entry-screen commands run as they are; an empty handler means nothing happens.
  if (rules & (kBuiltIn | kEntryScreen)) {
    if (command.handler) command.handler();
    return;
  }
  // An unconnected item does nothing and shows no message.
  if (!command.handler || !CommandChecksPass(rules)) return;

  TTzDbf& show = dm_.TzDbf1();
  const bool with_show = loaded_ && show.Active();
  std::string saved_tag;
  uint32_t saved_record = 0;
  // The tag and record are remembered only when a show was active before the handler ran;
  // otherwise saved_record stays 0.
  if (with_show && (rules & (kKeepOrderAndEntry | kDogMaster))) {
    saved_tag = show.CurrentTag();
    saved_record = show.RecNo();
  }
  // Orders the dog master by regnum and seeks the current entry's reg, uppercased to match that
  // key. A blank reg or a missing dog leaves the master on its first record.
  if (rules & kDogMaster) {
    TTzDbf& dogs = dm_.Dogs();
    if (dogs.Active()) {
      dogs.SetOrderToTag("regnum");
      const std::string reg =
          with_show ? QString::fromStdString(show.GetFieldTrim("reg")).toUpper().toStdString()
                    : std::string();
      // An entry whose dog is not in the master starts the window at the first dog.
      if (reg.empty() || !dogs.Find(reg)) dogs.First();
    }
  }
  // The entry screen stops following table moves for the duration of the handler unless kNoDetach
  // is set.
  if (!(rules & kNoDetach)) attached_ = false;

  command.handler();

  attached_ = true;
  // If the handler closed the show there is nothing to restore or redisplay.
  if (!loaded_ || !show.Active()) return;  // the window closed the show
  // Only kKeepOrderAndEntry restores the tag; a kDogMaster command keeps whatever order the
  // handler left.
  if (rules & kKeepOrderAndEntry) show.SetOrderToTag(saved_tag);
  if (rules & (kKeepOrderAndEntry | kDogMaster)) {
    // For example, a saved record 12 in a show now holding 10 records goes to the first record,
    // and so does a saved 0.
    if (saved_record >= 1 && saved_record <= show.RecordCount())
      show.Go(saved_record);
    else
      show.First();
  }
  ShowRecordPosition();
}

// ---------------------------------------------------------------- orders

void TVantryMainForm::ChooseOrder(ShowOrder order) {
  // Does nothing with no show, even though the Index menu is normally disabled then.
  if (!loaded_) return;
  TTzDbf& show = dm_.TzDbf1();
  // The catalog item follows the catalog order the show was opened with.
  const QString tag =
      order == ShowOrder::kCatalog ? catalog_tag_ : ShowOrderTag(order, catalog_tag_);
  show.SetOrderToTag(tag.toStdString());
  // Checking the action keeps the exclusive group in step when the order is chosen from code
  // rather than from the menu.
  order_actions_.at(order)->setChecked(true);
  // Status panel 3 shows the chosen order's status text.
  status_index_->setText(QString::fromUtf8(ShowOrderInfo(order).main_status));
  ShowRecordPosition();
}

void TVantryMainForm::FindClick() {
  if (!loaded_) return;
  TTzDbf& show = dm_.TzDbf1();
  // The kind of search, and with it the prompt, follows the index currently set on the show table.
  const FindKind kind = FindKindForTag(show.CurrentTag());
  // The last search text is offered again, padded with spaces to at least 20 characters.
  const InputResult answer = InputDlg(QString(), QStringLiteral("?"), FindPromptText(kind),
                                      last_find_text_.leftJustified(20, u' '));
  // A cancelled prompt keeps the previous search text.
  if (!answer.ok) return;
  last_find_text_ = answer.text;

  // The entry panel's painting is suspended while FindInShow moves the table and turned back on
  // before the position is shown.
  entry_panel_->setUpdatesEnabled(false);
  const FindResult result = FindInShow(show, kind, answer.text);
  entry_panel_->setUpdatesEnabled(true);
  ShowRecordPosition();
  // A search that fails shows the message FindInShow returns, after the position has been
  // redisplayed.
  if (!result.found) MessageDlg(QString(), QStringLiteral("i"), result.message, QString());
}

void TVantryMainForm::HideDeletesClick() {
  if (!loaded_) return;
  TTzDbf& show = dm_.TzDbf1();
  // Flips hiding of deleted records on the show table, then updates the caption and the shown
  // position to match the new state.
  show.SetHideDeletedRecs(!show.HideDeletedRecs());
  SetHideDeletesCaption();
  ShowRecordPosition();
}

void TVantryMainForm::SetHideDeletesCaption() {
  // The caption names the action the item will now perform: while deletes are hidden it reads
  // "Show Deletes".
  Action(QStringLiteral("actHideDeletes"))
      ->setText(dm_.TzDbf1().HideDeletedRecs() ? kShowDeletes : kHideDeletes);
}

// ---------------------------------------------------------------- navigation

void TVantryMainForm::FirstClick() {
  // Each navigation slot does nothing with no show loaded; otherwise it moves the show table and
  // redisplays the record position.
  if (!loaded_) return;
  dm_.TzDbf1().First();
  ShowRecordPosition();
}

void TVantryMainForm::PriorClick() {
  if (!loaded_) return;
  dm_.TzDbf1().Prior();
  ShowRecordPosition();
}

void TVantryMainForm::NextClick() {
  if (!loaded_) return;
  dm_.TzDbf1().Next();
  ShowRecordPosition();
}

void TVantryMainForm::LastClick() {
  if (!loaded_) return;
  dm_.TzDbf1().Last();
  ShowRecordPosition();
}
