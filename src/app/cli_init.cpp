// benchwick-cli init: the desktop program's start-up without a window. Creates the data folders,
// installs the starter reference tables, creates the empty tables and rebuilds every index, then
// says what it found and made. With --demo it also sets up the demo club and show.
#include <QString>
#include <QStringList>

#include <iostream>
#include <string>
#include <vector>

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

void InitUsage() {
  std::cerr << "usage: benchwick-cli init [--data DIR] [--demo]\n";
}

}  // namespace

// Exit status: 0 done, 1 a folder or the demo could not be made, 2 bad arguments, 3 another
// Benchwick is running on the data folder (nothing was changed).
int RunInitCommand(const std::vector<std::string>& args) {
  QStringList qargs{QStringLiteral("benchwick-cli")};
  bool demo = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--demo") {
      demo = true;
    } else if (a == "--data" && i + 1 < args.size()) {
      qargs << QString::fromStdString(a) << QString::fromStdString(args[++i]);
    } else if (a.rfind("--data=", 0) == 0 && a.size() > 7) {
      qargs << QString::fromStdString(a);
    } else {
      InitUsage();
      return 2;
    }
  }
  const bw::DataPaths::Choice choice = bw::DataPaths::ChooseRoot(qargs);
  if (!choice.error.isEmpty()) {
    std::cerr << "benchwick-cli: " << choice.error.toStdString() << "\n";
    InitUsage();
    return 2;
  }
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
      break;
    case bw::StartupStatus::kFolderError:
      return 1;
    case bw::StartupStatus::kAlreadyRunning:
      std::cerr << "benchwick-cli: " << report.message.split(u';').join(u'\n').toStdString()
                << "\n";
      return 3;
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
