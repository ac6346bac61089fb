// Moving a show between data folders through a transfer folder: the copy rule (backups, the
// newer-file question), the refusal of a hostile transinfo.txt and the all-or-nothing copy.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include "data/app_info.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "data_module_fixture.h"
#include "qstring_print.h"
#include "transfer/show_transfer.h"

namespace bw {
namespace {

using test::Snapshot;

// A show table name made of club, show number and date joined by dashes; SplitShowFileName takes
// these three parts apart.
const QString kShow = QStringLiteral("ABC-00012-10-05-2002.dbf");

// A missing file reads as "<missing>" rather than as empty bytes, so a comparison can tell an
// absent file from an empty one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
  // Parent folders are made first because tests write into folders that do not exist yet, such as
  // Drevodata/old/deep.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // A failed ASSERT here only leaves this helper; the calling test keeps running but is marked
  // failed.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// Moves a file's modification time so a receiving file can be made older or newer than its copy on
// the transfer disk; the file must be open for setFileTime to work.
void SetTime(const QString& path, const QDateTime& when) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Relative paths of every file of a transfer, as the sending folder holds them.
std::map<QString, QByteArray> SourceFiles(const QString& tag) {
  // The tag goes into every file's contents, so a later read shows whose copy a file holds, for
  // example "breeds.dbf of A".
  std::map<QString, QByteArray> files;
  files[QStringLiteral("gendefs.ini")] = "[Club1-Info]\r\nClubName=" + tag.toUtf8() + "\r\n";
  files[QStringLiteral("shows/") + kShow] = "show table " + tag.toUtf8();
  for (const QString& name : ToDiskUserdataFiles())
    files[QStringLiteral("userdata/") + name] = name.toUtf8() + " of " + tag.toUtf8();
  return files;
}

class ShowTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Folder A always starts with the full set of files, so every test can send a complete
    // transfer to the drive.
    ASSERT_TRUE(a_.isValid() && b_.isValid() && drive_.isValid());
    for (const auto& [rel, bytes] : SourceFiles(QStringLiteral("A"))) Write(A(rel), bytes);
  }
  // DataPaths keeps its root across calls, so it is reset here to keep one test's data folder from
  // reaching the next.
  void TearDown() override { DataPaths::SetRoot(QString()); }

  QString A(const QString& rel) const { return a_.path() + u'/' + rel; }
  QString B(const QString& rel) const { return b_.path() + u'/' + rel; }
  QString Drive() const { return drive_.path(); }
  QString Folder() const { return drive_.path() + QStringLiteral("/Drevodata/"); }

  TransferOutcome ToDisk() {
    // TransferToDisk reads the show from the data folder set as the root, so the root must be A
    // before the call.
    DataPaths::SetRoot(a_.path());
    return TransferToDisk(Drive(), A(QStringLiteral("shows/") + kShow), {});
  }
  // Go and Yes of From A Disk into folder B.
  TransferOutcome FromDisk(NewerAnswer newer = NewerAnswer::kAsk, const TableHooks& hooks = {}) {
    DataPaths::SetRoot(b_.path());
    // When the transfer folder or its description cannot be read, the transfer stops here without
    // ever calling TransferFromDisk.
    const std::optional<DiskShow> disk = ReadDiskShow(Drive());
    if (!disk) return TransferOutcome::kStopped;
    return TransferFromDisk(*disk, hooks, {}, newer);
  }
  QStringList Messages() const {
    QStringList out;
    // Each prompt's lines are joined with '|' so a message of several lines compares as one
    // string.
    for (const auto& asked : prompt_.asked()) out << asked.lines.join(u'|');
    return out;
  }

  QTemporaryDir a_, b_, drive_;
  // ScriptedPrompt hands out queued answers in order, so each test queues one answer for every
  // prompt it expects, 'O' for an OK message.
  ScriptedPrompt prompt_;
};

