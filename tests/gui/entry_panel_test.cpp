// The entry screen driven through the main window with QTest offscreen: adding a new dog and a
// known dog, editing the registration number, Save's checks in order, delete and undelete, the
// fields' leaving rules, the keys, Fill-In, All Days, the junior handler panel, packing and
// emptying the show, and the question that keeps an entry being typed from being dropped.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "modal_util.h"

#include <functional>
#include <map>

#include "../logic/data_module_fixture.h"
#include "app/menu_commands.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "entries/entry_junior_widget.h"
#include "entries/entry_panel_widget.h"
#include "entries/entry_rules.h"
#include "entries/main_window.h"

namespace bw {
namespace {

// Drives the entry screen through a real main window against a show table built fresh for each
// test. SetUp writes the club and preference keys to the settings file and puts one dog in the dog
// master. OpenShow then writes the Row records and a two-day show dates record, builds and
// activates the window, opens the show and keeps a pointer to its entry panel. The helpers act by
// object name as a user would: Type focuses, selects and sends keys, Tab leaves a field and lets
// events run, and Choose picks a list entry with its activated signal. Results are read from the
// show table's current record, from dog master lookups, from the enabled actions and from prompt_,
// whose answers are queued before the command that asks.
struct Row {
  const char* last;
  const char* reg;
  const char* sex;
  const char* section;
  const char* cls;
  const char* div;
  // Stored in the entry's teamcode field; the highest brace label is the largest of these (5 from
  // COLE, even while COLE is deleted).
  int teamcode = 0;
  // When set, the row is marked deleted right after it is posted, so it still counts in
  // RecordCount (3 with kRows).
  bool deleted = false;
};

// Record order; by name ADAMS 1, BAKER 2, COLE 3.
const std::vector<Row> kRows = {
    {"ADAMS", "AB100", "Dog", "Breed", "Open", "", 0},
    {"BAKER", "CD200", "Bitch", "Junior", "Novice", "Junior", 3},
    {"COLE", "EF300", "Dog", "Breed", "Puppy", "6 to 9 Months", 5, true},
};

using bwtest::WhenModalOpens;

// Each test starts from the data folder DataFolderTest gives it, with the data module started and
// club ABC configured: three varieties (Smooth the default), Breed/Junior/Obedience sections with
// Junior combined, kennel club AKC and country USA.
class EntryPanelTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // A failed startup stops the test here, before any settings are written.
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    Settings({{"ClubInfo", "1", "ABC"},
              {"Club1-Info", "ClubID", "ABC"},
              {"Club1-Info", "DefaultBreed", "Dachshund"},
              {"Club1-Info", "NumberOfVarieties", "3"},
              {"Club1-Info", "VarSort1", "Longhaired"},
              {"Club1-Info", "VarSort2", "Smooth"},
              {"Club1-Info", "VarSort3", "Wirehaired"},
              {"Club1-Info", "DefaultVariety", "Smooth"},
              {"Club1-Info", "NumberOfSections", "3"},
              {"Club1-Info", "Section1", "Breed"},
              {"Club1-Info", "Section2", "Junior"},
              {"Club1-Info", "Section3", "Obedience"},
              {"Club1-Info", "NumberOfCombinedSections", "1"},
              {"Club1-Info", "CombinedSection1", "Junior"},
              {"Club1-Info", "DefaultSection", "Breed"},
              {"Club1-Info", "DefaultKennel", "AKC"},
              {"Preferences", "DefaultCountry", "USA"},
              {"Preferences", "Armbands", "AfterAutomatic"}});
    // Matches ADAMS's registration number in kRows, so adding after ADAMS finds a known dog; its
    // variety Wirehaired differs from the show row's Smooth, which shows where a value was taken
    // from.
    AddDog("AB100", "REX OF ROCKY RIDGE", "Dog", "Wirehaired", "Ann", "Adams");
  }
  void TearDown() override {
    // The window is released here, before the members are destroyed, and the date format is put
    // back so a test that changes it cannot alter the MM/DD/YYYY dates other tests expect.
    window_.reset();
    tz::SetDateFormat(tz::DateFormat::American);
  }

  void Settings(const std::vector<std::array<const char*, 3>>& keys) {
    // All triples go into one Update of the settings file; a key written here is only seen by a
    // window that reads the settings after it, which is why OptionalFieldsFollowTheClubSettings
    // reopens the show.
    IniFile ini(DataPaths::SettingsFile());
    ASSERT_TRUE(ini.Update([&](IniDocument& doc) {
      for (const auto& k : keys)
        doc.SetValue(QLatin1String(k[0]), QLatin1String(k[1]), QLatin1String(k[2]));
    }));
  }

  void AddDog(const char* reg, const char* dog, const char* sex, const char* variety,
              const char* first, const char* last) {
    // Appends one dog master record with fixed breed, city, kennel club and dates, then posts it.
    TTzDbf& dogs = dm_.Dogs();
    dogs.Append();
    dogs.SetFieldText("reg", reg);
    dogs.SetFieldText("dog", dog);
    dogs.SetFieldText("sex", sex);
    dogs.SetFieldText("variety", variety);
    dogs.SetFieldText("breed", "Dachshund");
    dogs.SetFieldText("first", first);
    dogs.SetFieldText("last", last);
    dogs.SetFieldText("city", "Ames");
    dogs.SetFieldText("kennelclub", "CKC");
    // Shown as 02/03/2020 in the American date format TearDown restores.
    dogs.SetFieldDate("bdate", {2020, 2, 3});
    // An old date, so a save that stamps today into the dog master is visible.
    dogs.SetFieldDate("modified", {2020, 1, 1});
    ASSERT_TRUE(dogs.Post());
  }

  // Show 12 of ABC with the rows above and its two-day show dates record; opened in a shown,
  // active main window with every screen connected.
  void OpenShow(const std::vector<Row>& rows = kRows) {
    // The file name carries club ABC, show 12 and the same date the show dates record below holds.
    const QString path = DataPaths::Root() + QStringLiteral("shows/ABC-00012-10-05-2002.dbf");
    TTzDbf t("Fixture");
    // The table takes the catalog's field layout for the show table, is opened exclusively,
    // filled, and closed again before the window opens the same path.
    t.DbfFields = CatalogTable(TableId::kTzDbf1).fields;
    t.SetDbfFileName(path.toStdString());
    t.SetExclusive(true);
    ASSERT_TRUE(t.Open());
    for (const Row& r : rows) {
      t.Append();
      t.SetFieldText("last", r.last);
      t.SetFieldText("reg", r.reg);
      t.SetFieldText("sex", r.sex);
      t.SetFieldText("section", r.section);
      t.SetFieldText("class", r.cls);
      t.SetFieldText("div", r.div);
      t.SetFieldText("breed", "Dachshund");
      t.SetFieldText("variety", "Smooth");
      t.SetFieldInt("teamcode", r.teamcode);
      // Only day 1 is ticked; day 2 stays false, which AllDaysTicksTheShowsDays relies on.
      t.SetFieldBool("day1", true);
      ASSERT_TRUE(t.Post());
      // Delete acts on the record just posted, marking it without removing it.
      if (r.deleted) t.Delete();
    }
    t.Close();
    TTzDbf& dates = dm_.ShowDates();
    dates.Append();
    dates.SetFieldText("clubid", "ABC");
    dates.SetFieldInt("show_num", 12);
    dates.SetFieldDate("show_date", {2002, 10, 5});
    // Two days: day2Check is enabled with caption Sun, day3Check stays disabled with its default
    // caption.
    dates.SetFieldInt("num_days", 2);
    dates.SetFieldText("day1lab", "Sat");
    dates.SetFieldText("day2lab", "Sun");
    ASSERT_TRUE(dates.Post());

    window_ = std::make_unique<TVantryMainForm>(dm_);
    // ConnectScreens wires the screens to the window and data module; without it the entry
    // screen's commands would have nothing to run.
    ConnectScreens(*window_, dm_);
    window_->show();
    window_->activateWindow();
    // FocusName and Tab read QApplication::focusWidget, which follows the active window, so the
    // tests need the window active before any typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_TRUE(window_->OpenShowPath(path));
    // A non-owning pointer into window_; it becomes dangling once window_ is reset.
    panel_ = window_->EntryScreen();
    ASSERT_NE(panel_, nullptr);
  }

