// Questions the program asks the user: the message dialog, the input dialog, file choice and the
// plain information and confirmation boxes. Logic calls the free functions below; they go
// through the current UserPrompt, which the desktop program sets to the Qt dialogs
// (messagedialog.h) and tests set to a ScriptedPrompt.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace bw {

enum class MessageIcon { kNone, kQuestion, kInformation, kStop, kWarning };

// "?" question, "i" information, "H" stop, empty none, "!" or any other letter warning. Only the
// first character counts.
MessageIcon IconFromLetter(const QString& letter);

// A message text split into the lines the dialog shows.
struct MessageText {
  QStringList lines;
  bool centred = false;
  friend bool operator==(const MessageText&, const MessageText&) = default;
};
// CR LF, CR and LF each become one ";"; every " CENTERTEXT" is removed and makes the text
// centred; then each ";" starts a new line (";;" gives an empty line). Blanks are kept.
MessageText ParseMessageText(const QString& text);

struct PromptButton {
  QString caption;  // as given, "&" included (Qt shows it as the accelerator)
  QChar letter;     // what the dialog returns for this button
  friend bool operator==(const PromptButton&, const PromptButton&) = default;
};
// The upper-cased letter after the caption's first single "&" ("&&" is a literal ampersand),
// else the caption's first character upper-cased ("&&" counting as "&"). Null for an empty
// caption.
QChar ButtonLetter(const QString& caption);
// Captions separated by one or more blanks; an empty (or all-blank) list gives "&OK".
QList<PromptButton> ParseButtons(const QString& buttons);
// The button that Escape or closing the window presses: the first captioned "Cancel" or "No"
// (ignoring "&" and case), else the last button.
qsizetype EscapeButtonIndex(const QList<PromptButton>& buttons);

// Everything the message dialog shows, prepared from the caller's four arguments.
struct MessageRequest {
  QString title;  // the application title when the caller gave none
  QString icon_letter;
  MessageIcon icon = MessageIcon::kNone;
  MessageText text;
  QList<PromptButton> buttons;  // never empty
};
MessageRequest MakeMessageRequest(const QString& title, const QString& icon_letter,
                                  const QString& text, const QString& buttons);

struct InputRequest {
  QString title;  // the application title when the caller gave none
  QString icon_letter;
  MessageIcon icon = MessageIcon::kNone;
  QString prompt;
  QString value;  // the caller's previous value, shown selected
};

struct InputResult {
  bool ok = false;  // "&OK" pressed (Enter); false for "&Cancel", Escape or closing
  QString text;     // the field's text when ok; the prefilled value otherwise
  friend bool operator==(const InputResult&, const InputResult&) = default;
};

struct FileRequest {
  enum class Mode { kOpen, kSave };
  Mode mode = Mode::kOpen;
  QString title;
  // In the program's own form: "description|pattern|description|pattern", patterns separated
  // by ";" ("Show Databases  (*.dbf)|*.dbf").
  QString filter;
  QString default_extension;  // "dbf" or ".dbf"; added to a typed name without an extension
  QString folder;             // where the dialog starts
  QString file_name;          // preset name (may be a full path)
  bool must_exist = false;    // open: only an existing file is accepted
};
// Qt's form of a filter: "description (patterns)" entries joined by ";;". The patterns are
// added in parentheses unless the description already holds them.
QString QtNameFilters(const QString& filter);

// How questions reach the user. Implementations are modal: each call returns the answer.
class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  // Returns the index of the pressed button in request.buttons.
  virtual qsizetype ShowMessage(const MessageRequest& request) = 0;
  virtual InputResult AskText(const InputRequest& request) = 0;
  // The chosen file's full path, or nothing when cancelled.
  virtual std::optional<QString> ChooseFile(const FileRequest& request) = 0;
  // Plain boxes titled with the application title; `text` breaks lines with CR LF.
  virtual void ShowPlainMessage(const QString& text) = 0;
  virtual bool ConfirmPlain(const QString& text) = 0;  // true for Yes
};

// The prompt in use. Until one is set, every question fails loudly (std::logic_error): logic
// must never ask nobody.
UserPrompt& CurrentPrompt();
// Makes `prompt` current (not owned; it must outlive its use) and returns the previous one.
// nullptr removes the current prompt.
UserPrompt* SetCurrentPrompt(UserPrompt* prompt);

// Installs a prompt for the life of the scope and puts the previous one back however the scope
// ends (the command-line tools answer questions this way).
class PromptScope {
 public:
  explicit PromptScope(UserPrompt* prompt) : previous_(SetCurrentPrompt(prompt)) {}
  ~PromptScope() { SetCurrentPrompt(previous_); }
  PromptScope(const PromptScope&) = delete;
  PromptScope& operator=(const PromptScope&) = delete;

 private:
  UserPrompt* previous_;
};

// The message dialog: returns the letter of the pressed button (see ButtonLetter).
QChar MessageDlg(const QString& title, const QString& icon_letter, const QString& text,
                 const QString& buttons);
// The input dialog with "&OK" and "&Cancel", prefilled with `value`.
InputResult InputDlg(const QString& title, const QString& icon_letter, const QString& prompt,
                     const QString& value);
std::optional<QString> ChooseFile(const FileRequest& request);
void ShowPlainMessage(const QString& text);
bool ConfirmPlain(const QString& text);

// A UserPrompt for tests: answers from queues and records every question. A question without
// a queued answer, or an answer that the question does not offer, throws std::logic_error so a
// test cannot pass by accident.
class ScriptedPrompt : public UserPrompt {
 public:
  struct Asked {
    enum class Kind { kMessage, kInput, kFile, kPlainMessage, kPlainConfirm };
    Kind kind;
    QString title;
    QString icon_letter;
    MessageIcon icon = MessageIcon::kNone;
    QStringList lines;  // message lines; input prompt; plain text split at CR LF
    bool centred = false;
    QStringList buttons;  // captions as given
    QString value;        // input: the prefilled value; file: the preset file name
    FileRequest file;     // file questions
  };

  // Installs itself as the current prompt and puts the previous one back when destroyed.
  ScriptedPrompt();
  ~ScriptedPrompt() override;
  ScriptedPrompt(const ScriptedPrompt&) = delete;
  ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

  // The next message is answered with the button whose letter is `letter` (any case).
  void AnswerMessage(QChar letter);
  // The next input dialog: OK with `text`, or cancelled.
  void AnswerInput(const QString& text);
  void CancelInput();
  void AnswerFile(const QString& path);
  void CancelFile();
  void AnswerConfirm(bool yes);

  const std::deque<Asked>& asked() const { return asked_; }
  // Answers queued but not used yet.
  size_t PendingAnswers() const;

  qsizetype ShowMessage(const MessageRequest& request) override;
  InputResult AskText(const InputRequest& request) override;
  std::optional<QString> ChooseFile(const FileRequest& request) override;
  void ShowPlainMessage(const QString& text) override;
  bool ConfirmPlain(const QString& text) override;

 private:
  std::deque<QChar> message_answers_;
  std::deque<std::optional<QString>> input_answers_;
  std::deque<std::optional<QString>> file_answers_;
  std::deque<bool> confirm_answers_;
  std::deque<Asked> asked_;
  UserPrompt* previous_ = nullptr;
};

}  // namespace bw
