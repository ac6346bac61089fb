// `benchwick-cli mailing --process-show` over the demo show.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qstring_print.h"

namespace {

struct CliResult {
  int code = -1;
  QString out, err;
};

// Unlike the listing tests, a timeout is not reported here. The status check that follows catches
// it.
CliResult Cli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(BW_CLI), args);
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

// Gives the SHA-256 of the whole file, or an empty array when it cannot be opened. That lets the
// check below also prove the list file exists.
QByteArray Hash(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly)
             ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
             : QByteArray();
}

TEST(CliMailing, ProcessShowTwiceGivesTheSameList) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(Cli({"init", "--data", dir.path(), "--demo"}).code, 0);
  const QStringList shows = QDir(dir.path() + QStringLiteral("/shows")).entryList({"*.dbf"});
  ASSERT_EQ(shows.size(), 1);
  // The same arguments are run three times, the last with --again added.
  const QStringList run = {"mailing",   "--data",         dir.path(),   "--list",
                           "Dachshund", "--process-show", shows.first()};
  const CliResult first = Cli(run);
  ASSERT_EQ(first.code, 0) << first.err.toStdString();
  EXPECT_TRUE(first.out.contains(QStringLiteral("owners added"))) << first.out.toStdString();
  const QString list = dir.path() + QStringLiteral("/maildata/Dachshund.dbf");
  const QByteArray hash = Hash(list);
  ASSERT_FALSE(hash.isEmpty());

  // Already processed: declined without --again, the list unchanged.
  const CliResult second = Cli(run);
  EXPECT_EQ(second.code, 1);
  EXPECT_TRUE(second.err.contains(QStringLiteral("That show has already been processed.")));
  // Same hash, so the declined run left every byte of the list as it was.
  EXPECT_EQ(Hash(list), hash);

  // With --again every owner gets the show number a second time.
  const CliResult third = Cli(run + QStringList{"--again"});
  EXPECT_EQ(third.code, 0) << third.err.toStdString();
  const CliResult dump = Cli({"table", "dump", list});
  ASSERT_EQ(dump.code, 0);
  // Drops empty lines and the first line of the dump, then checks each remaining row.
  const QStringList rows = dump.out.split(u'\n', Qt::SkipEmptyParts).mid(1);
  ASSERT_FALSE(rows.isEmpty());
  // The show number now appears twice in a field, quoted or unquoted, so both forms are accepted.
  for (const QString& row : rows)
    EXPECT_TRUE(row.contains(QStringLiteral(",\"1, 1\",")) ||
                row.contains(QStringLiteral(",1, 1,")))
        << row.toStdString();

  // A list name that climbs out of the maildata folder is refused with status 1.
  EXPECT_EQ(
      Cli({"mailing", "--data", dir.path(), "--list", "../evil", "--process-show", shows.first()})
          .code,
      1);
  // --list with no value is a usage error, status 2.
  EXPECT_EQ(Cli({"mailing", "--list"}).code, 2);
}

}  // namespace
