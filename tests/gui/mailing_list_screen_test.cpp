// The mailing list screen over the demo show, on the shared maintenance screen: the list named
// after the show's breed, Process A Show from the open show, the delete toggle with its count,
// the grid under the record panel with Copy and Paste, the menus, the label items handing the
// open list to the label window, and a screen with no list chosen.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "../logic/data_module_fixture.h"
#include "communication/mailing_list_form.h"
#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/show_files.h"

namespace bw {
namespace {

template <typename T = QPushButton>
T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Captions of a menu's items, submenus by their titles, separators left out.
QStringList Items(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  return out;
}

class MailingListScreenTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm_);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    ASSERT_EQ(OpenShowFile(dm_, demo.show_path).outcome, OpenShowOutcome::kOpened);
  }
  void TearDown() override { dm_.Mail().Close(); }

  // Fills the open list from the open show.
  void ProcessOpenShow(TMailForm& form) {
    prompt_.AnswerMessage(u'Y');  // Process the current show?
    prompt_.AnswerMessage(u'O');  // All Done!
    form.ProcessShowClick();
    ASSERT_EQ(Messages().last(), QStringLiteral("All Done!"));
  }

  Tdmod dm_;
};

TEST_F(MailingListScreenTest, ProcessTheOpenShowThenDeleteAndUndelete) {
  TMailForm form(dm_);
  ASSERT_TRUE(form.OpenForShow());
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Mailing List Database for Dachshund"));
  EXPECT_EQ(Child<QLabel>(&form, "lastShowProcessed")->text(), QStringLiteral("0"));
  auto* grid = Child<QTableView>(&form, "grid");
  EXPECT_EQ(grid->model()->rowCount(), 0);

  ProcessOpenShow(form);
  EXPECT_GT(grid->model()->rowCount(), 5);
  EXPECT_EQ(grid->model()->rowCount(), static_cast<int>(dm_.Mail().RecordCount()));
  EXPECT_EQ(Child<QLabel>(&form, "lastShowProcessed")->text(), QStringLiteral("1"));
  EXPECT_EQ(Child<QLineEdit>(&form, "lastshowEdit")->text(), QStringLiteral("1"));
  // The record panel and the grid are on screen together.
  EXPECT_TRUE(grid->isVisible());
  EXPECT_TRUE(Child<QLineEdit>(&form, "firstEdit")->isVisible());
  // The show is still open, as it was.
  EXPECT_TRUE(dm_.TzDbf1().Active());

  QPushButton* del = Child(&form, "deleteButton");
  EXPECT_EQ(del->text(), QStringLiteral("&Delete "));
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(&form, "deletedCount")->text(), QStringLiteral("1"));
  EXPECT_EQ(del->text(), QStringLiteral("Un&Delete"));
  EXPECT_EQ(Child<QLabel>(&form, "deletedLabel")->text(), QStringLiteral("DELETED"));
  const QString folder = qEnvironmentVariable("BW_SCREENSHOTS");
  if (!folder.isEmpty()) form.grab().save(folder + QStringLiteral("/mailing_list.png"));
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(&form, "deletedCount")->text(), QStringLiteral("0"));
  EXPECT_EQ(Child<QLabel>(&form, "deletedLabel")->text(), QString());

  // Editing: state and zip go in capitals; Find is off while a record is typed.
  QTest::mouseClick(Child(&form, "editButton"), Qt::LeftButton);
  EXPECT_FALSE(Child(&form, "findButton")->isEnabled());
  EXPECT_FALSE(Child(&form, "addButton")->isEnabled());
  auto* state = Child<QLineEdit>(&form, "stateEdit");
  state->selectAll();
  QTest::keyClicks(state, QStringLiteral("ny"));
  QTest::mouseClick(Child(&form, "saveButton"), Qt::LeftButton);
  EXPECT_EQ(dm_.Mail().GetFieldTrim("state"), "NY");
  EXPECT_TRUE(Child(&form, "findButton")->isEnabled());

  // A list of another breed is refused for the open show.
  form.AllBreedClick();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Mailing List Database for AllBreed"));
  prompt_.AnswerMessage(u'Y');
  prompt_.AnswerMessage(u'O');
  form.ProcessShowClick();
  EXPECT_EQ(Messages().last(),
            QStringLiteral("The current Mailing List is NOT VALID for the Current Show -|The "
                           "BREEDS differ - AllBreed vs Dachshund| Aborting Update"));
}

