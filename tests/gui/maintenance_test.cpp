// The shared maintenance screen, driven on the show classes screen: navigation, Add / Edit /
// Delete / Save / Cancel and their state rules, the DELETED indicator, Show/Hide Deletes and
// Grid, Find, the Index menu, the status line and packing.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

#include "../logic/data_module_fixture.h"
#include "data/app_info.h"
#include "data/data_module.h"
#include "reference/show_classes_form.h"

namespace bw {
namespace {

using test::DataFolderTest;

// Record 5 is marked deleted; record 6's section is stored in small letters, record 7's in
// capitals.
const std::vector<std::vector<std::string>> kClasses = {
    {"Breed", "Puppy", "6 to 9 Months", "D", "Dogs", "101", "RGD"},  // 1
    {"Breed", "Puppy", "6 to 9 Months", "B", "Bitches", "201", "RGB"},
    {"Breed", "Open", "", "D", "Dogs", "151", "RGD"},
    {"Breed", "Brace", "", "", "", "521", "NRG"},
    {"Breed", "Stud Dog", "", "D", "Dogs", "501", "NRG"},  // 5, deleted
    {"obedience", "Novice", "A", "", "", "O01", "OBR"},
    {"RALLY", "Novice", "A", "", "", "R01", "RAL"},  // 7
};

// Fixture that writes seven show-class records to userdata/classes.dbf, starts the data module and
// opens the show classes form on it. Every test starts from the same state: the form is visible,
// deleted records are hidden, the order is catalog order and record 1 is current.
class MaintenanceTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Path("userdata")));
    test::WriteTable(Path("userdata/classes.dbf"), CatalogTable(TableId::kShowClasses).fields,
                     kClasses);
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    // Record 5 (sort key 501) is marked deleted before the form is built, so the form opens with a
    // deleted record already in the file. GoTop then leaves record 1 current.
    dm_.ShowClasses().Go(5);
    dm_.ShowClasses().Delete();
    dm_.ShowClasses().GoTop();
    form_ = std::make_unique<TShowClassesForm>(dm_, nullptr);
    form_->show();
  }
  // The form is destroyed here while dm_ is still alive. Its close-time restoring of the table's
  // order and deleted setting therefore runs against a live table.
  void TearDown() override { form_.reset(); }

  template <typename T = QPushButton>
  T* Find(const char* name) {
    T* w = form_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Text(const char* edit) { return Find<QLineEdit>(edit)->text(); }
  void Click(const char* button) {
    QPushButton* b = Find(button);
    // Qt ignores clicks on disabled buttons. Asserting first turns a click that would silently do
    // nothing into a test failure.
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  TTzDbf& Classes() { return dm_.ShowClasses(); }
  QString SortKey() { return QString::fromStdString(Classes().GetFieldTrim("srtkey")); }
  // Sort keys reached from the first record with Next.
  QStringList WalkSortKeys() {
    QStringList keys;
    form_->FirstButtonClick();
    for (;;) {
      keys << SortKey();
      const uint32_t at = Classes().RecNo();
      form_->NextButtonClick();
      if (Classes().RecNo() == at) break;
    }
    return keys;
  }
  QAction* IndexAction(int i) {
    // The actions are named indexAction0 to indexAction3. The tests use them as catalog order,
    // class name, section and input order, in that sequence.
    return form_->findChild<QAction*>(QStringLiteral("indexAction%1").arg(i));
  }

  // Declared before form_, so it is destroyed after the form that holds a reference to it.
  Tdmod dm_;
  std::unique_ptr<TShowClassesForm> form_;
};

TEST_F(MaintenanceTest, OpensHidingDeletedRecordsInCatalogOrderOnTheFirstRecord) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Show Sections and Class Descriptions"));
  EXPECT_EQ(SortKey(), QStringLiteral("101"));
  // Each number is right-aligned in a six-character field. The total is 7 because the hidden
  // deleted record still counts.
  EXPECT_EQ(Find<QLabel>("recordStatus")->text(), QStringLiteral("Rec #     1 /     7"));
  EXPECT_EQ(Find<QLabel>("indexStatus")->text(), QStringLiteral("Current Index = Catalog Order"));
  EXPECT_TRUE(IndexAction(0)->isChecked());
  EXPECT_EQ(Find("deletesButton")->text(), QStringLiteral("S&how Deletes"));
  EXPECT_EQ(Find("gridButton")->text(), QStringLiteral("Show &Grid"));
  EXPECT_FALSE(form_->GridShown());
  EXPECT_EQ(Find<QLabel>("deletedLabel")->text(), QString());
  EXPECT_EQ(WalkSortKeys(), (QStringList{"101", "151", "201", "521", "O01", "R01"}));
}

