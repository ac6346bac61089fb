/*
 * Fills a fresh data folder with an invented two-day show for one breed with three varieties. It
 * writes settings for club slot 1, sweepstakes amounts and the secretary, a show-dates record,
 * judges and their class assignments, dog and junior-handler master records, and a new show table
 * with one record per entry. BuildEntries turns each dog into its breed, sweepstakes, obedience,
 * rally and junior entries; ClassCodes gives each entry its sort key and catalog group from the
 * installed classes; AssignArmbands numbers them. GenerateDemoData runs every check before writing
 * anything and ends by setting the last opened show, which lets a later run tell a finished demo
 * from one cut short.
 */
#include "data/demo_data.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <set>

#include "data/paths.h"
#include "data/settings.h"
#include "storage/code_page.h"

namespace bw {

namespace {

// ---- The people and dogs of the demo show (all invented) -----------------------------------

struct Owner {
  const char* first;
  const char* last;
  const char* owner2;
  const char* address;
  const char* city;
  const char* state;
  const char* zip;
  const char* phone;
  const char* email;
};

// Dogs and juniors refer to owners by index, so reordering this table changes who owns which dog.
const Owner kOwners[] = {
    {"Margaret", "Ellison", "", "1418 Birchwood Lane", "Cedar Falls", "IA", "50613",
     "(319) 555-0142", "m.ellison@example.com"},
    {"Robert", "Haskins", "Linda Haskins", "77 Quarry Road", "Lancaster", "PA", "17601",
     "(717) 555-0177", "quarryhill@example.com"},
    {"Janet", "Okafor", "", "2290 Meadowlark Drive", "Boulder", "CO", "80301", "(303) 555-0190",
     "janet.okafor@example.net"},
    {"Thomas", "Brandt", "", "56 Harbor View Court", "Annapolis", "MD", "21401", "(410) 555-0156",
     "harborlight@example.org"},
    {"Susan", "Whitcombe", "", "903 Elm Street", "Northfield", "MN", "55057", "(507) 555-0113",
     "northwind.dachs@example.com"},
    {"Diane", "Castillo", "", "4120 Saguaro Trail", "Tucson", "AZ", "85718", "(520) 555-0168",
     "dcastillo@example.com"},
    {"Peter", "Lindqvist", "Carol Lindqvist", "18 Old Mill Road", "Woodstock", "VT", "05091",
     "(802) 555-0121", "millbrook@example.net"},
    {
        "Karen",
        "Mitchell",
        "",
        "611 Magnolia Avenue",
        "Savannah",
        "GA",
        "31401",
        "(912) 555-0185",
        "",
    },
    {"Gregory", "Sato", "", "2475 Pinecrest Way", "Olympia", "WA", "98502", "(360) 555-0139",
     "gsato@example.com"},
    {"Barbara", "Kowalski", "", "39 Lakeshore Boulevard", "Traverse City", "MI", "49684",
     "(231) 555-0104", "bkowalski@example.org"},
    {"Helen", "Rourke", "", "725 Chestnut Hill Road", "Lexington", "KY", "40502", "(859) 555-0162",
     "chestnuthill@example.com"},
    {"Michael", "Dunn", "Angela Dunn", "1502 Prairie Rose Lane", "Wichita", "KS", "67226",
     "(316) 555-0198", "prairierose@example.net"},
};

// The order matches the enum below and is the order the breeds check expects in variety_1 to
// variety_3.
const char* const kVarieties[] = {"Longhaired", "Smooth", "Wirehaired"};
enum { kLong, kSmooth, kWire };

// variety indexes kVarieties and the rows of kSires and kDams; owner indexes kOwners.
struct DemoDog {
  const char* call;
  const char* name;
  char sex;  // 'D' or 'B'
  int variety;
  const char* breed_class;  // nullptr: no regular entry (an obedience or rally dog)
  const char* breed_div;
  int age_months;  // at the first show day
  int owner;
  bool sweeps;  // also entered in the (veteran) sweepstakes class of its age
  // The obedience and rally pairs default to null; a dog gets an obedience or rally entry only
  // when its class is set.
  const char* obed_class = nullptr;
  const char* obed_div = nullptr;
  const char* rally_class = nullptr;
  const char* rally_div = nullptr;
};

// Dogs are referred to by index: kJuniors names its dog by index, and the index also decides
// single-day showing, sire, dam, breeder, birth-date offset and registration. Reordering changes
// all of these.
const DemoDog kDogs[] = {
    {"Penny", "Foxhollow's Copper Penny", 'B', kSmooth, "Puppy", "6 to 9 Months", 7, 0, true},
    {"Rusty", "Foxhollow's Red Sky At Morning", 'D', kSmooth, "Puppy", "9 to 12 Months", 10, 0,
     true},
    {"Tucker", "Quarryhill Tuckered Out", 'D', kWire, "Puppy", "6 to 9 Months", 8, 1, true},
    {"Bramble", "Quarryhill Bramble Rose", 'B', kWire, "12 to 18 Months", "", 14, 1, true},
    {"Maple", "Meadowlark Maple Leaf Rag", 'B', kLong, "Puppy", "9 to 12 Months", 11, 2, true},
    {"Finn", "Meadowlark Finnegan's Wake", 'D', kLong, "12 to 18 Months", "", 16, 2, true},
    {"Skipper", "Harborlight Skipper's Choice", 'D', kSmooth, "Novice", "", 26, 3, false},
    {"Coral", "Harborlight Coral Reef", 'B', kSmooth, "Bred by Exhibitor", "", 30, 3, false},
    {"Blizzard", "Northwind Blizzard Warning", 'D', kWire, "Bred by Exhibitor", "", 28, 4, false},
    {"Aurora", "Northwind Aurora Borealis", 'B', kWire, "Open", "", 40, 4, false, "Beginner Novice",
     "A"},
    {"Sunny", "Desert Sun Sunday Best", 'B', kLong, "American-Bred", "", 33, 5, false},
    {"Ocho", "Desert Sun Ocotillo Bloom", 'D', kLong, "Open", "", 45, 5, false, nullptr, nullptr,
     "Rally Novice", "B"},
    {"Miller", "Millbrook Grist For The Mill", 'D', kSmooth, "Open", "", 38, 6, false, nullptr,
     nullptr, "Rally Novice", "A"},
    {"Willow", "Millbrook Weeping Willow", 'B', kSmooth, "Open", "", 50, 6, false, "Open", "B"},
    {"Dixie", "Magnolia Sweet Tea And Sympathy", 'B', kLong, "Bred by Exhibitor", "", 27, 7, false},
    {"Beau", "Magnolia Southern Gentleman", 'D', kLong, "Open", "", 42, 7, false, nullptr, nullptr,
     "Rally Advanced", "B"},
    {"Cedar", "Pinecrest Cedar Shake", 'D', kWire, "Open", "", 36, 8, false, "Utility", "B"},
    {"Juniper", "Pinecrest Juniper Berry", 'B', kWire, "Novice", "", 20, 8, false},
    {"Skip", "Lakeshore Skipping Stones", 'D', kSmooth, "American-Bred", "", 31, 9, false},
    {"Dune", "Lakeshore Sleeping Bear Dune", 'B', kSmooth, "Open", "", 44, 9, false, nullptr,
     nullptr, "Rally Novice", "A"},
    {"Bourbon", "GCH Chestnut Hill Bourbon Trail", 'D', kLong, "Best of Breed", "", 52, 10, false},
    {"Clover", "CH Chestnut Hill Four Leaf Clover", 'B', kLong, "Best of Breed", "", 48, 10, false},
    {"Wheat", "CH Prairie Rose Winter Wheat", 'B', kWire, "Best of Breed", "", 55, 11, false},
    {"Bison", "GCH Prairie Rose Thundering Herd", 'D', kWire, "Best of Breed", "", 60, 11, false},
    {"Duchess", "CH Foxhollow Duchess Of Windsor", 'B', kSmooth, "Veteran", "7 to 9 Years", 98, 0,
     true},
    {"Baron", "CH Harborlight Baron Von Whiskers", 'D', kSmooth, "Veteran", "9 Years and Over", 121,
     3, true},
    {"Gus", "CH Northwind Gusty Gale", 'D', kWire, "Veteran", "7 to 9 Years", 90, 4, true},
    {"Pepper", "Quarryhill Salt And Pepper", 'B', kWire, "Open", "", 34, 1, false, "Novice", "A"},
    {"Biscuit", "Meadowlark Buttermilk Biscuit", 'B', kLong, nullptr, nullptr, 64, 2, false,
     "Novice", "B", "Rally Excellent", "B"},
    {"Scout", "Millbrook Boy Scout", 'D', kSmooth, nullptr, nullptr, 70, 6, false, "Open", "A",
     "Rally Intermediate", ""},
    {"Luna", "Pinecrest Bella Luna", 'B', kWire, "Puppy", "9 to 12 Months", 10, 8, true},
    {"Rocket", "Lakeshore Rocket Man", 'D', kSmooth, "12 to 18 Months", "", 13, 9, true},
    {"Biscay", "Harborlight Bay Of Biscay", 'D', kSmooth, "Puppy", "6 to 9 Months", 7, 3, true},
    {"Squall", "Northwind Snow Squall", 'B', kWire, "12 to 18 Months", "", 17, 4, true},
};

// Sires and dams by variety.
const char* const kSires[3][2] = {
    {"GCH Starlight's Moonlit Sonata", "CH Willowmere Cassius"},
    {"GCH Redbank Rolling Thunder", "CH Sandcastle Lighthouse Keeper"},
    {"GCH Briarpatch Bristlecone", "CH Tanglewood Scruffy Duke"},
};
// Laid out like kSires: one row per variety, two choices per row.
const char* const kDams[3][2] = {
    {"CH Rosewood Velvet Dreams", "Amberlea Honey Bee"},
    {"CH Sandcastle Sea Glass", "Redbank Ruby Slippers"},
    {"CH Briarpatch Heather Hill", "Tanglewood Thistledown"},
};
const char* const kOtherBreeders[] = {"Joan & Walter Pryce", "Evelyn Marsh", "Dr. Samuel Ortiz"};

struct DemoJunior {
  const char* jrnum;
  const char* first;
  const char* last;
  int owner;  // lives with this owner
  const char* relation;
  int age_years;
  int dog;  // index in kDogs
  const char* cls;
  const char* div;
};

// The dog field indexes kDogs; for example, the first junior handles dog 14.
const DemoJunior kJuniors[] = {
    {"JH1042287", "Emily", "Mitchell", 7, "Daughter", 13, 14, "Open", "Intermediate"},
    {"JH1051130", "Ryan", "Haskins", 1, "Son", 10, 27, "Novice", "Junior"},
    {"JH0988412", "Sofia", "Castillo", 5, "Granddaughter", 16, 10, "Open", "Senior"},
    {"JH0960075", "Liam", "Dunn", 11, "Son", 17, 22, "Master", ""},
};

struct DemoJudge {
  const char* first;
  const char* last;
  const char* address;
  const char* city;
  const char* state;
  const char* zip;
  const char* notes;
};

// Order matters: the assignment loop gives index 0 the breed classes of day 1, index 1 those of
// day 2, index 2 sweepstakes and juniors, and index 3 obedience and rally.
const DemoJudge kJudges[] = {
    {"Eleanor", "Vance", "12 Ridgeview Terrace", "Asheville", "NC", "28801", "Breed, day 1"},
    {"Harold", "Pemberton", "840 Willow Bend", "Fredericksburg", "TX", "78624", "Breed, day 2"},
    {"Louise", "Tanaka", "3 Orchard Row", "Hood River", "OR", "97031",
     "Sweepstakes and Junior Showmanship"},
    {"Frank", "Delgado", "219 Canyon Road", "Santa Fe", "NM", "87501", "Obedience and Rally"},
};

// ---- Entries ---------------------------------------------------------------------------------

struct Entry {
  int dog = 0;
  // -1 for entries without a junior handler; otherwise an index into kJuniors.
  int junior = -1;
  QString section, cls, div;
  bool day1 = false, day2 = false;
  // srtkey, cat_group and varkey are filled in by GenerateDemoData, and arm by AssignArmbands.
  QString srtkey, cat_group, varkey, arm;
};

// A null pointer gives an empty string, which the null class fields of DemoDog rely on.
QString Q(const char* s) {
  return QString::fromUtf8(s ? s : "");
}
std::string S(const QString& s) {
  return s.toStdString();
}

// Like Tdmod::PeekText, but trimmed right, so the values compare directly with the constants
// above.
QString Peek(TTzDbf& t, const char* field, uint32_t recno) {
  const int n = t.FieldNo(field);
  if (n == 0) return {};
  return Tdmod::TrimRight(
      QString::fromStdString(tz::FromCodePage(t.Peek(n, recno), t.ExprCodePage())));
}

// Example: a day in month 3 of year Y, 14 months back, gives total Y*12+2-14, i.e. month 1 of year
// Y-1. The day is capped at 28 so every month is valid, and then extra_days more are taken off.
tz::Date MonthsBefore(const tz::Date& day, int months, int extra_days) {
  const int total = day.year * 12 + (day.month - 1) - months;
  const tz::Date d{total / 12, total % 12 + 1, std::min(day.day, 28)};
  return tz::FromDayNumber(tz::ToDayNumber(d) - extra_days);
}

// A negative count goes back in time.
tz::Date DaysAfter(const tz::Date& day, long days) {
  return tz::FromDayNumber(tz::ToDayNumber(day) + days);
}

// The sweepstakes class of an age, or none.
bool SweepsClassFor(int age_months, QString* section, QString* cls, QString* div) {
  struct Band {
    int from, to;
    const char *section, *cls, *div;
  };
  // Ages are in months, inclusive at both ends. Ages 18 to 83 fall in no band and get no
  // sweepstakes entry; age 14, for example, gives Junior, 12 to 15 Months.
  static const Band kBands[] = {
      {6, 8, "Sweepstakes", "Puppy", "6 to 9 Months"},
      {9, 11, "Sweepstakes", "Puppy", "9 to 12 Months"},
      {12, 14, "Sweepstakes", "Junior", "12 to 15 Months"},
      {15, 17, "Sweepstakes", "Junior", "15 to 18 Months"},
      {84, 107, "Veteran Sweeps", "Veteran", "7 to 9 Years"},
      {108, 131, "Veteran Sweeps", "Veteran", "9 to 11 Years"},
      {132, 999, "Veteran Sweeps", "Veteran", "11 Years and Over"},
  };
  for (const Band& b : kBands) {
    if (age_months < b.from || age_months > b.to) continue;
    *section = Q(b.section);
    *cls = Q(b.cls);
    *div = Q(b.div);
    return true;
  }
  return false;
}

Entry MakeEntry(int dog, int junior, const QString& section, const QString& cls, const QString& div,
                bool day1, bool day2) {
  Entry e;
  e.dog = dog;
  e.junior = junior;
  e.section = section;
  e.cls = cls;
  e.div = div;
  e.day1 = day1;
  e.day2 = day2;
  return e;
}

// For each dog, the entries are added in this order: breed, sweepstakes, obedience, rally, junior.
std::vector<Entry> BuildEntries() {
  std::vector<Entry> entries;
  for (int i = 0; i < static_cast<int>(std::size(kDogs)); ++i) {
    const DemoDog& d = kDogs[i];
    // Most dogs show both days; a few only on the Saturday.
    const bool both_days = i % 4 != 3;
    // Breed entries show on day 1 always, and on day 2 unless the dog's index is 3, 7, 11 and so
    // on. Sweepstakes and junior entries are day 1 only; obedience and rally are day 2 only.
    if (d.breed_class)
      entries.push_back(MakeEntry(i, -1, QStringLiteral("Breed"), Q(d.breed_class), Q(d.breed_div),
                                  true, both_days));
    QString section, cls, div;
    if (d.sweeps && SweepsClassFor(d.age_months, &section, &cls, &div))
      entries.push_back(MakeEntry(i, -1, section, cls, div, true, false));
    if (d.obed_class)
      entries.push_back(MakeEntry(i, -1, QStringLiteral("Obedience"), Q(d.obed_class),
                                  Q(d.obed_div), false, true));
    if (d.rally_class)
      entries.push_back(
          MakeEntry(i, -1, QStringLiteral("Rally"), Q(d.rally_class), Q(d.rally_div), false, true));
    // A junior entry is added for each junior who handles this dog; the dog keeps its own entries
    // as well.
    for (int j = 0; j < static_cast<int>(std::size(kJuniors)); ++j) {
      if (kJuniors[j].dog != i) continue;
      entries.push_back(MakeEntry(i, j, QStringLiteral("Junior"), Q(kJuniors[j].cls),
                                  Q(kJuniors[j].div), true, false));
    }
  }
  return entries;
}

// Sort key and catalog group from the installed classes: section, class and division, then the
// record of the entry's sex letter when the class is divided by sex.
bool ClassCodes(TTzDbf& classes, const Entry& e, QChar sex_letter, QString* srtkey,
                QString* group) {
  // first is the first record matching section, class and division. chosen is the first of those
  // with a blank sex or the entry's letter, falling back to first. In an Open class split into D
  // and B records, a bitch takes the B record.
  uint32_t first = 0, chosen = 0;
  for (uint32_t r = 1; r <= classes.RecordCount(); ++r) {
    if (Peek(classes, "section", r) != e.section || Peek(classes, "classname", r) != e.cls ||
        Peek(classes, "div_desc", r) != e.div)
      continue;
    if (first == 0) first = r;
    const QString sex = Peek(classes, "sex", r);
    if (sex.isEmpty() || sex == QString(sex_letter)) {
      chosen = r;
      break;
    }
  }
  if (chosen == 0) chosen = first;
  if (chosen == 0) return false;
  *srtkey = Peek(classes, "srtkey", chosen);
  *group = Peek(classes, "cat_group", chosen);
  return true;
}

QString SexWord(char sex) {
  return sex == 'D' ? QStringLiteral("Dog") : QStringLiteral("Bitch");
}

// Regular, junior, obedience and rally entries are numbered in catalog order (variety key, sort
// key); a sweepstakes entry wears its dog's regular armband, or a number of its own when the dog
// has no regular entry.
void AssignArmbands(std::vector<Entry>& entries) {
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The key is varkey and srtkey joined. The stable sort keeps BuildEntries order among entries in
  // the same class.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return entries[a].varkey + entries[a].srtkey < entries[b].varkey + entries[b].srtkey;
  });
  auto is_sweeps = [](const Entry& e) {
    // Of the demo's sections, only "Sweepstakes" and "Veteran Sweeps" start with S or V.
    return e.section.startsWith(u'S') || e.section.startsWith(u'V');
  };
  int next = 101;
  std::map<int, QString> regular;  // dog -> armband of its regular entry
  for (size_t i : order) {
    Entry& e = entries[i];
    if (is_sweeps(e)) continue;
    e.arm = QString::number(next++);
    // emplace keeps the first armband stored for a dog; each dog has at most one breed entry
    // anyway.
    if (e.section == u"Breed") regular.emplace(e.dog, e.arm);
  }
  for (size_t i : order) {
    Entry& e = entries[i];
    if (!is_sweeps(e)) continue;
    auto it = regular.find(e.dog);
    // Sweepstakes entries of dogs without a breed entry get numbers after all other armbands.
    e.arm = it != regular.end() ? it->second : QString::number(next++);
  }
}

