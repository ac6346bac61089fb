// Armband numbers given in bulk: the numbering of "Add Armband Numbers" (Begin), Clear All and
// the count of entries left without a number. The window (armband_form.h) and
// `benchwick-cli armbands` both run these.
//
// Begin walks the show in its current order and gives each entry the next number. A dog's
// sweepstakes entry (section starting "S" or "V") can take the number of its regular entry
// (section starting "B"); a dog's obedience entries (section starting "O") can share one number;
// numbers can be kept odd for dogs and even for bitches. Sections are told apart by the first
// letter of their trimmed name, without regard to case.
//
// The whole numbering is worked out before anything is written (PlanArmbands), so a start that
// would run past the armband field refuses the run with nothing changed. Then each entry is
// written as the window writes a record (Edit, Post; the show table flushes after every post),
// so a run that is killed part-way leaves whole records, each with its old or its new number.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "data/data_module.h"
#include "data/ini_file.h"
#include "storage/table.h"

namespace bw {

// ---- Texts of the window ---------------------------------------------------------------------

inline const QString kArmbandFormatUnsetMessage = QStringLiteral(
    "You have not selected a Preference for \r\nZero-Filled or Blank-Filled numbers\r\nwhen a "
    "number is not the maximum digits.\r\nDefault will be Blank-Filled");

// "There are " + count + " records that were NOT assigned an armband number.;These could be
// Sweeps entries without Regular Entries or duplicate entries.;Select the Index by Armband #
// and go to TOP to find the records."
QString UnassignedArmbandsMessage(int count);

// ---- Number forms ----------------------------------------------------------------------------

// How numbers shorter than ArmbandDigits are written: blank filled ("  7"), zero filled ("007"),
// or neither (a format preference that is neither: a post then blanks the armband).
enum class ArmbandFill { kBlank, kZero, kNone };
// "B..." blank, "Z..." zero (trimmed, any case); anything else kNone.
ArmbandFill ArmbandFillOf(const QString& format);

// The number right-aligned in `digits` characters, with blanks or zeros (kNone: blanks). A
// number wider than `digits` comes back whole.
QString FilledArmband(int number, ArmbandFill fill, int digits);

// The armband as the window stores it on every post: the stored text read as a whole number
// (0 when empty or no number) in the window's fill; kNone gives a blank armband.
QString ArmbandForPost(const QString& stored, ArmbandFill fill, int digits);

// "Start with Armband #" read leniently: its leading digits (after blanks); anything after
// them is ignored. A field without leading digits, or 0, starts at 1.
int ArmbandStartOf(const QString& typed);

// The text "Start with Armband #" opens with: the ArmbandStart preference when it is set to a
// number of 1 or more, else "101".
QString ArmbandStartPreset(const IniStore& ini);

// The widest armband the show table holds (field arm, 5 characters).
inline constexpr int kArmbandFieldWidth = 5;

// ---- Planning --------------------------------------------------------------------------------

struct ArmbandOptions {
  int start = 101;                         // the first number given (before any odd/even step)
  bool link_sweeps = true;                 // sweepstakes entries take the regular entry's number
  bool link_obedience = true;              // a dog's obedience entries share one number
  bool split_by_sex = false;               // odd numbers for dogs, even for bitches
  ArmbandFill fill = ArmbandFill::kBlank;  // of linked obedience numbers (blank or zero)
  int digits = 3;                          // ArmbandDigits
};

// What the numbering needs of one entry.
struct ArmbandEntry {
  uint32_t recno = 0;
  bool deleted = false;
  QString section;  // right-trimmed
  QString reg;      // right-trimmed
  QString sex;      // as stored
  QString arm;      // right-trimmed
};

struct ArmbandWrite {
  uint32_t recno = 0;
  QString arm;
  friend bool operator==(const ArmbandWrite&, const ArmbandWrite&) = default;
};

// A pair the links were made from: a sweepstakes or repeated obedience entry (the rows of the
// scratch table vswpsarm.dbf: section, reg, recnum).
struct ArmbandLink {
  QString section;
  QString reg;
  uint32_t recno = 0;
};

struct ArmbandPlan {
  std::vector<ArmbandWrite> writes;  // in the order they are made
  std::vector<ArmbandLink> links;    // sweepstakes entries, then repeated obedience entries
  int last_number = 0;               // the last number given (start - 1 when none)
  int widest = 0;                    // characters of the widest armband written
};

// The numbering of Begin. `walk`: the entries in the current order (deleted ones are skipped);
// `by_record`: every entry of the show in record order (for the sweepstakes links).
//  - Sweepstakes ("S", "V") when linking: no number of their own. A regular entry ("B") gives
//    its number, as plain digits, to the dog's first sweepstakes entry in record order (a later
//    regular entry of the same dog gives it again, so the last one stands); a dog's second
//    sweepstakes entry stays blank.
//  - Obedience ("O") when linking: the dog's first obedience entry in walk order takes the next
//    number in the fill and digits of `options`, and every later obedience entry of the dog
//    takes the same text (one number for a dog however many obedience classes it enters).
//  - Everything else, and sweepstakes or obedience without linking: the next number as plain
//    digits.
// The next number is the last one + 1, raised by one more when splitting by sex and its parity
// does not suit the entry's sex ("B..." even, "D..." odd, first letter in capitals; other sexes
// take it as it is).
// An entry of the walk that ends without a number is blanked (written last) when it held one:
// a number left from an earlier run could be one this run gives to another dog, and the report
// of entries without a number would miss it.
ArmbandPlan PlanArmbands(const std::vector<ArmbandEntry>& walk,
                         const std::vector<ArmbandEntry>& by_record, const ArmbandOptions& options);

// ---- Reading the show ------------------------------------------------------------------------

// The records the table's navigation reaches from its first record, in its current order
// (hidden and filtered records left out). Leaves the table on its first record.
// REQUIRES: the show is open and browsing.
std::vector<uint32_t> RecordsInOrder(TTzDbf& show);

// The entry fields of every record, in record order (read by record number; position kept).
std::vector<ArmbandEntry> ReadArmbandEntries(TTzDbf& show);

// Entries not marked deleted whose trimmed armband is blank (all records, by record number).
int CountUnassignedArmbands(TTzDbf& show);

// ---- Running ---------------------------------------------------------------------------------

// Bulk writes of many records (Begin, Clear All, Confirm Sort Keys): each record is still
// written whole by its own Post, but the table is flushed to disk (the engine's FlushDbf, which
// syncs the file and its index) every kBulkFlushEvery records and at the end instead of after
// every post. A run that is killed leaves whole records; one cut by a power failure loses at
// most the unflushed records' new values, and the run can be made again.
inline constexpr uint32_t kBulkFlushEvery = 250;

class BulkWrites {
 public:
  // Suspends the table's after-post flush until Finish or destruction.
  explicit BulkWrites(TTzDbf& table);
  ~BulkWrites();
  BulkWrites(const BulkWrites&) = delete;
  BulkWrites& operator=(const BulkWrites&) = delete;
  // After each record written.
  void Written();
  // Flushes and gives the table back its after-post flush.
  void Finish();

