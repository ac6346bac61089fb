// The catalog screens driven with QTest offscreen: options and their defaults, the selection
// buttons, printing through a scripted printer dialog or into a PDF file, Esc during a job, the
// sweepstakes specials dialog and the preview screen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../logic/catalog_fixture.h"
#include "catalog/catalog_booklet_form.h"
#include "catalog/catalog_full_page_form.h"
#include "catalog/catalog_preview_form.h"
#include "output/printer_dialog.h"
#include "output/sweeps_specials_dialog.h"

namespace bw {
namespace {

using test::ClassEntries;
using test::TestClub;

// Looks the widget up by object name anywhere under the parent and throws naming it when it is
// absent, so a renamed or missing widget fails the test with a readable message instead of a null
// dereference.
template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return child;
}

// Presses the left mouse button on the named push button, so its clicked handler runs exactly as
// for a user; an unknown name throws through Child.
void Click(QObject* parent, const char* name) {
  QTest::mouseClick(Child<QPushButton>(parent, name), Qt::LeftButton);
}

// Returns the texts of the checked items in list order; an empty list or one with nothing checked
// gives an empty list.
QStringList CheckedItems(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
  return out;
}

// Every test starts from the base show fixture plus a club written with one variety; tests then
// build their own show with MakeShow before opening a screen.
class CatalogScreensTest : public test::CatalogShowTest {
 protected:
  void SetUp() override {
    test::CatalogShowTest::SetUp();
    TestClub club;
    club.number_of_varieties = 1;
    WriteClub(club);
  }
  // Clears the scripted printer chooser, because several tests install lambdas that capture their
  // own locals by reference; left installed, a later print would call into a dead frame.
  void TearDown() override { SetCatalogPrinterChooser({}); }

