/*
 * Runs one catalog job. Check() takes the selection into setup_ and, for a sweeps section, reads
 * the sweeps amounts. Print() or Preview() then walks the checked groups through WalkCatalog, into
 * a CatalogPagePainter or a CatalogPreviewBuilder. Both runs hold a RestoreGuard, so the show
 * table's filter and order are reset on every way out, including the CatalogAborted path and any
 * other exception.
 */
#include "catalog/catalog_job.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include "catalog/catalog_preview.h"
#include "data/data_module.h"
#include "data/user_prompt.h"
#include "output/catalog_pages.h"
#include "output/catalog_selection.h"

namespace bw {

namespace {

// Puts the show table back however a run ends.
class RestoreGuard {
 public:
  explicit RestoreGuard(CatalogJob& job) : job_(job) {}
  // The destructor does the work, so the reset also runs during stack unwinding.
  ~RestoreGuard() { job_.RestoreShowTable(); }
  RestoreGuard(const RestoreGuard&) = delete;
  RestoreGuard& operator=(const RestoreGuard&) = delete;

 private:
  CatalogJob& job_;
};

}  // namespace

CatalogJob::CatalogJob(Tdmod& dm, CatalogSelection& selection, const CatalogOptions& options)
    : dm_(dm), selection_(selection) {
  setup_.options = options;
}

bool CatalogJob::Check() {
  if (!TakeCatalogSelection(selection_, setup_)) return false;
  // An open show table is moved to its first record; a closed one is left alone.
  if (dm_.TzDbf1().Active()) dm_.TzDbf1().GoTop();
  if (setup_.kind == SectionKind::kSweeps) {
    setup_.sweeps = ReadSweepsAmounts(SettingsFile(), setup_.info.club_number);
    // A fee of zero or below stops the run before the printer dialog.
    if (!(setup_.sweeps.entry_fee > 0)) {
      ShowPlainMessage(QStringLiteral(
          "No Sweeps Percentages specified!!\r\nFrom Main Screen - Go to Help\\Sweeps "
          "Percentages to assign\r\n   Aborting print."));
      return false;
    }
  }
  return true;
}

void CatalogJob::RestoreShowTable() {
  TTzDbf& show = dm_.TzDbf1();
  if (!show.Active()) return;
  // The filter is cleared before each GoTop so the record reached is the first of the whole table.
  // The second GoTop lands on the first record in SRTKEYARM order.
  show.SetFilterTo("");
  show.GoTop();
  show.SetOrderToTag("SRTKEYARM");
  show.GoTop();
}

CatalogRunResult CatalogJob::Print(QPagedPaintDevice& device, bool booklet,
                                   const CatalogHooks& hooks, const std::function<bool()>& cancel,
                                   bool say_done, const std::function<void()>& discard) {
  // Constructed first, so it is destroyed last: after the painter is ended or abandoned, on every
  // return including kFailed.
  RestoreGuard restore(*this);
  PrepareCatalogDevice(device, booklet);
  QPainter painter;
  if (!painter.begin(&device)) return CatalogRunResult::kFailed;
  CatalogPagePainter pages(painter, device, booklet, setup_.options, setup_.info, cancel);
  try {
    WalkCatalog(dm_, setup_, CheckedKeys(selection_), pages, hooks);
  } catch (const CatalogAborted&) {
    // discard runs before painter.end(), so a printer job can be aborted before the open page is
    // finished. The result of end() is ignored on this path.
    if (discard) discard();
    painter.end();
    ShowPlainMessage(QStringLiteral("Printing aborted"));
    return CatalogRunResult::kAborted;
  }
  // The walk has already run when a failing end() turns the result into kFailed, for example for
  // an unwritable file.
  if (!painter.end()) return CatalogRunResult::kFailed;
  if (say_done) MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("All Done"), QString());
  return CatalogRunResult::kDone;
}

void CatalogJob::Preview(QTextDocument& doc, const CatalogHooks& hooks) {
  RestoreGuard restore(*this);
  CatalogPreviewBuilder builder(doc, setup_.options, setup_.info);
  WalkCatalog(dm_, setup_, CheckedKeys(selection_), builder, hooks);
}

}  // namespace bw
