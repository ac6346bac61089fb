// The label windows of a judged show day: "Labels for Sweeps Money Envelopes " and "Obedience
// Score Sheet Labels". Both show day tabs, the section tabs and check list of catalog groups
// (groups with entries on the chosen day), a sample label on 5160=Address and two notes; Print
// fills the window's label table and prints it from the first label of a sheet.
//
// Object names: "dayTabs", the selection's ("sectionTabs", "groupList", "selectAllButton", ...),
// "sampleLabel", "stockLabel", "labelNote", "clubNote", "printButton", "closeButton".
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "labels/ring_labels.h"
#include "output/catalog_selection.h"
#include "output/label_printer.h"

class QLabel;
class QTabBar;

namespace bw {

class TCatalogSelectWidget;
class TSweepsSpecialsDialog;

class TRingLabelsForm : public QDialog {
  Q_OBJECT
 public:
  ~TRingLabelsForm() override;

  CatalogSelection& Selection() { return selection_; }
  TTzPrintLabel& Printer() { return printer_; }
  // The chosen day tab (1-based day).
  int Day() const;
  // Chooses day tab `day` (1-based): the list is rebuilt for that day.
  void ChooseDay(int day);
  // Prints the checked groups for the chosen day: false when nothing was printed.
  virtual bool PrintClick() = 0;

 protected:
  TRingLabelsForm(Tdmod& dm, SectionTabRule tabs, const QString& title, const QString& label_note,
                  const QString& club_note, QWidget* parent);
  // Builds the window; the subclass has designed `printer_` and `sample_` first.
  void Build();
  const ShowDayTab& ChosenDay() const;
  // Runs the label job on the filled table through the printer dialog; "All Done!" afterwards.
  bool PrintTable();

  Tdmod& dm_;
  CatalogSelection selection_;
  TTzPrintLabel printer_;
  TTzPrintLabel sample_;  // the design with example texts, for the sample label

 private:
  void DayTabsChange(int index);

  QString title_, label_note_, club_note_;
  std::vector<ShowDayTab> days_;
  QTabBar* day_tabs_ = nullptr;
  TCatalogSelectWidget* select_ = nullptr;
};

// "Labels for Sweeps Money Envelopes ": one label per class placement and per special prize of
// the checked sweepstakes groups, with the amount.
class TSweepsLabsForm1 : public TRingLabelsForm {
  Q_OBJECT
 public:
  explicit TSweepsLabsForm1(Tdmod& dm, QWidget* parent = nullptr);
  static int Execute(Tdmod& dm, QWidget* parent);
  bool PrintClick() override;
  SweepsEnvelopeJob& Job() { return job_; }

 private:
  SweepsEnvelopeJob job_;
  TSweepsSpecialsDialog* specials_ = nullptr;
};

// "Obedience Score Sheet Labels": one label per obedience entry of the checked groups on the day.
class TObedLabelsForm1 : public TRingLabelsForm {
  Q_OBJECT
 public:
  explicit TObedLabelsForm1(Tdmod& dm, QWidget* parent = nullptr);
  static int Execute(Tdmod& dm, QWidget* parent);
  bool PrintClick() override;
  ScoreSheetJob& Job() { return job_; }

 private:
  ScoreSheetJob job_;
};

}  // namespace bw
