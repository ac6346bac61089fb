// The mailing list screen over the demo show: the list named after the show's breed, Process A
// Show from the open show, the delete toggle with its count, and the labels' "not yet" message.
#include <QLabel>
#include <QLineEdit>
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

class MailingListScreenTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm_);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    ASSERT_EQ(OpenShowFile(dm_, demo.show_path).outcome, OpenShowOutcome::kOpened);
  }
  Tdmod dm_;
};

TEST_F(MailingListScreenTest, ProcessTheOpenShowThenDeleteAndUndelete) {
  TMailForm form(dm_);
  ASSERT_TRUE(form.OpenForShow());
  form.Refresh();
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Mailing List Database for Dachshund"));
  EXPECT_EQ(Child<QLabel>(&form, "lastShowProcessed")->text(), QStringLiteral("0"));
  auto* grid = Child<QTableView>(&form, "listGrid");
  EXPECT_EQ(grid->model()->rowCount(), 0);

  prompt_.AnswerMessage(u'Y');  // Process the current show?
  prompt_.AnswerMessage(u'O');  // All Done!
  form.ProcessShowClick();
  EXPECT_EQ(Messages().last(), QStringLiteral("All Done!"));
  EXPECT_GT(grid->model()->rowCount(), 5);
  EXPECT_EQ(Child<QLabel>(&form, "lastShowProcessed")->text(), QStringLiteral("1"));
  EXPECT_EQ(Child<QLineEdit>(&form, "lastshowEdit")->text(), QStringLiteral("1"));
  // The show is still open, as it was.
  EXPECT_TRUE(dm_.TzDbf1().Active());

  QPushButton* del = Child(&form, "deleteButton");
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(&form, "deletedCount")->text(), QStringLiteral("1"));
  EXPECT_EQ(del->text(), QStringLiteral("Un&Delete"));
  EXPECT_TRUE(Child<QLabel>(&form, "deletedLabel")->isVisible());
  const QString folder = qEnvironmentVariable("BW_SCREENSHOTS");
  if (!folder.isEmpty()) form.grab().save(folder + QStringLiteral("/mailing_list.png"));
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(&form, "deletedCount")->text(), QStringLiteral("0"));

  // Editing: state and zip go in capitals.
  QTest::mouseClick(Child(&form, "editButton"), Qt::LeftButton);
  EXPECT_FALSE(Child(&form, "findButton")->isEnabled());
  Child<QLineEdit>(&form, "stateEdit")->setText(QStringLiteral("ny"));
  QTest::mouseClick(Child(&form, "saveButton"), Qt::LeftButton);
  EXPECT_EQ(dm_.Mail().GetFieldTrim("state"), "NY");
  EXPECT_TRUE(Child(&form, "findButton")->isEnabled());

  prompt_.AnswerMessage(u'O');
  form.LabelsClick(false);
  EXPECT_TRUE(
      Messages().last().startsWith(QStringLiteral("Mailing labels are not available yet.")));

  // A list of another breed is refused for the open show.
  form.AllBreedClick();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Mailing List Database for AllBreed"));
  prompt_.AnswerMessage(u'Y');
  prompt_.AnswerMessage(u'O');
  form.ProcessShowClick();
  EXPECT_EQ(Messages().last(),
            QStringLiteral("The current Mailing List is NOT VALID for the Current Show -|The "
                           "BREEDS differ - AllBreed vs Dachshund| Aborting Update"));
  dm_.Mail().Close();
}

}  // namespace
}  // namespace bw
