// The junior handlers, dog master, point schedules and show dates screens: their orders, lists,
// drop-downs and what they leave behind for the other screens.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "../logic/data_module_fixture.h"
#include "data/data_module.h"
#include "data/db_controls_widget.h"
#include "data/settings.h"
#include "data/table_catalog.h"
#include "entries/related_updates.h"
#include "output/listing_window.h"
#include "reference/juniors.h"
#include "reference/juniors_form.h"
#include "reference/points.h"
#include "reference/points_form.h"
#include "reference/show_dates_form.h"

namespace bw {
namespace {

// Finds a line edit by object name, replaces its text, and emits editingFinished because keyClicks
// alone never leaves the field. Forms that read a value on leaving therefore see it. The ASSERT
// only ends this helper early, not the calling test.
void Type(QWidget* form, const char* name, const QString& text) {
  auto* edit = form->findChild<QLineEdit*>(QLatin1String(name));
  ASSERT_NE(edit, nullptr) << name;
  edit->selectAll();
  QTest::keyClicks(edit, text);
  emit edit->editingFinished();
}

// Requires an exact item. activated is emitted by hand because setCurrentIndex alone emits only
// currentIndexChanged, and forms that react to a user's choice listen for activated.
void Choose(TDbComboBox* combo, const QString& text) {
  const int at = combo->findText(text);
  ASSERT_GE(at, 0) << text.toStdString();
  combo->setCurrentIndex(at);
  emit combo->activated(at);
}

// Item texts in combo order, for comparing whole lists.
QStringList Items(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

class AddressBookTest : public test::DataFolderTest {
 protected:
  // Call only after the test's tables and preferences are written. A failed startup stops the
  // test.
  void Start() { ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk); }
  void SetPreference(const QString& section, const QString& key, const QString& value) {
    IniFile ini = SettingsFile();
    // Fails the test if the settings file cannot be updated.
    ASSERT_TRUE(ini.Update([&](IniDocument& d) { d.SetValue(section, key, value); }).ok);
  }
  Tdmod dm_;
};

// ---- Junior handlers -------------------------------------------------------------------------

TEST_F(AddressBookTest, JuniorListAndFindByNumberAsStored) {
  ASSERT_TRUE(QDir().mkpath(Path("userdata")));
  // Record order is jr-22, JR-07, JR-99. The first number is stored in lower case to show that
  // keys keep the stored case.
  test::WriteTable(Path("userdata/juniors.dbf"), CatalogTable(TableId::kJuniors).fields,
                   {{"jr-22", "20100304", "Zoe", "Young", "2 Oak Rd", "Troy", "", "NY", "12180"},
                    {"JR-07", "", "Adam", "Able", "9 Elm St", "Erie", "", "PA", "16501"},
                    {"JR-99", "", "Gone", "Away"}});
  Start();
  // Deletes record 3, JR-99, before the screen opens, so it is missing from the listing below.
  dm_.Juniors().Go(3);
  dm_.Juniors().Delete();
  TJuniorsForm form(dm_, nullptr);
  EXPECT_EQ(dm_.Juniors().GetFieldTrim("jlast"), "Able");  // last-name order
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("indexStatus"))->text(),
            QStringLiteral("Index = Last Name"));
  // The form opens on Adam Able, whose birth date is blank. Last moves to Zoe Young, whose
  // 20100304 is shown as 03/04/2010.
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("jrbdateEdit"))->text(), QString());
  form.LastButtonClick();
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("jrbdateEdit"))->text(),
            QStringLiteral("03/04/2010"));

  TListingWindow window({}, nullptr);
  form.PrepareListing(window);
  EXPECT_EQ(window.TextEdit()->toPlainText(),
            QStringLiteral("Junior ID# \tJunior's Full Name\t  Address\n"
                           "JR-07        \tAdam Able   \t9 Elm St  Erie, PA  16501\n"
                           "jr-22        \tZoe Young   \t2 Oak Rd  Troy, NY  12180"));

  // The number key is the number as stored; Find searches it in capitals.
  form.SelectIndex(1);
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("indexStatus"))->text(),
            QStringLiteral("Index = Junior ID #"));
  // jr-07 is raised to JR-07 and matches. jr-22 becomes JR-22, which does not match the stored
  // lower-case jr-22, so the not-found message is answered with O.
  prompt_.AnswerInput(QStringLiteral("jr-07"));
  form.FindClick();
  EXPECT_EQ(dm_.Juniors().GetFieldTrim("jlast"), "Able");
  prompt_.AnswerInput(QStringLiteral("jr-22"));
  prompt_.AnswerMessage(u'O');
  form.FindClick();
  EXPECT_EQ(Messages().last(), QStringLiteral("Could not find Junior ID JR-22"));
}

