/*
 * Keeps the dog master and the junior handlers tables in step with entry records. Dog lookups use
 * the regnum tag with a trimmed, uppercased key, while junior lookups use the jrnum tag with a key
 * that is only trimmed. Every write goes through Edit or Append, sets the fields and Posts,
 * cancels when Post is refused, and flushes when asked to. Lookups and writes change the table's
 * order and leave it on the record found or written.
 */
#include "entries/related_updates.h"

#include <string>

namespace bw {

namespace {

// The dog master's REGNUM key is upper(reg); the junior handlers' JRNUM key is jrnum as stored.
std::string DogKey(const QString& number) {
  return number.trimmed().toUpper().toStdString();
}
std::string JuniorKey(const QString& id) {
  return id.trimmed().toStdString();
}

QString Text(const TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldTrim(field));
}

// Copies fields by name. A field missing from either table (FieldNo 0) is skipped, and FieldNo is
// 1-based into Fields(). A date copies as a date only when both sides are date fields; otherwise
// the trimmed text is copied.
void CopyFields(const TTzDbf& from, TTzDbf& to, std::initializer_list<const char*> fields) {
  for (const char* field : fields) {
    if (from.FieldNo(field) == 0 || to.FieldNo(field) == 0) continue;
    const bool date_from = from.Fields()[from.FieldNo(field) - 1].type == 'D';
    const bool date_to = to.Fields()[to.FieldNo(field) - 1].type == 'D';
    if (date_from && date_to)
      to.SetFieldDate(field, from.GetFieldDate(field));
    else
      to.SetFieldText(field, from.GetFieldTrim(field));
  }
}

}  // namespace

// Returns false for a closed table or a blank number, and in that case does not change the order
// or the position.
bool FindDog(TTzDbf& dogs, const QString& reg) {
  if (!dogs.Active() || reg.trimmed().isEmpty()) return false;
  dogs.SetOrderToTag("regnum");
  return dogs.FindExact(DogKey(reg));
}

// Copies the dog and owner details, but not reg, variety or sex, which the entry keeps as they
// are.
void CopyDogIntoEntry(const TTzDbf& dogs, TTzDbf& entry) {
  CopyFields(dogs, entry, {"dog",  "first", "last",       "address", "state",    "country",  "zip",
                           "city", "phone", "email",      "owner2",  "bdate",    "breeder",  "sire",
                           "dam",  "breed", "kennelclub", "height",  "callname", "placeborn"});
}

DogMasterWrite WriteDogMaster(TTzDbf& dogs, const TTzDbf& entry, const DogMasterTarget& target,
                              const tz::Date& today, FlushMode flush) {
  if (!dogs.Active()) return DogMasterWrite::kNotOpen;
  if (Text(entry, "reg").trimmed().isEmpty()) return DogMasterWrite::kNoNumber;
  dogs.SetOrderToTag("regnum");
  // The dog is matched on remembered_reg rather than on the entry's current reg, so an edited
  // number updates the same dog. A dog marked new is always appended, even when its number already
  // exists.
  const bool existing = !target.new_dog && FindDog(dogs, target.remembered_reg);
  if (existing)
    dogs.Edit();
  else
    dogs.Append();
  CopyFields(entry, dogs, {"reg",   "dog",     "variety",  "sex",       "breed",     "bdate",
                           "first", "last",    "owner2",   "address",   "city",      "state",
                           "zip",   "country", "phone",    "email",     "breeder",   "sire",
                           "dam",   "height",  "callname", "placeborn", "kennelclub"});
  dogs.SetFieldDate("modified", today);
  // A refused Post is cancelled, so the master is not left in edit or append state.
  if (!dogs.Post()) {
    dogs.Cancel();
    return DogMasterWrite::kRefused;
  }
  if (flush == FlushMode::kFlushEach) dogs.FlushDbf();
  return existing ? DogMasterWrite::kUpdated : DogMasterWrite::kAppended;
}

// An unknown number appends a record holding only jrnum and always flushes it. A refused Post is
// reported as kNotOpen.
JuniorLookup LookupJunior(TTzDbf& juniors, const QString& jrnum) {
  if (!juniors.Active()) return JuniorLookup::kNotOpen;
  if (jrnum.trimmed().isEmpty()) return JuniorLookup::kBlankId;
  juniors.SetOrderToTag("jrnum");
  if (juniors.FindExact(JuniorKey(jrnum))) return JuniorLookup::kFound;
  juniors.Append();
  juniors.SetFieldText("jrnum", JuniorKey(jrnum));
  if (!juniors.Post()) {
    juniors.Cancel();
    return JuniorLookup::kNotOpen;
  }
  juniors.FlushDbf();
  return JuniorLookup::kAppended;
}

// Reads the j-prefixed fields from whichever table it is given; ReadEntryJunior relies on the
// entry using the same field names.
JuniorDetails ReadJunior(const TTzDbf& juniors) {
  JuniorDetails d;
  d.jrnum = Text(juniors, "jrnum");
  d.birthdate = juniors.GetFieldDate("jrbdate");
  d.first = Text(juniors, "jfirst");
  d.last = Text(juniors, "jlast");
  d.address = Text(juniors, "jaddress");
  d.city = Text(juniors, "jcity");
  d.state = Text(juniors, "jstate");
  d.zip = Text(juniors, "jzip");
  return d;
}

JuniorDetails ReadEntryJunior(const TTzDbf& entry) {
  JuniorDetails d = ReadJunior(entry);
  d.relation = Text(entry, "jrelation");
  return d;
}

namespace {

// Only jrnum is trimmed here; the other texts are written as they are given.
void PutJunior(TTzDbf& table, const JuniorDetails& d) {
  table.SetFieldText("jrnum", d.jrnum.trimmed().toStdString());
  table.SetFieldDate("jrbdate", d.birthdate);
  table.SetFieldText("jfirst", d.first.toStdString());
  table.SetFieldText("jlast", d.last.toStdString());
  table.SetFieldText("jaddress", d.address.toStdString());
  table.SetFieldText("jcity", d.city.toStdString());
  table.SetFieldText("jstate", d.state.toStdString());
  table.SetFieldText("jzip", d.zip.toStdString());
}

}  // namespace

// Edits the matching junior or appends a new one, and returns false when the table is closed, the
// number is blank, or Post is refused.
bool WriteJunior(TTzDbf& juniors, const JuniorDetails& details, FlushMode flush) {
  if (!juniors.Active() || details.jrnum.trimmed().isEmpty()) return false;
  juniors.SetOrderToTag("jrnum");
  if (juniors.FindExact(JuniorKey(details.jrnum)))
    juniors.Edit();
  else
    juniors.Append();
  PutJunior(juniors, details);
  if (!juniors.Post()) {
    juniors.Cancel();
    return false;
  }
  if (flush == FlushMode::kFlushEach) juniors.FlushDbf();
  return true;
}

// Only sets the entry's fields; unlike WriteJunior it calls no Edit, Post or flush.
void WriteJuniorIntoEntry(TTzDbf& entry, const JuniorDetails& details) {
  PutJunior(entry, details);
  entry.SetFieldText("jrelation", details.relation.toStdString());
}

}  // namespace bw