TEST_F(ShowTransferTest, RoundTripBringsEveryFileBackByteForByte) {
  prompt_.AnswerMessage(u'O');  // All Done!
  ASSERT_EQ(ToDisk(), TransferOutcome::kDone);
  // transinfo.txt carries the club, show number and date taken from the show file name, plus this
  // program's version, each line ending in CRLF.
  EXPECT_EQ(ReadAll(Folder() + kTransInfoName),
            "ClubName=ABC\r\nShowNumber=00012\r\nShowDate=10-05-2002\r\nProgramVersion=" +
                FileVersion().toUtf8() + "\r\n");
  // Flat copies, nothing else (no temporary names left).
  QStringList expected = {kTransInfoName, QStringLiteral("gendefs.ini"), kShow};
  expected << ToDiskUserdataFiles();
  expected.sort();
  // Hidden files are listed too, so a leftover dot-named temporary copy would make the lists
  // differ.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

  // Into an empty data folder: no question, no backup.
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(FromDisk(), TransferOutcome::kDone);
  for (const auto& [rel, bytes] : SourceFiles(QStringLiteral("A"))) {
    // FindFile is used because the received file may match the expected name only without regard
    // to case.
    const QString target =
        DataPaths::FindFile(QFileInfo(B(rel)).absolutePath() + u'/', QFileInfo(rel).fileName());
    EXPECT_EQ(ReadAll(target), bytes) << rel.toStdString();
    // The modification time travels with the file, for the next newer-file comparison.
    EXPECT_EQ(QFileInfo(target).lastModified(), QFileInfo(A(rel)).lastModified())
        << rel.toStdString();
  }
  EXPECT_TRUE(QDir(B(QStringLiteral("userdata"))).entryList({QStringLiteral("*.BAK")}).isEmpty());
  // One "All Done!" for each direction of the round trip.
  EXPECT_EQ(Messages(), QStringList({QStringLiteral("All Done!"), QStringLiteral("All Done!")}));

  // A second run keeps each replaced file as ".BAK", replacing the backups of the first.
  Write(B(QStringLiteral("userdata/breeds.BAK")), "an old backup");
  // breeds.dbf is made a day older than the disk copy so the newer-file question is not asked; the
  // other files have equal times, which also asks nothing.
  SetTime(B(QStringLiteral("userdata/breeds.dbf")), QDateTime::currentDateTime().addDays(-1));
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(FromDisk(), TransferOutcome::kDone);
  EXPECT_EQ(ReadAll(B(QStringLiteral("userdata/breeds.BAK"))), "breeds.dbf of A");
  EXPECT_EQ(ReadAll(B(QStringLiteral("gendefs.BAK"))), SourceFiles("A")["gendefs.ini"]);
  EXPECT_EQ(ReadAll(B(QStringLiteral("shows/ABC-00012-10-05-2002.BAK"))), "show table A");
  // No intermediate ".bwold" name is left from replacing the old backup.
  EXPECT_FALSE(QFileInfo::exists(B(QStringLiteral("userdata/breeds.BAK.bwold"))));
}

TEST_F(ShowTransferTest, JuniorsAndTheFolderAreFoundWithoutRegardToCase) {
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(ToDisk(), TransferOutcome::kDone);
  // The transfer folder is renamed to upper case to show that ReadDiskShow finds it without regard
  // to case.
  ASSERT_TRUE(QDir().rename(Folder(), Drive() + QStringLiteral("/DREVODATA")));
  Write(B(QStringLiteral("userdata/juniors.dbf")), "juniors of B");
  // Three days older than the disk copy, so it is replaced without the newer-file question.
  SetTime(B(QStringLiteral("userdata/juniors.dbf")), QDateTime::currentDateTime().addDays(-3));
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(FromDisk(), TransferOutcome::kDone);
  // Read back as Juniors.dbf, it replaces the existing juniors.dbf rather than sitting beside it.
  EXPECT_EQ(ReadAll(B(QStringLiteral("userdata/juniors.dbf"))), "juniors.dbf of A");
  EXPECT_FALSE(QFileInfo::exists(B(QStringLiteral("userdata/Juniors.dbf"))));
  EXPECT_EQ(ReadAll(B(QStringLiteral("userdata/juniors.BAK"))), "juniors of B");
}

