// The catalog's shared vocabulary: the section kinds, the print options of the catalog screens
// with the defaults they show, and what the catalog reads of the club and the show when a screen
// opens.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace bw {

class Tdmod;

// How a section prints, from the first sections record of its name: "full" is a breed catalog,
// "brief" a sweepstakes catalog with money, "with_score" an obedience catalog with score lines.
enum class SectionKind { kNone, kBreed, kSweeps, kObed };

// The options of the catalog screens. Spacing values are numbers of lines.
struct CatalogOptions {
  int start_page = 1;            // "Start with Page Number: "
  bool no_page_numbers = false;  // "Do NOT print Page Numbers"
  bool start_right = false;      // booklet "Start Printing on  ": "Right Side"
  bool page_break = false;       // "Page Break AFTER each Catalog Group"
  int group_lines = 1;           // "Number of Blank Lines Between Catalog Groups"
  int class_lines = 1;           // "Individual Classes"
  int footer_lines = 1;          // "Footer Lines"
  int entry_lines = 0;           // "Each Entry"; the step before an entry is this + 1
  bool club_name = false;        // "Print Club Name    "
  bool show_date = false;        // "Print Show Date    "
  bool each_page = false;        // "Print Club Info at the top of?   ": "Each Page"
  bool bold_names = true;        // "Dog's Name in Bold Font ?  "
  bool caps_names = false;       // "Dog's Name in CAPS ?  "
};

// Spacing fields accept 0 to this many lines: a larger step than a page holds could only print
// entries off the paper.
inline constexpr int kMaxSpacingLines = 20;

// The club and show facts the catalog reads when its screen opens (and again for each run).
struct CatalogShowInfo {
  int club_number = 1;
  QString club_name;  // ClubName, trimmed
  QString club_id;    // ClubID, trimmed
  int number_of_varieties = 0;
  QStringList variety_names;  // VarSort1 .. VarSort<n>, "Unknown" for a missing one
  QStringList sections;       // Section1 .. Section<m>
  QStringList combined_sections;
  QString default_breed;
  QString default_kennel;
  bool print_kennel = false;
  bool all_breed_obed = false;
  int num_days = 1;                   // 1 to 4
  std::array<QString, 4> day_labels;  // 4 characters as stored
  QString show_date_text;             // Get_ShowDateText

  // Right-trimmed label of day 1..4.
  QString DayLabel(int day) const;
  // "VarSort" + n of the club, right-trimmed; "Unknown" when absent.
  QString VarietyName(int n) const;
  // The section (compared right-trimmed, exactly) is one of the combined sections.
  bool IsCombined(const QString& section) const;
  // Variety mode: two or more varieties and a section that is not combined.
  bool VarietyMode(const QString& section) const;
};

// Reads the current club's settings and the days of the show dates record that is current
// (falling back on the open show's state when ShowDates stands on no record). Days are limited to
// 1..4.
CatalogShowInfo ReadCatalogShowInfo(Tdmod& dm);

// Whether the catalog screens may open: the club's ClubName and the secretary's Name are both
// set. When not, shows "Enter Club Info and Secretary Info under Options first" and returns false.
bool CatalogMayOpen(Tdmod& dm);

// The kind of a section: the flags of the first sections record (deleted ones included) whose
// right-trimmed name equals the right-trimmed `section`; full, brief and with_score tested in
// that order. kNone without a record or a flag.
SectionKind SectionKindOf(Tdmod& dm, const QString& section);

// Whether the first sections record (deleted ones included) whose name matches `section` in
// capitals, blanks trimmed, has the flag of `kind` set ("full", "brief" or "with_score"), whatever
// its other flags say. False without a record.
bool SectionHasFormat(Tdmod& dm, const QString& section, SectionKind kind);

}  // namespace bw
