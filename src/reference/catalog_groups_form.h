// "Catalog Groupings": the catalog groups table (Databases, Special Program Data, Catalog
// Groups). Fields Catalog Group, Description, Show Section, Header and Footer 1 to 4. Opens in
// code order on the first record with deleted records shown; Find, Index ("Catalog Group Code",
// "Section && Code"), Reports "List of Codes" and "Full List" (plain-text listings).
#pragma once

#include <QString>

#include "data/maintenance_form.h"

namespace bw {

class Tdmod;
class TListingWindow;

class TCatGroupForm : public TMaintenanceForm {
  Q_OBJECT
 public:
  TCatGroupForm(Tdmod& dm, QWidget* parent);
  static void Execute(Tdmod& dm, QWidget* parent);

  enum class Listing { kCodes, kFull };
  // Reports, "List of Codes" / "Full List": the listing window (modal).
  void ListingClick(Listing which);
  // The listing window as ListingClick shows it.
  void PrepareListing(TListingWindow& window, Listing which);
};

}  // namespace bw
