// What an exhibitor's confirmation says, without windows: the settings it reads, one entry's
// own fields, everything gathered about the dog across the show, and the two forms built from
// them (the slip's lines and the rich-text confirmation with its e-mail).
//
// Texts are taken right-trimmed from the show table, except the armband number, which keeps its
// five characters. Dates are in the table engine's date format (tz::FormatDate).
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <unordered_map>

#include "data/settings.h"
#include "storage/table.h"

class QTextDocument;

namespace bw {

class Tdmod;
class TMAPIMail;

// ---- Messages ----
inline const QString kSlipsNeedSettingsMessage =
    QStringLiteral("Enter Club Info and/or Secretary Info under Tools first");
inline const QString kViewNeedsSettingsMessage =
    QStringLiteral("Enter Club Info and Secretary Info under Options first");
inline const QString kNoSecretaryEmailMessage =
    QStringLiteral("You need to fill-in your information under Task\\Defaults before you can send");
inline const QString kNoOwnerEmailMessage =
    QStringLiteral("There is NO Owner Email Address for this record - aborting");

// The closing line under the entries when "Line1" was never set: the slip's wording has two
// blanks before "as soon", the text's one.
inline const QString kSlipDefaultLine1 =
    QStringLiteral("Any Errors?  Please CONTACT the Show Secretary  as soon as possible.");
inline const QString kTextDefaultLine1 =
    QStringLiteral("Any Errors?  Please CONTACT the Show Secretary as soon as possible.");

// A slip has room for six class lines.
inline constexpr int kSlipClassLines = 6;

// Settings and show facts both forms read when their window opens.
struct ConfirmationSettings {
  QString club_name = kUnknownSetting;  // ClubName of the current club, as stored
  QString show_dates;                   // the show's date text
  int num_days = 1;
  std::array<QString, 4> day_labels;  // day1lab .. day4lab of the show's dates record
  SecretaryInfo secretary;            // each "Unknown" when never set
  QString line1 = kUnknownSetting;    // "Line1" as stored
  bool print_kennel = false;
  QString default_kennel;  // trimmed
  bool use_place_born = false;
};
// From the settings file, the current club of `dm` and the current show dates record.
ConfirmationSettings ReadConfirmationSettings(Tdmod& dm);
// Both windows need the club name and the secretary's name.
bool ConfirmationMayOpen(const ConfirmationSettings& settings);

// "Classes Entered and Armband #:" (fewer than two days) or
// "Classes Entered, Armband # and Days Entered:" for the slip; the text's heading uses "&" and
// ends in two blanks.
QString SlipEntriesHeading(int num_days);
QString TextEntriesHeading(int num_days);

// The fields of one entry the confirmation shows (its current record).
struct EntryFacts {
  QString dog, sex, bdate, variety, reg, kennelclub, sire, dam, breeder, placeborn, agent;
  QString first, last, owner2, address, city, state, zip, country, email;
};
EntryFacts ReadEntryFacts(const TTzDbf& show);

struct JuniorFacts {
  QString jrnum, jrbdate, jfirst, jlast, jaddress, jcity, jstate, jzip, jrelation;
};

// Everything the show holds about one dog: its entries not marked deleted whose right-trimmed
// registration equals the dog's, in record-number order.
struct DogEntries {
  int count = 0;
  // Per entry: section + " - " + class + " " + division, five blanks, the armband (five
  // characters), five blanks, the days text.
  QStringList class_lines;
  std::optional<JuniorFacts> junior;  // from the last entry with a junior handler number
  QStringList printed_notes;          // non-blank notes of entries whose note is to be printed
  bool any_printit = false;
  QString last_printit_note;  // the note of the last entry whose note is to be printed
  bool any_prepaid = false;
};

// The days text of one entry: for each day entered, its label, three blanks after days 1 to 3;
// empty for a show of fewer than two days.
QString DaysText(const std::array<bool, 4>& days, const ConfirmationSettings& settings);

// Gathers every dog of the show in one pass by record number (the table's position and order
// are not touched). Keys are the right-trimmed registrations.
std::unordered_map<QString, DogEntries> GatherAllDogs(TTzDbf& show,
                                                      const ConfirmationSettings& settings);
// The same for one dog.
DogEntries GatherDog(TTzDbf& show, const QString& reg, const ConfirmationSettings& settings);

// ---- The slip ----

// Texts of one slip, one per design element (exhibitor_slips.h draws them).
struct SlipTexts {
  QString club, dates, dog_line, reg_line, breeder_line, agent_line, prepaid_line;
  std::optional<QString> note;  // hidden when none
  QString heading;
  std::array<QString, kSlipClassLines> class_lines;
  QString owner_name;
  std::optional<std::array<QString, 5>> junior_lines;
  QString correction_line, secretary_line;
  int hidden_classes = 0;  // entries beyond what the slip has room for
};
// `show_prepaid`: some entry of the show has a pre-paid catalog.
SlipTexts MakeSlipTexts(const EntryFacts& entry, const DogEntries& dog,
                        const ConfirmationSettings& settings, bool show_prepaid);

// ---- The text confirmation ----

// The confirmation's lines, each with its style (the first two Arial 10 bold, the rest Arial 8
// with tab stops at 15 and 250 points).
QStringList ConfirmationLines(const EntryFacts& entry, const DogEntries& dog,
                              const ConfirmationSettings& settings);
// The same lines in a document with those fonts and tab stops.
void BuildConfirmationDocument(const QStringList& lines, QTextDocument& doc);
// The document of the show's current entry.
void BuildCurrentConfirmation(Tdmod& dm, const ConfirmationSettings& settings, QTextDocument& doc);

// Fills `mail` with the confirmation e-mail of `entry`: subject, body (each line right-trimmed,
// ended by CR LF), the secretary as sender, the owner as recipient ("First Last<address>") and
// the compose window. Returns the message to show instead when it may not be sent (no secretary
// e-mail, no owner e-mail); empty when `mail` is ready.
QString PrepareConfirmationMail(const EntryFacts& entry, const ConfirmationSettings& settings,
                                const QStringList& text_lines, TMAPIMail& mail);

}  // namespace bw
