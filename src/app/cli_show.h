// What the show's report commands (exhibitors, counts, steward, judging) share: a prompt that
// writes the desktop program's messages to stderr, the GUI application that fonts and painting
// need, opening the data folder and the show, and writing a finished file.
#pragma once

#include <QGuiApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/data_module.h"
#include "data/user_prompt.h"

class QPagedPaintDevice;
class QTextDocument;

namespace bw::cli {

// Shows every message on stderr and answers with the dialog's default (first) button. Input
// and plain confirmations are accepted by default; a command that must never go on unasked
// (import, export) makes it with Answer::kNo: input is cancelled, confirmations answered no.
class StderrPrompt : public UserPrompt {
 public:
  enum class Answer { kYes, kNo };
  explicit StderrPrompt(Answer answer = Answer::kYes) : yes_(answer == Answer::kYes) {}
  qsizetype ShowMessage(const MessageRequest& request) override;
  InputResult AskText(const InputRequest& request) override;
  std::optional<QString> ChooseFile(const FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override;
  bool ConfirmPlain(const QString& text) override;

 private:
  bool yes_;
};

// A QCoreApplication for the command's life when there is none yet.
std::unique_ptr<QCoreApplication> MakeCoreApplication();

// Starts the data module on `data` and opens the show (a path, or a name in its shows folder).
// Throws std::runtime_error, with nothing created, when `data` is not a data folder, the start
// fails or the show cannot be opened.
// REQUIRES: a prompt is current.
void OpenShowOfDataFolder(Tdmod& dm, const QString& data, const QString& show);

// The data module of one command with its show open. Fail() texts go to stderr.
class ShowSession {
 public:
  explicit ShowSession(StderrPrompt::Answer answer = StderrPrompt::Answer::kYes);
  // Checks the data folder, makes the GUI application when there is none, starts the data
  // module on `data` and opens `show` (a path, or a name in the shows folder). False after the
  // reason went to stderr.
  bool Open(const QString& data, const QString& show);
  Tdmod& Dm() { return dm_; }

 private:
  std::unique_ptr<QGuiApplication> app_;
  StderrPrompt prompt_;
  PromptScope scope_;
  Tdmod dm_;
};

// "benchwick-cli: " + text on stderr; returns 1.
int Fail(const std::string& text);

// Writes `doc` as RTF or as plain text (UTF-8) to `path`; prints "wrote PATH". 0, or 1 with
// the reason on stderr.
int WriteRtf(const QString& path, const QTextDocument& doc);
int WriteText(const QString& path, const QString& text);

// A PDF at 600 dpi written by `paint`, replacing `path` only when `paint` returned true.
// Prints "wrote PATH". 0, or 1 with the reason on stderr: `*why` when `paint` set it, else
// that the pages could not be written.
int WritePdf(const QString& path, const QString& title,
             const std::function<bool(QPagedPaintDevice&)>& paint,
             const std::string* why = nullptr);

}  // namespace bw::cli
