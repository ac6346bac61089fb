// The junior handlers and dog master screens.
#include "reference/juniors_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "data/breed_lookup.h"
#include "data/data_module.h"
#include "data/db_controls_widget.h"
#include "data/maintenance.h"
#include "data/settings.h"
#include "output/listing_window.h"
#include "reference/juniors.h"

namespace bw {

namespace {

// Each screen keeps its own function-local static, so the last Find text survives closing and
// reopening that screen. Juniors and dogs never share it.
QString& JuniorFindMemory() {
  static QString text;
  return text;
}

QString& DogFindMemory() {
  static QString text;
  return text;
}

}  // namespace

// ---- Junior handlers ----

TJuniorsForm::TJuniorsForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(
          dm.Juniors(),
          [] {
            // Juniors get a Find button but no toggle for showing deleted records.
            Features f;
            f.find_button = true;
            f.deletes_toggle = false;
            return f;
          }(),
          parent) {
  setObjectName(QStringLiteral("TJuniorsForm"));
  setWindowTitle(QStringLiteral("Junior Handlers Data Base"));
  SetFindMemory(&JuniorFindMemory());
  QWidget* panel = RecordPanel();
  auto* grid = new QGridLayout(panel);
  int row = 0;
  // Puts the caption in column 0 and the control in column 1, spanning `span` columns. Each call
  // takes a new row, and the control is registered with AddControl so the base form manages it.
  auto add = [&](const QString& caption, TDbControl* control, int span) {
    AddControl(control);
    grid->addWidget(Caption(caption, panel), row, 0);
    grid->addWidget(control->Widget(), row, 1, 1, span);
    ++row;
  };
  add(QStringLiteral("Jr Handler ID #"), new TDbEdit(Table(), "jrnum", panel), 1);
  add(QStringLiteral("Birthdate"), new TDbDateEdit(Table(), "jrbdate", panel), 1);
  add(QStringLiteral("First Name"), new TDbEdit(Table(), "jfirst", panel), 2);
  add(QStringLiteral("Last Name"), new TDbEdit(Table(), "jlast", panel), 2);
  add(QStringLiteral("Address"), new TDbEdit(Table(), "jaddress", panel), 2);
  add(QStringLiteral("City"), new TDbEdit(Table(), "jcity", panel), 2);
  add(QStringLiteral("State"), new TDbEdit(Table(), "jstate", panel), 1);
  add(QStringLiteral("Zip Code"), new TDbEdit(Table(), "jzip", panel), 1);
  // The stretch row under the last field and the stretch column 2 push the fields to the top left.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(2, 1);

  SetGridColumns({{"jrnum", QStringLiteral("JRNUM")},
                  {"jfirst", QStringLiteral("JFIRST")},
                  {"jlast", QStringLiteral("JLAST")},
                  {"jrbdate", QStringLiteral("JRBDATE")},
                  {"jaddress", QStringLiteral("JADDRESS")},
                  {"jcity", QStringLiteral("JCITY")},
                  {"jstate", QStringLiteral("JSTATE")},
                  {"jzip", QStringLiteral("JZIP")}});
  AddReport(QStringLiteral("List by Current Index"), [this] { ListClick(); });
  SetPackCommand(QStringLiteral("Pack/Remove Deletes"), kPackQuestion);
  SetIndexStatusPrefix(kJuniorStatusPrefix);
  SetIndexChoices(JuniorOrders(), 0);
  Start();
  resize(560, 380);
}

void TJuniorsForm::Execute(Tdmod& dm, QWidget* parent) {
  TJuniorsForm form(dm, parent);
  form.exec();
}

void TJuniorsForm::PrepareListing(TListingWindow& window) {
  window.SetPlainText(JuniorListing(Table()));
}

// Builds a modal listing window with the junior captions, fills it through PrepareListing, and
// blocks until it closes.
void TJuniorsForm::ListClick() {
  TListingWindow::Options options;
  options.caption = kJuniorListingCaption;
  options.page_title = kJuniorPageTitle;
  TListingWindow window(options, this);
  PrepareListing(window);
  window.exec();
}

// ---- Dog master ----

TDogMasterForm::TDogMasterForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(
          dm.Dogs(),
          [] {
            // Add is turned off: this screen never creates dog records.
            Features f;
            f.find_button = true;
            f.add = false;
            return f;
          }(),
          parent),
      dm_(dm) {
  setObjectName(QStringLiteral("TDogMasterForm"));
  setWindowTitle(QStringLiteral("Dog Master Database"));
  SetFindMemory(&DogFindMemory());
  // Read once for the current show's club. It decides whether the Place Born field is built at
  // all.
  place_born_ = ReadClubFlag(SettingsFile(), dm.CurrentShow().club_number, ClubFlag::kUsePlaceBorn);

  QWidget* panel = RecordPanel();
  auto* grid = new QGridLayout(panel);
  int row = 0;
  int column = 0;
  // Lays out four grid columns as caption and field pairs. The column advances by 1 + span and
  // wraps at 4. For example, "Registration #" sits at column 0 and moves it to 2, then "Kennel
  // Club" at 2 moves it to 4, which wraps to a new row. A span of 3 fills a whole row.
  auto place = [&](const QString& caption, QWidget* w, int span) {
    grid->addWidget(Caption(caption, panel), row, column);
    grid->addWidget(w, row, column + 1, 1, span);
    column += 1 + span;
    if (column >= 4) {
      column = 0;
      ++row;
    }
  };
  auto edit = [&](const QString& caption, const std::string& field, int span = 1) {
    TDbEdit* e = AddEdit(field);
    place(caption, e, span);
    return e;
  };
  // Binds a plain edit and a drop-down to the same field inside one box, with the drop-down
  // hidden. The pair goes into swaps_ so AfterStateChange can flip which one shows.
  auto swap = [&](const QString& caption, const std::string& field) {
    TDbEdit* plain = AddEdit(field);
    auto* combo = new TDbComboBox(Table(), field, panel);
    AddControl(combo);
    auto* box = new QWidget(panel);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plain);
    layout->addWidget(combo);
    combo->hide();
    place(caption, box, 1);
    swaps_.push_back({plain, combo});
    return combo;
  };
  edit(QStringLiteral("Registration #"), "reg");
  edit(QStringLiteral("Kennel Club"), "kennelclub");
  edit(QStringLiteral("Dog's Registered Name"), "dog", 3);
  breed_combo_ = swap(QStringLiteral("Breed"), "breed");
  variety_combo_ = swap(QStringLiteral("Variety"), "variety");
  sex_combo_ = swap(QStringLiteral("Sex"), "sex");
  place(
      QStringLiteral("Birthdate"),
      [&] {
        auto* d = new TDbDateEdit(Table(), "bdate", panel);
        AddControl(d);
        return d;
      }(),
      1);
  edit(QStringLiteral("Breeder"), "breeder", 3);
  edit(QStringLiteral("Sire"), "sire", 3);
  edit(QStringLiteral("Dam"), "dam", 3);
  // Place Born exists only for clubs with the flag set. Its drop-down offers the fixed list of
  // places.
  if (place_born_)
    swap(QStringLiteral("Place Born"), "placeborn")->SetChoices(MasterPlaceBornChoices());
  edit(QStringLiteral("Call Name"), "callname");
  edit(QStringLiteral("Shoulder Height"), "height");
  edit(QStringLiteral("First Name"), "first");
  edit(QStringLiteral("Last Name"), "last");
  edit(QStringLiteral("Owners2"), "owner2", 3);
  edit(QStringLiteral("Address"), "address", 3);
  edit(QStringLiteral("City"), "city");
  edit(QStringLiteral("State"), "state");
  edit(QStringLiteral("Zip Code"), "zip");
  edit(QStringLiteral("Country"), "country");
  edit(QStringLiteral("Phone Number"), "phone");
  edit(QStringLiteral("Email Address"), "email");
  // If the last field left a row half filled, Modified starts on a fresh row.
  if (column != 0) ++row;
  column = 0;
  auto* modified = new TDbDateEdit(Table(), "modified", panel);
  AddControl(modified);
  place(QStringLiteral("Modified"), modified, 1);
  grid->setRowStretch(row + 1, 1);
  grid->setColumnStretch(3, 1);

