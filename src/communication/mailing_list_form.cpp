/*
 * TMailForm is a maintenance window over the program's mailing list table. It shows a record panel
 * of edits, two information boxes, an editable grid, three orders (name, zip, email), and menus of
 * reports and tasks. Execute builds the form, picks the list that matches the current show's breed
 * or asks for one, and then runs it modally. Each task and report runs only when a list is open
 * and no record is being edited; afterwards it puts the chosen order back and refreshes. deleted_
 * counts records marked deleted: it is recounted when a list opens, adjusted on each toggle and
 * reset after a pack or zap.
 */
#include "communication/mailing_list_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include "communication/second_owner_dialog.h"
#include "communication/show_listings.h"
#include "data/data_module.h"
#include "data/db_controls_widget.h"
#include "data/ini_file.h"
#include "data/maintenance.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "output/listing_window.h"

namespace bw {
namespace {

struct FieldSpec {
  const char* field;
  const char* caption;
};
// Fields fill the panel six to a column pair: the first six go in columns 0 and 1, the remaining
// five in columns 2 and 3.
const FieldSpec kPanel[] = {
    {"first", "First Name"},   {"last", "Last Name"},      {"lastshow", "Last Show Entered"},
    {"address", "Address"},    {"city", "City"},           {"state", "State"},
    {"zip", "Zip Code"},       {"email", "Email Address"}, {"owner2", "Owners2"},
    {"phone", "Phone Number"}, {"country", "Country"}};
// Grid columns are captioned with their field names.
const char* const kGridFields[] = {"first", "last",  "lastshow", "address",
                                   "city",  "state", "zip",      "email"};

// The position of each order matters: SelectIndex(0) and RestoreOrder index this vector, and entry
// 0 (tag "NAME") is the default.
const std::vector<IndexChoice>& MailOrders() {
  static const std::vector<IndexChoice> orders = {
      {QStringLiteral("Last Name"),
       "NAME",
       QStringLiteral("Last Name"),
       {QStringLiteral("Last Name"), QStringLiteral("Last Name")}},
      {QStringLiteral("Zip Code"),
       "ZIP",
       QStringLiteral("Zip Code"),
       {QStringLiteral("Zip Code"), QStringLiteral("Zip Code")}},
      {QStringLiteral("Email Address"),
       "emailsrt",
       QStringLiteral("Email Address"),
       {QStringLiteral("Email Address"), QStringLiteral("Email Address")}},
  };
  return orders;
}

TMaintenanceForm::Features MailFeatures() {
  TMaintenanceForm::Features f;
  f.grid_below = true;
  f.deletes_toggle = false;
  f.find_button = true;
  f.grid_editable = true;
  f.grid_popup = true;
  f.pack = false;  // the list's own pack item sits between its other tasks
  return f;
}

// The default breed set for the current show's club number; a list goes with the show only when
// its name equals this, ignoring case.
QString BreedOfShow(Tdmod& dm) {
  return ReadDefaultBreed(IniFile(DataPaths::SettingsFile()), dm.CurrentShow().club_number)
      .trimmed();
}

}  // namespace

// A function-level static, so second-owner answers are shared by every TMailForm and last for the
// whole program run.
SecondOwnerAnswers& TMailForm::ProgramAnswers() {
  static SecondOwnerAnswers answers;
  return answers;
}

TMailForm::TMailForm(Tdmod& dm, QWidget* parent, LabelsCommand labels)
    : TMaintenanceForm(dm.Mail(), MailFeatures(), parent), dm_(dm), labels_(std::move(labels)) {
  setObjectName(QStringLiteral("TMailForm"));
  SetDeleteCaption(QStringLiteral("&Delete "));
  SetExitCaption(QStringLiteral("Exit"));
  AddFileCommand(QStringLiteral("Open a Different Mailing List"), [this] { ChooseList(); });
  AddFileCommand(QStringLiteral("Create an All Breed Mailing List"), [this] { AllBreedClick(); });

  auto* panel = new QGridLayout(RecordPanel());
  int row = 0, column = 0;
  for (const FieldSpec& f : kPanel) {
    TDbEdit* edit = AddEdit(f.field);
    // State and zip are typed in capitals; BeforePost applies the same rule to grid edits.
    if (std::string(f.field) == "state" || std::string(f.field) == "zip") edit->SetUpperCase(true);
    // The panel's own pop-up menu serves every field.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    panel->addWidget(Caption(QString::fromLatin1(f.caption), RecordPanel()), row, column);
    panel->addWidget(edit, row, column + 1);
    // After the sixth field the layout moves to the second column pair.
    if (++row == 6) {
      row = 0;
      column = 2;
    }
  }
  // Builds a titled box holding one plain-text label, named so it can be found by object name.
  auto box = [&](const QString& title, const char* name) {
    auto* group = new QGroupBox(title, RecordPanel());
    auto* inside = new QVBoxLayout(group);
    auto* label = new QLabel(group);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    inside->addWidget(label);
    return std::pair(group, label);
  };
  auto [processed_box, processed] = box(QStringLiteral("Last Show Processed"), "lastShowProcessed");
  auto [deleted_box, deleted] = box(QStringLiteral("Deleted Records"), "deletedCount");
  last_show_ = processed;
  deleted_count_ = deleted;
  // The two boxes stack in column 4, each spanning three rows.
  panel->addWidget(processed_box, 0, 4, 3, 1);
  panel->addWidget(deleted_box, 3, 4, 3, 1);
  RecordPanel()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RecordPanel(), &QWidget::customContextMenuRequested, this, &TMailForm::ShowPanelMenu);

