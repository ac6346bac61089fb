// The catalog group walk: for each checked catalog group, the entries of the show in class order
// with the headings, class money, score blocks and footers that go between them. The walk decides
// what comes and in which order; a CatalogOutput decides where it goes (printed pages with their
// room checks and "(Cont.)" headings, or the rich-text preview).
//
// The walk reads the open show (TzDbf1) through a filter and an order per group and leaves both
// set; CatalogJob (catalog_job.h) puts the table back afterwards.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

#include "data/settings.h"
#include "output/catalog_options.h"
#include "output/catalog_text.h"

namespace bw {

class CatalogSelection;
class Tdmod;

// Headings at the start of a "Breed" or "Sweeps" group.
struct GroupHeadingTexts {
  SectionKind kind = SectionKind::kBreed;
  QString variety_heading;  // empty: no variety heading this time
  QString group_heading;
  QStringList judge_lines;
};

// One obedience score block (one show day).
struct ScoreBlockTexts {
  QString day_line;  // empty on a one-day show
  std::array<QString, 2> lines;
  bool all_breed = false;  // the all-breed placement lines follow
};

// The footer block of a "Breed" or "Obed" group.
struct FooterBlockTexts {
  QStringList lines;         // day lines and footers; blank ones are skipped
  QList<bool> day_labels;    // per line: a day's label ("Sat: "), kept with the footer after it
  bool point_scale = false;  // a "##" footer asked for a scale
  std::optional<std::array<QString, 2>> scale;  // the scale, when a schedule was found
};

// Where the walk's elements go, in walk order.
class CatalogOutput {
 public:
  virtual ~CatalogOutput() = default;
  // Before each checked group; `first` for the first of the run. Continuation ends here.
  virtual void BeforeGroup(bool first) = 0;
  // The first entry of a "Breed" or "Sweeps" group: variety, group and judge headings.
  virtual void GroupHeadings(const GroupHeadingTexts& headings) = 0;
  // The first entry of an "Obed" group: its group heading.
  virtual void ObedGroupHeading(const QString& heading) = 0;
  // A class starts ("Breed" and "Sweeps").
  virtual void ClassHeading(const QString& text) = 0;
  // One show day's class money line of a "Sweeps" class; empty: the line stays blank.
  virtual void MoneyLine(const QString& text) = 0;
  // An obedience class starts, then its judge lines.
  virtual void ObedClassHeading(const QString& text) = 0;
  virtual void ObedJudgeLines(const QStringList& lines) = 0;
  virtual void Entry(const EntryLayoutText& entry) = 0;
  virtual void ScoreBlock(const ScoreBlockTexts& block) = 0;
  virtual void FooterBlock(const FooterBlockTexts& block) = 0;
  // The specials and footer block of a "Sweeps" group: a spacing step, a day label, a footer.
  virtual void SweepsSpacing() = 0;
  virtual void SweepsDayLabel(const QString& label) = 0;
  virtual void SweepsFooterLine(const QString& text) = 0;
  // After the last group.
  virtual void Finish() = 0;
};

// What the walk asks of the user.
struct CatalogHooks {
  // The specials dialog: shows the computed amounts (and `day_line` when not empty) and returns
  // them as the user left them. Unset: the computed amounts stand.
  std::function<void(std::array<double, 4>& amounts, const QString& day_line)> specials;
  // The club's profit message (message-dialog form). Unset: the message dialog.
  std::function<void(const QString& text)> profit;
};

// Everything a run reads before it starts.
struct CatalogRunSetup {
  CatalogShowInfo info;
  QString section;
  SectionKind kind = SectionKind::kNone;
  bool combined = false;
  bool variety_mode = false;
  CatalogOptions options;
  SweepsAmounts sweeps;
  // The ring steward list of show day 1..4 (0: the catalog): only the entries of that day, in
  // steward entries; judge lines and score blocks of that day only; no money lines, specials,
  // profit messages, footer day lines or point scales, and sweepstakes footers without their
  // "($%n)" placeholders.
  int steward_day = 0;
};

// The keys of the ticked items of the selection's list, in order.
QStringList CheckedKeys(const CatalogSelection& selection);

// Takes the chosen section (its kind, combined and variety facts) into `setup`. False, after
// saying why, when no group is ticked or the section has no catalog format: nothing can print.
bool TakeCatalogSelection(CatalogSelection& selection, CatalogRunSetup& setup);

// Walks `keys` (selection keys, in order) into `out`, then calls out.Finish(). Exceptions thrown
// by the output (an aborted print) pass through.
// REQUIRES: the show is open in TzDbf1 with its index.
void WalkCatalog(Tdmod& dm, const CatalogRunSetup& setup, const QStringList& keys,
                 CatalogOutput& out, const CatalogHooks& hooks);

// The filter expression of a group: trim(cat_group)=="CODE", or with the variety digit
// varkey+trim(cat_group)=="nCODE". The code is right-trimmed, so a code shorter than its field
// still matches. Quoted with ' when the text holds a double quote; empty when it holds both
// quote characters (the walk then filters on its own).
QString GroupFilter(const QString& group_code, const QString& variety_digit);

}  // namespace bw
