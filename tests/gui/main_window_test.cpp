// The main window driven with QTest offscreen: show files through the menus, the status panels
// and caption, the menu map's enabling and checks, the orders, Find and Hide Deletes.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "modal_util.h"

#include <functional>
#include <map>
#include <set>

#include "../logic/data_module_fixture.h"
#include "catalog/catalog_job.h"
#include "data/data_module.h"
#include "data/new_show_dialog.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/show_files.h"
#include "entries/main_window.h"
#include "output/catalog_selection.h"

namespace bw {
namespace {

// Describes one entry written into the fixture show table, each text going to the field of the
// same name in MakeShow. The padded armband and sort-key texts, such as "  7" and "012", let the
// Find cases check matching against stored values that carry spaces or leading zeros.
struct Row {
  const char* last;
  const char* reg;
  const char* arm;
  const char* srtkey;
  const char* varkey;
  const char* section;
  const char* cls;
  const char* div;
  // Brace initialisation leaves this false for the first three rows, so DAVIS is the only entry
  // marked deleted after it is posted.
  bool deleted = false;
};

// Record order: ADAMS 1, BAKER 2, COLE 3, DAVIS 4 (deleted).
const std::vector<Row> kRows = {
    {"ADAMS", "AB100", "  7", "  5", "1", "Breed", "PUPPY", "6-9 MONTHS"},
    {"BAKER", "CD200", "012", "010", "2", "Breed", "OPEN", ""},
    {"COLE", "EF300", "3", " 12", "", "Obedience", "NOVICE A", ""},
    {"DAVIS", "GH400", "  9", " 20", "1", "Breed", "VETERAN", "", true},
};

using bwtest::WhenModalOpens;

// Lines of every message a prompt was shown, each message's lines joined by "|".
QStringList MessagesOf(const ScriptedPrompt& prompt) {
  // Only kMessage entries are kept, so input boxes and file requests asked of the same prompt are
  // never counted.
  QStringList out;
  for (const auto& asked : prompt.asked())
    if (asked.kind == ScriptedPrompt::Asked::Kind::kMessage) out << asked.lines.join(u'|');
  return out;
}

// Each test gets a fresh data folder, one club and a new main window that shares dm_ with the
// test. The tests then reach into dm_'s tables directly to arrange data and check where the window
// left them.
class MainWindowTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // Start holds the per-folder setup, so cases that loop can call it again and begin each pass
    // from empty data.
    Start();
  }
  void TearDown() override {
    // The window goes first, while dm_, which it works on, still exists.
    window_.reset();
    // The date format is process-wide. SettingsScreensCloseTheShowAndSettingsAreReadAfter switches
    // it to British, and without this reset later tests would read and write British dates.
    tz::SetDateFormat(tz::DateFormat::American);
  }

  // A fresh data folder (a new sub-folder each call) with club ABC in slot 1, and a new window.
  void Start() {
    // The old window is destroyed before its show table is closed and the root changes under it.
    window_.reset();
    dm_.TzDbf1().Close();
    // runs_ grows on every call, so the folders are run1, run2 and so on. Nothing from an earlier
    // case, such as a show dates record or a remembered show, is ever seen again.
    DataPaths::SetRoot(Root() + QStringLiteral("run%1").arg(++runs_));
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    // Slot 1 names club ABC and club 1's ClubID matches it. The club-not-defined case breaks the
    // first key, and NewShowChecksClubBeforeClosingTheOpenShow breaks the second.
    Settings({{"ClubInfo", "1", "ABC"}, {"Club1-Info", "ClubID", "ABC"}});
    // The window is built only after the data module has started on the new root and the settings
    // file holds the club.
    window_ = std::make_unique<TVantryMainForm>(dm_);
  }
  QString Data(const QString& relative) { return DataPaths::Root() + relative; }

  void Settings(const std::vector<std::array<const char*, 3>>& keys) {
    IniFile ini(DataPaths::SettingsFile());
    // All triples are written in one Update. An ASSERT inside this helper returns only from the
    // helper, so a failed write marks the test failed but does not stop it.
    ASSERT_TRUE(ini.Update([&](IniDocument& doc) {
      for (const auto& k : keys)
        doc.SetValue(QLatin1String(k[0]), QLatin1String(k[1]), QLatin1String(k[2]));
    }));
  }

  // Show 12 of ABC with the rows above, all of `breed`, and its show dates record (2 days).
  QString MakeShow(const char* breed = "Dachshund") {
    // The breed is written to settings before the table is built. The breed-mismatch case later
    // overwrites it with Beagle so that the open is refused.
    Settings({{"Club1-Info", "DefaultBreed", breed}});
    // The name follows the pattern New Show produces, as in ABC-00013-10-04-2025.dbf for show 13
    // with a first day of 10/04/2025. The status bar is expected to read show 12 for this file.
    const QString path = Data(QStringLiteral("shows/") + kShowName);
    TTzDbf t("Fixture");
    // The standalone table takes the field layout the catalog gives the show table, so the window
    // can open the file as a real show.
    t.DbfFields = CatalogTable(TableId::kTzDbf1).fields;
    t.SetDbfFileName(path.toStdString());
    // The table is opened exclusively because the fixture writes it alone and closes it before the
    // window opens it.
    t.SetExclusive(true);
    EXPECT_TRUE(t.Open());
    // Rows are appended in kRows order, so record numbers 1 to 4 are ADAMS, BAKER, COLE and DAVIS.
    // The Input Order and Go(4) steps rely on this.
    for (const Row& r : kRows) {
      t.Append();
      t.SetFieldText("last", r.last);
      t.SetFieldText("reg", r.reg);
      t.SetFieldText("arm", r.arm);
      t.SetFieldText("srtkey", r.srtkey);
      t.SetFieldText("varkey", r.varkey);
      t.SetFieldText("section", r.section);
      t.SetFieldText("class", r.cls);
      t.SetFieldText("div", r.div);
      t.SetFieldText("breed", breed);
      EXPECT_TRUE(t.Post());
      // Delete marks the record just posted, so DAVIS stays in the file as record 4, flagged
      // deleted.
      if (r.deleted) t.Delete();
    }
    // The file is closed so the window's open is the only one holding it.
    t.Close();
    // The show dates record goes into the data module's own table, matched by club ABC and show
    // 12. Opening reads num_days 2 from it, and the missing-record case renumbers it to 99.
    TTzDbf& dates = dm_.ShowDates();
    dates.Append();
    dates.SetFieldText("clubid", "ABC");
    dates.SetFieldInt("show_num", 12);
    dates.SetFieldDate("show_date", {2002, 10, 5});
    dates.SetFieldInt("num_days", 2);
    EXPECT_TRUE(dates.Post());
    return path;
  }
  void OpenShow(const char* breed = "Dachshund") {
    // The ASSERT fails the test, but as in any helper it returns only from OpenShow, not from the
    // calling test.
    ASSERT_TRUE(window_->OpenShowPath(MakeShow(breed)));
  }

