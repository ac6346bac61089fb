// The ring steward's check-in list: a condensed catalog of one show day, the chosen catalog
// groups of one section class by class with armband, dog and owner, printed two half pages to a
// landscape sheet. The selection, the walk, the headings and the paging are the catalog's
// (output/catalog_selection.h, catalog_walk.h, catalog_pages.h) in their steward form.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "output/catalog_options.h"
#include "output/catalog_pages.h"
#include "output/catalog_walk.h"

class QPagedPaintDevice;

namespace bw {

class CatalogSelection;
class Tdmod;

// The options of the steward screen with the defaults it shows: the catalog's spacing, page
// and club line options (no page break, no dog's name options) and the title option.
struct StewardOptions {
  CatalogOptions catalog;
  bool title_all_pages = true;  // "Print Steward List Title on all pages"
};

enum class StewardRunResult {
  kDone,     // every checked group went out ("All Done" when asked for)
  kAborted,  // stopped between pages by the cancel check ("Printing aborted")
  kFailed,   // the device could not be painted on
};

// The day tab captions: the day labels as stored, one per show day.
QStringList StewardDayTabs(const CatalogShowInfo& info);

class StewardJob {
 public:
  // `selection` must have been loaded for `day` (CatalogSelection::SetStewardDay, Load).
  StewardJob(Tdmod& dm, CatalogSelection& selection, const StewardOptions& options, int day);

  // Something must be checked ("No Classes have been selected"); the section's kind is read
  // again, and a section with no catalog format says so. False after the message.
  bool Check();

  // Prints the checked groups on `device` (US Letter, landscape). `cancel` is asked before each
  // new page. The show table is left unfiltered, in SRTKEYARM order, on its first record; "All
  // Done" is said when `say_done`; a stopped job says "Printing aborted" and calls `discard`.
  // REQUIRES: Check() returned true.
  StewardRunResult Print(QPagedPaintDevice& device, const std::function<bool()>& cancel = {},
                         bool say_done = true, const std::function<void()>& discard = {});

  // The show table unfiltered, in SRTKEYARM order, on its first record.
  void RestoreShowTable();

  const CatalogRunSetup& Setup() const { return setup_; }

 private:
  Tdmod& dm_;
  CatalogSelection& selection_;
  StewardOptions options_;
  CatalogRunSetup setup_;
};

}  // namespace bw