  std::vector<DbGridColumn> columns;
  for (const char* f : kGridFields) columns.push_back({f, QString::fromLatin1(f)});
  SetGridColumns(std::move(columns));
  Grid()->setToolTip(QStringLiteral("Use Right-Click for quick Deletes  - ESC to cancel edit"));
  SetIndexChoices(MailOrders(), 0);
  // The form keeps the last Find text, so a new Find starts from it.
  SetFindMemory(&find_text_);

  AddReport(QStringLiteral("Full Listing (Single Line)"), [this] { ListingClick(0); });
  AddReport(QStringLiteral("List of Names and Email Addresses"), [this] { ListingClick(1); });
  AddReport(QStringLiteral("Email Address Only Listing (separated by commas)"),
            [this] { ListingClick(2); });
  QMenu* labels_menu = AddReportMenu(QStringLiteral("Address Labels"));
  QAction* all = AddReport(
      QStringLiteral("All Records"), [this] { LabelsClick(false); }, labels_menu);
  QAction* snail = AddReport(
      QStringLiteral("Snail Mail Only"), [this] { LabelsClick(true); }, labels_menu);
  all->setObjectName(QStringLiteral("labelsAll"));
  snail->setObjectName(QStringLiteral("labelsSnailMail"));
  // Without a labels command, both label reports stay disabled.
  all->setEnabled(static_cast<bool>(labels_));
  snail->setEnabled(static_cast<bool>(labels_));
  AddTask(QStringLiteral("Process A Show"), [this] { ProcessShowClick(); });
  AddTask(QStringLiteral("Remove Deletes (Pack)"), [this] { PackClick(); });
  AddTask(QStringLiteral("Remove All Records from Database"), [this] { RemoveAllClick(); });
  resize(900, 600);
  Start();
}

void TMailForm::Execute(Tdmod& dm, QWidget* parent, LabelsCommand labels) {
  TMailForm form(dm, parent, std::move(labels));
  // The list must be chosen before Refresh so the first refresh shows it.
  form.OpenForShow();
  form.Refresh();
  form.exec();
}

bool TMailForm::OpenList(const QString& path_or_name, bool from_dialog) {
  Table().Close();
  // Only the base name is used, so a file chosen outside maildata/ opens the list of that name
  // inside it.
  const bool opened = dm_.Open_MailingList(QFileInfo(path_or_name).completeBaseName());
  if (opened) {
    // A chosen file outside maildata/ is opened by its name inside it: lists live there.
    if (from_dialog) (void)dm_.Set_LastOpenedMail(QString::fromStdString(Table().Path()));
    CountDeleted();
  } else {
    // When opening fails, no list is open and the deleted count shows 0.
    deleted_ = 0;
  }
  // Opened or not, the grid is reset to "Last Name" and restarted.
  SelectIndex(0);  // "Last Name", first record
  Start();
  Grid()->resizeColumnsToContents();
  return opened;
}