  QAction* Act(const char* name) {
    // Returns null when no action has that object name. The EXPECT names the missing action in the
    // failure.
    QAction* a = window_->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  void Trigger(const char* name) {
    QAction* a = Act(name);
    // A missing action is skipped rather than dereferenced. QAction::trigger does nothing on a
    // disabled action, so disabled commands can be triggered safely to prove they do not run.
    if (a != nullptr) a->trigger();
  }
  // Reads the trimmed last name of whichever show record is current, which is how the tests see
  // where navigation and Find left the table.
  QString Last() { return QString::fromStdString(dm_.TzDbf1().GetFieldTrim("last")); }
  // Gives null when nothing has that name, and callers dereference the result directly.
  QWidget* Child(const char* name) { return window_->findChild<QWidget*>(QLatin1String(name)); }
  // Object names of the enabled menu items, speed buttons and menus.
  std::set<QString> Enabled() {
    std::set<QString> out;
    for (QAction* a : window_->findChildren<QAction*>()) {
      const QString name = a->objectName();
      // The prefixes cover item actions named "act..." and the menus' own actions named
      // "menu...Action". Unnamed actions and other names are left out of the compared sets.
      if (a->isEnabled() && (name.startsWith(u"act") || name.startsWith(u"menu"))) out.insert(name);
    }
    return out;
  }

  // Every call to MakeShow writes to this same name under the current run's shows folder.
  const QString kShowName = QStringLiteral("ABC-00012-10-05-2002.dbf");
  int runs_ = 0;
  Tdmod dm_;
  std::unique_ptr<TVantryMainForm> window_;
};

// ---- Menu map ------------------------------------------------------------------------------

// Every menu and item, as "Menu > Submenu > Item".
void ListMenu(QMenu* menu, const QString& path, QStringList& out) {
  // The walk is depth-first: a submenu's own line comes before its items. Separators are skipped,
  // and texts keep their '&' and any trailing space, so "Catalog " gives "Catalog  > ..." with two
  // spaces.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    const QString here = path + QStringLiteral(" > ") + a->text();
    out << here;
    if (a->menu() != nullptr) ListMenu(a->menu(), here, out);
  }
}

