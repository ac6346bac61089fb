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
#include <string>
#include <vector>

#include "app/cli_args.h"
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

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

struct Arguments {
  bool to = true;
  QString data, show, drive, newer;
};

// Parses one subcommand's arguments into `a`; false when --help was asked for. A wrong use
// throws bw::cli::CliUsageError.
bool ParseArguments(bool to, const std::vector<std::string>& args, Arguments* a) {
  bw::cli::CliCommand c(
      to ? "transfer to" : "transfer from",
      to ? "--data DIR --show FILE --drive DIR" : "--data DIR --drive DIR [--replace-newer yes|no]",
      to ? "Writes the show, gendefs.ini and the reference tables to DIR/Drevodata (an\n"
           "existing transfer folder there is emptied first)."
         : "Copies the show and the tables from DIR/Drevodata into the data folder, keeping a\n"
           ".BAK copy of every file it replaces.");
  c.Value("data", "DIR", "the data folder (default $BENCHWICK_DATA, else ~/.local/share/benchwick)")
      .Value("drive", "DIR", "the drive (a mounted stick, or any folder)");
  if (to)
    c.Value("show", "FILE", "the show file, or its name in the shows folder");
  else
    c.Value("replace-newer", "yes|no",
            "replace a file newer than the disk's copy (default no: it stays)");
  if (!c.Parse(args, 0, 0)) return false;
  a->to = to;
  a->data = QString::fromStdString(c.Get("data"));
  a->drive = QString::fromStdString(c.Get("drive"));
  if (to) a->show = QString::fromStdString(c.Get("show"));
  if (!to) a->newer = QString::fromStdString(c.Get("replace-newer"));
  if (c.Has("data") && a->data.isEmpty()) c.Usage("--data needs a folder");
  if (a->drive.isEmpty()) c.Usage("--drive is required");
  if (to && a->show.isEmpty()) c.Usage("--show is required");
  if (!to && c.Has("replace-newer") && a->newer != QStringLiteral("yes") &&
      a->newer != QStringLiteral("no"))
    c.Usage("--replace-newer must be yes or no");
  return true;
}

int RunTransfer(const Arguments& a);

int RunTo(const std::vector<std::string>& args) {
  Arguments a;
  return ParseArguments(true, args, &a) ? RunTransfer(a) : 0;
}

int RunFrom(const std::vector<std::string>& args) {
  Arguments a;
  return ParseArguments(false, args, &a) ? RunTransfer(a) : 0;
}

constexpr bw::cli::CliVerb kTransferVerbs[] = {
    {"to", RunTo, "write a show and the tables to a drive's Drevodata folder"},
    {"from", RunFrom, "read them back from a drive's Drevodata folder"},
};

int RunTransfer(const Arguments& a) {
  const bool to = a.to;
  const QString& data = a.data;
  const QString& show = a.show;
  const QString& drive = a.drive;
  const QString& newer_text = a.newer;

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

}  // namespace

// Exit status: 0 done, 1 refused or failed (reason on stderr), 2 bad arguments.
int RunTransferCommand(const std::vector<std::string>& args) {
  return bw::cli::Dispatch("transfer", kTransferVerbs, args);
}