  template <typename T = QLineEdit>
  T* W(const char* name) {
    T* w = window_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QAction* Act(const char* name) { return window_->Action(QLatin1String(name)); }
  // trigger() runs the command at once, as a menu pick or speed button would.
  void Trigger(const char* name) { Act(name)->trigger(); }
  // Runs the events already posted, such as focus changes and queued slot calls, once.
  void Settle() { QApplication::processEvents(); }

  // Typing into a field as the secretary does: focus, what was there selected, keys.
  void Type(const char* name, const QString& text) {
    QLineEdit* e = W(name);
    // Focus as a mouse click gives it; selectAll then makes the keys replace the field's text
    // rather than add to it.
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // Leaving the focused field with Tab.
  void Tab() {
    // Sent to whatever has focus, so the panel's leave rule for that field runs; Settle lets the
    // focus change and its handlers finish before the test checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
  }
  // Picking a list entry with the mouse.
  void Choose(const char* name, const QString& text) {
    auto* c = W<QComboBox>(name);
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << name << " has no " << text.toStdString();
    // setCurrentIndex alone does not emit activated, which Qt emits only for user picks; emitting
    // it by hand runs the panel's handlers for a mouse choice.
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  // A field of the current record, trimmed at both ends (numbers are stored right-aligned).
  QString Field(const char* field) {
    // Reads the show table's current record, which during an add or edit is the record being
    // typed.
    return QString::fromStdString(dm_.TzDbf1().GetFieldText(field)).trimmed();
  }
  QString FocusName() {
    QWidget* f = QApplication::focusWidget();
    return f == nullptr ? QString() : f->objectName();
  }
  TDataSetState State() { return dm_.TzDbf1().State(); }
  // The action names enabled among the entry commands and the navigator.
  QStringList EnabledCommands() {
    QStringList out;
    // Kept in this fixed order so tests compare the result with a QStringList literal.
    for (const char* name : {"actAdd", "actEdit", "actDelete", "actFind", "actSave", "actCancel",
                             "actFillIn", "actFirst", "actNext"})
      if (Act(name)->isEnabled()) out << QLatin1String(name);
    return out;
  }
  QString DogField(const char* reg, const char* field) {
    TTzDbf& dogs = dm_.Dogs();
    dogs.SetOrderToTag("regnum");
    if (!dogs.FindExact(reg)) return QStringLiteral("<none>");
    return QString::fromStdString(dogs.GetFieldTrim(field));
  }
  // Adds an entry with a new registration number, up to the point where Save is pressed.
  void StartNewDog(const char* reg) {
    // Add, replace the carried-over number, then Tab so the number's leave rule looks it up in the
    // dog master.
    Trigger("actAdd");
    Type("regEdit", QLatin1String(reg));
    Tab();
  }

  // Declared before window_, so it is destroyed after the window that uses it.
  Tdmod dm_;
  std::unique_ptr<TVantryMainForm> window_;
  TEntryPanel* panel_ = nullptr;
};

// ---- Adding ----------------------------------------------------------------------------------

TEST_F(EntryPanelTest, AddingANewDogTakesTheClubDefaultsAndJoinsTheDogMaster) {
  // After opening, the first record in name order (ADAMS) is current.
  OpenShow();
  EXPECT_EQ(Field("last"), u"ADAMS");
  Trigger("actAdd");
  EXPECT_TRUE(panel_->Adding());
  // The status panel shows the number the new record will get: one past the three existing
  // records.
  EXPECT_EQ(window_->StatusText(2), u"Adding Rec # 4");
  EXPECT_EQ(EnabledCommands(), (QStringList{"actSave", "actCancel", "actFillIn"}));
  // The new record starts from the previous entry's number, the breed and day 1.
  EXPECT_EQ(W("regEdit")->text(), u"AB100");
  EXPECT_EQ(W("breedEdit")->text(), u"Dachshund");
  EXPECT_TRUE(W<QCheckBox>("day1Check")->isChecked());
  // Section stays unchosen until the number is left and looked up.
  EXPECT_EQ(W<QComboBox>("sectionCombo")->currentIndex(), -1);
  EXPECT_EQ(FocusName(), u"regEdit");

  Type("regEdit", QStringLiteral("zz777"));  // typed in capitals
  Tab();
  // ZZ777 is not in the dog master, so the leave rule treats it as a new dog and fills the club
  // defaults.
  EXPECT_TRUE(panel_->NewDog());
  EXPECT_EQ(Field("reg"), u"ZZ777");
  EXPECT_EQ(W("kennelClubEdit")->text(), u"AKC");
  EXPECT_EQ(W("countryEdit")->text(), u"USA");
  EXPECT_EQ(W<QComboBox>("varietyCombo")->currentText(), u"Smooth");
  EXPECT_EQ(W<QComboBox>("sectionCombo")->currentText(), u"Breed");
  EXPECT_GT(W<QComboBox>("classCombo")->findText(QStringLiteral("Open")), -1);
  // A new dog moves focus to the dog name; a known one goes to the section list instead.
  EXPECT_EQ(FocusName(), u"dogEdit");

  Type("dogEdit", QStringLiteral("Zed Of Zeta"));
  Type("lastEdit", QStringLiteral("Zimmer"));
  Choose("sexCombo", QStringLiteral("Bitch"));
  Choose("classCombo", QStringLiteral("Open"));
  Trigger("actSave");
  // An empty list means Save raised no message.
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(panel_->Adding());
  EXPECT_EQ(State(), TDataSetState::dsBrowse);
  ASSERT_EQ(dm_.TzDbf1().RecordCount(), 4u);
  EXPECT_EQ(dm_.TzDbf1().RecNo(), 4u);
  // Bitch in Open gives srtkey 251 and cat_group B2B, where the Male/Female test shows a dog in
  // Open giving 151 and B1D; varkey 2 is Smooth's place in VarSort2, and arm stays empty under the
  // AfterAutomatic armband setting.
  const std::map<const char*, const char*> saved = {
      {"reg", "ZZ777"},     {"dog", "Zed Of Zeta"}, {"sex", "Bitch"},
      {"section", "Breed"}, {"class", "Open"},      {"div", ""},
      {"srtkey", "251"},    {"cat_group", "B2B"},   {"variety", "Smooth"},
      {"varkey", "2"},      {"show_num", "12"},     {"kennelclub", "AKC"},
      {"country", "USA"},   {"breed", "Dachshund"}, {"day1", "T"},
      {"arm", ""}};
  for (const auto& [field, value] : saved) EXPECT_EQ(Field(field), QLatin1String(value)) << field;
  // Record number and count are padded to fixed width.
  EXPECT_EQ(window_->StatusText(2), u"Rec #     4 /     4");
  // Back in browse, Save, Cancel and Fill-In are disabled and the navigator is enabled again.
  EXPECT_EQ(EnabledCommands(),
            (QStringList{"actAdd", "actEdit", "actDelete", "actFind", "actFirst", "actNext"}));
  // The dog master learnt the dog.
  EXPECT_EQ(DogField("ZZ777", "dog"), u"Zed Of Zeta");
  EXPECT_EQ(DogField("ZZ777", "sex"), u"Bitch");
  EXPECT_EQ(DogField("ZZ777", "modified"), QString::fromStdString(tz::FormatDate(tz::Today())));
}

TEST_F(EntryPanelTest, AddingAKnownDogFillsItFromTheDogMaster) {
  OpenShow();  // ADAMS (AB100) is current: its dog is in the dog master
  const uint32_t dogs_before = dm_.Dogs().RecordCount();
  Trigger("actAdd");
  // Tab with the carried number AB100 unchanged looks up the known dog.
  Tab();  // leaves the number as the previous entry had it
  EXPECT_FALSE(panel_->NewDog());
  // The dog master record the save will rewrite.
  EXPECT_EQ(panel_->RememberedReg(), u"AB100");
  EXPECT_EQ(W("dogEdit")->text(), u"REX OF ROCKY RIDGE");
  EXPECT_EQ(W("firstEdit")->text(), u"Ann");
  EXPECT_EQ(W("kennelClubEdit")->text(), u"CKC");
  EXPECT_EQ(W("birthdateEdit")->text(), u"02/03/2020");
  EXPECT_EQ(W<QComboBox>("sexCombo")->currentText(), u"Dog");
  // Taken from the dog master (Wirehaired), not from the show row ADAMS had (Smooth).
  EXPECT_EQ(W<QComboBox>("varietyCombo")->currentText(), u"Wirehaired");
  EXPECT_EQ(W<QComboBox>("sectionCombo")->currentText(), u"Breed");
  EXPECT_EQ(W<QComboBox>("classCombo")->currentIndex(), -1);
  EXPECT_EQ(FocusName(), u"sectionCombo");

  Choose("classCombo", QStringLiteral("Bred by Exhibitor"));
  Trigger("actSave");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 4u);
  // Dog in Bred by Exhibitor sorts as 131; varkey 3 is Wirehaired's place in VarSort3.
  EXPECT_EQ(Field("srtkey"), u"131");
  EXPECT_EQ(Field("varkey"), u"3");
  EXPECT_EQ(Field("bdate"), u"02/03/2020");
  // No dog master record is added; AB100's own record gets today's modified date.
  EXPECT_EQ(dm_.Dogs().RecordCount(), dogs_before);  // the same dog's record, rewritten
  EXPECT_EQ(DogField("AB100", "modified"), QString::fromStdString(tz::FormatDate(tz::Today())));
}

TEST_F(EntryPanelTest, SexWordNotInTheListLeavesItUnchosenSoSaveAsksForIt) {
  AddDog("GH400", "MAX", "Male", "Smooth", "Gil", "Hart");
  OpenShow();
  StartNewDog("GH400");
  EXPECT_EQ(W("dogEdit")->text(), u"MAX");
  // Male matches neither Dog nor Bitch, as ChoiceIndex shows in TextRulesOfTheEntryScreen, so the
  // list is left unchosen.
  EXPECT_EQ(W<QComboBox>("sexCombo")->currentIndex(), -1);
  Choose("classCombo", QStringLiteral("Open"));
  // The answer is queued before Save, which then raises the no-sex message and leaves the record
  // in insert.
  prompt_.AnswerMessage(u'O');
  Trigger("actSave");
  EXPECT_EQ(Messages(), QStringList{kNoSexMessage});
  EXPECT_EQ(State(), TDataSetState::dsInsert);
}

TEST_F(EntryPanelTest, NumberTypedOverWithoutLeavingTheFieldDoesNotOverwriteThePreviousDog) {
  OpenShow();
  Trigger("actAdd");
  // A new number typed, then the lists chosen with the mouse and Save pressed at once.
  W("regEdit")->selectAll();
  // No Tab follows, so the number's leave rule never runs; Save must still take NEW55 as a new dog
  // and leave AB100's dog master record as it was.
  QTest::keyClicks(W("regEdit"), QStringLiteral("NEW55"));
  // Without the leave rule no defaults were filled, so every list is chosen by hand.
  Choose("varietyCombo", QStringLiteral("Smooth"));
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("sectionCombo", QStringLiteral("Breed"));
  Choose("classCombo", QStringLiteral("Open"));
  Trigger("actSave");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(DogField("AB100", "dog"), u"REX OF ROCKY RIDGE");
  EXPECT_EQ(DogField("NEW55", "reg"), u"NEW55");
}

// ---- Editing ---------------------------------------------------------------------------------

TEST_F(EntryPanelTest, EditingTheRegistrationNumberRenamesTheDogMasterRecord) {
  OpenShow();
  const uint32_t dogs_before = dm_.Dogs().RecordCount();
  Trigger("actEdit");
  EXPECT_EQ(State(), TDataSetState::dsEdit);
  EXPECT_EQ(panel_->RememberedReg(), u"AB100");
  // Edit keeps the number and starts at the dog name.
  EXPECT_EQ(FocusName(), u"dogEdit");
  Type("regEdit", QStringLiteral("AB999"));
  Trigger("actSave");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Field("reg"), u"AB999");
  // The renamed record now carries the entry's last name ADAMS, where AddDog had written "Adams":
  // the save writes the entry over the remembered record instead of adding one.
  EXPECT_EQ(DogField("AB999", "last"), u"ADAMS");
  EXPECT_EQ(DogField("AB100", "reg"), u"<none>");
  EXPECT_EQ(dm_.Dogs().RecordCount(), dogs_before);
}

TEST_F(EntryPanelTest, TypingIntoAShownEntryEditsItAsEditDoes) {
  OpenShow();
  // Typing starts the edit and remembers the entry's own dog for the dog master.
  Type("dogEdit", QStringLiteral("NEW NAME"));
  EXPECT_EQ(State(), TDataSetState::dsEdit);
  EXPECT_EQ(panel_->RememberedReg(), u"AB100");
  // Fill-In is offered only while adding, so an edit enables just Save and Cancel.
  EXPECT_EQ(EnabledCommands(), (QStringList{"actSave", "actCancel"}));
  Trigger("actSave");
  EXPECT_EQ(DogField("AB100", "dog"), u"NEW NAME");

  // A deleted entry takes no typing: the field shows the record again.
  Trigger("actLast");
  EXPECT_EQ(Field("last"), u"COLE");
  Type("dogEdit", QStringLiteral("XYZ"));
  EXPECT_EQ(State(), TDataSetState::dsBrowse);
  // COLE's row has no dog name, so the blank field shows the typed text was thrown away and the
  // record redisplayed.
  EXPECT_EQ(W("dogEdit")->text(), u"");
}

TEST_F(EntryPanelTest, CancelAbandonsTheAddAndReturnsToTheEntry) {
  OpenShow();
  Trigger("actNext");
  EXPECT_EQ(Field("last"), u"BAKER");
  // The add starts from BAKER, record 2.
  StartNewDog("QQ1");
  Type("dogEdit", QStringLiteral("NOT KEPT"));
  Trigger("actCancel");
  EXPECT_EQ(State(), TDataSetState::dsBrowse);
  EXPECT_FALSE(panel_->Adding());
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 3u);
  EXPECT_EQ(Field("last"), u"BAKER");
  EXPECT_EQ(W("lastEdit")->text(), u"BAKER");
  EXPECT_EQ(window_->StatusText(2), u"Rec #     2 /     3");
  // Cancel writes nothing to the dog master; only a save updates it.
  EXPECT_EQ(DogField("QQ1", "reg"), u"<none>");
}

