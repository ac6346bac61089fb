/*
 * Shows a modal screen where the exhibitor index is built as editable rich text and can then be
 * saved, printed or copied. Each click on Preview refills the text area's document from
 * CollectOwners(dm_), the current options and the stored heading, then reveals the tool bar and
 * text area. The tool bar actions all work on that same document: Save writes it as RTF or plain
 * text, Print lays it out on letter portrait pages, Copy puts the whole text on the clipboard, and
 * Paste, Cut and Undo go straight to the editor. dm_ is held by reference, so the data module must
 * outlive the screen.
 */
#include "catalog/exhibitor_index_preview_form.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalog/exhibitor_index.h"
#include "catalog/exhibitor_index_options_widget.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "output/listing_text.h"
#include "output/printer_dialog.h"

namespace bw {

TViewExhibitorsForm::TViewExhibitorsForm(Tdmod& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setWindowTitle(QStringLiteral("Preview Exhibitor Index"));
  setModal(true);
  resize(900, 700);
  auto* layout = new QVBoxLayout(this);
  options_ = new TExhibitorIndexOptionsWidget(TExhibitorIndexOptionsWidget::Mode::kPreview, this);
  layout->addWidget(options_);
  auto* save_note = new QLabel(
      QStringLiteral("After the PREVIEW Button is clicked, you will have the opportunity to save "
                     "the information to a file which can then be imported into MS Word for "
                     "further processing."),
      this);
  save_note->setObjectName(QStringLiteral("saveNoteLabel"));
  save_note->setWordWrap(true);
  layout->addWidget(save_note);
  auto* preview_note = new QLabel(
      QStringLiteral("NO Page Numbers, Page Breaks or Centering will be shown in the preview."),
      this);
  preview_note->setObjectName(QStringLiteral("previewNoteLabel"));
  layout->addWidget(preview_note);
  auto* row = new QHBoxLayout;
  auto* preview = new QPushButton(QStringLiteral("Preview"), this);
  preview->setObjectName(QStringLiteral("previewButton"));
  // QDialog can make an auto-default button the default for Enter; turning it off keeps Enter
  // typed in the options from pressing Preview or Close.
  preview->setAutoDefault(false);
  auto* close_button = new QPushButton(QStringLiteral("Close"), this);
  close_button->setObjectName(QStringLiteral("closeButton"));
  close_button->setAutoDefault(false);
  row->addWidget(preview);
  row->addStretch(1);
  row->addWidget(close_button);
  layout->addLayout(row);

  bar_ = new QToolBar(this);
  bar_->setObjectName(QStringLiteral("toolBar"));
  // Used only while the constructor runs, so capturing by reference is enough; `this` as the
  // connection context ends each slot when the dialog is destroyed.
  auto action = [&](const QString& caption, const char* name, auto slot) {
    QAction* a = bar_->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
  };
  action(QStringLiteral("Save As"), "saveAction", [this] { SaveButtonClick(); });
  action(QStringLiteral("Print"), "printAction", [this] { PrintButtonClick(); });
  action(QStringLiteral("Copy"), "copyAction", [this] { CopyButtonClick(); });
  // text_ is read when the action fires, not when it is connected, so creating the editor after
  // these actions is fine.
  action(QStringLiteral("Paste"), "pasteAction", [this] { text_->paste(); });
  action(QStringLiteral("Cut"), "cutAction", [this] { text_->cut(); });
  action(QStringLiteral("Undo"), "undoAction", [this] { text_->undo(); });
  action(QStringLiteral("C&lose"), "closeAction", [this] { QDialog::close(); });
  layout->addWidget(bar_);
  text_ = new QTextEdit(this);
  text_->setObjectName(QStringLiteral("indexText"));
  text_->setAcceptRichText(true);
  // No wrapping, so each built line keeps its own row, as it would in the saved file.
  text_->setLineWrapMode(QTextEdit::NoWrap);
  // Stretch 1 gives the text area all the spare height once it is shown.
  layout->addWidget(text_, 1);
  // Hidden until the text is built.
  bar_->hide();
  text_->hide();

  connect(preview, &QPushButton::clicked, this, &TViewExhibitorsForm::PreviewButtonClick);
  connect(close_button, &QPushButton::clicked, this, &QDialog::close);
}

int TViewExhibitorsForm::Execute(Tdmod& dm, QWidget* parent) {
  TViewExhibitorsForm form(dm, parent);
  // Returns the QDialog result code; the form lives on the stack only for the length of exec().
  return form.exec();
}

void TViewExhibitorsForm::PreviewButtonClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Replaces the whole document on every click, so edits made after an earlier preview are lost.
  BuildExhibitorIndexText(*text_->document(), CollectOwners(dm_), options_->Options(),
                          ReadExhibitorIndexHeading(dm_));
  QApplication::restoreOverrideCursor();
  // The text starts its own undo history.
  text_->document()->clearUndoRedoStacks();
  // Puts the view at the top of the newly built index rather than wherever the caret was.
  text_->moveCursor(QTextCursor::Start);
  bar_->show();
  text_->show();
}

bool TViewExhibitorsForm::SaveButtonClick() {
  FileRequest request;
  request.mode = FileRequest::Mode::kSave;
  request.title = QStringLiteral("Save As");
  request.filter = QStringLiteral("Text files (*.rtf)|*.rtf|Plain text files (*.txt)|*.txt");
  request.default_extension = QStringLiteral(".rtf");
  request.folder = DataPaths::Root();
  request.file_name = QStringLiteral("ExhibitorIndex.rtf");
  const std::optional<QString> path = ChooseFile(request);
  // An empty optional means the user cancelled; nothing is written.
  if (!path) return false;
  QString error;
  // The extension decides the format, ignoring case: "Index.TXT" is saved as plain text, while
  // ".rtf" or any other name is saved as RTF.
  const bool plain = path->endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
  const bool saved = plain ? SaveListingText(*path, text_->document()->toPlainText(), &error)
                           : SaveListingRtf(*path, *text_->document(), &error);
  if (!saved) {
    // The message carries the path and the writer's error text.
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Could not write ") + *path + QStringLiteral(";") + error, QString());
    return false;
  }
  return true;
}

void TViewExhibitorsForm::PrintButtonClick() {
  // The letter portrait page is set before the dialog so that the dialog opens with it.
  QPrinter printer(QPrinter::HighResolution);
  SetLetterPage(printer, QPageLayout::Portrait);
  // Full page makes the painter's origin the paper corner rather than the corner of the printable
  // area.
  printer.setFullPage(true);
  // False means the dialog was cancelled, and nothing is printed.
  if (!ChooseCatalogPrinter(printer, this)) return;
  // Applied again after the dialog, so any page size or orientation picked there is overridden.
  SetLetterPage(printer, QPageLayout::Portrait);
  QPainter painter;
  // begin() fails when the printer cannot be opened; the user is told which printer, and nothing
  // is printed.
  if (!painter.begin(&printer)) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The exhibitor index could not be sent to the printer ") +
                   printer.printerName(),
               QString());
    return;
  }
  PrintRichListing(*text_->document(), kExhibitorIndexTitle, painter);
  painter.end();
}

void TViewExhibitorsForm::CopyButtonClick() {
  // The whole text goes to the clipboard; the caret stays where it was.
  const QTextCursor keep = text_->textCursor();
  text_->selectAll();
  text_->copy();
  // Restoring the saved cursor also restores any selection the user had before the copy.
  text_->setTextCursor(keep);
}

}  // namespace bw
