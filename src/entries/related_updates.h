// What an entry save teaches the club-wide tables: the dog master (Dogs, one record per
// registration number) and the junior handlers (Juniors, one record per junior handler ID). The
// entry screen reads both to fill new entries and writes them back here.
//
// Registration numbers and junior IDs are matched whole (the search key padded to the key's
// width), never by their first characters: "AB1" must not find, and then overwrite, the record
// of "AB100". A blank number is never looked up.
//
// Every write is followed by FlushDbf of the table written, so a program that ends without
// closing its tables still leaves the record and its count on disk; a bulk writer (the import)
// may pass kDeferFlush and flush once when it is done.
#pragma once

#include <QString>

#include "storage/dates.h"
#include "storage/table.h"

namespace bw {

// ---- Dog master ------------------------------------------------------------------------------

// Positions `dogs` (order REGNUM) on the record of `reg` (trimmed, in capitals) and returns true;
// false, position undefined, when there is none or `reg` is blank.
// REQUIRES: dogs is open with its REGNUM tag.
bool FindDog(TTzDbf& dogs, const QString& reg);

// Copies into the entry's record buffer the dog master fields an entry takes from a known dog:
// dog, first, last, address, state, country, zip, city, phone, email, owner2, bdate, breeder,
// sire, dam, breed, kennelclub, height, callname and placeborn (sex and variety are the screen's
// choice lists, set from the dog by the caller).
// REQUIRES: entry is being added or edited; dogs stands on the dog.
void CopyDogIntoEntry(const TTzDbf& dogs, TTzDbf& entry);

// Which dog master record a save writes.
struct DogMasterTarget {
  bool new_dog = false;    // the number was not in the dog master when it was looked up
  QString remembered_reg;  // the dog master key the entry came from
};

// Whether a write flushes the table at once (the entry screen) or leaves it to the caller.
enum class FlushMode { kFlushEach, kDeferFlush };

enum class DogMasterWrite {
  kUpdated,   // the record of the remembered number was rewritten
  kAppended,  // a new record was added
  kNoNumber,  // nothing written: the entry has no registration number to keep a dog under
  kNotOpen,   // nothing written: the dog master is not open
  kRefused,   // the engine refused the write (a lock); nothing written
};

// Writes the entry's dog into the dog master: a new record when target.new_dog is set;
// otherwise the record of the remembered number (a new record when none has it). The record
// gets reg, dog, variety, sex, breed, bdate, first, last, owner2, address, city, state, zip,
// country, phone, email, breeder, sire, dam, height, callname, placeborn and kennelclub from the
// entry, and `today` as modified. Because the record is found by the remembered number and then
// takes the entry's current one, editing an entry's number renames its dog master record.
// An entry whose registration number is blank writes nothing (kNoNumber): such a record could
// never be found again, and every later save would add another.
// Leaves `dogs` in order REGNUM on the record written.
DogMasterWrite WriteDogMaster(TTzDbf& dogs, const TTzDbf& entry, const DogMasterTarget& target,
                              const tz::Date& today, FlushMode flush = FlushMode::kFlushEach);

// ---- Junior handlers -------------------------------------------------------------------------

// The junior handler fields the entry screen's junior panel shows and writes.
struct JuniorDetails {
  QString jrnum;
  tz::Date birthdate;
  QString first, last, address, city, state, zip;
  QString relation;  // kept on the entry only
  friend bool operator==(const JuniorDetails&, const JuniorDetails&) = default;
};

enum class JuniorLookup {
  kFound,     // juniors stands on the handler's record
  kAppended,  // a record holding only the ID was added; juniors stands on it
  kBlankId,   // nothing done
  kNotOpen,   // nothing done
};

// Looks the trimmed ID up in order JRNUM; an unknown ID is added at once as a
// record holding only that ID (it stays even when the panel is then cancelled).
JuniorLookup LookupJunior(TTzDbf& juniors, const QString& jrnum);

// The handler fields of the record `juniors` stands on (relation empty).
JuniorDetails ReadJunior(const TTzDbf& juniors);
// The junior fields of an entry's record buffer, relation included.
JuniorDetails ReadEntryJunior(const TTzDbf& entry);

// Writes jrnum, jrbdate, jfirst, jlast, jaddress, jcity, jstate and jzip into the handler's
// record, found by the ID (added when missing, as LookupJunior does), and posts it; jst and
// jcountry are left as they are. False when nothing could be written (blank ID, table not open,
// write refused).
bool WriteJunior(TTzDbf& juniors, const JuniorDetails& details,
                 FlushMode flush = FlushMode::kFlushEach);

// Puts the same fields and jrelation into the entry's record buffer (written by the entry's
// save).
// REQUIRES: entry is being added or edited.
void WriteJuniorIntoEntry(TTzDbf& entry, const JuniorDetails& details);

}  // namespace bw
