/*
 * Runs the print, print preview and PDF commands for an exhibitor index in either its full page or
 * booklet layout, which is fixed when the screen is built. Print and PDF both go through RunJob.
 * RunJob marks the screen as printing, which disables the options and buttons, and lets events
 * through between pages so that Esc or a close request can set abort_requested_.
 * PrintExhibitorIndex polls that flag through a callback. Preview paints into a
 * QPrintPreviewDialog with no abort callback and never enters the printing state. PDF output goes
 * through QSaveFile, so the chosen file is only replaced after a finished run commits.
 */
#include "catalog/exhibitor_index_print_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "catalog/exhibitor_index_options_widget.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "output/print_buttons_widget.h"
#include "output/printer_dialog.h"

namespace bw {

// booklet_ is const: it picks both the version label and the options mode and never changes
// afterwards.
TExhibitorIndexForm::TExhibitorIndexForm(Tdmod& dm, bool booklet, QWidget* parent)
    : QDialog(parent), dm_(dm), booklet_(booklet) {
  setModal(true);
  setWindowTitle(QStringLiteral("Print an Exhibitor Index"));
  auto* layout = new QVBoxLayout(this);
  auto* version = new QLabel(booklet ? QStringLiteral("Booklet Version (5 1/2 x 8 1/2\")")
                                     : QStringLiteral("Full Page Version (8 1/2 x 11\")"),
                             this);
  version->setObjectName(QStringLiteral("versionLabel"));
  layout->addWidget(version);
  options_ =
      new TExhibitorIndexOptionsWidget(booklet ? TExhibitorIndexOptionsWidget::Mode::kBooklet
                                               : TExhibitorIndexOptionsWidget::Mode::kFullPage,
                                       this);
  layout->addWidget(options_);
  const PrintButtons buttons = AddPrintButtons(this, layout);
  // Every button is kept so that SetPrinting can disable all of them while a job runs.
  buttons_ = buttons.all;
  connect(buttons.print, &QPushButton::clicked, this, &TExhibitorIndexForm::PrintButtonClick);
  connect(buttons.preview, &QPushButton::clicked, this, &TExhibitorIndexForm::PreviewButtonClick);
  connect(buttons.pdf, &QPushButton::clicked, this, &TExhibitorIndexForm::PdfButtonClick);
}

int TExhibitorIndexForm::Execute(Tdmod& dm, bool booklet, QWidget* parent) {
  TExhibitorIndexForm form(dm, booklet, parent);
  return form.exec();
}

ExhibitorIndexOptions TExhibitorIndexForm::Options() const {
  return options_->Options();
}

void TExhibitorIndexForm::keyPressEvent(QKeyEvent* event) {
  // During a job, Esc only asks for an abort and is consumed here; otherwise QDialog's default
  // handling runs, which rejects the dialog.
  if (event->key() == Qt::Key_Escape && printing_) {
    abort_requested_ = true;
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TExhibitorIndexForm::reject() {
  // Closing while a job runs stops the job instead; the screen stays open.
  if (printing_) {
    abort_requested_ = true;
    return;
  }
  QDialog::reject();
}

// The options and buttons are disabled while a job runs, so that during processEvents only Esc or
// a close request can act.
void TExhibitorIndexForm::SetPrinting(bool on) {
  printing_ = on;
  options_->setEnabled(!on);
  for (QPushButton* b : buttons_) b->setEnabled(!on);
}

ExhibitorIndexRunResult TExhibitorIndexForm::RunJob(QPagedPaintDevice& device, bool say_done) {
  // Cleared first so that an Esc pressed after an earlier job cannot abort this one.
  abort_requested_ = false;
  SetPrinting(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Esc reaches the screen while pages are made: events are let through between pages.
  const ExhibitorIndexRunResult result = PrintExhibitorIndex(
      dm_, device, booklet_, Options(),
      [this] {
        // Pending events are delivered here, which is where keyPressEvent and reject run and set
        // the flag that is returned.
        QCoreApplication::processEvents();
        return abort_requested_;
      },
      say_done,
      [&device] {
        // Only a real printer job is aborted; for the PDF writer the cast fails and the partial
        // output is dropped by the caller.
        if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
      });
  QApplication::restoreOverrideCursor();
  SetPrinting(false);
  return result;
}

void TExhibitorIndexForm::PrintButtonClick() {
  // Guards against a click arriving during a job's processEvents, although the buttons are
  // disabled at that time.
  if (printing_) return;
  QPrinter printer(QPrinter::HighResolution);
  // The device is set up for the chosen version before the printer dialog, so the dialog shows
  // matching page settings.
  PrepareExhibitorIndexDevice(printer, booklet_);
  if (!ChooseCatalogPrinter(printer, this)) return;
  // Only a failure is reported here; an aborted run shows no message from this method.
  if (RunJob(printer, true) == ExhibitorIndexRunResult::kFailed)
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The exhibitor index could not be sent to the printer ") +
                   printer.printerName(),
               QString());
}

void TExhibitorIndexForm::PreviewButtonClick() {
  if (printing_) return;
  QPrinter printer(QPrinter::HighResolution);
  PrepareExhibitorIndexDevice(printer, booklet_);
  // The preview is modal and runs to completion inside this method, so the by-reference capture
  // below stays valid.
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(windowTitle());
  // The preview can ask for pages more than once; each request repaints the whole index with no
  // abort check and no closing notice.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
    PrintExhibitorIndex(dm_, *target, booklet_, Options(), {}, false);
  });
  preview.exec();
}

void TExhibitorIndexForm::PdfButtonClick() {
  if (printing_) return;
  FileRequest request;
  request.mode = FileRequest::Mode::kSave;
  request.title = QStringLiteral("Save the Exhibitor Index as PDF");
  request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
  request.default_extension = QStringLiteral("pdf");
  request.folder = DataPaths::Root();
  request.file_name = QStringLiteral("ExhibitorIndex.pdf");
  const std::optional<QString> path = ChooseFile(request);
  if (!path) return;
  auto report = [&](const QString& why) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Could not write ") + *path + QStringLiteral(";") + why, QString());
  };
  // The file is replaced only by a complete index.
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly)) {
    report(file.errorString());
    return;
  }
  QPdfWriter writer(&file);
  // Pages are laid out at 600 dpi.
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("Benchwick"));
  writer.setTitle(QStringLiteral("Exhibitors Index"));
  // say_done is false because "All Done" is shown below, and only after the file has been
  // committed.
  const ExhibitorIndexRunResult result = RunJob(writer, false);
  if (result != ExhibitorIndexRunResult::kDone) {
    // The temporary output is discarded and the existing file is left as it was; an abort ends
    // quietly, while a failure is reported.
    file.cancelWriting();
    if (result == ExhibitorIndexRunResult::kFailed)
      report(QStringLiteral("The pages could not be made."));
    return;
  }
  // commit() can still fail when the finished file cannot replace the target; the user is told
  // why.
  if (!file.commit()) {
    report(file.errorString());
    return;
  }
  MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done"), QString());
}

}  // namespace bw