// ---- Save's checks ---------------------------------------------------------------------------

TEST_F(EntryPanelTest, SaveChecksInOrderAndKeepsWhatWasTyped) {
  // Each case starts a new dog NEW1, types a name, breaks exactly one of Save's checks and expects
  // that one message with focus on the field at fault.
  struct Case {
    const char* name;
    std::function<void()> arrange;  // after a new dog's number was left
    QString message;
    const char* focus;
  };
  // Listed in check order; each later case satisfies the earlier checks (the new-dog leave rule
  // already chose section Breed and ticked day 1), so only its own fault is left.
  const Case cases[] = {
      {"birth date that is no date",
       [&] {
         Choose("sexCombo", QStringLiteral("Dog"));
         Choose("classCombo", QStringLiteral("Open"));
         // Eight digits typed are shown with slashes, so the message names 13/45/2020, which is no
         // date.
         Type("birthdateEdit", QStringLiteral("13452020"));
       },
       InvalidDateMessage(QStringLiteral("13/45/2020")), "birthdateEdit"},
      {"no sex", [&] { Choose("classCombo", QStringLiteral("Open")); }, kNoSexMessage, "sexCombo"},
      {"no section",
       [&] {
         Choose("sexCombo", QStringLiteral("Dog"));
         // The new-dog leave rule chose Breed, so it is cleared by hand.
         W<QComboBox>("sectionCombo")->setCurrentIndex(-1);
       },
       kNoSectionMessage, "sectionCombo"},
      {"no class", [&] { Choose("sexCombo", QStringLiteral("Dog")); }, kNoClassMessage,
       "classCombo"},
      {"class with divisions, none chosen",
       [&] {
         Choose("sexCombo", QStringLiteral("Dog"));
         // Puppy has divisions (COLE's row uses "6 to 9 Months"), so leaving the division empty
         // stops the sort key from being found.
         Choose("classCombo", QStringLiteral("Puppy"));
       },
       kNoSortKeyMessage, "divisionCombo"},
      {"no day",
       [&] {
         Choose("sexCombo", QStringLiteral("Dog"));
         Choose("classCombo", QStringLiteral("Open"));
         // Add ticked day 1; the click unticks it, leaving no day.
         QTest::mouseClick(W<QCheckBox>("day1Check"), Qt::LeftButton);
       },
       kNoDayMessage, "day1Check"},
  };
  OpenShow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A prompt local to the case, so asked() holds only this case's questions.
    ScriptedPrompt prompt;
    StartNewDog("NEW1");
    Type("dogEdit", QStringLiteral("TYPED NAME"));
    c.arrange();
    prompt.AnswerMessage(u'O');
    Trigger("actSave");
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].lines.join(u';'), c.message);
    EXPECT_EQ(FocusName(), QLatin1String(c.focus));
    // Nothing written, nothing lost.
    EXPECT_EQ(State(), TDataSetState::dsInsert);
    EXPECT_TRUE(panel_->Adding());
    EXPECT_EQ(dm_.TzDbf1().RecordCount(), 3u);
    EXPECT_EQ(W("dogEdit")->text(), u"TYPED NAME");
    EXPECT_EQ(DogField("NEW1", "reg"), u"<none>");
    // Returns to browse so the next case can start its own add.
    Trigger("actCancel");
  }
}

