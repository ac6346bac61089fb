// One catalog run from the Print (or Preview) command: the checks before printing, the walk onto
// printed pages or into rich text, and putting the show table back afterwards. The screens and
// the command-line catalog both go through here; the printer dialog sits between Check() and
// Print().
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "output/catalog_options.h"
#include "output/catalog_walk.h"

class QPagedPaintDevice;
class QTextDocument;

namespace bw {

class CatalogSelection;
class Tdmod;

enum class CatalogRunResult {
  kDone,     // every checked group went out ("All Done" when asked for)
  kAborted,  // stopped between pages by the cancel check ("Printing aborted")
  kFailed,   // the device could not be painted on (a file that cannot be written)
};

class CatalogJob {
 public:
  CatalogJob(Tdmod& dm, CatalogSelection& selection, const CatalogOptions& options);

  // Steps before the printer dialog: something must be checked ("No Classes have been selected"),
  // the section's kind is read again, and a "Sweeps" section needs an entry fee ("No Sweeps
  // Percentages specified!! ..."); a section with no catalog format says so. False after the
  // message: nothing may be printed and the show table was not touched.
  bool Check();

  // Prints the checked groups on `device` (set to US Letter in the catalog's orientation here).
  // `cancel` is asked before each new page. The show table is put back in every case; "All Done"
  // is said when `say_done`. "Printing aborted" is said when the job was stopped; `discard` is
  // then called (a screen printing on a QPrinter aborts the printer's job there), and a file is
  // left for the caller to remove.
  // REQUIRES: Check() returned true.
  CatalogRunResult Print(QPagedPaintDevice& device, bool booklet, const CatalogHooks& hooks,
                         const std::function<bool()>& cancel = {}, bool say_done = true,
                         const std::function<void()>& discard = {});

  // The checked groups as rich text into `doc` (cleared first); the show table is put back.
  // REQUIRES: Check() returned true.
  void Preview(QTextDocument& doc, const CatalogHooks& hooks);

  // Removes the show table's filter and leaves it in SRTKEYARM order on its first record (also
  // after a cancelled printer dialog).
  void RestoreShowTable();

  const CatalogRunSetup& Setup() const { return setup_; }

 private:
  Tdmod& dm_;
  CatalogSelection& selection_;
  CatalogRunSetup setup_;
};

}  // namespace bw
