/*
 * A modal dialog that picks a show day through tabs, checks catalog groups through a
 * TCatalogSelectWidget bound to the shared selection_, gathers steward options, and runs a
 * StewardJob to a printer, a print preview or a PDF file. Each command takes a snapshot of the
 * options, builds a job and runs job.Check before it prepares a device. When the user cancels
 * after Check has passed, the command calls RestoreShowTable. While a job runs, printing_ disables
 * every input and turns Esc or a close request into the abort_requested_ flag, which the job
 * polls. The selection is released in done and again in the destructor.
 */
#include "ringreports/steward_list_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "output/catalog_select_widget.h"
#include "output/page_setup.h"
#include "output/print_buttons_widget.h"
#include "output/printer_dialog.h"

namespace bw {

namespace {

// Passed to the selection widget in the constructor as its note text.
const QString kNote = QStringLiteral(
    "A Catalog Group is listed only when it has entries on the chosen day. Several selected "
    "groups are separated by the spacing options below; a single selection prints on a new "
    "page.");

// Builds a group box with two radio buttons and checks the first. Only the second button is handed
// back, because Options reads each choice as "second button checked".
QGroupBox* Choice(QWidget* parent, const QString& title, const QString& first,
                  const QString& second, const char* first_name, const char* second_name,
                  QRadioButton** second_button) {
  auto* box = new QGroupBox(title, parent);
  auto* row = new QHBoxLayout(box);
  auto* a = new QRadioButton(first, box);
  a->setObjectName(QLatin1String(first_name));
  auto* b = new QRadioButton(second, box);
  b->setObjectName(QLatin1String(second_name));
  // The first option is the default, so each of these choices reads as false until the user picks
  // the second button.
  a->setChecked(true);
  row->addWidget(a);
  row->addWidget(b);
  row->addStretch(1);
  *second_button = b;
  return box;
}

}  // namespace

// Only the widgets are built here. The day tabs stay empty, and nothing is loaded until the first
// showEvent.
TStewardListForm1::TStewardListForm1(Tdmod& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), selection_(dm) {
  setModal(true);
  setWindowTitle(QStringLiteral("Steward Lists Per Day or Club Code"));
  auto* layout = new QVBoxLayout(this);
  days_ = new QTabBar(this);
  days_->setObjectName(QStringLiteral("dayTabs"));
  layout->addWidget(days_);
  // The widget works on the same selection_ that the jobs read, so a check made in the widget is
  // what gets printed.
  select_ = new TCatalogSelectWidget(
      selection_, QStringLiteral("Select the Day/Club Code and then the Catalog Sections to print"),
      kNote, this);
  layout->addWidget(select_, 1);

  options_box_ = new QWidget(this);
  auto* options = new QHBoxLayout(options_box_);
  options->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  auto* page_row = new QHBoxLayout;
  start_page_ = new QLineEdit(QStringLiteral("1"), options_box_);
  start_page_->setObjectName(QStringLiteral("startPageEdit"));
  start_page_->setMaximumWidth(80);
  page_row->addWidget(new QLabel(QStringLiteral("Start with Page Number: "), options_box_));
  page_row->addWidget(start_page_);
  page_row->addStretch(1);
  left->addLayout(page_row);
  no_page_numbers_ = new QCheckBox(QStringLiteral("Do NOT print Page Numbers"), options_box_);
  no_page_numbers_->setObjectName(QStringLiteral("noPageNumbersCheck"));
  left->addWidget(no_page_numbers_);
  left->addWidget(Choice(options_box_, QStringLiteral("Start Printing on  "),
                         QStringLiteral("Left Side"), QStringLiteral("Right Side"), "leftSideRadio",
                         "rightSideRadio", &right_side_));
  title_all_ = new QCheckBox(QStringLiteral("Print Steward List Title on all pages"), options_box_);
  title_all_->setObjectName(QStringLiteral("titleAllPagesCheck"));
  title_all_->setChecked(true);
  left->addWidget(title_all_);
  auto* between = new QGroupBox(QStringLiteral("Blank Lines Between"), options_box_);
  auto* form = new QFormLayout(between);
  // Every spacing spin box shares the range 0 to kMaxSpacingLines. Only the starting value
  // differs.
  auto spin = [&](const char* name, int value) {
    auto* s = new QSpinBox(between);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, kMaxSpacingLines);
    s->setValue(value);
    return s;
  };
  class_lines_ = spin("classLinesSpin", 1);
  footer_lines_ = spin("footerLinesSpin", 1);
  entry_lines_ = spin("entryLinesSpin", 0);
  group_lines_ = spin("groupLinesSpin", 1);
  form->addRow(QStringLiteral("Individual Classes"), class_lines_);
  form->addRow(QStringLiteral("Footer Lines"), footer_lines_);
  form->addRow(QStringLiteral("Each Entry"), entry_lines_);
  form->addRow(QStringLiteral("Catalog Groups"), group_lines_);
  left->addWidget(between);
  options->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(Choice(options_box_, QStringLiteral("Print Club Name    "), QStringLiteral("No"),
                          QStringLiteral("Yes"), "clubNameNoRadio", "clubNameYesRadio",
                          &club_name_yes_));
  right->addWidget(Choice(options_box_, QStringLiteral("Print Show Date  "), QStringLiteral("No"),
                          QStringLiteral("Yes"), "showDateNoRadio", "showDateYesRadio",
                          &show_date_yes_));
  right->addWidget(Choice(options_box_, QStringLiteral("Print Club Info at the top of?   "),
                          QStringLiteral("First Page"), QStringLiteral("Each Page"),
                          "firstPageRadio", "eachPageRadio", &each_page_));
  right->addStretch(1);
  options->addLayout(right);
  layout->addWidget(options_box_);

