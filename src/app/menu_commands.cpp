/*
 * Binds the main window's menu action names to lambdas that open the program's screens, handing
 * each one the shared data module dm and the main window as parent. gui_main calls ConnectScreens
 * once, before showing the window. Each lambda keeps a reference to dm, so dm must outlive the
 * window. Several actions reuse one form and differ only in an argument such as a booklet flag, a
 * judging kind or a listing kind. A few hooks are set on other objects rather than as window
 * commands.
 */
#include "app/menu_commands.h"

#include "catalog/catalog_booklet_form.h"
#include "catalog/catalog_full_page_form.h"
#include "catalog/catalog_preview_form.h"
#include "catalog/exhibitor_index_preview_form.h"  // exhibitor index
#include "catalog/exhibitor_index_print_form.h"    // exhibitor index
#include "communication/entry_confirmation_form.h"
#include "communication/exhibitor_slips_form.h"
#include "communication/mailing_list_form.h"   // mailing lists
#include "communication/show_listings_form.h"  // show listings
#include "data/club_defaults_form.h"
#include "data/general_preferences_form.h"
#include "data/sweeps_percentages_form.h"
#include "entries/armband_form.h"
#include "entries/confirm_sort_keys_form.h"
#include "entries/entry_grid_window.h"   // entry screen and grid
#include "entries/entry_panel_widget.h"  // entry screen and grid
#include "entries/import_entries_dialog.h"
#include "entries/main_window.h"
#include "labels/address_labels_form.h"
#include "labels/armband_labels_form.h"
#include "labels/judge_labels_form.h"
#include "labels/mailing_labels_form.h"
#include "labels/return_labels_form.h"
#include "labels/ring_labels_form.h"
#include "reference/breeds_form.h"
#include "reference/catalog_groups_form.h"
#include "reference/judge_assign_form.h"
#include "reference/judges_form.h"
#include "reference/juniors_form.h"
#include "reference/points_form.h"
#include "reference/show_classes_form.h"
#include "reference/show_dates_form.h"
#include "reference/show_sections_form.h"
#include "ringreports/class_counts_window.h"      // ring reports
#include "ringreports/judging_schedule_window.h"  // ring reports
#include "ringreports/steward_list_form.h"        // ring reports
#include "tools/about_dialog.h"                   // tools and help
#include "tools/calculator_window.h"              // tools and help
#include "tools/calendar_window.h"                // tools and help
#include "tools/help_topics.h"                    // tools and help
#include "tools/help_window.h"                    // tools and help
#include "transfer/transfer_from_disk_form.h"     // show transfer
#include "transfer/transfer_to_disk_form.h"       // show transfer

