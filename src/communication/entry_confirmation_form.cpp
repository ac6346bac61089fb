/*
 * Runs the "View Exhibitor Confirmation" window. Execute refuses to open unless the club and
 * secretary names are set. The constructor reads the show's current entry once and fills the
 * listing window with its rich-text confirmation. Send Email turns whatever the window then holds
 * into the mail's lines. The entry and settings read at construction stay in members, so the mail
 * goes to the owner of the entry that was current when the window opened, even if the table moves
 * afterwards.
 */
#include "communication/entry_confirmation_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "data/data_module.h"
#include "data/user_prompt.h"

namespace bw {

namespace {

TListingWindow::Options ConfirmationOptions() {
  TListingWindow::Options o;
  o.caption = QStringLiteral("View Exhibitor Confirmation for Current Dog");
  o.page_title = QStringLiteral("Entry Confirmation");
  o.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  o.default_extension = QStringLiteral(".rtf");
  return o;
}

}  // namespace

TViewConfirmationForm::TViewConfirmationForm(Tdmod& dm, QWidget* parent)
    : TListingWindow(ConfirmationOptions(), parent), settings_(ReadConfirmationSettings(dm)) {
  setObjectName(QStringLiteral("TViewConfirmationForm"));
  TTzDbf& show = dm.TzDbf1();
  entry_ = ReadEntryFacts(show);
  QTextDocument doc;
  BuildConfirmationDocument(
      ConfirmationLines(entry_, GatherDog(show, entry_.reg, settings_), settings_), doc);
  SetRichText(doc);
  AddButton(QStringLiteral("Send Email"), QStringLiteral("sendEmailButton"),
            [this] { SendEmailClick(); });
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

int TViewConfirmationForm::Execute(Tdmod& dm, QWidget* parent) {
  // The settings are read here only for the check; the constructor reads its own copy.
  if (!ConfirmationMayOpen(ReadConfirmationSettings(dm))) {
    MessageDlg(QString(), QStringLiteral("!"), kViewNeedsSettingsMessage, QString());
    return QDialog::Rejected;
  }
  TViewConfirmationForm form(dm, parent);
  return form.exec();
}

void TViewConfirmationForm::SendEmailClick() {
  // The text as it stands: the secretary may have edited it.
  QStringList lines;
  for (QTextBlock b = TextEdit()->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
  // An empty refusal means mail_ is addressed and filled; otherwise the refusal is shown and
  // nothing is sent.
  const QString refusal = PrepareConfirmationMail(entry_, settings_, lines, mail_);
  if (!refusal.isEmpty()) {
    MessageDlg(QString(), QStringLiteral("!"), refusal, QString());
    return;
  }
  // The ";" breaks the line in the message dialog before the mail program's own detail.
  if (!mail_.Send())
    MessageDlg(QString(), QStringLiteral("H"),
               QStringLiteral("The e-mail could not be handed to your mail program.;") +
                   mail_.FailureDetail(),
               QString());
}

}  // namespace bw
