#include "communication/mailing_list_form.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include "communication/second_owner_dialog.h"
#include "communication/show_listings.h"
#include "data/data_module.h"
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
const FieldSpec kPanel[] = {
    {"first", "First Name"},   {"last", "Last Name"},      {"lastshow", "Last Show Entered"},
    {"address", "Address"},    {"city", "City"},           {"state", "State"},
    {"zip", "Zip Code"},       {"email", "Email Address"}, {"owner2", "Owners2"},
    {"phone", "Phone Number"}, {"country", "Country"}};
const char* const kGridFields[] = {"first", "last",  "lastshow", "address",
                                   "city",  "state", "zip",      "email"};
const struct {
  const char* tag;
  const char* name;
} kIndexes[] = {{"NAME", "Last Name"}, {"ZIP", "Zip Code"}, {"emailsrt", "Email Address"}};

QString Text(const TTzDbf& t, const char* field) {
  return QString::fromStdString(t.GetFieldTrim(field));
}

QString BreedOfShow(Tdmod& dm) {
  return ReadDefaultBreed(IniFile(DataPaths::SettingsFile()), dm.CurrentShow().club_number)
      .trimmed();
}

}  // namespace

SecondOwnerAnswers& TMailForm::ProgramAnswers() {
  static SecondOwnerAnswers answers;
  return answers;
}

TMailForm::TMailForm(Tdmod& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("Open a Different Mailing List")), &QAction::triggered,
          this, [this] {
            ChooseList();
            Refresh();
          });
  connect(file->addAction(QStringLiteral("Create an All Breed Mailing List")), &QAction::triggered,
          this, &TMailForm::AllBreedClick);
  file->addSeparator();
  connect(file->addAction(QStringLiteral("Exit")), &QAction::triggered, this, &QDialog::close);
  QMenu* index = bar->addMenu(QStringLiteral("&Index"));
  for (int i = 0; i < 3; ++i)
    connect(index->addAction(QString::fromLatin1(kIndexes[i].name)), &QAction::triggered, this,
            [this, i] { SelectIndex(i); });
  QMenu* reports = bar->addMenu(QStringLiteral("&Reports"));
  connect(reports->addAction(QStringLiteral("Full Listing (Single Line)")), &QAction::triggered,
          this, [this] { ListingClick(0); });
  connect(reports->addAction(QStringLiteral("List of Names and Email Addresses")),
          &QAction::triggered, this, [this] { ListingClick(1); });
  connect(reports->addAction(QStringLiteral("Email Address Only Listing (separated by commas)")),
          &QAction::triggered, this, [this] { ListingClick(2); });
  QMenu* labels = reports->addMenu(QStringLiteral("Address Labels"));
  connect(labels->addAction(QStringLiteral("All Records")), &QAction::triggered, this,
          [this] { LabelsClick(false); });
  connect(labels->addAction(QStringLiteral("Snail Mail Only")), &QAction::triggered, this,
          [this] { LabelsClick(true); });
  QMenu* tasks = bar->addMenu(QStringLiteral("&Tasks"));
  connect(tasks->addAction(QStringLiteral("Process A Show")), &QAction::triggered, this,
          &TMailForm::ProcessShowClick);
  connect(tasks->addAction(QStringLiteral("Remove Deletes (Pack)")), &QAction::triggered, this,
          &TMailForm::PackClick);
  connect(tasks->addAction(QStringLiteral("Remove All Records from Database")), &QAction::triggered,
          this, &TMailForm::RemoveAllClick);

  auto* panel = new QGridLayout;
  int row = 0, column = 0;
  for (const FieldSpec& f : kPanel) {
    auto* caption = new QLabel(QString::fromLatin1(f.caption), this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(f.field) + QStringLiteral("Edit"));
    edit->setMaxLength(FieldWidth(dm_.Mail(), f.field) > 0 ? FieldWidth(dm_.Mail(), f.field) : 60);
    edits_[f.field] = edit;
    panel->addWidget(caption, row, column);
    panel->addWidget(edit, row, column + 1);
    if (++row == 6) {
      row = 0;
      column = 2;
    }
  }
  deleted_label_ = new QLabel(QStringLiteral("Deleted"), this);
  deleted_label_->setObjectName(QStringLiteral("deletedLabel"));
  deleted_label_->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  panel->addWidget(deleted_label_, 5, 3);
  auto box = [&](const QString& title, const char* name) {
    auto* group = new QGroupBox(title, this);
    auto* inside = new QVBoxLayout(group);
    auto* label = new QLabel(group);
    label->setObjectName(QString::fromLatin1(name));
    inside->addWidget(label);
    return std::pair(group, label);
  };
  auto [processed_box, processed] = box(QStringLiteral("Last Show Processed"), "lastShowProcessed");
  auto [deleted_box, deleted] = box(QStringLiteral("Deleted Records"), "deletedCount");
  last_show_ = processed;
  deleted_count_ = deleted;
  panel->addWidget(processed_box, 0, 4, 3, 1);
  panel->addWidget(deleted_box, 3, 4, 3, 1);
  layout->addLayout(panel);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& caption, const char* name, void (TMailForm::*click)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, click);
    buttons->addWidget(b);
    return b;
  };
  button(QStringLiteral("|<"), "firstButton", &TMailForm::FirstClick);
  button(QStringLiteral("<"), "priorButton", &TMailForm::PriorClick);
  button(QStringLiteral(">"), "nextButton", &TMailForm::NextClick);
  button(QStringLiteral(">|"), "lastButton", &TMailForm::LastClick);
  find_ = button(QStringLiteral("&Find"), "findButton", &TMailForm::FindClick);
  add_ = button(QStringLiteral("&Add"), "addButton", &TMailForm::AddClick);
  edit_ = button(QStringLiteral("&Edit"), "editButton", &TMailForm::EditClick);
  delete_ = button(QStringLiteral("&Delete "), "deleteButton", &TMailForm::DeleteClick);
  save_ = button(QStringLiteral("&Save"), "saveButton", &TMailForm::SaveClick);
  cancel_ = button(QStringLiteral("&Cancel"), "cancelButton", &TMailForm::CancelClick);
  auto* close = new QPushButton(QStringLiteral("C&lose"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("listGrid"));
  model_ = new QStandardItemModel(this);
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->setWordWrap(false);
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& at) {
    if (Editing() || !dm_.Mail().Active()) return;
    dm_.Mail().Go(model_->item(at.row(), 0)->data().toUInt());
    ShowRecord();
  });
  layout->addWidget(grid_, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("statusBar"));
  layout->addWidget(status);
  resize(900, 600);
}