void PutOwner(TTzDbf& t, const Owner& o, bool with_owner2) {
  t.SetFieldText("first", o.first);
  t.SetFieldText("last", o.last);
  if (with_owner2) t.SetFieldText("owner2", o.owner2);
  t.SetFieldText("address", o.address);
  t.SetFieldText("city", o.city);
  t.SetFieldText("state", o.state);
  t.SetFieldText("zip", o.zip);
  t.SetFieldText("country", "USA");
  t.SetFieldText("phone", o.phone);
  t.SetFieldText("email", o.email);
}

QString Breeder(int dog_index, const DemoDog& d) {
  const Owner& o = kOwners[d.owner];
  if (d.breed_class && QByteArray(d.breed_class) == "Bred by Exhibitor")
    return Q(o.first) + u' ' + Q(o.last);  // the class requires the owner to be the breeder
  if (dog_index % 3 == 0)
    return Q(kOtherBreeders[dog_index % static_cast<int>(std::size(kOtherBreeders))]);
  return Q(o.first) + u' ' + Q(o.last);
}

QString Registration(int dog_index) {
  // Eight zero-padded digits after the prefix; the step of 137 keeps each dog's number distinct,
  // and it serves as the dog's key when a run resumes.
  return QStringLiteral("HP%1").arg(40215300 + dog_index * 137, 8, 10, QLatin1Char('0'));
}

