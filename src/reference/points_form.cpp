// The point schedules screen.
#include "reference/points_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include "data/breed_lookup.h"
#include "data/data_module.h"
#include "data/db_controls_widget.h"
#include "output/listing_window.h"
#include "reference/points.h"

namespace bw {

namespace {

QString& FindMemory() {
  static QString text;
  return text;
}

// Opens the point schedules before the base form is handed the table. The result of the open is
// not checked here.
TTzDbf& OpenedPoints(Tdmod& dm) {
  dm.Open_PointSchedules();
  return dm.Points();
}

}  // namespace

TPointsForm::TPointsForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(
          OpenedPoints(dm),
          [] {
            Features f;
            f.find_button = true;
            return f;
          }(),
          parent),
      dm_(dm) {
  setObjectName(QStringLiteral("TPointsForm"));
  setWindowTitle(QStringLiteral("Point Schedules"));
  SetFindMemory(&FindMemory());

  QWidget* panel = RecordPanel();
  auto* grid = new QGridLayout(panel);
  // Same swap as the dog master screen: a plain edit and a hidden drop-down on one field, in one
  // box. The edit goes out through `plain` for AfterStateChange, and the box and combo are
  // returned for placing.
  auto swap = [&](const std::string& field, QWidget** plain) {
    TDbEdit* edit = AddEdit(field);
    auto* combo = new TDbComboBox(Table(), field, panel);
    AddControl(combo);
    combo->hide();
    auto* box = new QWidget(panel);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(combo);
    *plain = edit;
    return std::make_pair(box, combo);
  };
  auto [breed_box, breed_combo] = swap("breed", &breed_plain_);
  auto [variety_box, variety_combo] = swap("variety", &variety_plain_);
  breed_combo_ = breed_combo;
  variety_combo_ = variety_combo;
  grid->addWidget(Caption(QStringLiteral("Breed"), panel), 0, 0);
  grid->addWidget(breed_box, 0, 1, 1, 5);
  grid->addWidget(Caption(QStringLiteral("Variety"), panel), 1, 0);
  grid->addWidget(variety_box, 1, 1, 1, 5);
  grid->addWidget(Caption(QStringLiteral("Division"), panel), 2, 0);
  TDbEdit* division = AddEdit("division");
  division->SetUpperCase(true);
  // Division is kept to capitals, and its box is about three wide letters across.
  division->setMaximumWidth(division->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 16);
  grid->addWidget(division, 2, 1);
  grid->addWidget(Caption(QStringLiteral("Effective Date"), panel), 3, 0);
  auto* effective = new TDbDateEdit(Table(), "effective", panel);
  AddControl(effective);
  effective_ = effective;
  grid->addWidget(effective, 3, 1, 1, 2);
  // Point column i holds a header in row 4, "Dogs  Bitches" in row 5, and the edits di and bi side
  // by side in row 6.
  for (int i = 1; i <= 5; ++i) {
    grid->addWidget(
        Caption(i == 1 ? QStringLiteral("1 Point") : QStringLiteral("%1 Points").arg(i), panel), 4,
        i, Qt::AlignHCenter);
    grid->addWidget(Caption(QStringLiteral("Dogs  Bitches"), panel), 5, i, Qt::AlignHCenter);
    auto* pair = new QHBoxLayout;
    for (const char* side : {"d", "b"}) {
      TDbEdit* count = AddEdit(side + std::to_string(i));
      count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
      count->setMaximumWidth(count->minimumWidth());
      pair->addWidget(count);
    }
    grid->addLayout(pair, 6, i);
  }
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(6, 1);

  {
    // The block scope ends the keeper as soon as the breed names are read. They are sorted without
    // regard to case.
    TTzDbf& breeds = dm.Breeds();
    TablePlaceKeeper keep(breeds);
    QStringList names = breeds.Active() ? BreedList(breeds) : QStringList();
    names.sort(Qt::CaseInsensitive);
    breed_combo_->SetChoices(names);
  }
  // Picking a breed passes its text to ChooseBreed, which writes it into the record.
  connect(breed_combo_, &QComboBox::activated, this,
          [this](int index) { ChooseBreed(breed_combo_->itemText(index)); });

  SetGridColumns({{"breed", QStringLiteral("BREED")},
                  {"variety", QStringLiteral("VARIETY")},
                  {"division", QStringLiteral("DIVISION")},
                  {"effective", QStringLiteral("EFFECTIVE")},
                  {"d1", QStringLiteral("D1")},
                  {"b1", QStringLiteral("B1")},
                  {"d2", QStringLiteral("D2")},
                  {"b2", QStringLiteral("B2")},
                  {"d3", QStringLiteral("D3")},
                  {"b3", QStringLiteral("B3")},
                  {"d4", QStringLiteral("D4")},
                  {"b4", QStringLiteral("B4")},
                  {"d5", QStringLiteral("D5")},
                  {"b5", QStringLiteral("B5")}});
  AddReport(QStringLiteral("List of Points"), [this] { ListClick(); });

  // Deleted schedules are shown on this screen.
  if (Table().Active()) Table().SetHideDeletedRecs(false);
  SetIndexChoices(PointOrders(), 0);
  Start();
  if (FindButton() != nullptr) FindButton()->setFocus();
  resize(720, 380);
}

// Cancels any unsaved edit, restores the Breeds order and closes the table. Exceptions are
// swallowed so the destructor never throws.
TPointsForm::~TPointsForm() {
  // The table is opened again by whoever needs it next (the catalog, this screen).
  try {
    if (Table().Active()) {
      if (Editing()) Table().Cancel();
      Table().SetOrderToTag("Breeds");
      Table().Close();
    }
  } catch (...) {
  }
}

void TPointsForm::Execute(Tdmod& dm, QWidget* parent) {
  TPointsForm form(dm, parent);
  form.exec();
}

// Uses a blank breed when the table is closed or no record is current, which makes
// PointVarietyChoices return nothing.
void TPointsForm::FillVarieties() {
  const QString breed = Table().Active() && Table().RecNo() != 0
                            ? QString::fromStdString(Table().GetFieldTrim("breed"))
                            : QString();
  variety_combo_->SetChoices(PointVarietyChoices(dm_.Breeds(), breed));
}

// Does nothing outside edit state. The variety is cleared because the old one may not belong to
// the new breed, then the choices are refilled for the new breed.
void TPointsForm::ChooseBreed(const QString& breed) {
  if (!Editing()) return;
  Table().SetFieldText("breed", breed.toStdString());
  Table().SetFieldText("variety", "");
  FillVarieties();
}

void TPointsForm::AfterStateChange() {
  const bool editing = Editing();
  breed_plain_->setVisible(!editing);
  variety_plain_->setVisible(!editing);
  breed_combo_->setVisible(editing);
  variety_combo_->setVisible(editing);
  // Entering edit state refills the varieties for the record's breed.
  if (editing) FillVarieties();
}

// Does nothing while the grid is shown. A new record focuses Breed, and an existing one focuses
// Effective Date.
void TPointsForm::FocusFirstField() {
  if (GridShown()) return;
  if (Table().State() == TDataSetState::dsInsert) {
    // A new schedule starts with no breed chosen.
    breed_combo_->setCurrentIndex(-1);
    variety_combo_->setCurrentIndex(-1);
    breed_combo_->setFocus();
  } else {
    effective_->setFocus();
  }
}

// BuildPointListing changes the order and walks every record while the keeper is in scope.
void TPointsForm::PrepareListing(TListingWindow& window) {
  QTextDocument doc;
  TablePlaceKeeper keep(Table());
  BuildPointListing(Table(), doc);
  window.SetRichText(doc);
}

void TPointsForm::ListClick() {
  TListingWindow::Options options;
  options.caption = kPointListingCaption;
  options.page_title = kPointPageTitle;
  // The listing is saved as RTF and printed in landscape.
  options.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  options.default_extension = QStringLiteral(".rtf");
  options.orientation = QPageLayout::Landscape;
  TListingWindow window(options, this);
  PrepareListing(window);
  window.exec();
}

}  // namespace bw
