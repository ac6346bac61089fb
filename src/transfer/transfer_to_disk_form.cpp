/*
 * Builds the to-disk dialog: a drive picker, a box describing the selected show, a status line,
 * and Select Show, Go and Close buttons. Go starts disabled. SelectShow enables it once a path
 * splits into club, number and date, and records that path in show_path_. GoClick passes the
 * picked drive and show_path_ to TransferToDisk with a status callback, and Go stays enabled
 * afterwards, so the same show can be written again.
 */
#include "transfer/transfer_to_disk_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "transfer/drive_picker_widget.h"
#include "transfer/show_transfer.h"

namespace bw {

TTransferToDiskForm::TTransferToDiskForm(Tdmod& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setWindowTitle(QStringLiteral("Transfer A Show To Disk"));
  auto* layout = new QVBoxLayout(this);
  // Adds a wrapping label to the main layout, optionally bold, and returns it.
  auto text = [&](const QString& t, bool bold = false) {
    auto* label = new QLabel(t, this);
    label->setWordWrap(true);
    if (bold) {
      QFont f = label->font();
      f.setBold(true);
      label->setFont(f);
    }
    layout->addWidget(label);
    return label;
  };
  text(QStringLiteral("You will need a Blank FORMATTED disk. "), true);
  text(QStringLiteral("Insert the disk in your drive..... then"));
  text(QStringLiteral("Select Drive"), true);
  drives_ = new TDrivePicker(this);
  layout->addWidget(drives_);
  text(
      QStringLiteral("This program cannot write to a CD.  If you do not have a floppy drive, then "
                     "some other type of REMOVABLE DRIVE is needed (like a Flash/USB Drive.)"));

  auto* show_box = new QGroupBox(this);
  auto* show_layout = new QVBoxLayout(show_box);
  auto* intro =
      new QLabel(QStringLiteral("Data for the following Show will be copied to the disk.  If this "
                                "is not correct, then Close this screen and Open the correct Show "
                                "from the Main Screen."),
                 show_box);
  intro->setWordWrap(true);
  show_layout->addWidget(intro);
  // The caption is the label's starting text. SelectShow later rewrites it with the same prefix
  // followed by the value.
  auto line = [&](const char* name, const QString& caption) {
    auto* label = new QLabel(caption, show_box);
    label->setObjectName(QString::fromLatin1(name));
    show_layout->addWidget(label);
    return label;
  };
  club_ = line("clubLabel", QStringLiteral("Club Name:  "));
  number_ = line("numberLabel", QStringLiteral("Show Number:  "));
  date_ = line("dateLabel", QStringLiteral("Show Date:  "));
  layout->addWidget(show_box);
  text(QStringLiteral("All data will be written to  the Folder:  DREVODATA"), true);
  status_ = text(QString());
  status_->setObjectName(QStringLiteral("statusLabel"));

  auto* buttons = new QHBoxLayout;
  // With auto-default off, Enter does not press whichever of these buttons holds focus.
  auto button = [&](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* select = button("selectShowButton", QStringLiteral("Select Show"));
  go_ = button("goButton", QStringLiteral("Go"));
  // Enabled only by a successful SelectShow.
  go_->setEnabled(false);
  QPushButton* close = button("closeButton", QStringLiteral("Close"));
  layout->addLayout(buttons);
  connect(select, &QPushButton::clicked, this, &TTransferToDiskForm::SelectShowClick);
  connect(go_, &QPushButton::clicked, this, &TTransferToDiskForm::GoClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(520, sizeHint().height());
}

void TTransferToDiskForm::Execute(Tdmod& dm, QWidget* parent) {
  TTransferToDiskForm form(dm, parent);
  form.exec();
}

// Asks for an existing .dbf file in the shows folder. The last opened show is preselected unless
// the data module reports "Unknown".
void TTransferToDiskForm::SelectShowClick() {
  FileRequest request;
  request.title = QStringLiteral("Benchwick Databases");
  request.filter = QStringLiteral("Show Databases  (*.dbf)|*.dbf");
  request.default_extension = QStringLiteral("dbf");
  request.folder = DataPaths::Shows();
  request.must_exist = true;
  const QString last = dm_.Get_LastOpenedShow();
  if (last != QStringLiteral("Unknown")) request.file_name = last;
  // An empty optional, such as a cancelled request, changes nothing.
  const std::optional<QString> chosen = ChooseFile(request);
  if (chosen) SelectShow(*chosen);
}

bool TTransferToDiskForm::SelectShow(const QString& path) {
  const std::optional<ShowNameParts> parts = SplitShowFileName(path);
  // A name that does not split yields no parts and therefore no number, so both failures take the
  // single error path below.
  const std::optional<int> number = parts ? ShowNumberValue(parts->number) : std::nullopt;
  if (!number) {
    // Only the bare file name, not the folder, appears in the message.
    MessageDlg(QString(), QStringLiteral("H"),
               QStringLiteral("[") + QFileInfo(path).fileName() +
                   QStringLiteral("] is not a show file name (club-number-date.dbf)."),
               QString());
    return false;
  }
  // State changes only after the name is valid, so a rejected name leaves the earlier selection
  // and Go's state as they were.
  show_path_ = path;
  club_->setText(QStringLiteral("Club Name:  ") + parts->club);
  // The number is printed from the parsed integer rather than copied from the text in the file
  // name.
  number_->setText(QStringLiteral("Show Number:  ") + QString::number(*number));
  date_->setText(QStringLiteral("Show Date:  ") + parts->date);
  go_->setEnabled(true);
  return true;
}

void TTransferToDiskForm::GoClick() {
  // Guards against a call made before any show was selected.
  if (show_path_.isEmpty()) return;
  // The show table stays open: reading its file needs no close, and every post is on disk.
  TransferToDisk(drives_->Drive(), show_path_, [this](const QString& line) {
    status_->setText(line);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Clears the last progress line once the transfer returns.
  status_->clear();
}

}  // namespace bw
