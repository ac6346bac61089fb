// A stand-in for xdg-email on PATH: a shell script that writes each argument it gets to a log
// (NUL-separated, so line breaks in an argument stay visible), prints a line on stderr and ends
// with the exit status the test chose. Also a stand-in for xdg-email-hook.sh, which the real
// xdg-email calls with the mailto address it built, for tests that run the real script.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bw::test {

class MailStub {
 public:
  // `exit_status` is what the stub ends with; `stderr_line` what it says first.
  explicit MailStub(int exit_status = 0, const QByteArray& stderr_line = {}) {
    EXPECT_TRUE(dir_.isValid());
    old_path_ = qgetenv("PATH");
    Write(QStringLiteral("xdg-email"),
          "#!/bin/sh\n"
          "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" +
              Log().toUtf8() + "\"\n" +
              (stderr_line.isEmpty() ? QByteArray() : "echo '" + stderr_line + "' >&2\n") +
              "exit " + QByteArray::number(exit_status) + "\n");
    Write(QStringLiteral("xdg-email-hook.sh"),
          "#!/bin/sh\nprintf '%s' \"$1\" > \"" + HookLog().toUtf8() + "\"\nexit 0\n");
    qputenv("PATH", dir_.path().toUtf8() + ':' + old_path_);
  }
  ~MailStub() { qputenv("PATH", old_path_); }
  MailStub(const MailStub&) = delete;
  MailStub& operator=(const MailStub&) = delete;

  QString Log() const { return dir_.path() + QStringLiteral("/args.log"); }
  QString HookLog() const { return dir_.path() + QStringLiteral("/hook.log"); }
  QString Folder() const { return dir_.path(); }
  bool Ran() const { return QFile::exists(Log()); }
  bool HookRan() const { return QFile::exists(HookLog()); }

  // The arguments of the stub's last run.
  QStringList Arguments() const {
    QFile f(Log());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    const QList<QByteArray> parts = f.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) out << QString::fromUtf8(parts[i]);
    return out;
  }
  // The mailto address the real xdg-email gave its hook.
  QString HookAddress() const {
    QFile f(HookLog());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  void Reset() const {
    QFile::remove(Log());
    QFile::remove(HookLog());
  }

 private:
  void Write(const QString& name, const QByteArray& script) {
    QFile f(dir_.path() + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  QTemporaryDir dir_;
  QByteArray old_path_;
};

}  // namespace bw::test
