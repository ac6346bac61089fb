/*
 * Turns a caller's raw title, icon letter, text and button strings into request structs, passes
 * them to whichever UserPrompt is current, and maps the answer back to a button letter, a text or
 * a path. The current prompt is one file-level pointer swapped by SetCurrentPrompt. ScriptedPrompt
 * installs itself when built and restores the pointer it replaced when destroyed, so scripted
 * prompts that overlap must be destroyed in reverse order of creation. Each ScriptedPrompt
 * question is appended to asked_ before its answer queue is checked, so a question that throws is
 * still in the record.
 */
#include "data/user_prompt.h"

#include <QRegularExpression>

#include <stdexcept>

#include "data/app_info.h"

namespace bw {

namespace {

// Not owned. It stays null until a prompt is installed, and CurrentPrompt throws while it is null.
UserPrompt* g_prompt = nullptr;

QString TitleOrApplication(const QString& title) {
  return title.isEmpty() ? ApplicationTitle() : title;
}

// Drops each "&" that has a character after it and keeps that character, so "&Yes" gives "Yes" and
// "&&" gives "&". A lone "&" at the very end is kept.
QString Plain(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// [[noreturn]] lets ShowMessage end on this call without a return statement after its loop.
[[noreturn]] void ScriptError(const QString& what) {
  throw std::logic_error(("ScriptedPrompt: " + what).toStdString());
}

}  // namespace

MessageIcon IconFromLetter(const QString& letter) {
  // The empty check has to come first, because front() on an empty string is not allowed.
  if (letter.isEmpty()) return MessageIcon::kNone;
  switch (letter.front().unicode()) {
    case u'?':
      return MessageIcon::kQuestion;
    case u'i':
      return MessageIcon::kInformation;
    case u'H':
      return MessageIcon::kStop;
    default:
      return MessageIcon::kWarning;
  }
}

MessageText ParseMessageText(const QString& text) {
  // Static so the pattern is compiled once. "\r\n" comes first in the alternation so a CR LF pair
  // becomes a single ";" rather than two.
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  QString t = text;
  t.replace(kLineEnd, QStringLiteral(";"));
  MessageText result;
  // The marker includes its leading blank, so a "CENTERTEXT" at the very start of the text, with
  // no blank before it, is not recognised and stays in the text.
  const QString marker = QStringLiteral(" CENTERTEXT");
  if (t.contains(marker)) {
    result.centred = true;
    t.remove(marker);
  }
  // Empty parts are kept, so a trailing ";" gives a final empty line.
  result.lines = t.split(u';');
  return result;
}

// Examples: "&Yes" gives 'Y'; in "Save && &Quit" the "&&" pair is skipped and the result is 'Q';
// "R&&D" has no single "&", so the fallback uses "R&D" and gives 'R'. The loop bound ignores a
// final "&" that has nothing after it.
QChar ButtonLetter(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
    ++i;  // "&&" is a literal ampersand
  }
  const QString plain = Plain(caption);
  return plain.isEmpty() ? QChar() : plain.front().toUpper();
}

QList<PromptButton> ParseButtons(const QString& buttons) {
  QList<PromptButton> result;
  // SkipEmptyParts means runs of blanks yield no empty captions. The "&OK" fallback below keeps
  // the list non-empty, which MessageDlg relies on when it indexes the escape button.
  for (const QString& caption : buttons.split(u' ', Qt::SkipEmptyParts))
    result.push_back(PromptButton{caption, ButtonLetter(caption)});
  if (result.isEmpty()) result.push_back(PromptButton{QStringLiteral("&OK"), u'O'});
  return result;
}

qsizetype EscapeButtonIndex(const QList<PromptButton>& buttons) {
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    const QString plain = Plain(buttons[i].caption);
    if (plain.compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0 ||
        plain.compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0)
      return i;
  }
  // Gives -1 for an empty list. MessageDlg only passes lists from ParseButtons, which are never
  // empty.
  return buttons.size() - 1;
}