TEST_F(ShowTransferTest, NewerFileQuestion) {
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(ToDisk(), TransferOutcome::kDone);
  // Two days in the future makes B's breeds.dbf newer than the disk copy, so receiving it asks the
  // newer-file question.
  const QDateTime later = QDateTime::currentDateTime().addDays(2);
  Write(B(QStringLiteral("userdata/breeds.dbf")), "breeds of B");
  SetTime(B(QStringLiteral("userdata/breeds.dbf")), later);

  // No: that file stays as it was and gets no backup; the others come over.
  prompt_.AnswerMessage(u'N');
  // The first queued answer goes to the question, the second to the closing message.
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(FromDisk(), TransferOutcome::kDone);
  // Index 1 because index 0 is the "All Done!" of the send.
  EXPECT_EQ(Messages()[1],
            QStringLiteral("Your current data for  breeds.dbf  is Newer than the one on disk|Copy "
                           "the file ? ||Select  Cancel   to abort further copying of files."));
  EXPECT_EQ(prompt_.asked()[1].buttons, QStringList({QStringLiteral("&Yes"), QStringLiteral("&No"),
                                                     QStringLiteral("&Cancel")}));
  EXPECT_EQ(ReadAll(B(QStringLiteral("userdata/breeds.dbf"))), "breeds of B");
  EXPECT_FALSE(QFileInfo::exists(B(QStringLiteral("userdata/breeds.BAK"))));
  EXPECT_EQ(ReadAll(B(QStringLiteral("userdata/classes.dbf"))), "classes.dbf of A");

  // Cancel: the transfer ends and the data folder is as it was.
  const auto before = Snapshot(b_.path());
  prompt_.AnswerMessage(u'C');
  prompt_.AnswerMessage(u'O');
  // Cancel yields kDeclined, distinct from kStopped, which the error paths return.
  EXPECT_EQ(FromDisk(), TransferOutcome::kDeclined);
  EXPECT_EQ(Messages().last(), QStringLiteral("Aborting Transfer!"));
  EXPECT_EQ(Snapshot(b_.path()), before);

  // Yes: replaced, the newer file kept as its backup. The command line answers without asking.
  prompt_.AnswerMessage(u'O');
  // kYes answers the newer-file question itself; only the closing OK is queued, and no answer is
  // left over afterwards.
  EXPECT_EQ(FromDisk(NewerAnswer::kYes), TransferOutcome::kDone);
  EXPECT_EQ(ReadAll(B(QStringLiteral("userdata/breeds.dbf"))), "breeds.dbf of A");
  EXPECT_EQ(ReadAll(B(QStringLiteral("userdata/breeds.BAK"))), "breeds of B");
  EXPECT_EQ(prompt_.PendingAnswers(), 0u);
}

TEST_F(ShowTransferTest, ToDiskAsksBeforeEmptyingAnOldFolder) {
  // A nested folder and another show's table stand for old data that sending must clear away.
  Write(Folder() + QStringLiteral("old/deep/file.txt"), "x");
  Write(Folder() + QStringLiteral("XYZ-00001-01-01-2001.dbf"), "another show");
  prompt_.AnswerMessage(u'N');
  // With No, nothing is sent and the old folder's contents stay in place.
  EXPECT_EQ(ToDisk(), TransferOutcome::kDeclined);
  EXPECT_EQ(Messages(), QStringList({QStringLiteral(
                            " This disk contains a Drevodata folder.| All data will be DELETED.  "
                            "Continue?")}));
  EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("XYZ-00001-01-01-2001.dbf")));

  prompt_.AnswerMessage(u'Y');
  prompt_.AnswerMessage(u'O');
  // With Yes the whole folder is emptied, subfolders included, before the new show is written.
  EXPECT_EQ(ToDisk(), TransferOutcome::kDone);
  EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("XYZ-00001-01-01-2001.dbf")));
  EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("old")));
  EXPECT_TRUE(QFileInfo::exists(Folder() + kShow));
}

