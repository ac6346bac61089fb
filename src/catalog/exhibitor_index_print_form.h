// "Print an Exhibitor Index": the options and the commands "Print" (printer dialog, then the
// printer), "Print Preview" (the exact pages in a print preview), "Save as PDF" and "Close", for
// the full page version (portrait) or the booklet version (two half pages per landscape sheet).
//
// While a job runs the controls are disabled and Esc stops it between pages ("Printing
// aborted"); an aborted PDF is not written.
//
// Object names: those of TExhibitorIndexOptionsWidget, and "printButton", "previewButton",
// "pdfButton", "closeButton". The printer dialog can be answered by tests through
// SetCatalogPrinterChooser (output/printer_dialog.h).
#pragma once

#include <QDialog>
#include <QList>

#include "catalog/exhibitor_index.h"
#include "catalog/exhibitor_index_pages.h"

class QPagedPaintDevice;
class QPushButton;

namespace bw {

class TExhibitorIndexOptionsWidget;
class Tdmod;

class TExhibitorIndexForm : public QDialog {
  Q_OBJECT
 public:
  TExhibitorIndexForm(Tdmod& dm, bool booklet, QWidget* parent = nullptr);

  // Opens the screen modally. REQUIRES: a show is open.
  static int Execute(Tdmod& dm, bool booklet, QWidget* parent);

  bool Booklet() const { return booklet_; }
  ExhibitorIndexOptions Options() const;
  bool Printing() const { return printing_; }

  void PrintButtonClick();
  void PreviewButtonClick();
  void PdfButtonClick();
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ExhibitorIndexRunResult RunJob(QPagedPaintDevice& device, bool say_done);
  void SetPrinting(bool on);

  Tdmod& dm_;
  const bool booklet_;
  TExhibitorIndexOptionsWidget* options_ = nullptr;
  QList<QPushButton*> buttons_;
  bool printing_ = false;
  bool abort_requested_ = false;
};

}  // namespace bw
