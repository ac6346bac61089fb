/*
 * Hosts the judging schedule in a listing window. A title, a Yes/No choice for the day number and
 * a Get Report button sit above the text. The text stays hidden, with its hint, until a report is
 * built. Each click runs JudgingSchedule::Build afresh, so the scratch table is refilled from the
 * show table every time.
 */
#include "ringreports/judging_schedule_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>

namespace bw {

namespace {

TListingWindow::Options WindowOptions(JudgingKind kind) {
  TListingWindow::Options o;
  o.caption = QStringLiteral("Obedience & Rally Judging Schedule Info");
  o.page_title = JudgingScheduleTitle(kind);
  o.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  o.default_extension = QStringLiteral(".rtf");
  return o;
}

}  // namespace

TObJudgeSchedForm1::TObJudgeSchedForm1(Tdmod& dm, JudgingKind kind, QWidget* parent)
    : TListingWindow(WindowOptions(kind), parent), dm_(dm), kind_(kind), schedule_(dm) {
  // The top panel is inserted only when the listing window's layout is a box layout.
  auto* box = qobject_cast<QBoxLayout*>(layout());
  auto* top = new QWidget(this);
  auto* top_layout = new QVBoxLayout(top);
  top_layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(JudgingScheduleTitle(kind), top);
  title->setObjectName(QStringLiteral("titleLabel"));
  QFont big = title->font();
  big.setBold(true);
  // The title uses the label's own font, made bold and four points larger.
  big.setPointSize(big.pointSize() + 4);
  title->setFont(big);
  top_layout->addWidget(title);
  auto* option = new QGroupBox(QStringLiteral("Include the Day #  in Title ?"), top);
  auto* row = new QHBoxLayout(option);
  day_yes_ = new QRadioButton(QStringLiteral("Yes"), option);
  day_yes_->setObjectName(QStringLiteral("dayYesRadio"));
  auto* day_no = new QRadioButton(QStringLiteral("No"), option);
  day_no->setObjectName(QStringLiteral("dayNoRadio"));
  // Yes is the default, so day numbers appear in the titles unless the user picks No.
  day_yes_->setChecked(true);
  row->addWidget(day_yes_);
  row->addWidget(day_no);
  auto* get = new QPushButton(QStringLiteral("Get Report"), option);
  get->setObjectName(QStringLiteral("getReportButton"));
  // Not auto-default, so the button does not become the dialog's default button when it has focus.
  get->setAutoDefault(false);
  row->addWidget(get);
  row->addStretch(1);
  top_layout->addWidget(option);
  hint_ = new QLabel(
      QStringLiteral("Save this info as a RTF file and Import  into a Word document to add Ring "
                     "#'s and any other extra info.  Also, your preferred pagination or column "
                     "formatting. "),
      top);
  hint_->setObjectName(QStringLiteral("hintLabel"));
  hint_->setWordWrap(true);
  top_layout->addWidget(hint_);
  if (box) box->insertWidget(0, top);
  // The button is renamed only if the listing window has a child named closeButton.
  if (auto* done = findChild<QPushButton*>(QStringLiteral("closeButton")))
    done->setText(QStringLiteral("Done"));
  // The text and its hint show once the report is built.
  hint_->hide();
  TextEdit()->hide();
  connect(get, &QPushButton::clicked, this, &TObJudgeSchedForm1::GetReportButtonClick);
}

int TObJudgeSchedForm1::Execute(Tdmod& dm, JudgingKind kind, QWidget* parent) {
  TObJudgeSchedForm1 window(dm, kind, parent);
  return window.exec();
}

void TObJudgeSchedForm1::GetReportButtonClick() {
  QTextDocument doc;
  // The wait cursor is restored before the result is checked, so a failed build, which has already
  // shown its message, does not leave the cursor set.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool built = schedule_.Build(kind_, day_yes_->isChecked(), doc);
  QApplication::restoreOverrideCursor();
  // On failure the text keeps its earlier content, and it stays hidden if no report has been built
  // yet.
  if (!built) return;
  SetRichText(doc);
  TextEdit()->show();
  hint_->show();
}

}  // namespace bw
