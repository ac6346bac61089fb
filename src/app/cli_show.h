// What the commands that work on one show of a data folder share: a prompt that shows every
// message on stderr, and the opening of the data module and the show.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "data/data_module.h"
#include "data/user_prompt.h"

namespace bw::cli {

// Shows every message on stderr and answers with the dialog's default (first) button; input
// and file questions are cancelled, plain confirmations answered no.
class StderrPrompt : public UserPrompt {
 public:
  qsizetype ShowMessage(const MessageRequest& request) override;
  InputResult AskText(const InputRequest& request) override;
  std::optional<QString> ChooseFile(const FileRequest&) override;
  void ShowPlainMessage(const QString& text) override;
  bool ConfirmPlain(const QString& text) override;
};

// A QCoreApplication for the command's life when there is none yet.
std::unique_ptr<QCoreApplication> MakeCoreApplication();

// Starts the data module on `data` and opens the show (a path, or a name in its shows folder).
// Throws std::runtime_error, with nothing created, when `data` is not a data folder, the start
// fails or the show cannot be opened.
// REQUIRES: a prompt is current.
void OpenShowOfDataFolder(Tdmod& dm, const QString& data, const QString& show);

}  // namespace bw::cli