// ---- Delete, undelete, brace numbers ---------------------------------------------------------

TEST_F(EntryPanelTest, DeleteAsksUndeleteDoesNotAndTheIndexStaysAsChosen) {
  OpenShow();
  // COLE is deleted and still counts.
  EXPECT_EQ(W<QLabel>("highestBraceLabel")->text(), u"Highest Brace # used is:   5");
  // Armband index chosen first, to check delete and undelete do not change it.
  Trigger("actIndexArmband");
  Trigger("actFirst");
  const QString first = Field("last");
  QLineEdit* reg = W("regEdit");
  // The field's normal background, compared after delete and undelete.
  const QColor white = reg->palette().color(QPalette::Base);

  // Cancel to the question leaves the record undeleted.
  prompt_.AnswerMessage(u'C');
  Trigger("actDelete");
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].lines.join(u';'), kDeleteQuestion);
  EXPECT_EQ(prompt_.asked()[0].buttons, (QStringList{"&OK", "&Cancel"}));
  EXPECT_FALSE(dm_.TzDbf1().Deleted());

  // OK deletes: the same record stays current, marked DELETED, with the action renamed and the
  // fields recoloured.
  prompt_.AnswerMessage(u'O');
  Trigger("actDelete");
  EXPECT_TRUE(dm_.TzDbf1().Deleted());
  EXPECT_EQ(Field("last"), first);
  EXPECT_EQ(W<QLabel>("deletedLabel")->text(), u"DELETED");
  EXPECT_EQ(Act("actDelete")->text(), u"Un&Delete");
  EXPECT_NE(reg->palette().color(QPalette::Base), white);
  EXPECT_EQ(window_->StatusText(3), u"Current Index = Armband #");

  // Undelete asks nothing, so the count of questions stays at two.
  Trigger("actDelete");  // undelete: no question
  EXPECT_EQ(prompt_.asked().size(), 2u);
  EXPECT_FALSE(dm_.TzDbf1().Deleted());
  EXPECT_EQ(W<QLabel>("deletedLabel")->text(), u"");
  EXPECT_EQ(Act("actDelete")->text(), u"&Delete");
  EXPECT_EQ(reg->palette().color(QPalette::Base), white);

  // A save updates the highest brace number.
  Trigger("actEdit");
  // 7 is above the highest, 5, so the label follows the saved value.
  Type("braceEdit", QStringLiteral("7"));
  Trigger("actSave");
  EXPECT_EQ(W<QLabel>("highestBraceLabel")->text(), u"Highest Brace # used is:   7");
}

TEST_F(EntryPanelTest, ShowingAnEntryWithoutClassOrSexSaysSo) {
  // BAKER has neither class nor sex; COLE lacks sex too but is deleted.
  OpenShow({{"ADAMS", "AB100", "Dog", "Breed", "Open", ""},
            {"BAKER", "CD200", "", "", "", ""},
            {"COLE", "EF300", "", "Breed", "Open", "", 0, true}});
  // Two answers queued, one for each reminder, given in order class then sex.
  prompt_.AnswerMessage(u'O');
  prompt_.AnswerMessage(u'O');
  Trigger("actNext");
  EXPECT_EQ(Messages(), (QStringList{kShownNoClassMessage, kShownNoSexMessage}));
  // Deleted entries are shown without the reminders.
  Trigger("actNext");
  EXPECT_EQ(Field("last"), u"COLE");
  // Showing deleted COLE adds no reminder, so the count stays at two.
  EXPECT_EQ(Messages().size(), 2);
}

// ---- Fields left, armbands -------------------------------------------------------------------

