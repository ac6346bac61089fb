// TMAPIMail: hands one message to the desktop's mail client, which shows its own compose window
// prefilled with the subject, body, recipients and attachments; the user sends it from there.
//
// The hand-off runs `xdg-email` (xdg-utils) through QProcess with an argument list, never a
// shell. Everything that could make xdg-email read a value as one of its own options is refused
// before it runs (see Send). xdg-email has no way to pass a sender, a receipt request or "no
// compose window": the client's own account and compose window are used, and those properties
// are kept for the caller's record only.
//
// Result codes follow the mail interface the secretary's messages have always named
// (MapiErrorText): 0 success, 1 no mail hand-off on this computer, 2 the client failed, 11 an
// attachment not found, 12 an attachment that cannot be read, 17 an invalid message (subject or
// body), 25 invalid recipients.
#pragma once

#include <QString>
#include <QStringList>

namespace bw {

// Text of a result code: "User cancelled request", "General MAPI failure", ...; any code not in
// the table gives "Unknown Error Code: " + the number.
QString MapiErrorText(int code);

inline constexpr int kMapiSuccess = 0;
inline constexpr int kMapiNoClient = 1;
inline constexpr int kMapiFailure = 2;
inline constexpr int kMapiAttachmentNotFound = 11;
inline constexpr int kMapiAttachmentOpenFailure = 12;
inline constexpr int kMapiInvalidMessage = 17;
inline constexpr int kMapiInvalidRecipients = 25;

// One recipient line read: its kind and the address text with the prefix removed.
struct MailRecipient {
  enum class Kind { kTo, kCc, kBcc };
  Kind kind = Kind::kTo;
  QString address;
  friend bool operator==(const MailRecipient&, const MailRecipient&) = default;
};
// "CC:" and "BCC:" prefixes (any case) mark copy and blind-copy recipients; the prefix and the
// blanks around the address are removed. Blank lines give nothing.
QList<MailRecipient> ParseRecipients(const QStringList& lines);

class TMAPIMail {
 public:
  QString Subject;
  QString Body;
  QString SenderName;
  QString SenderAddress;
  // One per line; "CC:" / "BCC:" prefixes as ParseRecipients reads them.
  QStringList Recipients;
  QStringList Attachments;      // file paths
  QStringList AttachmentNames;  // display names by position (the mailto form cannot carry them)
  bool EditDialog = true;
  bool ResolveNames = false;
  bool RequestReceipt = false;

  // The program run for the hand-off: a name looked up on PATH, or a path.
  QString Program = QStringLiteral("xdg-email");
  // How long Send waits for the hand-off to report. A client started in the foreground keeps
  // xdg-email running until its window closes; past this time the hand-off counts as done and
  // xdg-email is left running.
  int HandOffWaitMs = 8000;

  // Hands the message over. True when xdg-email accepted it (or was still running after
  // HandOffWaitMs). Refused without running anything, with the code set:
  //  - a recipient with a line break, one that starts with "-" (it would be read as an option),
  //    one starting with "mailto:", one without "@", or none at all: 25;
  //  - an attachment that does not exist: 11; one that cannot be read: 12;
  //  - a subject or body that xdg-email would take as one of its commands ("--help", "--manual",
  //    "--version"): 17.
  // Line breaks in the subject are replaced by blanks (a subject is one header line). The body's
  // CR LF line ends are given to xdg-email as line feeds; it writes every line end as CR LF.
  bool Send();

  // The result of the last Send: a code above, its text and a sentence for the user.
  int ErrorCode() const { return error_code_; }
  QString ErrorText() const { return MapiErrorText(error_code_); }
  // Empty after a success; otherwise what went wrong, with xdg-email's own message when it gave
  // one.
  QString FailureDetail() const { return detail_; }
  // The arguments of the last run (empty when Send refused before running).
  QStringList LastArguments() const { return last_arguments_; }

 private:
  bool Fail(int code, const QString& detail);

  int error_code_ = 0;
  QString detail_;
  QStringList last_arguments_;
};

}  // namespace bw