  // Breed choices come from the breeds table. The list is empty when that table is closed.
  breed_combo_->SetChoices([&] {
    TablePlaceKeeper keep(dm.Breeds());
    return dm.Breeds().Active() ? BreedList(dm.Breeds()) : QStringList();
  }());
  sex_combo_->SetChoices(SexChoices(ReadSexFormat(SettingsFile())));
  // A new breed offers its own varieties.
  connect(breed_combo_, &QComboBox::activated, this, [this] { FillVarieties(); });

  // The grid shows every field of the dog table, headed by its name in capitals.
  std::vector<DbGridColumn> columns;
  for (const tz::FieldDef& f : Table().Fields())
    columns.push_back({f.name, QString::fromStdString(f.name).toUpper()});
  SetGridColumns(std::move(columns));
  SetPackCommand(QStringLiteral("Pack/Remove Deletes"), kPackQuestion);
  AddTask(QStringLiteral("Remove All Records from Database"), [this] { RemoveAllClick(); });

  // Outside this screen the dog master hides deleted dogs and is kept by registration number:
  // that is how the entry screen finds a dog.
  SetStateOnClose("REGNUM", true);
  // The record number is taken before the hide setting changes and Start runs, so the screen can
  // come back to the caller's dog. It is 0 when the table is closed, which skips the return below.
  const uint32_t start = Table().Active() ? Table().RecNo() : 0;
  Table().SetHideDeletedRecs(false);
  SetIndexChoices(DogMasterOrders(), 0);
  Start();
  // Goes back only when the saved number is still a valid record, from 1 to RecordCount.
  if (start >= 1 && Table().Active() && start <= Table().RecordCount()) {
    Table().Go(start);
    Refresh();
  }
  resize(760, 560);
}

