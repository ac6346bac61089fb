// The show entry table as tests and benches see it: its field list, its fifteen tags and a
// generator of realistic entries. The one definition; the data module's own catalog is checked
// against it by the start-up tests.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "storage/table.h"

namespace tz::testing {

// The show entry table's field list, for tests and benches of show expressions.
inline std::vector<std::string> ShowTableFields() {
  // Each string gives a field name, a one-letter type (C, D, N or L), a width and a fourth number
  // that is 0 in every entry. The two D fields both have width 8 and every L field has width 1.
  return {"dog, C, 60, 0",       "breed, C, 32, 0",     "variety, C, 40, 0",   "sex, C, 6, 0",
          "reg, C, 12, 0",       "kennelclub, C, 5, 0", "first, C, 25, 0",     "last, C, 20, 0",
          "owner2, C, 50, 0",    "address, C, 30, 0",   "city, C, 20, 0",      "state, C, 12, 0",
          "zip, C, 10, 0",       "country, C, 20, 0",   "phone, C, 14, 0",     "email, C, 60, 0",
          "section, C, 15, 0",   "class, C, 25, 0",     "div, C, 25, 0",       "arm, C, 5, 0",
          "agent, C, 50, 0",     "breeder, C, 60, 0",   "sire, C, 60, 0",      "dam, C, 60, 0",
          "bdate, D, 8, 0",      "placeborn, C, 7, 0",  "jrnum, C, 12, 0",     "jrbdate, D, 8, 0",
          "jfirst, C, 25, 0",    "jlast, C, 20, 0",     "jaddress, C, 30, 0",  "jcity, C, 20, 0",
          "jstate, C, 12, 0",    "jzip, C, 10, 0",      "jrelation, C, 20, 0", "srtkey, C, 3, 0",
          "teamcode, N, 1, 0",   "height, C, 5, 0",     "callname, C, 15, 0",  "cat_group, C, 3, 0",
          "show_num, N, 5, 0",   "varkey, C, 1, 0",     "note, C, 80, 0",      "printit, L, 1, 0",
          "prepaidcat, L, 1, 0", "day1, L, 1, 0",       "day2, L, 1, 0",       "day3, L, 1, 0",
          "day4, L, 1, 0"};
}

// The 15 key expressions of the show table's tags, in build order.
inline std::vector<std::pair<std::string, std::string>> ShowTableTags() {
  // Each pair is a tag name and its key expression. Every field these expressions name is in the
  // list above. REGNUM and AGENTREG also append str(recno(),5), so their keys depend on a record's
  // position as well as on its data.
  return {{"NAME", "upper(last + first)"},
          {"REGNUM", "upper(reg)+str(recno(),5)"},
          {"NAMREG", "upper(last + first +substr(owner2,1,10) + reg)"},
          {"ARMBAND", "str(val(arm),5,0)"},
          {"SRTKEY", "srtkey+str(teamcode,1)"},
          {"SRTKEYSEX", "srtkey+str(teamcode,1)+sex"},
          {"VARSRTSEX", "varkey+srtkey+str(teamcode,1)+sex"},
          {"SRTKEYNAM", "srtkey+upper(last - first)"},
          {"SRTKEYARM", "srtkey + arm"},
          {"GROUPKEY", "cat_group"},
          {"VARSRTKEY", "varkey + srtkey + arm"},
          {"BREEDNAME", "breed + varkey"},
          {"NAMADDR", "last+first+address"},
          {"CLASSNAM", "upper(class+div)"},
          {"AGENTREG", "upper(agent+reg)+str(recno(),5)"}};
}

}  // namespace tz::testing