 private:
  TTzDbf& table_;
  std::function<void(TTzDbf&)> after_post_;
  uint32_t unflushed_ = 0;
  bool finished_ = false;
};

struct ArmbandRunResult {
  bool ok = false;
  QString error;         // when not ok: why nothing (or not everything) was written
  uint32_t written = 0;  // records written
  int last_number = 0;   // the last number given
  int unassigned = 0;    // entries left without a number (after a run that finished)
};

// Called after each record is written: (records written, records to write).
using ArmbandProgress = std::function<void(uint32_t written, uint32_t total)>;

// Begin and Clear All on the open show (Tdmod::TzDbf1) with the scratch table of the links
// (pgmdata/vswpsarm.dbf), which stays open until the assigner goes.
class ArmbandAssigner {
 public:
  // REQUIRES: dm outlives the assigner.
  explicit ArmbandAssigner(Tdmod& dm);
  ~ArmbandAssigner();
  ArmbandAssigner(const ArmbandAssigner&) = delete;
  ArmbandAssigner& operator=(const ArmbandAssigner&) = delete;

  // Numbers the show in its current order (see PlanArmbands); when linking, the scratch table is
  // emptied and filled with the links first. Then goes to the first entry, rebuilds the show's
  // index and counts the entries left without a number. Refused, with nothing written, when a
  // number would not fit the armband field.
  // REQUIRES: the show is open and browsing.
  ArmbandRunResult Begin(const ArmbandOptions& options, const ArmbandProgress& progress = {});

  // Every entry the current order reaches, from the first, gets a blank armband (deleted ones
  // too while they are shown); then the table goes to its first entry. Returns the records
  // written (those whose armband was not blank already).
  // REQUIRES: the show is open and browsing.
  uint32_t ClearAll();

  // The scratch table of the last Begin that linked (closed when never used).
  TTzDbf& Scratch() { return scratch_; }

 private:
  bool FillScratch(const std::vector<ArmbandLink>& links);

  Tdmod& dm_;
  TTzDbf scratch_{"SwpsArm"};
};

}  // namespace bw
