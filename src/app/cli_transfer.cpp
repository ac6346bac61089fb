// benchwick-cli transfer: To A Disk and From A Disk without a window, through the same logic as
// the transfer screens. The "drive" is any folder (a mounted stick or a plain folder).
//
//   transfer to   --data DIR --show FILE --drive DIR
//   transfer from --data DIR --drive DIR [--replace-newer yes|no]
//
// Messages go to stderr. To A Disk empties an existing transfer folder on the drive without
// asking (the command names the drive); From A Disk goes on after showing what the disk holds,
// and answers the newer-file question with --replace-newer (default no: the newer file stays).
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/paths.h"
#include "data/user_prompt.h"
#include "transfer/show_transfer.h"

namespace {

// Every message on stderr; a question is answered with its "Yes" button (else the first).
class TransferPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    for (qsizetype i = 0; i < request.buttons.size(); ++i)
      if (request.buttons[i].letter == u'Y') return i;
    return 0;
  }
  bw::InputResult AskText(const bw::InputRequest& request) override {
    return {false, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n  "));
    std::cerr << "benchwick-cli: " << shown.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    return true;
  }
};

void TransferUsage(std::ostream& out = std::cerr) {
  out << "usage: benchwick-cli transfer to --data DIR --show FILE --drive DIR\n"
         "       benchwick-cli transfer from --data DIR --drive DIR"
         " [--replace-newer yes|no]\n";
}

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

}  // namespace

// Exit status: 0 done, 1 refused or failed (reason on stderr), 2 bad arguments.
int RunTransferCommand(const std::vector<std::string>& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    TransferUsage(std::cout);
    return 0;
  }
  if (args.empty() || (args[0] != "to" && args[0] != "from")) {
    TransferUsage();
    return 2;
  }
  const bool to = args[0] == "to";
  QString data, show, drive, newer_text;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](QString* out) {
      if (i + 1 >= args.size()) return false;
      *out = QString::fromStdString(args[++i]);
      return true;
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      TransferUsage(std::cout);
      return 0;
    } else if (arg == "--data") {
      ok = value(&data);
    } else if (arg == "--drive") {
      ok = value(&drive);
    } else if (arg == "--show" && to) {
      ok = value(&show);
    } else if (arg == "--replace-newer" && !to) {
      ok = value(&newer_text) && (newer_text == "yes" || newer_text == "no");
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "benchwick-cli: bad argument " << arg << "\n";
      TransferUsage();
      return 2;
    }
  }
  if (drive.isEmpty() || (to && show.isEmpty())) {
    TransferUsage();
    return 2;
  }

  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  if (!data.isEmpty()) bw::DataPaths::SetRoot(data);
  if (!QFileInfo(bw::DataPaths::Root()).isDir())
    return Fail("no data folder " + bw::DataPaths::Root().toStdString());
  TransferPrompt prompt;
  bw::PromptScope scope(&prompt);
  auto status = [](const QString& text) { std::cerr << text.toStdString() << "\n"; };

  if (to) {
    QString show_path = QFileInfo::exists(show)
                            ? QFileInfo(show).absoluteFilePath()
                            : bw::DataPaths::FindFile(bw::DataPaths::Shows(), show);
    if (!QFileInfo(show_path).isFile()) return Fail("no show file " + show.toStdString());
    return bw::TransferToDisk(drive, show_path, status) == bw::TransferOutcome::kDone ? 0 : 1;
  }

  const std::optional<bw::DiskShow> disk = bw::ReadDiskShow(drive);
  if (!disk) return 1;
  // A running Benchwick holds the tables open: replacing them under it would lose its work.
  for (const bw::TransferFile& file : bw::FromDiskFiles(bw::ShowFileName(disk->info.parts))) {
    const QString target = bw::DataPaths::FindFile(bw::DataPaths::Root() + file.folder, file.name);
    if (target.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive) &&
        bw::TableHeldElsewhere(target))
      return Fail("Benchwick is running on " + bw::DataPaths::Root().toStdString() + " (it holds " +
                  target.toStdString() + "); close it first. Nothing was copied.");
  }
  std::cerr << "The Disk contains data for:\n  Club:  " << disk->info.parts.club.toStdString()
            << "\n  Show #:  " << disk->show_number
            << "\n  Show Date:  " << disk->info.parts.date.toStdString() << "\n";
  const bw::NewerAnswer newer = newer_text == "yes" ? bw::NewerAnswer::kYes : bw::NewerAnswer::kNo;
  return bw::TransferFromDisk(*disk, {}, status, newer) == bw::TransferOutcome::kDone ? 0 : 1;
}