TEST_F(ShowTransferTest, MissingFolderOrDescriptionStopsWithNothingChanged) {
  prompt_.AnswerMessage(u'O');
  DataPaths::SetRoot(b_.path());
  // First case: the drive holds no Drevodata folder at all.
  EXPECT_FALSE(ReadDiskShow(Drive()));
  EXPECT_EQ(Messages().last(), QStringLiteral("The DREVODATA folder does not exist!  Aborting"));

  // Second case: the folder exists but has no transinfo.txt.
  QDir().mkpath(Folder());
  prompt_.AnswerMessage(u'O');
  EXPECT_FALSE(ReadDiskShow(Drive()));
  EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("File not found: ")));
}

TEST_F(ShowTransferTest, VersionNoticeAndTheCutsOfReadingBack) {
  // The values are longer than their fields: the club is cut to six characters, the show number
  // "000123" to five ("00012", value 12), and the date to ten with '/' turned into '-'.
  Write(
      Folder() + kTransInfoName,
      "ClubName=LONGCLUB\r\nShowNumber=000123\r\nShowDate=10/05/2002xyz\r\nProgramVersion=9.9\r\n");
  DataPaths::SetRoot(b_.path());
  const std::optional<DiskShow> disk = ReadDiskShow(Drive());
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->info.parts, (ShowNameParts{QStringLiteral("LONGCL"), QStringLiteral("00012"),
                                             QStringLiteral("10-05-2002")}));
  EXPECT_EQ(disk->show_number, 12);
  // The only prompt is the version notice; a different version does not stop ReadDiskShow.
  ASSERT_EQ(prompt_.asked().size(), 1u);
  EXPECT_EQ(prompt_.asked().front().lines,
            QStringList({QStringLiteral("The Program Versions are not the same!  "),
                         QStringLiteral("You may need to update the EXE"), QString(),
                         QStringLiteral("Your Program Version is  ") + FileVersion(),
                         QStringLiteral("The datafiles were created with Version  9.9")}));
}

// transinfo.txt comes from another machine: nothing it says may lead outside shows/.
TEST_F(ShowTransferTest, HostileDescriptionIsRefusedAndNothingCopied) {
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(ToDisk(), TransferOutcome::kDone);
  Write(B(QStringLiteral("userdata/breeds.dbf")), "breeds of B");
  const auto before = Snapshot(b_.path());
  // Each row puts a path separator, "..", a tab, a control character, a leading "~" or an empty
  // part into one of the three parts that build the show file name.
  const struct {
    const char* club;
    const char* number;
    const char* date;
  } cases[] = {
      {"..", "00012", "10-05-2002"},
      {"../..", "1", "x"},
      {"/etc", "1", "x"},
      {"ABC", "..", "x"},
      {"ABC", "1", "../../../x"},
      {"ABC", "1", "a\\b"},
      {"A\tB", "1", "x"},
      {"ABC", "1",
       "x\x01"
       "y"},
      {"", "1", "x"},
      {"ABC", "1", ""},
      {"ABC", "..\\.", "x"},
      {"~root", "1", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.club) + " " + c.number + " " + c.date);
    // Only transinfo.txt is rewritten for each row; the files sent at the start stay on the drive.
    Write(Folder() + kTransInfoName, QByteArray("ClubName=") + c.club +
                                         "\r\nShowNumber=" + c.number + "\r\nShowDate=" + c.date +
                                         "\r\nProgramVersion=" + FileVersion().toUtf8() + "\r\n");
    prompt_.AnswerMessage(u'O');
    EXPECT_EQ(FromDisk(), TransferOutcome::kStopped) << c.club << " " << c.number << " " << c.date;
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("The transfer folder cannot be used:")))
        << Messages().last().toStdString();
    EXPECT_TRUE(Messages().last().endsWith(QStringLiteral("Nothing was copied.")));
    // B is compared with the snapshot taken after writing its own breeds.dbf, so nothing may have
    // been added, replaced or backed up.
    EXPECT_EQ(Snapshot(b_.path()), before) << c.club;
  }
  // A DiskShow made by hand is checked again.
  DiskShow forged;
  forged.folder = Folder();
  forged.info.parts = {QStringLiteral("../x"), QStringLiteral("1"), QStringLiteral("d")};
  prompt_.AnswerMessage(u'O');
  EXPECT_EQ(TransferFromDisk(forged, {}, {}), TransferOutcome::kStopped);
  EXPECT_EQ(Snapshot(b_.path()), before);
  // A slash in the date is what the sending machine's date format gives: it becomes "-".
  Write(Folder() + kTransInfoName, "ClubName=ABC\r\nShowNumber=1\r\nShowDate=10/05/2002\r\n");
  const std::optional<DiskShow> fine = ReadDiskShow(Drive());
  ASSERT_TRUE(fine);
  // The number "1" is kept as written, with no zero padding added.
  EXPECT_EQ(ShowFileName(fine->info.parts), QStringLiteral("ABC-1-10-05-2002.dbf"));
}

