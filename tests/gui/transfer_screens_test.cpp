// The two transfer windows driven as the secretary uses them: select a show and a drive, Go;
// Go, read what the disk holds, Yes. The tables of the running program are open throughout.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "../logic/data_module_fixture.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "transfer/drive_picker_widget.h"
#include "transfer/show_transfer.h"
#include "transfer/transfer_from_disk_form.h"
#include "transfer/transfer_to_disk_form.h"

namespace bw {
namespace {

using test::DataFolderTest;

// Drives the to-disk and from-disk transfer windows against a temporary folder picked as the
// drive. SetUp starts the data module and writes a file under shows/ whose name holds the club,
// show number and date the to-disk window shows. Child reports a missing widget as a test failure
// and returns null. The from-disk tests either write the drive first with TransferToDisk, so there
// is a Drevodata folder to read, or leave it empty to get the refusal.
template <typename T = QPushButton>
T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// The name reads as club ABC, show number 00012 (shown as 12) and date 10-05-2002, as the label
// checks confirm.
const QString kShow = QStringLiteral("ABC-00012-10-05-2002.dbf");

class TransferScreensTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(drive_.isValid());
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    QFile show(Path(QStringLiteral("shows/") + kShow));
    ASSERT_TRUE(show.open(QIODevice::WriteOnly));
    show.write("a show table");
  }
  // Saves a picture of the window for a look by eye when BW_SCREENSHOTS names a folder.
  static void Picture(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("BW_SCREENSHOTS");
    if (!folder.isEmpty()) w.grab().save(folder + u'/' + QString::fromLatin1(name) + ".png");
  }

  QTemporaryDir drive_;
  Tdmod dm_;
};

TEST_F(TransferScreensTest, ToDiskSelectShowThenGo) {
  TTransferToDiskForm form(dm_);
  form.show();
  QPushButton* go = Child(&form, "goButton");
  // Go stays disabled until a show has been selected.
  EXPECT_FALSE(go->isEnabled());
  // The file answer is queued before the click that opens the file question.
  prompt_.AnswerFile(Path(QStringLiteral("shows/") + kShow));
  QTest::mouseClick(Child(&form, "selectShowButton"), Qt::LeftButton);
  // The filter's text is in the form of a description and a pattern separated by '|'.
  EXPECT_EQ(prompt_.asked().back().file.filter, QStringLiteral("Show Databases  (*.dbf)|*.dbf"));
  EXPECT_EQ(Child<QLabel>(&form, "clubLabel")->text(), QStringLiteral("Club Name:  ABC"));
  EXPECT_EQ(Child<QLabel>(&form, "numberLabel")->text(), QStringLiteral("Show Number:  12"));
  EXPECT_EQ(Child<QLabel>(&form, "dateLabel")->text(), QStringLiteral("Show Date:  10-05-2002"));
  EXPECT_TRUE(go->isEnabled());
  // Points the drive picker at the temporary folder so nothing is written to a real drive.
  form.Drives()->SetDrive(drive_.path());
  Picture(form, "transfer_to_disk");

  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(go, Qt::LeftButton);
  EXPECT_EQ(Messages().last(), QStringLiteral("All Done!"));
  // The copy goes into a Drevodata folder on the chosen drive, together with the breeds table and
  // a transinfo.txt file.
  const QString folder = drive_.path() + QStringLiteral("/Drevodata/");
  EXPECT_TRUE(QFileInfo::exists(folder + kShow));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("breeds.dbf")));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("transinfo.txt")));
  // The program's own tables stayed open.
  EXPECT_TRUE(dm_.Breeds().Active());
}

TEST_F(TransferScreensTest, FromDiskGoShowsTheShowAndYesReplacesTheOpenTables) {
  const uint32_t breeds = dm_.Breeds().RecordCount();
  ASSERT_GT(breeds, 0u);
  // Answers the "All Done!" message that TransferToDisk shows.
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(TransferToDisk(drive_.path(), Path(QStringLiteral("shows/") + kShow), {}),
            TransferOutcome::kDone);

  TTransferFromDiskForm form(dm_);
  form.show();
  form.Drives()->SetDrive(drive_.path());
  QWidget* panel = Child<QWidget>(&form, "diskPanel");
  // The panel describing the disk stays hidden until Go has read the disk.
  EXPECT_FALSE(panel->isVisible());
  QTest::mouseClick(Child(&form, "goButton"), Qt::LeftButton);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(Child<QLabel>(&form, "clubLabel")->text(), QStringLiteral("Club:  ABC"));
  EXPECT_EQ(Child<QLabel>(&form, "numberLabel")->text(), QStringLiteral("Show #:  12"));
  EXPECT_EQ(Child<QLabel>(&form, "dateLabel")->text(), QStringLiteral("Show Date:  10-05-2002"));
  // Close appears only once Yes has finished.
  EXPECT_FALSE(Child(&form, "closeButton")->isVisible());
  Picture(form, "transfer_from_disk");

  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child(&form, "yesButton"), Qt::LeftButton);
  EXPECT_EQ(Messages().last(), QStringLiteral("All Done!"));
  EXPECT_TRUE(Child(&form, "closeButton")->isVisible());
  // The replaced breeds table is kept as a .BAK file in userdata.
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("userdata/breeds.BAK"))));
  // The tables were closed for the renames and are open again on the new files.
  EXPECT_TRUE(dm_.Breeds().Active());
  EXPECT_TRUE(dm_.Dogs().Active());
  // The disk was written from these same tables, so the record count is unchanged.
  EXPECT_EQ(dm_.Breeds().RecordCount(), breeds);
  EXPECT_EQ(QFileInfo(QString::fromStdString(dm_.Breeds().Path())).fileName(),
            QStringLiteral("breeds.dbf"));
}

TEST_F(TransferScreensTest, FromDiskWithoutAFolderSaysSo) {
  TTransferFromDiskForm form(dm_);
  form.show();
  form.Drives()->SetDrive(drive_.path());
  prompt_.AnswerMessage(u'O');
  QTest::mouseClick(Child(&form, "goButton"), Qt::LeftButton);
  // The empty temporary drive has no Drevodata folder, so Go stops with this message and the panel
  // stays hidden.
  EXPECT_EQ(Messages().last(), QStringLiteral("The DREVODATA folder does not exist!  Aborting"));
  EXPECT_FALSE(Child<QWidget>(&form, "diskPanel")->isVisible());
}

}  // namespace
}  // namespace bw
