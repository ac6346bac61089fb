/*
 * Reads a show from the chosen drive's Drevodata folder and, once the user confirms, passes it to
 * TransferFromDisk along with hooks that close and reopen the data module's tables. GoClick fills
 * disk_ through ReadDiskShow and swaps the Go and Close buttons for the disk panel. YesClick needs
 * disk_ to be set. It runs the transfer with a status callback, then clears disk_ and brings back
 * only Close. DataModuleTableHooks builds release and reopen closures that share one record of
 * which tables were open, so reopen only opens again what an earlier release found open.
 */
#include "transfer/transfer_from_disk_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "data/data_module.h"
#include "transfer/drive_picker_widget.h"

namespace bw {

TableHooks DataModuleTableHooks(Tdmod& dm) {
  // Filled by release and read by reopen. startup stands for the whole group of start-up tables,
  // and the other two flags stand for one table each.
  struct Held {
    bool startup = false, judges = false, points = false;
  };
  // Held on the heap and shared so that both closures see the same flags after this function
  // returns. dm is captured by reference, so the data module must outlive the returned hooks.
  auto held = std::make_shared<Held>();
  TableHooks hooks;
  // Empty when the show table is not active.
  hooks.open_show_path =
      dm.TzDbf1().Active() ? QString::fromStdString(dm.TzDbf1().Path()) : QString();
  hooks.release = [&dm, held] {
    // Every one of these eight tables is closed whether or not it was open. A single Startup call
    // in reopen brings the group back instead of reopening each table.
    for (TTzDbf* t : {&dm.Dogs(), &dm.Breeds(), &dm.ShowClasses(), &dm.Sections(), &dm.ShowDates(),
                      &dm.CatGroups(), &dm.Judges(), &dm.Juniors()}) {
      // The flag is tested before Close, and once any table was open it stays true.
      held->startup = held->startup || t->Active();
      t->Close();
    }
    // Active is read before the Close calls below; reversing the order would always record false.
    held->judges = dm.ShwJudges().Active();
    held->points = dm.Points().Active();
    dm.ShwJudges().Close();
    dm.Points().Close();
  };
  hooks.reopen = [&dm, held] {
    if (held->startup) dm.Startup();
    if (held->judges) dm.Open_JudgeAssignments();
    if (held->points) dm.Open_PointSchedules();
  };
  return hooks;
}

TTransferFromDiskForm::TTransferFromDiskForm(Tdmod& dm, QWidget* parent)
    : QDialog(parent), dm_(dm) {
  setWindowTitle(QStringLiteral("Transfer A Show From A Disk"));
  auto* layout = new QVBoxLayout(this);
  // Creates a wrapping label owned by owner, adds it to the given layout and returns it. Bold
  // copies the label's font rather than setting a new one.
  auto text = [&](QWidget* owner, QVBoxLayout* into, const QString& t, bool bold = false) {
    auto* label = new QLabel(t, owner);
    label->setWordWrap(true);
    if (bold) {
      QFont f = label->font();
      f.setBold(true);
      label->setFont(f);
    }
    into->addWidget(label);
    return label;
  };
  text(this, layout,
       QStringLiteral("The show's data is copied to this computer from the DREVODATA folder on "
                      "the disk.  Before a file is replaced by an older one you are asked to "
                      "confirm.  All existing files are kept, renamed to \"*.BAK\"."));
  text(this, layout, QStringLiteral("Insert the disk in your drive..... then"));
  text(this, layout, QStringLiteral("Select Drive"), true);
  drives_ = new TDrivePicker(this);
  layout->addWidget(drives_);

  // Stays hidden until GoClick has read a show from the disk.
  disk_panel_ = new QWidget(this);
  disk_panel_->setObjectName(QStringLiteral("diskPanel"));
  auto* panel = new QVBoxLayout(disk_panel_);
  text(disk_panel_, panel, QStringLiteral("The Disk contains data for:"), true);
  // Left empty here; GoClick writes the club, number and date from the disk into these labels.
  club_ = text(disk_panel_, panel, QString());
  club_->setObjectName(QStringLiteral("clubLabel"));
  number_ = text(disk_panel_, panel, QString());
  number_->setObjectName(QStringLiteral("numberLabel"));
  date_ = text(disk_panel_, panel, QString());
  date_->setObjectName(QStringLiteral("dateLabel"));
  text(disk_panel_, panel, QStringLiteral("Continue ?"), true);
  auto* answer = new QHBoxLayout;
  auto* yes = new QPushButton(QStringLiteral("Yes"), disk_panel_);
  yes->setObjectName(QStringLiteral("yesButton"));
  auto* no = new QPushButton(QStringLiteral("No"), disk_panel_);
  no->setObjectName(QStringLiteral("noButton"));
  answer->addWidget(yes);
  answer->addWidget(no);
  answer->addStretch(1);
  panel->addLayout(answer);
  disk_panel_->hide();
  layout->addWidget(disk_panel_);

  status_ = text(this, layout, QString());
  status_->setObjectName(QStringLiteral("statusLabel"));
  auto* buttons = new QHBoxLayout;
  go_ = new QPushButton(QStringLiteral("Go"), this);
  go_->setObjectName(QStringLiteral("goButton"));
  close_ = new QPushButton(QStringLiteral("Close"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  buttons->addStretch(1);
  buttons->addWidget(go_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  // Enter presses Go while the dialog first shows.
  go_->setDefault(true);
  go_->setFocus();

  connect(go_, &QPushButton::clicked, this, &TTransferFromDiskForm::GoClick);
  // Close accepts and No rejects; either way, exec returns.
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(yes, &QPushButton::clicked, this, &TTransferFromDiskForm::YesClick);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  // Fixed width of 520, with the height taken from the laid-out contents.
  resize(520, sizeHint().height());
}

// Modal. The form lives on the stack and is destroyed when exec returns.
void TTransferFromDiskForm::Execute(Tdmod& dm, QWidget* parent) {
  TTransferFromDiskForm form(dm, parent);
  form.exec();
}

void TTransferFromDiskForm::GoClick() {
  // ReadDiskShow returns an empty optional when the drive holds no readable show; the dialog then
  // stays as it was.
  disk_ = ReadDiskShow(drives_->Drive());
  if (!disk_) return;
  club_->setText(QStringLiteral("Club:  ") + disk_->info.parts.club);
  number_->setText(QStringLiteral("Show #:  ") + QString::number(disk_->show_number));
  date_->setText(QStringLiteral("Show Date:  ") + disk_->info.parts.date);
  disk_panel_->show();
  // Leaves Yes and No as the only ways forward while the panel is shown.
  go_->hide();
  close_->hide();
  // Refits the dialog to the panel that just appeared.
  adjustSize();
}

void TTransferFromDiskForm::YesClick() {
  if (!disk_) return;
  disk_panel_->hide();
  // Fresh hooks are built for each transfer. The callback repaints each progress line, but
  // processEvents keeps user input out, so no button can be pressed mid-transfer.
  TransferFromDisk(*disk_, DataModuleTableHooks(dm_), [this](const QString& line) {
    status_->setText(line);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // After the reset, a second Yes does nothing. Go stays hidden, so one dialog runs at most one
  // transfer.
  disk_.reset();
  status_->clear();
  close_->show();
  adjustSize();
}

}  // namespace bw
