// benchwick-cli init: the desktop program's start-up without a window. Creates the data folders,
// installs the starter reference tables, creates the empty tables and rebuilds every index, then
// says what it found and made. With --demo it also sets up the demo club and show.
#include <QString>
#include <QStringList>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/paths.h"
#include "data/user_prompt.h"

namespace {

// Messages of the start-up go to stderr; every question takes its safe answer.
class ConsolePrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    return bw::EscapeButtonIndex(request.buttons);
  }
  bw::InputResult AskText(const bw::InputRequest& request) override {
    return {false, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    std::cerr << "benchwick-cli: " << text.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    return false;
  }
};

}  // namespace

// Exit status: 0 done, 1 a folder or the demo could not be made, or another Benchwick is
// running on the data folder (nothing was changed), 2 bad arguments.
int RunInitCommand(const std::vector<std::string>& args) {
  bw::cli::CliCommand c("init", "[--data DIR] [--demo]",
                        "Sets up a data folder as the desktop program's start-up does: the\n"
                        "folders, the starter reference tables, the empty tables and every index.");
  c.Value("data", "DIR", "the data folder (default $BENCHWICK_DATA, else ~/.local/share/benchwick)")
      .Flag("demo", "also set up the demo club and show");
  if (!c.Parse(args, 0, 0)) return 0;
  const bool demo = c.Has("demo");
  QStringList qargs{QStringLiteral("benchwick-cli")};
  if (c.Has("data")) {
    if (c.Get("data").empty()) c.Usage("--data needs a folder");
    qargs << QStringLiteral("--data") << QString::fromStdString(c.Get("data"));
  }
  const bw::DataPaths::Choice choice = bw::DataPaths::ChooseRoot(qargs);
  if (!choice.error.isEmpty()) c.Usage(choice.error.toStdString());
  bw::DataPaths::SetRoot(choice.root);

  ConsolePrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  const bw::StartupReport report = dm.Startup();
  std::cout << "data folder " << bw::DataPaths::Root().toStdString() << "\n";
  for (const QString& line : bw::StartupReportLines(report))
    std::cout << line.toStdString() << "\n";
  switch (report.status) {
    case bw::StartupStatus::kOk:
      if (report.failed) {
        for (const bw::StartupItem& item : report.items)
          if (item.outcome == bw::StartupItem::Outcome::kFailed)
            std::cerr << "benchwick-cli: cannot create or open "
                      << (bw::DataPaths::Root() + item.path).toStdString() << ": "
                      << item.detail.toStdString() << "\n";
        return 1;
      }
      break;
    case bw::StartupStatus::kFolderError:
      return 1;
    case bw::StartupStatus::kAlreadyRunning:
      std::cerr << "benchwick-cli: " << report.message.split(u';').join(u'\n').toStdString()
                << "\n";
      return 1;
  }
  if (demo) {
    const bw::DemoResult made = bw::GenerateDemoData(dm);
    if (!made.ok) {
      std::cerr << "benchwick-cli: " << made.error.toStdString() << "\n";
      return 1;
    }
    std::cout << "created   demo show " << made.show_path.toStdString() << " (" << made.entries
              << " entries)\n";
  }
  return 0;
}
