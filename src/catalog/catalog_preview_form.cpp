/*
 * Runs the preview dialog as a two-page stack: page 0 holds the group selection, options and
 * buttons, and page 1 a tool bar over an editable text. "Preview" checks the job, fills the text's
 * document through `CatalogJob::Preview` and switches to page 1. "Close Preview" switches back
 * without clearing the text, so a later return shows it unchanged until the next preview. The
 * selection is loaded on the first show and only reset on later shows, and it is released in both
 * `done` and the destructor. Save and Print work on the document as it stands, the user's edits
 * included.
 */
#include "catalog/catalog_preview_form.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalog/catalog_job.h"
#include "catalog/catalog_options_widget.h"
#include "data/save_locations.h"
#include "data/user_prompt.h"
#include "output/catalog_select_widget.h"
#include "output/listing_text.h"
#include "output/printer_dialog.h"
#include "output/sweeps_specials_dialog.h"

namespace bw {

namespace {

const QString kNote = QStringLiteral(
    "The Catalog Groups that have entries are listed in catalog order, section by section; with "
    "all of them selected this is the order they appear in.");

}  // namespace

TCatalogPreviewForm1::TCatalogPreviewForm1(Tdmod& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), selection_(dm) {
  setWindowTitle(QStringLiteral("Exhibitor Catalog - PreView "));
  setModal(true);
  resize(900, 700);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("pages"));
  layout->addWidget(pages_);

  // The selection page.
  auto* choose = new QWidget(pages_);
  auto* choose_layout = new QVBoxLayout(choose);
  // Both notes are passed to the selection widget; the same widget serves the print screen with a
  // different prompt.
  select_ = new TCatalogSelectWidget(
      selection_, QStringLiteral("Select the SECTION and then the Catalog Groups to PreView"),
      kNote, choose);
  choose_layout->addWidget(select_, 1);
  auto* save_note = new QLabel(
      QStringLiteral("After the PREVIEW Button is clicked, you will have the opportunity to save "
                     "the information to a file which can then be imported into MS Word for "
                     "further processing."),
      choose);
  save_note->setObjectName(QStringLiteral("saveNoteLabel"));
  save_note->setWordWrap(true);
  choose_layout->addWidget(save_note);
  auto* preview_note = new QLabel(
      QStringLiteral("NO Page Numbers, Page Breaks or Centering will be shown in the preview."),
      choose);
  preview_note->setObjectName(QStringLiteral("previewNoteLabel"));
  choose_layout->addWidget(preview_note);
  options_ = new TCatalogOptionsWidget(TCatalogOptionsWidget::Mode::kPreview, choose);
  choose_layout->addWidget(options_);
  auto* row = new QHBoxLayout;
  auto* preview = new QPushButton(QStringLiteral("Preview"), choose);
  preview->setObjectName(QStringLiteral("previewButton"));
  preview->setAutoDefault(false);
  auto* close_button = new QPushButton(QStringLiteral("Close"), choose);
  close_button->setObjectName(QStringLiteral("closeButton"));
  close_button->setAutoDefault(false);
  row->addWidget(preview);
  row->addStretch(1);
  row->addWidget(close_button);
  choose_layout->addLayout(row);
  pages_->addWidget(choose);

  // The text page.
  auto* show = new QWidget(pages_);
  auto* show_layout = new QVBoxLayout(show);
  auto* bar = new QToolBar(show);
  // `action` adds a tool bar entry, names it for lookup and connects it with `this` as context, so
  // the slots stop firing once the dialog is destroyed. It captures `bar` by reference and is used
  // only within the constructor.
  auto action = [&](const QString& caption, const char* name, auto slot) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  action(QStringLiteral("Save to File"), "saveAction", [this] { SaveButtonClick(); });
  action(QStringLiteral("Print"), "printAction", [this] { PrintButtonClick(); });
  action(QStringLiteral("Copy"), "copyAction", [this] { CopyButtonClick(); });
  // Paste, Cut and Undo act directly on the text widget; only Save, Print, Copy and the two Close
  // entries go through this class.
  action(QStringLiteral("Paste"), "pasteAction", [this] { text_->paste(); });
  action(QStringLiteral("Cut"), "cutAction", [this] { text_->cut(); });
  action(QStringLiteral("Undo"), "undoAction", [this] { text_->undo(); });
  action(QStringLiteral("Close Preview"), "closePreviewAction",
         [this] { ClosePreviewButtonClick(); });
  action(QStringLiteral("Close"), "closeAction", [this] { QDialog::close(); });
  show_layout->addWidget(bar);
  text_ = new QTextEdit(show);
  text_->setObjectName(QStringLiteral("catalogText"));
  text_->setAcceptRichText(true);
  show_layout->addWidget(text_, 1);
  pages_->addWidget(show);

