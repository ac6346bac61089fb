// "View Exhibitor Confirmation for Current Dog": the rich-text confirmation of the show's
// current entry in a listing window (save as .rtf, print, edit) with "Send Email", which hands
// the text as it stands in the window to the mail client, addressed to the owner.
//
// Object names: those of the listing window, and "sendEmailButton".
#pragma once

#include <QWidget>

#include "communication/confirmation.h"
#include "communication/mapi_mail.h"
#include "output/listing_window.h"

namespace bw {

class Tdmod;

class TViewConfirmationForm : public TListingWindow {
  Q_OBJECT
 public:
  explicit TViewConfirmationForm(Tdmod& dm, QWidget* parent = nullptr);

  // Refuses with "Enter Club Info and Secretary Info under Options first" when the club or
  // secretary name is not set; otherwise runs the window.
  static int Execute(Tdmod& dm, QWidget* parent);

  void SendEmailClick();
  // The mail object Send Email fills (its program and wait can be set by tests).
  TMAPIMail& Mail() { return mail_; }

 private:
  ConfirmationSettings settings_;
  EntryFacts entry_;
  TMAPIMail mail_;
};

}  // namespace bw
