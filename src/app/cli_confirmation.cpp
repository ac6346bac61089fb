// benchwick-cli confirmation: the exhibitor confirmation of one dog without a window, as the
// "View Exhibitor Confirmation for Current Dog" window builds it for the dog's first entry
// (in record order, live entries first). Written as rich text or plain text, and/or handed to
// the desktop's mail client as the window's "Send Email" does.
#include <QString>
#include <QTextDocument>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "communication/confirmation.h"
#include "communication/mapi_mail.h"
#include "data/data_module.h"

namespace {

struct Arguments {
  QString data, show, dog, rtf, txt;
  bool mail = false;
};

bool ParseArguments(const std::vector<std::string>& args, Arguments* a) {
  bw::cli::CliCommand c(
      "confirmation", "--data DIR --show FILE --dog REG (--rtf FILE | --txt FILE | --mail)",
      "Builds the exhibitor confirmation of one dog and writes it as rich text or plain text,\n"
      "or hands it to the desktop's mail client (its compose window opens, filled in) as the\n"
      "confirmation window's \"Send Email\" does.");
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("dog", "REG", "the dog's registration number")
      .Value("rtf", "FILE", "write the confirmation as rich text to this file")
      .Value("txt", "FILE", "write the confirmation as plain text to this file")
      .Flag("mail", "hand the confirmation to the mail client, addressed to the owner");
  if (!c.Parse(args, 0, 0)) return false;
  auto text = [&](const char* name) {
    return QString::fromStdString(c.Get(QString::fromLatin1(name)));
  };
  a->data = text("data");
  a->show = text("show");
  a->dog = text("dog").trimmed();
  a->rtf = text("rtf");
  a->txt = text("txt");
  a->mail = c.Has("mail");
  if (a->data.isEmpty() || a->show.isEmpty() || a->dog.isEmpty())
    c.Usage("--data, --show and --dog are required");
  if (!a->rtf.isEmpty() && !a->txt.isEmpty()) c.Usage("give one of --rtf FILE and --txt FILE");
  if (a->rtf.isEmpty() && a->txt.isEmpty() && !a->mail)
    c.Usage("give --rtf FILE, --txt FILE or --mail");
  return true;
}

// The dog's first live entry in record order, else its first deleted one; false when none.
bool GoToDog(TTzDbf& show, const QString& reg) {
  uint32_t deleted_match = 0;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    if (QString::fromStdString(show.GetFieldTrim("reg")).compare(reg, Qt::CaseInsensitive) != 0)
      continue;
    if (!show.Deleted()) return true;
    if (deleted_match == 0) deleted_match = r;
  }
  if (deleted_match == 0) return false;
  show.Go(deleted_match);
  return true;
}

}  // namespace

// Exit status: 0 written or handed over, 1 a failure or refusal (reason on stderr), 2 bad
// arguments.
int RunConfirmationCommand(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments(args, &a)) return 0;
  // Questions are answered no: a command never goes on unasked.
  bw::cli::ShowSession session(bw::cli::StderrPrompt::Answer::kNo);
  if (!session.Open(a.data, a.show)) return 1;
  bw::Tdmod& dm = session.Dm();

  const bw::ConfirmationSettings settings = bw::ReadConfirmationSettings(dm);
  if (!bw::ConfirmationMayOpen(settings))
    return bw::cli::Fail(bw::kViewNeedsSettingsMessage.toStdString());
  TTzDbf& show = dm.TzDbf1();
  if (!GoToDog(show, a.dog))
    return bw::cli::Fail("no dog " + a.dog.toStdString() + " in " + show.Path());

  const bw::EntryFacts entry = bw::ReadEntryFacts(show);
  const QStringList lines =
      bw::ConfirmationLines(entry, bw::GatherDog(show, entry.reg, settings), settings);
  if (!a.rtf.isEmpty()) {
    QTextDocument doc;
    bw::BuildConfirmationDocument(lines, doc);
    if (const int written = bw::cli::WriteRtf(a.rtf, doc); written != 0) return written;
  } else if (!a.txt.isEmpty()) {
    if (const int written = bw::cli::WriteText(a.txt, lines.join(u'\n')); written != 0)
      return written;
  }
  if (a.mail) {
    bw::TMAPIMail mail;
    const QString refusal = bw::PrepareConfirmationMail(entry, settings, lines, mail);
    if (!refusal.isEmpty()) return bw::cli::Fail(refusal.toStdString());
    if (!mail.Send())
      return bw::cli::Fail(
          "the confirmation was not handed to the mail program: " +
          mail.FailureDetail().split(u';').join(QStringLiteral("; ")).toStdString() +
          " (result code " + std::to_string(mail.ErrorCode()) + ")");
    std::cout << "handed the confirmation of " << entry.reg.toStdString()
              << " to the mail program for "
              << mail.Recipients.join(QStringLiteral(", ")).toStdString() << "\n";
  }
  return 0;
}