TEST(EntryRulesTest, ArmbandWhenTheFieldIsLeft) {
  // ArmbandOnLeave is checked without the screen: text that is not wholly a number counts as 0
  // ("12ab" gives "  0"), "B" and "Z" act as the blank- and zero-filled formats, "None" stores
  // nothing, and a number longer than the digits ("1234" at 3) is kept whole.
  struct Case {
    const char* typed;
    const char* format;
    int digits;
    const char* stored;
  };
  const Case cases[] = {
      {"7", "BlankFilled", 3, "  7"},     {"7", "ZeroFilled", 3, "007"},
      {" 12 ", "B", 5, "   12"},          {"12", "Z", 4, "0012"},
      {"", "BlankFilled", 3, "  0"},      {"abc", "ZeroFilled", 3, "000"},
      {"12ab", "BlankFilled", 3, "  0"},  {"7", "None", 3, ""},
      {"1234", "BlankFilled", 3, "1234"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArmbandOnLeave(QLatin1String(c.typed), QLatin1String(c.format), c.digits),
              QLatin1String(c.stored))
        << c.typed << " " << c.format;
  // 105 for the 5th record is 100 plus the record number, the same base ArmbandsGivenAsInputted
  // sees on screen.
  EXPECT_EQ(InputArmband(true, 0, 4), u"105");  // the 5th record
  EXPECT_EQ(InputArmband(false, 2, 9), u"102");
}

TEST(EntryRulesTest, TextRulesOfTheEntryScreen) {
  // Text of one or two letters is trimmed and put in capitals; longer text such as "Iowa" or "ont"
  // stays as typed.
  const std::pair<const char*, const char*> states[] = {
      {"ia", "IA"}, {" n ", "N"}, {"Iowa", "Iowa"}, {"ont", "ont"}, {"", ""}};
  for (const auto& [typed, stored] : states)
    EXPECT_EQ(StateOnLeave(QLatin1String(typed)), QLatin1String(stored)) << typed;
  // "usa" in any case and with blanks becomes USA; other spellings, dotted ones included, are
  // kept.
  const std::pair<const char*, const char*> countries[] = {
      {"usa", "USA"}, {" Usa ", "USA"}, {"U.S.A.", "U.S.A."}, {"Canada", "Canada"}};
  for (const auto& [typed, stored] : countries)
    EXPECT_EQ(CountryOnLeave(QLatin1String(typed)), QLatin1String(stored)) << typed;
  // Exactly ten digits get dashes (3-3-4); text already formatted, or nine digits, is kept.
  const std::pair<const char*, const char*> phones[] = {{"5155550101", "515-555-0101"},
                                                        {"(515) 555-0101", "(515) 555-0101"},
                                                        {"515555010", "515555010"}};
  for (const auto& [typed, stored] : phones)
    EXPECT_EQ(PhoneOnLeave(QLatin1String(typed)), QLatin1String(stored)) << typed;

  struct Caps {
    const char* text;
    int caret;
    bool all_selected;
    bool capital;
  };
  // A capital applies to empty text, to all-selected text, and after a space or hyphen; as the
  // "Rex " case at caret 1 shows, a trailing blank gives a capital wherever the caret is, while
  // "Rex" gives none at caret 0 or 3.
  const Caps caps[] = {{"", 0, false, true},     {"Rex", 0, true, true},   {"Rex", 3, false, false},
                       {"Rex ", 4, false, true}, {"Oak-", 4, false, true}, {"Rex", 0, false, false},
                       {"Rex ", 1, false, true}};
  for (const Caps& c : caps)
    EXPECT_EQ(AutoCapsApplies(QLatin1String(c.text), c.caret, c.all_selected), c.capital)
        << '"' << c.text << "\" at " << c.caret;
  // A word finds an entry that starts with it, so Hembra picks Hembras at index 1; a word matching
  // no entry, or an empty one, gives -1.
  EXPECT_EQ(ChoiceIndex({"Machos", "Hembras"}, QStringLiteral("Hembra"), 6), 1);
  EXPECT_EQ(ChoiceIndex({"Dog", "Bitch"}, QStringLiteral("Male"), 6), -1);
  EXPECT_EQ(ChoiceIndex({"Dog", "Bitch"}, QString(), 6), -1);
}

TEST_F(EntryPanelTest, LeavingFieldsTidiesWhatWasTyped) {
  // Zero-filled, four digits, so 12 becomes 0012.
  Settings({{"Preferences", "ArmbandFormat", "ZeroFilled"}, {"Preferences", "ArmbandDigits", "4"}});
  OpenShow();
  Trigger("actEdit");
  Type("stateEdit", QStringLiteral("ia"));
  Tab();
  // Each Tab runs that field's leave rule before the next field is typed.
  Type("countryEdit", QStringLiteral("usa"));
  Tab();
  Type("phoneEdit", QStringLiteral("5155550101"));
  Tab();
  Type("armbandEdit", QStringLiteral("12"));
  Tab();
  Trigger("actSave");
  EXPECT_EQ(Field("state"), u"IA");
  EXPECT_EQ(Field("country"), u"USA");
  EXPECT_EQ(Field("phone"), u"515-555-0101");
  EXPECT_EQ(Field("arm"), u"0012");
}

TEST_F(EntryPanelTest, ArmbandsGivenAsInputted) {
  // Numbers are given at save time, by record number.
  Settings({{"Preferences", "Armbands", "InputAutomatic"}});
  OpenShow();
  // A new entry saved with no armband gets its record number + 100.
  StartNewDog("NEW1");
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  Trigger("actSave");
  EXPECT_EQ(dm_.TzDbf1().RecNo(), 4u);
  // 100 plus record number 4.
  EXPECT_EQ(Field("arm"), u"104");
  EXPECT_EQ(W<QLabel>("armbandModeLabel")->text(), u"As Inputted");

  // Leaving an empty armband field (BlankFilled, 3 digits) stores "  0", which a save keeps.
  StartNewDog("NEW2");
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  Type("armbandEdit", QString());
  Tab();
  Trigger("actSave");
  EXPECT_EQ(dm_.TzDbf1().RecNo(), 5u);
  // Read untrimmed: the stored text is the leave rule's "  0" with two trailing blanks filling the
  // field, and the save kept it rather than numbering.
  EXPECT_EQ(QString::fromStdString(dm_.TzDbf1().GetFieldText("arm")), u"  0  ");

  // Editing an entry without an armband gives it its record number + 100.
  Trigger("actIndexInputOrder");
  Trigger("actFirst");
  Trigger("actEdit");
  Trigger("actSave");
  // An edit saved unchanged still numbers it: 100 plus record 1.
  EXPECT_EQ(Field("arm"), u"101");
}

// ---- Keys ------------------------------------------------------------------------------------

TEST_F(EntryPanelTest, AutomaticCapitalsEnterAsTabAndPageKeys) {
  Settings({{"Preferences", "AutoCaps", "1"},
            {"Preferences", "EnterAsTab", "1"},
            {"Preferences", "PgdnAsSave", "1"}});
  OpenShow();
  StartNewDog("NEW1");
  EXPECT_EQ(FocusName(), u"dogEdit");
  // Sent straight to the field Tab left focused, without Type's select-all.
  QTest::keyClicks(W("dogEdit"), QStringLiteral("rex of oak-hill"));
  // Capitals at the start and after each blank and hyphen, so "of" becomes "Of".
  EXPECT_EQ(W("dogEdit")->text(), u"Rex Of Oak-Hill");
  // The record being typed already holds the text before any save.
  EXPECT_EQ(Field("dog"), u"Rex Of Oak-Hill");
  // Breed is not a capitals field.
  Type("breedEdit", QStringLiteral("dachshund"));
  EXPECT_EQ(W("breedEdit")->text(), u"dachshund");
  // Puts the breed back so the save below has the usual breed.
  Type("breedEdit", QStringLiteral("Dachshund"));

  W("sireEdit")->setFocus(Qt::MouseFocusReason);
  // With EnterAsTab, Return moves on to the next field as Tab does.
  QTest::keyClick(W("sireEdit"), Qt::Key_Return);
  EXPECT_EQ(FocusName(), u"damEdit");

  // Page Down saves (here: stopped by the missing sex), Escape cancels.
  prompt_.AnswerMessage(u'O');
  QTest::keyClick(W("damEdit"), Qt::Key_PageDown);
  EXPECT_EQ(Messages(), QStringList{kNoSexMessage});
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  // Page Up saves here too: the add is written and the record count reaches 4.
  QTest::keyClick(W("damEdit"), Qt::Key_PageUp);
  EXPECT_EQ(State(), TDataSetState::dsBrowse);
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 4u);

  Trigger("actEdit");
  // Escape ends the edit unsaved.
  QTest::keyClick(W("dogEdit"), Qt::Key_Escape);
  EXPECT_EQ(State(), TDataSetState::dsBrowse);
}

// ---- Fill-In, All Days -----------------------------------------------------------------------

TEST_F(EntryPanelTest, FillInCopiesThePreviousOwnerOnce) {
  OpenShow();
  Trigger("actEdit");
  // ADAMS gets an owner name, address and email, so Fill-In has something to copy from the
  // previous entry.
  Type("firstEdit", QStringLiteral("Ann"));
  Type("addressEdit", QStringLiteral("1 Elm St"));
  Type("emailEdit", QStringLiteral("ann@example.com"));
  Trigger("actSave");

  StartNewDog("NEW1");
  EXPECT_TRUE(Act("actFillIn")->isEnabled());
  // Fill-In copies owner fields from the previous entry and then disables itself, so it runs once
  // per add.
  Trigger("actFillIn");
  EXPECT_FALSE(Act("actFillIn")->isEnabled());
  EXPECT_EQ(W("firstEdit")->text(), u"Ann");
  EXPECT_EQ(W("lastEdit")->text(), u"ADAMS");
  EXPECT_EQ(Field("address"), u"1 Elm St");
  EXPECT_EQ(Field("email"), u"ann@example.com");
  EXPECT_EQ(W("dogEdit")->text(), u"");  // the dog is not the owner's
}