bool TMailForm::OpenForShow() {
  TTzDbf& mail = Table();
  const QString folder = DataPaths::Maildata();
  // `any` is true only when maildata/ exists and holds at least one .dbf file.
  const bool any = QFileInfo(folder).isDir() &&
                   !QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files).isEmpty();
  // With a show open: no lists at all opens the breed's list; an open list of that breed, say
  // "collie" for breed "Collie", is kept; otherwise the breed's file is opened if it exists, the
  // user is asked if a list had been open, and else nothing is opened.
  if (dm_.TzDbf1().Active()) {
    const QString breed = BreedOfShow(dm_);
    if (!any) return OpenList(breed, false);
    if (mail.Active() && MailingListName(mail).compare(breed, Qt::CaseInsensitive) == 0) {
      CountDeleted();
      SelectIndex(0);
      Start();
      Grid()->resizeColumnsToContents();
      return true;
    }
    const bool was_open = mail.Active();
    mail.Close();
    if (QFileInfo::exists(DataPaths::FindFile(folder, breed + QStringLiteral(".dbf"))))
      return OpenList(breed, false);
    if (was_open) return ChooseList();
    Refresh();
    return false;
  }
  // With no show open, the user always picks the list.
  return ChooseList();
}

bool TMailForm::ChooseList() {
  Table().Close();
  FileRequest request;
  request.title = QStringLiteral("Benchwick Mailing Lists");
  request.filter = QStringLiteral("Mailing List Databases  (*.dbf)|*.dbf");
  request.default_extension = QStringLiteral("dbf");
  request.folder = DataPaths::Maildata();
  request.must_exist = true;
  const QString last = dm_.Get_LastOpenedMail();
  // The dialog starts on the last opened list unless the setting is "Unknown".
  if (last != QStringLiteral("Unknown")) request.file_name = last;
  const std::optional<QString> chosen = ChooseFile(request);
  // Cancelling leaves no list open, because the table was closed first.
  if (!chosen) {
    deleted_ = 0;
    Refresh();
    return false;
  }
  return OpenList(*chosen, true);
}

void TMailForm::AllBreedClick() {
  OpenList(QStringLiteral("AllBreed"), false);
}

// Scans every record by physical number, ignoring the current order, then returns to the record
// that was current; when none was current (RecNo 0) the table stays on the last record read.
void TMailForm::CountDeleted() {
  TTzDbf& mail = Table();
  deleted_ = 0;
  if (!mail.Active()) return;
  const uint32_t recno = mail.RecNo();
  for (uint32_t r = 1; r <= mail.RecordCount(); ++r) {
    mail.Go(r);
    if (mail.Deleted()) ++deleted_;
  }
  if (recno != 0) mail.Go(recno);
}

// Reapplies the order chosen in the form (the first when none is chosen) and goes to the top,
// after a task has switched the table to another tag.
void TMailForm::RestoreOrder() {
  if (!Table().Active()) return;
  const int choice = CurrentIndex() >= 0 ? CurrentIndex() : 0;
  Table().SetOrderToTag(MailOrders()[static_cast<size_t>(choice)].tag);
  Table().GoTop();
}

void TMailForm::AfterRecordShown() {
  TTzDbf& mail = Table();
  setWindowTitle(QStringLiteral("Mailing List Database for ") +
                 (mail.Active() ? MailingListName(mail) : QString()));
  const QString processed = ReadLastProcessedShow(IniFile(DataPaths::SettingsFile()));
  last_show_->setText(processed == QStringLiteral("Unknown") ? QStringLiteral("??") : processed);
  deleted_count_->setText(QString::number(deleted_));
}

void TMailForm::AfterDeleteToggle(bool deleted) {
  // Called once per Delete/UnDelete: marking adds one, unmarking takes one away.
  deleted_ += deleted ? 1 : -1;
}

void TMailForm::BeforePost() {
  // Typed in capitals on the screen; the grid's cells get the same.
  TTzDbf& mail = Table();
  for (const char* field : {"state", "zip"}) {
    const QString value = QString::fromStdString(mail.GetFieldText(field));
    if (value != value.toUpper()) mail.SetFieldText(field, value.toUpper().toStdString());
  }
}

void TMailForm::keyPressEvent(QKeyEvent* event) {
  // Page Up / Page Down save the record being typed and stay on it.
  if ((event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) && Editing()) {
    // Guard wraps the save so its failure is handled like other form actions.
    Guard([&] { SaveButtonClick(); });
    return;
  }
  TMaintenanceForm::keyPressEvent(event);
}

void TMailForm::BuildGridMenu(QMenu& menu) {
  TTzDbf& mail = Table();
  const bool editing = Editing();
  QAction* del = menu.addAction(QStringLiteral("Delete/UnDelete"));
  // Delete/UnDelete needs a current record and no edit in progress.
  del->setEnabled(!editing && mail.RecNo() != 0);
  connect(del, &QAction::triggered, this, [this] { Guard([&] { DeleteButtonClick(); }); });
  QAction* copy = menu.addAction(QStringLiteral("Copy"));
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &TMailForm::CopyCell);
  QAction* paste = menu.addAction(QStringLiteral("Paste"));
  paste->setShortcut(QKeySequence::Paste);
  connect(paste, &QAction::triggered, this, [this] { Guard([&] { PasteCell(); }); });
}

