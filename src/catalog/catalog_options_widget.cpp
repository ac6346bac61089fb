/*
 * Builds the catalog option fields in a two-column grid: the page fields and spacing spin boxes on
 * the left, Yes/No radio pairs on the right. The mode decides which fields exist. Pointers to
 * fields a mode leaves out stay null, and Options() tests each of those pointers, so
 * CatalogOptions keeps its default for the missing fields. Choice() and Spin() create the child
 * widgets with their object names and hand back the widget that Options() later reads.
 */
#include "catalog/catalog_options_widget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/data_module.h"

namespace bw {

TCatalogOptionsWidget::TCatalogOptionsWidget(Mode mode, QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Booklet and full page both count as printed. Only the preview drops the page-number,
  // page-break, first/each-page and bold fields.
  const bool printed = mode != Mode::kPreview;

  auto* left = new QVBoxLayout;
  if (printed) {
    auto* page_row = new QHBoxLayout;
    start_page_ = new QLineEdit(QStringLiteral("1"), this);
    start_page_->setObjectName(QStringLiteral("startPageEdit"));
    start_page_->setMaximumWidth(80);
    page_row->addWidget(new QLabel(QStringLiteral("Start with Page Number: "), this));
    page_row->addWidget(start_page_);
    page_row->addStretch(1);
    left->addLayout(page_row);
    no_page_numbers_ = new QCheckBox(QStringLiteral("Do NOT print Page Numbers"), this);
    no_page_numbers_->setObjectName(QStringLiteral("noPageNumbersCheck"));
    left->addWidget(no_page_numbers_);
    // Only the booklet gets the side choice. On full page right_side_ stays null and start_right
    // keeps its default.
    if (mode == Mode::kBooklet)
      left->addWidget(Choice(QStringLiteral("Start Printing on  "), QStringLiteral("Left Side"),
                             QStringLiteral("Right Side"), "leftSideRadio", "rightSideRadio", false,
                             &right_side_));
    page_break_ = new QCheckBox(QStringLiteral("Page Break AFTER each Catalog Group"), this);
    page_break_->setObjectName(QStringLiteral("pageBreakCheck"));
    left->addWidget(page_break_);
  }
  auto* group_row = new QHBoxLayout;
  // The defaults are one blank line between groups, classes and footer lines, and none between
  // entries.
  group_lines_ = Spin("groupLinesSpin", 1);
  group_row->addWidget(
      new QLabel(QStringLiteral("Number of Blank Lines Between Catalog Groups"), this));
  group_row->addWidget(group_lines_);
  group_row->addStretch(1);
  left->addLayout(group_row);

  auto* between = new QGroupBox(QStringLiteral("Blank Lines Between"), this);
  auto* between_form = new QFormLayout(between);
  class_lines_ = Spin("classLinesSpin", 1);
  footer_lines_ = Spin("footerLinesSpin", 1);
  // Entry spacing starts at zero, so each entry goes on the next line (the painter adds
  // entry_lines + 1).
  entry_lines_ = Spin("entryLinesSpin", 0);
  between_form->addRow(QStringLiteral("Individual Classes"), class_lines_);
  between_form->addRow(QStringLiteral("Footer Lines"), footer_lines_);
  between_form->addRow(QStringLiteral("Each Entry"), entry_lines_);
  left->addWidget(between);
  left->addStretch(1);
  layout->addLayout(left, 0, 0);

  auto* right = new QVBoxLayout;
  right->addWidget(Choice(QStringLiteral("Print Club Name    "), QStringLiteral("No"),
                          QStringLiteral("Yes"), "clubNameNoRadio", "clubNameYesRadio", false,
                          &club_name_yes_));
  right->addWidget(Choice(QStringLiteral("Print Show Date    "), QStringLiteral("No"),
                          QStringLiteral("Yes"), "showDateNoRadio", "showDateYesRadio", false,
                          &show_date_yes_));
  if (printed) {
    right->addWidget(Choice(QStringLiteral("Print Club Info at the top of?   "),
                            QStringLiteral("First Page"), QStringLiteral("Each Page"),
                            "firstPageRadio", "eachPageRadio", false, &each_page_));
    // Bold is the only pair whose second button ("Yes") starts checked.
    right->addWidget(Choice(QStringLiteral("Dog's Name in Bold Font ?  "), QStringLiteral("No"),
                            QStringLiteral("Yes"), "boldNoRadio", "boldYesRadio", true,
                            &bold_yes_));
  }
  right->addWidget(Choice(QStringLiteral("Dog's Name in CAPS ?  "), QStringLiteral("No"),
                          QStringLiteral("Yes"), "capsNoRadio", "capsYesRadio", false, &caps_yes_));
  right->addStretch(1);
  layout->addLayout(right, 0, 1);
}

// The two buttons share the group box as parent, so Qt's auto-exclusive radio buttons keep exactly
// one checked. Only the second button is returned, because every option is read as "is the second
// button checked".
QGroupBox* TCatalogOptionsWidget::Choice(const QString& title, const QString& first,
                                         const QString& second, const char* first_name,
                                         const char* second_name, bool second_checked,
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
  *second_button = b;
  return box;
}

QSpinBox* TCatalogOptionsWidget::Spin(const char* name, int value) {
  auto* spin = new QSpinBox(this);
  spin->setObjectName(QLatin1String(name));
  // The range 0 to kMaxSpacingLines bounds every spacing value the painter adds to its line count.
  spin->setRange(0, kMaxSpacingLines);
  spin->setValue(value);
  return spin;
}

CatalogOptions TCatalogOptionsWidget::Options() const {
  CatalogOptions o;
  // The start page comes from free text, not a spin box, so no range is applied here.
  if (start_page_) o.start_page = Tdmod::ReadWholeNumber(start_page_->text());
  if (no_page_numbers_) o.no_page_numbers = no_page_numbers_->isChecked();
  if (right_side_) o.start_right = right_side_->isChecked();
  if (page_break_) o.page_break = page_break_->isChecked();
  // The four spin boxes exist in every mode, so these reads need no null test.
  o.group_lines = group_lines_->value();
  o.class_lines = class_lines_->value();
  o.footer_lines = footer_lines_->value();
  o.entry_lines = entry_lines_->value();
  o.club_name = club_name_yes_->isChecked();
  o.show_date = show_date_yes_->isChecked();
  // each_page_ and bold_yes_ exist only on printed screens; the preview keeps the defaults.
  if (each_page_) o.each_page = each_page_->isChecked();
  if (bold_yes_) o.bold_names = bold_yes_->isChecked();
  o.caps_names = caps_yes_->isChecked();
  return o;
}

}  // namespace bw
