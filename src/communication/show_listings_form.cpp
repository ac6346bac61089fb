/*
 * Opens the show listings of the Reports menu in the shared listing window. ShowListingOptions
 * picks a window's caption, page title and orientation by kind. PrepareShowListing builds that
 * kind's rich text from the open show table (TzDbf1) under a wait cursor and hands it to the
 * window. ExecuteShowListing creates the window with those options, fills it, centres it on the
 * primary screen only for the e-mail strings, and runs it modally.
 */
#include "communication/show_listings_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

#include "communication/show_listings.h"
#include "data/data_module.h"

namespace bw {

TListingWindow::Options ShowListingOptions(ShowListingKind kind) {
  TListingWindow::Options o;
  o.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  o.default_extension = QStringLiteral(".rtf");
  switch (kind) {
    case ShowListingKind::kNotes:
      o.caption = kNotesListingCaption;
      // Only the notes listing is set to landscape; every other kind keeps the default orientation
      // of the options.
      o.orientation = QPageLayout::Landscape;
      break;
    case ShowListingKind::kPrePaid:
      o.caption = kPrePaidListingCaption;
      break;
    case ShowListingKind::kOwnerEmails:
      o.caption = kOwnerEmailListingCaption;
      break;
    case ShowListingKind::kVerifyByRecord:
    case ShowListingKind::kVerifyByName:
      o.caption = kVerifyListingCaption;
      break;
    case ShowListingKind::kEmailStrings:
      o.caption = kEmailStringsCaption;
      break;
  }
  // Every kind prints under the same text its window shows as caption.
  o.page_title = o.caption;
  return o;
}

void PrepareShowListing(Tdmod& dm, ShowListingKind kind, TListingWindow& window) {
  TTzDbf& show = dm.TzDbf1();
  // The document exists only for this call and is complete before SetRichText is given it.
  QTextDocument doc;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  switch (kind) {
    case ShowListingKind::kNotes:
      BuildSpecialNotesListing(show, HeadingOf(dm), doc);
      break;
    case ShowListingKind::kPrePaid:
      BuildPrePaidListing(show, HeadingOf(dm), doc);
      break;
    case ShowListingKind::kOwnerEmails:
      BuildOwnerEmailListing(show, HeadingOf(dm), doc);
      break;
    case ShowListingKind::kVerifyByRecord:
    case ShowListingKind::kVerifyByName:
      // Both verify kinds share one builder and differ only in the order passed; the day labels
      // are read from the open show.
      BuildVerifyListing(show, HeadingOf(dm),
                         kind == ShowListingKind::kVerifyByName ? VerifyOrder::kOwnerName
                                                                : VerifyOrder::kRecordNumber,
                         ShowDayLabels(dm), doc);
      break;
    case ShowListingKind::kEmailStrings:
      // "name" is the show table's name tag, and true makes the lines begin with the "Email
      // Addresses in Show Database" title.
      BuildEmailAddressStrings(show, "name", true, doc);
      break;
  }
  // The cursor is restored before the window gets its text, so the wait cursor covers only the
  // building of the listing.
  QApplication::restoreOverrideCursor();
  window.SetRichText(doc);
}

void ExecuteShowListing(Tdmod& dm, ShowListingKind kind, QWidget* parent) {
  TListingWindow window(ShowListingOptions(kind), parent);
  PrepareShowListing(dm, kind, window);
  // The window is moved by the offset between the centre of the screen's available area and its
  // own centre; without a primary screen it stays where it was placed.
  if (kind == ShowListingKind::kEmailStrings) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      window.move(screen->availableGeometry().center() - window.rect().center());
  }
  window.exec();
}

}  // namespace bw