TEST_F(EntryPanelTest, AllDaysTicksTheShowsDays) {
  OpenShow();
  // Captions come from the show dates record's day labels; day 3 keeps its default and stays
  // disabled past num_days 2.
  EXPECT_EQ(W<QCheckBox>("day1Check")->text(), u"Sat");
  EXPECT_EQ(W<QCheckBox>("day2Check")->text(), u"Sun");
  EXPECT_EQ(W<QCheckBox>("day3Check")->text(), u"Day3");
  EXPECT_TRUE(W<QCheckBox>("day2Check")->isEnabled());
  EXPECT_FALSE(W<QCheckBox>("day3Check")->isEnabled());
  // The button starts an edit as typing does and ticks days up to the show's two, leaving day 3
  // false.
  QTest::mouseClick(W<QPushButton>("allDaysButton"), Qt::LeftButton);
  EXPECT_EQ(State(), TDataSetState::dsEdit);
  EXPECT_EQ(panel_->RememberedReg(), u"AB100");
  EXPECT_TRUE(W<QCheckBox>("day2Check")->isChecked());
  EXPECT_EQ(Field("day2"), u"T");
  EXPECT_EQ(Field("day3"), u"F");
  Trigger("actSave");
  EXPECT_EQ(Field("day2"), u"T");
}

// ---- Prepared for the show -------------------------------------------------------------------

TEST_F(EntryPanelTest, OptionalFieldsFollowTheClubSettings) {
  struct Case {
    const char* flag;
    const char* field;
  };
  const Case cases[] = {{"UsePlaceBorn", "placeBornCombo"},
                        {"UseHeight", "heightEdit"},
                        {"UseCallName", "callNameEdit"},
                        {"UseAgents", "agentEdit"}};
  OpenShow();
  // Hidden until the club turns them on; the variety list shows because the club has varieties,
  // and the breed list only for all-breed shows.
  for (const Case& c : cases) EXPECT_TRUE(W<QWidget>(c.field)->isHidden()) << c.field;
  EXPECT_FALSE(W<QWidget>("varietyCombo")->isHidden());
  EXPECT_TRUE(W<QWidget>("breedList")->isHidden());
  // The new flags are read when the show opens, so the show is closed and opened again.
  for (const Case& c : cases) Settings({{"Club1-Info", c.flag, "1"}});
  Trigger("actCloseShow");
  ASSERT_TRUE(window_->OpenShowPath(Root() + QStringLiteral("shows/ABC-00012-10-05-2002.dbf")));
  for (const Case& c : cases) EXPECT_FALSE(W<QWidget>(c.field)->isHidden()) << c.field;
  // Agents used: a known dog's number leads to the agent.
  Trigger("actAdd");
  Tab();
  EXPECT_EQ(FocusName(), u"agentEdit");
}

TEST_F(EntryPanelTest, AllBreedShowsOfferTheBreedListAndItsVarieties) {
  // AllBreedObed shows the breed list, whose pick sets the breed and its own varieties.
  Settings({{"Preferences", "AllBreedObed", "1"}});
  OpenShow();
  auto* breeds = W<QComboBox>("breedList");
  auto* varieties = W<QComboBox>("varietyCombo");
  EXPECT_FALSE(breeds->isHidden());
  EXPECT_GT(breeds->findText(QStringLiteral("Beagle")), -1);
  EXPECT_EQ(breeds->currentText(), u"Dachshund");  // the entry's breed
  // The entry's breed is Dachshund, so its three club varieties are listed.
  EXPECT_EQ(varieties->count(), 3);

  StartNewDog("NEW1");
  // Here the new dog takes the breed's first variety, where a club show took the default Smooth.
  EXPECT_EQ(varieties->currentText(), u"Longhaired");  // the breed's first variety
  Choose("breedList", QStringLiteral("Beagle"));
  EXPECT_EQ(W("breedEdit")->text(), u"Beagle");
  // Beagle has two varieties and Basenji none; VarietyListInUse follows whether the list has any.
  EXPECT_EQ(varieties->count(), 2);
  EXPECT_EQ(varieties->currentText(), u"13 Inch");
  EXPECT_TRUE(panel_->VarietyListInUse());
  Choose("breedList", QStringLiteral("Basenji"));
  EXPECT_EQ(varieties->count(), 0);
  EXPECT_FALSE(panel_->VarietyListInUse());
  Choose("breedList", QStringLiteral("Beagle"));
  Choose("varietyCombo", QStringLiteral("15 Inch"));
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  Trigger("actSave");
  EXPECT_EQ(Field("breed"), u"Beagle");
  EXPECT_EQ(Field("variety"), u"15 Inch");
  // 15 Inch is not one of the club's VarSort entries, so varkey is 0.
  EXPECT_EQ(Field("varkey"), u"0");  // not among the club's variety order
}

TEST_F(EntryPanelTest, GridWindowFromTheViewMenuLeavesTheMenuCaptionRight) {
  OpenShow();
  Trigger("actNext");
  const uint32_t record = dm_.TzDbf1().RecNo();
  // Registered before the trigger: the grid opens as a modal dialog, and the callback runs inside
  // it to hide deletes and accept.
  WhenModalOpens([](QWidget* modal) {
    modal->findChild<QAction*>(QStringLiteral("gridHideDeletes"))->trigger();
    static_cast<QDialog*>(modal)->accept();
  });
  Trigger("actGridFormat");
  EXPECT_TRUE(dm_.TzDbf1().HideDeletedRecs());
  EXPECT_EQ(Act("actHideDeletes")->text(), u"Show Deletes");
  // Closing the grid leaves the same record current and displayed.
  EXPECT_EQ(dm_.TzDbf1().RecNo(), record);
  EXPECT_EQ(W("lastEdit")->text(), u"BAKER");
  // The grid's columns were saved on closing.
  EXPECT_FALSE(ReadGridColumns(IniFile(DataPaths::SettingsFile())).empty());
}

// ---- Junior handler panel --------------------------------------------------------------------

TEST_F(EntryPanelTest, JuniorHandlerPanel) {
  OpenShow();
  // Enabled only for an entry shown in the Junior section.
  QPushButton* jr_info = W<QPushButton>("jrInfoButton");
  EXPECT_FALSE(jr_info->isEnabled());  // ADAMS shows in Breed
  Trigger("actNext");
  ASSERT_EQ(Field("section"), u"Junior");
  ASSERT_TRUE(jr_info->isEnabled());
  QTest::mouseClick(jr_info, Qt::LeftButton);
  auto* panel = W<TJuniorPanel>("juniorPanel");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(FocusName(), u"jrNumEdit");

  // An empty ID is refused and keeps the focus.
  prompt_.AnswerMessage(u'O');
  // Leaving an empty ID raises the message and keeps focus in the ID field.
  Tab();
  EXPECT_EQ(Messages(), QStringList{kNoJuniorIdMessage});
  EXPECT_EQ(FocusName(), u"jrNumEdit");

  // An unknown ID is added to the junior handlers at once and put on the entry.
  Type("jrNumEdit", QStringLiteral("j77"));
  Tab();
  EXPECT_EQ(FocusName(), u"jrBirthdateEdit");
  EXPECT_EQ(dm_.Juniors().RecordCount(), 1u);
  EXPECT_EQ(State(), TDataSetState::dsEdit);
  EXPECT_EQ(Field("jrnum"), u"J77");

  // "same" takes the owner's address.
  Trigger("actCancel");
  Trigger("actEdit");
  Type("addressEdit", QStringLiteral("9 Oak Rd"));
  Type("stateEdit", QStringLiteral("ia"));
  // Tab runs the state rule, so the owner's state is IA before "Same" copies it.
  Tab();
  QTest::mouseClick(jr_info, Qt::LeftButton);
  Type("jrNumEdit", QStringLiteral("J77"));
  Tab();  // found now
  Type("jrBirthdateEdit", QStringLiteral("04052012"));
  Type("jrFirstEdit", QStringLiteral("Amy"));
  Type("jrAddressEdit", QStringLiteral("Same"));
  // "Same" in the address is replaced by the owner's address and state, and focus skips on to the
  // relation field.
  Tab();
  EXPECT_EQ(W("jrAddressEdit")->text(), u"9 Oak Rd");
  EXPECT_EQ(W("jrStateEdit")->text(), u"IA");
  EXPECT_EQ(FocusName(), u"jrRelationEdit");
  Type("jrRelationEdit", QStringLiteral("Daughter"));
  QTest::mouseClick(W<QPushButton>("jrSaveButton"), Qt::LeftButton);
  // After the junior save nothing is pending, so Save and Cancel are disabled.
  EXPECT_FALSE(W<QPushButton>("jrSaveButton")->isEnabled());
  EXPECT_FALSE(W<QPushButton>("jrCancelButton")->isEnabled());
  QTest::mouseClick(W<QPushButton>("jrCloseButton"), Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());

  TTzDbf& juniors = dm_.Juniors();
  juniors.Go(1);
  EXPECT_EQ(juniors.GetFieldTrim("jfirst"), "Amy");
  EXPECT_EQ(juniors.GetFieldTrim("jaddress"), "9 Oak Rd");
  // 04052012 was taken as April 5, 2012 in the American format.
  EXPECT_EQ(juniors.GetFieldDate("jrbdate"), (tz::Date{2012, 4, 5}));
  // The entry's save copies the junior details and relation into the entry.
  Trigger("actSave");
  EXPECT_EQ(Field("jfirst"), u"Amy");
  EXPECT_EQ(Field("jrelation"), u"Daughter");
  EXPECT_EQ(Field("jrbdate"), u"04/05/2012");
  EXPECT_EQ(Field("address"), u"9 Oak Rd");
}

