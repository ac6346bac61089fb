// benchwick-cli mailing: fills a mailing list from a show without a window, through the logic of
// the mailing list screen's "Process A Show".
//
//   mailing --data DIR --list NAME --process-show FILE [--again]
//
// The list maildata/NAME.dbf is created when missing. A show already processed (its number not
// above the "LastShow" setting) is processed again only with --again. Where an owner's second
// owner differs between the list and the show, the screen's preset answers are taken (the
// list's second owner, the show's address) and the owner is named on stderr. A "Last Show
// Entered" longer than 20 characters is kept as it is.
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "communication/mailing_list.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"

namespace {

class MailingPrompt : public bw::UserPrompt {
 public:
  explicit MailingPrompt(bool again) : again_(again) {}
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    const QChar wanted = again_ ? u'Y' : u'N';
    for (qsizetype i = 0; i < request.buttons.size(); ++i)
      if (request.buttons[i].letter == wanted) return i;
    return 0;
  }
  bw::InputResult AskText(const bw::InputRequest& request) override {
    std::cerr << "benchwick-cli: " << request.prompt.toStdString() << ": "
              << request.value.toStdString() << " (kept)\n";
    return {false, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    std::cerr << "benchwick-cli: " << text.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    return again_;
  }

 private:
  bool again_;
};

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

}  // namespace

// Exit status: 0 processed, 1 declined or failed (reason on stderr), 2 bad arguments.
int RunMailingCommand(const std::vector<std::string>& args) {
  bw::cli::CliCommand c("mailing", "--data DIR --list NAME --process-show FILE [--again]",
                        "Adds the owners of a show to a mailing list (created when missing), or\n"
                        "refreshes their addresses, as the mailing list screen's Process A Show.");
  c.Value("data", "DIR", "the data folder (default $BENCHWICK_DATA, else ~/.local/share/benchwick)")
      .Value("list", "NAME", "the mailing list (maildata/NAME.dbf)")
      .Value("process-show", "FILE", "the show file, or its name in the shows folder")
      .Flag("again", "process a show already processed once more");
  if (!c.Parse(args, 0, 0)) return 0;
  const QString data = QString::fromStdString(c.Get("data"));
  const QString list = QString::fromStdString(c.Get("list"));
  const QString show = QString::fromStdString(c.Get("process-show"));
  const bool again = c.Has("again");
  if (c.Has("data") && data.isEmpty()) c.Usage("--data needs a folder");
  if (list.isEmpty() || show.isEmpty()) c.Usage("--list and --process-show are required");

  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  if (!data.isEmpty()) bw::DataPaths::SetRoot(data);
  const QString root = bw::DataPaths::Root();
  if (const QString missing = bw::MissingDataFolderParts(root); !missing.isEmpty())
    return Fail(root.toStdString() + " is not a data folder (" + missing.toStdString() +
                "); run benchwick-cli init first");
  MailingPrompt prompt(again);
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());

  const QString show_path = QFileInfo::exists(show)
                                ? QFileInfo(show).absoluteFilePath()
                                : bw::DataPaths::FindFile(bw::DataPaths::Shows(), show);
  if (!QFileInfo(show_path).isFile()) return Fail("no show file " + show.toStdString());
  if (!dm.Open_MailingList(list)) return 1;
  if (bw::OpenShowFile(dm, show_path).outcome != bw::OpenShowOutcome::kOpened)
    return Fail("the show " + show_path.toStdString() + " could not be opened");

  bw::SecondOwnerAnswers answers;
  const bw::ProcessShowResult result = bw::ProcessShowIntoList(
      dm.Mail(), dm.TzDbf1(), show_path, answers, [](const bw::SecondOwnerCase& c) {
        std::cerr << "benchwick-cli: second owners differ for " << c.owner.toStdString()
                  << " (list: \"" << c.list_owner2.toStdString() << "\", show: \""
                  << c.show_owner2.toStdString() << "\"): list's second owner kept\n";
        return bw::PresetSecondOwnerAnswers();
      });
  if (result.outcome != bw::ProcessShowResult::Outcome::kDone) return 1;
  std::cout << "show " << result.show_number << " processed into "
            << bw::MailingListName(dm.Mail()).toStdString() << ": " << result.added
            << " owners added, " << result.updated << " updated\n";
  return 0;
}