MessageRequest MakeMessageRequest(const QString& title, const QString& icon_letter,
                                  const QString& text, const QString& buttons) {
  MessageRequest request;
  request.title = TitleOrApplication(title);
  request.icon_letter = icon_letter;
  request.icon = IconFromLetter(icon_letter);
  request.text = ParseMessageText(text);
  request.buttons = ParseButtons(buttons);
  return request;
}

// Parts are taken in description/pattern pairs, and a trailing description without a pattern is
// dropped. Example: "Show Databases  (*.dbf)|*.dbf|All Files|*.*;*.txt" gives "Show Databases
// (*.dbf);;All Files (*.* *.txt)".
QString QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    const QString joined = patterns.join(u' ');
    // Qt takes the patterns from the parentheses; a description that already shows them is
    // kept as it is.
    if (!description.contains(u'(')) description += QStringLiteral(" (") + joined + u')';
    entries.push_back(description);
  }
  return entries.join(QStringLiteral(";;"));
}

UserPrompt& CurrentPrompt() {
  if (g_prompt == nullptr) throw std::logic_error("No user prompt is installed");
  return *g_prompt;
}

// There is no check here, so callers restore the returned pointer themselves, as PromptScope and
// ScriptedPrompt do.
UserPrompt* SetCurrentPrompt(UserPrompt* prompt) {
  UserPrompt* previous = g_prompt;
  g_prompt = prompt;
  return previous;
}

QChar MessageDlg(const QString& title, const QString& icon_letter, const QString& text,
                 const QString& buttons) {
  const MessageRequest request = MakeMessageRequest(title, icon_letter, text, buttons);
  // A pressed index outside the button list, such as a negative one, is treated like Escape: the
  // first Cancel/No button, else the last button.
  const qsizetype pressed = CurrentPrompt().ShowMessage(request);
  if (pressed < 0 || pressed >= request.buttons.size())
    return request.buttons[EscapeButtonIndex(request.buttons)].letter;
  return request.buttons[pressed].letter;
}

// The title and icon are filled in the same way as MakeMessageRequest does, but the prompt text is
// passed through unparsed.
InputResult InputDlg(const QString& title, const QString& icon_letter, const QString& prompt,
                     const QString& value) {
  InputRequest request;
  request.title = TitleOrApplication(title);
  request.icon_letter = icon_letter;
  request.icon = IconFromLetter(icon_letter);
  request.prompt = prompt;
  request.value = value;
  return CurrentPrompt().AskText(request);
}

std::optional<QString> ChooseFile(const FileRequest& request) {
  return CurrentPrompt().ChooseFile(request);
}

void ShowPlainMessage(const QString& text) {
  CurrentPrompt().ShowPlainMessage(text);
}

bool ConfirmPlain(const QString& text) {
  return CurrentPrompt().ConfirmPlain(text);
}

// ---------------------------------------------------------------------------------------------
// ScriptedPrompt

ScriptedPrompt::ScriptedPrompt() : previous_(SetCurrentPrompt(this)) {}

// Restores whatever was current when this prompt was built, not null. If another prompt was
// installed in the meantime, it is replaced.
ScriptedPrompt::~ScriptedPrompt() {
  SetCurrentPrompt(previous_);
}

void ScriptedPrompt::AnswerMessage(QChar letter) {
  // Stored upper-cased. ButtonLetter also upper-cases, so ShowMessage compares letters of the same
  // case.
  message_answers_.push_back(letter.toUpper());
}
void ScriptedPrompt::AnswerInput(const QString& text) {
  input_answers_.push_back(text);
}
void ScriptedPrompt::CancelInput() {
  input_answers_.push_back(std::nullopt);
}
void ScriptedPrompt::AnswerFile(const QString& path) {
  file_answers_.push_back(path);
}
void ScriptedPrompt::CancelFile() {
  file_answers_.push_back(std::nullopt);
}
void ScriptedPrompt::AnswerConfirm(bool yes) {
  confirm_answers_.push_back(yes);
}

