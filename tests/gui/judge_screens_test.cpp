// The judges screen (judge numbers, Find by number, the judge list), the judge assignments screen
// (day tabs, placeholders, replacing and deleting a judge, class changes) and, end to end, a
// catalog whose judges were entered only through these two screens.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "../logic/catalog_fixture.h"
#include "data/show_files.h"
#include "output/listing_window.h"
#include "reference/judge_assign_form.h"
#include "reference/judge_assignments.h"
#include "reference/judges.h"
#include "reference/judges_form.h"

namespace bw {
namespace {

// Drives the judges form and the judge assignments form through their click methods and checks the
// records they leave in the Judges and ShwJudges tables. Type imitates a user editing a line edit:
// it gives the edit focus, selects its text, types, then emits editingFinished so the form takes
// the value. JudgeScreensTest starts a data folder with the test club; NewShow creates a show as
// File New does, and ClassRecord and Assignments read the tables back. AssignScreenTest adds
// judges 1 and 2 first, and its helpers open the chooser or check list, choose, then confirm, in
// the order the form needs.
void Type(QWidget* form, const char* name, const QString& text) {
  auto* edit = form->findChild<QLineEdit*>(QLatin1String(name));
  ASSERT_NE(edit, nullptr) << name;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  emit edit->editingFinished();
}

QString IdShown(TJudgesForm& form) {
  // Returns the number as the edit displays it, right-aligned in five characters (for example "
  // 1").
  return form.findChild<QLineEdit*>(QStringLiteral("judgeNumberEdit"))->text();
}

// A data folder with the starter tables and the test club; no judges, no assignments.
class JudgeScreensTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    // Calls the data folder setup by name, so judges and shows exist only when a test adds them.
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    WriteClub(test::TestClub{});
  }

  // Adds a judge through the judges screen; returns the number the screen gave.
  int AddJudge(TJudgesForm& form, const QString& first, const QString& last) {
    // Add must come first so the edits fill a new record. Save leaves Judges on that record, so
    // the returned number is the one just saved.
    form.AddButtonClick();
    Type(&form, "firstEdit", first);
    Type(&form, "lastEdit", last);
    form.SaveButtonClick();
    return dm_.Judges().GetFieldInt("judge_num");
  }

  // A show of the test club made as File New makes it.
  void NewShow(int days) {
    NewShowInfo info;
    info.club_number = 1;
    info.club_id = QStringLiteral("TST");
    info.show_number = 1;
    // The first day is a Saturday, so day labels come out as Sat and Sun; the catalog test relies
    // on these.
    info.first_day = tz::Date{2025, 6, 7};  // a Saturday
    info.num_days = days;
    info.day_labels = DayLabelsFrom(info.first_day);
    // With days = 2 the last day is 2025-06-08. A one-day show leaves last_day unset.
    if (days > 1) info.last_day = tz::Date{2025, 6, 6 + days};
    ASSERT_EQ(CreateNewShow(dm_, info).outcome, NewShowOutcome::kCreated);
  }

  uint32_t ClassRecord(const char* srtkey) {
    TTzDbf& classes = dm_.ShowClasses();
    // Records are numbered from 1, so the scan runs from 1 to RecordCount inclusive and skips
    // deleted records.
    for (uint32_t r = 1; r <= classes.RecordCount(); ++r) {
      classes.Go(r);
      if (!classes.Deleted() && classes.GetFieldTrim("srtkey") == srtkey) return r;
    }
    // ADD_FAILURE is used instead of an ASSERT because the function returns a value. The 0 it
    // returns is never a record number.
    ADD_FAILURE() << "no class " << srtkey;
    return 0;
  }

  // (day, judge number, srtkey) of every assignment record, in record order.
  std::vector<std::tuple<int, int, std::string>> Assignments() {
    std::vector<std::tuple<int, int, std::string>> out;
    TTzDbf& a = dm_.ShwJudges();
    for (uint32_t r = 1; r <= a.RecordCount(); ++r) {
      a.Go(r);
      // Deleted records are left out, so packing or replacing is judged only by live records.
      if (a.Deleted()) continue;
      // Each record becomes (day, judge number, trimmed srtkey); a placeholder has an empty
      // srtkey.
      out.emplace_back(a.GetFieldInt("day_num"), a.GetFieldInt("judge_num"),
                       a.GetFieldTrim("srtkey"));
    }
    return out;
  }
};

