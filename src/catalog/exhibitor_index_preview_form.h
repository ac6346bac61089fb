// "Preview Exhibitor Index": the index as rich text that the secretary can read, edit, save
// (.rtf, or .txt for plain text), print or copy.
//
// The options and "Preview" come first; "Preview" builds the text and shows the tool bar
// ("Save As", "Print", "Copy", "Paste", "Cut", "Undo", "C&lose") and the text area, hidden until
// then.
//
// Object names: those of TExhibitorIndexOptionsWidget, "previewButton", "closeButton",
// "saveNoteLabel", "previewNoteLabel", "toolBar", "indexText"; actions "saveAction",
// "printAction", "copyAction", "pasteAction", "cutAction", "undoAction", "closeAction".
#pragma once

#include <QDialog>

class QTextEdit;
class QToolBar;

namespace bw {

class TExhibitorIndexOptionsWidget;
class Tdmod;

class TViewExhibitorsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TViewExhibitorsForm(Tdmod& dm, QWidget* parent = nullptr);

  // Opens the screen modally. REQUIRES: a show is open.
  static int Execute(Tdmod& dm, QWidget* parent);

  QTextEdit* Text() const { return text_; }

  void PreviewButtonClick();
  // "Save As": asks for a file ("ExhibitorIndex.rtf" proposed) and writes the text as RTF, or
  // as plain text when the name ends in ".txt". False when cancelled or not written (the user
  // was told why).
  bool SaveButtonClick();
  void PrintButtonClick();
  void CopyButtonClick();

 private:
  Tdmod& dm_;
  TExhibitorIndexOptionsWidget* options_ = nullptr;
  QToolBar* bar_ = nullptr;
  QTextEdit* text_ = nullptr;
};

}  // namespace bw
