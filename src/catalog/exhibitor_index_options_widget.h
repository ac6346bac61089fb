// The option fields of the exhibitor index screens, with the defaults they show when a screen
// opens. The printed versions have them all (the booklet adds "Start Printing on  "); the
// preview has the armbands, capitals, club name, show date and format fields only.
//
// Object names: "startPageEdit", "armbandsYesRadio", "armbandsNoRadio", "boldYesRadio",
// "boldNoRadio", "capsNoRadio", "capsYesRadio", "leftSideRadio", "rightSideRadio",
// "clubNameNoRadio", "clubNameYesRadio", "showDateNoRadio", "showDateYesRadio",
// "firstPageRadio", "eachPageRadio", "lettersRadio", "blankLineRadio", "noSeparationRadio"
// (each only where its screen has the field).
#pragma once

#include <QWidget>

#include "catalog/exhibitor_index.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace bw {

class TExhibitorIndexOptionsWidget : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { kFullPage, kBooklet, kPreview };
  explicit TExhibitorIndexOptionsWidget(Mode mode, QWidget* parent = nullptr);

  // The options as the fields read now; fields the screen lacks keep their defaults.
  ExhibitorIndexOptions Options() const;

 private:
  QGroupBox* Choice(const QString& title, const QString& first, const QString& second,
                    const char* first_name, const char* second_name, bool second_checked,
                    QRadioButton** first_button, QRadioButton** second_button);

  QLineEdit* start_page_ = nullptr;
  QRadioButton* armbands_yes_ = nullptr;
  QRadioButton* bold_yes_ = nullptr;
  QRadioButton* caps_yes_ = nullptr;
  QRadioButton* right_side_ = nullptr;
  QRadioButton* club_name_yes_ = nullptr;
  QRadioButton* show_date_yes_ = nullptr;
  QRadioButton* each_page_ = nullptr;
  QRadioButton* separation_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace bw
