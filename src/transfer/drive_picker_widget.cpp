/*
 * Builds a row holding a drive list, filled from RemovableDriveRoots, and a folder button.
 * ChooseFolderClick opens a folder dialog starting at the current entry; a folder chosen there
 * goes through SetDrive, which adds it to the list and selects it. Drive reads back the current
 * entry.
 */
#include "transfer/drive_picker_widget.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "transfer/removable_drives.h"

namespace bw {

TDrivePicker::TDrivePicker(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  list_ = new QComboBox(this);
  list_->setObjectName(QStringLiteral("driveList"));
  list_->setMinimumWidth(260);
  list_->addItems(RemovableDriveRoots());
  // With no removable volume the list stays empty, its index stays -1 and Drive returns an empty
  // string.
  if (list_->count() > 0) list_->setCurrentIndex(0);
  row->addWidget(list_, 1);
  auto* choose = new QPushButton(tr("Choose a Folder..."), this);
  choose->setObjectName(QStringLiteral("chooseFolderButton"));
  row->addWidget(choose);
  connect(choose, &QPushButton::clicked, this, &TDrivePicker::ChooseFolderClick);
}

QString TDrivePicker::Drive() const {
  return list_->currentText().trimmed();
}

void TDrivePicker::SetDrive(const QString& folder) {
  // findText matches exactly, so choosing the same folder twice selects the existing entry instead
  // of adding a duplicate.
  int at = list_->findText(folder);
  if (at < 0) {
    list_->addItem(folder);
    at = list_->count() - 1;
  }
  list_->setCurrentIndex(at);
}

void TDrivePicker::ChooseFolderClick() {
  const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose a Folder"), Drive());
  if (!folder.isEmpty()) SetDrive(folder);
}

}  // namespace bw
