// The listing windows of the "Reports" menu over the open show: special notes, pre-paid
// catalogs, owners' e-mail addresses, the data-input check (two orders) and the e-mail address
// strings. Each is the shared listing window (listing_window.h) holding the rich text of
// show_listings.h, saved as .rtf and printed with the orientation of its listing.
#pragma once

#include <QWidget>

#include "output/listing_window.h"

namespace bw {

class Tdmod;

enum class ShowListingKind {
  kNotes,
  kPrePaid,
  kOwnerEmails,
  kVerifyByRecord,
  kVerifyByName,
  kEmailStrings,
};

// Caption, page title, save filter and orientation of a listing's window.
TListingWindow::Options ShowListingOptions(ShowListingKind kind);
// Builds the listing of the open show into `window`.
// REQUIRES: a show is open (TzDbf1).
void PrepareShowListing(Tdmod& dm, ShowListingKind kind, TListingWindow& window);
// Opens the listing's window modally.
void ExecuteShowListing(Tdmod& dm, ShowListingKind kind, QWidget* parent);

}  // namespace bw
