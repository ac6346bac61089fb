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
  for (int d = 1; d <= info.num_days; ++d) tabs << info.day_labels[d - 1];
  return tabs;
}

StewardJob::StewardJob(Tdmod& dm, CatalogSelection& selection, const StewardOptions& options,
                       int day)
    : dm_(dm), selection_(selection), options_(options) {
  setup_.options = options.catalog;
  // Not offered on the steward screen.
  setup_.options.page_break = false;
  setup_.options.bold_names = true;
  setup_.options.caps_names = false;
  setup_.steward_day = day;
}

bool StewardJob::Check() {
  QStringList keys;
  for (const CatalogItem& item : selection_.Items())
    if (item.checked) keys << item.key;
  if (selection_.CheckedCount() <= 0 || keys.isEmpty()) {
    MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("No Classes have been selected"),
               QString());
    return false;
  }
  selection_.RefreshSectionFacts();
  setup_.info = selection_.Info();
  setup_.section = selection_.Section();
  setup_.kind = selection_.Kind();
  setup_.combined = selection_.Combined();
  setup_.variety_mode = selection_.VarietyMode();
  if (setup_.kind == SectionKind::kNone) {
    ShowPlainMessage(QStringLiteral("The Section ") + Tdmod::TrimRight(setup_.section) +
                     QStringLiteral(" has no Catalog Format.\r\nChoose Full Format, Brief with "
                                    "Money or With Score Line for it under Show Sections.\r\n"
                                    "   Nothing printed."));
    return false;
  }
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
    ~Restore() { job.RestoreShowTable(); }
  } restore{*this};
  QStringList keys;
  for (const CatalogItem& item : selection_.Items())
    if (item.checked) keys << item.key;
  SetLetterPage(device, QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&device)) return StewardRunResult::kFailed;
  StewardPageStyle style;
  style.title_all_pages = options_.title_all_pages;
  CatalogPagePainter pages(painter, device, true, setup_.options, setup_.info, cancel, style);
  try {
    WalkCatalog(dm_, setup_, keys, pages, {});
  } catch (const CatalogAborted&) {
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