  // All the buttons are kept in buttons_ so that SetPrinting can disable them together during a
  // job.
  const PrintButtons buttons = AddPrintButtons(this, layout);
  buttons_ = buttons.all;
  connect(buttons.print, &QPushButton::clicked, this, &TStewardListForm1::PrintButtonClick);
  connect(buttons.preview, &QPushButton::clicked, this, &TStewardListForm1::PreviewButtonClick);
  connect(buttons.pdf, &QPushButton::clicked, this, &TStewardListForm1::PdfButtonClick);
  // The tabs are added later in showEvent with the bar's signals blocked, so filling the bar does
  // not reach DayTabsChange.
  connect(days_, &QTabBar::currentChanged, this, &TStewardListForm1::DayTabsChange);
}

// Releases the selection when the form goes out of scope. done also releases it when the dialog
// closes.
TStewardListForm1::~TStewardListForm1() {
  selection_.Release();
}

// The form lives on the stack, so it is destroyed as soon as exec returns the dialog result.
int TStewardListForm1::Execute(Tdmod& dm, QWidget* parent) {
  TStewardListForm1 form(dm, parent);
  return form.exec();
}

// Reads the controls as they are at the moment of the call. Each command calls this just before it
// builds its job, so an option changed later does not affect a job that is already running.
StewardOptions TStewardListForm1::Options() const {
  StewardOptions o;
  o.catalog.start_page = Tdmod::ReadWholeNumber(start_page_->text());
  o.catalog.no_page_numbers = no_page_numbers_->isChecked();
  o.catalog.start_right = right_side_->isChecked();
  o.catalog.class_lines = class_lines_->value();
  o.catalog.footer_lines = footer_lines_->value();
  o.catalog.entry_lines = entry_lines_->value();
  o.catalog.group_lines = group_lines_->value();
  o.catalog.club_name = club_name_yes_->isChecked();
  o.catalog.show_date = show_date_yes_->isChecked();
  o.catalog.each_page = each_page_->isChecked();
  o.title_all_pages = title_all_->isChecked();
  return o;
}

void TStewardListForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The title option is checked each time the screen is shown.
  title_all_->setChecked(true);
  // On the first show, the selection loads for day_ (1 at that point), and the tabs are filled
  // with one caption per steward day, under a wait cursor.
  if (!loaded_) {
    loaded_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    selection_.SetStewardDay(day_);
    selection_.Load();
    // On an empty bar, addTab makes tab 0 current and emits currentChanged. Blocking the signal
    // avoids a second Load of the same day.
    const QSignalBlocker block(days_);
    for (const QString& caption : StewardDayTabs(selection_.Info())) days_->addTab(caption);
    QApplication::restoreOverrideCursor();
  } else {
    // On later shows, the loaded data is kept and only the toggle state is reset.
    selection_.ResetToggle();
  }
  select_->Refresh();
}

// Maps the zero-based tab index to the one-based day_, so the third tab (index 2) gives day 3. An
// index of -1, which means the bar has no current tab, is ignored. A change while printing is also
// ignored, so a running job's day stays fixed.
void TStewardListForm1::DayTabsChange(int index) {
  if (index < 0 || printing_) return;
  day_ = index + 1;
  selection_.SetStewardDay(day_);
  selection_.Load();
  select_->Refresh();
}