void TMailForm::Execute(Tdmod& dm, QWidget* parent) {
  TMailForm form(dm, parent);
  form.OpenForShow();
  form.Refresh();
  form.exec();
}

bool TMailForm::OpenList(const QString& path_or_name, bool from_dialog) {
  dm_.Mail().Close();
  if (!dm_.Open_MailingList(QFileInfo(path_or_name).completeBaseName())) return false;
  // A chosen file outside maildata/ is opened by its name inside it: lists live there.
  if (from_dialog) (void)dm_.Set_LastOpenedMail(QString::fromStdString(dm_.Mail().Path()));
  dm_.Mail().SetOrderToTag("NAME");
  index_choice_ = 0;
  dm_.Mail().GoTop();
  CountDeleted();
  return true;
}

bool TMailForm::OpenForShow() {
  const QString folder = DataPaths::Maildata();
  const bool any = QFileInfo(folder).isDir() &&
                   !QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files).isEmpty();
  const bool show_open = dm_.TzDbf1().Active();
  if (show_open) {
    const QString breed = BreedOfShow(dm_);
    if (!any) return OpenList(breed, false);
    if (dm_.Mail().Active() &&
        MailingListName(dm_.Mail()).compare(breed, Qt::CaseInsensitive) == 0) {
      dm_.Mail().SetOrderToTag("NAME");
      dm_.Mail().GoTop();
      CountDeleted();
      return true;
    }
    const bool was_open = dm_.Mail().Active();
    dm_.Mail().Close();
    if (QFileInfo::exists(DataPaths::FindFile(folder, breed + QStringLiteral(".dbf"))))
      return OpenList(breed, false);
    return was_open ? ChooseList() : false;
  }
  return ChooseList();
}

bool TMailForm::ChooseList() {
  dm_.Mail().Close();
  FileRequest request;
  request.title = QStringLiteral("Benchwick Mailing Lists");
  request.filter = QStringLiteral("Mailing List Databases  (*.dbf)|*.dbf");
  request.default_extension = QStringLiteral("dbf");
  request.folder = DataPaths::Maildata();
  request.must_exist = true;
  const QString last = dm_.Get_LastOpenedMail();
  if (last != QStringLiteral("Unknown")) request.file_name = last;
  const std::optional<QString> chosen = ChooseFile(request);
  if (!chosen) return false;
  return OpenList(*chosen, true);
}