  // The printer dialog answered with a PDF file as the printer.
  void PrintTo(const QString& pdf) {
    // The file name is captured by value so the chooser stays valid after this call returns;
    // returning true stands for an accepted printer dialog.
    SetCatalogPrinterChooser([pdf](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
  }
  // Runs pdfinfo and returns its page size line with whitespace collapsed, for example "Page size:
  // 612 x 792 pts (letter)"; an empty string means the tool printed no such line.
  QString PageSize(const QString& pdf) {
    const QString info = RunTool("pdfinfo", {pdf});
    const qsizetype at = info.indexOf("Page size:");
    // mid starts the text at the label, and section with index 0 keeps only the text up to the
    // next newline, so later lines of the report are dropped.
    return at < 0 ? QString() : info.mid(at).section(u'\n', 0, 0).simplified();
  }
};

TEST_F(CatalogScreensTest, PrintScreensOpenWithTheirDefaults) {
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open"));
  for (const bool booklet : {false, true}) {
    SCOPED_TRACE(booklet ? "booklet" : "full page");
    // Held through the common base class, so one loop body checks both the full page and the
    // booklet screen.
    std::unique_ptr<TCatalogPrintForm> form;
    if (booklet)
      form = std::make_unique<TCatalogBookletForm1>(dm_);
    else
      form = std::make_unique<TCatalogFullForm1>(dm_);
    form->show();
    EXPECT_EQ(form->windowTitle(),
              booklet ? "Print the Exhibitor Catalog - Booklet Format  (5 1/2 x 8 1/2\")"
                      : "Print Exhibitor Catalog - Full Page Format  (8 1/2\" x 11\")");
    EXPECT_EQ(Child<QLabel>(form.get(), "headingLabel")->text(),
              "Select the SECTION and then the Catalog Groups to print");
    EXPECT_EQ(Child<QLineEdit>(form.get(), "startPageEdit")->text(), "1");
    EXPECT_FALSE(Child<QCheckBox>(form.get(), "noPageNumbersCheck")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(form.get(), "pageBreakCheck")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(form.get(), "groupLinesSpin")->value(), 1);
    EXPECT_EQ(Child<QSpinBox>(form.get(), "classLinesSpin")->value(), 1);
    EXPECT_EQ(Child<QSpinBox>(form.get(), "footerLinesSpin")->value(), 1);
    EXPECT_EQ(Child<QSpinBox>(form.get(), "entryLinesSpin")->value(), 0);
    for (const char* name :
         {"clubNameNoRadio", "showDateNoRadio", "firstPageRadio", "boldYesRadio", "capsNoRadio"})
      EXPECT_TRUE(Child<QRadioButton>(form.get(), name)->isChecked()) << name;
    // Only the booklet screen has a side choice, so the widget's presence must match the booklet
    // flag in both passes.
    EXPECT_EQ(form->findChild<QRadioButton*>("leftSideRadio") != nullptr, booklet);
    if (booklet) {
      EXPECT_TRUE(Child<QRadioButton>(form.get(), "leftSideRadio")->isChecked());
    }
    // The screen's defaults are compared with a default-constructed CatalogOptions, while
    // start_right is checked directly as false, matching the left side being selected in the
    // booklet.
    const CatalogOptions o = form->Options();
    const CatalogOptions defaults;
    EXPECT_EQ(o.start_page, defaults.start_page);
    EXPECT_EQ(o.bold_names, defaults.bold_names);
    EXPECT_EQ(o.start_right, false);
    EXPECT_EQ(Child<QPushButton>(form.get(), "selectAllButton")->text(), "Select All");
    // Nothing is checked yet, so the clear button starts disabled.
    EXPECT_FALSE(Child<QPushButton>(form.get(), "clearCheckMarksButton")->isEnabled());
    form->close();
  }
}

TEST_F(CatalogScreensTest, OptionFieldsReadIntoTheRun) {
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open"));
  TCatalogBookletForm1 form(dm_);
  form.show();
  struct Case {
    const char* typed;
    int page;
  };
  // The start page text is parsed leniently: letters give 0, a leading space and plus sign are
  // accepted, a thousands comma is dropped ("1,234" gives 1234), empty gives 0, and 99999 is
  // capped at 32767.
  for (const Case c : {Case{"12", 12}, Case{"abc", 0}, Case{" +7", 7}, Case{"1,234", 1234},
                       Case{"", 0}, Case{"99999", 32767}}) {
    Child<QLineEdit>(&form, "startPageEdit")->setText(c.typed);
    EXPECT_EQ(form.Options().start_page, c.page) << c.typed;
  }
  QTest::mouseClick(Child<QRadioButton>(&form, "rightSideRadio"), Qt::LeftButton);
  QTest::mouseClick(Child<QRadioButton>(&form, "eachPageRadio"), Qt::LeftButton);
  QTest::mouseClick(Child<QRadioButton>(&form, "boldNoRadio"), Qt::LeftButton);
  QTest::mouseClick(Child<QRadioButton>(&form, "capsYesRadio"), Qt::LeftButton);
  QTest::mouseClick(Child<QRadioButton>(&form, "clubNameYesRadio"), Qt::LeftButton);
  Child<QSpinBox>(&form, "entryLinesSpin")->setValue(2);
  Child<QCheckBox>(&form, "pageBreakCheck")->setChecked(true);
  const CatalogOptions o = form.Options();
  EXPECT_TRUE(o.start_right);
  EXPECT_TRUE(o.each_page);
  EXPECT_FALSE(o.bold_names);
  EXPECT_TRUE(o.caps_names);
  EXPECT_TRUE(o.club_name);
  // showDateNoRadio was never clicked, so the date option stays off.
  EXPECT_FALSE(o.show_date);
  EXPECT_EQ(o.entry_lines, 2);
  EXPECT_TRUE(o.page_break);
  // The spacing spin boxes are bounded by the shared kMaxSpacingLines constant.
  EXPECT_EQ(Child<QSpinBox>(&form, "classLinesSpin")->maximum(), kMaxSpacingLines);
}

TEST_F(CatalogScreensTest, SelectionButtonsAndTabs) {
  TestClub club;
  club.number_of_varieties = 1;
  WriteClub(club);
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open") + ClassEntries("251", "B2B", 1, 2, "Bitch") +
           ClassEntries("O01", "OBR", 1, 3, "Obed", "Obedience"));
  TCatalogFullForm1 form(dm_);
  // Showing the screen turns on hiding of deleted records in the show table and closing it turns
  // this off again, as the final check confirms.
  EXPECT_FALSE(dm_.TzDbf1().HideDeletedRecs());
  form.show();
  EXPECT_TRUE(dm_.TzDbf1().HideDeletedRecs());
  auto* tabs = Child<QTabBar>(&form, "sectionTabs");
  auto* list = Child<QListWidget>(&form, "groupList");
  auto* toggle = Child<QPushButton>(&form, "selectAllButton");
  auto* clear = Child<QPushButton>(&form, "clearCheckMarksButton");
  // The breed classes and the obedience class give exactly two section tabs.
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Breed");
  EXPECT_EQ(tabs->tabText(1), "Obedience");
  // Two breed groups are listed, in catalog order with the dogs' group first.
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "Regular Classes - Dogs");  // catalog order

