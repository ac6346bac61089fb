#include "app/cli_show.h"

#include <QFileInfo>

#include <iostream>
#include <stdexcept>

#include "data/paths.h"
#include "data/show_files.h"

namespace bw::cli {

qsizetype StderrPrompt::ShowMessage(const MessageRequest& request) {
  std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
            << "\n";
  return 0;
}

InputResult StderrPrompt::AskText(const InputRequest& request) {
  return {false, request.value};
}

std::optional<QString> StderrPrompt::ChooseFile(const FileRequest&) {
  return std::nullopt;
}

void StderrPrompt::ShowPlainMessage(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n  "));
  std::cerr << "benchwick-cli: " << shown.toStdString() << "\n";
}

bool StderrPrompt::ConfirmPlain(const QString& text) {
  ShowPlainMessage(text);
  return false;
}

std::unique_ptr<QCoreApplication> MakeCoreApplication() {
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 1;
  static char name[] = "benchwick-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

void OpenShowOfDataFolder(Tdmod& dm, const QString& data, const QString& show) {
  if (const QString missing = MissingDataFolderParts(data); !missing.isEmpty())
    throw std::runtime_error(data.toStdString() + " is not a data folder (" +
                             missing.toStdString() + "); run benchwick-cli init --data " +
                             data.toStdString() + " first");
  DataPaths::SetRoot(data);
  const StartupReport report = dm.Startup();
  if (report.status != StartupStatus::kOk)
    throw std::runtime_error(report.message.split(u';').join(u' ').toStdString());
  const QString path = QFileInfo::exists(show) ? QFileInfo(show).absoluteFilePath()
                                               : DataPaths::FindFile(DataPaths::Shows(), show);
  if (!QFileInfo::exists(path)) throw std::runtime_error("no show file " + show.toStdString());
  if (OpenShowFile(dm, path).outcome != OpenShowOutcome::kOpened)
    throw std::runtime_error("the show " + path.toStdString() + " could not be opened");
}

}  // namespace bw::cli