// The junior panel once reloaded every list from the record, which holds the sex and variety
// only after Save: typing a new junior ID wiped the variety, closing the panel the sex.
TEST_F(EntryPanelTest, JuniorPanelKeepsTheSexAndVarietyOfAnEntryBeingTyped) {
  OpenShow();
  StartNewDog("JR500");
  Type("dogEdit", QStringLiteral("Little Wire"));
  Type("lastEdit", QStringLiteral("Young"));
  Type("birthdateEdit", QStringLiteral("03042024"));
  Choose("varietyCombo", QStringLiteral("Wirehaired"));
  Choose("sexCombo", QStringLiteral("Bitch"));
  Choose("sectionCombo", QStringLiteral("Junior"));
  Choose("classCombo", QStringLiteral("Novice"));
  Choose("divisionCombo", QStringLiteral("Junior"));
  // Joins the five lists' texts with '/', so a single compare shows which one changed.
  auto lists = [this] {
    return W<QComboBox>("sexCombo")->currentText() + u'/' +
           W<QComboBox>("varietyCombo")->currentText() + u'/' +
           W<QComboBox>("sectionCombo")->currentText() + u'/' +
           W<QComboBox>("classCombo")->currentText() + u'/' +
           W<QComboBox>("divisionCombo")->currentText();
  };
  const QString chosen = QStringLiteral("Bitch/Wirehaired/Junior/Novice/Junior");
  ASSERT_EQ(lists(), chosen);
  QPushButton* jr_info = W<QPushButton>("jrInfoButton");
  ASSERT_TRUE(jr_info->isEnabled());
  QTest::mouseClick(jr_info, Qt::LeftButton);
  Type("jrNumEdit", QStringLiteral("j88"));
  Tab();  // a new junior: appended and put on the entry at once
  EXPECT_EQ(Field("jrnum"), u"J88");
  EXPECT_EQ(lists(), chosen);
  Type("jrFirstEdit", QStringLiteral("Kim"));
  QTest::mouseClick(W<QPushButton>("jrSaveButton"), Qt::LeftButton);
  EXPECT_EQ(lists(), chosen);
  QTest::mouseClick(W<QPushButton>("jrCloseButton"), Qt::LeftButton);
  // Lets the events queued by closing the panel run before the lists are checked.
  Settle();
  EXPECT_EQ(lists(), chosen);
  EXPECT_EQ(W("dogEdit")->text(), u"Little Wire");  // the typed fields stay too
  EXPECT_EQ(W("birthdateEdit")->text(), u"03/04/2024");

  Trigger("actSave");
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
  EXPECT_EQ(Field("variety"), u"Wirehaired");
  EXPECT_EQ(Field("sex"), u"Bitch");
  EXPECT_EQ(Field("jfirst"), u"Kim");
  EXPECT_EQ(Field("bdate"), u"03/04/2024");
  EXPECT_EQ(DogField("JR500", "variety"), u"Wirehaired");
  EXPECT_EQ(DogField("JR500", "sex"), u"Bitch");
}

TEST_F(EntryPanelTest, SaveAsksForAVarietyWhileTheVarietyListIsInUse) {
  OpenShow();
  StartNewDog("NV100");
  Type("lastEdit", QStringLiteral("Nash"));
  // Clears the default variety the new-dog leave rule chose.
  W<QComboBox>("varietyCombo")->setCurrentIndex(-1);
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  prompt_.AnswerMessage(u'O');
  Trigger("actSave");
  EXPECT_EQ(Messages(), QStringList{kNoVarietyMessage});
  EXPECT_EQ(FocusName(), u"varietyCombo");
  EXPECT_EQ(State(), TDataSetState::dsInsert);  // still being typed
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 3u);

  Choose("varietyCombo", QStringLiteral("Longhaired"));
  Trigger("actSave");
  // One message in all: the second save raised none.
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(Field("variety"), u"Longhaired");
  EXPECT_EQ(Field("varkey"), u"1");  // listed in the catalog under its variety
}

// The installed classes are coded D/B; "Male" once found no "M" record and took the bitches'.
TEST_F(EntryPanelTest, MaleAndFemaleFileEntriesInTheDogAndBitchClasses) {
  // The sex list shows Male/Female words while the installed classes stay coded for dog and bitch.
  Settings({{"Preferences", "SexFormat", "Male/Female"}});
  OpenShow();
  EXPECT_EQ(W<QComboBox>("sexCombo")->itemText(0), u"Male");
  struct Case {
    const char* reg;
    const char* sex;
    const char* sort_key;
    const char* group;
  };
  for (const Case& c :
       {Case{"MF001", "Male", "151", "B1D"}, Case{"MF002", "Female", "251", "B2B"}}) {
    SCOPED_TRACE(c.sex);
    StartNewDog(c.reg);
    Type("lastEdit", QStringLiteral("Ames"));
    Choose("sexCombo", QLatin1String(c.sex));
    Choose("classCombo", QStringLiteral("Open"));
    Trigger("actSave");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(Field("sex"), QLatin1String(c.sex));
    EXPECT_EQ(Field("srtkey"), QLatin1String(c.sort_key));
    EXPECT_EQ(Field("cat_group"), QLatin1String(c.group));
  }
}

TEST_F(EntryPanelTest, FreshInstallNumbersArmbandsAfterInputAsThePreferencesScreenSays) {
  IniFile ini(DataPaths::SettingsFile());
  ASSERT_TRUE(ini.Update([](IniDocument& doc) {
    // With no Armbands key the screen falls back to numbering later.
    doc.RemoveKey(QStringLiteral("Preferences"), QStringLiteral("Armbands"));
  }));
  OpenShow();
  EXPECT_EQ(W<QLabel>("armbandModeLabel")->text(), u"Later");  // trimmed " Later"
  StartNewDog("AR001");
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  Trigger("actSave");
  EXPECT_EQ(Field("arm"), u"");  // numbered later, by Add Armband #'s
}

TEST_F(EntryPanelTest, ArmbandsGivenAsInputtedStartAtTheArmbandStartPreference) {
  Settings({{"Preferences", "Armbands", "InputAutomatic"}, {"Preferences", "ArmbandStart", "501"}});
  OpenShow();
  StartNewDog("AS001");
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  Trigger("actSave");
  ASSERT_EQ(dm_.TzDbf1().RecNo(), 4u);
  // 501 is record 1, so record 4 gets 504.
  EXPECT_EQ(Field("arm"), u"504");  // record 1 would be 501
}

