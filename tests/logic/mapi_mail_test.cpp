// The mail hand-off: what reaches xdg-email (through a stub that records its arguments), what
// is refused before anything runs, and how the client's failures come back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "communication/mapi_mail.h"
#include "mail_stub.h"
#include "qstring_print.h"

namespace bw::test {
namespace {

// Each listed code is paired with the exact text MapiErrorText must return. Codes 7, 0 and 27 have
// no text of their own, so they must fall back to "Unknown Error Code: " followed by the number.
TEST(MapiErrorText, CodesAndUnknownOnes) {
  const std::pair<int, const char*> cases[] = {
      {1, "User cancelled request"}, {2, "General MAPI failure"},  {11, "Attachment not found"},
      {18, "Text too large."},       {25, "Invalid recipients"},   {26, "Not supported"},
      {7, "Unknown Error Code: 7"},  {0, "Unknown Error Code: 0"}, {27, "Unknown Error Code: 27"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(MapiErrorText(code), QString::fromUtf8(text));
}

TEST(MailRecipients, PrefixesMarkCopies) {
  using K = MailRecipient::Kind;
  const QList<MailRecipient> got = ParseRecipients({"ann@x.org", " cc: bob@x.org", "BCC:carl@x.org",
                                                    "Cc:dee@x.org", "", "  ", "bcc  eve@x.org"});
  const QList<MailRecipient> want = {{K::kTo, "ann@x.org"},
                                     {K::kCc, "bob@x.org"},
                                     {K::kBcc, "carl@x.org"},
                                     {K::kCc, "dee@x.org"},
                                     {K::kTo, "bcc  eve@x.org"}};
  EXPECT_EQ(got, want);
}

// Each test gets its own temporary directory for attachment files. SetUp stops the test if that
// directory could not be made.
class MailTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(files_.isValid()); }
  // Writes `content` (one byte, "x", by default) to `name` inside the temporary directory and
  // returns the full path. A failed open is a non-fatal failure, and the path is still returned.
  QString File(const QString& name, const QByteArray& content = "x") {
    const QString path = files_.path() + u'/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  QTemporaryDir files_;
};

// The expected order is "--utf8", the subject, and the body with each CRLF turned into LF. Then
// come each "--attach" and path, then "--cc" and "--bcc" pairs with their prefixes stripped. Plain
// recipients come last, in input order. The shell characters in the body arrive unchanged.
TEST_F(MailTest, EverythingReachesTheClientAsSeparateArguments) {
  MailStub stub;
  // The space in the file name checks that the path reaches the client as one argument.
  const QString report = File(QStringLiteral("entries report.pdf"));
  TMAPIMail mail;
  mail.Subject = QStringLiteral("Entry Confirmation - Test Club");
  mail.Body = QStringLiteral("Line one\r\n  Line two; $HOME `id`\r\n");
  mail.SenderName = QStringLiteral("Sam Secretary");
  mail.SenderAddress = QStringLiteral("sam@club.org");
  mail.Recipients = {"Ann Owner<ann@x.org>", "CC:bob@x.org", "bcc:carl@x.org", "dee@x.org"};
  mail.Attachments = {report};
  ASSERT_TRUE(mail.Send()) << mail.FailureDetail().toStdString();
  EXPECT_EQ(mail.ErrorCode(), 0);
  const QStringList want = {"--utf8",
                            "--subject",
                            "Entry Confirmation - Test Club",
                            "--body",
                            "Line one\n  Line two; $HOME `id`\n",
                            "--attach",
                            report,
                            "--cc",
                            "bob@x.org",
                            "--bcc",
                            "carl@x.org",
                            "Ann Owner<ann@x.org>",
                            "dee@x.org"};
  EXPECT_EQ(stub.Arguments(), want);
  // LastArguments must report exactly what the client received.
  EXPECT_EQ(mail.LastArguments(), want);
}

TEST_F(MailTest, RelativeAttachmentGoesAsAnAbsolutePath) {
  MailStub stub;
  // The leading dash makes this name look like an option to the client.
  File(QStringLiteral("-help.txt"));
  const QString old = QDir::currentPath();
  // The relative name is resolved against the current directory, so the test moves into the
  // fixture directory. It moves back before any assertion that could end the test early.
  ASSERT_TRUE(QDir::setCurrent(files_.path()));
  TMAPIMail mail;
  mail.Recipients = {"ann@x.org"};
  mail.Attachments = {"-help.txt"};
  const bool sent = mail.Send();
  QDir::setCurrent(old);
  ASSERT_TRUE(sent) << mail.FailureDetail().toStdString();
  const QStringList args = stub.Arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--attach"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(args.value(at + 1), QFileInfo(files_.path() + "/-help.txt").absoluteFilePath());
}

TEST_F(MailTest, SubjectLineBreaksBecomeBlanks) {
  MailStub stub;
  TMAPIMail mail;
  mail.Subject = QStringLiteral("Entry\r\nBcc: x@y.org\nConfirmation");
  mail.Recipients = {"ann@x.org"};
  ASSERT_TRUE(mail.Send());
  // Index 2 is the subject value, after "--utf8" and "--subject". Each CR, LF or CRLF becomes one
  // blank, so the injected "Bcc:" text stays inside the subject.
  EXPECT_EQ(stub.Arguments().value(2), QStringLiteral("Entry Bcc: x@y.org Confirmation"));
}

TEST_F(MailTest, HostileOrUnusableRecipientsAreRefusedBeforeAnythingRuns) {
  // The cases are line breaks in an address, values starting with a dash (also after a CC or BCC
  // prefix), a mailto URL with its own query, a name without an address, and lists with no usable
  // recipient.
  const QStringList cases[] = {
      {"a@b.org\nBcc: x@y.org"},
      {"a@b.org\rBcc: x@y.org"},
      {"--help"},
      {"-x@y.org"},
      {"--bcc=x@y.org"},
      {"CC:--help"},
      {"BCC:-q@x.org"},
      {"ann@x.org", "cc:a@b.org\nTo: evil@x.org"},
      {"mailto:x@y.org?bcc=z@w.org"},
      {"Ann Owner"},
      {},
      {"", "  "},
  };
  for (const QStringList& recipients : cases) {
    // A fresh stub per case means Ran reflects only this case.
    MailStub stub;
    TMAPIMail mail;
    mail.Subject = QStringLiteral("Entry Confirmation");
    mail.Recipients = recipients;
    EXPECT_FALSE(mail.Send()) << recipients.join(u'|').toStdString();
    EXPECT_EQ(mail.ErrorCode(), kMapiInvalidRecipients) << recipients.join(u'|').toStdString();
    EXPECT_EQ(mail.ErrorText(), QStringLiteral("Invalid recipients"));
    EXPECT_FALSE(mail.FailureDetail().isEmpty());
    // The stub never runs and LastArguments stays empty, which shows the recipients are checked
    // before any process starts.
    EXPECT_FALSE(stub.Ran()) << recipients.join(u'|').toStdString();
    EXPECT_TRUE(mail.LastArguments().isEmpty());
  }
}

TEST_F(MailTest, TextThatXdgEmailWouldTakeAsACommandIsRefused) {
  // A subject or body that is exactly an option must fail with kMapiInvalidMessage. The last case
  // shows that an empty body does not stop the subject check.
  for (const auto& [subject, body] :
       {std::pair{"--help", "text"}, std::pair{"Hello", "--version"}, std::pair{"--manual", ""}}) {
    MailStub stub;
    TMAPIMail mail;
    mail.Subject = QString::fromUtf8(subject);
    mail.Body = QString::fromUtf8(body);
    mail.Recipients = {"ann@x.org"};
    EXPECT_FALSE(mail.Send()) << subject << " / " << body;
    EXPECT_EQ(mail.ErrorCode(), kMapiInvalidMessage);
    EXPECT_FALSE(stub.Ran());
  }
}

// The attachment check must fail before the client is started.
TEST_F(MailTest, MissingAttachmentIsRefused) {
  MailStub stub;
  TMAPIMail mail;
  mail.Recipients = {"ann@x.org"};
  mail.Attachments = {files_.path() + QStringLiteral("/not-there.pdf")};
  EXPECT_FALSE(mail.Send());
  EXPECT_EQ(mail.ErrorCode(), kMapiAttachmentNotFound);
  EXPECT_EQ(mail.ErrorText(), QStringLiteral("Attachment not found"));
  EXPECT_FALSE(stub.Ran());
}

// Each stub exit status must map to an error code and a phrase in FailureDetail. Statuses 1 and 4
// both map to kMapiFailure. The stub's own message must also appear in FailureDetail.
TEST_F(MailTest, ClientFailuresComeBackWithTheirCodeAndMessage) {
  struct Case {
    int exit_status;
    int code;
    const char* detail;
  };
  const Case cases[] = {
      {3, kMapiNoClient, "No mail program is set up"},
      {4, kMapiFailure, "did not take the message"},
      {1, kMapiFailure, "did not take the message"},
      {2, kMapiAttachmentNotFound, "attachment was not found"},
      {5, kMapiAttachmentOpenFailure, "could not be read"},
  };
  for (const Case& c : cases) {
    MailStub stub(c.exit_status, "xdg-email: stub says no");
    TMAPIMail mail;
    mail.Subject = QStringLiteral("Entry Confirmation");
    mail.Recipients = {"ann@x.org"};
    EXPECT_FALSE(mail.Send()) << c.exit_status;
    EXPECT_TRUE(stub.Ran());
    EXPECT_EQ(mail.ErrorCode(), c.code) << c.exit_status;
    EXPECT_TRUE(mail.FailureDetail().contains(QString::fromUtf8(c.detail)))
        << mail.FailureDetail().toStdString();
    EXPECT_TRUE(mail.FailureDetail().contains(QStringLiteral("stub says no")))
        << mail.FailureDetail().toStdString();
  }
}

// There is no stub, and the program name cannot be found, so starting the client fails. This must
// be reported as kMapiNoClient rather than as a general failure.
TEST_F(MailTest, NoHandOffProgramIsReportedClearly) {
  TMAPIMail mail;
  mail.Program = QStringLiteral("benchwick-no-such-mail-program");
  mail.Recipients = {"ann@x.org"};
  EXPECT_FALSE(mail.Send());
  EXPECT_EQ(mail.ErrorCode(), kMapiNoClient);
  EXPECT_TRUE(mail.FailureDetail().contains(QStringLiteral("was not found")));
}

TEST_F(MailTest, AClientStillRunningCountsAsHandedOver) {
  // A client started in the foreground keeps xdg-email waiting until its window closes.
  MailStub stub;
  // The script sleeps far longer than HandOffWaitMs. Send must succeed once the 100 ms wait ends
  // with the process still running.
  const QString slow = File(QStringLiteral("slow-xdg-email"), "#!/bin/sh\nsleep 30\n");
  // The owner needs execute permission for the script to start as a program.
  QFile::setPermissions(slow, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  TMAPIMail mail;
  mail.Program = slow;
  mail.HandOffWaitMs = 100;
  mail.Recipients = {"ann@x.org"};
  EXPECT_TRUE(mail.Send());
  EXPECT_EQ(mail.ErrorCode(), 0);
}

// The real xdg-email script with a hook that records the mailto address it builds: what the
// hand-off passes is read as data, never as options.
TEST_F(MailTest, RealXdgEmailReadsTheValuesAsData) {
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/xdg-email"))) GTEST_SKIP() << "no xdg-utils";
  MailStub stub;
  TMAPIMail mail;
  mail.Program = QStringLiteral("/usr/bin/xdg-email");
  // The subject and body begin with option-like text but are not exactly an option, so Send lets
  // them through. The hook shows them as percent-encoded mailto values, and no bcc field appears.
  mail.Subject = QStringLiteral("--bcc evil@x.org");
  mail.Body = QStringLiteral("--help me\r\nline 2\r\n");
  mail.Recipients = {"Ann Owner<ann@x.org>", "CC:bob@x.org"};
  ASSERT_TRUE(mail.Send()) << mail.FailureDetail().toStdString();
  ASSERT_TRUE(stub.HookRan());
  const QString mailto = stub.HookAddress();
  EXPECT_TRUE(mailto.startsWith(QStringLiteral("mailto:Ann%20Owner%3Cann@x.org%3E?")))
      << mailto.toStdString();
  EXPECT_TRUE(mailto.contains(QStringLiteral("&cc=bob@x.org"))) << mailto.toStdString();
  EXPECT_TRUE(mailto.contains(QStringLiteral("subject=--bcc%20evil@x.org")))
      << mailto.toStdString();
  EXPECT_TRUE(mailto.contains(QStringLiteral("body=--help%20me%0D%0Aline%202")))
      << mailto.toStdString();
  EXPECT_FALSE(mailto.contains(QStringLiteral("bcc="))) << mailto.toStdString();
}

// Why a lone "--help" is refused: the real script answers it with its usage and success,
// wherever it stands, and hands nothing on.
TEST_F(MailTest, RealXdgEmailTakesALoneHelpAnywhereAsItsCommand) {
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/xdg-email"))) GTEST_SKIP() << "no xdg-utils";
  MailStub stub;
  QProcess p;
  // The real script is run directly with "--help" as the subject value. Exit code 0 with no hook
  // run shows that the message was dropped.
  p.start(QStringLiteral("/usr/bin/xdg-email"), {"--subject", "--help", "ann@x.org"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_FALSE(stub.HookRan());
  // And Send refuses it before the script can swallow the message.
  TMAPIMail mail;
  mail.Program = QStringLiteral("/usr/bin/xdg-email");
  mail.Subject = QStringLiteral("--help");
  mail.Recipients = {"ann@x.org"};
  EXPECT_FALSE(mail.Send());
  EXPECT_FALSE(stub.HookRan());
}

}  // namespace
}  // namespace bw::test