tz::Date BirthDate(const DemoOptions& options, int dog_index) {
  // The extra 3 to 19 days (3 + index % 17) keep birthdays from all landing on the same day.
  return MonthsBefore(options.first_day, kDogs[dog_index].age_months, 3 + dog_index % 17);
}

void WriteDog(TTzDbf& t, const DemoOptions& options, int i) {
  const DemoDog& d = kDogs[i];
  t.SetFieldText("dog", d.name);
  t.SetFieldText("breed", "Dachshund");
  t.SetFieldText("variety", kVarieties[d.variety]);
  t.SetFieldText("sex", S(SexWord(d.sex)));
  t.SetFieldText("reg", S(Registration(i)));
  t.SetFieldText("kennelclub", "AKC");
  PutOwner(t, kOwners[d.owner], true);
  t.SetFieldText("breeder", S(Breeder(i, d)));
  // The sire is chosen by index parity and the dam by (i / 2) % 2, both from the dog's variety
  // row.
  t.SetFieldText("sire", kSires[d.variety][i % 2]);
  t.SetFieldText("dam", kDams[d.variety][(i / 2) % 2]);
  t.SetFieldDate("bdate", BirthDate(options, i));
  t.SetFieldText("placeborn", "USA");
  t.SetFieldText("callname", d.call);
}

}  // namespace

