// The question Process A Show asks when an owner's second owner differs between the mailing
// list and the show: which second owner and which address to keep.
//
// Object names: "owner2List", "owner2Show", "addressList", "addressShow", "okayButton".
#pragma once

#include <QDialog>

#include "communication/mailing_list.h"

class QRadioButton;

namespace bw {

class TSecondOwnerDialog : public QDialog {
  Q_OBJECT
 public:
  // Presets: the list's second owner, the show's address.
  TSecondOwnerDialog(const SecondOwnerCase& c, QWidget* parent = nullptr);
  SecondOwnerAnswers Answers() const;
  static SecondOwnerAnswers Ask(const SecondOwnerCase& c, QWidget* parent);

 private:
  QRadioButton* owner2_list_ = nullptr;
  QRadioButton* address_list_ = nullptr;
};

}  // namespace bw
