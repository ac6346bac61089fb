/*
 * Checks a message's recipients, subject, body and attachments, then runs the mail hand-off
 * program with an argument list so the desktop client opens its compose window. Send clears the
 * previous result and reads the recipient lines with ParseRecipients. It refuses anything that
 * RecipientProblem, IsXdgCommandWord or the attachment checks reject, then finds the program,
 * builds the arguments and waits for the run. Every refusal and failure goes through Fail, which
 * stores the code and the sentence that ErrorCode and FailureDetail report; MapiErrorText turns a
 * code into its text.
 */
#include "communication/mapi_mail.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace bw {

// Codes missing from the switch, such as 7 or any negative number, fall to the default, so 7 gives
// "Unknown Error Code: 7".
QString MapiErrorText(int code) {
  switch (code) {
    case 1:
      return QStringLiteral("User cancelled request");
    case 2:
      return QStringLiteral("General MAPI failure");
    case 3:
      return QStringLiteral("Logon failure");
    case 4:
      return QStringLiteral("Disk full");
    case 5:
      return QStringLiteral("Insufficient memory");
    case 6:
      return QStringLiteral("Access denied");
    case 8:
      return QStringLiteral("Too many sessions");
    case 9:
      return QStringLiteral("Too many files open");
    case 10:
      return QStringLiteral("Too many recipients");
    case 11:
      return QStringLiteral("Attachment not found");
    case 12:
      return QStringLiteral("Failed to open attachment");
    case 13:
      return QStringLiteral("Failed to write attachment");
    case 14:
      return QStringLiteral("Unknown recipient");
    case 15:
      return QStringLiteral("Invalid recipient type");
    case 16:
      return QStringLiteral("No messages");
    case 17:
      return QStringLiteral("Invalid message");
    case 18:
      return QStringLiteral("Text too large.");
    case 19:
      return QStringLiteral("Invalid session");
    case 20:
      return QStringLiteral("Type not supported");
    case 21:
      return QStringLiteral("Ambiguous recipient");
    case 22:
      return QStringLiteral("Message in use");
    case 23:
      return QStringLiteral("Network failure");
    case 24:
      return QStringLiteral("Invalid edit fields");
    case 25:
      return QStringLiteral("Invalid recipients");
    case 26:
      return QStringLiteral("Not supported");
    default:
      return QStringLiteral("Unknown Error Code: ") + QString::number(code);
  }
}

QList<MailRecipient> ParseRecipients(const QStringList& lines) {
  QList<MailRecipient> out;
  for (const QString& line : lines) {
    const QString text = line.trimmed();
    if (text.isEmpty()) continue;
    MailRecipient r;
    if (text.startsWith(QStringLiteral("BCC:"), Qt::CaseInsensitive)) {
      r.kind = MailRecipient::Kind::kBcc;
      r.address = text.mid(4).trimmed();
    } else if (text.startsWith(QStringLiteral("CC:"), Qt::CaseInsensitive)) {
      r.kind = MailRecipient::Kind::kCc;
      r.address = text.mid(3).trimmed();
    } else {
      r.address = text;
    }
    out << r;
  }
  return out;
}

namespace {

// xdg-email looks at every argument for these before it reads any option, values included.
bool IsXdgCommandWord(const QString& text) {
  // Only an exact match counts, so a subject such as "--help me" passes.
  return text == QLatin1String("--help") || text == QLatin1String("--manual") ||
         text == QLatin1String("--version");
}

// Besides CR and LF, the Unicode separator characters that also end a line are caught here.
bool HasLineBreak(const QString& text) {
  return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0x2028)) ||
         text.contains(QChar(0x2029)) || text.contains(QChar(0x85));
}

// Why an address cannot be handed over; empty when it can.
QString RecipientProblem(const QString& address) {
  // The checks run in this order, so the first one that matches names the problem, and an empty
  // address stops before any other test.
  if (address.isEmpty()) return QStringLiteral("an empty recipient");
  if (HasLineBreak(address)) return QStringLiteral("a recipient holding a line break");
  if (address.startsWith(u'-')) return QStringLiteral("a recipient starting with \"-\"");
  if (address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
    return QStringLiteral("a recipient starting with \"mailto:\"");
  if (!address.contains(u'@')) return QStringLiteral("a recipient without \"@\"");
  if (address.contains(QChar(0))) return QStringLiteral("a recipient holding a null character");
  return {};
}

// Each run of break characters becomes one blank: "A\r\nB" gives "A B", not "A  B", because
// in_break stays true across the CR and the LF.
QString OneLine(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool in_break = false;
  for (const QChar c : text) {
    const bool line_break =
        c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85);
    if (line_break) {
      if (!in_break) out += u' ';
      in_break = true;
      continue;
    }
    in_break = false;
    out += c;
  }
  return out;
}

}  // namespace

// Always returns false, so a caller can refuse and report in one statement with return Fail(...).
bool TMAPIMail::Fail(int code, const QString& detail) {
  error_code_ = code;
  detail_ = detail;
  return false;
}