// Lets a test check that every scripted answer was used up.
size_t ScriptedPrompt::PendingAnswers() const {
  return message_answers_.size() + input_answers_.size() + file_answers_.size() +
         confirm_answers_.size();
}

// When several buttons share a letter, the first one wins and the later ones can never be
// answered.
qsizetype ScriptedPrompt::ShowMessage(const MessageRequest& request) {
  Asked asked{Asked::Kind::kMessage,
              request.title,
              request.icon_letter,
              request.icon,
              request.text.lines,
              request.text.centred,
              {},
              {},
              {}};
  for (const PromptButton& b : request.buttons) asked.buttons.push_back(b.caption);
  asked_.push_back(asked);
  // The lines are joined with "|" only to make the error text readable.
  const QString shown = request.text.lines.join(u'|');
  if (message_answers_.empty()) ScriptError("no answer for the message \"" + shown + "\"");
  const QChar letter = message_answers_.front();
  message_answers_.pop_front();
  for (qsizetype i = 0; i < request.buttons.size(); ++i)
    if (request.buttons[i].letter == letter) return i;
  ScriptError(QStringLiteral("the message \"%1\" offers no button %2 (buttons: %3)")
                  .arg(shown, letter, asked.buttons.join(u' ')));
}

// The recorded buttons are the fixed "&OK" and "&Cancel" pair the input dialog offers, and the
// prompt is recorded as the only line. A queued cancel returns ok=false together with the
// prefilled value.
InputResult ScriptedPrompt::AskText(const InputRequest& request) {
  asked_.push_back(Asked{Asked::Kind::kInput,
                         request.title,
                         request.icon_letter,
                         request.icon,
                         QStringList{request.prompt},
                         false,
                         QStringList{QStringLiteral("&OK"), QStringLiteral("&Cancel")},
                         request.value,
                         {}});
  if (input_answers_.empty()) ScriptError("no answer for the input \"" + request.prompt + "\"");
  const std::optional<QString> answer = input_answers_.front();
  input_answers_.pop_front();
  if (!answer) return InputResult{false, request.value};
  return InputResult{true, *answer};
}

// The whole request is kept in `file` and the preset name in `value`. The queued answer, a path or
// nothing, is returned unchanged.
std::optional<QString> ScriptedPrompt::ChooseFile(const FileRequest& request) {
  asked_.push_back(Asked{Asked::Kind::kFile,
                         request.title,
                         {},
                         MessageIcon::kNone,
                         {},
                         false,
                         {},
                         request.file_name,
                         request});
  if (file_answers_.empty())
    ScriptError("no answer for the file question \"" + request.title + "\"");
  const std::optional<QString> answer = file_answers_.front();
  file_answers_.pop_front();
  return answer;
}

// Consumes no queued answer, so it never throws. The text is split only at CR LF, unlike
// ParseMessageText, and the recorded title is ProductName().
void ScriptedPrompt::ShowPlainMessage(const QString& text) {
  asked_.push_back(Asked{Asked::Kind::kPlainMessage,
                         ProductName(),
                         {},
                         MessageIcon::kNone,
                         text.split(QStringLiteral("\r\n")),
                         false,
                         QStringList{QStringLiteral("OK")},
                         {},
                         {}});
}

// Takes the next queued bool. An empty queue throws, which a plain message never does.
bool ScriptedPrompt::ConfirmPlain(const QString& text) {
  asked_.push_back(Asked{Asked::Kind::kPlainConfirm,
                         ProductName(),
                         {},
                         MessageIcon::kNone,
                         text.split(QStringLiteral("\r\n")),
                         false,
                         QStringList{QStringLiteral("Yes"), QStringLiteral("No")},
                         {},
                         {}});
  if (confirm_answers_.empty()) ScriptError("no answer for the confirmation \"" + text + "\"");
  const bool yes = confirm_answers_.front();
  confirm_answers_.pop_front();
  return yes;
}

}  // namespace bw
