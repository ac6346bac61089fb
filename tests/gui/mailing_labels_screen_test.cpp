// The "Mailing Labels" window over a small mailing list: its count and sheet lines for all
// records and for snail mail only, the start grid, and printing through a scripted printer
// dialog into a PDF read back with pdftotext.
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

#include "../logic/data_module_fixture.h"
#include "../logic/label_pdf.h"
#include "data/data_module.h"
#include "labels/label_start_widget.h"
#include "labels/mailing_labels_form.h"
#include "output/printer_dialog.h"

namespace bw {
namespace {

template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return child;
}

class MailingLabelsScreenTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    ASSERT_TRUE(dm_.Open_MailingList(QStringLiteral("Dachshund")));
    // 32 records, every third with an e-mail address: 22 without.
    TTzDbf& mail = dm_.Mail();
    for (int i = 1; i <= 32; ++i) {
      mail.Append();
      mail.SetFieldText("first", "Pat");
      mail.SetFieldText("last", QStringLiteral("Owner%1").arg(i, 2, 10, QChar(u'0')).toStdString());
      mail.SetFieldText("address", "1 Elm St");
      mail.SetFieldText("city", "Salem");
      mail.SetFieldText("state", "OR");
      mail.SetFieldText("zip", "97301");
      mail.SetFieldText("email", i % 3 == 0 ? "pat@example.org" : "");
      ASSERT_TRUE(mail.Post());
    }
  }
  void TearDown() override {
    SetCatalogPrinterChooser({});
    dm_.Mail().Close();
  }
  Tdmod dm_;
};

TEST_F(MailingLabelsScreenTest, CountsAndSheetLinesForEachChoice) {
  const struct {
    bool snail;
    const char* count;
    const char* sheets;
  } cases[] = {
      {false, "You have  32  records to print",
       "You will need  2 sheets of labels\nThe last sheet will use 2 labels"},
      // One sheet part used: the mailing window shows the last-sheet line all the same.
      {true, "You have  22  records to print",
       "You will need  1 sheet of labels\nThe last sheet will use 22 labels"},
  };
  for (const auto& c : cases) {
    TMailingLabelsForm form(dm_, c.snail);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Mailing Labels"));
    EXPECT_EQ(Child<QLabel>(&form, "countLabel")->text(), QString::fromLatin1(c.count));
    EXPECT_EQ(Child<QLabel>(&form, "sheetsLabel")->text(), QString::fromLatin1(c.sheets));
    EXPECT_TRUE(Child<QPushButton>(&form, "printButton")->isEnabled());
  }
}

TEST_F(MailingLabelsScreenTest, PrintsFromTheChosenButtonThenSaysAllDone) {
  TMailingLabelsForm form(dm_, true);
  form.show();
  QTest::mouseClick(Child<QToolButton>(&form, "startButton14"), Qt::LeftButton);
  EXPECT_EQ(form.StartGrid()->Row(), 5);
  EXPECT_EQ(form.StartGrid()->Column(), 2);
  if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  const QString pdf = Path(QStringLiteral("mailing.pdf"));
  SetCatalogPrinterChooser([pdf](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  EXPECT_EQ(Messages(), QStringList{"All Done!"});
  EXPECT_EQ(form.result(), QDialog::Accepted);
  std::vector<test::PdfPage> pages;
  const std::vector<test::PdfWord> words = test::ReadPdfWords(pdf, &pages);
  // 22 labels from position 14: 17 on the first sheet, 5 on the second.
  ASSERT_EQ(pages.size(), 2u);
  int names = 0, on_second = 0;
  for (const test::PdfWord& w : words) {
    if (!w.text.startsWith(QStringLiteral("Owner"))) continue;
    ++names;
    on_second += w.page == 2 ? 1 : 0;
    // Only the owners without an e-mail address.
    EXPECT_NE(w.text.mid(5).toInt() % 3, 0) << w.text.toStdString();
  }
  EXPECT_EQ(names, 22);
  EXPECT_EQ(on_second, 5);
}

TEST_F(MailingLabelsScreenTest, CancelledPrinterDialogPrintsNothingAndStaysOpen) {
  TMailingLabelsForm form(dm_, false);
  form.show();
  SetCatalogPrinterChooser([](QPrinter&, QWidget*) { return false; });
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace bw