TEST_F(MainWindowTest, MenuMapIsComplete) {
  QStringList items;
  // Each top title is listed on its own line before the items it holds.
  for (QAction* top : window_->menuBar()->actions()) {
    items << top->text();
    ListMenu(top->menu(), top->text(), items);
  }
  // In captions "&&" shows a literal ampersand. Trailing spaces, as in "Dog Master ", are part of
  // the expected text.
  const QStringList expected = {
      "Fi&le",
      "Fi&le > &New Show",
      "Fi&le > &Open Existing Show...",
      "Fi&le > Close C&urrent Show",
      "Fi&le > E&xit",
      "Data&bases",
      "Data&bases > Mailing List",
      "Data&bases > Judges",
      "Data&bases > Show Dates",
      "Data&bases > Junior Handlers",
      "Data&bases > Point Schedules",
      "Data&bases > Dog Master ",
      "Data&bases > Judge Assignments for Current Show",
      "Data&bases > Special Program Data",
      "Data&bases > Special Program Data > Show Classes",
      "Data&bases > Special Program Data > Show Sections",
      "Data&bases > Special Program Data > Breeds && Varieties",
      "Data&bases > Special Program Data > Catalog Groups",
      "Inde&x",
      "Inde&x > Last Name",
      "Inde&x > Registration #",
      "Inde&x > Class Name",
      "Inde&x > Sort Key (Catalog) Order",
      "Inde&x > Armband #",
      "Inde&x > Input Order",
      "&View",
      "&View > View Entry Confirmation for Current Dog",
      "&View > Hide Deletes",
      "&View > Grid Format",
      "&Reports",
      "&Reports > Class Counts for Show",
      "&Reports > Print Exhibitor Confirmation Slips",
      "&Reports > Catalog ",
      "&Reports > Catalog  > Print Booklet Format (5 1/2 x 8 1/2\")",
      "&Reports > Catalog  > Print Full Page (8 1/2 x 11\")",
      "&Reports > Catalog  > Preview Info && Send To File",
      "&Reports > Exhibitor Index",
      "&Reports > Exhibitor Index > Print Booklet Version",
      "&Reports > Exhibitor Index > Print Full Page Version",
      "&Reports > Exhibitor Index > Preview && Send To File",
      "&Reports > Labels",
      "&Reports > Labels > Entry Address Labels (for non-window envelopes)",
      "&Reports > Labels > Armbands (choice of 2 sizes)",
      "&Reports > Labels > Return Address Labels (with Secretary Info)",
      "&Reports > Labels > Sweeps Money Envelopes (placements && amounts)",
      "&Reports > Labels > Obedience Score Sheets",
      "&Reports > Special Notes Listing",
      "&Reports > Pre-Paid Catalog List and Count",
      "&Reports > List of Names and Email Addresses in Show",
      "&Reports > Email Addresses Only (separated by commas)",
      "&Reports > Verify Data Input",
      "&Reports > Verify Data Input > By Input Order (Record #)",
      "&Reports > Verify Data Input > By Owner's Last Name",
      "&Reports > Ring Steward Lists by Day ",
      "&Reports > List of Armband #'s (with count) for Judging Schedule",
      "&Reports > List of Armband #'s (with count) for Judging Schedule > Obedience",
      "&Reports > List of Armband #'s (with count) for Judging Schedule > Rally",
      "Tas&ks",
      "Tas&ks > Specify Judge Assignments",
      "Tas&ks > Add Armband #'s",
      "Tas&ks > Confirm SortKeys",
      "Tas&ks > Import Entries from File...",
      "Tas&ks > Pack/Remove Deletes",
      "Tas&ks > Remove All Records from Database",
      "&Tools",
      "&Tools > Calendar",
      "&Tools > Calculator",
      "&Tools > General Preferences",
      "&Tools > Club Defaults",
      "&Tools > Sweeps Percentages",
      "&Tools > Transfer A Show Between PC's",
      "&Tools > Transfer A Show Between PC's > To A Disk",
      "&Tools > Transfer A Show Between PC's > From A Disk",
      "&Help",
      "&Help > User Guide",
      "&Help > How to Start: the Club and Your Settings",
      "&Help > How to Start a New Show",
      "&Help > How to Enter and Check Entries",
      "&Help > How to Add Armband Numbers",
      "&Help > How to Print the Catalog and Other Reports",
      "&Help > How to Print Labels on Sheet Stock",
      "&Help > How to E-mail Confirmations",
      "&Help > How to Move a Show to Another Computer",
      "&Help > How to Back Up the Data Folder",
      "&Help > How to Add a New Show Section",
      "&Help > &About...",
      "&Help > Version History",
  };
  // The lists are compared in order, so moving an item fails the test even when the same items are
  // present.
  EXPECT_EQ(items, expected);
  // Hints of the speed buttons and of the items that carry one.
  const std::pair<const char*, const char*> hints[] = {
      {"actNewShow", "New Show"},
      {"actOpenShow", "Open Existing Show"},
      {"actCloseShow", "Close Current Show"},
      {"actQuit", "Exit Program"},
      {"actFind", "Find by the current index"},
      {"actMailingList", "Mailing List for Premiums"},
      {"actSpecifyJudgeAssignments", "Specify Classes for each Judge"},
      {"actPackDeletes", "Permanently Remove Records marked for Deletion"},
  };
  // The hints are read from statusTip.
  for (const auto& [name, hint] : hints) EXPECT_EQ(Act(name)->statusTip(), hint) << name;
}

