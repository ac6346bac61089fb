// "Count Entries per Class": the listing window (Save As .rtf, Print, Exit, Select All, Undo,
// Copy, Paste, Cut, "C&lose") with one tab per show day above the text. Choosing a tab rebuilds
// the report for that day; the first day is shown when the window opens.
//
// Object names: those of TListingWindow, and "dayTabs".
#pragma once

#include "output/listing_window.h"

class QTabBar;

namespace bw {

class Tdmod;

class TClassCtsForm1 : public TListingWindow {
  Q_OBJECT
 public:
  TClassCtsForm1(Tdmod& dm, QWidget* parent = nullptr);

  // Opens the window modally; a show table without records gives an empty window.
  // REQUIRES: a show is open.
  static int Execute(Tdmod& dm, QWidget* parent);

  QTabBar* DayTabs() const { return tabs_; }
  void DayTabsChange(int index);

 private:
  Tdmod& dm_;
  QTabBar* tabs_ = nullptr;
};

}  // namespace bw
