// TVantryMainForm: screen states, status panels and the show file commands. The menu map, the
// orders and Find are in mainmenuwindow.cpp.
#include "entries/main_window.h"

#include "data/breed_lookup.h"
#include "data/sort_keys.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

#include "data/new_show_dialog.h"
#include "data/paths.h"
#include "data/save_locations.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "entries/entry_panel_widget.h"  // entry screen hook

using namespace bw;

namespace {

// Start texts of the three status panels; ShowNoShowScreen puts them back whenever no show is
// open.
const QString kStartShowText = QStringLiteral("Show #");
const QString kStartRecordText = QStringLiteral("Rec #");
const QString kStartIndexText = QStringLiteral("Current Index =");

// The start picture: a show rosette with the program's name, drawn here so the program needs no
// image files.
QPixmap StartPicture() {
  // All drawing coordinates below assume this size; the rosette centre lies at (260, 140).
  const QSize size(520, 360);
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);

  const QPointF centre(size.width() / 2.0, 140);
  // Two ribbon tails under the rosette.
  const QColor ribbon(0x1f, 0x4e, 0x9c);
  // side mirrors each tail about the centre's vertical line.
  for (int side : {-1, 1}) {
    QPainterPath tail;
    tail.moveTo(centre + QPointF(side * 18, 40));
    tail.lineTo(centre + QPointF(side * 52, 122));
    tail.lineTo(centre + QPointF(side * 38, 112));
    tail.lineTo(centre + QPointF(side * 26, 128));
    tail.lineTo(centre + QPointF(side * -6, 50));
    tail.closeSubpath();
    p.fillPath(tail, ribbon);
  }
  // Pleated outer ring.
  QPainterPath pleats;
  // The loop runs 57 times (i = 0 to 56) with angle steps of pi/28; radius alternates between 100
  // and 86 for the pleats, and i = 56 reaches 2·pi, back at the start point.
  const int points = 28;
  for (int i = 0; i <= points * 2; ++i) {
    const double angle = std::numbers::pi * i / points;
    const double radius = i % 2 == 0 ? 100 : 86;
    const QPointF at = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    if (i == 0)
      pleats.moveTo(at);
    else
      pleats.lineTo(at);
  }
  p.fillPath(pleats, ribbon.lighter(130));
  p.setPen(QPen(ribbon.darker(130), 2));
  p.setBrush(QColor(0xf4, 0xc4, 0x30));
  // A gold disc of radius 70 with a white disc of radius 54 on it; the 108-pixel text square is
  // the white disc's bounding box.
  p.drawEllipse(centre, 70, 70);
  p.setBrush(Qt::white);
  p.drawEllipse(centre, 54, 54);

  QFont big(QStringLiteral("Liberation Serif"));
  big.setPixelSize(30);
  big.setBold(true);
  p.setFont(big);
  p.setPen(ribbon.darker(130));
  p.drawText(QRectF(centre.x() - 54, centre.y() - 54, 108, 108), Qt::AlignCenter,
             QStringLiteral("BW"));

  QFont title(QStringLiteral("Liberation Sans"));
  title.setPixelSize(34);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(0x22, 0x22, 0x22));
  p.drawText(QRectF(0, 272, size.width(), 44), Qt::AlignCenter, QStringLiteral("Benchwick"));
  QFont sub(QStringLiteral("Liberation Sans"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.setPen(QColor(0x55, 0x55, 0x55));
  p.drawText(QRectF(0, 314, size.width(), 26), Qt::AlignCenter,
             QStringLiteral("Show Secretary System  -  New Show or Open Existing Show to begin"));
  return pixmap;
}

}  // namespace

// The status labels and the entry screen must exist before ReadPreferences and ShowNoShowScreen
// run, because both use them.
TVantryMainForm::TVantryMainForm(Tdmod& dm, QWidget* parent) : QMainWindow(parent), dm_(dm) {
  setObjectName(QStringLiteral("VantryMainForm"));
  setWindowTitle(kApplicationTitle);
  resize(1000, 680);
  BuildCentral();
  BuildStatusBar();
  BuildMenus();
  BuildSpeedBar();
  new_show_dialog_ = new TNewShw(dm_, this);
  ReadPreferences();
  ShowNoShowScreen();
}

TVantryMainForm::~TVantryMainForm() = default;