// Only "&Help" once opened with Alt. Every title now has its own Alt letter, none shared with
// another title or a speed button (an ambiguous Alt key does nothing).
TEST_F(MainWindowTest, EveryMenuTitleAndSpeedButtonHasItsOwnAltKey) {
  window_->show();
  window_->activateWindow();
  // The window must be the active one before Alt keys typed into it reach the menu bar and the
  // buttons.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  std::map<QString, QString> owner;  // Alt key -> what it opens or runs
  // A key's first claimant owns it. A second claim fails and names both the new and the earlier
  // owner. The ASSERT inside the lambda leaves only the lambda.
  auto claim = [&](const QKeySequence& key, const QString& what) {
    ASSERT_FALSE(key.isEmpty()) << what.toStdString() << " has no Alt key";
    const QString text = key.toString();
    EXPECT_TRUE(owner.emplace(text, what).second)
        << text.toStdString() << " of " << what.toStdString() << " is also "
        << owner[text].toStdString();
  };
  QStringList shown;
  for (QAction* top : window_->menuBar()->actions()) {
    // mnemonic yields Alt plus the letter after '&', or an empty sequence when the text has none,
    // which the claim then rejects.
    claim(QKeySequence::mnemonic(top->text()), top->text());
    shown << QString(top->text()).remove(u'&');
  }
  // The captions read as before.
  EXPECT_EQ(shown, (QStringList{"File", "Databases", "Index", "View", "Reports", "Tasks", "Tools",
                                "Help"}));
  auto* bar = window_->findChild<QToolBar*>(QStringLiteral("speedBar"));
  ASSERT_NE(bar, nullptr);
  for (QAction* a : bar->actions()) {
    // Buttons showing an icon are skipped, so only text buttons take part in the Alt-key check.
    if (a->isSeparator() || !a->icon().isNull()) continue;  // the navigator shows pictures
    // The shortcut must equal the mnemonic of the button's own caption, so the underlined letter
    // and the working key cannot drift apart.
    EXPECT_EQ(a->shortcut(), QKeySequence::mnemonic(a->text())) << a->objectName().toStdString();
    claim(a->shortcut(), a->objectName());
  }
  EXPECT_EQ(Act("actAdd")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
  EXPECT_EQ(Act("actSave")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));

  // Alt+L opens the File menu; Alt+N runs New Show (here refused: no default breed).
  QMenu* file = window_->findChild<QMenu*>(QStringLiteral("menuFile"));
  // Alt+L matches "Fi&le", the File menu's title.
  QTest::keyClick(window_.get(), Qt::Key_L, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
  QTest::keyClick(file, Qt::Key_Escape);
  // The second Escape goes to whatever popup is still active, or else to the window. The wait
  // below then confirms the File menu is gone before the next Alt key.
  QTest::keyClick(QApplication::activePopupWidget() != nullptr
                      ? QApplication::activePopupWidget()
                      : static_cast<QWidget*>(window_.get()),
                  Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
  // Queues the OK for the refusal message New Show shows.
  prompt_.AnswerMessage(u'O');
  // Start writes no DefaultBreed (only MakeShow does), so Alt+N reaches New Show and is refused
  // with the no-default-breed message.
  QTest::keyClick(window_.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(Messages(), QStringList{kNoDefaultBreedMessage});
}

TEST_F(MainWindowTest, CommandsFollowTheShowState) {
  int judges_runs = 0, assignments_runs = 0;
  ASSERT_TRUE(window_->ConnectCommand("actJudges", [&] { ++judges_runs; }));
  ASSERT_TRUE(
      window_->ConnectCommand("actJudgeAssignmentsCurrentShow", [&] { ++assignments_runs; }));
  // ConnectCommand reports false for an object name it cannot find, and connects nothing.
  EXPECT_FALSE(window_->ConnectCommand("actNoSuchItem", [] {}));

  const std::set<QString> always = {"menuFileAction",
                                    "menuDatabasesAction",
                                    "menuToolsAction",
                                    "menuHelpAction",
                                    "menuSpecialProgramDataAction",
                                    "menuTransferAction",
                                    "menuCatalogAction",
                                    "menuExhibitorIndexAction",
                                    "menuLabelsAction",
                                    "menuVerifyDataInputAction",
                                    "menuJudgingScheduleAction",
                                    "actNewShow",
                                    "actOpenShow",
                                    "actCloseShow",
                                    "actExit",
                                    "actQuit",
                                    "actJudges",
                                    "actGeneralPreferences",
                                    "actClubDefaults",
                                    "actSweepsPercentages",
                                    "actAbout"};
  const std::set<QString> with_show = {"menuIndexAction",
                                       "menuViewAction",
                                       "menuReportsAction",
                                       "menuTasksAction",
                                       "actJudgeAssignmentsCurrentShow",
                                       "actIndexLastName",
                                       "actIndexRegNum",
                                       "actIndexClassName",
                                       "actIndexSortKey",
                                       "actIndexArmband",
                                       "actIndexInputOrder",
                                       "actHideDeletes",
                                       "actFirst",
                                       "actPrior",
                                       "actNext",
                                       "actLast",
                                       "actFind"};
  // Equality of whole sets means any extra enabled item fails the check, not only a missing one.
  EXPECT_EQ(Enabled(), always);

  OpenShow();
  std::set<QString> open = always;
  // With a show open the enabled set is exactly the union of the two sets.
  open.insert(with_show.begin(), with_show.end());
  EXPECT_EQ(Enabled(), open);
  Trigger("actJudgeAssignmentsCurrentShow");
  EXPECT_EQ(assignments_runs, 1);

  Trigger("actCloseShow");
  EXPECT_EQ(Enabled(), always);
  // Closing disabled this item again, so its trigger is ignored and assignments_runs stays 1.
  Trigger("actJudgeAssignmentsCurrentShow");  // disabled: nothing runs
  Trigger("actClassCounts");                  // not plugged in: nothing runs, nothing breaks
  // Judges is in the always set, so it still runs with no show.
  Trigger("actJudges");
  EXPECT_EQ(assignments_runs, 1);
  EXPECT_EQ(judges_runs, 1);
}

// ---- Show files through the window ---------------------------------------------------------

TEST_F(MainWindowTest, StartOpenAndCloseShowTheirScreens) {
  EXPECT_EQ(window_->windowTitle(), kApplicationTitle);
  auto expect_start = [&](const char* when) {
    // SCOPED_TRACE tags any failure inside the lambda with the stage passed in.
    SCOPED_TRACE(when);
    EXPECT_FALSE(window_->ShowLoaded());
    EXPECT_EQ(window_->StatusText(1), u"Show #");
    EXPECT_EQ(window_->StatusText(2), u"Rec #");
    EXPECT_EQ(window_->StatusText(3), u"Current Index =");
    // isHidden checks the widget's own flag, so it works whether or not the window has been shown.
    EXPECT_FALSE(Child("startPicture")->isHidden());
    EXPECT_TRUE(Child("entryPanel")->isHidden());
  };
  expect_start("start-up");

  const QString path = MakeShow();
  // The queued path becomes the answer to the next file request.
  prompt_.AnswerFile(path);
  Trigger("actOpenShow");
  // The Open command's only prompt so far is the file request, checked field by field below.
  ASSERT_EQ(prompt_.asked().size(), 1u);
  const FileRequest& asked = prompt_.asked()[0].file;
  // The filter text uses a description, a '|' and then the pattern.
  EXPECT_EQ(asked.filter, u"Show Databases  (*.dbf)|*.dbf");
  EXPECT_EQ(asked.default_extension, u"dbf");
  EXPECT_EQ(asked.folder, DataPaths::Shows());
  EXPECT_TRUE(asked.must_exist);
  // This run's folder has never opened a show, so the dialog starts with no file name.
  EXPECT_TRUE(asked.file_name.isEmpty());  // no show opened before

  ASSERT_TRUE(window_->ShowLoaded());
  EXPECT_EQ(window_->windowTitle(), kShowCaptionPrefix + kShowName);
  // The show number is taken from the opened file's show and printed right-aligned after "Show #".
  EXPECT_EQ(window_->StatusText(1), u"Show #    12");
  // The count of 4 includes the deleted DAVIS. ADAMS is record 1 and also first by last name.
  EXPECT_EQ(window_->StatusText(2), u"Rec #     1 /     4");  // ADAMS first by name
  EXPECT_EQ(window_->StatusText(3), u"Current Index = Last Name");
  EXPECT_TRUE(Act("actIndexLastName")->isChecked());
  EXPECT_TRUE(Child("startPicture")->isHidden());
  EXPECT_FALSE(Child("entryPanel")->isHidden());
  EXPECT_EQ(dm_.CurrentShow().num_days, 2);

  Trigger("actLast");
  // Last in name order is DAVIS, record 4, reachable because deleted entries are shown by default.
  EXPECT_EQ(window_->StatusText(2), u"Rec #     4 /     4");
  Trigger("actCloseShow");
  expect_start("after Close");
  EXPECT_FALSE(dm_.TzDbf1().Active());
  // After Close the caption still names the show that was open.
  EXPECT_EQ(window_->windowTitle(), kShowCaptionPrefix + kShowName);

  // The next File Open starts at the last show; cancelling leaves no show.
  prompt_.CancelFile();
  // The dialog now starts from the last opened show's path. The queued cancel answers it, and no
  // show is loaded.
  Trigger("actOpenShow");
  EXPECT_EQ(prompt_.asked().back().file.file_name, path);
  expect_start("after a cancelled Open");
}

TEST_F(MainWindowTest, FailedOpenLeavesNoShowOnScreen) {
  // Each case breaks one condition after the show file is written. table_open_after says whether
  // the failed open leaves the show table open, and caption is the expected window title.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool table_open_after;
    QString caption;
  };
  const QString start_caption = kApplicationTitle;
  const QString show_caption = kShowCaptionPrefix + kShowName;
  const Case cases[] = {
      {"club not defined",
       [&] {
         // The lowercase id in slot 1 no longer matches ClubID ABC, and the test expects that
         // mismatch to count as no club.
         Settings({{"ClubInfo", "1", "abc"}});
       },
       false, start_caption},
      {"show dates record missing",
       [&] {
         // The last show dates record is the one MakeShow just appended in this fresh folder.
         // Renumbering it to 99 leaves no record for show 12.
         dm_.ShowDates().Go(dm_.ShowDates().RecordCount());
         dm_.ShowDates().Edit();
         dm_.ShowDates().SetFieldInt("show_num", 99);
         ASSERT_TRUE(dm_.ShowDates().Post());
       },
       true, show_caption},
      {"breed mismatch",
       [&] {
         Settings({{"Club1-Info", "DefaultBreed", "Beagle"}});
       },
       false, show_caption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh folder and window, so an earlier case's settings change cannot
    // carry over.
    Start();
    const QString path = MakeShow();
    c.arrange();
    // A prompt local to the case, so MessagesOf counts only what this case was asked.
    ScriptedPrompt prompt;
    prompt.AnswerMessage(u'O');
    EXPECT_FALSE(window_->OpenShowPath(path));
    // Exactly one message explains each refusal.
    EXPECT_EQ(MessagesOf(prompt).size(), 1);  // the reason was told
    EXPECT_FALSE(window_->ShowLoaded());
    // Only the show-dates case finds the table left open, and its caption already names the file.
    // The other failures leave the table closed.
    EXPECT_EQ(dm_.TzDbf1().Active(), c.table_open_after);
    EXPECT_EQ(window_->windowTitle(), c.caption);
    EXPECT_EQ(window_->StatusText(1), u"Show #");
    EXPECT_FALSE(Act("menuIndexAction")->isEnabled());
    EXPECT_FALSE(Act("actFind")->isEnabled());
    EXPECT_TRUE(Child("entryPanel")->isHidden());
    // Close still closes a table that a failed open left active.
    Trigger("actCloseShow");
    EXPECT_FALSE(dm_.TzDbf1().Active());
  }
}

TEST_F(MainWindowTest, NewShowChecksClubBeforeClosingTheOpenShow) {
  OpenShow();
  // Changing ClubID away from ABC makes New Show refuse. The open show must survive that refusal,
  // so the club check comes before the show is closed.
  Settings({{"Club1-Info", "ClubID", "Club1"}});
  prompt_.AnswerMessage(u'O');
  Trigger("actNewShow");
  ASSERT_EQ(Messages(), QStringList{kNoClubIdMessage});
  EXPECT_TRUE(window_->ShowLoaded());
  EXPECT_TRUE(dm_.TzDbf1().Active());
}

TEST_F(MainWindowTest, NewShowCreatedOrCancelled) {
  OpenShow();
  // Cancelled: the show closed for the dialog must not stay on screen.
  WhenModalOpens([](QWidget* modal) {
    // WhenModalOpens runs this callback on the New Show dialog once it is up, and it cancels the
    // dialog.
    QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                      Qt::LeftButton);
  });
  Trigger("actNewShow");
  // The open show was closed for the dialog, and cancelling does not reopen it.
  EXPECT_FALSE(window_->ShowLoaded());
  EXPECT_FALSE(dm_.TzDbf1().Active());
  EXPECT_TRUE(Child("entryPanel")->isHidden());
  EXPECT_FALSE(Act("actFind")->isEnabled());
  EXPECT_EQ(window_->StatusText(1), u"Show #");

  WhenModalOpens([](QWidget* modal) {
    // Filling only the first day and pressing OK creates the show.
    auto* first_day = modal->findChild<QLineEdit*>(QStringLiteral("firstDayEdit_text"));
    QTest::keyClicks(first_day, QStringLiteral("10/04/2025"));
    QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("okayButton")), Qt::LeftButton);
  });
  Trigger("actNewShow");
  ASSERT_TRUE(window_->ShowLoaded());
  // The next show number after 12 in the show dates is 13, and the date comes from the first day
  // typed.
  EXPECT_EQ(window_->windowTitle(), u"Benchwick Secretary System - ABC-00013-10-04-2025.dbf");
  EXPECT_EQ(window_->StatusText(1), u"Show #    13");
  // A new show has no entries, so the record panel reads 0 of 0.
  EXPECT_EQ(window_->StatusText(2), u"Rec #     0 /     0");
  EXPECT_EQ(window_->StatusText(3), u"Current Index = Last Name");
  // The new file becomes the remembered last show.
  EXPECT_EQ(dm_.Get_LastOpenedShow(), Data(QStringLiteral("shows/ABC-00013-10-04-2025.dbf")));
}

