// The listing window: a modal window holding a plain or rich text built when it opens, which the
// user may edit, save, print or preview. Menus File ("Save As", "Print", "Print Preview", "Exit")
// and Edit ("Select All", "Undo", "Copy", "Paste", "Cut"); a close button.
//
// Save As asks for a file with the listing's filter: a rich text is written as .rtf, a plain one
// as .txt (UTF-8, tabs kept). Print shows the print dialog on US Letter and prints through
// listing.h: a rich text with margins, page title and "Page n"; a plain text line by line at
// fixed positions. A failed save is reported and nothing is claimed saved.
//
// Object names: "listingText", "closeButton", "deletesButton" (when offered).
#pragma once

#include <QDialog>
#include <QFont>
#include <QPageLayout>
#include <QString>

#include <functional>

#include "storage/table.h"

class QHBoxLayout;
class QPrinter;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace bw {

class TListingWindow : public QDialog {
  Q_OBJECT
 public:
  struct Options {
    QString caption;     // window title
    QString page_title;  // print job name, printed on every page
    // Save As filter in the program's form ("Text files (*.txt)|*.txt") and default extension.
    QString save_filter = QStringLiteral("Text files (*.txt)|*.txt");
    QString default_extension = QStringLiteral(".txt");
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QFont plain_font = QFont(QStringLiteral("Courier New"), 10);
  };

  explicit TListingWindow(const Options& options, QWidget* parent = nullptr);

  // The text shown (replacing what was there).
  void SetPlainText(const QString& text);
  void SetRichText(const QTextDocument& doc);  // a copy is shown
  bool IsRich() const { return rich_; }
  QTextEdit* TextEdit() const { return edit_; }

  // Adds the "Show Deletes" / "Hide Deletes" button: a click switches `table`'s deleted-records
  // setting and calls `rebuild` to fill the window again.
  void AddDeletesToggle(TTzDbf& table, std::function<void(TListingWindow&)> rebuild);
  // Adds a button left of the close button that calls `clicked` ("Send Email").
  QPushButton* AddButton(const QString& caption, const QString& object_name,
                         std::function<void()> clicked);

  // ---- Commands ----
  void SaveAsClick();
  void PrintClick();
  void PreviewClick();
  void CopyClick();
  // Prints the text as it stands onto `printer` (page size and orientation as the printer has
  // them). Returns the page count.
  int PrintTo(QPrinter& printer);

 private:
  void UpdateDeletesCaption();

  Options options_;
  bool rich_ = false;
  QTextEdit* edit_ = nullptr;
  QTextDocument* rich_copy_ = nullptr;  // the document shown, made by SetRichText
  QHBoxLayout* button_row_ = nullptr;
  QPushButton* deletes_button_ = nullptr;
  TTzDbf* deletes_table_ = nullptr;
};

}  // namespace bw
