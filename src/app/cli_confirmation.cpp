// benchwick-cli confirmation: the exhibitor confirmation of one dog without a window, as the
// "View Exhibitor Confirmation for Current Dog" window builds it for the dog's first entry
// (in record order, live entries first). Written as rich text or plain text, and/or handed to
// the desktop's mail client as the window's "Send Email" does.
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "communication/confirmation.h"
#include "communication/mapi_mail.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "output/listing_text.h"

namespace {

class ConfirmationPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    return 0;
  }
  bw::InputResult AskText(const bw::InputRequest& request) override {
    return {false, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    std::cerr << "benchwick-cli: " << text.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString&) override { return false; }
};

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

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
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
  if (const QString missing = bw::MissingDataFolderParts(a.data); !missing.isEmpty())
    return Fail(a.data.toStdString() + " is not a data folder (" + missing.toStdString() +
                "); run benchwick-cli init --data " + a.data.toStdString() + " first");

  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }

  bw::DataPaths::SetRoot(a.data);
  ConfirmationPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());
  const QString show_path = QFileInfo::exists(a.show)
                                ? QFileInfo(a.show).absoluteFilePath()
                                : bw::DataPaths::FindFile(bw::DataPaths::Shows(), a.show);
  if (!QFileInfo(show_path).isFile()) return Fail("no show file " + a.show.toStdString());
  if (bw::OpenShowFile(dm, show_path).outcome != bw::OpenShowOutcome::kOpened)
    return Fail("the show " + show_path.toStdString() + " could not be opened");

  const bw::ConfirmationSettings settings = bw::ReadConfirmationSettings(dm);
  if (!bw::ConfirmationMayOpen(settings)) return Fail(bw::kViewNeedsSettingsMessage.toStdString());
  TTzDbf& show = dm.TzDbf1();
  if (!GoToDog(show, a.dog))
    return Fail("no dog " + a.dog.toStdString() + " in " + show_path.toStdString());

  const bw::EntryFacts entry = bw::ReadEntryFacts(show);
  const QStringList lines =
      bw::ConfirmationLines(entry, bw::GatherDog(show, entry.reg, settings), settings);
  if (!a.rtf.isEmpty() || !a.txt.isEmpty()) {
    QString error;
    bool saved = false;
    const QString& path = a.rtf.isEmpty() ? a.txt : a.rtf;
    if (!a.rtf.isEmpty()) {
      QTextDocument doc;
      bw::BuildConfirmationDocument(lines, doc);
      saved = bw::SaveListingRtf(path, doc, &error);
    } else {
      saved = bw::SaveListingText(path, lines.join(u'\n'), &error);
    }
    if (!saved) {
      if (!error.contains(path)) error = path + QStringLiteral(": ") + error;
      return Fail(error.toStdString());
    }
    std::cout << "wrote " << path.toStdString() << "\n";
  }
  if (a.mail) {
    bw::TMAPIMail mail;
    const QString refusal = bw::PrepareConfirmationMail(entry, settings, lines, mail);
    if (!refusal.isEmpty()) return Fail(refusal.toStdString());
    if (!mail.Send())
      return Fail("the confirmation was not handed to the mail program: " +
                  mail.FailureDetail().split(u';').join(QStringLiteral("; ")).toStdString() +
                  " (result code " + std::to_string(mail.ErrorCode()) + ")");
    std::cout << "handed the confirmation of " << entry.reg.toStdString()
              << " to the mail program for "
              << mail.Recipients.join(QStringLiteral(", ")).toStdString() << "\n";
  }
  return 0;
}
