// The exhibitor index and ring report screens driven with QTest offscreen: option defaults read
// into the run, the index and the steward list saved as PDF, the preview built and saved as
// text, the class counts' day tabs, and the judging schedule's text shown by "Get Report".
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <stdexcept>

#include "../logic/catalog_fixture.h"
#include "catalog/exhibitor_index_preview_form.h"
#include "catalog/exhibitor_index_print_form.h"
#include "ringreports/class_counts_window.h"
#include "ringreports/judging_schedule_window.h"
#include "ringreports/steward_list_form.h"

namespace bw {
namespace {

using test::ClassEntries;

// Looks a widget up by object name among all descendants. A missing name throws with the name in
// the message, so gtest reports it as a test failure instead of a null dereference.
template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return child;
}

// Fixture: the club is written with one variety before each test, and every test builds its own
// show with MakeShow.
class RingReportScreensTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    test::CatalogShowTest::SetUp();
    test::TestClub club;
    club.number_of_varieties = 1;
    WriteClub(club);
  }
};

// Runs the print screen twice, once for the full index and once for the booklet variant. It checks
// the default choices, reads the edited options and saves the index as PDF.
TEST_F(RingReportScreensTest, ExhibitorIndexPrintScreenDefaultsAndPdf) {
  MakeShow(ClassEntries("151", "B1D", 3, 1, "Open"));
  for (const bool booklet : {false, true}) {
    TExhibitorIndexForm form(dm_, booklet);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Print an Exhibitor Index");
    for (const char* name : {"armbandsYesRadio", "boldYesRadio", "capsNoRadio", "clubNameNoRadio",
                             "showDateNoRadio", "firstPageRadio", "lettersRadio"})
      EXPECT_TRUE(Child<QRadioButton>(&form, name)->isChecked()) << name;
    // Only the booklet variant has the right-side choice, so its presence must match the flag.
    EXPECT_EQ(form.findChild<QRadioButton*>("rightSideRadio") != nullptr, booklet);
    // The clicks change two defaults, so that Options() can be seen to read the live radio state
    // while an unchanged default (armbands) keeps its value.
    QTest::mouseClick(Child<QRadioButton>(&form, "blankLineRadio"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(&form, "capsYesRadio"), Qt::LeftButton);
    const ExhibitorIndexOptions o = form.Options();
    EXPECT_EQ(o.separation, LetterSeparation::kBlankLine);
    EXPECT_TRUE(o.caps_names);
    EXPECT_TRUE(o.armbands);

    const QString pdf = Path(booklet ? "booklet.pdf" : "full.pdf");
    // The scripted answers are queued in the order they are used: first the save-file prompt takes
    // the path, then the closing message takes OK.
    prompt_.AnswerFile(pdf);
    prompt_.AnswerMessage(u'O');
    QTest::mouseClick(Child<QPushButton>(&form, "pdfButton"), Qt::LeftButton);
    const QStringList lines = AllLines(PdfPages(pdf));
    // No address: the empty address text keeps its separators.
    EXPECT_TRUE(lines.contains("OWNER, ANN , Entries: 1, 2, 3")) << lines.join(u'\n').toStdString();
    EXPECT_EQ(Messages().last(), "All Done");
  }
}

// Checks that the preview screen hides its text and toolbar until Preview is clicked, builds plain
// text with the chosen separation, and saves that text to a file.
TEST_F(RingReportScreensTest, ExhibitorIndexPreviewShowsTextAndSavesIt) {
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  TViewExhibitorsForm form(dm_);
  form.show();
  EXPECT_FALSE(form.Text()->isVisible());
  EXPECT_FALSE(Child<QWidget>(&form, "toolBar")->isVisible());
  // The preview screen has no bold choice, so findChild is used directly, as a null result is
  // expected here.
  EXPECT_FALSE(form.findChild<QWidget*>("boldYesRadio"));
  QTest::mouseClick(Child<QRadioButton>(&form, "noSeparationRadio"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(&form, "previewButton"), Qt::LeftButton);
  EXPECT_TRUE(form.Text()->isVisible());
  // With no separation, the text holds a tab-indented title, a blank line and one padded line per
  // owner listing the owner's entry numbers.
  EXPECT_EQ(form.Text()->toPlainText(),
            "\tExhibitors Index\n\nOwner, Ann      ,      Entries:  1, 2");
  const QString txt = Path("index.txt");
  prompt_.AnswerFile(txt);
  // The saved file holds the shown text plus one trailing newline. The prompt that was asked
  // offered "ExhibitorIndex.rtf" as the suggested name.
  EXPECT_TRUE(form.SaveButtonClick());
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), form.Text()->toPlainText() + u'\n');
  ASSERT_FALSE(prompt_.asked().empty());
  EXPECT_EQ(prompt_.asked().back().file.file_name, "ExhibitorIndex.rtf");
}

