// "Exhibitor Catalog - PreView ": the catalog of the chosen groups as rich text that the
// secretary can read, edit, save as .rtf, print or copy.
//
// The selection page (TCatalogSelectWidget, the preview's options, "Preview", "Close") gives way
// after "Preview" to the text page: a tool bar ("Save to File", "Print", "Copy", "Paste", "Cut",
// "Undo", "Close Preview", "Close") over the text. "Close Preview" goes back to the selection.
//
// Object names: those of TCatalogSelectWidget and TCatalogOptionsWidget, "previewButton",
// "closeButton", "saveNoteLabel", "previewNoteLabel", "pages" (the stack: 0 selection, 1 text),
// "catalogText"; actions "saveAction", "printAction", "copyAction", "pasteAction", "cutAction",
// "undoAction", "closePreviewAction", "closeAction".
#pragma once

#include <QDialog>

#include "output/catalog_selection.h"

class QStackedWidget;
class QTextEdit;

namespace bw {

class TCatalogOptionsWidget;
class TCatalogSelectWidget;
class TSweepsSpecialsDialog;
class Tdmod;

class TCatalogPreviewForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TCatalogPreviewForm1(Tdmod& dm, QWidget* parent = nullptr);
  ~TCatalogPreviewForm1() override;

  // Opens the screen modally when the club name and the secretary's name are set; otherwise says
  // "Enter Club Info and Secretary Info under Options first" and returns QDialog::Rejected.
  // REQUIRES: a show is open.
  static int Execute(Tdmod& dm, QWidget* parent);

  CatalogSelection& Selection() { return selection_; }
  QTextEdit* Text() const { return text_; }

  void PreviewButtonClick();
  // "Save to File": asks for a file ("Save As", the section's name + ".rtf" proposed) and writes
  // the text as RTF. False when cancelled or not written (the user was told why).
  bool SaveButtonClick();
  void PrintButtonClick();
  void CopyButtonClick();
  void ClosePreviewButtonClick();
  // Puts the show table's hide-deleted setting back.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Tdmod& dm_;
  CatalogSelection selection_;
  QStackedWidget* pages_ = nullptr;
  TCatalogSelectWidget* select_ = nullptr;
  TCatalogOptionsWidget* options_ = nullptr;
  TSweepsSpecialsDialog* specials_ = nullptr;
  QTextEdit* text_ = nullptr;
  QString previewed_section_;
  bool loaded_ = false;
};

}  // namespace bw
