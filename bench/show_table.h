// The show entry table (field list and tags shared with the tests) and a generator of
// realistic entries for the benchmarks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "../tests/storage/fake_table.h"
#include "storage/utzcds.h"

namespace bwbench {

// Field descriptors of the show table, taken from the test support so that benchmark tables have
// the same structure the tests check.
inline std::vector<std::string> ShowFields() { return tz::testing::ShowTableFields(); }

// The fifteen tags of a show's index: name, key expression.
inline std::vector<std::pair<std::string, std::string>> ShowTags() {
  return tz::testing::ShowTableTags();
}

// Fills the current (appending) record with entry number i.
inline void FillEntry(TTzDbf& t, int i) {
  // The last name index (i * 13) % 12 equals i % 12, and the first name index (i / 7) % 12
  // advances every seven entries, so i mod 84 fixes the pair. That gives 84 distinct owner names,
  // for example entry 5 is Anne Nguyen. Two names carry non-ASCII letters.
  static const char* kLast[] = {"Smith", "Jones", "Garcia", "Müller", "O'Brien", "Nguyen",
                                "Kowalski", "Johnson", "Brown", "Davis", "Martinez", "Wilson"};
  static const char* kFirst[] = {"Anne", "Bob", "Carla", "Dieter", "Eve", "Frank", "Gwen",
                                 "Hal", "Ines", "José", "Kim", "Lee"};
  static const char* kClass[] = {"Puppy 6-9 Months", "Puppy 9-12 Months", "12-18 Months",
                                 "Novice", "Bred-By-Exhibitor", "American-Bred", "Open",
                                 "Best of Breed", "Veteran"};
  static const char* kSection[] = {"Regular", "Sweepstakes", "Veteran Sweeps", "Junior",
                                   "Obedience", "Rally"};
  // Large enough for every formatted value below; the longest is the ten-character registration.
  char buf[64];
  t.SetFieldText("dog", std::string("Ch Kennel's Fine Dog No ") + std::to_string(i));
  t.SetFieldText("breed", "Labrador Retriever");
  t.SetFieldText("variety", i % 3 == 0 ? "Black" : i % 3 == 1 ? "Yellow" : "Chocolate");
  t.SetFieldText("sex", i % 2 ? "Dog" : "Bitch");
  // Multiplying by 7919 spreads neighbouring entries apart: entry 3 gives 23757, stored as
  // "SR00023757".
  std::snprintf(buf, sizeof buf, "SR%08d", (i * 7919) % 100000000);
  t.SetFieldText("reg", buf);
  t.SetFieldText("kennelclub", "AKC");
  t.SetFieldText("first", kFirst[(i / 7) % 12]);
  t.SetFieldText("last", kLast[(i * 13) % 12]);
  t.SetFieldText("address", std::to_string(100 + i % 900) + " Main Street");
  t.SetFieldText("city", "Springfield");
  t.SetFieldText("state", "IL");
  t.SetFieldText("zip", "62701");
  t.SetFieldText("section", kSection[i % 6]);
  // Consecutive pairs of entries share a class, and the pattern repeats every 18 entries.
  t.SetFieldText("class", kClass[(i / 2) % 9]);
  t.SetFieldText("div", i % 4 == 0 ? "Dogs" : "");
  // Armband numbers stay within 1 to 99999, so they fit five digits; entry 2 gets "75".
  std::snprintf(buf, sizeof buf, "%d", (i * 37) % 99999 + 1);
  t.SetFieldText("arm", buf);
  t.SetFieldText("agent", i % 5 == 0 ? "Pat Handler" : "");
  t.SetFieldText("breeder", "The Breeder");
  t.SetFieldText("sire", "Sire Name");
  t.SetFieldText("dam", "Dam Name");
  // Days stop at 28, so every combination is a valid date in any month, February included.
  t.SetFieldDate("bdate", {2015 + i % 10, 1 + i % 12, 1 + i % 28});
  std::snprintf(buf, sizeof buf, "%03d", (i * 11) % 1000);
  // A three-digit zero-padded key: entry 100 gives (1100 % 1000) = "100".
  t.SetFieldText("srtkey", buf);
  t.SetFieldInt("teamcode", i % 10);
  // Forty catalog groups, "100" through "139".
  t.SetFieldText("cat_group", std::to_string(100 + i % 40));
  t.SetFieldInt("show_num", 12);
  // Uses the same i % 3 as the variety, so key "1" is always Black, "2" Yellow and "3" Chocolate.
  t.SetFieldText("varkey", std::to_string(1 + i % 3));
  t.SetFieldBool("day1", true);
  // Every entry shows on day 1; only even-numbered entries also show on day 2.
  t.SetFieldBool("day2", i % 2 == 0);
}

}  // namespace bwbench