TEST_F(AddressBookTest, BirthDateIsReadWhenTheFieldIsLeft) {
  Start();
  TJuniorsForm form(dm_, nullptr);
  form.AddButtonClick();
  Type(&form, "jrnumEdit", QStringLiteral("JR-01"));
  auto* date = form.findChild<QLineEdit*>(QStringLiteral("jrbdateEdit"));
  date->selectAll();
  // The date is typed without leaving the field; Save has to read it itself. It is stored as
  // 2011-03-04 and redisplayed zero-padded.
  QTest::keyClicks(date, QStringLiteral("3/4/2011"));  // no warning while typing
  form.SaveButtonClick();
  EXPECT_EQ(dm_.Juniors().GetFieldDate("jrbdate"), (tz::Date{2011, 3, 4}));
  EXPECT_EQ(date->text(), QStringLiteral("03/04/2011"));
}

// ---- Dog master ------------------------------------------------------------------------------

class DogMasterTest : public AddressBookTest {
 protected:
  void SetUp() override {
    AddressBookTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Path("userdata")));
    // Record order HP200 then HP100, so a first record in registration order differs from a first
    // record in file order.
    test::WriteTable(Path("userdata/masterdb.dbf"), CatalogTable(TableId::kDogs).fields,
                     {{"HP200", "AKC", "Bravo", "Dachshund", "Smooth", "Dog", "Ann", "Owner"},
                      {"HP100", "AKC", "Alpha", "Beagle", "13 Inch", "Bitch", "Bob", "Brown"}});
  }
};

TEST_F(DogMasterTest, DogDeletedOnTheScreenIsNotFoundByTheEntryScreenAfterwards) {
  Start();
  // Positioning the table before the form exists decides which dog the form opens on.
  EXPECT_TRUE(FindDog(dm_.Dogs(), QStringLiteral("HP100")));  // positions the screen's start
  {
    TDogMasterForm form(dm_, nullptr);
    EXPECT_EQ(dm_.Dogs().GetFieldTrim("dog"), "Alpha");  // opened on the dog it was given
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("addButton"))->isVisibleTo(&form));
    // While the screen is open, deleted records stay visible, so the deleted Alpha can still be
    // reached.
    EXPECT_FALSE(dm_.Dogs().HideDeletedRecs());
    form.DeleteButtonClick();
    EXPECT_TRUE(dm_.Dogs().Deleted());
    form.SelectIndex(2);  // dog's name
    form.FirstButtonClick();
    EXPECT_EQ(dm_.Dogs().GetFieldTrim("dog"), "Alpha");  // still shown on the screen
  }
  // Destroying the form restores hidden deletes and the REGNUM order. Searches from other screens
  // then skip HP100, though the record stays in the file.
  EXPECT_TRUE(dm_.Dogs().HideDeletedRecs());
  EXPECT_EQ(dm_.Dogs().CurrentTag(), "REGNUM");
  EXPECT_FALSE(FindDog(dm_.Dogs(), QStringLiteral("HP100")));
  EXPECT_TRUE(FindDog(dm_.Dogs(), QStringLiteral("HP200")));
  EXPECT_EQ(dm_.Dogs().RecordCount(), 2u);  // in the file until a pack
}

