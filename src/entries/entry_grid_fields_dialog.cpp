/*
 * Provides the Field List Manager dialog, which chooses the grid columns to show and their order,
 * and the function that turns its result back into columns. The dialog lists the current columns
 * under Displayed and every default column not already shown under Hidden, both by ChooserName.
 * Arrow buttons move items between the lists, and the displayed list can be reordered by dragging.
 * Columns() maps the displayed names back through ColumnsFromChooser, which prefers an unused
 * current column so that its width and alignment survive, then falls back to the defaults.
 */
#include "entries/entry_grid_fields_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

QString ChooserName(const GridColumn& column) {
  // A blank field name becomes kUntitledColumn, so all untitled columns share one chooser name.
  return column.field.trimmed().isEmpty() ? kUntitledColumn : column.field.trimmed().toLower();
}

std::vector<GridColumn> ColumnsFromChooser(const QStringList& displayed,
                                           const std::vector<GridColumn>& current,
                                           const std::vector<GridColumn>& defaults) {
  // used marks current columns already matched, so repeated names each take the next current
  // column in turn. For example, current [a, untitled1, untitled2] with displayed ["untitled",
  // "a", "untitled"] gives untitled1, a, untitled2.
  std::vector<bool> used(current.size(), false);
  std::vector<GridColumn> out;
  for (const QString& name : displayed) {
    bool taken = false;
    for (size_t i = 0; i < current.size() && !taken; ++i) {
      if (used[i] || ChooserName(current[i]) != name) continue;
      used[i] = true;
      out.push_back(current[i]);
      taken = true;
    }
    if (taken) continue;
    // An untitled name with no current column left to match gets a fresh blank column, 64 wide and
    // left-aligned.
    if (name == kUntitledColumn) {
      out.push_back(GridColumn{QString(), QString(), 64, GridAlignment::kLeft});
      continue;
    }
    // A name that matches neither a current nor a default column is dropped from the result.
    for (const GridColumn& d : defaults) {
      if (ChooserName(d) != name) continue;
      out.push_back(d);
      break;
    }
  }
  return out;
}

TShwGridFieldsDialog::TShwGridFieldsDialog(const std::vector<GridColumn>& current,
                                           const std::vector<GridColumn>& defaults, QWidget* parent)
    : QDialog(parent), current_(current), defaults_(defaults) {
  setObjectName(QStringLiteral("ShwGridFieldsDialog"));
  setWindowTitle(QStringLiteral("Field List Manager"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("Select the Fields and Order to Show in the Grid "), this));
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Displayed Fields"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Hidden Fields"), this), 0, 2);
  displayed_ = new QListWidget(this);
  displayed_->setObjectName(QStringLiteral("displayedList"));
  displayed_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // InternalMove lets the user reorder the displayed list by dragging, and that order is the order
  // Columns() returns.
  displayed_->setDragDropMode(QAbstractItemView::InternalMove);
  hidden_ = new QListWidget(this);
  hidden_->setObjectName(QStringLiteral("hiddenList"));
  hidden_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(displayed_, 1, 0);
  grid->addWidget(hidden_, 1, 2);
  auto* buttons = new QVBoxLayout();
  // The buttons are not auto-default, so pressing Enter does not fire an arrow button.
  auto button = [this, buttons](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  buttons->addStretch(1);
  connect(button(">", "toHiddenButton"), &QPushButton::clicked, this,
          &TShwGridFieldsDialog::ToHiddenClick);
  connect(button(">>", "allToHiddenButton"), &QPushButton::clicked, this,
          &TShwGridFieldsDialog::AllToHiddenClick);
  connect(button("<", "toDisplayedButton"), &QPushButton::clicked, this,
          &TShwGridFieldsDialog::ToDisplayedClick);
  connect(button("<<", "allToDisplayedButton"), &QPushButton::clicked, this,
          &TShwGridFieldsDialog::AllToDisplayedClick);
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 1);
  layout->addLayout(grid);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  // Close accepts the dialog; the caller then reads Columns().
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);

  QStringList shown;
  for (const GridColumn& c : current_) shown << ChooserName(c);
  displayed_->addItems(shown);
  // A default already displayed is not repeated under Hidden.
  for (const GridColumn& d : defaults_)
    if (!shown.contains(ChooserName(d))) hidden_->addItem(ChooserName(d));
  resize(420, 420);
}

QStringList TShwGridFieldsDialog::Displayed() const {
  QStringList out;
  for (int i = 0; i < displayed_->count(); ++i) out << displayed_->item(i)->text();
  return out;
}

QStringList TShwGridFieldsDialog::Hidden() const {
  QStringList out;
  for (int i = 0; i < hidden_->count(); ++i) out << hidden_->item(i)->text();
  return out;
}

std::vector<GridColumn> TShwGridFieldsDialog::Columns() const {
  return ColumnsFromChooser(Displayed(), current_, defaults_);
}

void TShwGridFieldsDialog::Move(QListWidget* from, QListWidget* to, bool all) {
  // i advances only when an item stays, because takeItem shifts the later rows up into index i.
  for (int i = 0; i < from->count();) {
    if (all || from->item(i)->isSelected()) {
      QListWidgetItem* item = from->takeItem(i);
      // Selection is cleared so the moved item does not arrive selected and get moved straight
      // back by the next arrow click.
      item->setSelected(false);
      to->addItem(item);
    } else {
      ++i;
    }
  }
}

void TShwGridFieldsDialog::ToHiddenClick() {
  Move(displayed_, hidden_, false);
}
void TShwGridFieldsDialog::AllToHiddenClick() {
  Move(displayed_, hidden_, true);
}
void TShwGridFieldsDialog::ToDisplayedClick() {
  Move(hidden_, displayed_, false);
}
void TShwGridFieldsDialog::AllToDisplayedClick() {
  Move(hidden_, displayed_, true);
}

}  // namespace bw