// Nothing here opens a screen. Each lambda opens its screen only when its action fires, so any
// value it reads, such as the catalog tag or the entry screen, is taken at that moment.
void ConnectScreens(TVantryMainForm& window, bw::Tdmod& dm) {
  // The window is captured as a plain QWidget pointer for forms that only need a parent. The grid
  // and entry commands below capture the window itself because they call its own methods.
  QWidget* parent = &window;
  // General preferences, sweeps percentages, return labels and the tools below take no data
  // module, so they capture only the parent.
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
  window.ConnectCommand("actJudges", [&dm, parent] { bw::TJudgesForm::Execute(dm, parent); });
  // Both judge-assignment actions open the same form with the same arguments, so the two menu
  // entries behave alike.
  window.ConnectCommand("actJudgeAssignmentsCurrentShow",
                        [&dm, parent] { bw::TJudgeAssignForm::Execute(dm, parent); });
  window.ConnectCommand("actSpecifyJudgeAssignments",
                        [&dm, parent] { bw::TJudgeAssignForm::Execute(dm, parent); });
  window.ConnectCommand("actShowDates", [&dm, parent] { bw::TShowDatesForm::Execute(dm, parent); });
  window.ConnectCommand("actJuniorHandlers",
                        [&dm, parent] { bw::TJuniorsForm::Execute(dm, parent); });
  window.ConnectCommand("actDogMaster", [&dm, parent] { bw::TDogMasterForm::Execute(dm, parent); });
  window.ConnectCommand("actPointSchedules",
                        [&dm, parent] { bw::TPointsForm::Execute(dm, parent); });
  window.ConnectCommand("actCatalogFullPage",
                        [&dm, parent] { bw::TCatalogFullForm1::Execute(dm, parent); });
  window.ConnectCommand("actCatalogBooklet",
                        [&dm, parent] { bw::TCatalogBookletForm1::Execute(dm, parent); });
  window.ConnectCommand("actCatalogPreview",
                        [&dm, parent] { bw::TCatalogPreviewForm1::Execute(dm, parent); });
  // ---- exhibitor index
  window.ConnectCommand("actExhibitorIndexFullPage",
                        [&dm, parent] { bw::TExhibitorIndexForm::Execute(dm, false, parent); });
  // Full page and booklet share TExhibitorIndexForm: the boolean is false for the full-page action
  // and true for the booklet one. The preview uses a different form.
  window.ConnectCommand("actExhibitorIndexBooklet",
                        [&dm, parent] { bw::TExhibitorIndexForm::Execute(dm, true, parent); });
  window.ConnectCommand("actExhibitorIndexPreview",
                        [&dm, parent] { bw::TViewExhibitorsForm::Execute(dm, parent); });
  // ---- end exhibitor index
  // ---- ring reports
  window.ConnectCommand("actClassCounts",
                        [&dm, parent] { bw::TClassCtsForm1::Execute(dm, parent); });
  window.ConnectCommand("actStewardLists",
                        [&dm, parent] { bw::TStewardListForm1::Execute(dm, parent); });
  // Obedience and rally schedules share one form. The JudgingKind argument selects which, and the
  // rally entry below differs only in that value.
  window.ConnectCommand("actJudgingObedience", [&dm, parent] {
    bw::TObJudgeSchedForm1::Execute(dm, bw::JudgingKind::kObedience, parent);
  });
  window.ConnectCommand("actJudgingRally", [&dm, parent] {
    bw::TObJudgeSchedForm1::Execute(dm, bw::JudgingKind::kRally, parent);
  });
  // ---- end ring reports
  // ---- labels
  window.ConnectCommand("actEntryAddressLabels",
                        [&dm, parent] { bw::TAddressLabelsForm::Execute(dm, parent); });
  window.ConnectCommand("actArmbandLabels",
                        [&dm, parent] { bw::TArmbandLabelsForm::Execute(dm, parent); });
  window.ConnectCommand("actReturnAddressLabels",
                        [parent] { bw::TReturnLabelsForm::Execute(parent); });
  window.ConnectCommand("actSweepsEnvelopes",
                        [&dm, parent] { bw::TSweepsLabsForm1::Execute(dm, parent); });
  window.ConnectCommand("actObedienceScoreSheets",
                        [&dm, parent] { bw::TObedLabelsForm1::Execute(dm, parent); });
  // Not a window command: the judges screen is given a function that it calls with its own data
  // module and parent to open the judge labels form. The lambda captures nothing, so it does not
  // depend on this call's dm or window.
  bw::TJudgesForm::SetAddressLabelsCommand(
      [](bw::Tdmod& d, QWidget* p) { bw::TJudgeLabelsForm::Execute(d, p); });
  // ---- end labels
  // ---- entry screen and grid
  bw::ConnectEntryScreen(window);
  // CatalogTag is read when the action fires, not when it is bound, so the grid form gets the tag
  // current at that time. The window itself is the parent here.
  window.ConnectCommand("actGridFormat", [&dm, &window] {
    bw::TShwGridForm::Execute(dm, window.CatalogTag(), &window);
  });
  // EntryScreen is looked up on each click, so these two actions reach whatever entry screen the
  // window holds at that moment.
  window.ConnectCommand("actPackDeletes", [&window] { window.EntryScreen()->PackClick(); });
  window.ConnectCommand("actRemoveAllRecords",
                        [&window] { window.EntryScreen()->RemoveAllClick(); });
  // ---- end entry screen and grid
  // ---- tools and help: small windows that are not modal, the guide, About
  window.ConnectCommand("actCalendar", [parent] { bw::TCalendarForm::ShowWindow(parent); });
  window.ConnectCommand("actCalculator", [parent] { bw::TCalculatorForm::ShowWindow(parent); });
  // One command per help topic: the topic id is copied into each lambda, so every action opens its
  // own topic rather than the last one in the loop.
  for (const bw::HelpTopic& topic : bw::HelpTopics())
    window.ConnectCommand(topic.action,
                          [parent, id = topic.id] { bw::THelpForm::ShowTopic(parent, id); });
  window.ConnectCommand("actAbout", [parent] { bw::TAboutForm::Execute(parent); });
  window.ConnectCommand("actVersionHistory",
                        [parent] { bw::TVersionHistoryForm::Execute(parent); });
  // ---- end tools and help
  window.ConnectCommand("actAddArmbands", [&dm, parent] { bw::TAddArmForm::Execute(dm, parent); });
  window.ConnectCommand("actConfirmSortKeys",
                        [&dm, parent] { bw::TConfirmSortKeysForm::Execute(dm, parent); });
  window.ConnectCommand("actImportEntries",
                        [&dm, parent] { bw::TImportEntriesDialog::Execute(dm, parent); });
  // ---- show listings
  const std::pair<const char*, bw::ShowListingKind> listings[] = {
      {"actSpecialNotes", bw::ShowListingKind::kNotes},
      {"actPrePaidCatalogList", bw::ShowListingKind::kPrePaid},
      {"actNamesEmailList", bw::ShowListingKind::kOwnerEmails},
      {"actEmailAddressesOnly", bw::ShowListingKind::kEmailStrings},
      {"actVerifyInputOrder", bw::ShowListingKind::kVerifyByRecord},
      {"actVerifyOwnerName", bw::ShowListingKind::kVerifyByName}};
  // Six actions share ExecuteShowListing. Each lambda copies its own kind, so actVerifyOwnerName,
  // for example, always opens the kVerifyByName listing.
  for (const auto& [action, kind] : listings)
    window.ConnectCommand(action,
                          [&dm, parent, kind] { bw::ExecuteShowListing(dm, kind, parent); });
  // ---- end show listings
  window.ConnectCommand("actMailingList", [&dm, parent] {
    // The mailing-list form receives the mailing-labels form's Execute as a function pointer,
    // alongside dm and the parent.
    bw::TMailForm::Execute(dm, parent, &bw::TMailingLabelsForm::Execute);
  });
  // ---- confirmation slips and e-mail
  window.ConnectCommand("actViewConfirmation",
                        [&dm, parent] { bw::TViewConfirmationForm::Execute(dm, parent); });
  window.ConnectCommand("actExhibitorSlips",
                        [&dm, parent] { bw::TExhSlipsForm::Execute(dm, parent); });
  // ---- end confirmation slips and e-mail
  // ---- show transfer
  window.ConnectCommand("actTransferToDisk",
                        [&dm, parent] { bw::TTransferToDiskForm::Execute(dm, parent); });
  // These two transfer screens run the same transfer logic that the command-line transfer to and
  // transfer from commands use.
  window.ConnectCommand("actTransferFromDisk",
                        [&dm, parent] { bw::TTransferFromDiskForm::Execute(dm, parent); });
  // ---- end show transfer
}
