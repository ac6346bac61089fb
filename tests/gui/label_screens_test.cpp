// The label windows driven offscreen: their counts and sheet lines, the start grid, the return
// labels' limits, the judge list buttons, and printing through a scripted printer dialog into a
// PDF read back with pdftotext -bbox.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

#include "../logic/catalog_fixture.h"
#include "../logic/label_pdf.h"
#include "labels/address_labels_form.h"
#include "labels/armband_labels_form.h"
#include "labels/judge_labels_form.h"
#include "labels/label_start_widget.h"
#include "labels/return_labels_form.h"
#include "output/printer_dialog.h"

namespace bw {
namespace {

// Drives the label forms offscreen. When pdftotext is installed, it also prints them to a PDF and
// reads back the words with their positions. Child throws instead of failing an expectation, so a
// missing widget ends the test and EXPECT_THROW can check that a start button does not exist.
// Entry builds a test entry in class 151, group RGD, and MakeShow turns a list of entries into a
// show. PrintTo installs a printer chooser that sends the next print to a PDF; TearDown removes it
// so later tests do not print there.
template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return child;
}

QString Text(QObject* parent, const char* name) {
  // Reads a QLabel only; a widget of another type is reported as missing.
  return Child<QLabel>(parent, name)->text();
}

test::TestEntry Entry(const char* arm, const char* first, const char* last) {
  test::TestEntry e;
  e.arm = QString::fromLatin1(arm);
  // The dog's name is made from the arm number, so entries stay distinct by arm.
  e.dog = QStringLiteral("Dog ") + e.arm;
  e.srtkey = QStringLiteral("151");
  e.cat_group = QStringLiteral("RGD");
  e.first = QString::fromLatin1(first);
  e.last = QString::fromLatin1(last);
  return e;
}

class LabelScreensTest : public test::CatalogShowTest {
 protected:
  // The chooser is cleared even when a test skips after installing it.
  void TearDown() override { SetCatalogPrinterChooser({}); }
  void PrintTo(const QString& pdf) {
    // Returning true accepts the dialog with the PDF settings applied; the mailing test shows that
    // false prints nothing.
    SetCatalogPrinterChooser([pdf](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
  }
  QStringList PlainMessages() const {
    QStringList out;
    for (const auto& a : prompt_.asked())
      if (a.kind == ScriptedPrompt::Asked::Kind::kPlainMessage) out << a.lines.join(u'|');
    return out;
  }
};

TEST_F(LabelScreensTest, AddressLabelsCountPrintFromTheChosenButtonAndSayAllDone) {
  std::vector<test::TestEntry> entries;
  const char* names[] = {"Ann", "Bob", "Cy", "Di", "Ed"};
  // Arms 101 to 105 with five different first names give five unique records.
  for (int i = 0; i < 5; ++i)
    entries.push_back(Entry(std::to_string(101 + i).c_str(), names[i], "Owner"));
  MakeShow(entries);
  TAddressLabelsForm form(dm_);
  form.show();
  EXPECT_EQ(Text(&form, "countLabel"), QStringLiteral("Your Database contains  5  unique Records"));
  EXPECT_EQ(Text(&form, "sheetsLabel"), QStringLiteral("You will need  1 sheet of labels"));
  // Start buttons are numbered across rows of three: button 5 gives row (5-1)/3+1 = 2 and column
  // (5-1)%3+1 = 2.
  QTest::mouseClick(Child<QToolButton>(&form, "startButton5"), Qt::LeftButton);
  EXPECT_EQ(form.StartGrid()->Row(), 2);
  EXPECT_EQ(form.StartGrid()->Column(), 2);
  // The count and start checks run even without pdftotext; only the printing part is skipped.
  if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  const QString pdf = Path(QStringLiteral("address.pdf"));
  PrintTo(pdf);
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  // Printing ends with a single "All Done!" message, answered by the 'O' queued before the click.
  ASSERT_EQ(Messages(), QStringList{"All Done!"});
  std::vector<test::PdfPage> pages;
  const std::vector<test::PdfWord> words = test::ReadPdfWords(pdf, &pages);
  ASSERT_FALSE(words.empty());
  // "Ann" starts the first label: row 2, column 2 of 5160 (left 48 + pitch 698, top 127 + 254),
  // plus the design's 15 x 20 screen units.
  const test::PdfWord* ann = nullptr;
  for (const test::PdfWord& w : words)
    if (w.text == QStringLiteral("Ann")) ann = &w;
  ASSERT_NE(ann, nullptr);
  // 254.0 / 96 turns screen units at 96 per inch into the tenths used here, which are 254 to the
  // inch.
  EXPECT_NEAR(ann->x, test::TenthsToPoints(48 + 698 + 15 * 254.0 / 96), 0.3);
  EXPECT_NEAR(ann->y, test::TenthsToPoints(127 + 254 + 20 * 254.0 / 96), 2.5);
}

TEST_F(LabelScreensTest, ReturnLabelsSizesLimitsAndCount) {
  TReturnLabelsForm form;
  form.show();
  // The small size starts with 80 labels in a grid of 20 rows by 4 columns.
  EXPECT_EQ(Child<QLineEdit>(&form, "countEdit")->text(), QStringLiteral("80"));
  EXPECT_EQ(Text(&form, "maxRowsLabel"), QStringLiteral("Max Rows = 20"));
  EXPECT_EQ(Text(&form, "maxColumnsLabel"), QStringLiteral("Max Clumns = 4"));
  EXPECT_EQ(form.Lines().value(0), QStringLiteral("Sam Secretary"));
  Child<QRadioButton>(&form, "largeSize")->setChecked(true);
  // Choosing the large size resets the count and the limits to 30 labels, 10 rows and 3 columns.
  EXPECT_EQ(Child<QLineEdit>(&form, "countEdit")->text(), QStringLiteral("30"));
  EXPECT_EQ(Text(&form, "maxRowsLabel"), QStringLiteral("Max Rows = 10"));
  EXPECT_EQ(Text(&form, "maxColumnsLabel"), QStringLiteral("Max Clumns = 3"));
  Child<QLineEdit>(&form, "rowEdit")->setText(QStringLiteral("11"));
  prompt_.AnswerMessage(u'O');
  // 11 rows is over the maximum of 10, so the exit check fails and shows its message.
  EXPECT_FALSE(form.RowBoxExit());
  EXPECT_EQ(Messages(), QStringList{"Max Rows exceeded - Try again"});
  Child<QLineEdit>(&form, "rowEdit")->setText(QStringLiteral(" 10"));
  // A leading space is accepted, and 10 is exactly the maximum.
  EXPECT_TRUE(form.RowBoxExit());
  Child<QLineEdit>(&form, "columnEdit")->setText(QStringLiteral("4"));
  // 4 columns is over the large size's 3.
  EXPECT_FALSE(form.ColumnBoxExit());

  if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  const QString pdf = Path(QStringLiteral("return.pdf"));
  PrintTo(pdf);
  Child<QLineEdit>(&form, "columnEdit")->setText(QStringLiteral("3"));
  // Four labels from row 10, column 3: the first fills the last position of sheet 1, and the other
  // three go to sheet 2.
  Child<QLineEdit>(&form, "countEdit")->setText(QStringLiteral("4"));
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  std::vector<test::PdfPage> pages;
  int on_page[3] = {};
  for (const test::PdfWord& w : test::ReadPdfWords(pdf, &pages))
    if (w.text == QStringLiteral("Sam")) ++on_page[std::min(w.page, 2)];
  EXPECT_EQ(on_page[1], 1);  // row 10, column 3: the last position of sheet 1
  EXPECT_EQ(on_page[2], 3);
}

TEST_F(LabelScreensTest, JudgeListButtonsAndCount) {
  TJudgeLabelsForm form(dm_);
  form.show();
  QListWidget* list = form.List();
  ASSERT_EQ(list->count(), 2);
  // Pemberton comes before Vance in the list, with the judge number in brackets at the end.
  EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Pemberton, Harold")));
  EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("[2]")));
  EXPECT_EQ(Text(&form, "selectedLabel"), QStringLiteral("Selected records = 0"));
  list->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Text(&form, "selectedLabel"), QStringLiteral("Selected records = 1"));
  // Select Opposite flips every item, so the count stays at 1.
  QTest::mouseClick(Child<QPushButton>(&form, "selectOppositeButton"), Qt::LeftButton);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Text(&form, "selectedLabel"), QStringLiteral("Selected records = 1"));
  QPushButton* all = Child<QPushButton>(&form, "selectAllButton");
  QTest::mouseClick(all, Qt::LeftButton);
  // The same button selects all, then deselects all, and its caption follows.
  EXPECT_EQ(all->text(), QStringLiteral("De-Select All"));
  EXPECT_EQ(Text(&form, "selectedLabel"), QStringLiteral("Selected records = 2"));
  QTest::mouseClick(all, Qt::LeftButton);
  EXPECT_EQ(all->text(), QStringLiteral("Select All"));
  EXPECT_EQ(Text(&form, "selectedLabel"), QStringLiteral("Selected records = 0"));
  EXPECT_EQ(Child<QPushButton>(&form, "cancelButton")->text(), QStringLiteral("Close"));
}