namespace bwbench {

// The bwbench names forward to tz::testing, so benches and tests build from one field list and one
// tag list.
inline std::vector<std::string> ShowFields() {
  return tz::testing::ShowTableFields();
}
inline std::vector<std::pair<std::string, std::string>> ShowTags() {
  return tz::testing::ShowTableTags();
}

// Fills the current (appending) record with entry number i.
inline void FillEntry(TTzDbf& t, int i) {
  // The names include non-ASCII letters and an apostrophe, so the upper() keys get more than plain
  // ASCII.
  static const char* kLast[] = {"Smith",    "Jones",   "Garcia", "Müller", "O'Brien",  "Nguyen",
                                "Kowalski", "Johnson", "Brown",  "Davis",  "Martinez", "Wilson"};
  static const char* kFirst[] = {"Anne", "Bob", "Carla", "Dieter", "Eve", "Frank",
                                 "Gwen", "Hal", "Ines",  "José",   "Kim", "Lee"};
  static const char* kClass[] = {"Puppy 6-9 Months",
                                 "Puppy 9-12 Months",
                                 "12-18 Months",
                                 "Novice",
                                 "Bred-By-Exhibitor",
                                 "American-Bred",
                                 "Open",
                                 "Best of Breed",
                                 "Veteran"};
  static const char* kSection[] = {"Regular", "Sweepstakes", "Veteran Sweeps",
                                   "Junior",  "Obedience",   "Rally"};
  // 64 bytes is far more than the longest formatted value, which is "SR" plus eight digits plus
  // the terminator.
  char buf[64];
  t.SetFieldText("dog", std::string("Ch Kennel's Fine Dog No ") + std::to_string(i));
  t.SetFieldText("breed", "Labrador Retriever");
  t.SetFieldText("variety", i % 3 == 0 ? "Black" : i % 3 == 1 ? "Yellow" : "Chocolate");
  t.SetFieldText("sex", i % 2 ? "Dog" : "Bitch");
  // The modulus keeps the number to eight digits. For example, i = 3 gives 23757 and the value
  // "SR00023757".
  std::snprintf(buf, sizeof buf, "SR%08d", (i * 7919) % 100000000);
  t.SetFieldText("reg", buf);
  t.SetFieldText("kennelclub", "AKC");
  // The first name changes every 7 entries, so it repeats only after 84 entries.
  t.SetFieldText("first", kFirst[(i / 7) % 12]);
  // Because 13 % 12 == 1, this index equals i % 12, and the last name cycles every 12 entries.
  t.SetFieldText("last", kLast[(i * 13) % 12]);
  t.SetFieldText("address", std::to_string(100 + i % 900) + " Main Street");
  t.SetFieldText("city", "Springfield");
  t.SetFieldText("state", "IL");
  t.SetFieldText("zip", "62701");
  t.SetFieldText("section", kSection[i % 6]);
  // The class changes every 2 entries and cycles through all 9 classes over 18 entries.
  t.SetFieldText("class", kClass[(i / 2) % 9]);
  // Three of every four entries leave div empty, so CLASSNAM keys often come from class alone.
  t.SetFieldText("div", i % 4 == 0 ? "Dogs" : "");
  // The value stays in 1..99999, which fits the 5-character arm field. For example, i = 3 gives
  // 111 + 1 = 112.
  std::snprintf(buf, sizeof buf, "%d", (i * 37) % 99999 + 1);
  t.SetFieldText("arm", buf);
  // Four of every five entries have an empty agent, so AGENTREG keys often begin with the reg
  // value alone.
  t.SetFieldText("agent", i % 5 == 0 ? "Pat Handler" : "");
  t.SetFieldText("breeder", "The Breeder");
  t.SetFieldText("sire", "Sire Name");
  t.SetFieldText("dam", "Dam Name");
  // Days stop at 28 so that every month gives a valid date. Years run from 2015 to 2024.
  t.SetFieldDate("bdate", {2015 + i % 10, 1 + i % 12, 1 + i % 28});
  // Zero-padded to three digits to fill srtkey. For example, i = 3 gives 33, written as "033".
  std::snprintf(buf, sizeof buf, "%03d", (i * 11) % 1000);
  t.SetFieldText("srtkey", buf);
  // 0..9 fits the one-digit teamcode field that str(teamcode,1) reads.
  t.SetFieldInt("teamcode", i % 10);
  // 100..139 is always three characters, the width of cat_group.
  t.SetFieldText("cat_group", std::to_string(100 + i % 40));
  t.SetFieldInt("show_num", 12);
  // "1".."3" fits the one-character varkey field.
  t.SetFieldText("varkey", std::to_string(1 + i % 3));
  t.SetFieldBool("day1", true);
  t.SetFieldBool("day2", i % 2 == 0);
}

}  // namespace bwbench