TEST_F(MaintenanceTest, NavigationButtonsFollowTheOrderAndUpdateTheStatusLine) {
  Click("lastButton");
  EXPECT_EQ(SortKey(), QStringLiteral("R01"));
  // The status shows the physical record number, not the position in the order. R01 is the seventh
  // row written, and 151 (below) is the third.
  EXPECT_EQ(Find<QLabel>("recordStatus")->text(), QStringLiteral("Rec #     7 /     7"));
  Click("priorButton");
  EXPECT_EQ(SortKey(), QStringLiteral("O01"));
  Click("firstButton");
  Click("nextButton");
  EXPECT_EQ(SortKey(), QStringLiteral("151"));
  EXPECT_EQ(Text("classnameEdit"), QStringLiteral("Open"));
  EXPECT_EQ(Find<QLabel>("recordStatus")->text(), QStringLiteral("Rec #     3 /     7"));
  // Past the ends nothing moves.
  Click("firstButton");
  Click("priorButton");
  EXPECT_EQ(SortKey(), QStringLiteral("101"));
}

TEST_F(MaintenanceTest, OnlySaveAndCancelWhileEditingOrAdding) {
  // The twelve buttons whose enabled states are compared as a whole.
  const char* const buttons[] = {"firstButton",  "priorButton", "nextButton",    "lastButton",
                                 "addButton",    "editButton",  "deleteButton",  "saveButton",
                                 "cancelButton", "gridButton",  "deletesButton", "closeButton"};
  auto enabled = [&] {
    std::map<std::string, bool> out;
    for (const char* b : buttons) out[b] = Find(b)->isEnabled();
    return out;
  };
  // In browse state everything except Save and Cancel is enabled. While editing or adding, exactly
  // the reverse holds.
  std::map<std::string, bool> browse, editing;
  for (const char* b : buttons) {
    const bool save_or_cancel = std::string(b) == "saveButton" || std::string(b) == "cancelButton";
    browse[b] = !save_or_cancel;
    editing[b] = save_or_cancel;
  }
  EXPECT_EQ(enabled(), browse);
  EXPECT_TRUE(Find<QLineEdit>("classnameEdit")->isReadOnly());
  const struct {
    const char* start;
    const char* finish;
  } cases[] = {
      {"editButton", "cancelButton"}, {"editButton", "saveButton"}, {"addButton", "cancelButton"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " then " + c.finish);
    Click(c.start);
    EXPECT_EQ(enabled(), editing);
    EXPECT_FALSE(Find<QLineEdit>("classnameEdit")->isReadOnly());
    // The Reports and Index menus, and Find, are also shut off while a record is being typed.
    for (const char* menu : {"reportsMenu", "indexMenu"})
      EXPECT_FALSE(Find<QMenu>(menu)->menuAction()->isEnabled()) << menu;
    EXPECT_FALSE(Find<QAction>("findAction")->isEnabled());
    Click(c.finish);
    EXPECT_EQ(Classes().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(enabled(), browse);
  }
}

TEST_F(MaintenanceTest, AddTypesIntoANewRecordAndSaveWritesItToDisk) {
  const uint32_t count = Classes().RecordCount();
  Click("addButton");
  EXPECT_EQ(Text("classnameEdit"), QString());
  QTest::keyClicks(Find<QLineEdit>("classnameEdit"), QStringLiteral("Veteran"));
  QTest::keyClicks(Find<QLineEdit>("div_descEdit"), QStringLiteral("7 to 9 Years"));
  // The one-character field keeps only the "d". Save then puts it in capitals, as it does the sort
  // key and group below.
  QTest::keyClicks(Find<QLineEdit>("sexEdit"), QStringLiteral("dx"));  // one character wide
  QTest::keyClicks(Find<QLineEdit>("sex_descEdit"), QStringLiteral("Dogs"));
  QTest::keyClicks(Find<QLineEdit>("srtkeyEdit"), QStringLiteral("v01"));
  QTest::keyClicks(Find<QLineEdit>("cat_groupEdit"), QStringLiteral("vet"));
  Click("saveButton");

  EXPECT_EQ(Classes().RecordCount(), count + 1);
  // The new record is appended after all seven stored ones, the deleted one included, so it
  // becomes record 8.
  EXPECT_EQ(Classes().RecNo(), count + 1);
  EXPECT_EQ(Text("classnameEdit"), QStringLiteral("Veteran"));
  EXPECT_EQ(Classes().GetFieldTrim("sex"), "D");
  EXPECT_EQ(Classes().GetFieldTrim("srtkey"), "V01");
  EXPECT_EQ(Classes().GetFieldTrim("cat_group"), "VET");
  EXPECT_EQ(Find<QLabel>("recordStatus")->text(), QStringLiteral("Rec #     8 /     8"));
  // Flushed: the header on disk already counts the record.
  EXPECT_EQ(test::HeaderRecordCount(QString::fromStdString(Classes().Path())), count + 1);
}

TEST_F(MaintenanceTest, CancelAbandonsTheTypingAndShowsTheRecordAgain) {
  Click("editButton");
  QLineEdit* name = Find<QLineEdit>("classnameEdit");
  name->selectAll();
  QTest::keyClicks(name, QStringLiteral("Changed"));
  EXPECT_EQ(Classes().GetFieldTrim("classname"), "Changed");  // typed into the record buffer
  Click("cancelButton");
  EXPECT_EQ(name->text(), QStringLiteral("Puppy"));
  // Rereads record 1 from the table to show that Cancel left nothing of the typing behind.
  Classes().Go(1);
  EXPECT_EQ(Classes().GetFieldTrim("classname"), "Puppy");
}

TEST_F(MaintenanceTest, DeleteToggleMarksAndRecallsWithTheIndicator) {
  Click("deletesButton");  // show deleted records
  EXPECT_EQ(Find("deletesButton")->text(), QStringLiteral("Hide Deletes"));
  // Input order is chosen so that Go(5) lands on the deleted record.
  form_->SelectIndex(3);  // input order
  Classes().Go(5);
  // The table was moved directly rather than through the form. Refresh brings the edits, the
  // indicator and the Delete caption up to record 5.
  form_->Refresh();
  EXPECT_EQ(Find<QLabel>("deletedLabel")->text(), QStringLiteral("DELETED"));
  EXPECT_EQ(Find<QLabel>("deletedLabel")->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(Find<QLabel>("deletedLabel")->font().bold());
  EXPECT_EQ(Find("deleteButton")->text(), QStringLiteral("Un&Delete"));
  EXPECT_FALSE(Find<QLineEdit>("classnameEdit")->isEnabled());  // greyed

  Click("deleteButton");  // recall, no question asked
  EXPECT_FALSE(Classes().Deleted());
  EXPECT_EQ(Find<QLabel>("deletedLabel")->text(), QString());
  EXPECT_EQ(Find("deleteButton")->text(), QStringLiteral("&Delete"));
  EXPECT_TRUE(Find<QLineEdit>("classnameEdit")->isEnabled());
  // Peek returns the record's stored deletion flag: a blank when the record is live and "*" when
  // it is marked.
  EXPECT_EQ(Classes().Peek(0, 5), " ");

  Click("deleteButton");  // mark again: it stays in the file
  EXPECT_EQ(Classes().RecNo(), 5u);
  EXPECT_EQ(Classes().Peek(0, 5), "*");
  EXPECT_EQ(Find<QLabel>("deletedLabel")->text(), QStringLiteral("DELETED"));
  // Neither the recall nor the mark asked the user anything.
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(MaintenanceTest, DeletingWhileDeletedAreHiddenMovesOnAndTheWalkSkipsIt) {
  Click("nextButton");  // 151
  Click("deleteButton");
  // With deleted records hidden, the form moves past the newly marked record to the next visible
  // one in the order.
  EXPECT_EQ(SortKey(), QStringLiteral("201"));
  EXPECT_EQ(Find<QLabel>("deletedLabel")->text(), QString());
  EXPECT_EQ(WalkSortKeys(), (QStringList{"101", "201", "521", "O01", "R01"}));
  Click("deletesButton");
  // Showing deletes brings back both 151 and 501, in sort-key order.
  EXPECT_EQ(WalkSortKeys(), (QStringList{"101", "151", "201", "501", "521", "O01", "R01"}));
  Click("deletesButton");
  EXPECT_EQ(Find("deletesButton")->text(), QStringLiteral("S&how Deletes"));
  EXPECT_EQ(Find<QAction>("deletesAction")->text(), QStringLiteral("Show Deletes"));
}

TEST_F(MaintenanceTest, GridShowsTheRecordsFollowsTheRecordAndEditsInPlace) {
  Click("gridButton");
  EXPECT_TRUE(form_->GridShown());
  EXPECT_EQ(Find("gridButton")->text(), QStringLiteral("Hide &Grid"));
  EXPECT_EQ(Find<QAction>("gridAction")->text(), QStringLiteral("Hide Grid"));
  auto* grid = Find<QTableView>("grid");
  ASSERT_TRUE(grid->isVisible());
  QAbstractItemModel* model = grid->model();
  // Grid columns follow the field order of kClasses, so column 5 is the sort key and column 6 the
  // group. Rows follow the current order, with row 2 being 201.
  ASSERT_EQ(model->rowCount(), 6);  // the deleted record is hidden
  EXPECT_EQ(model->data(model->index(2, 5)).toString(), QStringLiteral("201"));
  EXPECT_EQ(grid->currentIndex().row(), 0);

  // Choosing a row makes its record current.
  grid->setCurrentIndex(model->index(3, 1));
  // The grid's current row reaches the table only after the event loop runs, so the check polls.
  // Record 4 is the 521 row.
  ASSERT_TRUE(QTest::qWaitFor([&] { return SortKey() == QLatin1String("521"); }));
  EXPECT_EQ(Find<QLabel>("recordStatus")->text(), QStringLiteral("Rec #     4 /     7"));

  // An edit in place starts edit state; saving upper-cases the codes.
  ASSERT_TRUE(model->setData(model->index(3, 6), QStringLiteral("nrx")));
  EXPECT_EQ(Classes().State(), TDataSetState::dsEdit);
  EXPECT_TRUE(Find("saveButton")->isEnabled());
  EXPECT_FALSE(Find("addButton")->isEnabled());
  Click("saveButton");
  // Typing "nrx" into the group cell is stored as "NRX" on save, and the cell then shows the
  // stored value.
  EXPECT_EQ(Classes().GetFieldTrim("cat_group"), "NRX");
  EXPECT_EQ(model->data(model->index(3, 6)).toString(), QStringLiteral("NRX"));

  // Leaving a row being typed saves it, as a grid does.
  ASSERT_TRUE(model->setData(model->index(3, 1), QStringLiteral("Brace Pair")));
  grid->setCurrentIndex(model->index(0, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return SortKey() == QLatin1String("101"); }));
  // Reads the stored record 4 to confirm that the move to another row wrote the typed class name.
  Classes().Go(4);
  EXPECT_EQ(Classes().GetFieldTrim("classname"), "Brace Pair");

  Click("gridButton");
  EXPECT_FALSE(form_->GridShown());
  EXPECT_EQ(Find("gridButton")->text(), QStringLiteral("Show &Grid"));
}

TEST_F(MaintenanceTest, AddWhileTheGridIsShownAddsARowAtTheEnd) {
  Click("gridButton");
  QAbstractItemModel* model = Find<QTableView>("grid")->model();
  Click("addButton");
  // The new record appears as an extra row after the six visible ones, at index 6.
  ASSERT_EQ(model->rowCount(), 7);
  ASSERT_TRUE(model->setData(model->index(6, 1), QStringLiteral("Team")));
  ASSERT_TRUE(model->setData(model->index(6, 5), QStringLiteral("531")));
  // Rows of stored records cannot be typed into while a record is added.
  EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("Lost")));
  Click("saveButton");
  // After the save the grid still holds seven rows, while the file holds eight records, since it
  // also contains the hidden deleted one.
  EXPECT_EQ(model->rowCount(), 7);
  EXPECT_EQ(Classes().RecordCount(), 8u);
  EXPECT_EQ(Classes().GetFieldTrim("classname"), "Team");
  // Record 1 is unchanged, confirming that the "Lost" edit was refused.
  Classes().Go(1);
  EXPECT_EQ(Classes().GetFieldTrim("classname"), "Puppy");
}