  connect(preview, &QPushButton::clicked, this, &TCatalogPreviewForm1::PreviewButtonClick);
  connect(close_button, &QPushButton::clicked, this, &QDialog::close);
  // One specials dialog, owned by the form, answers the sweepstakes questions of every preview
  // run.
  specials_ = new TSweepsSpecialsDialog(this);
}

TCatalogPreviewForm1::~TCatalogPreviewForm1() {
  // `Release` is called here and from `done`, so a dialog closed normally releases twice;
  // `Release` must allow that.
  selection_.Release();
}

int TCatalogPreviewForm1::Execute(Tdmod& dm, QWidget* parent) {
  // The form lives only for the modal `exec`; nothing is built when `CatalogMayOpen` refuses.
  if (!CatalogMayOpen(dm)) return QDialog::Rejected;
  TCatalogPreviewForm1 form(dm, parent);
  return form.exec();
}

// Only the first show loads the selection, under a wait cursor. Later shows keep the loaded data
// and only reset the toggle, and the widget is refreshed on every show.
void TCatalogPreviewForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!loaded_) {
    loaded_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    selection_.Load();
    QApplication::restoreOverrideCursor();
  } else {
    selection_.ResetToggle();
  }
  select_->Refresh();
}

void TCatalogPreviewForm1::done(int result) {
  selection_.Release();
  QDialog::done(result);
}

void TCatalogPreviewForm1::PreviewButtonClick() {
  CatalogJob job(dm_, selection_, options_->Options());
  // A failed `Check` leaves the stack on the selection page and the previous text untouched.
  if (!job.Check()) return;
  CatalogHooks hooks;
  // Only the specials hook is set. The current amounts go to the dialog as its starting values and
  // are replaced by its answers.
  hooks.specials = [this](std::array<double, 4>& amounts, const QString& day_line) {
    amounts = specials_->Ask(amounts, day_line);
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  job.Preview(*text_->document(), hooks);
  QApplication::restoreOverrideCursor();
  // The text starts its own undo history.
  text_->document()->clearUndoRedoStacks();
  text_->moveCursor(QTextCursor::Start);
  // The section is captured at preview time, so Save and Print name the section shown even if the
  // selection changes after "Close Preview".
  previewed_section_ = selection_.Section();
  pages_->setCurrentIndex(1);
}

bool TCatalogPreviewForm1::SaveButtonClick() {
  // Proposes the previewed section's name plus " catalog", with `.rtf` as the default extension.
  // The current show's id text is also passed to the request.
  const FileRequest request = SaveFileRequest(
      QStringLiteral("Save As"), QStringLiteral("Text files (*.rtf)|*.rtf"), QStringLiteral(".rtf"),
      previewed_section_ + QStringLiteral(" catalog"), ShowIdText(dm_.CurrentShow()));
  const std::optional<QString> path = ChooseSaveFile(request);
  if (!path) return false;
  QString error;
  // A failed write reports the path and the writer's error text and returns false, as does a
  // cancelled file choice.
  if (!SaveListingRtf(*path, *text_->document(), &error)) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Could not write ") + *path + QStringLiteral(";") + error, QString());
    return false;
  }
  return true;
}

void TCatalogPreviewForm1::PrintButtonClick() {
  // Letter portrait is set before the printer dialog, so it is what the dialog proposes, and again
  // after it, so the page is Letter portrait whatever the dialog left. `setFullPage` keeps the
  // device from adding margins of its own.
  QPrinter printer(QPrinter::HighResolution);
  SetLetterPage(printer, QPageLayout::Portrait);
  printer.setFullPage(true);
  if (!ChooseCatalogPrinter(printer, this)) return;
  SetLetterPage(printer, QPageLayout::Portrait);
  QPainter painter;
  // If the painter cannot start on the chosen printer, nothing is printed and the user is told
  // which printer failed.
  if (!painter.begin(&printer)) {
    MessageDlg(
        QString(), QStringLiteral("!"),
        QStringLiteral("The catalog could not be sent to the printer ") + printer.printerName(),
        QString());
    return;
  }
  // The rich text is laid out and paginated by `PrintRichListing`, titled with the previewed
  // section, and not by the catalog page painter.
  PrintRichListing(*text_->document(), QStringLiteral("Exhibitor Catalog - ") + previewed_section_,
                   painter);
  painter.end();
}

void TCatalogPreviewForm1::CopyButtonClick() {
  // The whole text goes to the clipboard; the caret stays where it was.
  const QTextCursor keep = text_->textCursor();
  text_->selectAll();
  text_->copy();
  text_->setTextCursor(keep);
}

void TCatalogPreviewForm1::ClosePreviewButtonClick() {
  // Only the page changes; the previewed text and its undo history stay.
  pages_->setCurrentIndex(0);
}

}  // namespace bw