TEST_F(DogMasterTest, DropDownsWhileEditingFollowBreedAndSexFormat) {
  // Written before Start, so the sex drop-down offers Male and Female as its last two items.
  SetPreference(QStringLiteral("Preferences"), QStringLiteral("SexFormat"),
                QStringLiteral("Male / Female"));
  Start();
  TDogMasterForm form(dm_, nullptr);
  form.show();
  form.FirstButtonClick();  // HP100, the Beagle
  // The drop-downs appear only while editing.
  EXPECT_FALSE(form.SexCombo()->isVisible());
  form.EditButtonClick();
  EXPECT_TRUE(form.SexCombo()->isVisible());
  EXPECT_EQ(Items(form.SexCombo()).mid(Items(form.SexCombo()).size() - 2),
            (QStringList{"Male", "Female"}));
  // The variety list follows the breed: Beagle varieties before the change, Dachshund varieties
  // after it.
  EXPECT_TRUE(Items(form.VarietyCombo()).contains(QStringLiteral("15 Inch")));
  Choose(form.BreedCombo(), QStringLiteral("Dachshund"));
  EXPECT_TRUE(Items(form.VarietyCombo()).contains(QStringLiteral("Wirehaired")));
  Choose(form.VarietyCombo(), QStringLiteral("Wirehaired"));
  Choose(form.SexCombo(), QStringLiteral("Female"));
  form.SaveButtonClick();
  EXPECT_FALSE(form.SexCombo()->isVisible());
  EXPECT_EQ(dm_.Dogs().GetFieldTrim("breed"), "Dachshund");
  EXPECT_EQ(dm_.Dogs().GetFieldTrim("variety"), "Wirehaired");
  EXPECT_EQ(dm_.Dogs().GetFieldTrim("sex"), "Female");
  // With no format chosen, the sex choices fall back to Dog and Bitch.
  EXPECT_EQ(SexChoices(QStringLiteral("Unknown")), (QStringList{"Dog", "Bitch"}));
}

TEST_F(DogMasterTest, RemoveAllRecordsAsksFirst) {
  Start();
  TDogMasterForm form(dm_, nullptr);
  // N leaves both dogs in place. Y empties the table, and the question asked is the last message
  // shown.
  prompt_.AnswerMessage(u'N');
  form.RemoveAllClick();
  EXPECT_EQ(dm_.Dogs().RecordCount(), 2u);
  prompt_.AnswerMessage(u'Y');
  form.RemoveAllClick();
  EXPECT_EQ(dm_.Dogs().RecordCount(), 0u);
  EXPECT_EQ(Messages().last(), kRemoveAllDogsQuestion);
}

// ---- Point schedules -------------------------------------------------------------------------

class PointsTest : public AddressBookTest {
 protected:
  void SetUp() override {
    AddressBookTest::SetUp();
    // Starts the data module, then adds a breed with exactly one variety beside the starter
    // breeds.
    Start();
    // A breed of one variety next to the starter breeds.
    TTzDbf& breeds = dm_.Breeds();
    breeds.Append();
    breeds.SetFieldText("breed_name", "Test Hound");
    breeds.SetFieldInt("num_var", 1);
    breeds.SetFieldText("variety_1", "Standard");
    breeds.Post();
  }
  // The variety is chosen only when one is given. Bitches for one point are d1 + 1, so d1 = 4
  // saves dogs[0] = 4 and bitches[0] = 5.
  void AddSchedule(TPointsForm& form, const QString& breed, const QString& variety,
                   const QString& division, int d1) {
    form.AddButtonClick();
    Choose(form.BreedCombo(), breed);
    if (!variety.isEmpty()) Choose(form.VarietyCombo(), variety);
    Type(&form, "divisionEdit", division);
    Type(&form, "effectiveEdit", QStringLiteral("05/01/2025"));
    Type(&form, "d1Edit", QString::number(d1));
    Type(&form, "b1Edit", QString::number(d1 + 1));
    form.SaveButtonClick();
  }
};

TEST_F(PointsTest, OneVarietyBreedLeavesVarietyBlankAndIsFoundByBreedAlone) {
  {
    TPointsForm form(dm_, nullptr);
    form.show();
    AddSchedule(form, QStringLiteral("Test Hound"), QString(), QStringLiteral("3"), 4);
    EXPECT_EQ(dm_.Points().GetFieldTrim("variety"), "");
    // A one-variety breed leaves the variety combo empty and the field blank.
    EXPECT_EQ(form.VarietyCombo()->count(), 0);
    AddSchedule(form, QStringLiteral("Dachshund"), QStringLiteral("Smooth"), QStringLiteral("2"),
                7);
    EXPECT_EQ(dm_.Points().GetFieldTrim("variety"), "Smooth");
  }
  // Leaving the scope destroys the form, which closes the point schedules table.
  EXPECT_FALSE(dm_.Points().Active());  // closed with the screen

  const auto hound = FindPointSchedule(dm_, QStringLiteral("Test Hound"), QString());
  ASSERT_TRUE(hound.has_value());
  EXPECT_EQ(hound->division, QStringLiteral("3"));
  EXPECT_EQ(hound->dogs[0], 4);
  EXPECT_EQ(hound->bitches[0], 5);
  // Breed and variety match regardless of case. A variety with no schedule finds nothing.
  const auto smooth = FindPointSchedule(dm_, QStringLiteral("dachshund"), QStringLiteral("SMOOTH"));
  ASSERT_TRUE(smooth.has_value());
  EXPECT_EQ(smooth->dogs[0], 7);
  EXPECT_FALSE(FindPointSchedule(dm_, QStringLiteral("Dachshund"), QStringLiteral("Longhaired")));
}

