// Show files: how a show's table is named, created, opened and closed, and the checks that guard
// opening. The main window and the new-show dialog drive these; everything here is free of
// widgets, and every message goes through MessageDlg (userprompt.h) with the texts the secretary
// knows.
//
// A show is one table shows/<ClubID>-<nnnnn>-<first day>.dbf (the open one is Tdmod::TzDbf1) plus
// one record of the show dates table. Opening or creating a show fills Tdmod::CurrentShow().
#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "data/data_module.h"
#include "data/settings.h"
#include "storage/dates.h"

namespace bw {

// ---- Messages ------------------------------------------------------------------------------

inline const QString kNoClubIdMessage =
    QStringLiteral("You need to define your Club ID under TOOLS before starting a show");
inline const QString kNoDefaultBreedMessage = QStringLiteral(
    "You need to define a Default Breed under TOOLS/Club Defaults before starting a show");
inline const QString kRenameFailedMessage =
    QStringLiteral("Unable to Rename the Show file while replacing Underscores to Dashes.");

// "This Club [ ABC ] is not one of your pre-defined clubs;and can't be loaded. ..."
QString UnknownClubMessage(const QString& club_id);
// "Sorry, this Club and Show Number;ABC   Show #    12;is NOT in your Show Dates Database.;..."
QString NoShowDatesMessage(const QString& club_id, int show_number);
// "Sorry.  The Default Breed for the ABC Club  [Dachshund]; does NOT MATCH ..."
QString BreedMismatchMessage(const QString& club_id, const QString& default_breed);
// Refusal to make a show in place of an existing show file (its entries would be lost).
QString ShowFileExistsMessage(const QString& path);
// Refusal of a club ID that cannot begin a file name in shows/ (empty, or holding "/" or "\").
QString BadClubIdMessage(const QString& club_id);
// A show file whose name does not tell its club: "-" stands between the club ID, the show number
// and the three parts of the first day, so a name with more than four "-" holds a club ID with
// "-" (or "_", renamed to "-" on opening) and the club would be taken wrongly.
QString UnclearClubMessage(const QString& path);
// A chosen show file that is not there (it is never created by opening).
QString ShowFileMissingMessage(const QString& path);

// ---- Names ---------------------------------------------------------------------------------

// ClubID + "-" + show number in 5 digits with leading zeros + "-" + the first day as the short
// date form shows it (tz::FormatDate, so it follows the date format in use) with "/" turned into
// "-" + ".dbf". Example: ABC, 12, October 5 2002 (American) gives "ABC-00012-10-05-2002.dbf".
QString NewShowFileName(const QString& club_id, int show_number, const tz::Date& first_day);

// The club ID a show file name carries: the name (folder removed) up to its first "-",
// upper-cased.
QString ClubIdOfShowFile(const QString& path);
// False when the name (folder and ".dbf" removed) holds more than four "-": its club ID cannot
// be told (UnclearClubMessage).
bool ShowFileNamesItsClub(const QString& path);
// The show number a show file name carries: the text between the first and second "-" of the
// name (folder removed) read as an integer; 0 when it is not a number.
int ShowNumberOfShowFile(const QString& path);

// The club slot (1-based) whose "ClubInfo" value equals `club_id` exactly, case included; the
// last one when several match; 0 when none does.
int FindClubSlot(const QStringList& club_slots, const QString& club_id);

// The path with every "_" of the file name turned into "-". Only the file name is renamed: when
// the folder also holds "_" the rename is refused (it would send the file to another folder), and
// it never replaces an existing file. A name without "_" is left alone wherever it lies. Returns
// the new path (or `path` itself when its name holds no "_"); empty when the rename could not be
// made (the caller reports kRenameFailedMessage).
QString RenameUnderscoresToDashes(const QString& path);

// ---- New show ------------------------------------------------------------------------------

// File New's checks of club slot 1 ("Club1-Info"): its ClubID, trimmed and upper-cased, is
// neither "UNKNOWN" nor "CLUB1", and its DefaultBreed is set. Returns the message to show, or an
// empty text when a show may be started.
QString NewShowBlocker(const IniStore& ini);

// The proposed number of the next show of a club: 1 + the highest show_num among the show dates
// records (deleted ones included) whose trimmed clubid equals `club_id` exactly; 1 when the club
// has none. Reads by record number and leaves the table's position alone.
int ProposedShowNumber(TTzDbf& show_dates, const QString& club_id);

// Weekday labels of a show: "Sat", "Sun", ... for the first day and the days after it.
std::array<QString, 4> DayLabelsFrom(const tz::Date& first_day);

struct NewShowInfo {
  int club_number = 1;  // position of the chosen club in the club list, from 1
  QString club_id;
  int show_number = 1;
  tz::Date first_day;
  int num_days = 1;  // 1 to 4
  std::array<QString, 4> day_labels;
  tz::Date last_day;  // may be empty
};

enum class NewShowOutcome {
  kCreated,      // the show is open in TzDbf1
  kFileExists,   // refused, nothing written (reported)
  kBadClubId,    // the club ID is empty or names a folder: refused, nothing written (reported)
  kFolderError,  // shows/ could not be made, nothing written (reported)
  kFailed,       // the table could not be made or indexed (reported); nothing is open
};

struct NewShowResult {
  NewShowOutcome outcome = NewShowOutcome::kFailed;
  QString path;  // the show table's full path
};

// Creates and opens a new show:
//  1. refuses, writing nothing, when the club ID is empty or holds a folder separator (the file
//     must land in shows/), or when a show file of that name already exists (its entries would
//     be wiped by the empty table made in its place);
//  2. makes shows/ when missing ("Cannot create " + folder when that fails);
//  3. appends the show dates record (clubid, show_num, show_date, num_days, day1lab..day4lab,
//     last_date) and leaves it the current record of ShowDates;
//  4. makes the empty show table with the structure of the placeholder Show (CopyStruTo);
//  5. opens it in TzDbf1 exclusively after writing its path to "LastOpenedShow", builds its index
//     (IndexStep_Show, order "name") and goes to the first record;
//  6. sets CurrentShow(): club number and ID, show number, days and day labels.
// REQUIRES: the start-up tables are open; no show is open in TzDbf1.
NewShowResult CreateNewShow(Tdmod& dm, const NewShowInfo& info);

// ---- Open show -----------------------------------------------------------------------------

enum class OpenShowOutcome {
  kOpened,         // the show is open and checked: the entry screen may be prepared
  kRenameFailed,   // nothing opened (reported)
  kNotFound,       // the file is not there: nothing opened or made (reported)
  kIndexFailed,    // the show's index could not be built; the show is closed (reported)
  kUnknownClub,    // the club is not one of the slots; the show is closed (reported)
  kNoShowDates,    // no show dates record: the table stays open, unprepared (reported)
  kBreedMismatch,  // no entry of the club's default breed; the show is closed (reported)
};

struct OpenShowResult {
  OpenShowOutcome outcome = OpenShowOutcome::kRenameFailed;
  QString path;  // the path opened (after the underscore rename)
  QString club_id;
  int club_number = 0;
  int show_number = 0;
  ClubSettings club;  // read once the club is known
};

// Opens the chosen show file, steps 3 to 9 of File Open:
//  1. closes TzDbf1; renames "_" to "-" in the file name (RenameUnderscoresToDashes);
//  2. writes the path to "LastOpenedShow", opens it exclusively, builds its index, order "name",
//     first record;
//  3. finds the club slot of the name's club ID (FindClubSlot over the "ClubInfo" values);
//  4. sets CurrentShow() club number, club ID and show number, reads the club settings;
//  5. finds the show's record in ShowDates (order "shownum", key club ID padded to 6 + show number
//     in 5) and takes its days and day labels into CurrentShow();
//  6. unless the installation serves all breeds (AllBreedObed), a show with records needs one
//     entry not marked deleted whose trimmed breed equals the club's DefaultBreed; the show is
//     left on its first record.
// Engine errors (a file that is not a table) follow the engine's rules.
// REQUIRES: the start-up tables are open.
OpenShowResult OpenShowFile(Tdmod& dm, const QString& chosen_path);

// The first record of the show whose trimmed breed equals the trimmed `breed`, skipping records
// marked deleted, or 0. Reads by record number; the position is left alone.
uint32_t FirstEntryOfBreed(TTzDbf& show, const QString& breed);

// Takes num_days (clamped to 0..4) and the day labels of the current ShowDates record into
// CurrentShow(). Nothing changes when ShowDates stands on no record.
void TakeShowDays(Tdmod& dm);

}  // namespace bw
