/*
 * Shows the class counts in a listing window with one tab per show day; each tab change rebuilds
 * the report for that day through BuildClassCounts.
 */
#include "ringreports/class_counts_window.h"

#include <QBoxLayout>
#include <QTabBar>
#include <QTextDocument>

#include "ringreports/class_counts.h"

namespace bw {

namespace {

TListingWindow::Options WindowOptions() {
  TListingWindow::Options o;
  o.caption = QStringLiteral("Count Entries per Class");
  o.page_title = QStringLiteral("Class Counts");
  o.save_filter = QStringLiteral("Text files (*.rtf)|*.rtf");
  o.default_extension = QStringLiteral(".rtf");
  return o;
}

}  // namespace

TClassCtsForm1::TClassCtsForm1(Tdmod& dm, QWidget* parent)
    : TListingWindow(WindowOptions(), parent), dm_(dm) {
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("dayTabs"));
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, tabs_);
  QTextDocument empty;
  // The window starts with an empty text. That text stays when the show table has no records,
  // because BuildClassCounts then leaves the document alone.
  SetRichText(empty);
  for (const QString& caption : ClassCountDayTabs(dm_)) tabs_->addTab(caption);
  // The signal is connected only after the tabs are added, so adding them triggers no builds. The
  // call below builds the first day, since tab index 0 is day 1.
  connect(tabs_, &QTabBar::currentChanged, this, &TClassCtsForm1::DayTabsChange);
  DayTabsChange(tabs_->currentIndex());
}

int TClassCtsForm1::Execute(Tdmod& dm, QWidget* parent) {
  TClassCtsForm1 window(dm, parent);
  return window.exec();
}

void TClassCtsForm1::DayTabsChange(int index) {
  // An index of -1 means no tab is current, as when the show has no days.
  if (index < 0) return;
  QTextDocument doc;
  if (BuildClassCounts(dm_, index + 1, doc)) SetRichText(doc);
}

}  // namespace bw
