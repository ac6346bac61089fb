/*
 * Runs the full-page or booklet print dialog: one selection and options panel with print, preview
 * and PDF buttons. Each button builds a `CatalogJob` and paints through `CatalogJob::Print` on a
 * `QPrinter`, the preview's printer or a `QPdfWriter`. While a print or PDF job runs, `printing_`
 * disables the controls and turns Esc and closing into an abort request. The cancel callback reads
 * that request after letting events through between pages. `Answers` records the sweepstakes
 * amounts of the first painting, so later paintings of the same job replay them instead of asking
 * again.
 */
#include "catalog/catalog_print_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "data/save_locations.h"
#include "data/user_prompt.h"
#include "output/catalog_pages.h"
#include "output/catalog_select_widget.h"
#include "output/print_buttons_widget.h"
#include "output/printer_dialog.h"
#include "output/sweeps_specials_dialog.h"

namespace bw {

namespace {

const QString kNote = QStringLiteral(
    "The Catalog Groups that have entries are listed in catalog order, section by section; with "
    "all of them selected this is the order they print in. Each Section starts on a new page. "
    "Several selected groups are separated by the spacing options below; a single selection "
    "prints on a new page.");

// Restores the cursor on every way out of a scope, early returns included.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

TCatalogPrintForm::TCatalogPrintForm(Tdmod& dm, bool booklet, QWidget* parent)
    : QDialog(parent), dm_(dm), booklet_(booklet), selection_(dm) {
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  select_ = new TCatalogSelectWidget(
      selection_, QStringLiteral("Select the SECTION and then the Catalog Groups to print"), kNote,
      this);
  layout->addWidget(select_, 1);
  options_ = new TCatalogOptionsWidget(
      booklet ? TCatalogOptionsWidget::Mode::kBooklet : TCatalogOptionsWidget::Mode::kFullPage,
      this);
  layout->addWidget(options_);

  // `buttons.all` is kept so `SetPrinting` can disable every button during a job.
  const PrintButtons buttons = AddPrintButtons(this, layout);
  buttons_ = buttons.all;
  connect(buttons.print, &QPushButton::clicked, this, &TCatalogPrintForm::PrintButtonClick);
  connect(buttons.preview, &QPushButton::clicked, this, &TCatalogPrintForm::PreviewButtonClick);
  connect(buttons.pdf, &QPushButton::clicked, this, &TCatalogPrintForm::PdfButtonClick);

  specials_ = new TSweepsSpecialsDialog(this);
}

TCatalogPrintForm::~TCatalogPrintForm() {
  selection_.Release();
}

CatalogOptions TCatalogPrintForm::Options() const {
  return options_->Options();
}

void TCatalogPrintForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!loaded_) {
    WaitCursor wait;
    loaded_ = true;
    selection_.Load();
  } else {
    selection_.ResetToggle();
  }
  select_->Refresh();
}