void TVantryMainForm::BuildCentral() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("mainArea"));
  auto* layout = new QVBoxLayout(central);
  start_picture_ = new QLabel(central);
  start_picture_->setObjectName(QStringLiteral("startPicture"));
  start_picture_->setAlignment(Qt::AlignCenter);
  start_picture_->setPixmap(StartPicture());
  layout->addWidget(start_picture_, 1);
  // ---- entry screen hook: the entry screen, with its refresh and status requests.
  entry_screen_ = new bw::TEntryPanel(dm_, *this, central);
  entry_panel_ = entry_screen_;
  connect(entry_screen_, &bw::TEntryPanel::PositionChanged, this, [this] { ShowRecordPosition(); });
  connect(entry_screen_, &bw::TEntryPanel::StatusRecordText, this,
          [this](const QString& text) { status_record_->setText(text); });
  // ---- end entry screen hook
  layout->addWidget(entry_panel_, 1);
  setCentralWidget(central);
}

void TVantryMainForm::BuildStatusBar() {
  auto make = [this](const char* name, int min_chars) {
    auto* label = new QLabel(statusBar());
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Minimum width is the width of min_chars zeros in the label's font; for example, 12 zeros for
    // the show number panel.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(min_chars, u'0')));
    statusBar()->addPermanentWidget(label);
    return label;
  };
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  status_show_ = make("statusShowNumber", 12);
  status_record_ = make("statusRecord", 20);
  status_index_ = make("statusIndex", 30);
}

// Panel 0 is the transient status bar message and 1 to 3 are the permanent labels in the order
// they were added; any other number gives an empty text.
QString TVantryMainForm::StatusText(int panel) const {
  switch (panel) {
    case 0:
      return statusBar()->currentMessage();
    case 1:
      return status_show_->text();
    case 2:
      return status_record_->text();
    case 3:
      return status_index_->text();
    default:
      return {};
  }
}

void TVantryMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Preferences and club slots are re-read each time the window becomes active, so settings
  // changed in other windows take effect.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ReadPreferences();
}

void TVantryMainForm::ReadPreferences() {
  IniFile ini = SettingsFile();
  preferences_ = ReadEntryPreferences(ini);
  club_slots_ = ReadClubSlots(ini, ClubSlotReader::kMainWindow);
  if (entry_screen_ != nullptr) entry_screen_->SetPreferences(preferences_);  // entry screen hook
}

// ---------------------------------------------------------------- screen states

void TVantryMainForm::ShowNoShowScreen() {
  // With loaded_ false, ShowRecordPosition does nothing, so the record panel keeps its start text.
  loaded_ = false;
  SetOpenShowId(QString());
  attached_ = true;
  entry_screen_->Detach();  // entry screen hook
  entry_panel_->hide();
  start_picture_->show();
  varieties_.clear();
  status_show_->setText(kStartShowText);
  status_record_->setText(kStartRecordText);
  status_index_->setText(kStartIndexText);
  UpdateCommandStates();
}

void TVantryMainForm::PrepareEntryScreen() {
  loaded_ = true;
  // Files saved from now on are named after this show.
  SetOpenShowId(ShowIdText(dm_.CurrentShow()));
  attached_ = true;
  varieties_ = LookupBreedVarieties(dm_.Breeds(), club_.default_breed);
  // The catalog tag depends on how many varieties the club's default breed has.
  catalog_tag_ = CatalogOrderTagFor(static_cast<int>(varieties_.size()));
  // Every show starts in last-name order, which matches the index panel text set below.
  order_actions_.at(ShowOrder::kLastName)->setChecked(true);
  status_show_->setText(QStringLiteral("Show # ") +
                        Tdmod::RightAligned(dm_.CurrentShow().show_number, 5));
  status_index_->setText(QStringLiteral("Current Index = Last Name"));
  start_picture_->hide();
  entry_screen_->PrepareForShow(club_, varieties_);  // entry screen hook
  entry_panel_->show();
  SetHideDeletesCaption();
  UpdateCommandStates();
  ShowRecordPosition();
  // Focus goes to Find's toolbar widget, if the speed bar has one for that action.
  if (QWidget* find = speed_bar_->widgetForAction(Action(QStringLiteral("actFind"))))
    find->setFocus();
}

void TVantryMainForm::SetShowCaption(const QString& path) {
  setWindowTitle(kShowCaptionPrefix + QFileInfo(path).fileName());
}

