// "Steward Lists Per Day or Club Code": the day tabs, the selection of the chosen day (section
// tabs and the check list of catalog groups with entries that day), the steward options, and
// the commands "Print" (printer dialog, then the printer), "Print Preview", "Save as PDF" and
// "Close". Esc while a job runs stops it between pages ("Printing aborted").
//
// Object names: those of TCatalogSelectWidget, and "dayTabs", "startPageEdit",
// "noPageNumbersCheck", "leftSideRadio", "rightSideRadio", "titleAllPagesCheck",
// "classLinesSpin", "footerLinesSpin", "entryLinesSpin", "groupLinesSpin", "clubNameNoRadio",
// "clubNameYesRadio", "showDateNoRadio", "showDateYesRadio", "firstPageRadio", "eachPageRadio",
// "printButton", "previewButton", "pdfButton", "closeButton".
#pragma once

#include <QDialog>
#include <QList>

#include "output/catalog_selection.h"
#include "ringreports/steward_list.h"

class QCheckBox;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;

namespace bw {

class TCatalogSelectWidget;
class Tdmod;

class TStewardListForm1 : public QDialog {
  Q_OBJECT
 public:
  TStewardListForm1(Tdmod& dm, QWidget* parent = nullptr);
  ~TStewardListForm1() override;

  // Opens the screen modally. REQUIRES: a show is open.
  static int Execute(Tdmod& dm, QWidget* parent);

  CatalogSelection& Selection() { return selection_; }
  StewardOptions Options() const;
  int Day() const { return day_; }

  void DayTabsChange(int index);
  void PrintButtonClick();
  void PreviewButtonClick();
  void PdfButtonClick();
  void reject() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  StewardRunResult RunJob(StewardJob& job, QPagedPaintDevice& device, bool say_done);
  void SetPrinting(bool on);

  Tdmod& dm_;
  CatalogSelection selection_;
  int day_ = 1;
  QTabBar* days_ = nullptr;
  TCatalogSelectWidget* select_ = nullptr;
  QWidget* options_box_ = nullptr;
  QLineEdit* start_page_ = nullptr;
  QCheckBox* no_page_numbers_ = nullptr;
  QRadioButton* right_side_ = nullptr;
  QCheckBox* title_all_ = nullptr;
  QSpinBox* class_lines_ = nullptr;
  QSpinBox* footer_lines_ = nullptr;
  QSpinBox* entry_lines_ = nullptr;
  QSpinBox* group_lines_ = nullptr;
  QRadioButton* club_name_yes_ = nullptr;
  QRadioButton* show_date_yes_ = nullptr;
  QRadioButton* each_page_ = nullptr;
  QList<QPushButton*> buttons_;
  bool loaded_ = false;
  bool printing_ = false;
  bool abort_requested_ = false;
};

}  // namespace bw