void TMailForm::ShowPanelMenu(const QPoint& at) {
  if (!Table().Active()) return;
  const bool editing = Editing();
  const bool has_record = Table().RecNo() != 0;
  QMenu menu(this);
  auto item = [&](const QString& caption, bool enabled, const std::function<void()>& run) {
    QAction* action = menu.addAction(caption);
    action->setEnabled(enabled);
    // Each action runs through Guard, like the form's buttons.
    connect(action, &QAction::triggered, this, [this, run] { Guard(run); });
  };
  item(QStringLiteral("Delete/UnDelete"), !editing && has_record, [this] { DeleteButtonClick(); });
  item(QStringLiteral("Edit"), !editing && has_record, [this] { EditButtonClick(); });
  item(QStringLiteral("Add"), !editing, [this] { AddButtonClick(); });
  item(QStringLiteral("Save"), editing, [this] { SaveButtonClick(); });
  item(QStringLiteral("Cancel"), editing, [this] { CancelButtonClick(); });
  // Copy is always offered; it does nothing unless one of the panel's line edits has focus.
  item(QStringLiteral("Copy"), true, [this] { CopyField(); });
  item(QStringLiteral("Paste"), has_record, [this] { PasteField(); });
  menu.exec(RecordPanel()->mapToGlobal(at));
}

void TMailForm::CopyCell() {
  const QModelIndex at = Grid()->currentIndex();
  if (!at.isValid()) return;
  // EditRole gives the cell's editable value rather than its displayed text.
  QGuiApplication::clipboard()->setText(at.data(Qt::EditRole).toString());
}

void TMailForm::PasteCell() {
  const QModelIndex at = Grid()->currentIndex();
  if (!at.isValid() || !Table().Active()) return;
  // The model puts the record in edit state; the user saves or cancels as after typing.
  if (Grid()->model()->setData(at, QGuiApplication::clipboard()->text(), Qt::EditRole)) Refresh();
}

void TMailForm::CopyField() {
  for (TDbControl* control : Controls())
    if (auto* edit = qobject_cast<QLineEdit*>(control->Widget()); edit && edit->hasFocus()) {
      QGuiApplication::clipboard()->setText(edit->hasSelectedText() ? edit->selectedText()
                                                                    : edit->text());
      return;
    }
}

void TMailForm::PasteField() {
  QLineEdit* focused = nullptr;
  // The last line edit found with focus is used; at most one widget has focus at a time.
  for (TDbControl* control : Controls())
    if (auto* edit = qobject_cast<QLineEdit*>(control->Widget()); edit && edit->hasFocus())
      focused = edit;
  if (focused == nullptr || !Table().Active() || Table().RecNo() == 0) return;
  if (!Editing()) {
    // Paste first puts the record into edit mode, then gives focus back to the field before
    // inserting.
    EditButtonClick();
    focused->setFocus();
  }
  // As if typed: the field takes the text (cut to its width) and hands it to the record.
  focused->selectAll();
  focused->insert(QGuiApplication::clipboard()->text());
}

