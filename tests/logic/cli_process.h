// Runs benchwick-cli as a user runs it, for the tests of the show commands.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace bw::test {

struct CliRun {
  int status = -1;  // the exit status; -1 when it crashed or did not finish
  QString out, err;
};

// Runs benchwick-cli with `args` and waits for it (two minutes at most).
inline CliRun RunCli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(BW_CLI), args);
  CliRun r;
  if (!p.waitForFinished(120000)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace bw::test