TEST_F(ShowTransferTest, ShowNumberThatIsNotANumberStops) {
  QDir().mkpath(Folder());
  // "12a" passes the name checks but is not a whole number, so reading the description fails.
  Write(Folder() + kTransInfoName, "ClubName=ABC\r\nShowNumber=12a\r\nShowDate=10-05-2002\r\n");
  DataPaths::SetRoot(b_.path());
  prompt_.AnswerMessage(u'O');
  EXPECT_FALSE(ReadDiskShow(Drive()));
  EXPECT_EQ(Messages().last(),
            QStringLiteral("The show number [12a] on the disk is not a whole number.|Nothing was "
                           "copied."));
}

TEST_F(ShowTransferTest, OpenShowIsNeverReplaced) {
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(ToDisk(), TransferOutcome::kDone);
  Write(B(QStringLiteral("shows/") + kShow), "open show of B");
  // Older than the disk copy, so no newer-file question comes before the backup step fails.
  SetTime(B(QStringLiteral("shows/") + kShow), QDateTime::currentDateTime().addDays(-5));
  const auto before = Snapshot(b_.path());
  int released = 0;
  TableHooks hooks;
  // open_show_path names the receiving show table as the one open in the program, which is why its
  // backup cannot be made.
  hooks.open_show_path = B(QStringLiteral("shows/") + kShow);
  hooks.release = [&] { ++released; };
  prompt_.AnswerMessage(u'O');
  EXPECT_EQ(FromDisk(NewerAnswer::kAsk, hooks), TransferOutcome::kStopped);
  EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("Unable to create backup file [") +
                                           B(QStringLiteral("shows/ABC-00012-10-05-2002.BAK")) +
                                           QStringLiteral("].")));
  EXPECT_EQ(Snapshot(b_.path()), before);
  // The transfer stops before the tables are released, so release is never called.
  EXPECT_EQ(released, 0);
}

TEST_F(ShowTransferTest, TablesAreReleasedAroundTheRenamesOnly) {
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(ToDisk(), TransferOutcome::kDone);
  QStringList calls;
  TableHooks hooks;
  // Release runs once, after every copy is made under a ".bwtransfer-<name>.part" name and before
  // any final name exists.
  hooks.release = [&] {
    // Every copy is made before the tables are let go.
    calls << QStringLiteral("release");
    EXPECT_FALSE(QFileInfo::exists(B(QStringLiteral("userdata/breeds.dbf"))));
    EXPECT_TRUE(QFileInfo::exists(B(QStringLiteral("userdata/.bwtransfer-breeds.dbf.part"))));
  };
  // Reopen runs after the renames, when the final files are in place.
  hooks.reopen = [&] {
    calls << QStringLiteral("reopen");
    EXPECT_TRUE(QFileInfo::exists(B(QStringLiteral("userdata/breeds.dbf"))));
  };
  prompt_.AnswerMessage(u'O');
  EXPECT_EQ(FromDisk(NewerAnswer::kAsk, hooks), TransferOutcome::kDone);
  EXPECT_EQ(calls, QStringList({QStringLiteral("release"), QStringLiteral("reopen")}));
}

