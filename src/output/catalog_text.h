// The texts of the catalog: the three entry variants, class money lines, score lines, point scale
// lines and the amounts written in them. Pure functions of their inputs, shared by the printed
// catalog and its rich-text preview.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

class TTzDbf;

namespace bw {

// The fields of one entry as the catalog prints them: everything right-trimmed except the
// armband, which is kept as stored; dates already in their text form.
struct EntryFields {
  QString arm;  // as stored (5 characters)
  QString dog, reg, kennelclub, breeder, sire, dam, breed, variety, sex;
  QString first, last, owner2, agent;
  QString jrnum, jfirst, jlast, jaddress, jcity, jstate, jzip;
  QString bdate;    // the date text in the current date format; "  /  /    " when blank
  QString jrbdate;  // likewise
  std::array<bool, 4> days{};
};

// Reads the current record of a show table.
EntryFields ReadEntryFields(const TTzDbf& show);

// The settings that change an entry's text.
struct EntryTextSettings {
  bool print_kennel = false;  // PrintKennel
  QString default_kennel;     // DefaultKennel
  int number_of_varieties = 0;
  bool combined_section = false;  // the printed section is one of the combined sections
  bool all_breed_obed = false;    // preference AllBreedObed
};

enum class EntryVariant { kFull, kBrief, kObed };

// An entry ready to be placed: the armband column, the dog's name and the text after it.
struct EntryLayoutText {
  EntryVariant variant = EntryVariant::kFull;
  QString armband;        // text of the armband column
  QString column_sample;  // measured for the width of the armband column
  int gap_divisor = 8;    // the gap after the armband column is dpiX / gap_divisor
  QString name;           // capitals applied when asked for
  QString text;           // everything after the name
  std::array<bool, 4> days{};
  // Font sizes of the armband (bold), the name and the text; 0: the page's entry font.
  int armband_points = 0, name_points = 0, text_points = 0;
  bool day_columns = true;  // the entered days under the armband on a show of several days
};

// The entry text that follows the dog's name, per variant.
QString FullEntryText(const EntryFields& e, const EntryTextSettings& s);
QString BriefEntryText(const EntryFields& e, const EntryTextSettings& s);
QString ObedEntryText(const EntryFields& e, const EntryTextSettings& s);

// Armband, name and text of an entry. `num_days` decides the obedience armband form.
EntryLayoutText MakeEntryLayout(EntryVariant variant, const EntryFields& e,
                                const EntryTextSettings& s, int num_days, bool caps_names);

// The ring steward's entry of each variant: a "Breed" entry is its armband as stored (Arial 9,
// column "xxx") and the dog's name in regular type starting the text (Arial 9); a "Sweeps"
// entry "(" + armband + ")" and an "Obed" entry "______  " + armband (Arial 10) with the dog's
// name in bold and the text in Arial 10. No day columns.
EntryLayoutText MakeStewardEntryLayout(EntryVariant variant, const EntryFields& e,
                                       const EntryTextSettings& s);

// An amount as "%6.2f": two decimals, right-aligned in 6 characters, with the system's decimal
// separator. Wider amounts come back whole.
QString FormatAmount(double amount);

// The class money line for `count` entries and the prizes of places 1 to 4 ("First,  $" ...).
// Empty for no entries. `day_label` (4 characters as stored) and ":   " lead the line when the
// show has several days.
QString MoneyLineText(int count, const std::array<double, 4>& prizes, int num_days,
                      const QString& day_label);

// The two lines of an obedience score block for `count` entries (count >= 1).
std::array<QString, 2> ScoreLines(int count);

// A point schedule as the catalog prints it.
struct PointSchedule {
  QString division;
  std::array<int, 5> dogs{};
  std::array<int, 5> bitches{};
};
// "Division X Point Scale For Dogs:" and "       n = 1 Pt    n = 2 Pts ...".
std::array<QString, 2> PointScaleLines(const PointSchedule& schedule, bool dogs);

// A text broken into catalog lines: the first piece at most `first_width` characters, the others
// at most `next_width` (Split_AtWidth). A first width below 1 (a name wider than the line) leaves
// the first piece empty and starts the text on the next line.
QStringList BreakEntryText(const QString& text, int first_width, int next_width);

}  // namespace bw