  Click(&form, "selectAllButton");
  EXPECT_EQ(CheckedItems(list).size(), 2);
  EXPECT_EQ(toggle->text(), "De-Select All");
  EXPECT_TRUE(clear->isEnabled());
  Click(&form, "selectAllButton");
  EXPECT_TRUE(CheckedItems(list).isEmpty());
  EXPECT_FALSE(clear->isEnabled());

  // Setting the state directly still enables the clear button, so the screen reacts to item
  // changes and not only to its own buttons.
  list->item(1)->setCheckState(Qt::Checked);  // a click on the item's box
  EXPECT_TRUE(clear->isEnabled());
  EXPECT_EQ(form.Selection().CheckedCount(), 1);
  // Select Opposite inverts each item: with only the second group checked, only the first remains
  // checked.
  Click(&form, "selectOppositeButton");
  EXPECT_EQ(CheckedItems(list), QStringList{"Regular Classes - Dogs"});
  Click(&form, "clearCheckMarksButton");
  EXPECT_TRUE(CheckedItems(list).isEmpty());
  EXPECT_FALSE(clear->isEnabled());

  list->item(0)->setCheckState(Qt::Checked);
  // Changing tabs refills the list with the new section's groups, and the check made on the breed
  // list does not carry over.
  tabs->setCurrentIndex(1);  // another section: its groups, nothing checked
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Regular Obedience Classes");
  EXPECT_EQ(form.Selection().CheckedCount(), 0);
  // The last toggle press was a de-select, so the label reads "Select All" even though it was not
  // reset.
  EXPECT_EQ(toggle->text(), "Select All");  // the toggle is not reset by a tab change

  form.close();
  EXPECT_FALSE(dm_.TzDbf1().HideDeletedRecs());
}

TEST_F(CatalogScreensTest, PrintNeedsACheckedGroup) {
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open"));
  TCatalogFullForm1 form(dm_);
  form.show();
  // One scripted answer is queued for the warning box that the print button raises.
  prompt_.AnswerMessage(u'O');
  Click(&form, "printButton");
  EXPECT_EQ(Messages(), QStringList{"No Classes have been selected"});
}

TEST_F(CatalogScreensTest, PrintGoesToTheChosenPrinterOnLetterPaper) {
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  for (const bool booklet : {false, true}) {
    SCOPED_TRACE(booklet ? "booklet" : "full page");
    const QString pdf = Path(booklet ? "booklet.pdf" : "full.pdf");
    PrintTo(pdf);
    std::unique_ptr<TCatalogPrintForm> form;
    if (booklet)
      form = std::make_unique<TCatalogBookletForm1>(dm_);
    else
      form = std::make_unique<TCatalogFullForm1>(dm_);
    form->show();
    Click(form.get(), "selectAllButton");
    prompt_.AnswerMessage(u'O');
    Click(form.get(), "printButton");
    EXPECT_EQ(Messages().last(), "All Done");
    // The booklet is laid out on letter paper turned landscape, 792 x 612 points, while the full
    // page format is letter portrait, 612 x 792.
    EXPECT_EQ(PageSize(pdf),
              booklet ? "Page size: 792 x 612 pts (letter)" : "Page size: 612 x 792 pts (letter)");
    const QString text = PdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains("REGULAR CLASSES - DOGS"));
    EXPECT_TRUE(text.contains("Open 2."));
    // The show table's filter, set for the run, is cleared again when printing ends.
    EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
    form->close();
  }
}