TEST_F(MailingListScreenTest, MenusOfTheListScreen) {
  TMailForm form(dm_);
  ASSERT_TRUE(form.OpenForShow());
  auto* bar = Child<QMenuBar>(&form, "menuBar");
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "I&ndex", "&Reports", "&Tasks"}));
  auto menu = [&](int i) { return bar->actions()[i]->menu(); };
  EXPECT_EQ(Items(menu(0)), (QStringList{"Open a Different Mailing List",
                                         "Create an All Breed Mailing List", "Exit"}));
  EXPECT_EQ(Items(menu(1)), (QStringList{"Last Name", "Zip Code", "Email Address"}));
  EXPECT_EQ(Items(menu(2)),
            (QStringList{"Full Listing (Single Line)", "List of Names and Email Addresses",
                         "Email Address Only Listing (separated by commas)", "Address Labels"}));
  EXPECT_EQ(Items(menu(2)->actions().last()->menu()),
            (QStringList{"All Records", "Snail Mail Only"}));
  EXPECT_EQ(Items(menu(3)), (QStringList{"Process A Show", "Remove Deletes (Pack)",
                                         "Remove All Records from Database"}));
  // No grid or deleted-records toggles: the grid is always shown.
  EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("gridButton")), nullptr);
  EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("deletesButton")), nullptr);

  // The orders and their status texts.
  const struct {
    int choice;
    const char* tag;
    const char* status;
  } orders[] = {{1, "ZIP", "Current Index = Zip Code"},
                {2, "EMAILSRT", "Current Index = Email Address"},
                {0, "NAME", "Current Index = Last Name"}};
  for (const auto& o : orders) {
    form.SelectIndex(o.choice);
    EXPECT_EQ(QString::fromStdString(dm_.Mail().CurrentTag()).toUpper(),
              QString::fromLatin1(o.tag));
    EXPECT_EQ(Child<QLabel>(&form, "indexStatus")->text(), QString::fromLatin1(o.status));
  }
}

TEST_F(MailingListScreenTest, LabelItemsHandTheListToTheLabelWindow) {
  {
    TMailForm without(dm_);
    ASSERT_TRUE(without.OpenForShow());
    EXPECT_FALSE(Child<QAction>(&without, "labelsAll")->isEnabled());
    EXPECT_FALSE(Child<QAction>(&without, "labelsSnailMail")->isEnabled());
  }
  std::vector<bool> calls;
  QString list_seen;
  TMailForm form(dm_, nullptr, [&](Tdmod& dm, bool snail, QWidget*) {
    calls.push_back(snail);
    list_seen = MailingListName(dm.Mail());
    // A label window reorders the list; the screen puts its own order back.
    dm.Mail().SetOrderToTag("ZIP");
  });
  ASSERT_TRUE(form.OpenForShow());
  ProcessOpenShow(form);
  Child<QAction>(&form, "labelsAll")->trigger();
  Child<QAction>(&form, "labelsSnailMail")->trigger();
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
  EXPECT_EQ(list_seen, QStringLiteral("Dachshund"));
  EXPECT_EQ(QString::fromStdString(dm_.Mail().CurrentTag()).toUpper(), QStringLiteral("NAME"));
}