// ---- Judges screen ---------------------------------------------------------------------------

TEST_F(JudgeScreensTest, NewJudgeNumberSurvivesCancelAndRisesOnlyOnSave) {
  {
    // A null parent gives a standalone form; the braces destroy it before a fresh form reads the
    // numbers again.
    TJudgesForm form(dm_, nullptr);
    form.AddButtonClick();
    // The first judge of an empty table is offered number 1.
    EXPECT_EQ(IdShown(form), QStringLiteral("    1"));
    form.CancelButtonClick();
    form.AddButtonClick();
    EXPECT_EQ(IdShown(form), QStringLiteral("    1"));  // the cancelled add used nothing up
    Type(&form, "firstEdit", QStringLiteral("Eleanor"));
    Type(&form, "lastEdit", QStringLiteral("Vance"));
    form.SaveButtonClick();
    EXPECT_EQ(dm_.Judges().GetFieldInt("judge_num"), 1);
    // The next saved judge takes 2, so cancelled adds left no gap.
    EXPECT_EQ(AddJudge(form, QStringLiteral("Harold"), QStringLiteral("Pemberton")), 2);
    // A judge saved and then deleted still holds its number.
    form.DeleteButtonClick();
    EXPECT_TRUE(dm_.Judges().Deleted());
    form.AddButtonClick();
    // 3 is offered, because the deleted judge 2 still counts toward the largest number.
    EXPECT_EQ(IdShown(form), QStringLiteral("    3"));
    form.CancelButtonClick();
  }
  // A new screen reads the largest number again, deleted judges included.
  TJudgesForm again(dm_, nullptr);
  // Two records exist, one deleted; the largest number is 2, so the next is 3.
  EXPECT_EQ(again.NextJudgeNumber(), 3);
  // Neither cancelled add wrote a record, so only the two saved judges remain, deleted one
  // included.
  EXPECT_EQ(dm_.Judges().RecordCount(), 2u);
}

TEST_F(JudgeScreensTest, StateAndCountryCapitalsAndTheListOmitDeletedJudges) {
  TJudgesForm form(dm_, nullptr);
  form.AddButtonClick();
  Type(&form, "firstEdit", QStringLiteral("Eleanor"));
  Type(&form, "lastEdit", QStringLiteral("Vance"));
  Type(&form, "phoneEdit", QStringLiteral("555-123-4567"));
  Type(&form, "addressEdit", QStringLiteral("1 Elm St"));
  Type(&form, "cityEdit", QStringLiteral("Dayton"));
  // A two-letter state is saved in capitals.
  Type(&form, "stateEdit", QStringLiteral("oh"));
  Type(&form, "zipEdit", QStringLiteral("45402"));
  // The country is capitalised too, as "usa" becomes "USA".
  Type(&form, "countryEdit", QStringLiteral("usa"));
  Type(&form, "emailEdit", QStringLiteral("ev@example.org"));
  form.SaveButtonClick();
  EXPECT_EQ(dm_.Judges().GetFieldTrim("state"), "OH");
  EXPECT_EQ(dm_.Judges().GetFieldTrim("country"), "USA");
  form.AddButtonClick();
  Type(&form, "firstEdit", QStringLiteral("Gone"));
  Type(&form, "lastEdit", QStringLiteral("Away"));
  Type(&form, "stateEdit", QStringLiteral("Ohio"));  // three letters and more stay as typed
  form.SaveButtonClick();
  EXPECT_EQ(dm_.Judges().GetFieldTrim("state"), "Ohio");
  // Deleting the second judge is what the listing check below relies on to leave it out.
  form.DeleteButtonClick();

  TListingWindow window({}, nullptr);
  form.PrepareListing(window);
  // Only Eleanor Vance appears. Her fields are separated by tabs, with city, state and zip joined
  // on the address part.
  EXPECT_EQ(window.TextEdit()->toPlainText(),
            QStringLiteral(" \nEleanor Vance  \t555-123-4567\t1 Elm St  Dayton, OH  45402\t"
                           "ev@example.org"));
}