TEST_F(CatalogScreensTest, CancelledPrinterDialogPrintsNothing) {
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  bool asked = false;
  // Returning false stands for a cancelled printer dialog; the flag proves the chooser was reached
  // at all.
  SetCatalogPrinterChooser([&](QPrinter&, QWidget*) {
    asked = true;
    return false;
  });
  TCatalogFullForm1 form(dm_);
  form.show();
  Click(&form, "selectAllButton");
  Click(&form, "printButton");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(prompt_.asked().empty());  // no "All Done"
  EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
  // After a cancelled print the show table is back on its armband sort tag; upper-casing makes the
  // check independent of the tag's stored case.
  EXPECT_EQ(QString::fromStdString(dm_.TzDbf1().CurrentTag()).toUpper(), "SRTKEYARM");
}

TEST_F(CatalogScreensTest, SaveAsPdfWritesTheSamePages) {
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  TCatalogFullForm1 form(dm_);
  form.show();
  Click(&form, "selectAllButton");
  const QString pdf = Path("Breed catalog.pdf");
  prompt_.AnswerFile(pdf);
  prompt_.AnswerMessage(u'O');
  Click(&form, "pdfButton");
  // The file request is the first prompt recorded, made before the "All Done" message.
  const auto& file = prompt_.asked().front();
  EXPECT_EQ(file.kind, ScriptedPrompt::Asked::Kind::kFile);
  EXPECT_EQ(file.file.mode, FileRequest::Mode::kSave);
  // Named after the show and product, in the user's folders rather than the data folder.
  EXPECT_TRUE(file.file.file_name.endsWith(u"/TST-00001 Breed catalog.pdf"))
      << file.file.file_name.toStdString();
  // The suggested folder lies outside the program's data root.
  EXPECT_FALSE(file.file.folder.startsWith(Root()));
  EXPECT_EQ(Messages(), QStringList{"All Done"});
  EXPECT_TRUE(PdfPages(pdf).join(u'\n').contains("Open 1."));
}

TEST_F(CatalogScreensTest, EscapeDuringPrintingAbortsTheJob) {
  // Seventy entries make the job span several pages, giving the event loop chances to deliver the
  // key between pages.
  MakeShow(ClassEntries("151", "B1D", 70, 101, "Open"));
  const QString pdf = Path("long.pdf");
  TCatalogFullForm1 form(dm_);
  form.show();
  Click(&form, "selectAllButton");
  // The key reaches the screen once the job lets events through, between pages.
  SetCatalogPrinterChooser([&](QPrinter& printer, QWidget* parent) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The key press is only queued here; it reaches the screen once the running job processes
    // events, and the screen handles Esc by aborting the job.
    QCoreApplication::postEvent(parent,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    return true;
  });
  Click(&form, "printButton");
  ASSERT_FALSE(prompt_.asked().empty());
  EXPECT_EQ(prompt_.asked().back().kind, ScriptedPrompt::Asked::Kind::kPlainMessage);
  EXPECT_EQ(prompt_.asked().back().lines, QStringList{"Printing aborted"});
  EXPECT_TRUE(Messages().isEmpty());  // no "All Done"
  EXPECT_TRUE(form.isVisible());      // Esc stopped the job, not the screen
  // After the abort the screen reports it is not printing and re-enables the print button, so a
  // second print can start.
  EXPECT_FALSE(form.Printing());
  EXPECT_TRUE(Child<QPushButton>(&form, "printButton")->isEnabled());
}

