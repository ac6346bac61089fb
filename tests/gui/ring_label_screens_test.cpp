// The sweeps money envelope and obedience score sheet windows driven offscreen: day tabs, section
// tabs by format, the list per day, the notes, printing through a scripted printer dialog (and
// the specials dialog) into a PDF read back with pdftotext; and the judges screen's "Address
// Labels" item opening the judge labels window.
//
// With BENCHWICK_SHOT_DIR set, the windows are also saved there as PNG pictures for looking at.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

#include "../logic/catalog_fixture.h"
#include "../logic/label_pdf.h"
#include "labels/judge_labels_form.h"
#include "labels/ring_labels_form.h"
#include "modal_util.h"
#include "output/printer_dialog.h"
#include "reference/judges_form.h"

namespace bw {
namespace {

// Looks a widget up by object name among all descendants of `parent`. A missing name throws a
// runtime_error that carries the name, so gtest fails the test with a readable reason instead of
// crashing on a null pointer.
template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return child;
}

// Collects every tab caption in index order, so a whole tab bar can be compared with one
// EXPECT_EQ.
QStringList TabTexts(QTabBar* tabs) {
  QStringList out;
  for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
  return out;
}

// Collects the text of each list row in row order, so the rows shown for a day can be compared as
// one list.
QStringList ListTexts(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Does nothing unless BENCHWICK_SHOT_DIR is set and non-empty. Otherwise it creates the folder
// (mkpath also accepts one that already exists) and saves the widget's current rendering under
// `name`; a failed save is ignored and does not fail the test.
void SaveShot(QWidget& widget, const char* name) {
  const QString dir = qEnvironmentVariable("BENCHWICK_SHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  widget.grab().save(dir + u'/' + QLatin1String(name));
}

// Fixture: a two-day show whose club has the ten-dollar sweeps, with sweepstakes, obedience and
// breed entries, so each label window finds its own section and the day filters have something to
// drop.
class RingLabelScreensTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    test::TestClub club;
    club.sweeps = test::TenDollarSweeps();
    WriteClub(club);
    // The vectors are concatenated in order. Indexes 0-1 are the S1D entries, 2 is the single S2B
    // entry, 3-4 are the OBR entries and 5 is the breed entry; the day overrides below rely on
    // this order.
    auto entries = test::ClassEntries("601", "S1D", 2, 201, "Pup", "Sweepstakes") +
                   test::ClassEntries("701", "S2B", 1, 301, "Girl", "Sweepstakes") +
                   test::ClassEntries("O01", "OBR", 2, 401, "Heel", "Obedience") +
                   test::ClassEntries("151", "B1D", 1, 101, "Open", "Breed");
    entries[2].days = {false, true, false, false};  // S2B on Sunday only
    entries[4].days = {false, true, false, false};  // 402 on Sunday only
    // Two show days give the Sat and Sun tabs that both window tests expect.
    MakeShow(entries, 2);
    // The %1 is filled with the special's amount when printing. The sweeps test types 20 into the
    // specials dialog and then looks for "$ 20.00" in the PDF.
    SetFooters(QStringLiteral("S1D"), {"Best Dog in Sweepstakes ($%1)"});
  }
  // Clears the chooser so that a PDF-writing chooser installed by PrintTo does not carry over into
  // later tests.
  void TearDown() override { SetCatalogPrinterChooser({}); }
  // Replaces the printer dialog with a chooser that switches the printer to PDF output at `pdf`
  // and returns true, as an accepted dialog would, so printing runs without user input.
  void PrintTo(const QString& pdf) {
    SetCatalogPrinterChooser([pdf](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
  }
  // Gives the plain-message prompts asked so far, each with its lines joined by "|", so a closing
  // "All Done!" can be told apart from other prompt kinds.
  QStringList PlainMessages() const {
    QStringList out;
    for (const auto& a : prompt_.asked())
      if (a.kind == ScriptedPrompt::Asked::Kind::kPlainMessage) out << a.lines.join(u'|');
    return out;
  }
  // Joins the words read from the PDF with single spaces, so a phrase can be found with contains()
  // however the labels are laid out on the page.
  static QString PdfText(const QString& pdf) {
    QStringList words;
    for (const test::PdfWord& w : test::ReadPdfWords(pdf, nullptr)) words << w.text;
    return words.join(u' ');
  }
};

// Checks the sweeps envelope window's captions and notes, the per-day list, the refusal to print
// with nothing ticked, and a real print whose special amount is edited in the specials dialog.
TEST_F(RingLabelScreensTest, SweepsWindowListsTheDayAndPrintsWithTheEditedSpecial) {
  TSweepsLabsForm1 form(dm_);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Labels for Sweeps Money Envelopes "));
  EXPECT_EQ(TabTexts(Child<QTabBar>(&form, "dayTabs")),
            (QStringList{"Sat  06/07/2025", "Sun  06/08/2025"}));
  // Only the sweepstakes format gets a section tab.
  EXPECT_EQ(TabTexts(Child<QTabBar>(&form, "sectionTabs")), QStringList{"Sweepstakes"});
  // On day 1 only the S1D class is listed, because SetUp made the one S2B entry attend Sunday
  // only.
  auto* list = Child<QListWidget>(&form, "groupList");
  EXPECT_EQ(ListTexts(list), QStringList{"Sweepstakes - Dogs - Smooth"});
  EXPECT_EQ(Child<QLabel>(&form, "stockLabel")->text(),
            QStringLiteral("Avery # 5160  (30 per page)"));
  EXPECT_EQ(Child<QLabel>(&form, "labelNote")->text(),
            QStringLiteral("One label will be printed for each placement in the class."));
  EXPECT_EQ(Child<QLabel>(&form, "clubNote")->text(),
            QStringLiteral("If the Club Name is not correct, revise the CLUB DEFAULTS under "
                           "TOOLS on the Main Screen before printing."));
  SaveShot(form, "sweeps-envelopes.png");

  // ChooseDay counts from 1: day 2 is the Sunday tab, where only the bitches class has entries.
  form.ChooseDay(2);
  EXPECT_EQ(ListTexts(list), QStringList{"Sweepstakes - Bitches - Smooth"});
  form.ChooseDay(1);
  EXPECT_EQ(ListTexts(list), QStringList{"Sweepstakes - Dogs - Smooth"});

  // Print without a tick: said, nothing printed.
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  EXPECT_EQ(Messages(), QStringList{"No Classes have been selected"});

  // Everything from here on needs pdftotext to read the PDF back, so the test stops early on
  // machines without it.
  if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  list->item(0)->setCheckState(Qt::Checked);
  const QString pdf = Path(QStringLiteral("envelopes.pdf"));
  PrintTo(pdf);
  QString day_line;
  // The callback runs when the specials dialog opens modally inside the print click. It records
  // the day line, sets the first amount to 20 and accepts the dialog, so the print goes on with
  // the edited amount.
  bwtest::WhenModalOpens([&day_line](QWidget* dialog) {
    day_line = Child<QLabel>(dialog, "dayLabel")->text();
    auto* first = Child<QLineEdit>(dialog, "amount1Edit");
    first->setText(QStringLiteral("20"));
    QTest::mouseClick(Child<QPushButton>(dialog, "acceptButton"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  // The day line shows the first show date, which confirms that the dialog was opened for the
  // chosen day 1.
  EXPECT_EQ(day_line, QStringLiteral("Calc For 06/07/2025;"));
  EXPECT_EQ(PlainMessages(), QStringList{"All Done!"});
  const QString text = PdfText(pdf);
  for (const char* part :
       {"Test Valley Dachshund Club", "06/07/2025", "First Place", "Second Place", "$ 5.50",
        "$ 4.50", "Best Dog in Sweepstakes", "$ 20.00"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << " in " << text.toStdString();
  // The club name appears once per label, so a count of three means the two placements plus one
  // special label were printed.
  EXPECT_EQ(text.count(QStringLiteral("Test Valley")), 3);  // two placements and the special
}

// Checks the obedience score sheet window's captions and notes, then prints day 2 and uses the
// entry numbers in the PDF to confirm the day filter.
TEST_F(RingLabelScreensTest, ScoreSheetWindowPrintsTheDaysObedienceEntries) {
  TObedLabelsForm1 form(dm_);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Obedience Score Sheet Labels"));
  EXPECT_EQ(TabTexts(Child<QTabBar>(&form, "sectionTabs")), QStringList{"Obedience"});
  EXPECT_EQ(Child<QLabel>(&form, "labelNote")->text(),
            QStringLiteral("One label will be printed for each entry in the class."));
  EXPECT_EQ(Child<QLabel>(&form, "clubNote")->text(),
            QStringLiteral("If the Club Name is not correct, revise the CLUB DEFAULTS under "
                           "OPTIONS before printing."));
  auto* list = Child<QListWidget>(&form, "groupList");
  // ASSERT is used because the rows are ticked by index below, so a missing row must stop the
  // test.
  ASSERT_EQ(ListTexts(list), QStringList{"Regular Obedience Classes"});
  SaveShot(form, "score-sheets.png");
  if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  // On day 2 only entry 402 prints, since SetUp marked it for Sunday. The missing "401" checked
  // below shows that the day filter was applied.
  form.ChooseDay(2);
  list->item(0)->setCheckState(Qt::Checked);
  const QString pdf = Path(QStringLiteral("scores.pdf"));
  PrintTo(pdf);
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  EXPECT_EQ(PlainMessages(), QStringList{"All Done!"});
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Novice A 402"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("06/08/2025"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("401"))) << text.toStdString();
}

// Checks that "Address Labels" is disabled while no command is installed, that it runs the
// installed command once, and that the judges table's index and record are the same afterwards.
TEST_F(RingLabelScreensTest, JudgesScreenOpensJudgeLabelsAndKeepsItsOrder) {
  // The command is stored statically, so it is cleared both before the first form is built and
  // again at the end of the test.
  TJudgesForm::SetAddressLabelsCommand({});
  {
    TJudgesForm form(dm_, nullptr);
    auto* item = Child<QAction>(&form, "addressLabelsAction");
    EXPECT_FALSE(item->isEnabled());
  }
  int opened = 0;
  // The command counts its calls and registers a modal callback before Execute. The callback
  // checks the two judges, saves a picture and rejects the window, so Execute returns to the test.
  TJudgesForm::SetAddressLabelsCommand([&opened](Tdmod& dm, QWidget* parent) {
    ++opened;
    bwtest::WhenModalOpens([](QWidget* window) {
      auto* judges = Child<QListWidget>(window, "judgeList");
      EXPECT_EQ(judges->count(), 2);
      SaveShot(*window, "judge-labels.png");
      static_cast<QDialog*>(window)->reject();
    });
    TJudgeLabelsForm::Execute(dm, parent);
  });
  TJudgesForm form(dm_, nullptr);
  form.show();
  form.SelectIndex(2);  // State
  // Moving to the second record under the State index and saving its record number and index tag
  // gives a position that differs from the first record. The checks after the trigger therefore
  // show that the labels window put the cursor back.
  dm_.Judges().GoTop();
  dm_.Judges().Next();
  const uint32_t shown = dm_.Judges().RecNo();
  const std::string tag = dm_.Judges().CurrentTag();
  auto* item = Child<QAction>(&form, "addressLabelsAction");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(dm_.Judges().CurrentTag(), tag);
  EXPECT_EQ(dm_.Judges().RecNo(), shown);
  TJudgesForm::SetAddressLabelsCommand({});
}

}  // namespace
}  // namespace bw
