/*
 * Runs the steward list print job. StewardJob copies the screen's options into a catalog run
 * setup, and Check takes the checked groups from the selection. Print then walks the catalog for
 * those groups through a steward-style page painter. After every print the show table is reset to
 * SRTKEYARM order, however the print ends.
 */
#include "ringreports/steward_list.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "data/data_module.h"
#include "data/user_prompt.h"
#include "output/catalog_selection.h"
#include "output/page_setup.h"

namespace bw {

QStringList StewardDayTabs(const CatalogShowInfo& info) {
  QStringList tabs;
  // day_labels must hold at least num_days labels.
  for (int d = 1; d <= info.num_days; ++d) tabs << info.day_labels[d - 1];
  return tabs;
}

StewardJob::StewardJob(Tdmod& dm, CatalogSelection& selection, const StewardOptions& options,
                       int day)
    : dm_(dm), selection_(selection), options_(options) {
  setup_.options = options.catalog;
  // Not offered on the steward screen.
  setup_.options.page_break = false;
  // Names are always bold and never upper-cased on the steward list, whatever the catalog options
  // say.
  setup_.options.bold_names = true;
  setup_.options.caps_names = false;
  setup_.steward_day = day;
}

bool StewardJob::Check() {
  if (!TakeCatalogSelection(selection_, setup_)) return false;
  if (dm_.TzDbf1().Active()) dm_.TzDbf1().GoTop();
  return true;
}

void StewardJob::RestoreShowTable() {
  TTzDbf& show = dm_.TzDbf1();
  if (!show.Active()) return;
  show.SetFilterTo("");
  show.GoTop();
  show.SetOrderToTag("SRTKEYARM");
  show.GoTop();
}

StewardRunResult StewardJob::Print(QPagedPaintDevice& device, const std::function<bool()>& cancel,
                                   bool say_done, const std::function<void()>& discard) {
  struct Restore {
    StewardJob& job;
    // The destructor runs on every return below, including a failed begin and an abort, so the
    // show table is always reset.
    ~Restore() { job.RestoreShowTable(); }
  } restore{*this};
  const QStringList keys = CheckedKeys(selection_);
  // The page layout is set before begin, so the painter starts on a landscape Letter page.
  SetLetterPage(device, QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&device)) return StewardRunResult::kFailed;
  StewardPageStyle style;
  style.title_all_pages = options_.title_all_pages;
  CatalogPagePainter pages(painter, device, true, setup_.options, setup_.info, cancel, style);
  try {
    WalkCatalog(dm_, setup_, keys, pages, {});
  } catch (const CatalogAborted&) {
    // On an abort, discard runs before the painter ends, and then the message is shown.
    if (discard) discard();
    painter.end();
    ShowPlainMessage(QStringLiteral("Printing aborted"));
    return StewardRunResult::kAborted;
  }
  if (!painter.end()) return StewardRunResult::kFailed;
  if (say_done) MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done"), QString());
  return StewardRunResult::kDone;
}

}  // namespace bw
