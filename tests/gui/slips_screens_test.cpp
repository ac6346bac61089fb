// The slips window and the confirmation window driven offscreen: the choice and its grid, Find,
// printing from the highlighted entry through a scripted printer dialog, "All Done!", and
// "Send Email" with a stub mail client; pictures for a look by eye (BW_SCREENSHOTS=folder).
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <stdexcept>

#include "../logic/mail_stub.h"
#include "../logic/slips_fixture.h"
#include "communication/entry_confirmation_form.h"
#include "communication/exhibitor_slips_form.h"
#include "output/printer_dialog.h"

namespace bw {
namespace {

// Drives the exhibitor slips window and the confirmation window offscreen over a three-record show
// built in SetUp, checking titles, labels, the selection grid, Find, printing and e-mail. Each
// test queues its scripted answers before the click that raises a message. MessageTexts reads back
// every message shown, one string per message with its lines joined by '|'. Child throws when a
// named widget is missing, so a test stops at once instead of using a null pointer. Shot saves a
// picture only when BW_SCREENSHOTS names a folder.
template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return child;
}

void Shot(QWidget& w, const char* name) {
  const QString folder = qEnvironmentVariable("BW_SCREENSHOTS");
  if (!folder.isEmpty()) w.grab().save(folder + u'/' + QLatin1String(name) + ".png");
}

class SlipsScreensTest : public test::SlipsShowTest {
 protected:
  void SetUp() override {
    SlipsShowTest::SetUp();
    // The first record keeps the fixture's own values, the second is Greta with a padded armband,
    // and the third is Hans, whose owner has an empty e-mail for the refusal test below.
    MakeSlipShow({{},
                  {{"dog", "Greta"}, {"reg", "HP200"}, {"arm", "  102"}},
                  {{"dog", "Hans"},
                   {"reg", "HP300"},
                   {"first", "Bob"},
                   {"last", "Baker"},
                   {"agent", "Pat Handler"},
                   {"email", ""}}});
  }
  // Clears the catalog printer chooser so the PDF chooser set by one test cannot reach a later
  // one.
  void TearDown() override { SetCatalogPrinterChooser({}); }
  QStringList MessageTexts() const {
    QStringList out;
    // Only message prompts are kept, so Find's input question never shows up in the list these
    // tests compare.
    for (const auto& a : prompt_.asked())
      if (a.kind == ScriptedPrompt::Asked::Kind::kMessage) out << a.lines.join(u'|');
    return out;
  }
};

TEST_F(SlipsScreensTest, ChoosingADogPrintsFromTheHighlightedEntry) {
  // The printed PDF is read back through pdftotext, so without that tool the slip's text cannot be
  // checked.
  if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
  TExhSlipsForm form(dm_);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Print Exhibitor Slips"));
  EXPECT_EQ(Child<QLabel>(&form, "clubLabel")->text(),
            QStringLiteral("Club Name: Test Valley Dachshund Club"));
  auto* box = Child<QGroupBox>(&form, "gridBox");
  // The grid box stays hidden until a choice other than the whole show is made.
  EXPECT_FALSE(box->isVisible());
  Shot(form, "slips_all");

  Child<QRadioButton>(&form, "dogRadio")->click();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->title(), QStringLiteral("Select Dog"));
  auto* grid = Child<QTableView>(&form, "slipGrid");
  const QAbstractItemModel* model = grid->model();
  // One grid row per record of the three-record show.
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("reg"));
  EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("HP200"));
  Shot(form, "slips_dog");

  // Highlight Greta's entry and print.
  grid->setCurrentIndex(model->index(1, 0));
  // setCurrentIndex alone does not emit clicked; emitting it moves the show table to that entry,
  // as the reg check that follows shows.
  emit grid->clicked(model->index(1, 0));
  EXPECT_EQ(dm_.TzDbf1().GetFieldTrim("reg"), "HP200");
  const QString pdf = Path(QStringLiteral("window.pdf"));
  // The chooser takes the place of the printer dialog: returning true accepts it, and the printer
  // writes a PDF file instead of going to a device.
  SetCatalogPrinterChooser([pdf](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  // Queued before the click because "All Done!" is shown while the click is being handled.
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child<QPushButton>(&form, "printButton"), Qt::LeftButton);
  EXPECT_EQ(MessageTexts(), QStringList({"All Done!"}));
  const QStringList slips = SlipWords(pdf);
  // A single slip shows the dog choice printed only the highlighted entry, not every entry in the
  // show.
  ASSERT_EQ(slips.size(), 1);
  EXPECT_TRUE(slips[0].contains(QStringLiteral("Dog Info: Greta")));
  // The highlighted entry is current again after the run.
  EXPECT_EQ(dm_.TzDbf1().GetFieldTrim("reg"), "HP200");
}

