// The Qt screens behind userprompt.h: the message dialog, the input dialog, and QtPrompt, the
// UserPrompt the desktop program installs.
#pragma once

#include <QDialog>

#include "data/user_prompt.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace bw {

// The message dialog: icon, the text's lines (centred or left-aligned), one button per caption
// with its "&" accelerator. The first button is the default (Enter); Escape and closing the
// window press the button EscapeButtonIndex names. A letter key without modifiers presses the
// button whose caption marks that letter with "&", as Alt+letter does.
//
// Object names: "iconLabel", "textLabel", and "button_" + the caption without "&" (e.g.
// "button_Yes").
class TMessageDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TMessageDialog(const MessageRequest& request, QWidget* parent = nullptr);

  // Index of the pressed button in the request, -1 while none has been pressed.
  qsizetype PressedIndex() const { return pressed_; }
  // The letter of the pressed button; null while none has been pressed.
  QChar PressedLetter() const;

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Press(qsizetype index);

  QList<PromptButton> buttons_;
  QList<QPushButton*> push_buttons_;
  qsizetype pressed_ = -1;
};

// The input dialog: icon, prompt, one text field prefilled (and selected) with the caller's value,
// "&OK" (default) and "&Cancel". Object names: "iconLabel", "promptLabel", "valueEdit",
// "okButton", "cancelButton".
class TInputDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TInputDialog(const InputRequest& request, QWidget* parent = nullptr);
  // After the dialog closed: ok and the field's text for OK; not ok and the prefilled value
  // otherwise.
  InputResult Result() const;

 private:
  QLineEdit* edit_ = nullptr;
  QString original_;
};

// Shows the dialogs above modally over the active window; file questions use QFileDialog, the
// plain boxes QMessageBox (plain text, never rich text).
class QtPrompt : public UserPrompt {
 public:
  qsizetype ShowMessage(const MessageRequest& request) override;
  InputResult AskText(const InputRequest& request) override;
  std::optional<QString> ChooseFile(const FileRequest& request) override;
  void ShowPlainMessage(const QString& text) override;
  bool ConfirmPlain(const QString& text) override;
};

}  // namespace bw