void TDogMasterForm::Execute(Tdmod& dm, QWidget* parent) {
  TDogMasterForm form(dm, parent);
  form.exec();
}

// Varieties stay empty when either table is closed or no record is current (RecNo 0). Otherwise
// they are looked up for the current record's trimmed breed.
void TDogMasterForm::FillVarieties() {
  TTzDbf& breeds = dm_.Breeds();
  QStringList varieties;
  if (breeds.Active() && Table().Active() && Table().RecNo() != 0) {
    TablePlaceKeeper keep(breeds);
    varieties = LookupBreedVarieties(breeds, QString::fromStdString(Table().GetFieldTrim("breed")));
  }
  variety_combo_->SetChoices(varieties);
}

void TDogMasterForm::AfterRecordShown() {
  FillVarieties();
}

void TDogMasterForm::AfterStateChange() {
  const bool editing = Editing();
  // While editing, each drop-down shows and its plain edit hides. In browse state it is the other
  // way round.
  for (auto& [plain, combo] : swaps_) {
    plain->setVisible(!editing);
    combo->setVisible(editing);
  }
}

// Turns every control's text red for a record marked deleted. Otherwise it goes back to the form's
// own text colour.
void TDogMasterForm::ShowDeletedLook(bool deleted) {
  for (TDbControl* control : Controls()) {
    QWidget* w = control->Widget();
    QPalette p = w->palette();
    p.setColor(QPalette::Text, deleted ? Qt::red : palette().color(QPalette::Text));
    w->setPalette(p);
  }
}

void TDogMasterForm::RemoveAllClick() {
  // Ignored while a record is being edited.
  if (Editing()) return;
  RemoveAllDogs(Table());
}

}  // namespace bw
