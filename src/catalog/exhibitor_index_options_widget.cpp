/*
 * Builds the option fields of the exhibitor index screens in two columns and reads them back as
 * ExhibitorIndexOptions. The constructor creates only the fields its mode has. Each two-button
 * field comes from Choice, which stores its buttons through the pointers passed in. Pointers for
 * fields a mode lacks stay null, and Options() skips those fields so they keep the struct's
 * defaults.
 */
#include "catalog/exhibitor_index_options_widget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/data_module.h"

namespace bw {

TExhibitorIndexOptionsWidget::TExhibitorIndexOptionsWidget(Mode mode, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Both full page and booklet count as printed. Only they get the start page, bold names and
  // first/each page fields, and only the booklet gets the side field.
  const bool printed = mode != Mode::kPreview;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // This receives the button of each pair that Options() never reads. It is overwritten on every
  // call and never read.
  QRadioButton* unused = nullptr;
  if (printed) {
    auto* page_row = new QHBoxLayout;
    start_page_ = new QLineEdit(QStringLiteral("1"), this);
    start_page_->setObjectName(QStringLiteral("startPageEdit"));
    start_page_->setMaximumWidth(80);
    page_row->addWidget(new QLabel(QStringLiteral("Start with Page Number: "), this));
    page_row->addWidget(start_page_);
    page_row->addStretch(1);
    left->addLayout(page_row);
  }
  // Every Choice call passes false, so the first button starts checked. The button order is
  // therefore what sets each default: here "Yes" first gives armbands true, matching
  // ExhibitorIndexOptions.
  left->addWidget(Choice(QStringLiteral("Include Armband Numbers ?   "), QStringLiteral("Yes"),
                         QStringLiteral("No"), "armbandsYesRadio", "armbandsNoRadio", false,
                         &armbands_yes_, &unused));
  if (printed)
    left->addWidget(Choice(QStringLiteral("Bold Owner's Names? "), QStringLiteral("Yes"),
                           QStringLiteral("No"), "boldYesRadio", "boldNoRadio", false, &bold_yes_,
                           &unused));
  // "No" comes first so that capitals start off, matching caps_names = false. The caption differs
  // slightly between the printed and preview screens.
  left->addWidget(Choice(printed ? QStringLiteral("Owner's Name in CAPS ? ")
                                 : QStringLiteral("Owner's Names in CAPS ? "),
                         QStringLiteral("No"), QStringLiteral("Yes"), "capsNoRadio", "capsYesRadio",
                         false, &unused, &caps_yes_));
  if (mode == Mode::kBooklet)
    left->addWidget(Choice(QStringLiteral("Start Printing on  "), QStringLiteral("Left Side"),
                           QStringLiteral("Right Side"), "leftSideRadio", "rightSideRadio", false,
                           &unused, &right_side_));
  left->addStretch(1);

  right->addWidget(Choice(printed ? QStringLiteral("Print Club Name    ")
                                  : QStringLiteral("Print Club Name at Top ?   "),
                          QStringLiteral("No"), QStringLiteral("Yes"), "clubNameNoRadio",
                          "clubNameYesRadio", false, &unused, &club_name_yes_));
  right->addWidget(Choice(printed ? QStringLiteral("Print Show Date    ")
                                  : QStringLiteral("Print Show Date at Top ?  "),
                          QStringLiteral("No"), QStringLiteral("Yes"), "showDateNoRadio",
                          "showDateYesRadio", false, &unused, &show_date_yes_));
  if (printed)
    right->addWidget(Choice(QStringLiteral("Print Club Info at the top of?   "),
                            QStringLiteral("First Page"), QStringLiteral("Each Page"),
                            "firstPageRadio", "eachPageRadio", false, &unused, &each_page_));
  // The three buttons follow LetterSeparation order, with captions from LetterSeparationCaptions
  // and names from `names` at the same index. Options() relies on that order when it maps an index
  // to a value.
  auto* format = new QGroupBox(QStringLiteral("Format / Style of Output   "), this);
  auto* format_layout = new QVBoxLayout(format);
  const char* const names[] = {"lettersRadio", "blankLineRadio", "noSeparationRadio"};
  const QStringList captions = LetterSeparationCaptions();
  for (int i = 0; i < 3; ++i) {
    separation_[i] = new QRadioButton(captions[i], format);
    separation_[i]->setObjectName(QLatin1String(names[i]));
    format_layout->addWidget(separation_[i]);
  }
  // The first button, kLetters, is checked to match the struct's default separation.
  separation_[0]->setChecked(true);
  right->addWidget(format);
  right->addStretch(1);
  layout->addLayout(left);
  layout->addLayout(right);
}

// Both buttons are children of the same group box, so Qt's auto-exclusivity among siblings keeps
// exactly one of the pair checked.
QGroupBox* TExhibitorIndexOptionsWidget::Choice(const QString& title, const QString& first,
                                                const QString& second, const char* first_name,
                                                const char* second_name, bool second_checked,
                                                QRadioButton** first_button,
                                                QRadioButton** second_button) {
  auto* box = new QGroupBox(title, this);
  auto* row = new QHBoxLayout(box);
  auto* a = new QRadioButton(first, box);
  a->setObjectName(QLatin1String(first_name));
  auto* b = new QRadioButton(second, box);
  b->setObjectName(QLatin1String(second_name));
  (second_checked ? b : a)->setChecked(true);
  row->addWidget(a);
  row->addWidget(b);
  row->addStretch(1);
  *first_button = a;
  *second_button = b;
  return box;
}

ExhibitorIndexOptions TExhibitorIndexOptionsWidget::Options() const {
  ExhibitorIndexOptions o;
  // The start page is parsed with ReadWholeNumber and exists only on the printed screens.
  if (start_page_) o.start_page = Tdmod::ReadWholeNumber(start_page_->text());
  // Fields created in every mode are read without a null check; only the mode-specific ones are
  // guarded.
  o.armbands = armbands_yes_->isChecked();
  if (bold_yes_) o.bold_names = bold_yes_->isChecked();
  o.caps_names = caps_yes_->isChecked();
  if (right_side_) o.start_right = right_side_->isChecked();
  o.club_name = club_name_yes_->isChecked();
  o.show_date = show_date_yes_->isChecked();
  if (each_page_) o.each_page = each_page_->isChecked();
  // kLetters is the struct's default, so only the other two buttons need checking.
  if (separation_[1]->isChecked())
    o.separation = LetterSeparation::kBlankLine;
  else if (separation_[2]->isChecked())
    o.separation = LetterSeparation::kNone;
  return o;
}

}  // namespace bw