void TVantryMainForm::ShowRecordPosition() {
  TTzDbf& show = dm_.TzDbf1();
  // Nothing is shown without a loaded show, while detached, or with the table closed.
  if (!loaded_ || !attached_ || !show.Active()) return;
  // Both the record number and the record count are right-aligned in five places.
  status_record_->setText(
      QStringLiteral("Rec # ") + Tdmod::RightAligned(static_cast<int>(show.RecNo()), 5) +
      QStringLiteral(" / ") + Tdmod::RightAligned(static_cast<int>(show.RecordCount()), 5));
  entry_screen_->ShowEntry();  // entry screen hook
}

// ---------------------------------------------------------------- show file commands

void TVantryMainForm::NewShowClick() {
  const QString blocker = NewShowBlocker(SettingsFile());
  // A non-empty blocker stops before anything is closed, so the open show survives.
  if (!blocker.isEmpty()) {
    MessageDlg(QString(), QStringLiteral("!"), blocker, QString());
    return;
  }
  // The current show is closed before the dialog, so any outcome other than a created show leaves
  // no show open.
  dm_.TzDbf1().Close();
  loaded_ = false;
  varieties_.clear();
  new_show_dialog_->exec();
  if (new_show_dialog_->Result().outcome != NewShowOutcome::kCreated || !dm_.TzDbf1().Active()) {
    // Cancelled or failed: the old show is closed, so the screen must not offer it.
    ShowNoShowScreen();
    return;
  }
  SetShowCaption(new_show_dialog_->Result().path);
  club_ = ReadClubSettings(SettingsFile(), dm_.CurrentShow().club_number);
  PrepareEntryScreen();
}

void TVantryMainForm::OpenShowClick() {
  // The open show is closed before asking, so cancelling the file choice leaves no show open.
  if (dm_.TzDbf1().Active() || loaded_) CloseShowClick();
  FileRequest request;
  request.mode = FileRequest::Mode::kOpen;
  request.title = QStringLiteral("Open Existing Show");
  request.filter = QStringLiteral("Show Databases  (*.dbf)|*.dbf");
  request.default_extension = QStringLiteral("dbf");
  request.folder = DataPaths::Shows();
  request.must_exist = true;
  const QString last = dm_.Get_LastOpenedShow();
  // kUnknownSetting means no last show is recorded, and the dialog proposes no file name.
  if (last != kUnknownSetting) request.file_name = last;
  const std::optional<QString> chosen = ChooseFile(request);
  if (!chosen) return;
  OpenShowPath(*chosen);
}

bool TVantryMainForm::OpenShowPath(const QString& path) {
  // OpenShowPath can be called directly, so it closes an open show itself; after OpenShowClick the
  // show is already closed and this does nothing.
  if (dm_.TzDbf1().Active() || loaded_) CloseShowClick();
  // Fresh preferences reach the entry screen before it is prepared for the new show.
  ReadPreferences();
  const OpenShowResult result = OpenShowFile(dm_, path);
  switch (result.outcome) {
    case OpenShowOutcome::kOpened:
      club_ = result.club;
      SetShowCaption(result.path);
      PrepareEntryScreen();
      return true;
    case OpenShowOutcome::kNoShowDates:
    case OpenShowOutcome::kBreedMismatch:
      // The caption was set once the club was known; the entry screen stays unprepared.
      club_ = result.club;
      SetShowCaption(result.path);
      ShowNoShowScreen();
      return false;
    case OpenShowOutcome::kRenameFailed:
    case OpenShowOutcome::kNotFound:
    case OpenShowOutcome::kIndexFailed:
    case OpenShowOutcome::kUnknownClub:
      ShowNoShowScreen();
      return false;
  }
  // Reached only for a value outside the listed outcomes.
  return false;
}

void TVantryMainForm::CloseShowClick() {
  dm_.TzDbf1().Close();
  ShowNoShowScreen();
}

void TVantryMainForm::ExitClick() {
  close();
}

void TVantryMainForm::SettingsScreenClick(const QString& object_name, bool closes_show) {
  // Screens that need the show closed have it closed before their handler runs.
  if (closes_show) CloseShowClick();
  const Command& command = commands_.at(object_name);
  // A command without a handler does nothing.
  if (command.handler) command.handler();
  ReadPreferences();
  // Club settings are keyed by the show's club number, so they are re-read only while a show is
  // loaded.
  if (loaded_) club_ = ReadClubSettings(SettingsFile(), dm_.CurrentShow().club_number);
}