void TMailForm::AllBreedClick() {
  OpenList(QStringLiteral("AllBreed"), false);
  Refresh();
}

void TMailForm::CountDeleted() {
  TTzDbf& mail = dm_.Mail();
  deleted_ = 0;
  const uint32_t recno = mail.RecNo();
  for (uint32_t r = 1; r <= mail.RecordCount(); ++r) {
    mail.Go(r);
    if (mail.Deleted()) ++deleted_;
  }
  if (recno != 0) mail.Go(recno);
}

bool TMailForm::Editing() const {
  const TTzDbf& mail = dm_.Mail();
  return mail.Active() && mail.State() != TDataSetState::dsBrowse;
}

void TMailForm::Refresh() {
  TTzDbf& mail = dm_.Mail();
  setWindowTitle(QStringLiteral("Mailing List Database for ") +
                 (mail.Active() ? MailingListName(mail) : QString()));
  const QString processed = ReadLastProcessedShow(IniFile(DataPaths::SettingsFile()));
  last_show_->setText(processed == QStringLiteral("Unknown") ? QStringLiteral("??") : processed);
  deleted_count_->setText(QString::number(deleted_));
  model_->clear();
  QStringList headers;
  for (const char* f : kGridFields) headers << QString::fromLatin1(f);
  model_->setHorizontalHeaderLabels(headers);
  if (mail.Active() && mail.RecordCount() > 0) {
    const uint32_t recno = mail.RecNo();
    for (mail.GoTop(); mail.RecNo() != 0 && !mail.IsEof(); mail.Next()) {
      QList<QStandardItem*> row;
      for (const char* f : kGridFields) row << new QStandardItem(Text(mail, f));
      row.first()->setData(mail.RecNo());
      model_->appendRow(row);
    }
    if (recno != 0)
      mail.Go(recno);
    else
      mail.GoTop();
    grid_->resizeColumnsToContents();
  }
  ShowRecord();
}

void TMailForm::ShowRecord() {
  TTzDbf& mail = dm_.Mail();
  const bool has = mail.Active() && mail.RecNo() != 0 && mail.RecordCount() > 0;
  for (auto& [field, edit] : edits_) edit->setText(has ? Text(mail, field.c_str()) : QString());
  deleted_label_->setVisible(has && mail.Deleted());
  delete_->setText(has && mail.Deleted() ? QStringLiteral("Un&Delete")
                                         : QStringLiteral("&Delete "));
  for (int r = 0; r < model_->rowCount(); ++r)
    if (model_->item(r, 0)->data().toUInt() == mail.RecNo()) grid_->selectRow(r);
  if (auto* status = findChild<QStatusBar*>(QStringLiteral("statusBar")))
    status->showMessage(has ? RecordStatusText(mail.RecNo(), mail.RecordCount()) + u' ' +
                                  IndexStatusText(QString::fromLatin1(kIndexes[index_choice_].name))
                            : QString());
  UpdateState();
}

void TMailForm::UpdateState() {
  const bool open = dm_.Mail().Active();
  const bool editing = Editing();
  for (auto& [field, edit] : edits_) edit->setReadOnly(!editing);
  find_->setEnabled(open && !editing);
  add_->setEnabled(open && !editing);
  edit_->setEnabled(open && !editing && dm_.Mail().RecordCount() > 0);
  delete_->setEnabled(open && !editing && dm_.Mail().RecordCount() > 0);
  save_->setEnabled(editing);
  cancel_->setEnabled(editing);
  grid_->setEnabled(!editing);
}

void TMailForm::FirstClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  dm_.Mail().GoTop();
  ShowRecord();
}
void TMailForm::PriorClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  dm_.Mail().Prior();
  ShowRecord();
}
void TMailForm::NextClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  dm_.Mail().Next();
  if (dm_.Mail().IsEof()) dm_.Mail().GoBottom();
  ShowRecord();
}
void TMailForm::LastClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  dm_.Mail().GoBottom();
  ShowRecord();
}

void TMailForm::AddClick() {
  if (!dm_.Mail().Active()) return;
  dm_.Mail().Append();
  ShowRecord();
  edits_["first"]->setFocus();
}

void TMailForm::EditClick() {
  if (!dm_.Mail().Active() || dm_.Mail().RecordCount() == 0) return;
  dm_.Mail().Edit();
  UpdateState();
  edits_["first"]->setFocus();
}

