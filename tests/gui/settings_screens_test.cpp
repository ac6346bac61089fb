// The three settings screens of the Tools menu (General Preferences, Club Defaults, Sweeps
// Percentages) driven with QTest on the offscreen platform, checked against gendefs.ini.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

#include "../logic/data_module_fixture.h"
#include "data/club_defaults_form.h"
#include "data/data_module.h"
#include "data/general_preferences_form.h"
#include "data/ini_file.h"
#include "data/settings.h"
#include "data/sweeps_percentages_form.h"

namespace bw {
namespace {

using test::DataFolderTest;

// The widget named `name`; a missing one fails the test (gtest reports the exception).
template <class T>
T* Child(QObject* parent, const char* name) {
  // findChild searches recursively and returns a single match, so object names are expected to be
  // unique within a form.
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return child;
}

// Gives the row texts of a list widget in row order.
QStringList Items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Gives only the rows whose state is exactly Qt::Checked, in row order; partly checked rows are
// left out.
QStringList Checked(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
  return out;
}

// Gives the combo box entries in index order. It overloads Items so lists and combos are compared
// the same way.
QStringList Items(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

// Needs exactly one exact-text match. No match or a duplicate throws, so a misspelled or ambiguous
// item fails the test instead of ticking the wrong row.
void SetChecked(QListWidget* list, const QString& text, bool on) {
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  if (found.size() != 1) throw std::runtime_error("no single item " + text.toStdString());
  found.front()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Replaces a field's text the way typing does (textEdited fires).
void Retype(QLineEdit* edit, const QString& text) {
  // Clearing is done with key events and not setText. Both the delete and the typing go through
  // the form's edit handlers, which mark the screen changed; an empty `text` leaves the field
  // empty.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Lets queued work (the club code check runs after the focus has settled) happen.
template <class Pred>
bool EventuallyTrue(Pred pred) {
  // Polls up to 200 times with 10 ms waits, about two seconds, and processes events between tries.
  // It returns the final check, so a timeout shows up as false.
  for (int i = 0; i < 200 && !pred(); ++i) QTest::qWait(10);
  return pred();
}

// Focus-out checks and QApplication::focusWidget only behave as in real use in an active window.
// Tests that move focus call this first.
void ShowActive(QWidget& form) {
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Fixture for the settings screens: gendefs.ini lives in the test's data folder and is read back
// after each Apply or Okay.
class SettingsScreenTest : public DataFolderTest {
 protected:
  QString IniPath() const { return Path(QStringLiteral("gendefs.ini")); }
  // Replaces the whole file on each call, so loops that start each case with WriteIni begin from
  // the same contents.
  void WriteIni(const char* text) {
    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Reloads the file on every call, so each read shows the latest write.
  IniDocument Ini() const { return IniDocument::Load(IniPath()); }
  // "<absent>" as the default tells a missing key apart from a key written with an empty value.
  // The variety tests rely on this for DefaultVariety.
  QString Value(const char* section, const char* key) const {
    return Ini().ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<absent>"));
  }
  // Raw bytes are compared so that "nothing written" can be checked exactly. "<no file>" stands
  // for a file that cannot be opened.
  QByteArray IniBytes() const {
    QFile f(IniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
  }
  // The last message shown, lines joined by "|".
  QString LastMessage() const { return Messages().isEmpty() ? QString() : Messages().back(); }
};

// ---- General Preferences --------------------------------------------------------------------

using GeneralPreferencesTest = SettingsScreenTest;

// With no settings file, every contact field shows "Unknown" and the option choices are the
// defaults. Apply stays disabled and opening the screen creates no file.
TEST_F(GeneralPreferencesTest, EmptySettingsFileShowsTheDefaults) {
  TGenDefsForm form;
  for (const char* name : {"nameEdit", "addressEdit", "cityEdit", "stateEdit", "zipEdit",
                           "phoneEdit", "emailEdit", "countryEdit"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Child<QLineEdit>(&form, name)->text(), QStringLiteral("Unknown"));
  }
  EXPECT_EQ(Child<QLineEdit>(&form, "commentEdit")->text(),
            QStringLiteral("Any Errors?  Please CONTACT the Show Secretary as soon as possible."));
  EXPECT_EQ(Child<QLineEdit>(&form, "secretaryLineEdit")->text(),
            QStringLiteral("Secretary Name     Address   City, State  Zip     Phone     Email"));
  for (const char* name : {"afterAutomaticRadio", "digits3Radio", "leadingBlanksRadio",
                           "americanRadio", "dogBitchRadio", "defaultBreedRadio"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Child<QRadioButton>(&form, name)->isChecked());
  }
  EXPECT_EQ(Child<QLineEdit>(&form, "armbandStartEdit")->text(), QStringLiteral("0"));
  for (const char* name : {"enterAsTabCheck", "pgdnAsSaveCheck", "autoCapsCheck"})
    EXPECT_FALSE(Child<QCheckBox>(&form, name)->isChecked()) << name;
  EXPECT_FALSE(Child<QPushButton>(&form, "applyButton")->isEnabled());
  EXPECT_FALSE(QFile::exists(IniPath())) << "opening the screen must not write";
}

// Each case builds the secretary line from a different settings file.
TEST_F(GeneralPreferencesTest, SecretaryLineUsesPlaceholdersForUnsetValues) {
  struct Case {
    const char* ini;
    const char* line;
  };
  // The first case shows that the name is trimmed and the unset fields become their placeholder
  // words. The last shows that a city or email alone replaces only its own placeholder.
  const Case cases[] = {
      {"[SecretaryInfo]\nName=  Jane Smith  \n",
       "Jane Smith     Address   City, State  Zip     Phone     Email"},
      {"[SecretaryInfo]\nName=Jane Smith\nAddress=12 Oak St\nCity=Springfield\nState=IL\n"
       "Zip=62701\nPhone=555-123-4567\nEmail=jane@example.com\n",
       "Jane Smith     12 Oak St   Springfield, IL  62701     555-123-4567     jane@example.com"},
      {"[SecretaryInfo]\nCity=Springfield\nEmail=jane@example.com\n",
       "Secretary Name     Address   Springfield, State  Zip     Phone     jane@example.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    TGenDefsForm form;
    EXPECT_EQ(Child<QLineEdit>(&form, "secretaryLineEdit")->text(), QLatin1String(c.line));
  }
}

TEST_F(GeneralPreferencesTest, StoredValuesSelectTheirChoices) {
  struct Case {
    const char* key;
    const char* value;
    const char* radio;  // the choice that must be checked
  };
  // Unrecognized stored values fall back to the default choice: "Whatever" to AfterAutomatic,
  // digits "7" to three digits, and "Unknown" to Dog/Bitch. The " manual" case shows that a
  // leading blank is tolerated.
  const Case cases[] = {
      {"Armbands", "InputAutomatic", "inputAutomaticRadio"},
      {"Armbands", " manual", "manualRadio"},
      {"Armbands", "Whatever", "afterAutomaticRadio"},
      {"DateFormat", "British", "britishRadio"},
      {"DateFormat", "USA", "americanRadio"},
      {"SexFormat", "Male/Female", "maleFemaleRadio"},
      {"SexFormat", "Machos/Hembras", "machoHembraRadio"},
      {"SexFormat", "Unknown", "dogBitchRadio"},
      {"ArmbandDigits", "5", "digits5Radio"},
      {"ArmbandDigits", "7", "digits3Radio"},
      {"ArmbandFormat", "ZeroFilled", "leadingZerosRadio"},
      {"AllBreedObed", "1", "selectBreedRadio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Each case writes a file with a single key, so only that key can have picked the checked
    // choice.
    WriteIni(("[Preferences]\n" + std::string(c.key) + "=" + c.value + "\n").c_str());
    TGenDefsForm form;
    EXPECT_TRUE(Child<QRadioButton>(&form, c.radio)->isChecked());
  }
}

// Typing one blank in the country field is the smallest edit that enables Apply. What is written
// is then the screen's defaults, not values taken from a file.
TEST_F(GeneralPreferencesTest, ApplyOnAnEmptyFileWritesTheShownDefaults) {
  TGenDefsForm form;
  QPushButton* apply = Child<QPushButton>(&form, "applyButton");
  QTest::keyClicks(Child<QLineEdit>(&form, "countryEdit"), QStringLiteral(" "));
  ASSERT_TRUE(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  // Apply clears the changed state, so the button disables again after a successful write.
  EXPECT_FALSE(apply->isEnabled());

  const IniDocument ini = Ini();
  const std::pair<const char*, const char*> expected[] = {
      {"Line1", "Any Errors?  Please CONTACT the Show Secretary as soon as possible."},
      {"EnterAsTab", "0"},
      {"PgdnAsSave", "0"},
      {"AutoCaps", "0"},
      {"Armbands", "AfterAutomatic"},
      {"ArmbandStart", "0"},
      {"ArmbandDigits", "3"},
      {"ArmbandFormat", "BlankFilled"},
      {"DateFormat", "American"},
      {"SexFormat", "Dog/Bitch"},
      {"AllBreedObed", "0"},
  };
  for (const auto& [key, value] : expected)
    EXPECT_EQ(Value("Preferences", key), QLatin1String(value)) << key;
  // Values never set stay "Unknown", the phone included.
  for (const char* key : {"Name", "Address", "City", "State", "Zip", "Phone", "Email"})
    EXPECT_EQ(Value("SecretaryInfo", key), QStringLiteral("Unknown")) << key;
}

// Changes every kind of field and choice, then checks both the written keys and that a new form
// reads them back as the same choices.
TEST_F(GeneralPreferencesTest, ApplyWritesEveryChoice) {
  TGenDefsForm form;
  ShowActive(form);
  Retype(Child<QLineEdit>(&form, "nameEdit"), QStringLiteral("Jane Smith"));
  // The postal code is typed in lower case and is expected in capitals, both in the secretary line
  // and in the written Zip.
  Retype(Child<QLineEdit>(&form, "zipEdit"), QStringLiteral("k1a 0b1"));
  QLineEdit* phone = Child<QLineEdit>(&form, "phoneEdit");
  // The phone gets focus first because entering it clears the "Unknown" text. The ten digits typed
  // are shown and stored as 555-123-4567.
  phone->setFocus();
  QTest::keyClicks(phone, QStringLiteral("5551234567"));
  Retype(Child<QLineEdit>(&form, "countryEdit"), QStringLiteral("Canada"));
  for (const char* name : {"britishRadio", "machoHembraRadio", "selectBreedRadio",
                           "inputAutomaticRadio", "digits4Radio", "leadingZerosRadio"})
    Child<QRadioButton>(&form, name)->click();
  for (const char* name : {"enterAsTabCheck", "autoCapsCheck"})
    Child<QCheckBox>(&form, name)->click();
  // The trailing letter is dropped: "120x" is written as ArmbandStart=120.
  Retype(Child<QLineEdit>(&form, "armbandStartEdit"), QStringLiteral("120x"));
  Retype(Child<QLineEdit>(&form, "commentEdit"), QStringLiteral("Call me"));
  // The secretary line follows the edits before Apply, with the contact fields left unchanged
  // still shown as placeholders.
  EXPECT_EQ(Child<QLineEdit>(&form, "secretaryLineEdit")->text(),
            QStringLiteral("Jane Smith     Address   City, State  K1A 0B1     555-123-4567     "
                           "Email"));

  QTest::mouseClick(Child<QPushButton>(&form, "applyButton"), Qt::LeftButton);
  const std::pair<const char*, const char*> preferences[] = {
      {"Line1", "Call me"},
      {"EnterAsTab", "1"},
      {"PgdnAsSave", "0"},
      {"AutoCaps", "1"},
      {"Armbands", "InputAutomatic"},
      {"ArmbandStart", "120"},
      {"ArmbandDigits", "4"},
      {"ArmbandFormat", "ZeroFilled"},
      {"DateFormat", "British"},
      {"SexFormat", "Machos/Hembras"},
      {"DefaultCountry", "Canada"},
      {"AllBreedObed", "1"},
  };
  for (const auto& [key, value] : preferences)
    EXPECT_EQ(Value("Preferences", key), QLatin1String(value)) << key;
  EXPECT_EQ(Value("SecretaryInfo", "Name"), QStringLiteral("Jane Smith"));
  EXPECT_EQ(Value("SecretaryInfo", "Zip"), QStringLiteral("K1A 0B1"));
  EXPECT_EQ(Value("SecretaryInfo", "Phone"), QStringLiteral("555-123-4567"));
  EXPECT_EQ(Value("SecretaryInfo", "Address"), QStringLiteral("Unknown"));

  // What was written reads back as the same choices.
  TGenDefsForm again;
  for (const char* name : {"britishRadio", "machoHembraRadio", "selectBreedRadio",
                           "inputAutomaticRadio", "digits4Radio", "leadingZerosRadio"})
    EXPECT_TRUE(Child<QRadioButton>(&again, name)->isChecked()) << name;
}

// Entering the phone field clears "Unknown" so typing starts on an empty number. Leaving it empty
// puts "Unknown" back and does not count as a change, so Apply stays disabled.
TEST_F(GeneralPreferencesTest, PhoneFieldKeepsUnknownWhenLeftEmpty) {
  TGenDefsForm form;
  ShowActive(form);
  QLineEdit* phone = Child<QLineEdit>(&form, "phoneEdit");
  phone->setFocus();
  EXPECT_NE(phone->text(), QStringLiteral("Unknown")) << "entering starts an empty number";
  Child<QLineEdit>(&form, "emailEdit")->setFocus();
  EXPECT_EQ(phone->text(), QStringLiteral("Unknown"));
  EXPECT_FALSE(Child<QPushButton>(&form, "applyButton")->isEnabled());
}

// Reset Default puts back kDefaultSlipCommentLine and counts as a change. Okay then writes it
// before closing with Accepted.
TEST_F(GeneralPreferencesTest, ResetDefaultRestoresTheCommentLineAndOkayWritesIt) {
  WriteIni("[Preferences]\nLine1=Questions? Call Jane\n");
  TGenDefsForm form;
  QLineEdit* comment = Child<QLineEdit>(&form, "commentEdit");
  EXPECT_EQ(comment->text(), QStringLiteral("Questions? Call Jane"));
  QTest::mouseClick(Child<QPushButton>(&form, "resetDefaultButton"), Qt::LeftButton);
  EXPECT_EQ(comment->text(), kDefaultSlipCommentLine);
  EXPECT_TRUE(Child<QPushButton>(&form, "applyButton")->isEnabled());
  QTest::mouseClick(Child<QPushButton>(&form, "okayButton"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Value("Preferences", "Line1"), kDefaultSlipCommentLine);
}

// Help shows one plain message and writes nothing. Cancel closes with Rejected and drops the typed
// name, so no settings file is ever created.
TEST_F(GeneralPreferencesTest, CancelAndHelpWriteNothing) {
  TGenDefsForm form;
  Retype(Child<QLineEdit>(&form, "nameEdit"), QStringLiteral("Jane Smith"));
  QTest::mouseClick(Child<QPushButton>(&form, "helpButton"), Qt::LeftButton);
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked().back().kind, ScriptedPrompt::Asked::Kind::kPlainMessage);
  EXPECT_EQ(prompt_.asked().back().lines, QStringList{QStringLiteral("Still working on")});
  QTest::mouseClick(Child<QPushButton>(&form, "cancelButton"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(QFile::exists(IniPath()));

  // Okay without a change closes without writing.
  TGenDefsForm unchanged;
  QTest::mouseClick(Child<QPushButton>(&unchanged, "okayButton"), Qt::LeftButton);
  EXPECT_EQ(unchanged.result(), QDialog::Accepted);
  EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(GeneralPreferencesTest, FailedWriteIsReportedAndKeepsTheScreenOpen) {
  // A folder where the settings file belongs: it exists but cannot be read or replaced.
  ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("gendefs.ini")));
  TGenDefsForm form;
  Retype(Child<QLineEdit>(&form, "nameEdit"), QStringLiteral("Jane Smith"));
  // The OK answer is queued for the error message that the failed write shows during the Okay
  // click.
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child<QPushButton>(&form, "okayButton"), Qt::LeftButton);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("The settings could not be saved.|")))
      << LastMessage().toStdString();
  // After the failure, the dialog result is still Rejected, Apply stays enabled and the typed name
  // is kept, so the user can retry.
  EXPECT_EQ(form.result(), QDialog::Rejected) << "Okay must not close after a failed write";
  EXPECT_TRUE(Child<QPushButton>(&form, "applyButton")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(&form, "nameEdit")->text(), QStringLiteral("Jane Smith"));
}

// ---- Club Defaults --------------------------------------------------------------------------

class ClubDefaultsTest : public SettingsScreenTest {
 protected:
  // The data module has to start up so that the breed list and the classes table's sections are
  // there for the form to load.
  void SetUp() override {
    SettingsScreenTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
  }
  // Appends one breed row with its variety count and, when given, its first variety name, then
  // posts it, so the form's breed combo lists it.
  void AddBreed(const char* name, int num_var, const char* variety) {
    TTzDbf& breeds = dm_.Breeds();
    breeds.Append();
    breeds.SetFieldText("breed_name", name);
    breeds.SetFieldInt("num_var", num_var);
    if (variety != nullptr) breeds.SetFieldText("variety_1", variety);
    breeds.Post();
  }
  // Throws when the breed is not in the combo, so a missing breed cannot leave an earlier
  // selection in place.
  void ChooseBreed(TClubDefsForm& form, const char* breed) {
    QComboBox* combo = Child<QComboBox>(&form, "breedCombo");
    const int index = combo->findText(QLatin1String(breed));
    if (index < 0) throw std::runtime_error(std::string("breed not listed: ") + breed);
    combo->setCurrentIndex(index);
  }
  // Asserts that Apply is enabled before clicking. A test that reaches Apply without any change
  // fails here instead of silently writing nothing.
  void Apply(TClubDefsForm& form) {
    QPushButton* apply = Child<QPushButton>(&form, "applyButton");
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
  }

  Tdmod dm_;
};

// A Dachshund club with sections, combined sections and a variety order.
const char kDachshundClub[] =
    "[ClubInfo]\n1=DCA\n2=XYZ\n"
    "[Club1-Info]\nClubName=Dachshund Club\nClubID=DCA\nDefaultBreed=Dachshund\n"
    "NumberOfVarieties=3\nVarSort1=Wirehaired\nVarSort2=Smooth\nVarSort3=Longhaired\n"
    "DefaultVariety=Smooth\nNumberOfSections=3\nSection1=Breed\nSection2=Junior\n"
    "Section3=Sweepstakes\nNumberOfCombinedSections=2\nCombinedSection1=Junior\n"
    "CombinedSection2=Sweepstakes\nDefaultSection=Breed\nDefaultKennel=AKC\nUseAgents=1\n"
    "[Club2-Info]\nClubName=Second Club\n";

// Checks that the first tab's club is loaded into every widget: tab captions from the ClubInfo
// codes, sections from the classes table with the stored ones ticked, variety order, defaults and
// flags.
TEST_F(ClubDefaultsTest, LoadsTheClubOfTheFirstTab) {
  WriteIni(kDachshundClub);
  TClubDefsForm form(dm_);
  QTabBar* tabs = Child<QTabBar>(&form, "clubTabs");
  ASSERT_EQ(tabs->count(), kClubSlotCount);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("DCA"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("XYZ"));
  // A slot without a stored code is captioned Club plus its slot number.
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Club3"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Individual Club Defaults"));

  QListWidget* sections = Child<QListWidget>(&form, "sectionsList");
  // The classes table's sections in COMBO order.
  EXPECT_EQ(Items(sections), (QStringList{"Breed", "Junior", "Obedience", "Rally", "Sweepstakes",
                                          "Veteran Sweeps"}));
  EXPECT_EQ(Checked(sections), (QStringList{"Breed", "Junior", "Sweepstakes"}));
  EXPECT_EQ(Child<QLineEdit>(&form, "clubNameEdit")->text(), QStringLiteral("Dachshund Club"));
  EXPECT_EQ(Child<QLineEdit>(&form, "clubCodeEdit")->text(), QStringLiteral("DCA"));
  EXPECT_EQ(Child<QComboBox>(&form, "breedCombo")->currentText(), QStringLiteral("Dachshund"));
  EXPECT_EQ(Items(Child<QListWidget>(&form, "varietyOrderList")),
            (QStringList{"Wirehaired", "Smooth", "Longhaired"}));
  QComboBox* default_variety = Child<QComboBox>(&form, "defaultVarietyCombo");
  // The default-variety combo is sorted alphabetically, while the order list keeps the VarSort
  // order from the file.
  EXPECT_EQ(Items(default_variety), (QStringList{"Longhaired", "Smooth", "Wirehaired"}));
  EXPECT_EQ(default_variety->currentText(), QStringLiteral("Smooth"));
  QListWidget* combined = Child<QListWidget>(&form, "combinedList");
  // Only the ticked sections can be combined or be the default, so both lists leave out the
  // unticked classes-table sections.
  EXPECT_EQ(Items(combined), (QStringList{"Breed", "Junior", "Sweepstakes"}));
  EXPECT_EQ(Checked(combined), (QStringList{"Junior", "Sweepstakes"}));
  EXPECT_FALSE(combined->parentWidget()->isHidden());
  EXPECT_FALSE(Child<QListWidget>(&form, "varietyOrderList")->parentWidget()->isHidden());
  QComboBox* section = Child<QComboBox>(&form, "sectionCombo");
  EXPECT_EQ(Items(section), (QStringList{"Breed", "Junior", "Sweepstakes"}));
  EXPECT_EQ(section->currentText(), QStringLiteral("Breed"));
  EXPECT_EQ(Child<QComboBox>(&form, "kennelCombo")->currentText(), QStringLiteral("AKC"));
  EXPECT_TRUE(Child<QCheckBox>(&form, "agentsCheck")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(&form, "heightCheck")->isChecked());
  EXPECT_FALSE(Child<QPushButton>(&form, "applyButton")->isEnabled());
}

// With no settings file, no breed is selected, the variety order is hidden and no section is
// ticked. Apply after a name change writes the values as they were read.
TEST_F(ClubDefaultsTest, ClubWithoutSettingsShowsNoBreedAndKeepsUnknownValues) {
  TClubDefsForm form(dm_);
  EXPECT_EQ(Child<QComboBox>(&form, "breedCombo")->currentIndex(), -1);
  EXPECT_TRUE(Child<QListWidget>(&form, "varietyOrderList")->parentWidget()->isHidden());
  EXPECT_TRUE(Checked(Child<QListWidget>(&form, "sectionsList")).isEmpty());
  EXPECT_EQ(Child<QLineEdit>(&form, "clubCodeEdit")->text(), QStringLiteral("Club1"));
  Retype(Child<QLineEdit>(&form, "clubNameEdit"), QStringLiteral("New Club"));
  Apply(form);
  EXPECT_EQ(Value("ClubInfo", "1"), QStringLiteral("Club1"));
  EXPECT_EQ(Value("Club1-Info", "ClubName"), QStringLiteral("New Club"));
  EXPECT_EQ(Value("Club1-Info", "ClubID"), QStringLiteral("Club1"));
  // Nothing chosen: what was read is what is written.
  EXPECT_EQ(Value("Club1-Info", "DefaultBreed"), QStringLiteral("Unknown"));
  EXPECT_EQ(Value("Club1-Info", "DefaultSection"), QStringLiteral("Unknown"));
  EXPECT_EQ(Value("Club1-Info", "DefaultKennel"), QStringLiteral("Unknown"));
  EXPECT_EQ(Value("Club1-Info", "NumberOfVarieties"), QStringLiteral("0"));
  // With no section read or ticked, no section count is written at all.
  EXPECT_EQ(Value("Club1-Info", "NumberOfSections"), QStringLiteral("<absent>"));
}

// The stored order names three varieties but lists only two, one of them unknown for the breed.
// The lower-case "dachshund" still matches the breed. The order keeps Smooth, drops Rough and adds
// the breed's missing varieties, giving three entries again.
TEST_F(ClubDefaultsTest, IncompleteStoredOrderIsCompletedFromTheBreed) {
  WriteIni(
      "[Club1-Info]\nDefaultBreed=dachshund\nNumberOfVarieties=3\nVarSort1=Smooth\n"
      "VarSort2=Rough\n");
  TClubDefsForm form(dm_);
  EXPECT_EQ(Items(Child<QListWidget>(&form, "varietyOrderList")),
            (QStringList{"Smooth", "Longhaired", "Wirehaired"}));
}

// Unticking a section removes it at once from the combined list and the default-section combo. On
// Apply the section and combined keys are written again with new numbers and the extra keys
// deleted.
TEST_F(ClubDefaultsTest, UntickedSectionIsRemovedAndTheRestRenumbered) {
  WriteIni(kDachshundClub);
  TClubDefsForm form(dm_);
  SetChecked(Child<QListWidget>(&form, "sectionsList"), QStringLiteral("Junior"), false);
  // Junior can no longer be combined, nor be the default section.
  EXPECT_EQ(Items(Child<QListWidget>(&form, "combinedList")),
            (QStringList{"Breed", "Sweepstakes"}));
  EXPECT_EQ(Items(Child<QComboBox>(&form, "sectionCombo")), (QStringList{"Breed", "Sweepstakes"}));
  Apply(form);

  // The three sections become two: Breed and Sweepstakes move to Section1 and Section2, and
  // Section3 is removed, not left empty.
  EXPECT_EQ(Value("Club1-Info", "NumberOfSections"), QStringLiteral("2"));
  EXPECT_EQ(Value("Club1-Info", "Section1"), QStringLiteral("Breed"));
  EXPECT_EQ(Value("Club1-Info", "Section2"), QStringLiteral("Sweepstakes"));
  EXPECT_EQ(Value("Club1-Info", "Section3"), QStringLiteral("<absent>"));
  EXPECT_EQ(Value("Club1-Info", "NumberOfCombinedSections"), QStringLiteral("1"));
  EXPECT_EQ(Value("Club1-Info", "CombinedSection1"), QStringLiteral("Sweepstakes"));
  EXPECT_EQ(Value("Club1-Info", "CombinedSection2"), QStringLiteral("<absent>"));
  // The rest of the club is written as it was.
  EXPECT_EQ(Value("Club1-Info", "VarSort1"), QStringLiteral("Wirehaired"));
  EXPECT_EQ(Value("Club1-Info", "DefaultVariety"), QStringLiteral("Smooth"));
  EXPECT_EQ(Value("Club2-Info", "ClubName"), QStringLiteral("Second Club"));
  // The entry screen's reader sees the new list.
  EXPECT_EQ(ReadClubSettings(Ini(), 1).sections, (QStringList{"Breed", "Sweepstakes"}));
}

// A breed with one variety and a breed listed with zero varieties both hide the order and combined
// lists. On Apply each drops all VarSort keys and writes DefaultVariety with an empty value, which
// differs from absent.
TEST_F(ClubDefaultsTest, BreedWithoutSeveralVarietiesHidesTheListsAndDropsTheOrder) {
  AddBreed("Lone Variety Terrier", 1, "Standard");
  struct Case {
    const char* breed;
    const char* number;
  };
  // "Border Collie" is expected in the breed combo without AddBreed, with a variety count of 0.
  const Case cases[] = {{"Lone Variety Terrier", "1"}, {"Border Collie", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breed);
    WriteIni(kDachshundClub);
    TClubDefsForm form(dm_);
    ChooseBreed(form, c.breed);
    EXPECT_TRUE(Child<QListWidget>(&form, "varietyOrderList")->parentWidget()->isHidden());
    EXPECT_TRUE(Child<QListWidget>(&form, "combinedList")->parentWidget()->isHidden());
    Apply(form);
    EXPECT_EQ(Value("Club1-Info", "DefaultBreed"), QLatin1String(c.breed));
    EXPECT_EQ(Value("Club1-Info", "NumberOfVarieties"), QLatin1String(c.number));
    for (const char* key : {"VarSort1", "VarSort2", "VarSort3"})
      EXPECT_EQ(Value("Club1-Info", key), QStringLiteral("<absent>")) << key;
    EXPECT_EQ(Value("Club1-Info", "DefaultVariety"), QString());
  }
}

// Choosing another breed replaces the stored Dachshund order, including the stale fourth entry,
// with the new breed's varieties. It also clears the default variety; the up and down buttons then
// rearrange the order that gets written.
TEST_F(ClubDefaultsTest, BreedWithVarietiesWritesTheArrangedOrder) {
  WriteIni(
      "[Club1-Info]\nDefaultBreed=Dachshund\nNumberOfVarieties=4\nVarSort1=Smooth\n"
      "VarSort2=Longhaired\nVarSort3=Wirehaired\nVarSort4=Stale\nDefaultVariety=Smooth\n");
  TClubDefsForm form(dm_);
  ChooseBreed(form, "Poodle");
  QListWidget* order = Child<QListWidget>(&form, "varietyOrderList");
  EXPECT_FALSE(order->parentWidget()->isHidden());
  ASSERT_EQ(Items(order), (QStringList{"Toy", "Miniature", "Standard"}));
  QComboBox* default_variety = Child<QComboBox>(&form, "defaultVarietyCombo");
  EXPECT_EQ(default_variety->currentIndex(), -1) << "a new breed clears the default variety";

  QToolButton* up = Child<QToolButton>(&form, "upButton");
  QToolButton* down = Child<QToolButton>(&form, "downButton");
  // Start: Toy, Miniature, Standard. Standard (row 2) moves up twice to row 0, and a third click
  // does nothing, giving Standard, Toy, Miniature.
  order->setCurrentRow(2);
  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(up, Qt::LeftButton);  // already first: stays
  EXPECT_EQ(Items(order), (QStringList{"Standard", "Toy", "Miniature"}));
  // Toy (row 1) moves down once to the end, giving Standard, Miniature, Toy; a second click does
  // nothing.
  order->setCurrentRow(1);
  QTest::mouseClick(down, Qt::LeftButton);
  QTest::mouseClick(down, Qt::LeftButton);  // already last: stays
  EXPECT_EQ(Items(order), (QStringList{"Standard", "Miniature", "Toy"}));
  default_variety->setCurrentIndex(default_variety->findText(QStringLiteral("Miniature")));
  Apply(form);

  EXPECT_EQ(Value("Club1-Info", "DefaultBreed"), QStringLiteral("Poodle"));
  EXPECT_EQ(Value("Club1-Info", "NumberOfVarieties"), QStringLiteral("3"));
  EXPECT_EQ(Value("Club1-Info", "VarSort1"), QStringLiteral("Standard"));
  EXPECT_EQ(Value("Club1-Info", "VarSort2"), QStringLiteral("Miniature"));
  EXPECT_EQ(Value("Club1-Info", "VarSort3"), QStringLiteral("Toy"));
  // The fourth key from the old breed is deleted, so the count and the VarSort keys agree at
  // three.
  EXPECT_EQ(Value("Club1-Info", "VarSort4"), QStringLiteral("<absent>"));
  EXPECT_EQ(Value("Club1-Info", "DefaultVariety"), QStringLiteral("Miniature"));

  // Read back, the screen shows the arranged order.
  TClubDefsForm again(dm_);
  EXPECT_EQ(Items(Child<QListWidget>(&again, "varietyOrderList")),
            (QStringList{"Standard", "Miniature", "Toy"}));
}

// The code field shows typed letters in capitals, and leaving a code of seven characters is
// refused with a message. Focus returns to the code and the tab caption stays unchanged.
TEST_F(ClubDefaultsTest, ClubCodeOfSevenCharactersIsRefused) {
  TClubDefsForm form(dm_);
  ShowActive(form);
  QLineEdit* code = Child<QLineEdit>(&form, "clubCodeEdit");
  QTabBar* tabs = Child<QTabBar>(&form, "clubTabs");
  code->setFocus();
  Retype(code, QStringLiteral("abcdefg"));
  EXPECT_EQ(code->text(), QStringLiteral("ABCDEFG")) << "typed in capitals";

  // The OK answer is queued before focus moves, because the length check runs as queued work after
  // the focus change.
  prompt_.AnswerMessage(u'O');
  Child<QLineEdit>(&form, "clubNameEdit")->setFocus();
  ASSERT_TRUE(EventuallyTrue([&] { return prompt_.asked().size() == 1; }));
  EXPECT_EQ(LastMessage(), QStringLiteral("Too Many Characters!  Only 6 are allowed.  Try Again."));
  EXPECT_EQ(QApplication::focusWidget(), code) << "the focus stays in the code";
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Club1"));

  // Apply refuses the same code and writes nothing.
  prompt_.AnswerMessage(u'O');
  // Apply repeats the same check: one more message and still no file.
  Apply(form);
  EXPECT_EQ(prompt_.asked().size(), 2u);
  EXPECT_FALSE(QFile::exists(IniPath()));

  // Six characters (blanks around do not count) are taken as the tab's caption.
  Retype(code, QStringLiteral(" abcdef "));
  Child<QLineEdit>(&form, "clubNameEdit")->setFocus();
  EXPECT_TRUE(EventuallyTrue([&] { return tabs->tabText(0) == QStringLiteral("ABCDEF"); }));
  Apply(form);
  EXPECT_EQ(prompt_.asked().size(), 2u);
  EXPECT_EQ(Value("ClubInfo", "1"), QStringLiteral("ABCDEF"));
  EXPECT_EQ(Value("Club1-Info", "ClubID"), QStringLiteral("ABCDEF"));
}

// A club ID begins every show file name and is read back up to the first "-": "A-B" made shows
// of club "A", "AB_C" shows renamed to "AB-C" and read as "AB".
TEST_F(ClubDefaultsTest, ClubCodeThatNoShowFileCouldCarryIsRefusedNamingTheCharacter) {
  // Each refused character is named in the message, with a blank named "a blank". Focus returns to
  // the code, the tab caption stays, and Apply writes nothing. An allowed code then goes through.
  TClubDefsForm form(dm_);
  ShowActive(form);
  QLineEdit* code = Child<QLineEdit>(&form, "clubCodeEdit");
  QTabBar* tabs = Child<QTabBar>(&form, "clubTabs");
  struct Case {
    const char* typed;
    const char* named;
  };
  for (const Case& c : {Case{"a-b", "\"-\""}, Case{"ab_c", "\"_\""}, Case{"a b", "a blank"},
                        Case{"a/b", "\"/\""}, Case{"a:b", "\":\""}}) {
    SCOPED_TRACE(c.typed);
    // The prompt count is read per case, since each refused code adds exactly two prompts: one
    // when leaving the field and one on Apply.
    const size_t before = prompt_.asked().size();
    code->setFocus();
    Retype(code, QLatin1String(c.typed));
    prompt_.AnswerMessage(u'O');
    Child<QLineEdit>(&form, "clubNameEdit")->setFocus();
    ASSERT_TRUE(EventuallyTrue([&] { return prompt_.asked().size() == before + 1; }));
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("The Club Code cannot hold ") +
                                         QLatin1String(c.named)))
        << LastMessage().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Club1"));
    // Apply refuses it too and writes nothing.
    prompt_.AnswerMessage(u'O');
    Apply(form);
    EXPECT_EQ(prompt_.asked().size(), before + 2);
    EXPECT_FALSE(QFile::exists(IniPath()));
  }
  Retype(code, QStringLiteral("ab1"));
  Child<QLineEdit>(&form, "clubNameEdit")->setFocus();
  EXPECT_TRUE(EventuallyTrue([&] { return tabs->tabText(0) == QStringLiteral("AB1"); }));
  Apply(form);
  EXPECT_EQ(Value("Club1-Info", "ClubID"), QStringLiteral("AB1"));
}

// Changing club tabs with unsaved edits asks "Save Changes?" with Yes and No. Either answer moves
// to club 2 and loads it. Yes writes club 1 first, No leaves the file byte-for-byte the same.
TEST_F(ClubDefaultsTest, TabChangeAsksToSaveTheClubBeingLeft) {
  struct Case {
    char answer;
    bool saved;
  };
  for (const Case c : {Case{'Y', true}, Case{'N', false}}) {
    SCOPED_TRACE(c.answer);
    WriteIni(kDachshundClub);
    const QByteArray before = IniBytes();
    const size_t asked_before = prompt_.asked().size();
    TClubDefsForm form(dm_);
    Retype(Child<QLineEdit>(&form, "clubNameEdit"), QStringLiteral("Renamed Club"));
    // The form is never shown or focused here, so the code is taken without the focus-out check,
    // and the edit just marks the screen changed.
    Retype(Child<QLineEdit>(&form, "clubCodeEdit"), QStringLiteral("NEWC"));
    prompt_.AnswerMessage(QLatin1Char(c.answer));
    Child<QTabBar>(&form, "clubTabs")->setCurrentIndex(1);

    ASSERT_EQ(prompt_.asked().size(), asked_before + 1);
    EXPECT_EQ(LastMessage(), QStringLiteral("Save Changes?"));
    EXPECT_EQ(prompt_.asked().back().buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(form.CurrentClub(), 2);
    EXPECT_EQ(Child<QLineEdit>(&form, "clubNameEdit")->text(), QStringLiteral("Second Club"));
    EXPECT_EQ(Child<QLineEdit>(&form, "clubCodeEdit")->text(), QStringLiteral("XYZ"));
    EXPECT_FALSE(Child<QPushButton>(&form, "applyButton")->isEnabled());
    if (c.saved) {
      EXPECT_EQ(Value("Club1-Info", "ClubName"), QStringLiteral("Renamed Club"));
      // The code typed on the tab being left goes with that tab's club.
      EXPECT_EQ(Value("Club1-Info", "ClubID"), QStringLiteral("NEWC"));
      EXPECT_EQ(Value("ClubInfo", "1"), QStringLiteral("NEWC"));
      EXPECT_EQ(Value("ClubInfo", "2"), QStringLiteral("XYZ"));
      EXPECT_EQ(Child<QTabBar>(&form, "clubTabs")->tabText(0), QStringLiteral("NEWC"));
    } else {
      EXPECT_EQ(IniBytes(), before);
    }
  }
}

// Changing pages inside one club also asks, with a leading blank in the question. No leaves the
// change unsaved and Apply enabled, but the page still changes. Yes writes UseHeight=1 and clears
// the changed state.
TEST_F(ClubDefaultsTest, PageChangeAsksToSave) {
  WriteIni(kDachshundClub);
  TClubDefsForm form(dm_);
  QTabWidget* pages = Child<QTabWidget>(&form, "pages");
  Child<QCheckBox>(&form, "heightCheck")->click();
  prompt_.AnswerMessage(u'N');
  pages->setCurrentIndex(1);
  EXPECT_EQ(LastMessage(), QStringLiteral(" Save Changes?"));
  EXPECT_EQ(Value("Club1-Info", "UseHeight"), QStringLiteral("<absent>"));
  EXPECT_TRUE(Child<QPushButton>(&form, "applyButton")->isEnabled());
  prompt_.AnswerMessage(u'Y');
  pages->setCurrentIndex(2);
  EXPECT_EQ(Value("Club1-Info", "UseHeight"), QStringLiteral("1"));
  EXPECT_FALSE(Child<QPushButton>(&form, "applyButton")->isEnabled());
  EXPECT_EQ(prompt_.asked().size(), 2u);
}

// ---- Sweeps Percentages ---------------------------------------------------------------------

const char kSweepsClubs[] =
    "[ClubInfo]\n1=DCA\n2=XYZ\n"
    "[Club1-Info]\nEntryFee=20\nClubPercent=0.25\nClassPercent=0.5\nSpecialsPercent=.25\n"
    "ClassFirst=0.4\nClassSecond=0.3\nClassThird=0.2\nClassFourth=0.1\nBestPercent=0.6\n"
    "BestOppositePercent=0.3333\nPercent3=abc\n"
    "[Club2-Info]\nEntryFee=15.5\n";

// Field names in the screen's order. FieldTexts compares them against the expected values in the
// same order.
const char* const kSweepsFields[] = {
    "entryFeeEdit",    "clubPercentEdit",         "classPercentEdit", "specialsPercentEdit",
    "classFirstEdit",  "classSecondEdit",         "classThirdEdit",   "classFourthEdit",
    "bestPercentEdit", "bestOppositePercentEdit", "percent3Edit",     "percent4Edit"};

QStringList FieldTexts(QWidget* form) {
  QStringList out;
  for (const char* name : kSweepsFields) out << Child<QLineEdit>(form, name)->text();
  return out;
}

using SweepsPercentagesTest = SettingsScreenTest;

// Each club tab loads its own amounts, shown with two decimals. Missing and unreadable values show
// 0.00, and a tab change with no edits asks nothing.
TEST_F(SweepsPercentagesTest, ShowsEachClubsAmountsWithTwoDecimals) {
  WriteIni(kSweepsClubs);
  TSweepsDefsForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sweeps Percentages "));
  QTabBar* tabs = Child<QTabBar>(&form, "clubTabs");
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("DCA"));
  // Ten club tabs exist. A slot without a stored code is captioned with its number, as Club10 is
  // at index 9.
  EXPECT_EQ(tabs->tabText(9), QStringLiteral("Club10"));
  // Absent or unreadable amounts show 0.
  EXPECT_EQ(FieldTexts(&form), (QStringList{"20.00", "0.25", "0.50", "0.25", "0.40", "0.30", "0.20",
                                            "0.10", "0.60", "0.33", "0.00", "0.00"}));
  tabs->setCurrentIndex(1);
  EXPECT_EQ(FieldTexts(&form).front(), QStringLiteral("15.50"));
  EXPECT_TRUE(prompt_.asked().empty()) << "no change, no question";
}

// Edited fields are written as trimmed numbers ("25", "0.075"). Unedited ones are written from the
// stored number, not the two-decimal text: ".25" comes back as "0.25" and 0.3333 is kept instead
// of 0.33.
TEST_F(SweepsPercentagesTest, ApplyWritesTheFieldsAndKeepsUneditedValuesExact) {
  WriteIni(kSweepsClubs);
  TSweepsDefsForm form;
  Retype(Child<QLineEdit>(&form, "entryFeeEdit"), QStringLiteral("25"));
  Retype(Child<QLineEdit>(&form, "percent3Edit"), QStringLiteral(" 0.075 "));
  QTest::mouseClick(Child<QPushButton>(&form, "applyButton"), Qt::LeftButton);
  EXPECT_FALSE(Child<QPushButton>(&form, "applyButton")->isEnabled());

  const std::pair<const char*, const char*> expected[] = {
      {"EntryFee", "25"},
      {"ClubPercent", "0.25"},
      {"ClassPercent", "0.5"},
      {"SpecialsPercent", "0.25"},
      {"ClassFirst", "0.4"},
      {"ClassSecond", "0.3"},
      {"ClassThird", "0.2"},
      {"ClassFourth", "0.1"},
      {"BestPercent", "0.6"},
      // Shown as 0.33 but not edited: the stored share is kept.
      {"BestOppositePercent", "0.3333"},
      {"Percent3", "0.075"},
      {"Percent4", "0"},
  };
  for (const auto& [key, value] : expected)
    EXPECT_EQ(Value("Club1-Info", key), QLatin1String(value)) << key;
  EXPECT_EQ(Value("Club2-Info", "EntryFee"), QStringLiteral("15.5"));
}

// Letters, an empty field, a comma decimal, two points and a currency sign are each refused. The
// message names the field's label and quotes the text, and the file stays byte-for-byte the same
// even though an earlier field held a valid change.
TEST_F(SweepsPercentagesTest, FieldThatIsNotANumberStopsApplyBeforeAnyWrite) {
  struct Case {
    const char* field;
    const char* text;
    const char* named;
  };
  const Case cases[] = {
      {"classSecondEdit", "abc", "Second Place (Percent Of Classes (100%))"},
      {"percent4Edit", "", "Fourth Place (Percent Of Specials (100%))"},
      {"classThirdEdit", "0,25", "Third Place (Percent Of Classes (100%))"},
      {"percent3Edit", "1.2.3", "Third Place (Percent Of Specials (100%))"},
      {"entryFeeEdit", "$20", "Entry Fee ($)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    WriteIni(kSweepsClubs);
    const QByteArray before = IniBytes();
    TSweepsDefsForm form;
    ShowActive(form);
    // A valid change in a field before the bad one must not be written either.
    Retype(Child<QLineEdit>(&form, "clubPercentEdit"), QStringLiteral("0.2"));
    QLineEdit* bad = Child<QLineEdit>(&form, c.field);
    Retype(bad, QLatin1String(c.text));
    prompt_.AnswerMessage(u'O');
    QTest::mouseClick(Child<QPushButton>(&form, "applyButton"), Qt::LeftButton);

    EXPECT_TRUE(LastMessage().startsWith(QLatin1String(c.named) + QStringLiteral(": \"")))
        << LastMessage().toStdString();
    EXPECT_TRUE(
        LastMessage().endsWith(QStringLiteral("is not a decimal number.|Nothing was saved.")));
    EXPECT_EQ(IniBytes(), before);
    // After the refusal, Apply stays enabled and focus moves to the refused field so it can be
    // corrected.
    EXPECT_TRUE(Child<QPushButton>(&form, "applyButton")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), bad);
  }
}

// Answering Yes with an unreadable field keeps the screen on club 1 with the typed text. Answering
// Yes with a valid number writes club 1 and then shows club 2.
TEST_F(SweepsPercentagesTest, TabChangeSavesTheClubBeingLeftOrStays) {
  WriteIni(kSweepsClubs);
  TSweepsDefsForm form;
  QTabBar* tabs = Child<QTabBar>(&form, "clubTabs");
  QLineEdit* fee = Child<QLineEdit>(&form, "entryFeeEdit");

  // Yes with a bad field: nothing written, the tab stays with the typed values.
  Retype(fee, QStringLiteral("twenty"));
  // Two answers are queued: Yes for the save question and OK for the error message that the
  // unreadable fee causes.
  prompt_.AnswerMessage(u'Y');
  prompt_.AnswerMessage(u'O');
  tabs->setCurrentIndex(1);
  // The refused save moves the tab back, so the tab index and CurrentClub both stay at the first
  // club.
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(form.CurrentClub(), 1);
  EXPECT_EQ(fee->text(), QStringLiteral("twenty"));
  EXPECT_EQ(Value("Club1-Info", "EntryFee"), QStringLiteral("20"));

  // Yes with a number: club 1 is written, then club 2 is shown.
  Retype(fee, QStringLiteral("30"));
  prompt_.AnswerMessage(u'Y');
  tabs->setCurrentIndex(1);
  EXPECT_EQ(form.CurrentClub(), 2);
  EXPECT_EQ(Value("Club1-Info", "EntryFee"), QStringLiteral("30"));
  EXPECT_EQ(fee->text(), QStringLiteral("15.50"));
  // Three prompts in all: the first save question, its error, and the second save question. The
  // first one asked is checked for its text and buttons.
  EXPECT_EQ(prompt_.asked().size(), 3u);
  EXPECT_EQ(prompt_.asked()[0].lines, QStringList{QStringLiteral("Save Changes?")});
  EXPECT_EQ(prompt_.asked()[0].buttons, (QStringList{"Yes", "No"}));
}

}  // namespace
}  // namespace bw