TEST_F(PointsTest, ListOfPointsShowsDeletedSchedulesWhileTheyAreShown) {
  TPointsForm form(dm_, nullptr);
  AddSchedule(form, QStringLiteral("Test Hound"), QString(), QStringLiteral("3"), 4);
  // Deletes the schedule just saved while the screen still shows it.
  form.DeleteButtonClick();
  TListingWindow window({}, nullptr);
  form.PrepareListing(window);
  const QStringList lines = window.TextEdit()->toPlainText().split(u'\n');
  // A title, a blank line, the column heads and, through the last line, the deleted schedule. The
  // breed is padded to 32 characters, and each point column pairs dogs and bitches, as in 4 - 5.
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("Point Schedules Database"));
  EXPECT_EQ(lines[2], QStringLiteral("Breed\tVariety\tDivision\tEffective\t1 Point\t2 Points\t3 "
                                     "Points\t4 Points\t5 Points"));
  EXPECT_EQ(lines[5], QStringLiteral("Test Hound").leftJustified(32) +
                          QStringLiteral("\t\t3\t05/01/2025\t4 - 5\t0 - 0\t0 - 0\t0 - 0\t0 - 0"));
  // A deleted schedule is still found until a pack.
  EXPECT_TRUE(FindPointSchedule(dm_, QStringLiteral("Test Hound"), QString()).has_value());
}

// ---- Show dates ------------------------------------------------------------------------------

TEST_F(AddressBookTest, ShowDatesEditOnlyLabelsAndLastDate) {
  ASSERT_TRUE(QDir().mkpath(Path("userdata")));
  // One row whose columns follow the catalog order: clubid, show_num, the first date, num_days,
  // the two day labels, two empty fields and last_date.
  test::WriteTable(Path("userdata/shwdates2.dbf"), CatalogTable(TableId::kShowDates).fields,
                   {{"TST", "1", "20250607", "2", "Sat", "Sun", "", "", "20250608"}});
  Start();
  TShowDatesForm form(dm_, nullptr);
  QTableView* grid = form.Grid();
  QAbstractItemModel* model = grid->model();
  auto* save = form.findChild<QPushButton*>(QStringLiteral("saveButton"));
  EXPECT_FALSE(save->isEnabled());
  // The club id, show number and day count are read-only. Writing the show number is refused, so
  // it stays 1.
  EXPECT_FALSE(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));  // clubid
  EXPECT_FALSE(model->flags(model->index(0, 3)).testFlag(Qt::ItemIsEditable));  // num_days
  EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("9")));
  // Only label and last-date edits are taken, and the first one enables Save.
  EXPECT_TRUE(model->setData(model->index(0, 5), QStringLiteral("Sunday")));
  EXPECT_TRUE(save->isEnabled());
  form.SaveClick();
  EXPECT_FALSE(save->isEnabled());
  // Sunday is cut to its first four characters when posted.
  EXPECT_EQ(dm_.ShowDates().GetFieldTrim("day2lab"), "Sund");  // four characters at most
  EXPECT_EQ(dm_.ShowDates().GetFieldInt("show_num"), 1);
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("recordStatus"))->text(),
            QStringLiteral("Rec #     1 /     1"));
  // Cancel drops an edit.
  EXPECT_TRUE(model->setData(model->index(0, 8), QString()));
  form.CancelClick();
  EXPECT_EQ(dm_.ShowDates().GetFieldDate("last_date"), (tz::Date{2025, 6, 8}));
}

}  // namespace
}  // namespace bw