TEST_F(MaintenanceTest, FindByTheCurrentOrder) {
  struct Case {
    int order;          // index choice
    bool show_deleted;  // deleted records reachable
    const char* typed;
    const char* found;    // sort key found; nullptr: not found
    const char* message;  // the information message when not found
  };
  // Typed text is put in capitals before the search. So "rally" finds the section stored as RALLY,
  // while "obedience" and "Breed" miss sections stored in small or mixed letters. For input order,
  // the text is read as a number after trimming, with "+" and "," accepted and anything unreadable
  // becoming 0. Examples: " +5 " gives 5, "1,000" gives 1000 and "abc" gives 0.
  const Case cases[] = {
      {0, false, "201", "201", nullptr},
      {0, false, "52  ", "521", nullptr},  // a shorter key matches the first key it starts
      {0, false, "o01", "O01", nullptr},   // put in capitals
      {0, false, "999", nullptr, "Could not find Sort Key 999"},
      {1, false, "stud", nullptr, "Could not find Class Name STUD"},
      {1, true, "stud", "501", nullptr},  // findable while deleted records are shown
      {1, false, "open", "151", nullptr},
      // The capitals apply to the section order too, whose key is not in capitals.
      {2, false, "rally", "R01", nullptr},
      {2, false, "obedience", nullptr, "Could not find Section Name OBEDIENCE"},
      {2, false, "Breed", nullptr, "Could not find Section Name BREED"},
      {3, false, "4", "521", nullptr},
      {3, false, " +5 ", "501", nullptr},  // a record number reaches a deleted record
      {3, false, "1,000", nullptr, "Could not find Record Number 1000"},
      {3, false, "abc", nullptr, "Could not find Record Number 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + " " + c.typed);
    // Toggles deletes only when the current setting differs from the case. For example, if records
    // are hidden and the case wants them shown, HideDeletedRecs() is true, which equals
    // show_deleted, so the button is clicked.
    if (Classes().HideDeletedRecs() == c.show_deleted) form_->DeletesButtonClick();
    form_->SelectIndex(c.order);
    // Starting on the last record gives a known position to compare against when nothing is found.
    form_->LastButtonClick();
    const uint32_t before = Classes().RecNo();
    // Answers are queued before FindClick, which asks for the text and, on a miss, shows an
    // information box that is answered with 'O'.
    prompt_.AnswerInput(QString::fromUtf8(c.typed));
    if (c.message) prompt_.AnswerMessage(u'O');
    const size_t asked = prompt_.asked().size();
    form_->FindClick();
    // The first new question is always the input prompt. A miss adds exactly one more, the
    // information message.
    ASSERT_GE(prompt_.asked().size(), asked + 1);
    const auto& question = prompt_.asked()[asked];
    EXPECT_EQ(question.title, ApplicationTitle());
    EXPECT_EQ(question.icon, MessageIcon::kQuestion);
    if (c.found) {
      EXPECT_EQ(SortKey(), QLatin1String(c.found));
      EXPECT_EQ(prompt_.asked().size(), asked + 1);
    } else {
      EXPECT_EQ(Classes().RecNo(), before);
      ASSERT_EQ(prompt_.asked().size(), asked + 2);
      EXPECT_EQ(prompt_.asked().back().icon, MessageIcon::kInformation);
      EXPECT_EQ(prompt_.asked().back().lines.join(u'|'), QLatin1String(c.message));
    }
  }
}

TEST_F(MaintenanceTest, FindPromptNamesTheOrderAndRemembersTheText) {
  const char* const prompts[] = {"Enter Sort Key to find: ", "Enter Class Name to find: ",
                                 "Enter Section Name to find: ", "Enter Record Number to find: "};
  for (int order = 0; order < 4; ++order) {
    form_->SelectIndex(order);
    // Cancelling makes each Find only show its prompt, so the prompt text can be checked for every
    // order.
    prompt_.CancelInput();
    form_->FindClick();
    EXPECT_EQ(prompt_.asked().back().lines, QStringList{QLatin1String(prompts[order])});
  }
  form_->SelectIndex(0);
  prompt_.AnswerInput(QStringLiteral("521"));
  form_->FindClick();
  form_->FirstButtonClick();
  prompt_.CancelInput();  // Cancel ends the search where it is
  form_->FindClick();
  // The next prompt is prefilled with the last text searched ("521"), even though the user moved
  // to the first record in between.
  EXPECT_EQ(prompt_.asked().back().value, QStringLiteral("521"));
  EXPECT_EQ(SortKey(), QStringLiteral("101"));
}

TEST_F(MaintenanceTest, IndexMenuSetsTheOrderAndTheStatus) {
  const struct {
    int choice;
    const char* caption;
    const char* tag;
    const char* status;
  } cases[] = {
      {1, "Class Name && Div", "NAME", "Current Index = Class Name"},
      {2, "Section && Class Name", "COMBO", "Current Index = Section & Class Name"},
      {3, "Input Order", "", "Current Index = Input Order"},
      {0, "Catalog Order (Sort Order)", "SRTKEY", "Current Index = Catalog Order"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    QAction* action = IndexAction(c.choice);
    EXPECT_EQ(action->text(), QLatin1String(c.caption));
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(Classes().CurrentTag(), c.tag);
    EXPECT_EQ(Find<QLabel>("indexStatus")->text(), QLatin1String(c.status));
  }
}

TEST_F(MaintenanceTest, PackAsksFirstAndRemovesDeletedRecordsOnlyOnPack) {
  // Answering 'C' (Cancel) leaves all seven records, the deleted one included.
  prompt_.AnswerMessage(u'C');
  form_->PackClick();
  EXPECT_EQ(Classes().RecordCount(), 7u);
  const auto& question = prompt_.asked().back();
  EXPECT_EQ(question.lines, (QStringList{"Packing the database will permanently remove",
                                         "all the records marked as \"Deleted\".",
                                         "Are you sure that is what you want?"}));
  EXPECT_EQ(question.buttons, (QStringList{"Cancel", "Pack"}));

  prompt_.AnswerMessage(u'P');
  Find<QAction>("packAction")->trigger();
  EXPECT_EQ(Classes().RecordCount(), 6u);
  // The last five characters of the status hold the right-aligned total.
  EXPECT_EQ(Find<QLabel>("recordStatus")->text().right(5), QStringLiteral("    6"));
  // Walking with deleted records shown still gives six keys without 501, so the record was removed
  // from the file rather than hidden.
  form_->DeletesButtonClick();
  EXPECT_EQ(WalkSortKeys(), (QStringList{"101", "151", "201", "521", "O01", "R01"}));
}

TEST_F(MaintenanceTest, EscapeWhileTypingCancelsAndKeepsTheWindowOpen) {
  // The window must be exposed before key events sent to its edits are delivered.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  Click("editButton");
  QTest::keyClicks(Find<QLineEdit>("classnameEdit"), QStringLiteral("xx"));
  // Escape in an edit cancels the typing rather than closing the form.
  QTest::keyClick(Find<QLineEdit>("classnameEdit"), Qt::Key_Escape);
  EXPECT_EQ(Classes().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Text("classnameEdit"), QStringLiteral("Puppy"));
  EXPECT_TRUE(form_->isVisible());
  form_->close();
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(MaintenanceTest, ClosingPutsTheTablesOrderAndDeletedSettingBack) {
  // The data module left the table in NAME order showing deleted records.
  EXPECT_EQ(Classes().CurrentTag(), "SRTKEY");
  EXPECT_TRUE(Classes().HideDeletedRecs());
  // Switches to section order and leaves deleted records hidden, so the destructor has both
  // settings to restore.
  form_->SelectIndex(2);
  form_.reset();
  EXPECT_EQ(Classes().CurrentTag(), "NAME");
  EXPECT_FALSE(Classes().HideDeletedRecs());
}

}  // namespace
}  // namespace bw