TEST_F(CatalogScreensTest, PrintPreviewShowsTheCatalogPages) {
  MakeShow(ClassEntries("151", "B1D", 70, 101, "Open"));
  TCatalogBookletForm1 form(dm_);
  form.show();
  Click(&form, "selectAllButton");
  int pages = -1;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  // The print preview opens modally inside the click, so this zero-delay timer fires in the
  // dialog's own event loop; it records the page count and orientation, then rejects the dialog so
  // the click returns.
  QTimer::singleShot(0, &form, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    // If no preview dialog is active the timer does nothing, leaving -1 and Portrait so the checks
    // below fail.
    if (preview == nullptr) return;
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    if (widget != nullptr) {
      pages = widget->pageCount();
      orientation = widget->orientation();
    }
    preview->reject();
  });
  Click(&form, "previewButton");
  EXPECT_GE(pages, 2);  // the sheets of the booklet, as they print
  // Like the printed booklet, the preview shows landscape sheets.
  EXPECT_EQ(orientation, QPageLayout::Landscape);
  EXPECT_TRUE(prompt_.asked().empty());  // no "All Done" for a preview
  EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
}

TEST_F(CatalogScreensTest, ScreensNeedTheClubAndSecretaryNames) {
  MakeShow(ClassEntries("151", "B1D", 1, 1, "Open"));
  IniFile ini = SettingsFile();
  ASSERT_TRUE(ini.DeleteKey(ClubSectionName(1), "ClubName").ok);
  // One answer for each of the three screens, each of which shows the missing-info message once.
  for (int i = 0; i < 3; ++i) prompt_.AnswerMessage(u'O');
  // With the club name deleted from the settings file, Execute shows the message and returns
  // Rejected without the screen being used.
  EXPECT_EQ(TCatalogFullForm1::Execute(dm_, nullptr), QDialog::Rejected);
  EXPECT_EQ(TCatalogBookletForm1::Execute(dm_, nullptr), QDialog::Rejected);
  EXPECT_EQ(TCatalogPreviewForm1::Execute(dm_, nullptr), QDialog::Rejected);
  EXPECT_EQ(Messages(), QStringList(3, "Enter Club Info and Secretary Info under Options first"));
}