TEST_F(SlipsScreensTest, FindOnTheOwnerOrder) {
  TExhSlipsForm form(dm_);
  form.show();
  Child<QRadioButton>(&form, "ownerRadio")->click();
  auto* grid = Child<QTableView>(&form, "slipGrid");
  // The answer is lower case with a trailing space, yet it still finds the last name Owner; the
  // failure message below shows the typed text upper-cased.
  prompt_.AnswerInput(QStringLiteral("owner "));
  QTest::mouseClick(Child<QPushButton>(&form, "findButton"), Qt::LeftButton);
  EXPECT_EQ(dm_.TzDbf1().GetFieldTrim("last"), "Owner");
  // The grid's current row follows the found record, which is the second row in owner order.
  EXPECT_EQ(grid->currentIndex().row(), 1);
  prompt_.AnswerInput(QStringLiteral("zz"));
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child<QPushButton>(&form, "findButton"), Qt::LeftButton);
  EXPECT_EQ(MessageTexts(), QStringList({"Could not find Last Name ZZ"}));
  // A failed Find leaves the table on the record it was already on.
  EXPECT_EQ(dm_.TzDbf1().GetFieldTrim("last"), "Owner");
  ASSERT_GE(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked().front().lines, QStringList({"Enter Last Name to find: "}));
}

TEST_F(SlipsScreensTest, AgentLimitEndsWithTheWindow) {
  {
    TExhSlipsForm form(dm_);
    Child<QRadioButton>(&form, "agentRadio")->click();
    EXPECT_EQ(Child<QTableView>(&form, "slipGrid")->model()->rowCount(), 1);
    // The agent choice narrows the shared table with a filter, leaving one grid row for the one
    // entry that has an agent.
    EXPECT_FALSE(dm_.TzDbf1().Filter().empty());
  }
  // Destroying the form removes its filter, so the shared table is not left narrowed for the
  // screens that use it next.
  EXPECT_TRUE(dm_.TzDbf1().Filter().empty());
}

TEST_F(SlipsScreensTest, WindowsStayShutWithoutSecretaryName) {
  IniFile ini = SettingsFile();
  ASSERT_TRUE(ini.Update([](IniDocument& d) {
                   d.RemoveKey(QStringLiteral("SecretaryInfo"), QStringLiteral("Name"));
                 })
                  .ok);
  // One answer for each window's refusal message; the two windows word that message differently.
  prompt_.AnswerMessage(u'O');
  prompt_.AnswerMessage(u'O');
  // Execute returns Rejected without showing the window when the secretary's name is missing.
  EXPECT_EQ(TExhSlipsForm::Execute(dm_, nullptr), QDialog::Rejected);
  EXPECT_EQ(TViewConfirmationForm::Execute(dm_, nullptr), QDialog::Rejected);
  EXPECT_EQ(MessageTexts(),
            QStringList({"Enter Club Info and/or Secretary Info under Tools first",
                         "Enter Club Info and Secretary Info under Options first"}));
}

TEST_F(SlipsScreensTest, ConfirmationWindowSendsTheEditedText) {
  test::MailStub stub;
  // The confirmation is built from the current record, so record 1 is made current first.
  dm_.TzDbf1().Go(1);
  TViewConfirmationForm form(dm_);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("View Exhibitor Confirmation for Current Dog"));
  QTextEdit* edit = form.TextEdit();
  EXPECT_TRUE(edit->toPlainText().startsWith(
      QStringLiteral("Entry Confirmation - Test Valley Dachshund Club   June 7, 2025")));
  Shot(form, "confirmation");
  // An edit made in the window goes into the message.
  QTextCursor cursor(edit->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral("PS: see you there   "));
  QTest::mouseClick(Child<QPushButton>(&form, "sendEmailButton"), Qt::LeftButton);
  // A successful hand-off shows no message; any message that does appear is printed with the
  // failure.
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'/').toStdString();
  const QStringList args = stub.Arguments();
  ASSERT_FALSE(args.isEmpty());
  EXPECT_EQ(args.last(), QStringLiteral("Ann Owner<ann@x.org>"));
  // Argument 4 holds the body: the edit is appended with its trailing spaces trimmed and a newline
  // added.
  EXPECT_TRUE(args.value(4).endsWith(QStringLiteral("sam@club.orgPS: see you there\n")))
      << args.value(4).toStdString();
}

TEST_F(SlipsScreensTest, ConfirmationWindowRefusalsAndClientFailure) {
  // The stub is made to fail, and its error text has to reach the second message.
  test::MailStub stub(4, "xdg-email: mailer crashed");
  dm_.TzDbf1().Go(3);  // Bob has no e-mail address
  {
    TViewConfirmationForm form(dm_);
    prompt_.AnswerMessage(u'O');
    QTest::mouseClick(Child<QPushButton>(&form, "sendEmailButton"), Qt::LeftButton);
  }
  dm_.TzDbf1().Go(1);
  {
    TViewConfirmationForm form(dm_);
    prompt_.AnswerMessage(u'O');
    QTest::mouseClick(Child<QPushButton>(&form, "sendEmailButton"), Qt::LeftButton);
  }
  const QStringList messages = MessageTexts();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0],
            QStringLiteral("There is NO Owner Email Address for this record - aborting"));
  // The '|' shows the message has more than one line: a fixed first line, with the client's error
  // text in a later one.
  EXPECT_TRUE(messages[1].startsWith(
      QStringLiteral("The e-mail could not be handed to your mail program.|")))
      << messages[1].toStdString();
  EXPECT_TRUE(messages[1].contains(QStringLiteral("mailer crashed")));
}

}  // namespace
}  // namespace bw
