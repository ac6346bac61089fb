// `benchwick-cli transfer` between two real data folders through a plain folder standing in for
// the removable drive.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/paths.h"
#include "data_module_fixture.h"
#include "qstring_print.h"
#include "storage/table.h"
#include "transfer/show_transfer.h"

namespace bw {
namespace {

using test::Snapshot;

struct CliRun {
  int code = -1;
  QString err;
};

CliRun Cli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(BW_CLI), args);
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardError())};
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

class CliTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(a_.isValid() && b_.isValid() && drive_.isValid());
    ASSERT_EQ(
        Cli({QStringLiteral("init"), QStringLiteral("--data"), a_.path(), QStringLiteral("--demo")})
            .code,
        0);
    ASSERT_EQ(Cli({QStringLiteral("init"), QStringLiteral("--data"), b_.path()}).code, 0);
    const QStringList shows = QDir(a_.path() + QStringLiteral("/shows")).entryList({"*.dbf"});
    ASSERT_EQ(shows.size(), 1);
    show_ = shows.first();
  }
  // Every file a transfer carries, relative to a data folder, found without regard to case.
  QStringList Carried() const {
    QStringList files = {QStringLiteral("gendefs.ini"), QStringLiteral("shows/") + show_};
    for (const QString& name : ToDiskUserdataFiles())
      if (QFileInfo::exists(DataPaths::FindFile(a_.path() + QStringLiteral("/userdata/"), name)))
        files << QStringLiteral("userdata/") + name;
    return files;
  }
  static QString In(const QTemporaryDir& dir, const QString& rel) {
    const QFileInfo info(dir.path() + u'/' + rel);
    return DataPaths::FindFile(info.absolutePath() + u'/', info.fileName());
  }
  CliRun From(const char* newer) {
    return Cli({QStringLiteral("transfer"), QStringLiteral("from"), QStringLiteral("--data"),
                b_.path(), QStringLiteral("--drive"), drive_.path(),
                QStringLiteral("--replace-newer"), QString::fromLatin1(newer)});
  }

  QTemporaryDir a_, b_, drive_;
  QString show_;
};

TEST_F(CliTransferTest, RoundTripWithBackupsAndTheNewerFileRule) {
  const CliRun to =
      Cli({QStringLiteral("transfer"), QStringLiteral("to"), QStringLiteral("--data"), a_.path(),
           QStringLiteral("--show"), show_, QStringLiteral("--drive"), drive_.path()});
  ASSERT_EQ(to.code, 0) << to.err.toStdString();
  EXPECT_TRUE(to.err.contains(QStringLiteral("All Done!")));

  // B was set up after A: its own starter tables are newer than the disk's. Answered No, they
  // stay, without a backup; what B lacks (the show, the dog master) comes over.
  QByteArray b_breeds = ReadAll(In(b_, QStringLiteral("userdata/breeds.dbf")));
  ASSERT_FALSE(b_breeds.startsWith("<missing"));
  CliRun from = From("no");
  ASSERT_EQ(from.code, 0) << from.err.toStdString();
  EXPECT_EQ(ReadAll(In(b_, QStringLiteral("userdata/breeds.dbf"))), b_breeds);
  EXPECT_FALSE(QFileInfo::exists(b_.path() + QStringLiteral("/userdata/breeds.BAK")));
  EXPECT_EQ(ReadAll(In(b_, QStringLiteral("shows/") + show_)),
            ReadAll(In(a_, QStringLiteral("shows/") + show_)));

  // Answered Yes: every carried file is A's, byte for byte, and B's own are kept as ".BAK".
  from = From("yes");
  ASSERT_EQ(from.code, 0) << from.err.toStdString();
  for (const QString& rel : Carried())
    EXPECT_EQ(ReadAll(In(b_, rel)), ReadAll(In(a_, rel))) << rel.toStdString();
  EXPECT_EQ(ReadAll(b_.path() + QStringLiteral("/userdata/breeds.BAK")), b_breeds);
  // B starts on them: every table opens and its index is rebuilt from the new data.
  const CliRun start = Cli({QStringLiteral("init"), QStringLiteral("--data"), b_.path()});
  EXPECT_EQ(start.code, 0) << start.err.toStdString();
  const CliRun dump = Cli(
      {QStringLiteral("table"), QStringLiteral("dump"), In(b_, QStringLiteral("shows/") + show_)});
  EXPECT_EQ(dump.code, 0) << dump.err.toStdString();
}

TEST_F(CliTransferTest, RefusesAHostileDescriptionAndARunningProgram) {
  ASSERT_EQ(
      Cli({QStringLiteral("transfer"), QStringLiteral("to"), QStringLiteral("--data"), a_.path(),
           QStringLiteral("--show"), show_, QStringLiteral("--drive"), drive_.path()})
          .code,
      0);
  const auto before = Snapshot(b_.path());

  // The tables held by a running program (this test holds breeds.dbf exclusively).
  {
    TTzDbf held("Held");
    held.SetDbfFileName(In(b_, QStringLiteral("userdata/breeds.dbf")).toStdString());
    held.SetExclusive(true);
    ASSERT_TRUE(held.Open());
    const CliRun run = From("yes");
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("close it first"))) << run.err.toStdString();
    held.Close();
  }
  EXPECT_EQ(Snapshot(b_.path()), before);

  QFile info(drive_.path() + QStringLiteral("/Drevodata/transinfo.txt"));
  ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
  info.write("ClubName=../../\r\nShowNumber=1\r\nShowDate=x\r\nProgramVersion=0\r\n");
  info.close();
  const CliRun run = From("yes");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("The transfer folder cannot be used:")))
      << run.err.toStdString();
  EXPECT_EQ(Snapshot(b_.path()), before);

  EXPECT_EQ(Cli({QStringLiteral("transfer"), QStringLiteral("sideways")}).code, 2);
  EXPECT_EQ(Cli({QStringLiteral("transfer"), QStringLiteral("from"), QStringLiteral("--drive"),
                 drive_.path(), QStringLiteral("--replace-newer"), QStringLiteral("maybe")})
                .code,
            2);
}

}  // namespace
}  // namespace bw