// ---- Orders, Find, Hide Deletes ------------------------------------------------------------

TEST_F(MainWindowTest, OrdersSelectTheirTagsAndStatusTexts) {
  struct Case {
    const char* breed;
    const char* action;
    const char* tag;
    const char* status;
  };
  // Catalog order chooses its tag by breed: VARSRTKEY for Dachshund, SRTKEYARM for Basenji. Input
  // Order has an empty tag, meaning plain record order.
  const Case cases[] = {
      {"Dachshund", "actIndexRegNum", "REGNUM", "Current Index = Registration #"},
      {"Dachshund", "actIndexClassName", "CLASSNAM", "Current Index = Class Order"},
      {"Dachshund", "actIndexSortKey", "VARSRTKEY", "Current Index = Catalog Order"},
      {"Basenji", "actIndexSortKey", "SRTKEYARM", "Current Index = Catalog Order"},
      {"Dachshund", "actIndexArmband", "ARMBAND", "Current Index = Armband #"},
      {"Dachshund", "actIndexInputOrder", "", "Current Index = Input Order"},
      {"Dachshund", "actIndexLastName", "NAME", "Current Index = Last Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.breed) + " " + c.action);
    Start();
    OpenShow(c.breed);
    // Next moves from ADAMS to BAKER in name order. Each new order must keep BAKER current,
    // checked by Last below.
    Trigger("actNext");  // BAKER: the entry stays current across the change of order
    Trigger(c.action);
    EXPECT_EQ(dm_.TzDbf1().CurrentTag(), c.tag);
    EXPECT_EQ(window_->StatusText(3), QLatin1String(c.status));
    EXPECT_TRUE(Act(c.action)->isChecked());
    EXPECT_EQ(Last(), u"BAKER");
  }
}

TEST_F(MainWindowTest, FindInEachOrder) {
  struct Case {
    const char* breed;
    const char* order;
    const char* answer;
    const char* prompt_name;
    // found is the last name Find should land on, or null when the entry is missing and not_found
    // holds the exact message.
    const char* found;      // last name found, or nullptr
    const char* not_found;  // the message when not found
  };
  // The answers check trimming and case (" ef3 " finds EF300), a prefix ("ba"), armbands stored
  // with padding and leading zeros, and record numbers 0 and 5 outside 1 to 4. Dachshund's catalog
  // Find asks for a variety sort key and misses on "5", where the Basenji table finds ADAMS.
  const Case cases[] = {
      {"Dachshund", "actIndexLastName", "ba", "Last Name", "BAKER", nullptr},
      {"Dachshund", "actIndexLastName", "zz", "Last Name", nullptr, "Could not find Last Name ZZ"},
      {"Dachshund", "actIndexRegNum", " ef3 ", "Registration #", "COLE", nullptr},
      {"Dachshund", "actIndexClassName", "novice", "Section (first letter) + Class + Div", "COLE",
       nullptr},
      {"Dachshund", "actIndexArmband", "7", "Armband #", "ADAMS", nullptr},
      {"Dachshund", "actIndexArmband", "12", "Armband #", "BAKER", nullptr},
      {"Dachshund", "actIndexArmband", "3", "Armband #", "COLE", nullptr},
      {"Dachshund", "actIndexArmband", "44", "Armband #", nullptr,
       "Could not find Armband #    44"},
      {"Dachshund", "actIndexSortKey", "5", "Variety Sort Key", nullptr,
       "Could not find Variety Sort Key   5"},
      {"Basenji", "actIndexSortKey", "5", "Sort Key", "ADAMS", nullptr},
      {"Basenji", "actIndexSortKey", "10", "Sort Key", nullptr, "Could not find Sort Key  10"},
      {"Dachshund", "actIndexInputOrder", "3", "Record #", "COLE", nullptr},
      {"Dachshund", "actIndexInputOrder", "4", "Record #", "DAVIS", nullptr},
      {"Dachshund", "actIndexInputOrder", "0", "Record #", nullptr, "Could not find Record # 0"},
      {"Dachshund", "actIndexInputOrder", "5", "Record #", nullptr, "Could not find Record # 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " \"" + c.answer + "\"");
    Start();
    OpenShow(c.breed);
    Trigger(c.order);
    // Find starts from DAVIS, which is deleted but shown. A failed search must come back to this
    // record.
    dm_.TzDbf1().Go(4);  // DAVIS, deleted but shown
    ScriptedPrompt prompt;
    prompt.AnswerInput(QLatin1String(c.answer));
    // The OK is queued only for a not-found message. Otherwise it would stay pending and the final
    // check would fail.
    if (c.not_found) prompt.AnswerMessage(u'O');
    Trigger("actFind");

    // The first thing asked is always the input box, with a caption built from the order's own
    // name.
    ASSERT_GE(prompt.asked().size(), 1u);
    const auto& input = prompt.asked()[0];
    EXPECT_EQ(input.kind, ScriptedPrompt::Asked::Kind::kInput);
    EXPECT_EQ(input.lines.join(u'|'), QStringLiteral("Enter ") + QLatin1String(c.prompt_name) +
                                          QStringLiteral(" to find: "));
    // A fresh window has no earlier search text, so the box starts as 20 spaces.
    EXPECT_EQ(input.value, QString(20, u' '));
    if (c.found) {
      EXPECT_EQ(Last(), QLatin1String(c.found));
      // A hit asks nothing further: no message follows the input box.
      EXPECT_EQ(prompt.asked().size(), 1u);
    } else {
      EXPECT_EQ(Last(), u"DAVIS");  // back on the entry it started from
      EXPECT_EQ(MessagesOf(prompt), QStringList{QLatin1String(c.not_found)});
      // The not-found message uses the information icon, given here as the letter "i".
      EXPECT_EQ(prompt.asked().back().icon_letter, u"i");
    }
    // The status panel follows wherever Find left the table: the record found, or DAVIS's 4.
    EXPECT_EQ(window_->StatusText(2),
              QStringLiteral("Rec #     %1 /     4").arg(dm_.TzDbf1().RecNo()));
    // Every queued answer was used, so no case asks more or fewer questions than scripted.
    EXPECT_EQ(prompt.PendingAnswers(), 0u);
  }
}

TEST_F(MainWindowTest, FindRemembersTheLastTextAndCancelMovesNothing) {
  OpenShow();
  prompt_.AnswerInput(QStringLiteral("cole"));
  Trigger("actFind");
  EXPECT_EQ(Last(), u"COLE");
  // The next search is cancelled after First has put ADAMS current.
  prompt_.CancelInput();
  Trigger("actFirst");
  Trigger("actFind");
  // The box offers the previous text, padded to the 20-character width.
  EXPECT_EQ(prompt_.asked().back().value, u"cole                ");
  // Cancelling moves nothing, so ADAMS stays current.
  EXPECT_EQ(Last(), u"ADAMS");
}

TEST_F(MainWindowTest, HideDeletesToggles) {
  OpenShow();
  QAction* toggle = Act("actHideDeletes");
  EXPECT_EQ(toggle->text(), u"Hide Deletes");
  Trigger("actLast");
  EXPECT_EQ(Last(), u"DAVIS");
  // With deleted records hidden, Last skips DAVIS and stops on COLE.
  Trigger("actHideDeletes");
  EXPECT_TRUE(dm_.TzDbf1().HideDeletedRecs());
  // The item's caption always names the action a trigger would take next.
  EXPECT_EQ(toggle->text(), u"Show Deletes");
  Trigger("actLast");
  EXPECT_EQ(Last(), u"COLE");
  Trigger("actHideDeletes");
  EXPECT_FALSE(dm_.TzDbf1().HideDeletedRecs());
  EXPECT_EQ(toggle->text(), u"Hide Deletes");
}

// ---- Around the plugged-in windows ---------------------------------------------------------

TEST_F(MainWindowTest, SettingsScreensCloseTheShowAndSettingsAreReadAfter) {
  OpenShow();
  bool show_open_inside = true;
  ASSERT_TRUE(window_->ConnectCommand("actGeneralPreferences", [&] {
    // The callback records whether a show was still open while the preferences command ran.
    show_open_inside = dm_.TzDbf1().Active() || window_->ShowLoaded();
    // The settings are written inside the command, as a preferences screen would write them. The
    // window is expected to reread them after it returns.
    Settings({{"Preferences", "DateFormat", "British"}});
  }));
  Trigger("actGeneralPreferences");
  EXPECT_FALSE(show_open_inside);
  EXPECT_FALSE(window_->ShowLoaded());
  EXPECT_EQ(window_->StatusText(1), u"Show #");
  // The British format written inside the command is in force afterwards.
  EXPECT_EQ(tz::GetDateFormat(), tz::DateFormat::British);

  // Club Defaults closes the show even before its screen is plugged in.
  tz::SetDateFormat(tz::DateFormat::American);
  // Both the global format and the settings file go back to American, so the reopen below does not
  // read British dates.
  Settings({{"Preferences", "DateFormat", "American"}});
  ASSERT_TRUE(window_->OpenShowPath(Data(QStringLiteral("shows/") + kShowName)));
  // No command is connected to Club Defaults, yet triggering it still closes the show.
  Trigger("actClubDefaults");
  EXPECT_FALSE(window_->ShowLoaded());

  // Sweeps Percentages leaves the show open.
  ASSERT_TRUE(window_->OpenShowPath(Data(QStringLiteral("shows/") + kShowName)));
  // Sweeps Percentages keeps the show open, both while its command runs and after it returns.
  bool sweeps_saw_show = false;
  ASSERT_TRUE(window_->ConnectCommand("actSweepsPercentages",
                                      [&] { sweeps_saw_show = dm_.TzDbf1().Active(); }));
  Trigger("actSweepsPercentages");
  EXPECT_TRUE(sweeps_saw_show);
  EXPECT_TRUE(window_->ShowLoaded());
}

TEST_F(MainWindowTest, ChecksBeforeReportWindows) {
  OpenShow();
  std::map<QString, int> runs;
  // name is captured by value. It points to a string literal, so it stays valid after the loop.
  for (const char* name : {"actCatalogBooklet", "actStewardLists", "actViewConfirmation",
                           "actExhibitorSlips", "actJudgingObedience", "actJudgingRally"})
    ASSERT_TRUE(window_->ConnectCommand(name, [&runs, name] { ++runs[QLatin1String(name)]; }));

  struct Case {
    const char* action;
    // A null message means the window opens. plain marks a message for which no answer is queued.
    const char* message;  // nullptr: the window opens
    bool plain = false;
  };
  // Start set the club id but no club name or secretary name. Most report windows are refused, one
  // with its own wording. Obedience judging opens because COLE is entered in obedience, and Rally
  // is refused for lack of rally classes.
  const Case without_club[] = {
      {"actCatalogBooklet", "Enter Club Info and Secretary Info under Options first"},
      {"actStewardLists", "Enter Club Info and Secretary Info under Options first"},
      {"actViewConfirmation", "Enter Club Info and Secretary Info under Options first"},
      {"actExhibitorSlips", "Enter Club Info and/or Secretary Info under Tools first"},
      {"actJudgingObedience", nullptr},  // COLE is in obedience
      {"actJudgingRally", "There are NO Rally Classes for this Show", true},
  };
  for (const Case& c : without_club) {
    SCOPED_TRACE(c.action);
    // The number of prompts before the trigger, so exactly one new prompt can be required.
    const qsizetype before = prompt_.asked().size();
    if (c.message && !c.plain) prompt_.AnswerMessage(u'O');
    Trigger(c.action);
    if (c.message) {
      ASSERT_EQ(prompt_.asked().size(), before + 1);
      EXPECT_EQ(prompt_.asked().back().lines.join(u'|'), QLatin1String(c.message));
      // A refused window's command never runs.
      EXPECT_EQ(runs[QLatin1String(c.action)], 0);
    } else {
      EXPECT_EQ(runs[QLatin1String(c.action)], 1);
    }
  }

  // With the club's name and the secretary's name set, the windows open.
  Settings({{"Club1-Info", "ClubName", "ABC Club"}, {"SecretaryInfo", "Name", "Pat Lee"}});
  // With both names set, each of these windows opens once. None had run before, since all three
  // were refused above.
  for (const char* name : {"actCatalogBooklet", "actStewardLists", "actExhibitorSlips"}) {
    Trigger(name);
    EXPECT_EQ(runs[QLatin1String(name)], 1) << name;
  }
}

TEST_F(MainWindowTest, OrderEntryAndDogMasterAreRestoredAfterTheirWindows) {
  OpenShow();
  TTzDbf& show = dm_.TzDbf1();
  // Envelopes and score sheets may change order and position; both come back.
  ASSERT_TRUE(window_->ConnectCommand("actSweepsEnvelopes", [&] {
    // Stands in for a window that changes the show's order and position while it runs.
    show.SetOrderToTag("armband");
    show.Last();
  }));
  // Registration order with the second entry current is the state the window must restore.
  Trigger("actIndexRegNum");
  Trigger("actNext");
  const uint32_t record = show.RecNo();
  Trigger("actSweepsEnvelopes");
  // After the command the window has put back its own tag and record, and the status panel shows
  // that record.
  EXPECT_EQ(show.CurrentTag(), "REGNUM");
  EXPECT_EQ(show.RecNo(), record);
  EXPECT_EQ(window_->StatusText(2), QStringLiteral("Rec #     %1 /     4").arg(record));

  // The dog master opens on the current entry's dog; the show returns to its entry after.
  TTzDbf& dogs = dm_.Dogs();
  // The dogs table gets one dog for each of the first three entries' registration numbers.
  for (const char* reg : {"AB100", "CD200", "EF300"}) {
    dogs.Append();
    dogs.SetFieldText("reg", reg);
    ASSERT_TRUE(dogs.Post());
  }
  std::string dog_on_open;
  // The callback notes which dog is current on entry, then moves the show table to its first
  // record.
  ASSERT_TRUE(window_->ConnectCommand("actDogMaster", [&] {
    dog_on_open = dogs.GetFieldTrim("reg");
    show.First();
  }));
  Trigger("actIndexLastName");
  // Find by last name makes BAKER current before the dog master opens.
  prompt_.AnswerInput(QStringLiteral("BAKER"));
  Trigger("actFind");
  const uint32_t baker = show.RecNo();
  Trigger("actDogMaster");
  // The dog master opened on BAKER's dog, CD200. The show returns to BAKER, and the dogs table is
  // left in REGNUM order.
  EXPECT_EQ(dog_on_open, "CD200");
  EXPECT_EQ(show.RecNo(), baker);
  EXPECT_EQ(dogs.CurrentTag(), "REGNUM");
}

// The catalog screens leave the show unfiltered in catalog order on its first entry; the window
// puts back its own order, entry, Index menu tick and status bar when they close.
TEST_F(MainWindowTest, CatalogScreensLeaveTheOrderAndEntryAsTheyWere) {
  // Club and secretary names let the catalog items pass the checks that ChecksBeforeReportWindows
  // shows.
  Settings({{"Club1-Info", "ClubName", "Test Club"}, {"SecretaryInfo", "Name", "Sam Secretary"}});
  OpenShow();
  TTzDbf& show = dm_.TzDbf1();
  for (const char* name : {"actCatalogFullPage", "actCatalogBooklet", "actCatalogPreview"}) {
    SCOPED_TRACE(name);
    std::string tag_inside;
    // The command runs the catalog's real load, restore and release steps on the show table. It
    // records the order they leave, which is expected to be SRTKEYARM.
    ASSERT_TRUE(window_->ConnectCommand(QLatin1String(name), [&] {
      // What a catalog run does to the show table, with the catalog's own code.
      CatalogSelection selection(dm_);
      selection.Load();
      CatalogJob job(dm_, selection, {});
      job.RestoreShowTable();
      selection.Release();
      tag_inside = show.CurrentTag();
    }));
    Trigger("actIndexLastName");
    // Last in name order is not record 1, so a window that left the show on its first entry would
    // fail the RecNo check.
    Trigger("actLast");
    const uint32_t record = show.RecNo();
    ASSERT_NE(record, 1u);
    const QString status = window_->StatusText(2);
    Trigger(name);
    EXPECT_EQ(tag_inside, "SRTKEYARM");
    // Once the command returns, the window has restored name order, the same record, the Index
    // tick and both status texts.
    EXPECT_EQ(show.CurrentTag(), "NAME");
    EXPECT_EQ(show.RecNo(), record);
    EXPECT_TRUE(Act("actIndexLastName")->isChecked());
    EXPECT_EQ(window_->StatusText(3), QStringLiteral("Current Index = Last Name"));
    EXPECT_EQ(window_->StatusText(2), status);
  }
}

}  // namespace
}  // namespace bw
