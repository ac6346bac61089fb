// The show sections screen.
#include "reference/show_sections_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/db_controls_widget.h"

namespace bw {

namespace {

// Only the deletes toggle is turned off. Every other feature keeps the defaults of Features.
TMaintenanceForm::Features SectionFeatures() {
  TMaintenanceForm::Features f;
  f.deletes_toggle = false;
  return f;
}

// Plain text, so the samples and notes show any "&" or "<" as typed.
QLabel* Text(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// What a catalog entry looks like in each format.
const char* const kFullSample =
    "12  CH SAMPLE'S FIRST LIGHT. DN12345601. 3-14-2022. Breeder: Ann Sample. By Ch Sire - Ch "
    "Dam. Owner: Ann Sample, Town, ST.";
const char* const kBriefSample = "(12)  SAMPLE'S FIRST LIGHT.  Ann Sample";
const char* const kScoreSample =
    "_____  12  CH SAMPLE'S FIRST LIGHT. DN12345601. 3-14-2022. Breeder: Ann Sample. By Ch "
    "Sire - Ch Dam. Owner: Ann Sample.";

}  // namespace

TSectionsForm::TSectionsForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(dm.Sections(), SectionFeatures(), parent) {
  setObjectName(QStringLiteral("TSectionsForm"));
  setWindowTitle(QStringLiteral("Show Sections and Catalog Print Format"));

  QWidget* panel = RecordPanel();
  auto* layout = new QGridLayout(panel);
  name_edit_ = AddEdit("name");
  layout->addWidget(Text(QStringLiteral("Section Name"), panel), 0, 0);
  layout->addWidget(name_edit_, 0, 1);

  auto* box = new QGroupBox(QStringLiteral("Catalog Format"), panel);
  box->setObjectName(QStringLiteral("catalogFormat"));
  auto* box_layout = new QGridLayout(box);
  // Each button's id is its CatalogFormat value. ShowFormat, ChosenFormat and the idClicked
  // handler convert between them with a plain cast.
  formats_ = new QButtonGroup(this);
  const struct {
    CatalogFormat format;
    const char* name;
    const char* sample;
    const char* judge;
  } items[] = {
      {CatalogFormat::kFull, "fullRadio", kFullSample,
       "Judge's name printed at the start of the section."},
      {CatalogFormat::kBrief, "briefRadio", kBriefSample,
       "With the sweepstakes money; judge's name at the start of the section."},
      {CatalogFormat::kWithScore, "withScoreRadio", kScoreSample,
       "Judge's name printed at the start of each class."},
  };
  int row = 0;
  for (const auto& item : items) {
    auto* radio = new QRadioButton(CatalogFormatCaption(item.format), box);
    radio->setObjectName(QLatin1String(item.name));
    formats_->addButton(radio, static_cast<int>(item.format));
    box_layout->addWidget(radio, row, 0, Qt::AlignTop);
    auto* sample = Text(QString::fromLatin1(item.sample) + u'\n' + QLatin1String(item.judge), box);
    QFont small = sample->font();
    // The sample text is set at 90% of the label's normal font size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    sample->setFont(small);
    box_layout->addWidget(sample, row, 1);
    ++row;
  }
  box_layout->setColumnStretch(1, 1);
  // idClicked fires on clicks, not on setChecked. ShowFormat can therefore check a button without
  // calling FormatClick again.
  connect(formats_, &QButtonGroup::idClicked, this,
          [this](int id) { FormatClick(static_cast<CatalogFormat>(id)); });
  layout->addWidget(box, 1, 0, 1, 3);
  layout->addWidget(
      Text(QStringLiteral("Each section's name must start with a letter that no other section "
                          "starts with: other tasks know a section by its first letter.\nA new "
                          "section may not start with J (junior showmanship), S or V "
                          "(sweepstakes)."),
           panel),
      2, 0, 1, 3);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(3, 1);
  name_edit_->setMinimumWidth(name_edit_->fontMetrics().horizontalAdvance(u'M') * 15);

  SetGridColumns({{"name", QStringLiteral("NAME")},
                  {"full", QStringLiteral("FULL")},
                  {"brief", QStringLiteral("BRIEF")},
                  {"with_score", QStringLiteral("WITH_SCORE")}});
  SetFixedIndex({QString(), "NAME", QStringLiteral("Section Name"), {}});
  Start();
  resize(640, 460);
}

void TSectionsForm::Execute(Tdmod& dm, QWidget* parent) {
  TSectionsForm form(dm, parent);
  form.exec();
}

void TSectionsForm::ShowFormat(CatalogFormat format) {
  // button() returns null for an id with no button, and then the checked radio stays as it was.
  if (QAbstractButton* button = formats_->button(static_cast<int>(format)))
    button->setChecked(true);
}

// With no radio checked, checkedId is -1 and the result is kWithScore. This is the same fallback
// CatalogFormatOf uses.
CatalogFormat TSectionsForm::ChosenFormat() const {
  const int id = formats_->checkedId();
  return id < 0 ? CatalogFormat::kWithScore : static_cast<CatalogFormat>(id);
}

void TSectionsForm::FormatClick(CatalogFormat format) {
  if (!Editing()) {
    // Browsing: the choice shows the record and nothing else.
    ShowFormat(CatalogFormatOf(Table()));
    return;
  }
  // While editing, the flags are written into the buffer at once, so the radios and the record
  // agree before the post.
  SetCatalogFormat(Table(), format);
  ShowFormat(format);
}

void TSectionsForm::BeforePost() {
  // A record saved from this screen carries exactly one format: the one shown.
  SetCatalogFormat(Table(), ChosenFormat());
}

void TSectionsForm::AfterRecordShown() {
  ShowFormat(CatalogFormatOf(Table()));
}

// A deleted record shows the name in white on red. Any other record gets a default QPalette, which
// restores the application's colours, not fixed white and black.
void TSectionsForm::ShowDeletedLook(bool deleted) {
  QPalette palette = name_edit_->palette();
  palette.setColor(QPalette::Base, deleted ? QColor(Qt::red) : QColor(Qt::white));
  palette.setColor(QPalette::Text, deleted ? QColor(Qt::white) : QColor(Qt::black));
  name_edit_->setPalette(deleted ? palette : QPalette());
}

}  // namespace bw
