// The option fields of the catalog screens, with the defaults they show when a screen opens. The
// full-page screen has them all but the side; the booklet adds "Start Printing on  "; the preview
// has only the spacing, club name, show date and capitals fields.
//
// Object names: "startPageEdit", "noPageNumbersCheck", "leftSideRadio", "rightSideRadio",
// "pageBreakCheck", "groupLinesSpin", "classLinesSpin", "footerLinesSpin", "entryLinesSpin",
// "clubNameNoRadio", "clubNameYesRadio", "showDateNoRadio", "showDateYesRadio",
// "firstPageRadio", "eachPageRadio", "boldNoRadio", "boldYesRadio", "capsNoRadio",
// "capsYesRadio" (each only where its screen has the field).
#pragma once

#include <QWidget>

#include "output/catalog_options.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace bw {

class TCatalogOptionsWidget : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { kFullPage, kBooklet, kPreview };
  explicit TCatalogOptionsWidget(Mode mode, QWidget* parent = nullptr);

  // The options as the fields read now; fields the screen lacks keep their defaults (the preview
  // has no page numbers, page breaks or bold choice).
  CatalogOptions Options() const;

 private:
  QGroupBox* Choice(const QString& title, const QString& first, const QString& second,
                    const char* first_name, const char* second_name, bool second_checked,
                    QRadioButton** second_button);
  QSpinBox* Spin(const char* name, int value);

  QLineEdit* start_page_ = nullptr;
  QCheckBox* no_page_numbers_ = nullptr;
  QRadioButton* right_side_ = nullptr;
  QCheckBox* page_break_ = nullptr;
  QSpinBox* group_lines_ = nullptr;
  QSpinBox* class_lines_ = nullptr;
  QSpinBox* footer_lines_ = nullptr;
  QSpinBox* entry_lines_ = nullptr;
  QRadioButton* club_name_yes_ = nullptr;
  QRadioButton* show_date_yes_ = nullptr;
  QRadioButton* each_page_ = nullptr;
  QRadioButton* bold_yes_ = nullptr;
  QRadioButton* caps_yes_ = nullptr;
};

}  // namespace bw