void TMailForm::SaveClick() {
  if (!Editing()) return;
  TTzDbf& mail = dm_.Mail();
  for (auto& [field, edit] : edits_) {
    QString value = edit->text();
    if (field == "state" || field == "zip") value = value.toUpper();
    mail.SetFieldText(field, value.toStdString());
  }
  if (!mail.Post()) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The record could not be saved; it is still being edited."),
               QString());
    return;
  }
  Refresh();
}

void TMailForm::CancelClick() {
  if (!Editing()) return;
  dm_.Mail().Cancel();
  Refresh();
}

void TMailForm::DeleteClick() {
  TTzDbf& mail = dm_.Mail();
  if (!mail.Active() || Editing() || mail.RecordCount() == 0 || mail.RecNo() == 0) return;
  if (mail.Deleted()) {
    mail.Restore();
    --deleted_;
  } else {
    mail.Delete();
    ++deleted_;
  }
  Refresh();
}

void TMailForm::FindClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  const QString name = QString::fromLatin1(kIndexes[index_choice_].name);
  FindRecord(dm_.Mail(), {name, name}, find_text_);
  ShowRecord();
}

void TMailForm::SelectIndex(int choice) {
  if (!dm_.Mail().Active() || Editing() || choice < 0 || choice > 2) return;
  index_choice_ = choice;
  dm_.Mail().SetOrderToTag(kIndexes[choice].tag);
  Refresh();
}

void TMailForm::ProcessShowClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  const QString list = MailingListName(dm_.Mail());
  const bool had_show = dm_.TzDbf1().Active();
  QString previous_show;
  bool use_open_show = false;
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
    if (!chosen || OpenShowFile(dm_, *chosen).outcome != OpenShowOutcome::kOpened) {
      restore();
      return;
    }
    show_path = QString::fromStdString(dm_.TzDbf1().Path());
  }
  const ProcessShowResult result = ProcessShowIntoList(
      dm_.Mail(), dm_.TzDbf1(), show_path, ProgramAnswers(),
      [this](const SecondOwnerCase& c) { return TSecondOwnerDialog::Ask(c, this); });
  dm_.Mail().SetOrderToTag(kIndexes[index_choice_].tag);
  dm_.Mail().GoTop();
  restore();
  Refresh();
  if (result.outcome == ProcessShowResult::Outcome::kDone)
    MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done!"), QString());
}

void TMailForm::PackClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  const QChar answer = MessageDlg(
      QString(), QStringLiteral("?"),
      QStringLiteral("Packing the database will permanently remove;    all the records marked as "
                     "\"Deleted\".;;   Are you sure that is what you want?"),
      QStringLiteral("Cancel Pack"));
  if (answer != u'P') return;
  if (dm_.Mail().Pack()) deleted_ = 0;
  dm_.Mail().GoTop();
  Refresh();
}

void TMailForm::RemoveAllClick() {
  if (!dm_.Mail().Active() || Editing()) return;
  const QChar answer =
      MessageDlg(QString(), QStringLiteral("?"),
                 QStringLiteral("Are you sure you want to permanently remove all Records?"),
                 QStringLiteral("No Yes"));
  if (answer != u'Y') return;
  if (dm_.Mail().Zap()) deleted_ = 0;
  Refresh();
}

void TMailForm::ListingClick(int kind) {
  if (!dm_.Mail().Active() || Editing()) return;
  TTzDbf& mail = dm_.Mail();
  TListingWindow::Options options;
  options.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  options.default_extension = QStringLiteral(".rtf");
  QTextDocument doc;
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
    mail.SetOrderToTag(kIndexes[index_choice_].tag);
    mail.GoTop();
  }
  options.page_title = options.caption;
  TListingWindow window(options, this);
  window.SetRichText(doc);
  window.exec();
  Refresh();
}

void TMailForm::LabelsClick(bool snail_mail_only) {
  Q_UNUSED(snail_mail_only);
  // The label page engine is not part of this build yet: say so rather than print nothing.
  MessageDlg(QString(), QStringLiteral("i"),
             QStringLiteral("Mailing labels are not available yet.;The label printer is still "
                            "being built; use the listings to print the addresses meanwhile."),
             QString());
}

void TMailForm::closeEvent(QCloseEvent* event) {
  // A record being typed is abandoned first; the window stays open so nothing is lost unseen.
  if (Editing()) {
    dm_.Mail().Cancel();
    Refresh();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace bw
