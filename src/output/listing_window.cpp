// The listing window.
#include "output/listing_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "data/save_locations.h"
#include "data/user_prompt.h"
#include "output/listing_text.h"

namespace bw {

TListingWindow::TListingWindow(const Options& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setModal(true);
  setWindowTitle(options_.caption);
  auto* main = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  main->setMenuBar(menu_bar);

  edit_ = new QTextEdit(this);
  edit_->setObjectName(QStringLiteral("listingText"));
  // NoWrap keeps each listing line on a single screen line, so columns built with tabs stay
  // aligned.
  edit_->setLineWrapMode(QTextEdit::NoWrap);
  // Stretch factor 1 gives the text all the spare height, and the button row keeps its natural
  // height.
  main->addWidget(edit_, 1);

  QMenu* file = menu_bar->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("Save As")), &QAction::triggered, this,
          &TListingWindow::SaveAsClick);
  connect(file->addAction(QStringLiteral("Print")), &QAction::triggered, this,
          &TListingWindow::PrintClick);
  connect(file->addAction(QStringLiteral("Print Preview")), &QAction::triggered, this,
          &TListingWindow::PreviewClick);
  file->addSeparator();
  connect(file->addAction(QStringLiteral("Exit")), &QAction::triggered, this, &QDialog::close);
  QMenu* edit = menu_bar->addMenu(QStringLiteral("&Edit"));
  connect(edit->addAction(QStringLiteral("Select All")), &QAction::triggered, edit_,
          &QTextEdit::selectAll);
  connect(edit->addAction(QStringLiteral("Undo")), &QAction::triggered, edit_, &QTextEdit::undo);
  connect(edit->addAction(QStringLiteral("Copy")), &QAction::triggered, this,
          &TListingWindow::CopyClick);
  connect(edit->addAction(QStringLiteral("Paste")), &QAction::triggered, edit_, &QTextEdit::paste);
  connect(edit->addAction(QStringLiteral("Cut")), &QAction::triggered, edit_, &QTextEdit::cut);

  // The row holds a stretch and then the close button. AddButton and AddDeletesToggle insert their
  // buttons relative to this order.
  button_row_ = new QHBoxLayout;
  button_row_->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("C&lose"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  button_row_->addWidget(close);
  main->addLayout(button_row_);
  resize(760, 560);
}

void TListingWindow::SetPlainText(const QString& text) {
  rich_ = false;
  edit_->setAcceptRichText(false);
  edit_->document()->setDefaultFont(options_.plain_font);
  edit_->setFont(options_.plain_font);
  edit_->setPlainText(text);
  // Tab stops fall every 8 space widths of the plain font: with a space 6 px wide, that is 8 × 6 =
  // 48 px.
  edit_->setTabStopDistance(8 * QFontMetricsF(options_.plain_font).horizontalAdvance(u' '));
}

void TListingWindow::SetRichText(const QTextDocument& doc) {
  rich_ = true;
  edit_->setAcceptRichText(true);
  // The clone is parented to edit_, so the caller's document stays untouched by edits in the
  // window.
  QTextDocument* copy = doc.clone(edit_);
  edit_->setDocument(copy);
  // A listing rebuilt (deleted records shown or hidden) replaces the copy made before.
  delete rich_copy_;
  rich_copy_ = copy;
}

void TListingWindow::AddDeletesToggle(TTzDbf& table, std::function<void(TListingWindow&)> rebuild) {
  deletes_table_ = &table;
  deletes_button_ = new QPushButton(this);
  deletes_button_->setObjectName(QStringLiteral("deletesButton"));
  deletes_button_->setAutoDefault(false);
  // Index 0 puts the toggle at the far left, before the stretch, so it stands apart from buttons
  // added by AddButton.
  button_row_->insertWidget(0, deletes_button_);
  connect(deletes_button_, &QPushButton::clicked, this, [this, rebuild] {
    // The setting is flipped first and the window rebuilt with it. The caption is relabelled last,
    // so it names what the next click will do.
    deletes_table_->SetHideDeletedRecs(!deletes_table_->HideDeletedRecs());
    rebuild(*this);
    UpdateDeletesCaption();
  });
  UpdateDeletesCaption();
}

QPushButton* TListingWindow::AddButton(const QString& caption, const QString& object_name,
                                       std::function<void()> clicked) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(object_name);
  button->setAutoDefault(false);
  // count() - 1 is the index of the close button, so a new button lands just left of it. With
  // [stretch, close], count 2 gives index 1; with the toggle in front, count 3 gives index 2.
  button_row_->insertWidget(button_row_->count() - 1, button);
  connect(button, &QPushButton::clicked, this, std::move(clicked));
  return button;
}

void TListingWindow::UpdateDeletesCaption() {
  // There is nothing to label until AddDeletesToggle has made the button.
  if (deletes_button_ == nullptr) return;
  deletes_button_->setText(deletes_table_->HideDeletedRecs() ? QStringLiteral("Show Deletes")
                                                             : QStringLiteral("Hide Deletes"));
}

void TListingWindow::SaveAsClick() {
  const FileRequest request = SaveFileRequest(
      QStringLiteral("Save As"), options_.save_filter, options_.default_extension,
      options_.page_title.isEmpty() ? options_.caption : options_.page_title, OpenShowId());
  const std::optional<QString> path = ChooseSaveFile(request);
  // When no path is chosen, nothing is written.
  if (!path) return;
  QString error;
  // The format follows how the text was set, not the extension the user chose.
  const bool saved = rich_ ? SaveListingRtf(*path, *edit_->document(), &error)
                           : SaveListingText(*path, edit_->toPlainText(), &error);
  if (!saved)
    MessageDlg(QString(), QStringLiteral("H"),
               QStringLiteral("Could not save ") + *path + u';' + error, QString());
}

int TListingWindow::PrintTo(QPrinter& printer) {
  printer.setDocName(options_.page_title);
  // Rich text measures its margins from the paper's edge; plain text from the printable area.
  printer.setFullPage(rich_);
  // Plain text is placed at fixed device-pixel positions. A PDF therefore gets a fixed 600 dpi,
  // which gives those positions a fixed size on paper; other output keeps its own resolution.
  if (!rich_ && printer.outputFormat() == QPrinter::PdfFormat) printer.setResolution(600);
  QPainter painter;
  // A device that cannot be painted on is reported, and the job counts as zero pages.
  if (!painter.begin(&printer)) {
    MessageDlg(QString(), QStringLiteral("H"),
               QStringLiteral("Could not start printing ") + options_.page_title, QString());
    return 0;
  }
  // Both paths print the text as it now stands in the editor, including any edits the user made.
  const int pages = rich_ ? PrintRichListing(*edit_->document(), options_.page_title, painter)
                          : PrintPlainListing(edit_->toPlainText(), options_.plain_font,
                                              options_.page_title, painter);
  painter.end();
  return pages;
}

void TListingWindow::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  // The paper is set before the dialog opens, so the dialog starts on Letter in the listing's
  // orientation.
  SetLetterPage(printer, options_.orientation);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(printer);
}

void TListingWindow::PreviewClick() {
  QPrinter printer(QPrinter::HighResolution);
  SetLetterPage(printer, options_.orientation);
  QPrintPreviewDialog preview(&printer, this);
  // The preview may ask for pages more than once, for example after a setup change. Each request
  // repaints through PrintTo.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { PrintTo(*p); });
  preview.exec();
}

void TListingWindow::CopyClick() {
  // Copy takes the whole listing, not only the current selection, and leaves all of it selected.
  edit_->selectAll();
  edit_->copy();
}

}  // namespace bw
