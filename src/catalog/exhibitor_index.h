// The exhibitor index: the show's owners in alphabetical order, each (or each pair of owners)
// with the address and the armbands of all their entries, a short code naming the section of
// each. Printed at the back of the catalog (full page or booklet) or built as rich text for the
// preview, where it can be edited, saved, printed or copied.
//
// The owners are read once (CollectOwners); the printed pages (exhibitor_index_pages.h) and the
// preview text (BuildExhibitorIndexText) are both made from that list.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

namespace bw {

class Tdmod;

// "Format / Style of Output   ": what stands between the names of two initial letters.
enum class LetterSeparation {
  kLetters,    // "-- A --" before the A names
  kBlankLine,  // one blank line
  kNone,
};

// The options of the print and preview screens, with the defaults they show.
struct ExhibitorIndexOptions {
  int start_page = 1;        // "Start with Page Number: "
  bool armbands = true;      // "Include Armband Numbers ?   "
  bool bold_names = true;    // "Bold Owner's Names? " (printed versions only)
  bool caps_names = false;   // "Owner's Name in CAPS ? "
  bool start_right = false;  // booklet "Start Printing on  ": "Right Side"
  bool club_name = false;    // "Print Club Name    "
  bool show_date = false;    // "Print Show Date    "
  bool each_page = false;    // "Print Club Info at the top of?   ": "Each Page"
  LetterSeparation separation = LetterSeparation::kLetters;
};

// The captions of "Format / Style of Output   ", in the order of LetterSeparation.
QStringList LetterSeparationCaptions();

// The owner key: last + ", " + first, then ", " + owner2 when owner2 is not blank (each
// right-trimmed).
QString OwnerKey(const QString& last, const QString& first, const QString& owner2);

// address + "   " + city + ", " + state + "  " + zip, each right-trimmed.
QString AddressText(const QString& address, const QString& city, const QString& state,
                    const QString& zip);

// The code of one entry by the first letter of its section: "Agil 12", "JrShw 12", "Obed 12",
// "Rally 12", "Swps (12)", "Vet Swps (12)", or the armband alone. `arm` is right-trimmed.
QString EntryCode(const QString& section, const QString& arm);

// One owner (or pair of owners) of the index.
struct OwnerBlock {
  QString key;
  QString address;    // of the owner's first entry
  QStringList codes;  // entry codes in walk order, each once

  // "Entries:  " + the codes joined by ", ".
  QString EntriesText() const;
  // The address text, then "   " + the entries text when armbands are included.
  QString BodyText(bool armbands) const;
  // The key as printed: in capitals when asked for.
  QString ShownKey(bool caps) const;
};

// The show's owners: the open show walked in NAMREG order (upper(last + first +
// substr(owner2,1,10) + reg)), records marked deleted skipped, consecutive records of one owner
// key forming one block. The show table's order, record and hide-deleted setting are put back.
// REQUIRES: the show is open in TzDbf1 with its index.
std::vector<OwnerBlock> CollectOwners(Tdmod& dm);

// The heading texts of a run.
struct ExhibitorIndexHeading {
  QString club_name;  // ClubName, trimmed
  QString show_date;  // Get_ShowDateText
};
ExhibitorIndexHeading ReadExhibitorIndexHeading(Tdmod& dm);

inline const QString kExhibitorIndexTitle = QStringLiteral("Exhibitors Index");

// Whether the index puts a letter heading (or blank line) before `key`: its first character
// differs, exactly, from that of `previous` (always for the first block).
bool StartsNewLetter(const QString& key, const QString* previous);

// The preview's rich text into `doc` (cleared first): tab stops at 50 and 200 points; the club
// name and show date lines when chosen (Arial 10 bold, each followed by an empty line), the
// title (Arial 14 bold) and an empty line, then per owner the letter separation and one line in
// Arial 8: key + "   " + address, + "   " + entries when chosen. No pages, no bold names.
void BuildExhibitorIndexText(QTextDocument& doc, const std::vector<OwnerBlock>& owners,
                             const ExhibitorIndexOptions& options,
                             const ExhibitorIndexHeading& heading);

}  // namespace bw