// Only the text fields used to grey for a deleted entry; the drop-down lists stayed white.
TEST_F(EntryPanelTest, EveryListTakesTheDeletedLook) {
  OpenShow();
  // Every list on the screen, the hidden place-born list included.
  const char* const lists[] = {"varietyCombo", "sexCombo",      "sectionCombo",
                               "classCombo",   "divisionCombo", "placeBornCombo"};
  auto looks_grey = [&](const char* name) {
    auto* c = W<QComboBox>(name);
    const QColor button = c->palette().color(QPalette::Button);
    const QColor base = c->palette().color(QPalette::Base);
    // Grey means both button and base colours are 0xc8 grey.
    return button == QColor(0xc8, 0xc8, 0xc8) && base == QColor(0xc8, 0xc8, 0xc8);
  };
  // What the secretary sees: the middle of the sex list, painted.
  auto painted_lightness = [&] {
    auto* c = W<QComboBox>("sexCombo");
    const QImage image = c->grab().toImage();
    // The lightness of the list's painted middle pixel, so the check follows what is drawn and not
    // only the palette.
    return image.pixelColor(image.width() / 2, image.height() / 2).lightness();
  };
  for (const char* name : lists) EXPECT_FALSE(looks_grey(name)) << name;
  const int normal = painted_lightness();

  prompt_.AnswerMessage(u'O');
  Trigger("actDelete");
  ASSERT_TRUE(dm_.TzDbf1().Deleted());
  for (const char* name : lists) EXPECT_TRUE(looks_grey(name)) << name;
  // Deleted lists paint more than 20 lightness units darker.
  EXPECT_LT(painted_lightness(), normal - 20);

  Trigger("actDelete");  // undelete
  ASSERT_FALSE(dm_.TzDbf1().Deleted());
  for (const char* name : lists) EXPECT_FALSE(looks_grey(name)) << name;
  // Undelete restores the exact normal look.
  EXPECT_EQ(painted_lightness(), normal);
}

// The speed buttons show "&Add", "&Save" ... but a tool button makes no shortcut of its "&".
TEST_F(EntryPanelTest, KeyboardAloneAddsAndSavesAnEntry) {
  OpenShow();
  // Alt+A sent to the window must reach the Add command as a shortcut.
  QTest::keyClick(window_.get(), Qt::Key_A, Qt::AltModifier);
  ASSERT_TRUE(panel_->Adding());
  // No select-all: the carried number is replaced, so Add leaves it selected.
  QTest::keyClicks(W("regEdit"), QStringLiteral("KB1"));
  Tab();
  Type("lastEdit", QStringLiteral("Keys"));
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  // Alt+S works from the focused list as well as from the window.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Field("reg"), u"KB1");

  // Alt+E edits, Alt+C cancels, Alt+F finds (the Find prompt), Alt+D deletes.
  QTest::keyClick(window_.get(), Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(State(), TDataSetState::dsEdit);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(State(), TDataSetState::dsBrowse);
  // Cancel to the delete question leaves the new entry undeleted.
  prompt_.AnswerMessage(u'C');
  QTest::keyClick(window_.get(), Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(Messages(), QStringList{kDeleteQuestion});
  EXPECT_FALSE(dm_.TzDbf1().Deleted());
}

// ---- Tasks menu ------------------------------------------------------------------------------

TEST_F(EntryPanelTest, PackAndRemoveAllAskFirst) {
  OpenShow();
  // Cancel to the pack question leaves all three records.
  prompt_.AnswerMessage(u'C');
  Trigger("actPackDeletes");
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked()[0].lines, (QStringList{"Packing the database will permanently remove",
                                                   "    all the records marked as \"Deleted\".", "",
                                                   "    Are you sure that is what you want?"}));
  EXPECT_EQ(prompt_.asked()[0].buttons, (QStringList{"Cancel", "Pack"}));
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 3u);

  prompt_.AnswerMessage(u'P');
  Trigger("actPackDeletes");
  // Pack drops deleted COLE, so the highest brace falls to BAKER's 3.
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 2u);
  EXPECT_EQ(W<QLabel>("highestBraceLabel")->text(), u"Highest Brace # used is:   3");
  // The record count at the end of the status panel is now 2.
  EXPECT_EQ(window_->StatusText(2).right(5), u"    2");

  // No to the remove-all question leaves both records.
  prompt_.AnswerMessage(u'N');
  Trigger("actRemoveAllRecords");
  ASSERT_EQ(prompt_.asked().size(), 3u);
  EXPECT_EQ(prompt_.asked().back().lines.join(u';'), kRemoveAllQuestion);
  EXPECT_EQ(prompt_.asked().back().buttons, (QStringList{"No", "Yes"}));
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 2u);
  prompt_.AnswerMessage(u'Y');
  Trigger("actRemoveAllRecords");
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 0u);
  EXPECT_EQ(W<QLabel>("highestBraceLabel")->text(), u"Highest Brace # used is:   0");
  EXPECT_EQ(W("lastEdit")->text(), u"");
  // An empty show offers Add only.
  EXPECT_EQ(EnabledCommands(), (QStringList{"actAdd", "actFind", "actFirst", "actNext"}));
}

// ---- An entry being typed is never dropped unasked -------------------------------------------

TEST_F(EntryPanelTest, CommandsWhileTypingAskFirst) {
  OpenShow();
  StartNewDog("NEW1");
  Type("dogEdit", QStringLiteral("HALF TYPED"));
  // Navigation is disabled while an entry is being typed.
  EXPECT_FALSE(Act("actNext")->isEnabled());

  // Cancel: nothing happens, the entry is still there.
  prompt_.AnswerMessage(u'C');
  Trigger("actCloseShow");
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked().back().lines.join(u';'), kUnsavedEntryQuestion);
  EXPECT_EQ(prompt_.asked().back().buttons, (QStringList{"&Save", "&Discard", "&Cancel"}));
  EXPECT_TRUE(window_->ShowLoaded());
  EXPECT_EQ(State(), TDataSetState::dsInsert);
  EXPECT_EQ(W("dogEdit")->text(), u"HALF TYPED");

  // Save, stopped by a check: the command waits, the entry stays.
  prompt_.AnswerMessage(u'S');
  prompt_.AnswerMessage(u'O');
  Trigger("actIndexRegNum");
  EXPECT_EQ(Messages().back(), kNoSexMessage);
  EXPECT_EQ(State(), TDataSetState::dsInsert);
  EXPECT_EQ(window_->StatusText(3), u"Current Index = Last Name");

  // Save that passes: saved, then the command runs.
  Choose("sexCombo", QStringLiteral("Dog"));
  Choose("classCombo", QStringLiteral("Open"));
  // With sex and class chosen the save passes, the entry is written and then the index changes.
  prompt_.AnswerMessage(u'S');
  Trigger("actIndexRegNum");
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 4u);
  EXPECT_EQ(window_->StatusText(3), u"Current Index = Registration #");

  // Discard: dropped knowingly, then the command runs.
  StartNewDog("NEW2");
  // Discard drops the half-typed NEW2 and the show closes.
  prompt_.AnswerMessage(u'D');
  Trigger("actCloseShow");
  EXPECT_FALSE(window_->ShowLoaded());

  // Closing the window while typing asks too.
  ASSERT_TRUE(window_->OpenShowPath(Root() + QStringLiteral("shows/ABC-00012-10-05-2002.dbf")));
  StartNewDog("NEW3");
  prompt_.AnswerMessage(u'C');
  // close() returns false when Cancel is chosen, and NEW3 is not written: the count stays at 4.
  EXPECT_FALSE(window_->close());
  EXPECT_EQ(State(), TDataSetState::dsInsert);
  EXPECT_EQ(dm_.TzDbf1().RecordCount(), 4u);
}

TEST_F(EntryPanelTest, FindShowsTheEntryFound) {
  OpenShow();
  Trigger("actIndexRegNum");
  // Under the registration index, lowercase "cd2" finds CD200, which is BAKER.
  prompt_.AnswerInput(QStringLiteral("cd2"));
  Trigger("actFind");
  EXPECT_EQ(W("lastEdit")->text(), u"BAKER");
  // The lists show the found record's section, division and sex, not the earlier entry's.
  EXPECT_EQ(W<QComboBox>("sectionCombo")->currentText(), u"Junior");
  EXPECT_EQ(W<QComboBox>("divisionCombo")->currentText(), u"Junior");
  EXPECT_EQ(W<QComboBox>("sexCombo")->currentText(), u"Bitch");
}

}  // namespace
}  // namespace bw
