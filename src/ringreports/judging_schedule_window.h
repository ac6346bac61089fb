// "Obedience && Rally Judging Schedule Info": the title line of the kind, the option "Include
// the Day #  in Title ?" and "Get Report", which builds the report and shows the text (hidden
// until then) with its hint; the listing window's menus (Save As .rtf, Print, Exit, Select All,
// Undo, Copy, Paste, Cut) and the button "Done".
//
// Object names: those of TListingWindow ("closeButton" reads "Done"), and "titleLabel",
// "dayYesRadio", "dayNoRadio", "getReportButton", "hintLabel".
#pragma once

#include "output/listing_window.h"
#include "ringreports/judging_schedule.h"

class QLabel;
class QRadioButton;

namespace bw {

class Tdmod;

class TObJudgeSchedForm1 : public TListingWindow {
  Q_OBJECT
 public:
  TObJudgeSchedForm1(Tdmod& dm, JudgingKind kind, QWidget* parent = nullptr);

  // Opens the window modally. The menu command has checked that the show has entries of the
  // kind. REQUIRES: a show is open.
  static int Execute(Tdmod& dm, JudgingKind kind, QWidget* parent);

  void GetReportButtonClick();

 private:
  Tdmod& dm_;
  JudgingKind kind_;
  JudgingSchedule schedule_;
  QRadioButton* day_yes_ = nullptr;
  QLabel* hint_ = nullptr;
};

}  // namespace bw