TEST_F(JudgeScreensTest, FindByJudgeIdReadsANumber) {
  TJudgesForm form(dm_, nullptr);
  AddJudge(form, QStringLiteral("Eleanor"), QStringLiteral("Vance"));
  AddJudge(form, QStringLiteral("Harold"), QStringLiteral("Pemberton"));
  // Index 1 is the Judge ID order, which makes Find read a number.
  form.SelectIndex(1);  // Judge ID
  form.FirstButtonClick();
  // The surrounding spaces are accepted and the number 2 is found.
  prompt_.AnswerInput(QStringLiteral(" 2 "));
  form.FindClick();
  EXPECT_EQ(dm_.Judges().GetFieldTrim("last"), "Pemberton");
  prompt_.AnswerInput(QStringLiteral("9"));
  // Answers the not-found message; the failed search leaves the current record where it was.
  prompt_.AnswerMessage(u'O');
  form.FindClick();
  EXPECT_EQ(dm_.Judges().GetFieldTrim("last"), "Pemberton");  // position kept
  // The number in the message is padded to five characters, like the form's own display.
  EXPECT_EQ(Messages().last(), QStringLiteral("Could not find Judge ID     9"));
  // The last prompt is the not-found message, so the input prompt is the second-to-last.
  EXPECT_EQ(prompt_.asked()[prompt_.asked().size() - 2].lines,
            QStringList{QStringLiteral("Enter Judge ID to find: ")});
}

// ---- Judge assignments screen ----------------------------------------------------------------

class AssignScreenTest : public JudgeScreensTest {
 protected:
  void SetUp() override {
    JudgeScreensTest::SetUp();
    TJudgesForm judges(dm_, nullptr);
    // ASSERT_EQ pins the numbers to 1 and 2, which the assignment tests choose by.
    ASSERT_EQ(AddJudge(judges, QStringLiteral("Eleanor"), QStringLiteral("Vance")), 1);
    ASSERT_EQ(AddJudge(judges, QStringLiteral("Harold"), QStringLiteral("Pemberton")), 2);
  }
  // Adds judge `number` to the screen's day through the chooser.
  static void AddJudge(TJudgeAssignForm& form, int number) {
    form.AddJudgeClick();
    // ChooseJudge fails when the number is not offered. The ASSERT then leaves only this helper,
    // and its failure still fails the test.
    ASSERT_TRUE(form.ChooseJudge(number));
    form.OkayClick();
  }
  static void SetClasses(TJudgeAssignForm& form, const std::vector<uint32_t>& checked,
                         const std::vector<uint32_t>& unchecked = {}) {
    // The check list must be opened before CheckClass, and SaveClassesClick writes the changes.
    form.ChangeClassesClick();
    for (uint32_t r : checked) ASSERT_TRUE(form.CheckClass(r, true));
    for (uint32_t r : unchecked) ASSERT_TRUE(form.CheckClass(r, false));
    form.SaveClassesClick();
  }
  using JudgeScreensTest::AddJudge;
};

TEST_F(AssignScreenTest, DayTabsAndDatesFollowTheShowDates) {
  // A two-day show gives one tab per day.
  NewShow(2);
  TJudgeAssignForm form(dm_, nullptr);
  auto* tabs = form.findChild<QTabBar*>(QStringLiteral("dayTabs"));
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Day 2"));
  auto* date = form.findChild<QLabel*>(QStringLiteral("showDateLabel"));
  EXPECT_EQ(date->text(), QStringLiteral("Show Date: Saturday  06/07/2025"));
  // Days are numbered from 1; switching the day moves the date to Sunday.
  form.SelectDay(2);
  EXPECT_EQ(date->text(), QStringLiteral("Show Date: Sunday  06/08/2025"));
  // A day without judges lists only the none-assigned line.
  EXPECT_EQ(form.JudgeLines(), QStringList{kNoneAssigned});
}