QString ShowFileName(const QString& club_id, int show_number, const tz::Date& first_day) {
  QString date = QString::fromStdString(tz::FormatDate(first_day));
  date.replace(u'/', u'-');
  // Example: club "XYZ", show 3 gives "XYZ-00003-" plus the formatted first day with slashes
  // turned into dashes, then ".dbf".
  return club_id + u'-' + Tdmod::Zero_Fill(show_number, 5) + u'-' + date + QStringLiteral(".dbf");
}

DemoResult GenerateDemoData(Tdmod& dm, const DemoOptions& options) {
  DemoResult result;
  // fail returns the result with the error set; ok stays false.
  auto fail = [&](const QString& why) {
    result.error = why;
    return result;
  };
  TTzDbf& classes = dm.ShowClasses();
  TTzDbf& dates = dm.ShowDates();
  if (!classes.Active() || !dates.Active() || !dm.Dogs().Active() || !dm.Judges().Active() ||
      !dm.Juniors().Active() || !dm.Show().Active())
    return fail(QStringLiteral("The data folder's tables are not open."));

  // ---- Checks: nothing is written unless all of them pass.
  IniFile ini = SettingsFile();
  const QString slot = ReadClubSlotId(ini, 1, ClubSlotReader::kMainWindow);
  const QString file_name = ShowFileName(options.club_id, options.show_number, options.first_day);
  const QString show_path = Tdmod::DataFile(DataFolder::kShows, file_name);
  // A run that was cut short (killed, disk full) left club 1 set up as the demo club but never
  // got to its last step, naming the demo show the last opened one: this run finishes it. Every
  // step below finds what an earlier run made instead of adding it twice, and the show table
  // is made afresh.
  const bool resuming = slot.compare(options.club_id, Qt::CaseInsensitive) == 0;
  // A demo that already finished (club matches, show file exists and is the last opened show) is
  // refused rather than redone.
  if (resuming && QFileInfo::exists(show_path) &&
      ReadLastOpenedShow(ini).compare(show_path, Qt::CaseInsensitive) == 0)
    return fail(
        QStringLiteral("The demo needs a fresh data folder: the demo show is already set up (") +
        show_path + u')');
  if (slot != kUnknownSetting && !resuming)
    return fail(QStringLiteral("The demo needs a fresh data folder: club 1 is already set up (") +
                slot + u')');
  // Matches the club id case-insensitively and the show number as a number, so padding in the
  // stored fields does not matter.
  auto same_show = [&](TTzDbf& t, uint32_t r) {
    return Peek(t, "clubid", r).trimmed().compare(options.club_id, Qt::CaseInsensitive) == 0 &&
           Peek(t, "show_num", r).trimmed().toInt() == options.show_number;
  };
  bool dates_done = false;
  // Any show-dates record of the demo club stops the run, unless the run is resuming and the
  // record is this show. In that case the dates count as already written.
  for (uint32_t r = 1; r <= dates.RecordCount(); ++r) {
    if (Peek(dates, "clubid", r).trimmed().compare(options.club_id, Qt::CaseInsensitive) != 0)
      continue;
    if (!resuming || !same_show(dates, r))
      return fail(QStringLiteral("The demo needs a fresh data folder: club ") + options.club_id +
                  QStringLiteral(" already has shows."));
    dates_done = true;
  }
  if (QFileInfo::exists(show_path) && !resuming)
    return fail(QStringLiteral("The demo needs a fresh data folder: ") + show_path +
                QStringLiteral(" exists."));
  TTzDbf& breeds = dm.Breeds();
  bool breed_found = false;
  // The breed must have num_var 3 and the three varieties in kVarieties order. A breeds table
  // without num_var counts as lacking the breed.
  if (breeds.Active() && breeds.FieldNo("num_var") > 0) {
    for (uint32_t r = 1; r <= breeds.RecordCount() && !breed_found; ++r) {
      if (Peek(breeds, "breed_name", r) != u"Dachshund") continue;
      breed_found = Peek(breeds, "num_var", r).trimmed() == u"3" &&
                    Peek(breeds, "variety_1", r) == QLatin1String(kVarieties[0]) &&
                    Peek(breeds, "variety_2", r) == QLatin1String(kVarieties[1]) &&
                    Peek(breeds, "variety_3", r) == QLatin1String(kVarieties[2]);
    }
  }
  if (!breed_found)
    return fail(QStringLiteral("The breeds table lacks the starter Dachshund varieties."));

  // Kept in enum order, so variety_order[kSmooth] is "Smooth" and variety + 1 is the dog's varkey
  // digit.
  const QStringList variety_order = {QLatin1String(kVarieties[kLong]),
                                     QLatin1String(kVarieties[kSmooth]),
                                     QLatin1String(kVarieties[kWire])};
  const QStringList sections = {QStringLiteral("Breed"),          QStringLiteral("Sweepstakes"),
                                QStringLiteral("Veteran Sweeps"), QStringLiteral("Junior"),
                                QStringLiteral("Obedience"),      QStringLiteral("Rally")};
  const QStringList combined = {QStringLiteral("Junior"), QStringLiteral("Obedience"),
                                QStringLiteral("Rally")};

  std::vector<Entry> entries = BuildEntries();
  for (Entry& e : entries) {
    const DemoDog& d = kDogs[e.dog];
    // Every entry must find its class before anything is written; the first missing one aborts the
    // run and is named in the error.
    if (!ClassCodes(classes, e, QChar::fromLatin1(d.sex), &e.srtkey, &e.cat_group))
      return fail(QStringLiteral("The classes table has no class ") + e.section + u'/' + e.cls +
                  u'/' + e.div);
    // Combined sections get "9", so they sort after varieties "1" to "3" in catalog and armband
    // order.
    e.varkey = combined.contains(e.section) ? QStringLiteral("9") : QString::number(d.variety + 1);
  }
  AssignArmbands(entries);

  // ---- Settings.
  ClubDefaults club;
  club.club_name = options.club_name;
  club.club_id = options.club_id;
  club.default_breed = QStringLiteral("Dachshund");
  club.number_of_varieties = static_cast<int>(variety_order.size());
  club.variety_order = variety_order;
  club.default_variety = variety_order[kSmooth];
  club.sections = sections;
  club.combined_sections = combined;
  club.default_section = QStringLiteral("Breed");
  club.default_kennel = QStringLiteral("AKC");
  club.use_call_name = true;
  const ClubDefaultsChanges all{true, true, true};
  if (auto w = ApplyClubDefaults(ini, 1, options.club_id, club, all); !w)
    return fail(QStringLiteral("Could not write the settings: ") + w.error);
  SweepsAmounts sweeps;
  // The shares each add up to 1: club 0.25, class 0.5 and specials 0.25; class places 0.4, 0.3,
  // 0.2 and 0.1; best 0.4, opposite 0.2 and percent3 0.4.
  sweeps.entry_fee = 25;
  sweeps.club_percent = 0.25;
  sweeps.class_percent = 0.5;
  sweeps.specials_percent = 0.25;
  sweeps.class_first = 0.4;
  sweeps.class_second = 0.3;
  sweeps.class_third = 0.2;
  sweeps.class_fourth = 0.1;
  // Best in sweepstakes, best of opposite sex and the best of each sex (the footers' %1 .. %3).
  sweeps.best_percent = 0.4;
  sweeps.best_opposite_percent = 0.2;
  sweeps.percent3 = 0.4;
  if (auto w = WriteSweepsAmounts(ini, 1, sweeps); !w)
    return fail(QStringLiteral("Could not write the settings: ") + w.error);
  SecretaryInfo secretary{QStringLiteral("Patricia Holloway"),
                          QStringLiteral("48 Sycamore Street"),
                          QStringLiteral("Ames"),
                          QStringLiteral("IA"),
                          QStringLiteral("50010"),
                          QStringLiteral("(515) 555-0107"),
                          QStringLiteral("secretary@example.org")};
  if (auto w = WriteSecretaryInfo(ini, secretary); !w)
    return fail(QStringLiteral("Could not write the settings: ") + w.error);

  // ---- Show dates: a two-day show.
  const tz::Date last_day = DaysAfter(options.first_day, 1);
  // Skipped when a resuming run already found this show's dates record.
  if (!dates_done) {
    dates.Append();
    dates.SetFieldText("clubid", S(options.club_id));
    dates.SetFieldInt("show_num", options.show_number);
    dates.SetFieldDate("show_date", options.first_day);
    dates.SetFieldInt("num_days", 2);
    dates.SetFieldText("day1lab", S(Tdmod::WeekdayAbbrev(options.first_day)));
    dates.SetFieldText("day2lab", S(Tdmod::WeekdayAbbrev(last_day)));
    dates.SetFieldDate("last_date", last_day);
    dates.Post();
  }

  // ---- Judges and their assignments.
  TTzDbf& judges = dm.Judges();
  int next_judge = 1;
  // New judges are numbered from the highest existing number plus one, or from 1 for an empty
  // table; existing numbers 1 to 4 make the first new judge 5.
  for (uint32_t r = 1; r <= judges.RecordCount(); ++r)
    next_judge = std::max(next_judge, Peek(judges, "judge_num", r).trimmed().toInt() + 1);
  int judge_num[std::size(kJudges)] = {};
  for (int j = 0; j < static_cast<int>(std::size(kJudges)); ++j) {
    const DemoJudge& jd = kJudges[j];
    // Only when resuming, a judge with the same first and last name is reused instead of being
    // added again.
    for (uint32_t r = 1; resuming && r <= judges.RecordCount() && !judge_num[j]; ++r)
      if (Peek(judges, "first", r).trimmed() == QLatin1String(jd.first) &&
          Peek(judges, "last", r).trimmed() == QLatin1String(jd.last))
        judge_num[j] = Peek(judges, "judge_num", r).trimmed().toInt();
    if (judge_num[j]) continue;
    judge_num[j] = next_judge++;
    judges.Append();
    judges.SetFieldInt("judge_num", judge_num[j]);
    judges.SetFieldText("first", jd.first);
    judges.SetFieldText("last", jd.last);
    judges.SetFieldText("address", jd.address);
    judges.SetFieldText("city", jd.city);
    judges.SetFieldText("state", jd.state);
    judges.SetFieldText("zip", jd.zip);
    judges.SetFieldText("country", "USA");
    judges.SetFieldText("notes", jd.notes);
    judges.Post();
  }
  // When the assignments table cannot be opened, no assignments are written and the run goes on.
  if (dm.Open_JudgeAssignments()) {
    TTzDbf& assign = dm.ShwJudges();
    // Assignments an earlier run made go; the full set is written again.
    for (uint32_t r = 1; resuming && r <= assign.RecordCount(); ++r) {
      assign.Go(r);
      if (!assign.Deleted() && same_show(assign, r)) assign.Delete();
    }
    std::set<std::pair<int, QString>> done;  // (day, sort key)
    for (const Entry& e : entries) {
      for (int day = 1; day <= 2; ++day) {
        // The done set allows one assignment per day and sort key, so dogs entered in the same
        // class share it.
        if (!(day == 1 ? e.day1 : e.day2) || !done.insert({day, e.srtkey}).second) continue;
        // Breed: one judge a day; sweepstakes and juniors: one judge; performance: another.
        int judge = 3;
        // These are indices into kJudges: 0 and 1 for breed on days 1 and 2, 2 for sweepstakes,
        // veteran sweeps and juniors, and 3 by default for obedience and rally.
        if (e.section == u"Breed")
          judge = day == 1 ? 0 : 1;
        else if (e.section != u"Obedience" && e.section != u"Rally")
          judge = 2;
        const DemoDog& d = kDogs[e.dog];
        // Junior, obedience and rally classes and Brace and Team classes are not split by sex. The
        // sex letter comes from the dog of the entry that first claimed this day and sort key.
        const bool by_sex = e.section != u"Junior" && e.section != u"Obedience" &&
                            e.section != u"Rally" && e.cls != u"Brace" && e.cls != u"Team";
        assign.Append();
        assign.SetFieldText("clubid", S(options.club_id));
        assign.SetFieldInt("show_num", options.show_number);
        assign.SetFieldInt("day_num", day);
        assign.SetFieldInt("judge_num", judge_num[judge]);
        assign.SetFieldText("section", S(e.section));
        assign.SetFieldText("classname", S(e.cls));
        assign.SetFieldText("div_desc", S(e.div));
        if (by_sex) {
          assign.SetFieldText("sex", std::string(1, d.sex));
          assign.SetFieldText("sex_desc", d.sex == 'D' ? "Dogs" : "Bitches");
        }
        assign.SetFieldText("srtkey", S(e.srtkey));
        assign.Post();
      }
    }
  }

  // ---- Dog master and junior handlers.
  const tz::Date entered = DaysAfter(options.first_day, -30);
  // The scan runs only when resuming; a fresh run returns false at once, so every record is
  // appended.
  auto has = [&](TTzDbf& t, const char* field, const QString& value) {
    for (uint32_t r = 1; resuming && r <= t.RecordCount(); ++r)
      if (Peek(t, field, r).trimmed() == value.trimmed()) return true;
    return false;
  };
  for (int i = 0; i < static_cast<int>(std::size(kDogs)); ++i) {
    TTzDbf& dogs = dm.Dogs();
    // Dogs are found again by registration number, juniors by junior number.
    if (has(dogs, "reg", Registration(i))) continue;
    dogs.Append();
    WriteDog(dogs, options, i);
    dogs.SetFieldDate("modified", entered);
    dogs.Post();
  }
  for (const DemoJunior& j : kJuniors) {
    const Owner& o = kOwners[j.owner];
    TTzDbf& juniors = dm.Juniors();
    if (has(juniors, "jrnum", QLatin1String(j.jrnum))) continue;
    juniors.Append();
    juniors.SetFieldText("jrnum", j.jrnum);
    // A 13-year-old gets a birth date 158 months and 9 more days before the first day.
    juniors.SetFieldDate("jrbdate", MonthsBefore(options.first_day, j.age_years * 12 + 2, 9));
    juniors.SetFieldText("jfirst", j.first);
    juniors.SetFieldText("jlast", j.last);
    juniors.SetFieldText("jaddress", o.address);
    juniors.SetFieldText("jcity", o.city);
    juniors.SetFieldText("jst", o.state);
    // Both junior state fields receive the owner's state.
    juniors.SetFieldText("jstate", o.state);
    juniors.SetFieldText("jzip", o.zip);
    juniors.SetFieldText("jcountry", "USA");
    juniors.Post();
  }

  // ---- The show table, made from the placeholder's structure as New Show does (afresh when
  // an earlier run left part of it).
  if (resuming) {
    // Removes the partial show file and the .MDX file with the same base name beside it.
    QFile::remove(show_path);
    QFile::remove(QFileInfo(show_path).path() + u'/' + QFileInfo(show_path).completeBaseName() +
                  QStringLiteral(".MDX"));
  }
  // The new file takes its structure from the placeholder show table held by Show().
  dm.Show().CopyStruTo(S(show_path));
  TTzDbf& show = dm.TzDbf1();
  show.Close();
  show.SetDbfFileName(S(show_path));
  show.SetExclusive(true);
  // TzDbf1 is repointed at the new file and opened exclusive. A failure here leaves the other
  // tables written, and a later run resumes.
  if (!show.Open()) return fail(QStringLiteral("Could not create ") + show_path);
  dm.IndexStep_Show();
  for (size_t n = 0; n < entries.size(); ++n) {
    const Entry& e = entries[n];
    show.Append();
    WriteDog(show, options, e.dog);
    show.SetFieldText("section", S(e.section));
    show.SetFieldText("class", S(e.cls));
    show.SetFieldText("div", S(e.div));
    show.SetFieldText("arm", S(e.arm));
    show.SetFieldText("srtkey", S(e.srtkey));
    show.SetFieldInt("teamcode", 0);
    show.SetFieldText("cat_group", S(e.cat_group));
    show.SetFieldInt("show_num", options.show_number);
    show.SetFieldText("varkey", S(e.varkey));
    show.SetFieldBool("day1", e.day1);
    show.SetFieldBool("day2", e.day2);
    // Every fifth entry (0, 5, 10 and so on) is marked prepaid.
    show.SetFieldBool("prepaidcat", n % 5 == 0);
    if (e.junior >= 0) {
      const DemoJunior& j = kJuniors[e.junior];
      const Owner& o = kOwners[j.owner];
      show.SetFieldText("jrnum", j.jrnum);
      show.SetFieldDate("jrbdate", MonthsBefore(options.first_day, j.age_years * 12 + 2, 9));
      show.SetFieldText("jfirst", j.first);
      show.SetFieldText("jlast", j.last);
      show.SetFieldText("jaddress", o.address);
      show.SetFieldText("jcity", o.city);
      show.SetFieldText("jstate", o.state);
      show.SetFieldText("jzip", o.zip);
      show.SetFieldText("jrelation", j.relation);
    }
    // Owner index 7 is the one with an empty e-mail in kOwners, so that owner's breed entries
    // carry a mail note and are marked for printing.
    if (kDogs[e.dog].owner == 7 && e.section == u"Breed") {
      show.SetFieldText("note", "No e-mail: please mail the confirmation");
      show.SetFieldBool("printit", true);
    }
    show.Post();
  }
  show.Close();
  result.entries = static_cast<int>(entries.size());
  result.show_path = show_path;

  // This is the last write. Once the last opened show names the demo show, a later run sees the
  // demo as finished and refuses it.
  if (auto w = dm.Set_LastOpenedShow(show_path); !w)
    return fail(QStringLiteral("The demo show was made, but LastOpenedShow could not be set: ") +
                w.error);
  result.ok = true;
  return result;
}

}  // namespace bw
