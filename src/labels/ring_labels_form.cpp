/*
 * Implements the two label windows: a base dialog that lays out day tabs, the catalog-group check
 * list, a sample label, two notes and Print/Close buttons, and two subclasses that design their
 * labels and run their own fill job. Construction follows a fixed order: the subclass designs
 * `printer_` and `sample_`, then calls Build, then sets the sample's header and example texts.
 * Changing the day tab points the selection at that day and rebuilds the list. Print fills the
 * job's table, attaches the printer to it, sets the club name and date header, and runs the print
 * dialog.
 */
#include "labels/ring_labels_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "data/user_prompt.h"
#include "labels/label_start_widget.h"
#include "output/catalog_select_widget.h"
#include "output/label_print_dialog.h"
#include "output/sweeps_specials_dialog.h"

namespace bw {

namespace {

// The sample label shows the design with example texts in place of the table's fields.
void ShowExamples(TTzPrintLabel& sample, const std::vector<std::pair<QString, QString>>& texts) {
  // Names the design does not contain are skipped; each element that is found is made static, so
  // it prints the example text instead of reading a table field.
  for (const auto& [name, text] : texts)
    if (LabelElement* e = sample.Element(name)) {
      e->kind = LabelElementKind::kStatic;
      e->text = text;
    }
}

}  // namespace

TRingLabelsForm::TRingLabelsForm(Tdmod& dm, SectionTabRule tabs, const QString& title,
                                 const QString& label_note, const QString& club_note,
                                 QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      selection_(dm),
      title_(title),
      label_note_(label_note),
      club_note_(club_note) {
  selection_.SetTabRule(tabs);
  // The days are read once, and Build makes one tab per entry in this order, so tab index i always
  // stands for `days_[i]`.
  days_ = ShowDayTabs(dm);
}

TRingLabelsForm::~TRingLabelsForm() {
  selection_.Release();
}

void TRingLabelsForm::Build() {
  setWindowTitle(title_);
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  day_tabs_ = new QTabBar(this);
  day_tabs_->setObjectName(QStringLiteral("dayTabs"));
  day_tabs_->setExpanding(false);
  for (const ShowDayTab& day : days_) day_tabs_->addTab(day.caption);
  left->addWidget(day_tabs_);
  select_ = new TCatalogSelectWidget(selection_, QString(), QString(), this);
  left->addWidget(select_, 1);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* sample = new LabelSampleWidget(sample_, this);
  sample->setMinimumSize(sample->sizeHint());
  right->addWidget(sample, 0, Qt::AlignHCenter);
  auto* stock = new QLabel(QStringLiteral("Avery # 5160  (30 per page)"), this);
  stock->setObjectName(QStringLiteral("stockLabel"));
  right->addWidget(stock, 0, Qt::AlignHCenter);
  auto* label_note = new QLabel(label_note_, this);
  label_note->setObjectName(QStringLiteral("labelNote"));
  label_note->setWordWrap(true);
  right->addWidget(label_note);
  auto* club_note = new QLabel(club_note_, this);
  club_note->setObjectName(QStringLiteral("clubNote"));
  club_note->setWordWrap(true);
  club_note->setFrameShape(QFrame::StyledPanel);
  right->addWidget(club_note);
  right->addStretch(1);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  print->setObjectName(QStringLiteral("printButton"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  buttons->addWidget(print);
  buttons->addWidget(close);
  right->addLayout(buttons);
  layout->addLayout(right);

  // The connection is made only after the tabs are added, so adding the first tab does not reach
  // DayTabsChange; that is why the selection's day is set by hand below.
  connect(day_tabs_, &QTabBar::currentChanged, this, &TRingLabelsForm::DayTabsChange);
  connect(print, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // With no days the selection uses day 1. The day must be set before Load, so that the first list
  // shows only the groups of the first tab's day.
  selection_.SetDay(days_.empty() ? 1 : days_.front().day);
  selection_.Load();
  select_->Refresh();
  resize(760, 460);
}

int TRingLabelsForm::Day() const {
  return ChosenDay().day;
}

const ShowDayTab& TRingLabelsForm::ChosenDay() const {
  // The fallback for a show without days: day 1, with an empty caption and an empty date text.
  static const ShowDayTab kFirst;
  // Before Build there is no tab bar, so index 0 is used. An index of -1 (no tabs) or one past the
  // list falls back on the first day, or on the default above when there are no days.
  const int index = day_tabs_ ? day_tabs_->currentIndex() : 0;
  if (index < 0 || index >= static_cast<int>(days_.size()))
    return days_.empty() ? kFirst : days_[0];
  return days_[static_cast<size_t>(index)];
}

void TRingLabelsForm::ChooseDay(int day) {
  // Days outside 1..tab count are ignored. Setting the index emits currentChanged only when the
  // index really changes, and that signal is what rebuilds the list.
  if (day_tabs_ && day >= 1 && day <= day_tabs_->count()) day_tabs_->setCurrentIndex(day - 1);
}

void TRingLabelsForm::DayTabsChange(int) {
  // The selection's day must change before Refresh, or the list would be rebuilt for the old day.
  selection_.SetDay(ChosenDay().day);
  select_->Refresh();
}

bool TRingLabelsForm::PrintTable() {
  // The header is set at print time from the chosen tab, so each label of the run carries the date
  // of the day the user is on now, not the day shown when the window opened.
  SetRingLabelHeader(printer_, selection_.Info().club_name, ChosenDay().date_text);
  LabelJobResult result;
  // When the dialog runs no job, no message is shown and the result is false. Otherwise the
  // message tells whether the run was aborted, and the result is true only if at least one label
  // printed.
  if (!PrintLabelJobWithDialog(printer_, this, 1, 1, false, 1, &result)) return false;
  ShowPlainMessage(result.aborted ? QStringLiteral("Printing aborted")
                                  : QStringLiteral("All Done!"));
  return result.labels > 0;
}

// ---- Sweeps money envelopes ----

TSweepsLabsForm1::TSweepsLabsForm1(Tdmod& dm, QWidget* parent)
    : TRingLabelsForm(dm, SectionTabRule::kBrief,
                      QStringLiteral("Labels for Sweeps Money Envelopes "),
                      QStringLiteral("One label will be printed for each placement in the class."),
                      QStringLiteral("If the Club Name is not correct, revise the CLUB DEFAULTS "
                                     "under TOOLS on the Main Screen before printing."),
                      parent),
      job_(dm) {
  setObjectName(QStringLiteral("TSweepsLabsForm1"));
  DesignSweepsEnvelopes(printer_);
  DesignSweepsEnvelopes(sample_);
  Build();
  // Set after Build, so the sample shows the club name and the date of the first tab.
  SetRingLabelHeader(sample_, selection_.Info().club_name, ChosenDay().date_text);
  // The variety example shows only in variety mode and is emptied otherwise; with no variety names
  // read, VarietyName(1) gives "Unknown".
  ShowExamples(sample_, {{QStringLiteral("variety"),
                          selection_.VarietyMode() ? selection_.Info().VarietyName(1) : QString()},
                         {QStringLiteral("class"),
                          QStringLiteral("Sweepstakes.  Puppy, 6 to 9 Months Dogs.")},
                         {QStringLiteral("placing"), QStringLiteral("First Place")},
                         {QStringLiteral("amount"), QStringLiteral("$ 25.00")}});
  // The dialog is created once with this window as its parent and is reused on every Print.
  specials_ = new TSweepsSpecialsDialog(this);
}

bool TSweepsLabsForm1::PrintClick() {
  // Whatever the dialog returns replaces the computed amounts that Fill passed in, including any
  // the user did not touch.
  const SpecialsQuestion ask = [this](std::array<double, 4>& amounts, const QString& day_line) {
    amounts = specials_->Ask(amounts, day_line);
  };
  // The whole tab is passed because Fill also needs its date text for the dialog's day line.
  const RingLabelFill fill = job_.Fill(selection_, ChosenDay(), ask);
  // Fill has already shown the message for every other outcome, so the click just ends here.
  if (fill.outcome != RingLabelOutcome::kFilled) return false;
  job_.Prepare(printer_);
  return PrintTable();
}

int TSweepsLabsForm1::Execute(Tdmod& dm, QWidget* parent) {
  TSweepsLabsForm1 form(dm, parent);
  // The window is modal and lives only for this call; the return value is exec's result.
  return form.exec();
}

// ---- Obedience score sheets ----

TObedLabelsForm1::TObedLabelsForm1(Tdmod& dm, QWidget* parent)
    : TRingLabelsForm(dm, SectionTabRule::kWithScore,
                      QStringLiteral("Obedience Score Sheet Labels"),
                      QStringLiteral("One label will be printed for each entry in the class."),
                      QStringLiteral("If the Club Name is not correct, revise the CLUB DEFAULTS "
                                     "under OPTIONS before printing."),
                      parent),
      job_(dm) {
  setObjectName(QStringLiteral("TObedLabelsForm1"));
  DesignScoreSheetLabels(printer_);
  DesignScoreSheetLabels(sample_);
  Build();
  SetRingLabelHeader(sample_, selection_.Info().club_name, ChosenDay().date_text);
  ShowExamples(sample_, {{QStringLiteral("variety"),
                          selection_.VarietyMode() ? selection_.Info().VarietyName(1) : QString()},
                         {QStringLiteral("class"), QStringLiteral("Novice A")},
                         {QStringLiteral("armband"), QStringLiteral("105")}});
}

bool TObedLabelsForm1::PrintClick() {
  const RingLabelFill fill = job_.Fill(selection_, ChosenDay().day);
  if (fill.outcome != RingLabelOutcome::kFilled) return false;
  job_.Prepare(printer_);
  return PrintTable();
}

int TObedLabelsForm1::Execute(Tdmod& dm, QWidget* parent) {
  TObedLabelsForm1 form(dm, parent);
  return form.exec();
}

}  // namespace bw