TEST_F(AssignScreenTest, SavingNoClassesLeavesOnePlaceholderAndTheJudgeListed) {
  NewShow(1);
  // Classes are found by srtkey in the new show's class table.
  const uint32_t open_dogs = ClassRecord("151");
  const uint32_t open_bitches = ClassRecord("251");
  TJudgeAssignForm form(dm_, nullptr);
  AddJudge(form, 1);
  const QString vance =
      QStringLiteral("Vance, Eleanor").leftJustified(75) + QStringLiteral("    1");
  EXPECT_EQ(form.JudgeLines(), QStringList{vance});
  EXPECT_EQ(form.ClassLines(), QStringList{kNoneAssigned});
  // Adding a judge writes one placeholder record for the day, with an empty srtkey.
  EXPECT_EQ(Assignments(), (std::vector<std::tuple<int, int, std::string>>{{1, 1, ""}}));

  SetClasses(form, {open_dogs, open_bitches});
  // The checked classes replace the placeholder with one record per class.
  EXPECT_EQ(Assignments(),
            (std::vector<std::tuple<int, int, std::string>>{{1, 1, "151"}, {1, 1, "251"}}));
  ASSERT_EQ(form.ClassLines().size(), 2);
  EXPECT_TRUE(form.ClassLines()[0].startsWith(QStringLiteral("Breed               Open")));

  // The check list opens with the judge's classes checked; unchecking both and saving leaves the
  // judge with one placeholder.
  form.ChangeClassesClick();
  EXPECT_EQ(form.ClassCaption(), QStringLiteral("Check-off Classes for Highlighted Judge"));
  // The check list opens with both of the judge's classes already checked.
  EXPECT_EQ(form.CheckedClassLines().size(), 2);
  form.CheckClass(open_dogs, false);
  form.CheckClass(open_bitches, false);
  form.SaveClassesClick();
  EXPECT_EQ(form.ClassCaption(), QStringLiteral("Class Assignments for Highlighted Judge"));
  // Unchecking every class does not remove the judge; a single placeholder record is written
  // again.
  EXPECT_EQ(Assignments(), (std::vector<std::tuple<int, int, std::string>>{{1, 1, ""}}));
  EXPECT_EQ(form.JudgeLines(), QStringList{vance});
  EXPECT_EQ(form.ClassLines(), QStringList{kNoneAssigned});

  // Saving an unchanged check list writes nothing.
  const uint32_t records = dm_.ShwJudges().RecordCount();
  form.ChangeClassesClick();
  form.SaveClassesClick();
  // An unchanged check list appends nothing, so the record count stays the same.
  EXPECT_EQ(dm_.ShwJudges().RecordCount(), records);
}

TEST_F(AssignScreenTest, ReplacingAJudgeKeepsTheClassesAndDeletingClearsOnlyThatDay) {
  NewShow(2);
  const uint32_t open_dogs = ClassRecord("151");
  const uint32_t open_bitches = ClassRecord("251");
  TJudgeAssignForm form(dm_, nullptr);
  AddJudge(form, 1);
  SetClasses(form, {open_dogs, open_bitches});
  form.SelectDay(2);
  AddJudge(form, 1);
  SetClasses(form, {open_dogs});
  form.SelectDay(1);
  // Kept to show that a replacement leaves the day's class lines unchanged.
  const QStringList classes = form.ClassLines();

  form.ReplaceJudgeClick();
  ASSERT_TRUE(form.ChooseJudge(2));
  form.OkayClick();
  EXPECT_EQ(form.JudgeLines(), QStringList{QStringLiteral("Pemberton, Harold").leftJustified(75) +
                                           QStringLiteral("    2")});
  EXPECT_EQ(form.ClassLines(), classes);
  // Only day 1's records change to judge 2; day 2 still has judge 1 for class 151.
  EXPECT_EQ(Assignments(), (std::vector<std::tuple<int, int, std::string>>{
                               {1, 2, "151"}, {1, 2, "251"}, {2, 1, "151"}}));
  // Get_JudgeName takes a club id, a srtkey and a day, and finds the replacing judge.
  EXPECT_EQ(dm_.Get_JudgeName(QStringLiteral("TST"), QStringLiteral("251"), 1),
            QStringLiteral("Harold Pemberton"));

  // Answers the delete confirmation, which is titled "Delete A Judge".
  prompt_.AnswerMessage(u'O');
  form.DeleteJudgeClick();
  EXPECT_EQ(prompt_.asked().back().title, QStringLiteral("Delete A Judge"));
  EXPECT_EQ(form.JudgeLines(), QStringList{kNoneAssigned});
  EXPECT_EQ(Assignments(), (std::vector<std::tuple<int, int, std::string>>{{2, 1, "151"}}));
  // Deleting the judge removes only day 1's records, and the table is packed so one record
  // remains.
  EXPECT_EQ(dm_.ShwJudges().RecordCount(), 1u);  // packed
}