void TCatalogPrintForm::keyPressEvent(QKeyEvent* event) {
  // During a job, Esc only flags an abort and is accepted, so `QDialog` does not also reject. At
  // other times Esc gets the default handling.
  if (event->key() == Qt::Key_Escape && printing_) {
    abort_requested_ = true;
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TCatalogPrintForm::reject() {
  // Closing while a job runs stops the job instead; the screen stays open.
  if (printing_) {
    abort_requested_ = true;
    return;
  }
  QDialog::reject();
}

void TCatalogPrintForm::done(int result) {
  selection_.Release();
  QDialog::done(result);
}

// Blocks the selection, options and buttons so no second job or changed selection can start while
// events are let through mid-job.
void TCatalogPrintForm::SetPrinting(bool on) {
  printing_ = on;
  select_->setEnabled(!on);
  options_->setEnabled(!on);
  for (QPushButton* b : buttons_) b->setEnabled(!on);
}

// On the first painting (`recorded` false), each specials question is asked and its answer
// appended. Once recorded, answers are replayed in order from `next`, and a request beyond the
// recorded count leaves the amounts as passed in. Example: a first painting that asked twice
// stores two answers, and a repaint gets `specials[0]`, then `specials[1]`. `answers` must outlive
// the hooks.
CatalogHooks TCatalogPrintForm::Hooks(Answers* answers) {
  CatalogHooks hooks;
  hooks.specials = [this, answers](std::array<double, 4>& amounts, const QString& day_line) {
    if (answers->recorded) {
      if (answers->next < answers->specials.size()) amounts = answers->specials[answers->next++];
      return;
    }
    amounts = specials_->Ask(amounts, day_line);
    answers->specials.push_back(amounts);
  };
  // The profit message is shown only on an unrecorded painting, never on replays.
  hooks.profit = [answers](const QString& text) {
    if (!answers->recorded) MessageDlg(QString(), QStringLiteral("i"), text, QString());
  };
  return hooks;
}

CatalogRunResult TCatalogPrintForm::RunJob(CatalogJob& job, QPagedPaintDevice& device,
                                           const CatalogHooks& hooks, bool say_done) {
  // The flag is cleared so an Esc from an earlier job cannot stop this one.
  abort_requested_ = false;
  SetPrinting(true);
  CatalogRunResult result;
  {
    WaitCursor wait;
    // Esc reaches the screen while pages are made: events are let through between pages.
    result = job.Print(
        device, booklet_, hooks,
        [this] {
          // `processEvents` is what lets `keyPressEvent` and `reject` run and set
          // `abort_requested_` between pages.
          QCoreApplication::processEvents();
          return abort_requested_;
        },
        say_done,
        [&device] {
          // The abort callback stops only a `QPrinter`; a `QPdfWriter` has nothing to abort here.
          if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
        });
  }
  SetPrinting(false);
  return result;
}

void TCatalogPrintForm::PrintButtonClick() {
  // Returns while a job is running, since `processEvents` inside a job can still deliver events
  // here.
  if (printing_) return;
  CatalogJob job(dm_, selection_, Options());
  if (!job.Check()) return;
  QPrinter printer(QPrinter::HighResolution);
  PrepareCatalogDevice(printer, booklet_);
  // A cancelled printer choice restores the show table itself, since the job will not run.
  if (!ChooseCatalogPrinter(printer, this)) {
    job.RestoreShowTable();
    return;
  }
  Answers answers;
  // Only `kFailed` is reported here; an aborted run ends silently.
  if (RunJob(job, printer, Hooks(&answers), true) == CatalogRunResult::kFailed)
    MessageDlg(
        QString(), QStringLiteral("!"),
        QStringLiteral("The catalog could not be sent to the printer ") + printer.printerName(),
        QString());
}

void TCatalogPrintForm::PreviewButtonClick() {
  if (printing_) return;
  CatalogJob job(dm_, selection_, Options());
  if (!job.Check()) return;
  QPrinter printer(QPrinter::HighResolution);
  PrepareCatalogDevice(printer, booklet_);
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(windowTitle());
  Answers answers;
  // The preview paints again when it is asked to print or to change its page set-up: the
  // sweepstakes questions are asked on the first painting only.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
    job.Print(*target, booklet_, Hooks(&answers), {}, false);
    answers.recorded = true;
    answers.next = 0;
  });
  preview.exec();
  // Restores the show table once the preview closes, whatever was painted.
  job.RestoreShowTable();
}

void TCatalogPrintForm::PdfButtonClick() {
  if (printing_) return;
  CatalogJob job(dm_, selection_, Options());
  if (!job.Check()) return;
  const FileRequest request = SaveFileRequest(
      QStringLiteral("Save the Catalog as PDF"), QStringLiteral("PDF files (*.pdf)|*.pdf"),
      QStringLiteral("pdf"), selection_.Section() + QStringLiteral(" catalog"),
      ShowIdText(dm_.CurrentShow()));
  const std::optional<QString> path = ChooseSaveFile(request);
  if (!path) {
    job.RestoreShowTable();
    return;
  }
  auto report = [&](const QString& why) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Could not write ") + *path + QStringLiteral(";") + why, QString());
  };
  // The file is replaced only by a complete catalog.
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly)) {
    job.RestoreShowTable();
    report(file.errorString());
    return;
  }
  QPdfWriter writer(&file);
  // Pages are laid out at 600 dpi, the resolution the catalog geometry is then computed from.
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("Benchwick"));
  writer.setTitle(windowTitle());
  Answers answers;
  const CatalogRunResult result = RunJob(job, writer, Hooks(&answers), false);
  // Only `kDone` reaches `commit`. An aborted run discards the file without a message, and a
  // failed one also reports why.
  if (result != CatalogRunResult::kDone) {
    file.cancelWriting();
    if (result == CatalogRunResult::kFailed) report(QStringLiteral("The pages could not be made."));
    return;
  }
  // A failed commit leaves any earlier file at the path unchanged and reports the save file's
  // error text.
  if (!file.commit()) {
    report(file.errorString());
    return;
  }
  MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done"), QString());
}

}  // namespace bw
