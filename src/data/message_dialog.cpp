/*
 * Builds the program's modal prompts on Qt widgets: a message box with caller-chosen buttons, a
 * one-line text input, a file chooser and two plain standard message boxes. TMessageDialog records
 * the index of the button pressed, whether by mouse, by typing the button's marked letter, or by
 * Escape, which maps to EscapeButtonIndex. TInputDialog returns the edited text only when
 * accepted, and otherwise the value it was given. Each QtPrompt method builds one dialog on the
 * stack, parents it to the active window and runs it with exec(), so the call blocks until the
 * user answers.
 */
#include "data/message_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/app_info.h"

namespace bw {

namespace {

// Adds the icon of `icon` to `row` (nothing for kNone).
void AddIcon(QWidget* owner, QBoxLayout* row, MessageIcon icon) {
  // Left unset here; the kNone and default cases return before it is read, and every other case
  // assigns it.
  QStyle::StandardPixmap pixmap;
  switch (icon) {
    case MessageIcon::kNone:
      return;
    case MessageIcon::kQuestion:
      pixmap = QStyle::SP_MessageBoxQuestion;
      break;
    case MessageIcon::kInformation:
      pixmap = QStyle::SP_MessageBoxInformation;
      break;
    case MessageIcon::kStop:
      pixmap = QStyle::SP_MessageBoxCritical;
      break;
    case MessageIcon::kWarning:
      pixmap = QStyle::SP_MessageBoxWarning;
      break;
    default:
      return;
  }
  auto* label = new QLabel(owner);
  label->setObjectName(QStringLiteral("iconLabel"));
  // Sized by the style's message-box metric so the icon matches the standard message boxes.
  const int size = owner->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, owner);
  label->setPixmap(owner->style()->standardIcon(pixmap, nullptr, owner).pixmap(size, size));
  label->setAlignment(Qt::AlignTop);
  row->addWidget(label);
}

// Drops each "&" that has a character after it and keeps that character, so "Sa&ve" gives "Save"
// and "&&" gives one "&"; a trailing lone "&" is kept.
QString WithoutAccelerator(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// The letter "&" marks in a caption, or null when it marks none.
QChar MarkedLetter(const QString& caption) {
  // "&&" is a literal ampersand and is stepped over; the first single "&" decides, so "Save &As"
  // gives 'A' and "R&&D" gives null.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
    ++i;
  }
  return QChar();
}

QWidget* DialogParent() {
  // Null when no window of the application is active, in which case the dialogs open as top-level
  // windows.
  return QApplication::activeWindow();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TMessageDialog

TMessageDialog::TMessageDialog(const MessageRequest& request, QWidget* parent)
    : QDialog(parent), buttons_(request.buttons) {
  setWindowTitle(request.title);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  AddIcon(this, row, request.icon);

  auto* text = new QLabel(request.text.lines.join(u'\n'), this);
  text->setObjectName(QStringLiteral("textLabel"));
  // Messages carry user data (names, file paths); never let them be read as markup.
  text->setTextFormat(Qt::PlainText);
  text->setAlignment((request.text.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(text, 1);

  auto* button_row = new QHBoxLayout;
  button_row->addStretch();
  for (qsizetype i = 0; i < buttons_.size(); ++i) {
    auto* button = new QPushButton(buttons_[i].caption, this);
    // "&Yes" becomes "button_Yes", so each button can be looked up by a name that does not depend
    // on where its accelerator sits.
    button->setObjectName(QStringLiteral("button_") + WithoutAccelerator(buttons_[i].caption));
    // With auto-default off, moving focus does not make a button the default, so Enter keeps
    // pressing the first button, which is made default below.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, i] { Press(i); });
    button_row->addWidget(button);
    push_buttons_.push_back(button);
  }
  button_row->addStretch();
  layout->addLayout(button_row);
  // The request must carry at least one button; the first one is the default and takes focus.
  push_buttons_.front()->setDefault(true);
  push_buttons_.front()->setFocus();
}

QChar TMessageDialog::PressedLetter() const {
  // pressed_ stays -1 until Press or reject sets it, and then the letter is null.
  return pressed_ < 0 ? QChar() : buttons_[pressed_].letter;
}

void TMessageDialog::Press(qsizetype index) {
  pressed_ = index;
  accept();
}

void TMessageDialog::reject() {
  // Escape or closing the window reaches here with no button pressed, so the escape button is
  // recorded and the caller still gets a button index; a Press that came first is kept.
  if (pressed_ < 0) pressed_ = EscapeButtonIndex(buttons_);
  QDialog::reject();
}

void TMessageDialog::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is masked so that keys typed on the keypad count as plain keys.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier && !event->text().isEmpty()) {
    // Upper-cased like MarkedLetter's result, so both "y" and "Y" press "&Yes"; the first matching
    // button wins, and unmatched keys such as Escape go to QDialog.
    const QChar typed = event->text().front().toUpper();
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
      if (!typed.isNull() && MarkedLetter(buttons_[i].caption) == typed) {
        push_buttons_[i]->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TInputDialog

TInputDialog::TInputDialog(const InputRequest& request, QWidget* parent)
    : QDialog(parent), original_(request.value) {
  setWindowTitle(request.title);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  AddIcon(this, row, request.icon);

  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  auto* prompt = new QLabel(request.prompt, this);
  prompt->setObjectName(QStringLiteral("promptLabel"));
  prompt->setTextFormat(Qt::PlainText);
  column->addWidget(prompt);
  edit_ = new QLineEdit(request.value, this);
  edit_->setObjectName(QStringLiteral("valueEdit"));
  // The given value starts selected, so typing replaces it.
  edit_->selectAll();
  // The prompt's accelerator, if it has one, moves focus to the edit.
  prompt->setBuddy(edit_);
  column->addWidget(edit_);

  auto* button_row = new QHBoxLayout;
  button_row->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  button_row->addWidget(ok);
  button_row->addWidget(cancel);
  layout->addLayout(button_row);
  edit_->setFocus();
}

InputResult TInputDialog::Result() const {
  // When the dialog is not accepted, the caller gets false together with the unchanged original
  // value.
  if (result() == QDialog::Accepted) return InputResult{true, edit_->text()};
  return InputResult{false, original_};
}

// ---------------------------------------------------------------------------------------------
// QtPrompt

qsizetype QtPrompt::ShowMessage(const MessageRequest& request) {
  TMessageDialog dialog(request, DialogParent());
  dialog.exec();
  return dialog.PressedIndex();
}

InputResult QtPrompt::AskText(const InputRequest& request) {
  TInputDialog dialog(request, DialogParent());
  dialog.exec();
  return dialog.Result();
}

std::optional<QString> QtPrompt::ChooseFile(const FileRequest& request) {
  QFileDialog dialog(DialogParent(), request.title, request.folder, QtNameFilters(request.filter));
  const bool save = request.mode == FileRequest::Mode::kSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QString suffix = request.default_extension;
  // QFileDialog takes the default suffix without its dot, so ".txt" becomes "txt".
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
  // Cancelling, or ending with no selection, yields nullopt; otherwise the first selected file is
  // returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

void QtPrompt::ShowPlainMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ProductName(),
                  QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QMessageBox::Ok, DialogParent());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtPrompt::ConfirmPlain(const QString& text) {
  QMessageBox box(QMessageBox::Question, ProductName(),
                  QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QMessageBox::Yes | QMessageBox::No, DialogParent());
  box.setTextFormat(Qt::PlainText);
  // Enter confirms; No, Escape or closing the box all return false.
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace bw
