// Demo data: one club and one show with realistic entries, so that every screen and printed
// product has something to show on a fresh installation (the desktop program's --demo).
#pragma once

#include <QString>

#include "data/data_module.h"
#include "storage/dates.h"

namespace bw {

struct DemoOptions {
  QString club_id = QStringLiteral("DEMO");
  QString club_name = QStringLiteral("Demo Valley Dachshund Club");
  tz::Date first_day{2025, 10, 4};  // a Saturday; the show runs two days
  int show_number = 1;
};

struct DemoResult {
  bool ok = false;
  QString error;      // why nothing was generated
  QString show_path;  // full path of the show table
  int entries = 0;
};

// Sets up club slot 1 in gendefs.ini (club ID and name, default breed Dachshund with its three
// varieties in catalog order, sections, combined sections, sweepstakes amounts, secretary), a
// show dates record, judges with their assignments, and the show table
// shows/<ClubID>-<nnnnn>-<first day with "/" as "-">.dbf with its index, holding about 60
// entries whose sort keys, catalog groups and variety keys come from the installed classes and
// whose armbands are assigned (sweepstakes entries share their dog's regular armband). Dogs and
// junior handlers are added to the dog master and the junior handlers table. LastOpenedShow
// names the new show; the show table is left closed.
// REQUIRES: dm.Startup() succeeded (the reference tables are open).
// Errors, with nothing written: club slot 1 already set, a show dates record or show file of
// the demo club already present, the starter breeds or classes missing.
DemoResult GenerateDemoData(Tdmod& dm, const DemoOptions& options = {});

// The show file name of a club, show number and first day: ClubID-nnnnn-<date as the short
// date form shows it, "/" turned into "-">.dbf.
QString ShowFileName(const QString& club_id, int show_number, const tz::Date& first_day);

}  // namespace bw