void TStewardListForm1::keyPressEvent(QKeyEvent* event) {
  // While a job runs, Esc only sets the abort flag, which the job's poll reads. Otherwise QDialog
  // would handle Esc as a reject.
  if (event->key() == Qt::Key_Escape && printing_) {
    abort_requested_ = true;
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// A close request during a job also only asks the job to stop. The dialog stays open until the job
// returns.
void TStewardListForm1::reject() {
  if (printing_) {
    abort_requested_ = true;
    return;
  }
  QDialog::reject();
}

// Each way of ending the dialog passes through here, so the selection is released before the
// dialog result is set.
void TStewardListForm1::done(int result) {
  selection_.Release();
  QDialog::done(result);
}

// Locks every input during a job. This matters because the poll in RunJob pumps events, so without
// the lock a click could change the day or options, or start a second job, while the first one is
// still running.
void TStewardListForm1::SetPrinting(bool on) {
  printing_ = on;
  days_->setEnabled(!on);
  select_->setEnabled(!on);
  options_box_->setEnabled(!on);
  for (QPushButton* b : buttons_) b->setEnabled(!on);
}

// Shared by the print and PDF commands. It clears any earlier abort, locks the form, shows a wait
// cursor, runs the job and then undoes each of those steps in reverse order.
StewardRunResult TStewardListForm1::RunJob(StewardJob& job, QPagedPaintDevice& device,
                                           bool say_done) {
  abort_requested_ = false;
  SetPrinting(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const StewardRunResult result = job.Print(
      device,
      [this] {
        QCoreApplication::processEvents();
        return abort_requested_;
      },
      say_done,
      [&device] {
        // Aborts the device only when it is a QPrinter. For a QPdfWriter the cast yields null, so
        // nothing happens, and PdfButtonClick discards the file itself.
        if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
      });
  QApplication::restoreOverrideCursor();
  SetPrinting(false);
  return result;
}

void TStewardListForm1::PrintButtonClick() {
  if (printing_) return;
  StewardJob job(dm_, selection_, Options(), day_);
  // If Check fails, nothing has been prepared yet, so there is nothing to restore.
  if (!job.Check()) return;
  QPrinter printer(QPrinter::HighResolution);
  SetLetterPage(printer, QPageLayout::Landscape);
  // Cancelling the printer dialog ends the command, so the show table is restored here.
  if (!ChooseCatalogPrinter(printer, this)) {
    job.RestoreShowTable();
    return;
  }
  // Only kFailed produces a message here, and it names the chosen printer. An aborted run returns
  // without a message.
  if (RunJob(job, printer, true) == StewardRunResult::kFailed)
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The steward list could not be sent to the printer ") +
                   printer.printerName(),
               QString());
}

// Renders into the preview's own QPrinter. The form is not locked, and no abort poll is given,
// because the preview dialog is modal and the job runs with an empty poll.
void TStewardListForm1::PreviewButtonClick() {
  if (printing_) return;
  StewardJob job(dm_, selection_, Options(), day_);
  if (!job.Check()) return;
  QPrinter printer(QPrinter::HighResolution);
  SetLetterPage(printer, QPageLayout::Landscape);
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(windowTitle());
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [&](QPrinter* target) { job.Print(*target, {}, false); });
  preview.exec();
  // The show table is restored once, after the preview closes, however many times the pages were
  // painted.
  job.RestoreShowTable();
}

// Writes the job into a PDF through a QSaveFile. The result replaces the chosen file only when
// every page was produced and the save committed.
void TStewardListForm1::PdfButtonClick() {
  if (printing_) return;
  StewardJob job(dm_, selection_, Options(), day_);
  if (!job.Check()) return;
  FileRequest request;
  request.mode = FileRequest::Mode::kSave;
  request.title = QStringLiteral("Save the Steward List as PDF");
  request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
  request.default_extension = QStringLiteral("pdf");
  request.folder = DataPaths::Root();
  // The tab caption is trimmed on the right and joined with the section. A caption "Sat  " with
  // section S gives "Steward-Sat-S.pdf". day_ - 1 converts the day back to its tab index.
  request.file_name = QStringLiteral("Steward-") + Tdmod::TrimRight(days_->tabText(day_ - 1)) +
                      u'-' + selection_.Section() + QStringLiteral(".pdf");
  const std::optional<QString> path = ChooseFile(request);
  if (!path) {
    job.RestoreShowTable();
    return;
  }
  auto report = [&](const QString& why) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Could not write ") + *path + QStringLiteral(";") + why, QString());
  };
  // QSaveFile writes to a temporary file. An existing file at the path is replaced only on commit.
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly)) {
    job.RestoreShowTable();
    report(file.errorString());
    return;
  }
  StewardRunResult result;
  {
    // The writer lives in its own scope, so it is finished with the file before the result is
    // checked and the file is committed. The writer works at 600 dpi.
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Benchwick"));
    writer.setTitle(windowTitle());
    result = RunJob(job, writer, false);
  }
  // After an abort or a failure, cancelWriting drops the partial output and leaves any earlier
  // file as it was. Only kFailed is reported.
  if (result != StewardRunResult::kDone) {
    file.cancelWriting();
    if (result == StewardRunResult::kFailed) report(QStringLiteral("The pages could not be made."));
    return;
  }
  // A failed commit, such as a full disk or a lost rename, is reported with the file's error text.
  if (!file.commit()) {
    report(file.errorString());
    return;
  }
  MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done"), QString());
}

}  // namespace bw
