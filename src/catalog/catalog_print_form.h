// The printed catalog's screen, shared by the full-page and booklet forms: the selection, the
// options, and the commands "Print" (printer dialog, then the printer), "Print Preview" (the exact
// pages in a print preview) and "Save as PDF" (the same pages into a PDF file), and "Close".
//
// While a job runs the screen's controls are disabled and Esc stops the job between pages
// ("Printing aborted"); an aborted PDF is not written. The select toggle is reset each time the
// screen is shown; the options are never saved.
//
// Object names: those of TCatalogSelectWidget and TCatalogOptionsWidget, and "printButton",
// "previewButton", "pdfButton", "closeButton". The printer dialog can be answered by tests
// through SetCatalogPrinterChooser (catalog_printer_dialog.h).
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "catalog/catalog_job.h"
#include "catalog/catalog_options_widget.h"
#include "output/catalog_selection.h"

class QPagedPaintDevice;
class QPrinter;
class QPushButton;

namespace bw {

class TCatalogSelectWidget;
class TSweepsSpecialsDialog;
class Tdmod;

class TCatalogPrintForm : public QDialog {
  Q_OBJECT
 public:
  ~TCatalogPrintForm() override;

  bool Booklet() const { return booklet_; }
  CatalogSelection& Selection() { return selection_; }
  CatalogOptions Options() const;
  bool Printing() const { return printing_; }

  // "Print", "Print Preview" and "Save as PDF".
  void PrintButtonClick();
  void PreviewButtonClick();
  void PdfButtonClick();

  void reject() override;
  // Puts the show table's hide-deleted setting back.
  void done(int result) override;

 protected:
  TCatalogPrintForm(Tdmod& dm, bool booklet, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The sweepstakes answers of a run, kept so that a print preview that paints again (and its
  // print button) repeats them instead of asking again.
  struct Answers {
    std::vector<std::array<double, 4>> specials;
    size_t next = 0;
    bool recorded = false;
  };

  CatalogHooks Hooks(Answers* answers);
  CatalogRunResult RunJob(CatalogJob& job, QPagedPaintDevice& device, const CatalogHooks& hooks,
                          bool say_done);
  void SetPrinting(bool on);

  Tdmod& dm_;
  const bool booklet_;
  CatalogSelection selection_;
  TCatalogSelectWidget* select_ = nullptr;
  TCatalogOptionsWidget* options_ = nullptr;
  TSweepsSpecialsDialog* specials_ = nullptr;
  QList<QPushButton*> buttons_;
  bool loaded_ = false;
  bool printing_ = false;
  bool abort_requested_ = false;
};

}  // namespace bw
