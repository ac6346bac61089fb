#include "app/menu_commands.h"

#include "catalog/catalog_booklet_form.h"
#include "catalog/catalog_full_page_form.h"
#include "catalog/catalog_preview_form.h"
#include "communication/mailing_list_form.h"   // mailing lists
#include "communication/show_listings_form.h"  // show listings
#include "data/club_defaults_form.h"
#include "data/general_preferences_form.h"
#include "data/sweeps_percentages_form.h"
#include "entries/entry_grid_window.h"   // entry screen and grid
#include "entries/entry_panel_widget.h"  // entry screen and grid
#include "entries/main_window.h"
#include "reference/breeds_form.h"
#include "reference/catalog_groups_form.h"
#include "reference/show_classes_form.h"
#include "reference/show_sections_form.h"
#include "transfer/transfer_from_disk_form.h"  // show transfer
#include "transfer/transfer_to_disk_form.h"    // show transfer

void ConnectScreens(TVantryMainForm& window, bw::Tdmod& dm) {
  QWidget* parent = &window;
  window.ConnectCommand("actGeneralPreferences", [parent] { bw::TGenDefsForm::Execute(parent); });
  window.ConnectCommand("actClubDefaults",
                        [&dm, parent] { bw::TClubDefsForm::Execute(dm, parent); });
  window.ConnectCommand("actSweepsPercentages", [parent] { bw::TSweepsDefsForm::Execute(parent); });
  window.ConnectCommand("actShowClasses",
                        [&dm, parent] { bw::TShowClassesForm::Execute(dm, parent); });
  window.ConnectCommand("actShowSections",
                        [&dm, parent] { bw::TSectionsForm::Execute(dm, parent); });
  window.ConnectCommand("actBreedsVarieties",
                        [&dm, parent] { bw::TBreedForm::Execute(dm, parent); });
  window.ConnectCommand("actCatalogGroups",
                        [&dm, parent] { bw::TCatGroupForm::Execute(dm, parent); });
  window.ConnectCommand("actCatalogFullPage",
                        [&dm, parent] { bw::TCatalogFullForm1::Execute(dm, parent); });
  window.ConnectCommand("actCatalogBooklet",
                        [&dm, parent] { bw::TCatalogBookletForm1::Execute(dm, parent); });
  window.ConnectCommand("actCatalogPreview",
                        [&dm, parent] { bw::TCatalogPreviewForm1::Execute(dm, parent); });
  // ---- entry screen and grid
  bw::ConnectEntryScreen(window);
  window.ConnectCommand("actGridFormat", [&dm, &window] {
    bw::TShwGridForm::Execute(dm, window.CatalogTag(), &window);
  });
  window.ConnectCommand("actPackDeletes", [&window] { window.EntryScreen()->PackClick(); });
  window.ConnectCommand("actRemoveAllRecords",
                        [&window] { window.EntryScreen()->RemoveAllClick(); });
  // ---- end entry screen and grid
  // ---- show listings
  const std::pair<const char*, bw::ShowListingKind> listings[] = {
      {"actSpecialNotes", bw::ShowListingKind::kNotes},
      {"actPrePaidCatalogList", bw::ShowListingKind::kPrePaid},
      {"actNamesEmailList", bw::ShowListingKind::kOwnerEmails},
      {"actEmailAddressesOnly", bw::ShowListingKind::kEmailStrings},
      {"actVerifyInputOrder", bw::ShowListingKind::kVerifyByRecord},
      {"actVerifyOwnerName", bw::ShowListingKind::kVerifyByName}};
  for (const auto& [action, kind] : listings)
    window.ConnectCommand(action,
                          [&dm, parent, kind] { bw::ExecuteShowListing(dm, kind, parent); });
  // ---- end show listings
  window.ConnectCommand("actMailingList", [&dm, parent] { bw::TMailForm::Execute(dm, parent); });
  // ---- show transfer
  window.ConnectCommand("actTransferToDisk",
                        [&dm, parent] { bw::TTransferToDiskForm::Execute(dm, parent); });
  window.ConnectCommand("actTransferFromDisk",
                        [&dm, parent] { bw::TTransferFromDiskForm::Execute(dm, parent); });
  // ---- end show transfer
}
