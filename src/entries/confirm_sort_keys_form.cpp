/*
 * Builds the Confirm Sort Keys dialog: an explanation, a progress bar, a result line and Start and
 * Cancel buttons. The constructor records the show's current tag and record number. StartClick
 * runs ConfirmSortKeys once, feeds its per-record progress into the bar and reports how many
 * entries changed. done() refuses to close while a run is under way, then puts back the saved
 * order and record before closing, since a run leaves the show in record order on its first
 * record.
 */
#include "entries/confirm_sort_keys_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "entries/confirm_sort_keys.h"

namespace bw {

TConfirmSortKeysForm::TConfirmSortKeysForm(Tdmod& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName(QStringLiteral("ConfirmSortKeysForm"));
  setWindowTitle(kConfirmSortKeysTitle);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(kConfirmSortKeysText, this);
  text->setWordWrap(true);
  text->setMinimumWidth(380);
  layout->addWidget(text);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("sortKeysProgress"));
  layout->addWidget(progress_);
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("sortKeysResult"));
  layout->addWidget(result_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  start_ = new QPushButton(QStringLiteral("Start"), this);
  start_->setObjectName(QStringLiteral("sortKeysStartButton"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("sortKeysCancelButton"));
  for (QPushButton* b : {start_, cancel_}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, &TConfirmSortKeysForm::StartClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // Saved before any run so that done() can return the caller to the order and entry it was on.
  TTzDbf& show = dm_.TzDbf1();
  saved_tag_ = show.CurrentTag();
  saved_record_ = show.RecNo();
  // The range is the full record count, deleted records included, because progress is reported
  // once per record.
  progress_->setRange(0, static_cast<int>(show.RecordCount()));
  progress_->setValue(0);
}

TConfirmSortKeysForm::~TConfirmSortKeysForm() = default;

void TConfirmSortKeysForm::Execute(Tdmod& dm, QWidget* parent) {
  if (!dm.TzDbf1().Active()) return;
  TConfirmSortKeysForm form(dm, parent);
  form.exec();
}

void TConfirmSortKeysForm::StartClick() {
  // A call made while a run is already under way is ignored.
  if (running_) return;
  running_ = true;
  start_->setEnabled(false);
  cancel_->setEnabled(false);
  // The record count is read again at each start instead of relying on the value the constructor
  // used.
  progress_->setRange(0, static_cast<int>(dm_.TzDbf1().RecordCount()));
  progress_->setValue(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SortKeyRunResult result = ConfirmSortKeys(dm_, [this](uint32_t done, uint32_t total) {
    progress_->setValue(static_cast<int>(done));
    // Repaint now and then; the buttons are off, so no click can end the window mid-run.
    if (done == total || done % 64 == 0)
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // The result line reads, for example, "3 of 120 entries changed.", where 120 counts only records
  // not marked deleted.
  QApplication::restoreOverrideCursor();
  result_->setText(QString::number(result.changed) + QStringLiteral(" of ") +
                   QString::number(result.processed) + QStringLiteral(" entries changed."));
  cancel_->setText(QStringLiteral("Close"));
  start_->setEnabled(true);
  cancel_->setEnabled(true);
  running_ = false;
}

void TConfirmSortKeysForm::done(int result) {
  // running_ stops any close request during a run, such as Escape or the window's close box.
  // closing_ turns repeated calls into no-ops, so the order and position are put back only once.
  if (running_ || closing_) return;
  closing_ = true;
  TTzDbf& show = dm_.TzDbf1();
  if (show.Active()) {
    show.SetOrderToTag(saved_tag_);
    show.GoTop();
    // The saved record is revisited only when its number is still a valid record; otherwise the
    // show stays on the first record of the saved order.
    if (saved_record_ >= 1 && saved_record_ <= show.RecordCount()) show.Go(saved_record_);
  }
  QDialog::done(result);
}

}  // namespace bw