TEST_F(MailingListScreenTest, GridCopyAndPasteEditTheRecordInPlace) {
  TMailForm form(dm_);
  ASSERT_TRUE(form.OpenForShow());
  form.show();
  ProcessOpenShow(form);
  auto* grid = Child<QTableView>(&form, "grid");
  ASSERT_GE(grid->model()->rowCount(), 2);
  const int city = 4;  // first, last, lastshow, address, city, ...
  grid->setCurrentIndex(grid->model()->index(0, city));
  QApplication::processEvents();
  const QString first_city = grid->model()->index(0, city).data().toString();
  form.CopyCell();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), first_city);

  // Pasting into the second row's city puts that record in edit state with the copied text.
  QGuiApplication::clipboard()->setText(QStringLiteral("Pastetown"));
  grid->setCurrentIndex(grid->model()->index(1, city));
  QApplication::processEvents();
  const uint32_t second = dm_.Mail().RecNo();
  form.PasteCell();
  EXPECT_TRUE(Child(&form, "saveButton")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(&form, "cityEdit")->text(), QStringLiteral("Pastetown"));
  QTest::mouseClick(Child(&form, "saveButton"), Qt::LeftButton);
  dm_.Mail().Go(second);
  EXPECT_EQ(dm_.Mail().GetFieldTrim("city"), "Pastetown");

  // The panel's Paste goes into the focused field, as if typed (cut to the field's width).
  auto* zip = Child<QLineEdit>(&form, "zipEdit");
  zip->setFocus();
  QGuiApplication::clipboard()->setText(QStringLiteral("k1a 0b1 extra text"));
  form.PasteField();
  EXPECT_EQ(zip->text(), QStringLiteral("K1A 0B1 EX"));
  form.CancelButtonClick();
  EXPECT_NE(dm_.Mail().GetFieldTrim("zip"), "K1A 0B1 EX");
}

TEST_F(MailingListScreenTest, PackAndRemoveAllKeepTheDeletedCount) {
  TMailForm form(dm_);
  ASSERT_TRUE(form.OpenForShow());
  ProcessOpenShow(form);
  const uint32_t records = dm_.Mail().RecordCount();
  form.DeleteButtonClick();
  form.NextButtonClick();
  form.DeleteButtonClick();
  EXPECT_EQ(form.DeletedCount(), 2);

  prompt_.AnswerMessage(u'C');  // Cancel: nothing packed
  form.PackClick();
  EXPECT_EQ(dm_.Mail().RecordCount(), records);
  EXPECT_EQ(form.DeletedCount(), 2);
  prompt_.AnswerMessage(u'P');
  form.PackClick();
  EXPECT_TRUE(Messages().last().startsWith(
      QStringLiteral("Packing the database will permanently remove|    all the records")));
  EXPECT_EQ(dm_.Mail().RecordCount(), records - 2);
  EXPECT_EQ(form.DeletedCount(), 0);
  EXPECT_EQ(Child<QLabel>(&form, "deletedCount")->text(), QStringLiteral("0"));

  prompt_.AnswerMessage(u'N');
  form.RemoveAllClick();
  EXPECT_EQ(dm_.Mail().RecordCount(), records - 2);
  prompt_.AnswerMessage(u'Y');
  form.RemoveAllClick();
  EXPECT_EQ(dm_.Mail().RecordCount(), 0u);
  EXPECT_EQ(Child<QTableView>(&form, "grid")->model()->rowCount(), 0);
}

TEST_F(MailingListScreenTest, NoListChosenLeavesOnlyMenusAndClose) {
  dm_.TzDbf1().Close();
  TMailForm form(dm_);
  prompt_.CancelFile();
  EXPECT_FALSE(form.OpenForShow());
  EXPECT_FALSE(dm_.Mail().Active());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Mailing List Database for "));
  for (const char* name :
       {"firstButton", "nextButton", "addButton", "editButton", "deleteButton", "findButton"})
    EXPECT_FALSE(Child(&form, name)->isEnabled()) << name;
  EXPECT_TRUE(Child(&form, "closeButton")->isEnabled());
  // Commands on no list do nothing (and do not fail).
  form.AddButtonClick();
  form.ProcessShowClick();
  EXPECT_FALSE(dm_.Mail().Active());

  // Choosing a list afterwards shows it.
  form.AllBreedClick();
  EXPECT_TRUE(dm_.Mail().Active());
  EXPECT_TRUE(Child(&form, "addButton")->isEnabled());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Mailing List Database for AllBreed"));
}

}  // namespace
}  // namespace bw