TEST_F(AssignScreenTest, ConfirmSortKeysRepairsAssignmentsAfterAClassKeyChanged) {
  NewShow(1);
  const uint32_t open_dogs = ClassRecord("151");
  TJudgeAssignForm form(dm_, nullptr);
  AddJudge(form, 2);
  SetClasses(form, {open_dogs});
  TTzDbf& classes = dm_.ShowClasses();
  classes.Go(open_dogs);
  classes.Edit();
  // The class key is changed straight in the classes table, so the assignment still says 151.
  classes.SetFieldText("srtkey", "152");
  classes.Post();
  prompt_.AnswerMessage(u'O');  // the miss is reported
  // Looking up the new key finds no assignment and gives "Unknown Judge", after the message
  // answered above.
  EXPECT_TRUE(dm_.Get_JudgeName(QStringLiteral("TST"), QStringLiteral("152"), 1)
                  .startsWith(QStringLiteral("Unknown Judge")));
  prompt_.AnswerMessage(u'O');
  // ConfirmSortKeys rewrites the assignment to the class's new key; the answer is for its "All
  // Done!".
  form.ConfirmSortKeysClick();
  EXPECT_EQ(Messages().last(), QStringLiteral("All Done!"));
  EXPECT_EQ(dm_.Get_JudgeName(QStringLiteral("TST"), QStringLiteral("152"), 1),
            QStringLiteral("Harold Pemberton"));
}

// ---- End to end ------------------------------------------------------------------------------

// The judges and their classes are entered only through the screens; the printed catalog then
// names the judge of each day and never "Unknown Judge".
TEST_F(AssignScreenTest, CatalogOfAClubSetUpThroughTheScreensNamesItsJudges) {
  test::TestClub club;
  club.number_of_varieties = 1;
  // One variety is written before the show is created, so the new show uses this club setup.
  WriteClub(club);
  NewShow(2);
  const uint32_t open_dogs = ClassRecord("151");
  const uint32_t open_bitches = ClassRecord("251");
  {
    TJudgeAssignForm form(dm_, nullptr);
    AddJudge(form, 1);
    SetClasses(form, {open_dogs, open_bitches});
    form.SelectDay(2);
    AddJudge(form, 2);
    form.ChangeClassesClick();
    // Day 2's judge takes every class of the club's sections, including 151 and 251.
    form.SelectAllClick();  // every class of the club's sections
    form.SaveClassesClick();
  }

  // Entries as the entry screen saves them: class codes from the classes table.
  TTzDbf& show = dm_.TzDbf1();
  struct E {
    const char* arm;
    const char* srtkey;
    const char* group;
    const char* sex;
    bool day1, day2;
  };
  // The dog is entered on both days and the bitch on day 2 only, so only Sunday's judge heads the
  // bitches.
  for (const E& e :
       {E{"1", "151", "B1D", "Dog", true, true}, E{"5", "251", "B2B", "Bitch", false, true}}) {
    show.Append();
    show.SetFieldText("arm", e.arm);
    show.SetFieldText("dog", "Test Dog");
    show.SetFieldText("srtkey", e.srtkey);
    show.SetFieldText("cat_group", e.group);
    show.SetFieldText("section", "Breed");
    show.SetFieldText("breed", "Dachshund");
    show.SetFieldText("variety", "Smooth");
    show.SetFieldText("sex", e.sex);
    show.SetFieldText("reg", "HP1000");
    show.SetFieldText("first", "Ann");
    show.SetFieldText("last", "Owner");
    show.SetFieldBool("day1", e.day1);
    show.SetFieldBool("day2", e.day2);
    show.Post();
  }
  // Moves back to the first record before the catalog is printed.
  show.GoTop();

  Select(QStringLiteral("Breed"));
  const QStringList lines = AllLines(PrintPages({}));
  // InOrder checks that the lines appear in this order within the joined catalog text.
  EXPECT_TRUE(test::InOrder(
      test::Joined(lines),
      {"REGULAR CLASSES - DOGS", "Sat's Judge: Eleanor Vance", "Sun's Judge: Harold Pemberton",
       "REGULAR CLASSES - BITCHES", "Sun's Judge: Harold Pemberton"}))
      << test::Joined(lines).toStdString();
  EXPECT_FALSE(test::Joined(lines).contains(QStringLiteral("Unknown Judge")));
  // No message printed during the catalog run may mention a judge, so no lookup failed.
  for (const QString& m : Messages()) EXPECT_FALSE(m.contains(QStringLiteral("Judge")));
}

}  // namespace
}  // namespace bw
