// Typed access to the settings file gendefs.ini: every section and key the program uses, each
// reader with its own default.
//
// Every function takes the store to use, normally SettingsFile() (each call opens, reads or
// writes and closes the file); tests and batch edits pass an IniDocument. Text readers return
// the value as stored (trimmed by the INI rules) unless they say otherwise.
//
// The "Unknown" convention: most text readers default to kUnknownSetting and callers compare
// with it to learn that a setting was never made. Writers store what they are given, so a value
// read as "Unknown" and written back stays "Unknown".
//
// Writers that store several keys do it in one replacement of the file (IniStore::Update), so a
// failure leaves the file as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "data/ini_file.h"
#include "storage/dates.h"

namespace bw {

inline const QString kUnknownSetting = QStringLiteral("Unknown");

// Club slots offered by the "ClubInfo" section: keys "1" to "10".
inline constexpr int kClubSlotCount = 10;
inline constexpr int kClubIdMaxLength = 6;
// A count key ("NumberOfSections", ...) is believed up to this many items; a larger count can
// only come from a damaged file and would make readers walk through thousands of absent keys.
inline constexpr int kMaxSettingsListLength = 100;

// The settings file of the data folder (DataPaths::SettingsFile()).
IniFile SettingsFile();
// "Club" + n + "-Info", n in decimal without leading zeros.
QString ClubSectionName(int club_number);

// ---- "SecretaryInfo" -----------------------------------------------------------------------

struct SecretaryInfo {
  QString name, address, city, state, zip, phone, email;
  friend bool operator==(const SecretaryInfo&, const SecretaryInfo&) = default;
};
// Each key defaults to "Unknown".
SecretaryInfo ReadSecretaryInfo(const IniStore& ini);
IniWriteResult WriteSecretaryInfo(IniStore& ini, const SecretaryInfo& info);

// ---- "Preferences" -------------------------------------------------------------------------

// Shown by the preferences screen when Line1 reads "Unknown".
inline const QString kDefaultSlipCommentLine =
    QStringLiteral("Any Errors?  Please CONTACT the Show Secretary as soon as possible.");

// Line1, default "Unknown".
QString ReadSlipCommentLine(const IniStore& ini);
// EnterAsTab, PgdnAsSave, AutoCaps, AllBreedObed: default no.
bool ReadEnterAsTab(const IniStore& ini);
bool ReadPgdnAsSave(const IniStore& ini);
bool ReadAutoCaps(const IniStore& ini);
bool ReadAllBreedObed(const IniStore& ini);

// Armbands: the default depends on who asks.
enum class ArmbandsReader {
  kMainWindow,         // "AfterAutomatic"
  kPreferencesScreen,  // "AfterAutomatic"
  kArmbandAssignment,  // "Unknown"
};
QString ReadArmbands(const IniStore& ini, ArmbandsReader reader);

enum class ArmbandStartReader {
  kPreferencesScreen,  // 0
  kArmbandWindow,      // 78
};
int ReadArmbandStart(const IniStore& ini, ArmbandStartReader reader);

// ArmbandDigits: 3, 4 or 5. Absent, not a number, or any other number reads as 3 (the width of
// an armband number; other widths do not fit the armband field).
int ReadArmbandDigits(const IniStore& ini);

enum class ArmbandFormatReader {
  kMainWindow,         // "BlankFilled"
  kPreferencesScreen,  // "BlankFilled"
  kArmbandAssignment,  // "Unknown"
};
QString ReadArmbandFormat(const IniStore& ini, ArmbandFormatReader reader);

// DateFormat, DefaultCountry, SexFormat: default "Unknown".
QString ReadDateFormat(const IniStore& ini);
QString ReadDefaultCountry(const IniStore& ini);
QString ReadSexFormat(const IniStore& ini);

// How armband numbers are given, from the first letter of Armbands (trimmed, upper-cased).
enum class ArmbandMode { kAfterAutomatic, kInputAutomatic, kManual, kOther };
ArmbandMode ArmbandModeOf(const QString& armbands);
// The status text under the armband field: " Later", "As Inputted", " Manually"; empty for
// kOther.
QString ArmbandStatusText(ArmbandMode mode);
// A or U: American, B: British (first letter, trimmed, any case); anything else: no choice.
std::optional<tz::DateFormat> DateFormatOf(const QString& date_format);

// The two sex words offered on entries.
struct SexWords {
  QString male, female;
  friend bool operator==(const SexWords&, const SexWords&) = default;
};
// "Unknown" (any case) gives "Dog"/"Bitch"; otherwise the text before the first "/" and the
// text after it, each trimmed. A value that does not give two words (no "/", an empty side)
// also gives "Dog"/"Bitch": an entry must have something to choose.
SexWords SexWordsOf(const QString& sex_format);

// Everything the General Preferences screen shows and writes, with that screen's defaults.
struct GeneralPreferences {
  SecretaryInfo secretary;
  QString line1 = kUnknownSetting;  // the screen shows kDefaultSlipCommentLine for "Unknown"
  bool enter_as_tab = false;
  bool pgdn_as_save = false;
  bool auto_caps = false;
  QString armbands = QStringLiteral("AfterAutomatic");
  int armband_start = 0;
  int armband_digits = 3;
  QString armband_format = QStringLiteral("BlankFilled");
  QString date_format = kUnknownSetting;
  QString default_country = kUnknownSetting;
  QString sex_format = kUnknownSetting;
  bool all_breed_obed = false;
  friend bool operator==(const GeneralPreferences&, const GeneralPreferences&) = default;
};
GeneralPreferences ReadGeneralPreferences(const IniStore& ini);
// Writes "SecretaryInfo" and every "Preferences" key in one replacement.
IniWriteResult WriteGeneralPreferences(IniStore& ini, const GeneralPreferences& prefs);

// The entry screen's preferences as the main window reads them at every activation.
struct EntryPreferences {
  bool enter_as_tab = false;
  bool pgdn_as_save = false;
  bool auto_caps = false;
  QString armbands;  // trimmed, upper-cased
  ArmbandMode armband_mode = ArmbandMode::kAfterAutomatic;
  QString armband_status;  // ArmbandStatusText(armband_mode)
  int armband_start = 0;   // ArmbandStart: the first number given as input; 0 or less: 101
  QString armband_format;  // trimmed, upper-cased
  int armband_digits = 3;
  QString default_country;                    // trimmed
  std::optional<tz::DateFormat> date_format;  // the choice made, if any
  SexWords sex_words;
  bool all_breed_obed = false;
};
// Reads the preferences and, when DateFormat names a format, makes it the date format of the
// table engine (tz::SetDateFormat); otherwise the date format stays as it was.
EntryPreferences ReadEntryPreferences(const IniStore& ini);

// ---- "ClubInfo" ----------------------------------------------------------------------------

enum class ClubSlotReader {
  kMainWindow,   // "Unknown"
  kClubScreens,  // New Show, Club Defaults, Sweeps Percentages: "Club" + slot
};
// Slot 1 .. kClubSlotCount.
QString ReadClubSlotId(const IniStore& ini, int slot, ClubSlotReader reader);
// All kClubSlotCount slots in order.
QStringList ReadClubSlots(const IniStore& ini, ClubSlotReader reader);
IniWriteResult WriteClubSlotId(IniStore& ini, int slot, const QString& club_id);

// ---- "Club<n>-Info" ------------------------------------------------------------------------

QString ReadClubName(const IniStore& ini, int club);  // "Unknown"

enum class ClubIdReader {
  kShowLogic,           // "Unknown"
  kClubDefaultsScreen,  // "Club" + n, the same as the club's slot default
};
QString ReadClubId(const IniStore& ini, int club, ClubIdReader reader);

QString ReadDefaultBreed(const IniStore& ini, int club);    // "Unknown"
int ReadNumberOfVarieties(const IniStore& ini, int club);   // 0
QString ReadDefaultVariety(const IniStore& ini, int club);  // "Unknown"
QString ReadDefaultSection(const IniStore& ini, int club);  // "Unknown"
QString ReadDefaultKennel(const IniStore& ini, int club);   // "Unknown"

enum class ClubFlag { kPrintKennel, kUsePlaceBorn, kUseAgents, kUseHeight, kUseCallName };
bool ReadClubFlag(const IniStore& ini, int club, ClubFlag flag);  // default no

enum class VarSortReader {
  kClubDefaultsAndCatalogs,  // "Unknown"
  kVarietyKeyLookup,         // empty text
};
// VarSort<i>, i from 1.
QString ReadVarSort(const IniStore& ini, int club, int i, VarSortReader reader);
// VarSort1 .. VarSort<k>, k = NumberOfVarieties (at most kMaxSettingsListLength).
QStringList ReadVarietyOrder(const IniStore& ini, int club, VarSortReader reader);

// Section1 .. Section<m>, m = NumberOfSections (default 0; at most kMaxSettingsListLength);
// a missing Section<i> reads "Unknown". Values trimmed.
QStringList ReadSectionList(const IniStore& ini, int club);
// CombinedSection1 .. CombinedSection<c>, c = NumberOfCombinedSections, likewise.
QStringList ReadCombinedSectionList(const IniStore& ini, int club);

// The sweepstakes amounts of a club (fee in dollars, the rest decimal fractions); default 0.
struct SweepsAmounts {
  double entry_fee = 0;
  double club_percent = 0, class_percent = 0, specials_percent = 0;
  double class_first = 0, class_second = 0, class_third = 0, class_fourth = 0;
  double best_percent = 0, best_opposite_percent = 0, percent3 = 0, percent4 = 0;
  friend bool operator==(const SweepsAmounts&, const SweepsAmounts&) = default;
};
SweepsAmounts ReadSweepsAmounts(const IniStore& ini, int club);
// All twelve keys in one replacement. A value that is not finite is refused and nothing is
// written.
IniWriteResult WriteSweepsAmounts(IniStore& ini, int club, const SweepsAmounts& amounts);

// What the main window keeps of the current club (all texts trimmed).
struct ClubSettings {
  QString club_id;
  QString default_breed;
  int number_of_varieties = 0;
  QString default_variety;
  QString default_section;
  QString default_kennel;
  bool print_kennel = false;
  bool use_place_born = false;
  bool use_agents = false;
  bool use_height = false;
  bool use_call_name = false;
  QStringList sections;  // the entry screen's section list, in order
};
ClubSettings ReadClubSettings(const IniStore& ini, int club);

// One club as the Club Defaults screen edits it.
struct ClubDefaults {
  QString club_name = kUnknownSetting;
  QString club_id;  // read with ClubIdReader::kClubDefaultsScreen
  QString default_breed = kUnknownSetting;
  int number_of_varieties = 0;
  QStringList variety_order;  // VarSort1 .. VarSort<k>
  QString default_variety = kUnknownSetting;
  QStringList sections;           // Section1 .. Section<m>
  QStringList combined_sections;  // CombinedSection1 .. CombinedSection<c>
  QString default_section = kUnknownSetting;
  QString default_kennel = kUnknownSetting;
  bool print_kennel = false;
  bool use_place_born = false;
  bool use_agents = false;
  bool use_height = false;
  bool use_call_name = false;
  friend bool operator==(const ClubDefaults&, const ClubDefaults&) = default;
};
// With the Club Defaults screen's defaults; the variety order has NumberOfVarieties entries
// ("Unknown" for a missing one), the lists as ReadSectionList gives them.
ClubDefaults ReadClubDefaults(const IniStore& ini, int club);

// Which lists the user changed on the Club Defaults screen.
struct ClubDefaultsChanges {
  bool sections = false;           // the ticks of the available sections
  bool breed = false;              // the default breed
  bool combined_sections = false;  // the ticks of the combined sections
};

// Applies one club of the Club Defaults screen in one replacement of the file:
//  - "ClubInfo" slot `club` gets `slot_caption`;
//  - sections changed: every Section<i> key and NumberOfSections go, then the new list and its
//    count are written;
//  - ClubName, ClubID, DefaultBreed, NumberOfVarieties are written;
//  - breed changed: every VarSort<i> key and DefaultVariety go;
//  - NumberOfVarieties above 0 and a variety order given: every VarSort<i> goes and the order
//    is written as VarSort1 ..;
//  - DefaultVariety, DefaultSection, DefaultKennel and the five flags are written;
//  - combined sections changed: as for sections, with CombinedSection<i> and
//    NumberOfCombinedSections.
// Old list keys are removed by name pattern, not by the old count, so no key beyond the new
// count survives even when the file held more keys than its count said.
// REQUIRES: 1 <= club <= kClubSlotCount.
IniWriteResult ApplyClubDefaults(IniStore& ini, int club, const QString& slot_caption,
                                 const ClubDefaults& values, const ClubDefaultsChanges& changes);

// ---- "LastShow", "LastMail" ----------------------------------------------------------------

QString ReadLastOpenedShow(const IniStore& ini);  // "Unknown"
IniWriteResult WriteLastOpenedShow(IniStore& ini, const QString& path);
QString ReadLastProcessedShow(const IniStore& ini);  // "LastShow" key, default "0"
IniWriteResult WriteLastProcessedShow(IniStore& ini, const QString& show_number);
QString ReadLastOpenedMail(const IniStore& ini);  // "Unknown"
IniWriteResult WriteLastOpenedMail(IniStore& ini, const QString& path);

// ---- Show grid columns ---------------------------------------------------------------------

enum class GridAlignment { kLeft, kRight, kCenter };
// First letter C, L or R (any case); anything else is Left.
GridAlignment GridAlignmentOf(const QString& text);
QString GridAlignmentText(GridAlignment alignment);  // "Left", "Right", "Center"

struct GridColumn {
  QString field;
  QString title;
  int width = 1;
  GridAlignment alignment = GridAlignment::kLeft;
  friend bool operator==(const GridColumn&, const GridColumn&) = default;
};
// "TzGrid1[" + index + "]", index from 0.
QString GridColumnKey(int index);
// The saved columns in index order, up to the first index whose field key is absent (reads
// "Unknown"). Empty when none is saved: the grid then uses its default columns. Width default 1,
// alignment default Left, title default "Unknown".
std::vector<GridColumn> ReadGridColumns(const IniStore& ini);
// Replaces the saved columns in one write; keys of columns beyond the new count are removed.
IniWriteResult WriteGridColumns(IniStore& ini, const std::vector<GridColumn>& columns);

}  // namespace bw