// A full disk part-way through the copies leaves the receiving data folder exactly as it was.
// Needs a small file system: a tmpfs mounted for the test (root only).
TEST_F(ShowTransferTest, FullDiskLeavesTheDataFolderUnchanged) {
  // A 256 KiB tmpfs gives a file system that a single larger table will overflow.
  QTemporaryDir mount_point;
  ASSERT_TRUE(mount_point.isValid());
  QProcess mount;
  mount.start(QStringLiteral("mount"),
              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
               QStringLiteral("size=256k"), QStringLiteral("tmpfs"), mount_point.path()});
  // The test is skipped, not failed, where mount is refused, such as when not running as root.
  if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
      mount.exitCode() != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights): "
                 << mount.readAllStandardError().toStdString();
  // Its destructor unmounts on every way out of the test once the mount succeeded, including
  // failed ASSERTs; being declared after mount_point, it runs before that folder is removed.
  struct Unmount {
    QString path;
    ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
  } unmount{mount_point.path()};

  // The receiving data folder on the small file system, with its own older files.
  const QString root = mount_point.path() + QStringLiteral("/data");
  for (const auto& [rel, bytes] : SourceFiles(QStringLiteral("B"))) {
    Write(root + u'/' + rel, bytes);
    // Ten days older than the disk copies, so no newer-file question comes up before the copy
    // fails.
    SetTime(root + u'/' + rel, QDateTime::currentDateTime().addDays(-10));
  }
  // One table on the disk too big for what is left.
  Write(A(QStringLiteral("userdata/points.dbf")), QByteArray(300 * 1024, 'p'));
  prompt_.AnswerMessage(u'O');
  ASSERT_EQ(ToDisk(), TransferOutcome::kDone);

  const auto before = Snapshot(root);
  DataPaths::SetRoot(root);
  std::optional<DiskShow> disk = ReadDiskShow(Drive());
  ASSERT_TRUE(disk);
  int released = 0;
  TableHooks hooks;
  hooks.release = [&] { ++released; };
  prompt_.AnswerMessage(u'O');
  EXPECT_EQ(TransferFromDisk(*disk, hooks, {}), TransferOutcome::kStopped);
  EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("Could not copy file|points.dbf: ")))
      << Messages().last().toStdString();
  EXPECT_TRUE(
      Messages().last().endsWith(QStringLiteral("Nothing in the data folder was changed.")));
  // The partial copies are removed, so the data folder matches its snapshot byte for byte.
  EXPECT_EQ(Snapshot(root), before);
  // The failure comes in the copy phase, before the tables would be released.
  EXPECT_EQ(released, 0);
}

TEST(ShowFileNameParts, SplitAndNumber) {
  // A full path is accepted; only the file name is split into club, number and date.
  EXPECT_EQ(SplitShowFileName(QStringLiteral("/x/shows/ABC-00012-10-05-2002.dbf")),
            (ShowNameParts{QStringLiteral("ABC"), QStringLiteral("00012"),
                           QStringLiteral("10-05-2002")}));
  // A name without the three dash-separated parts gives no result.
  EXPECT_FALSE(SplitShowFileName(QStringLiteral("placeholder.dbf")));
  EXPECT_EQ(ShowNumberValue(QStringLiteral("00012")), 12);
  // Trailing letters and the empty string are not whole numbers, so ShowNumberValue returns no
  // value for either.
  EXPECT_FALSE(ShowNumberValue(QStringLiteral("12a")));
  EXPECT_FALSE(ShowNumberValue(QStringLiteral("")));
}

}  // namespace
}  // namespace bw
