/*
 * Builds a panel of a heading, a note, a section tab bar, a checkable group list and three buttons
 * over a CatalogSelection held by reference, and keeps the two in step. Each button and tab change
 * first goes to the selection, and FillList then rebuilds the rows, the toggle caption and the
 * "Clear CheckMarks" state from it. A single tick updates the selection without a rebuild. The
 * constructor shows nothing of the selection, so Refresh has to be called once it is loaded.
 */
#include "output/catalog_select_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "output/catalog_selection.h"

namespace bw {

TCatalogSelectWidget::TCatalogSelectWidget(CatalogSelection& selection, const QString& heading,
                                           const QString& note, QWidget* parent)
    : QWidget(parent), selection_(selection) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* heading_label = new QLabel(heading, this);
  heading_label->setObjectName(QStringLiteral("headingLabel"));
  QFont bold = heading_label->font();
  bold.setBold(true);
  heading_label->setFont(bold);
  layout->addWidget(heading_label);
  heading_label->setVisible(!heading.isEmpty());

  auto* note_text = new QLabel(note, this);
  note_text->setObjectName(QStringLiteral("noteText"));
  note_text->setWordWrap(true);
  note_text->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(note_text);
  note_text->setVisible(!note.isEmpty());

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("sectionTabs"));
  tabs_->setExpanding(false);
  layout->addWidget(tabs_);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("groupList"));
  list_->setMinimumHeight(180);
  // Stretch factor 1 gives any spare height to the list rather than to the labels or the button
  // row.
  layout->addWidget(list_, 1);

  auto* buttons = new QHBoxLayout;
  select_all_ = new QPushButton(QStringLiteral("Select All"), this);
  select_all_->setObjectName(QStringLiteral("selectAllButton"));
  auto* opposite = new QPushButton(QStringLiteral("Select Opposite"), this);
  opposite->setObjectName(QStringLiteral("selectOppositeButton"));
  clear_checks_ = new QPushButton(QStringLiteral("Clear CheckMarks"), this);
  clear_checks_->setObjectName(QStringLiteral("clearCheckMarksButton"));
  for (QPushButton* b : {select_all_, opposite, clear_checks_}) {
    // With auto-default off, none of these buttons becomes the default button that Enter presses
    // when the panel sits in a dialog.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);

  connect(tabs_, &QTabBar::currentChanged, this, &TCatalogSelectWidget::SectionTabsChange);
  connect(list_, &QListWidget::itemChanged, this, &TCatalogSelectWidget::GroupListItemChanged);
  connect(select_all_, &QPushButton::clicked, this, &TCatalogSelectWidget::SelectAllButtonClick);
  connect(opposite, &QPushButton::clicked, this, &TCatalogSelectWidget::SelectOppositeButtonClick);
  connect(clear_checks_, &QPushButton::clicked, this,
          &TCatalogSelectWidget::ClearCheckMarksButtonClick);
}

void TCatalogSelectWidget::Refresh() {
  {
    // Removing and adding tabs emits currentChanged; unblocked, that would reach SectionTabsChange
    // and call ChooseSection, resetting the chosen section and its checks in the middle of the
    // rebuild.
    const QSignalBlocker block(tabs_);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (const QString& section : selection_.SectionTabs()) tabs_->addTab(section);
    // indexOf gives -1 when the chosen section is not among the tabs, for example when Load found
    // no tabs and left the section empty, so the bar falls back to tab 0.
    const int chosen = static_cast<int>(selection_.SectionTabs().indexOf(selection_.Section()));
    tabs_->setCurrentIndex(chosen >= 0 ? chosen : 0);
  }
  // Runs outside the blocker's scope, since the blocker only silences the tab bar.
  FillList();
}

void TCatalogSelectWidget::FillList() {
  // Creating rows and setting their check state emits itemChanged; the flag makes
  // GroupListItemChanged ignore those signals so the rebuild is not written back into the
  // selection.
  filling_ = true;
  list_->clear();
  for (const CatalogItem& item : selection_.Items()) {
    auto* row = new QListWidgetItem(item.label, list_);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  select_all_->setText(selection_.ToggleCaption());
  // Enabled only while at least one item is checked; a single tick in GroupListItemChanged updates
  // it the same way.
  clear_checks_->setEnabled(selection_.CheckedCount() > 0);
}

void TCatalogSelectWidget::SectionTabsChange(int index) {
  selection_.ChooseSection(index);
  FillList();
}

void TCatalogSelectWidget::GroupListItemChanged(QListWidgetItem* item) {
  if (filling_) return;
  // The row number is the index into Items() because FillList adds one row per item in the same
  // order.
  selection_.SetChecked(list_->row(item), item->checkState() == Qt::Checked);
  clear_checks_->setEnabled(selection_.CheckedCount() > 0);
}

void TCatalogSelectWidget::SelectAllButtonClick() {
  // ToggleAll flips which action comes next, and FillList then shows the new caption on the
  // button.
  selection_.ToggleAll();
  FillList();
}

void TCatalogSelectWidget::SelectOppositeButtonClick() {
  selection_.SelectOpposite();
  FillList();
}

void TCatalogSelectWidget::ClearCheckMarksButtonClick() {
  selection_.ClearChecks();
  FillList();
}

}  // namespace bw