TEST_F(LabelScreensTest, ArmbandsNeedADayThenCountAndSheets) {
  std::vector<test::TestEntry> entries;
  // 31 entries with arms 100 to 130, for a show with two days.
  for (int i = 0; i < 31; ++i) entries.push_back(Entry(std::to_string(100 + i).c_str(), "A", "B"));
  MakeShow(entries, 2);
  dm_.CurrentShow().day_labels = {"Sat", "Sun", "", ""};
  TArmbandLabelsForm form(dm_);
  form.show();
  QListWidget* days = Child<QListWidget>(&form, "dayList");
  ASSERT_EQ(days->count(), 2);
  EXPECT_EQ(days->item(0)->text(), QStringLiteral("Sat entries only"));
  EXPECT_EQ(Text(&form, "stockNote"), QStringLiteral("Avery Labels #  5160 or similiar selected"));
  // Begin refuses until a day is chosen, and shows a plain message.
  EXPECT_FALSE(form.BeginClick());
  EXPECT_EQ(PlainMessages(), QStringList{"You need to Select a Day!"});
  days->setCurrentRow(0);
  ASSERT_TRUE(form.BeginClick());
  EXPECT_EQ(Text(&form, "countLabel"), QStringLiteral("31  Records"));
  EXPECT_EQ(Text(&form, "sheetsLabel"),
            QStringLiteral("You will need  2 sheets of labels\nThe last sheet will use 1 label"));
  Child<QRadioButton>(&form, "shippingSize")->setChecked(true);
  EXPECT_EQ(Text(&form, "stockNote"), QStringLiteral("Avery Labels #  5163 or similiar selected"));
  EXPECT_EQ(Text(&form, "sheetsLabel"),
            QStringLiteral("You will need  4 sheets of labels\nThe last sheet will use 1 label"));
  EXPECT_NO_THROW(Child<QToolButton>(&form, "startButton10"));
  // With 10 labels per sheet the start grid has buttons 1 to 10 only.
  EXPECT_THROW(Child<QToolButton>(&form, "startButton11"), std::runtime_error);
  days->setCurrentRow(1);
  ASSERT_TRUE(form.BeginClick());
  // Choosing the second day and pressing Begin again recounts, and no entry is counted for it.
  EXPECT_EQ(Text(&form, "countLabel"), QStringLiteral("0  Records"));
}

}  // namespace
}  // namespace bw