bool TMAPIMail::Send() {
  // All three results are cleared first, so a refusal never reports the code, sentence or
  // arguments of an earlier Send.
  error_code_ = kMapiSuccess;
  detail_.clear();
  last_arguments_.clear();

  // Only the first refused recipient is reported, and OneLine keeps a line break in it from
  // splitting the sentence.
  const QList<MailRecipient> recipients = ParseRecipients(Recipients);
  if (recipients.isEmpty()) return Fail(kMapiInvalidRecipients, QStringLiteral("No recipient."));
  for (const MailRecipient& r : recipients) {
    const QString problem = RecipientProblem(r.address);
    if (!problem.isEmpty())
      return Fail(kMapiInvalidRecipients,
                  QStringLiteral("Refused %1: \"%2\"").arg(problem, OneLine(r.address)));
  }
  // Line breaks in the subject become blanks, while the body keeps its line ends, with only CR LF
  // reduced to LF; a lone CR in the body is left as it is.
  const QString subject = OneLine(Subject);
  QString body = Body;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The command words are tested on the converted texts, and a null character in either one
  // refuses the message with code 17.
  if (IsXdgCommandWord(subject) || IsXdgCommandWord(body) || subject.contains(QChar(0)) ||
      body.contains(QChar(0)))
    return Fail(kMapiInvalidMessage,
                QStringLiteral("The subject or text cannot be handed to the mail program."));

  QStringList attachments;
  // An empty path or a path naming a directory gives 11, and an existing file that cannot be read
  // gives 12. The first bad attachment stops the checks.
  for (const QString& path : Attachments) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
      return Fail(kMapiAttachmentNotFound, QStringLiteral("No attachment ") + path);
    if (!info.isReadable())
      return Fail(kMapiAttachmentOpenFailure, QStringLiteral("Cannot read the attachment ") + path);
    // An absolute path starts with "/", so it can never be read as an option.
    attachments << info.absoluteFilePath();
  }

  // A Program holding "/" is used as given. A bare name is looked up on PATH, and when
  // findExecutable finds nothing, the test below turns that into code 1.
  const QString program =
      Program.contains(u'/') ? Program : QStandardPaths::findExecutable(Program);
  if (program.isEmpty() || !QFileInfo(program).isExecutable())
    return Fail(kMapiNoClient,
                QStringLiteral("No e-mail hand-off on this computer: %1 was not found "
                               "(it comes with the package xdg-utils).")
                    .arg(Program));

  // The order is --utf8, subject, body, attachments, copy and blind-copy recipients, then the main
  // recipients. An empty subject or body is left out rather than passed as an empty value.
  QStringList args{QStringLiteral("--utf8")};
  if (!subject.isEmpty()) args << QStringLiteral("--subject") << subject;
  if (!body.isEmpty()) args << QStringLiteral("--body") << body;
  for (const QString& path : attachments) args << QStringLiteral("--attach") << path;
  for (const MailRecipient& r : recipients) {
    if (r.kind == MailRecipient::Kind::kCc) args << QStringLiteral("--cc") << r.address;
    if (r.kind == MailRecipient::Kind::kBcc) args << QStringLiteral("--bcc") << r.address;
  }
  // Main recipients go last, as xdg-email's own arguments; each holds "@" and does not start
  // with "-", which is how xdg-email tells an address from an option.
  for (const MailRecipient& r : recipients)
    if (r.kind == MailRecipient::Kind::kTo) args << r.address;
  // The arguments are stored only here, after every check has passed, so LastArguments stays empty
  // for a refused message.
  last_arguments_ = args;

  auto process = std::make_unique<QProcess>();
  process->setProgram(program);
  process->setArguments(args);
  // Standard input and output go to the null device. Standard error stays readable because its
  // last line is used below.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->start();
  // A run that has not started within 10 seconds counts as no mail hand-off, code 1.
  if (!process->waitForStarted(10000))
    return Fail(kMapiNoClient, QStringLiteral("The mail hand-off %1 could not be started: %2")
                                   .arg(program, process->errorString()));
  if (!process->waitForFinished(HandOffWaitMs)) {
    // Still running: the client is up with its compose window. Leave it to finish on its own.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      // Releasing the unique_ptr keeps the running process from being destroyed with it, which
      // would end it. Parented to the application and deleted once it finishes, it is still
      // cleaned up.
      QProcess* running = process.release();
      running->setParent(app);
      QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    } else {
      process.release();  // nobody to clean up after it; the run ends soon anyway
    }
    return true;
  }
  // xdg-email's last word says what failed; the lines before it (each mail program and browser
  // it tried, the whole message as a mailto address) would bury it.
  const QStringList said_lines =
      QString::fromLocal8Bit(process->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
  // Only the last non-empty line is kept. A line over 160 characters is cut to 157 plus "...", so
  // a 200-character line becomes 160.
  QString said = said_lines.isEmpty() ? QString() : said_lines.last().trimmed();
  if (said.size() > 160) said = said.left(157) + QStringLiteral("...");
  // The program's line is appended after a semicolon, and only when it said something.
  auto with_said = [&](const QString& text) { return said.isEmpty() ? text : text + u';' + said; };
  // An abnormal stop is checked before the exit code, because the exit code means nothing after a
  // crash.
  if (process->exitStatus() != QProcess::NormalExit)
    return Fail(kMapiFailure, with_said(QStringLiteral("The mail hand-off stopped abnormally.")));
  // Exit statuses 2, 3 and 5 map to codes 11, 1 and 12. Any other non-zero status, such as 4,
  // gives code 2 with the status in the sentence.
  switch (process->exitCode()) {
    case 0:
      return true;
    case 2:
      return Fail(kMapiAttachmentNotFound,
                  with_said(QStringLiteral("An attachment was not found.")));
    case 3:
      return Fail(kMapiNoClient,
                  with_said(QStringLiteral("No mail program is set up on this computer. Choose "
                                           "one in your desktop's default applications.")));
    case 5:
      return Fail(kMapiAttachmentOpenFailure,
                  with_said(QStringLiteral("An attachment could not be read.")));
    default:
      return Fail(kMapiFailure,
                  with_said(QStringLiteral("The mail program did not take the message (xdg-email "
                                           "exit status %1).")
                                .arg(process->exitCode())));
  }
}

}  // namespace bw
