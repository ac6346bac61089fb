// The judges screen.
#include "reference/judges_form.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/data_module.h"
#include "data/db_controls_widget.h"
#include "data/user_prompt.h"
#include "output/listing_window.h"
#include "reference/judges.h"

namespace bw {

namespace {

TMaintenanceForm::Features JudgeFeatures() {
  // Only the Find button is switched on beyond the default features.
  TMaintenanceForm::Features f;
  f.find_button = true;
  return f;
}

TJudgesForm::LabelsCommand& AddressLabelsCommand() {
  // One command shared by every judges screen; it stays empty until SetAddressLabelsCommand gives
  // it one.
  static TJudgesForm::LabelsCommand command;
  return command;
}

QString& FindMemory() {
  // The last Find text is kept here rather than in the form, so it survives closing and reopening
  // the screen.
  static QString text;
  return text;
}

const QString kJudgePackQuestion = QStringLiteral(
    "Packing the database will permanently remove;    all the records marked as \"Deleted\".;;   "
    " Are you sure that is what you want?");

}  // namespace

TJudgesForm::TJudgesForm(Tdmod& dm, QWidget* parent)
    : TMaintenanceForm(dm.Judges(), JudgeFeatures(), parent), dm_(dm) {
  setObjectName(QStringLiteral("TJudgesForm"));
  setWindowTitle(QStringLiteral("Judges Data Base"));
  SetFindMemory(&FindMemory());

  QWidget* panel = RecordPanel();
  auto* grid = new QGridLayout(panel);
  id_edit_ = new QLineEdit(panel);
  id_edit_->setObjectName(QStringLiteral("judgeNumberEdit"));
  // The ID is never typed: AfterAppend fills it in, and BeforePost writes the shown text back to
  // judge_num.
  id_edit_->setReadOnly(true);
  id_edit_->setFocusPolicy(Qt::NoFocus);
  // Wide enough for six zero digits plus 16 pixels of margin.
  id_edit_->setMaximumWidth(id_edit_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                            16);
  grid->addWidget(Caption(QStringLiteral("ID #"), panel), 0, 0);
  grid->addWidget(id_edit_, 0, 1);
  int row = 1;
  // `row` is captured by reference, so each ++row between calls moves later fields one grid row
  // down; the caption goes in `column` and the edit in `column + 1`, spanning `span` columns.
  auto add = [&](const QString& caption, const std::string& field, int column, int span) {
    grid->addWidget(Caption(caption, panel), row, column);
    TDbEdit* edit = AddEdit(field);
    grid->addWidget(edit, row, column + 1, 1, span);
    return edit;
  };
  add(QStringLiteral("First Name"), "first", 0, 1);
  add(QStringLiteral("Last Name"), "last", 2, 1);
  ++row;
  add(QStringLiteral("Address"), "address", 0, 3);
  ++row;
  add(QStringLiteral("City"), "city", 0, 1);
  TDbEdit* state = add(QStringLiteral("State"), "state", 2, 1);
  ++row;
  TDbEdit* zip = add(QStringLiteral("Zip Code"), "zip", 0, 1);
  zip->SetUpperCase(true);
  TDbEdit* country = add(QStringLiteral("Country"), "country", 2, 1);
  ++row;
  add(QStringLiteral("Phone Number"), "phone", 0, 1);
  add(QStringLiteral("Work Phone "), "workphone", 2, 1);
  ++row;
  add(QStringLiteral("Fax #"), "fax", 0, 1);
  ++row;
  add(QStringLiteral("E-Mail"), "email", 0, 3);
  ++row;
  add(QStringLiteral("Notes"), "notes", 0, 3);
  ++row;
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(3, 1);

  // Short state codes and "usa" go in capitals when the field is left.
  connect(state, &QLineEdit::editingFinished, this, [this, state] {
    // Applies only while a record is being edited, and writes the field only when the rule changed
    // the text, so leaving an unchanged field does not alter the record.
    if (!Editing()) return;
    const QString value = JudgeStateOnLeave(state->text());
    if (value == state->text()) return;
    state->setText(value);
    Table().SetFieldText("state", value.toStdString());
  });
  connect(country, &QLineEdit::editingFinished, this, [this, country] {
    if (!Editing()) return;
    const QString value = JudgeCountryOnLeave(country->text());
    if (value == country->text()) return;
    country->setText(value);
    Table().SetFieldText("country", value.toStdString());
  });

  SetGridColumns({{"judge_num", QStringLiteral("JUDGE_NUM")},
                  {"first", QStringLiteral("FIRST")},
                  {"last", QStringLiteral("LAST")},
                  {"address", QStringLiteral("ADDRESS")},
                  {"city", QStringLiteral("CITY")},
                  {"state", QStringLiteral("STATE")},
                  {"zip", QStringLiteral("ZIP")},
                  {"phone", QStringLiteral("PHONE")},
                  {"email", QStringLiteral("EMAIL")}});
  AddReport(QStringLiteral("List by Current Index"), [this] { ListClick(); });
  QAction* labels = AddReport(QStringLiteral("Address Labels"), [this] { AddressLabelsClick(); });
  labels->setObjectName(QStringLiteral("addressLabelsAction"));
  // Enabled or not only at construction, so a labels command set later does not enable an action
  // already built.
  labels->setEnabled(static_cast<bool>(AddressLabelsCommand()));
  SetPackCommand(QStringLiteral("Pack / Remove Deletes"), kJudgePackQuestion);

  // Computed once when the screen opens and then kept up to date by AfterPost, not read from the
  // table again.
  largest_ = Table().Active() ? LargestJudgeNumber(Table()) : 0;
  SetIndexStatusPrefix(kJudgeStatusPrefix);
  SetIndexChoices(JudgeOrders(), 0);
  Start();
  if (FindButton() != nullptr) FindButton()->setFocus();
  resize(680, 440);
}

void TJudgesForm::Execute(Tdmod& dm, QWidget* parent) {
  TJudgesForm form(dm, parent);
  form.exec();
}

void TJudgesForm::SetAddressLabelsCommand(LabelsCommand command) {
  AddressLabelsCommand() = std::move(command);
}

void TJudgesForm::AddressLabelsClick() {
  if (!AddressLabelsCommand() || Editing()) return;
  TTzDbf& judges = Table();
  // The tag and record number are saved because the labels command receives the data module and
  // may change the table's order or position.
  const std::string tag = judges.Active() ? judges.CurrentTag() : std::string();
  const uint32_t recno = judges.Active() ? judges.RecNo() : 0;
  AddressLabelsCommand()(dm_, this);
  if (!judges.Active()) return;
  if (!tag.empty()) judges.SetOrderToTag(tag);
  // If the saved record no longer exists, the table goes to the top instead.
  if (recno != 0 && recno <= judges.RecordCount())
    judges.Go(recno);
  else
    judges.GoTop();
  Refresh();
}

void TJudgesForm::AfterAppend() {
  Table().SetFieldInt("judge_num", NextJudgeNumber());
}

void TJudgesForm::BeforePost() {
  // The ID shown is what is stored, as a whole number right-aligned in 5.
  Table().SetFieldText("judge_num", JudgeNumberKey(id_edit_->text()).toStdString());
}

void TJudgesForm::AfterPost(bool added) {
  // Raises the cached largest number by one per added judge.
  if (added) ++largest_;
}

void TJudgesForm::AfterRecordShown() {
  // A record number of 0 outside editing means there is no current record, so the ID box is
  // blanked.
  id_edit_->setText(Table().Active() && (Table().RecNo() != 0 || Editing())
                        ? Tdmod::RightAligned(Table().GetFieldInt("judge_num"), 5)
                        : QString());
}

bool TJudgesForm::RunFind(const FindNames& names, QString& previous_text) {
  // Only the judge-number order gets this search; every other order uses the base Find.
  if (Table().CurrentTag() != "JUDGENUM") return TMaintenanceForm::RunFind(names, previous_text);
  const InputResult answer = InputDlg(
      QString(), QStringLiteral("?"),
      QStringLiteral("Enter ") + names.prompt_name + QStringLiteral(" to find: "), previous_text);
  if (!answer.ok) return false;
  previous_text = answer.text;
  const uint32_t remembered = Table().RecNo();
  const QString key = JudgeNumberKey(answer.text);
  if (Table().Find(key.toStdString())) return true;
  // After a failed search the cursor goes back to the record it was on, if that record number is
  // still valid.
  if (remembered >= 1 && remembered <= Table().RecordCount()) Table().Go(remembered);
  MessageDlg(QString(), QStringLiteral("i"),
             QStringLiteral("Could not find ") + names.message_name + u' ' + key, QString());
  return false;
}

void TJudgesForm::PrepareListing(TListingWindow& window) {
  window.SetPlainText(JudgeListing(Table()));
  // Relabels the listing window's close button as "Done" when the window has one.
  if (auto* close = window.findChild<QPushButton*>(QStringLiteral("closeButton")))
    close->setText(QStringLiteral("Done"));
}

void TJudgesForm::ListClick() {
  TListingWindow::Options options;
  options.caption = kJudgeListingCaption;
  options.page_title = kJudgePageTitle;
  TListingWindow window(options, this);
  PrepareListing(window);
  window.exec();
}

}  // namespace bw