// Checks that each show day gets its own tab and that changing the tab rebuilds the count report
// for that day.
TEST_F(RingReportScreensTest, ClassCountsDayTabsRebuildTheReport) {
  std::vector<test::TestEntry> entries = ClassEntries("151", "B1D", 2, 1, "Open");
  // Both entries are put in the Open class and the second is made day-2 only. Sunday therefore
  // counts exactly one entry, which gives "Total Entries =   1".
  entries[0].cls = "Open";
  entries[1].cls = "Open";
  entries[1].days = {false, true};
  MakeShow(entries, 2);
  TClassCtsForm1 window(dm_);
  window.show();
  QTabBar* tabs = window.DayTabs();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Day 1 - Sat");
  EXPECT_EQ(tabs->tabText(1), "Day 2 - Sun");
  EXPECT_TRUE(window.TextEdit()->toPlainText().contains("Entries for Sat"));
  // Setting the index directly emits currentChanged, which the window uses to rebuild the text for
  // Sunday.
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(window.TextEdit()->toPlainText().contains("Entries for Sun"));
  EXPECT_TRUE(window.TextEdit()->toPlainText().contains("Total Entries =   1"));
}

// Checks the steward screen's day tabs and its per-day group list, then saves Sunday's bitches
// group as PDF and checks the order of its headings and lines.
TEST_F(RingReportScreensTest, StewardScreenDaysGroupsAndPdf) {
  std::vector<test::TestEntry> entries =
      ClassEntries("151", "B1D", 2, 1, "Open") + ClassEntries("251", "B2B", 1, 9, "Bitch");
  // Index 2 is the single B2B entry, after the two B1D ones. Making it day-2 only leaves each day
  // with one group.
  entries[2].days = {false, true};
  MakeShow(entries, 2);
  TStewardListForm1 form(dm_);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Steward Lists Per Day or Club Code");
  EXPECT_TRUE(Child<QCheckBox>(&form, "titleAllPagesCheck")->isChecked());
  QTabBar* days = Child<QTabBar>(&form, "dayTabs");
  ASSERT_EQ(days->count(), 2);
  EXPECT_EQ(days->tabText(1), "Sun ");  // the label as stored
  auto* list = Child<QListWidget>(&form, "groupList");
  EXPECT_EQ(list->count(), 1);  // day 1: the dogs only
  days->setCurrentIndex(1);
  EXPECT_EQ(form.Day(), 2);
  ASSERT_EQ(list->count(), 1);  // day 2: the bitches only
  EXPECT_EQ(list->item(0)->text(), "Regular Classes - Bitches");
  list->item(0)->setCheckState(Qt::Checked);
  const QString pdf = Path("steward.pdf");
  prompt_.AnswerFile(pdf);
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child<QPushButton>(&form, "pdfButton"), Qt::LeftButton);
  // InOrder needs the phrases to appear in this order within the joined PDF text: title, group
  // heading, the judge line for Sunday, and then the entry line.
  const QString all = test::Joined(AllLines(PdfPages(pdf)));
  EXPECT_TRUE(test::InOrder(all, {"RING STEWARD'S CHECK-IN LIST", "REGULAR CLASSES - BITCHES",
                                  "Sun's Judge: Harold Pemberton", "9 Bitch 1. O: Ann Owner."}))
      << all.toStdString();
}

// Checks that the obedience schedule window hides its text until "Get Report" is clicked, and then
// shows the report without a day breakdown.
TEST_F(RingReportScreensTest, JudgingScheduleTextAfterGetReport) {
  MakeShow(ClassEntries("O01", "OBR", 3, 5, "Heeler", "Obedience"));
  TObJudgeSchedForm1 window(dm_, JudgingKind::kObedience);
  window.show();
  EXPECT_EQ(Child<QLabel>(&window, "titleLabel")->text(), "Obedience Judging Schedule Info");
  EXPECT_EQ(Child<QPushButton>(&window, "closeButton")->text(), "Done");
  EXPECT_FALSE(window.TextEdit()->isVisible());
  EXPECT_FALSE(Child<QLabel>(&window, "hintLabel")->isVisible());
  QTest::mouseClick(Child<QRadioButton>(&window, "dayNoRadio"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(&window, "getReportButton"), Qt::LeftButton);
  EXPECT_TRUE(window.TextEdit()->isVisible());
  const QStringList lines = window.TextEdit()->toPlainText().split(u'\n');
  EXPECT_EQ(lines.value(1), "Saturday, June 7, 2025");
  // The three entries start at armband 5, so the class line gives the range 5-7.
  EXPECT_EQ(lines.value(5), "Nos. 5-7");
}

}  // namespace
}  // namespace bw
