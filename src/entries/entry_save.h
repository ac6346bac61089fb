// What Save does to an entry, without widgets: the checks in the order the entry screen makes
// them, and the codes written on the record (sort key, catalog group, variety key, armband given
// on input). The entry screen calls these with the choices on its lists; anything that adds
// entries (an import, tests) calls the same.
#pragma once

#include <QString>

#include <array>
#include <optional>

#include "data/settings.h"
#include "data/sort_keys.h"
#include "storage/table.h"

namespace bw {

class Tdmod;

// The choices made on the entry's lists. An empty optional: nothing chosen.
struct EntryChoices {
  std::optional<QString> sex;
  std::optional<QString> section;
  std::optional<QString> class_name;
  QString division;
  bool variety_in_use = false;  // the club's variety list applies to this show
  QString variety;
  bool use_place_born = false;
  QString place_born;
  // The sex words offered: a class coded D/B is found for either word of any pair.
  SexWords sex_words{QStringLiteral("Dog"), QStringLiteral("Bitch")};
  // Where the club's variety order is read; nullptr: the settings file. A bulk writer passes a
  // copy read once rather than reading the file for every entry.
  const IniStore* settings = nullptr;
};

// The field a failed check puts the focus on.
enum class EntryField { kNone, kSex, kVariety, kSection, kClass, kDivision, kDays };

struct EntryCheck {
  QString message;  // empty: the entry may be saved
  EntryField focus = EntryField::kNone;
  SortKeyResult codes;  // when the checks passed
  bool Ok() const { return message.isEmpty(); }
};

// The checks of Save, in order: a sex, a section and a class chosen; a variety chosen when the
// variety list is in use and the section is not one whose varieties are combined (a blank
// variety gets variety key "0", which no catalog group lists); a class record for the section,
// class, division (and sex, Get_SortKey with the sex words) so that the entry gets a sort key;
// at least one day entered on the record.
EntryCheck CheckEntryForSave(Tdmod& dm, const TTzDbf& show, const EntryChoices& choices);
// The same checks with the days entered given (day 1 to 4), for an entry not yet on a record.
EntryCheck CheckEntryForSave(Tdmod& dm, const std::array<bool, 4>& days,
                             const EntryChoices& choices);

// Writes the choices and their codes on the record being edited: the armband when armbands are
// numbered as input and none is typed (InputArmband from armband_start), sort key, show number,
// section, class, division, variety and variety key (when the variety list is in use), sex, place
// born (when the club uses it) and catalog group. Does not post. REQUIRES: show is being edited;
// codes from a CheckEntryForSave that passed.
void FillEntryCodes(Tdmod& dm, TTzDbf& show, const EntryChoices& choices,
                    const SortKeyResult& codes, ArmbandMode armband_mode, bool adding,
                    int armband_start = 0);

}  // namespace bw