// No fixture: this dialog needs no show or data module.
TEST(SweepsSpecialsDialog, BoxesFollowTheAmountsAndReadBack) {
  TSweepsSpecialsDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Sweeps Specials Calculation");
  // Builds names from "amount1Edit" to "amount4Edit"; the temporary Latin-1 buffer lives until the
  // end of the full expression, which covers the Child call.
  auto box = [&](int i) {
    return Child<QLineEdit>(&dialog, QStringLiteral("amount%1Edit").arg(i).toLatin1().constData());
  };
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(box(i)->isEnabled());
  // A non-zero amount enables its box and shows it with two decimals; zero amounts leave their
  // boxes disabled and empty, and an empty day text hides the day label.
  dialog.ShowAmounts({9, 0, 0, 0}, QString());
  EXPECT_TRUE(box(1)->isEnabled());
  EXPECT_EQ(box(1)->text(), "9.00");
  EXPECT_FALSE(box(2)->isEnabled());
  EXPECT_TRUE(box(2)->text().isEmpty());
  EXPECT_FALSE(Child<QLabel>(&dialog, "dayLabel")->isVisibleTo(&dialog));

  // A later call: the first box keeps its enabled state but is emptied.
  dialog.ShowAmounts({0, 4, 0, 2.5}, "Calc For Sun;");
  EXPECT_TRUE(box(1)->isEnabled());
  EXPECT_TRUE(box(1)->text().isEmpty());
  EXPECT_EQ(box(4)->text(), "2.50");
  EXPECT_TRUE(Child<QLabel>(&dialog, "dayLabel")->isVisibleTo(&dialog));
  EXPECT_EQ(Child<QLabel>(&dialog, "dayLabel")->text(), "Calc For Sun;");

  // Accept reads the boxes, the fourth into the fourth amount; "$" and "+" are ignored.
  QTimer::singleShot(0, &dialog, [&] {
    box(1)->setText("$ 12.50");
    box(4)->setText("+7");
    Click(&dialog, "acceptButton");
  });
  // "$ 12.50" reads as 12.5 and "+7" as 7, while the untouched boxes give back the amounts passed
  // in, 4 and 0.
  EXPECT_EQ(dialog.Ask({0, 4, 0, 2.5}, QString()), (std::array<double, 4>{12.5, 4, 0, 7}));
  // Closed another way: the computed amounts stand.
  QTimer::singleShot(0, &dialog, [&] {
    box(2)->setText("99");
    dialog.reject();
  });
  EXPECT_EQ(dialog.Ask({0, 4, 0, 2.5}, QString()), (std::array<double, 4>{0, 4, 0, 2.5}));
}

TEST_F(CatalogScreensTest, PreviewScreenShowsSavesAndCopiesTheText) {
  MakeShow(ClassEntries("151", "B1D", 2, 1, "Open"));
  TCatalogPreviewForm1 form(dm_);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Exhibitor Catalog - PreView ");
  EXPECT_EQ(Child<QLabel>(&form, "headingLabel")->text(),
            "Select the SECTION and then the Catalog Groups to PreView");
  EXPECT_EQ(Child<QLabel>(&form, "previewNoteLabel")->text(),
            "NO Page Numbers, Page Breaks or Centering will be shown in the preview.");
  // The preview screen has no page number, page break, bold or first-page options.
  for (const char* absent : {"startPageEdit", "pageBreakCheck", "boldYesRadio", "firstPageRadio"})
    EXPECT_EQ(form.findChild<QWidget*>(absent), nullptr) << absent;
  EXPECT_EQ(Child<QSpinBox>(&form, "groupLinesSpin")->value(), 1);
  EXPECT_EQ(Child<QSpinBox>(&form, "entryLinesSpin")->value(), 0);
  EXPECT_TRUE(Child<QRadioButton>(&form, "capsNoRadio")->isChecked());

  auto* pages = Child<QStackedWidget>(&form, "pages");
  Click(&form, "selectAllButton");
  QTest::mouseClick(Child<QRadioButton>(&form, "capsYesRadio"), Qt::LeftButton);
  Click(&form, "previewButton");
  // The stacked widget moves from the selection page, index 0, to the text page, index 1.
  EXPECT_EQ(pages->currentIndex(), 1);
  const QString text = form.Text()->toPlainText();
  EXPECT_TRUE(
      test::InOrder(text, {"REGULAR CLASSES - DOGS", "1    \tOPEN 1.  HP1000.", "2    \tOPEN 2."}));

  const QString rtf = Path("saved.rtf");
  prompt_.AnswerFile(rtf);
  Child<QAction>(&form, "saveAction")->trigger();
  const auto& asked = prompt_.asked().back();
  EXPECT_EQ(asked.file.title, "Save As");
  // The filter is written as description and pattern separated by a bar, and the file name again
  // carries the show number and product.
  EXPECT_EQ(asked.file.filter, "Text files (*.rtf)|*.rtf");
  EXPECT_EQ(asked.file.default_extension, ".rtf");
  EXPECT_TRUE(asked.file.file_name.endsWith(u"/TST-00001 Breed catalog.rtf"))
      << asked.file.file_name.toStdString();
  QFile saved(rtf);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("OPEN 1."));

  Child<QAction>(&form, "copyAction")->trigger();
  // Copy puts the whole preview text on the clipboard, identical to the text read before saving.
  EXPECT_EQ(QApplication::clipboard()->text(), text);

  Child<QAction>(&form, "closePreviewAction")->trigger();
  // Closing the preview returns to the selection page; the screen itself stays open until the
  // close action.
  EXPECT_EQ(pages->currentIndex(), 0);
  Child<QAction>(&form, "closeAction")->trigger();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Print (to a PDF printer), Print Preview and Save as PDF lay the catalog out once, in one