void TMailForm::ProcessShowClick() {
  TTzDbf& mail = Table();
  if (!mail.Active() || Editing()) return;
  const QString list = MailingListName(mail);
  const bool had_show = dm_.TzDbf1().Active();
  QString previous_show;
  bool use_open_show = false;
  // Yes uses the open show, but only if the list's name matches the show's breed; No closes the
  // open show, remembers its path and asks for a show file; Cancel does nothing.
  if (had_show) {
    const QChar answer =
        MessageDlg(QString(), QStringLiteral("?"), QStringLiteral("Process the current show?"),
                   QStringLiteral("&Yes &No &Cancel"));
    if (answer == u'C') return;
    if (answer == u'Y') {
      const QString breed = BreedOfShow(dm_);
      if (list.compare(breed, Qt::CaseInsensitive) != 0) {
        MessageDlg(QString(), QStringLiteral("H"),
                   QStringLiteral("The current Mailing List is NOT VALID for the Current Show "
                                  "-;The BREEDS differ - ") +
                       list + QStringLiteral(" vs ") + breed + QStringLiteral("; Aborting Update"),
                   QString());
        return;
      }
      use_open_show = true;
    } else {
      previous_show = QString::fromStdString(dm_.TzDbf1().Path());
      dm_.TzDbf1().Close();
    }
  }
  // Puts the program's show back as it was before the run.
  auto restore = [&] {
    if (!previous_show.isEmpty()) {
      OpenShowFile(dm_, previous_show);
    } else if (!had_show) {
      dm_.TzDbf1().Close();
    }
  };
  QString show_path;
  if (use_open_show) {
    show_path = QString::fromStdString(dm_.TzDbf1().Path());
  } else {
    FileRequest request;
    request.title = QStringLiteral("Benchwick Databases");
    request.filter = QStringLiteral("Show Databases  (*.dbf)|*.dbf");
    request.default_extension = QStringLiteral("dbf");
    request.folder = DataPaths::Shows();
    request.must_exist = true;
    const QString last = dm_.Get_LastOpenedShow();
    if (last != QStringLiteral("Unknown")) request.file_name = last;
    const std::optional<QString> chosen = ChooseFile(request);
    // A cancelled dialog or a show that fails to open ends the task with the previous show put
    // back.
    if (!chosen || OpenShowFile(dm_, *chosen).outcome != OpenShowOutcome::kOpened) {
      restore();
      return;
    }
    show_path = QString::fromStdString(dm_.TzDbf1().Path());
  }
  const ProcessShowResult result = ProcessShowIntoList(
      mail, dm_.TzDbf1(), show_path, ProgramAnswers(),
      [this](const SecondOwnerCase& c) { return TSecondOwnerDialog::Ask(c, this); });
  // ProcessShowIntoList leaves the list in its "full" order, so the form's chosen order is put
  // back before the show is restored.
  RestoreOrder();
  restore();
  Refresh();
  Grid()->resizeColumnsToContents();
  // A declined run ends without the "All Done!" message.
  if (result.outcome == ProcessShowResult::Outcome::kDone)
    MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done!"), QString());
}

void TMailForm::PackClick() {
  if (!Table().Active() || Editing()) return;
  const QChar answer = MessageDlg(
      QString(), QStringLiteral("?"),
      QStringLiteral("Packing the database will permanently remove;    all the records marked as "
                     "\"Deleted\".;;   Are you sure that is what you want?"),
      QStringLiteral("Cancel Pack"));
  // The buttons are "Cancel Pack", so only the Pack button's 'P' goes ahead.
  if (answer != u'P') return;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  bool packed = false;
  try {
    packed = Table().Pack();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  // The deleted count is reset only when Pack reports success.
  if (packed) deleted_ = 0;
  Table().GoTop();
  Refresh();
}

void TMailForm::RemoveAllClick() {
  if (!Table().Active() || Editing()) return;
  const QChar answer =
      MessageDlg(QString(), QStringLiteral("?"),
                 QStringLiteral("Are you sure you want to permanently remove all Records?"),
                 QStringLiteral("No Yes"));
  // Only the Yes button goes ahead; No or closing the dialog keeps every record.
  if (answer != u'Y') return;
  if (Table().Zap()) deleted_ = 0;
  Refresh();
}

void TMailForm::ListingClick(int kind) {
  TTzDbf& mail = Table();
  if (!mail.Active() || Editing()) return;
  TListingWindow::Options options;
  options.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  options.default_extension = QStringLiteral(".rtf");
  QTextDocument doc;
  // Kind 0 is the landscape full listing, 1 the names and emails, and any other value the
  // comma-separated address strings.
  if (kind == 0) {
    options.caption = QStringLiteral("Mailing List ");
    options.orientation = QPageLayout::Landscape;
    BuildMailingFullListing(mail, MailingListName(mail), HeadingOf(dm_), doc);
  } else if (kind == 1) {
    options.caption = QStringLiteral("Email Addresses Only Listing");
    BuildMailingEmailListing(mail, MailingListName(mail), doc);
  } else {
    options.caption = kEmailStringsCaption;
    BuildEmailAddressStrings(mail, "NAME", false, doc);
    // The address strings are built in "NAME" order, so the form's own order is reapplied
    // afterwards.
    RestoreOrder();
  }
  options.page_title = options.caption;
  TListingWindow window(options, this);
  window.SetRichText(doc);
  window.exec();
  Refresh();
}

void TMailForm::LabelsClick(bool snail_mail_only) {
  if (!Table().Active() || Editing() || !labels_) return;
  // The labels command may change the list's order, which RestoreOrder then puts back.
  labels_(dm_, snail_mail_only, this);
  RestoreOrder();
  Refresh();
}

}  // namespace bw