// resolution: the same pages whatever each device's own resolution is.
TEST_F(CatalogScreensTest, PrintPreviewAndPdfGiveTheSamePages) {
  // Reads the "Pages:" line of pdfinfo; adding 6 skips the label, and a missing line yields -1.
  auto page_count = [](const QString& pdf) {
    const QString info = RunTool("pdfinfo", {pdf});
    const qsizetype at = info.indexOf("Pages:");
    return at < 0 ? -1 : info.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
  };
  std::vector<test::TestEntry> entries;
  // Six classes of 70 entries each, 420 in all, with armbands running from 1001 to 1420.
  const char* const keys[] = {"101", "111", "121", "131", "141", "151"};
  int arm = 1001;
  for (const char* key : keys) {
    for (test::TestEntry e : ClassEntries(key, "B1D", 70, arm, "Entry")) {
      // Each entry gets a long second owner naming its armband, and armbands divisible by three,
      // 1002, 1005 and so on, also get a long agent name.
      e.owner2 = QStringLiteral("Second Owner Of A Long Name %1").arg(arm);
      if (arm % 3 == 0) e.agent = QStringLiteral("Agent With A Long Name");
      entries.push_back(e);
      ++arm;
    }
  }
  MakeShow(entries);
  for (const bool booklet : {false, true}) {
    SCOPED_TRACE(booklet ? "booklet" : "full page");
    std::unique_ptr<TCatalogPrintForm> form;
    if (booklet)
      form = std::make_unique<TCatalogBookletForm1>(dm_);
    else
      form = std::make_unique<TCatalogFullForm1>(dm_);
    form->show();
    Click(form.get(), "selectAllButton");

    const QString printed = Path(booklet ? "printed-booklet.pdf" : "printed-full.pdf");
    // Captured by reference and filled in while the chooser runs during the print.
    int printer_dpi = 0;
    SetCatalogPrinterChooser([&](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printed);
      printer_dpi = printer.resolution();
      return true;
    });
    prompt_.AnswerMessage(u'O');
    Click(form.get(), "printButton");

    int previewed = -1;
    // Same timer technique as the preview test: count the preview's pages, then reject so the
    // click returns.
    QTimer::singleShot(0, form.get(), [&] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (preview == nullptr) return;
      if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
        previewed = widget->pageCount();
      preview->reject();
    });
    Click(form.get(), "previewButton");

    const QString saved = Path(booklet ? "saved-booklet.pdf" : "saved-full.pdf");
    prompt_.AnswerFile(saved);
    prompt_.AnswerMessage(u'O');
    Click(form.get(), "pdfButton");

    // The printer lays out at another resolution than the PDF file (1200 against 600 dpi).
    EXPECT_NE(printer_dpi, 600);
    // The PDF saved through the file prompt is the reference every other output is compared with.
    const int pages = page_count(saved);
    EXPECT_GT(pages, 10);
    EXPECT_EQ(page_count(printed), pages);
    EXPECT_EQ(previewed, pages);
    // The same lines, too.
    EXPECT_EQ(PdfPages(printed), PdfPages(saved));
    form->close();
  }
}

}  // namespace
}  // namespace bw
