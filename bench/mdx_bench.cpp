// Timed driver of the .mdx engine on a show-sized index, far above a real show's size:
//   (a) build the 15 show tags over 100,000 records,
//   (b) insert 100,000 records' keys into the 15 tags one by one (as appends do), then Flush,
//   (c) 100,000 Find-style seeks in the NAME tag,
// plus a full walk of one tag. Keys are synthetic, with the lengths the show tags' expressions
// give. Usage: mdx_bench [records] [folder]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "storage/mdx_file.h"

namespace {

// expr is passed only as the tag's key expression text. The keys themselves come from RecordKeys,
// and length is the key length given to each tag.
struct ShowTag {
  const char* name;
  const char* expr;
  int length;
};

// The show table's tags and the key lengths their expressions give over its fields.
const ShowTag kTags[] = {
    {"NAME", "upper(last + first)", 45},
    {"REGNUM", "upper(reg)+str(recno(),5)", 17},
    {"NAMREG", "upper(last + first +substr(owner2,1,10) + reg)", 67},
    {"ARMBAND", "str(val(arm),5,0)", 5},
    {"SRTKEY", "srtkey+str(teamcode,1)", 4},
    {"SRTKEYSEX", "srtkey+str(teamcode,1)+sex", 10},
    {"VARSRTSEX", "varkey+srtkey+str(teamcode,1)+sex", 11},
    {"SRTKEYNAM", "srtkey+upper(last - first)", 48},
    {"SRTKEYARM", "srtkey + arm", 8},
    {"GROUPKEY", "cat_group", 3},
    {"VARSRTKEY", "varkey + srtkey + arm", 9},
    {"BREEDNAME", "breed + varkey", 33},
    {"NAMADDR", "last+first+address", 75},
    {"CLASSNAM", "upper(class+div)", 50},
    {"AGENTREG", "upper(agent+reg)+str(recno(),5)", 67},
};
// This must equal both the number of rows in kTags and the number of keys that RecordKeys returns,
// since the loops index by it.
constexpr int kTagCount = 15;

// Cuts or pads with spaces to exactly n characters: Pad("SMITH", 8) gives "SMITH   ".
std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// Right-justifies to width with spaces, keeping only the last width digits when the number is
// longer: Digits(42, 5) gives "   42" and Digits(123456, 5) gives "23456".
std::string Digits(long v, int width) {
  std::string s = std::to_string(v);
  return s.size() >= static_cast<size_t>(width) ? s.substr(s.size() - width)
                                                : std::string(width - s.size(), ' ') + s;
}

// One record's 15 keys, built from synthetic field values of the show table's widths.
std::vector<std::string> RecordKeys(uint32_t recno, std::mt19937& rng) {
  static const char* lasts[] = {"SMITH",  "JOHNSON", "WILLIAMS",  "BROWN",    "JONES",     "GARCIA",
                                "MILLER", "DAVIS",   "RODRIGUEZ", "MARTINEZ", "HERNANDEZ", "LOPEZ"};
  static const char* firsts[] = {"MARY",    "PATRICIA", "JOHN",  "ROBERT",    "JENNIFER",
                                 "MICHAEL", "LINDA",    "DAVID", "ELIZABETH", "WILLIAM"};
  static const char* breeds[] = {"AUSTRALIAN SHEPHERD", "COLLIE", "SHETLAND SHEEPDOG"};
  static const char* classes[] = {"PUPPY 6-9",         "PUPPY 9-12",    "12-18 MONTHS",
                                  "BRED BY EXHIBITOR", "AMERICAN BRED", "OPEN",
                                  "VETERAN",           "BEST OF BREED"};
  static const char* sexes[] = {"Male", "Female"};
  // The rng draws happen in a fixed order, so the same seed gives the same keys. last is a surname
  // plus 0–299, padded to 20, so the NAME key is 20 + 25 = 45 characters.
  std::string last = Pad(lasts[rng() % 12] + std::to_string(rng() % 300), 20);
  std::string first = Pad(firsts[rng() % 10], 25);
  // owner2 is empty whenever rng()%3 is non-zero, which is about two records in three. The agent
  // is empty about three in four.
  std::string owner2 = Pad(rng() % 3 ? "" : std::string("CO-OWNER ") + lasts[rng() % 12], 50);
  std::string reg = Pad("DN" + std::to_string(10000000 + rng() % 90000000), 12);
  std::string arm = Digits(static_cast<long>(1 + rng() % 99999), 5);
  // Armbands run from 1 to 99999 in five characters; srtkeys run from 100 to 159.
  std::string srtkey = Digits(100 + static_cast<long>(rng() % 60), 3);
  std::string team = std::to_string(rng() % 3);
  std::string sex = Pad(sexes[rng() % 2], 6);
  std::string varkey = std::to_string(rng() % 4);
  std::string group = "G" + Digits(static_cast<long>(rng() % 12), 2);
  std::string breed = Pad(breeds[rng() % 3], 32);
  std::string address = Pad(std::to_string(rng() % 9999) + " MAIN STREET", 30);
  std::string cls = Pad(classes[rng() % 8], 25), div = Pad(rng() % 2 ? "DOGS" : "BITCHES", 25);
  std::string agent = Pad(rng() % 4 ? "" : std::string("HANDLER ") + lasts[rng() % 12], 50);
  // The record number in five characters, like str(recno(),5). Above 99999, only its last five
  // digits remain.
  std::string rec5 = Digits(recno, 5);
  // Trailing blanks of last are dropped before first is joined on, then the result is padded back
  // to 45. So "SMITH12" followed by the first name gives an SRTKEYNAM key of 3 + 45 = 48.
  std::string last_minus_first = last.substr(0, last.find_last_not_of(' ') + 1) + first;
  last_minus_first.resize(45, ' ');
  // The order must follow kTags, and each length matches its tag: REGNUM 12+5=17, NAMREG
  // 20+25+10+12=67, VARSRTSEX 1+3+1+6=11, NAMADDR 20+25+30=75, AGENTREG 50+12+5=67.
  return {last + first,
          reg + rec5,
          last + first + owner2.substr(0, 10) + reg,
          arm,
          srtkey + team,
          srtkey + team + sex,
          varkey + srtkey + team + sex,
          srtkey + last_minus_first,
          srtkey + arm,
          group,
          varkey + srtkey + arm,
          breed + varkey,
          last + first + address,
          cls + div,
          agent + reg + rec5};
}

// Wall-clock and CPU time of a phase; the CPU figure stays meaningful on a busy machine.
struct Timer {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  double Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
  double Cpu() const { return static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

}  // namespace

int main(int argc, char** argv) {
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 100000;
  std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  // The process id in the names keeps concurrent runs in one folder from sharing files.
  std::string built = folder + "/mdx_bench_built_" + std::to_string(getpid()) + ".mdx";
  std::string grown = folder + "/mdx_bench_grown_" + std::to_string(getpid()) + ".mdx";

  std::vector<tz::TagDef> defs;
  for (const ShowTag& t : kTags) {
    tz::TagDef d;
    d.name = t.name;
    d.key_expr = t.expr;
    d.key_type = 'C';
    d.key_length = t.length;
    defs.push_back(d);
  }
  // With a fixed seed, every run gets the same keys. All keys are made before any timer starts, so
  // phases (a) and (b) time only index work. The same rng later picks the searches.
  std::mt19937 rng(12345);
  std::vector<std::vector<std::string>> keys;
  keys.reserve(records);
  for (uint32_t r = 1; r <= records; ++r) keys.push_back(RecordKeys(r, rng));

  try {
    // (a) Build.
    Timer timer;
    {
      // The builder is given the record count up front. Keys are added tag by tag in record-number
      // order, and Finish is called before the scope closes the builder.
      tz::MdxBuilder b(built, "SHOW", defs, records);
      for (uint32_t r = 1; r <= records; ++r) {
        for (int t = 0; t < kTagCount; ++t) b.Add(t, keys[r - 1][t], r);
      }
      b.Finish();
    }
    double build_s = timer.Wall(), build_cpu = timer.Cpu();
    auto size_built = std::filesystem::file_size(built);

    // (b) Incremental inserts into an index built empty.
    {
      // An index with no records is built and closed outside the timer, so (b) times only Open,
      // the inserts and the flush.
      tz::MdxBuilder b(grown, "SHOW", defs, 0);
      b.Finish();
    }
    timer = Timer();
    double flush_s = 0;
    {
      auto file = tz::MdxFile::Open(grown);
      for (uint32_t r = 1; r <= records; ++r) {
        for (int t = 0; t < kTagCount; ++t) file->Insert(t, keys[r - 1][t], r);
      }
      Timer flush_timer;
      // The flush is timed on its own but also falls inside insert_s, because the outer timer
      // started before the inserts.
      file->Flush();
      flush_s = flush_timer.Wall();
      file->Close();
    }
    double insert_s = timer.Wall(), insert_cpu = timer.Cpu();
    auto size_grown = std::filesystem::file_size(grown);

    // (c) Find-style seeks: the first letters of existing names.
    auto file = tz::MdxFile::Open(built);
    // Each search is the NAME key of a random record cut to 3–22 characters. A seek counts as
    // found only when the key it lands on matches the search text.
    std::vector<std::string> searches;
    for (uint32_t i = 0; i < records; ++i) {
      const std::string& k = keys[rng() % records][0];
      searches.push_back(k.substr(0, 3 + rng() % 20));
    }
    // Tag 0 is NAME, the first row of kTags. The walk below reuses this cursor from First().
    tz::MdxCursor cursor(*file, 0);
    size_t found = 0;
    timer = Timer();
    for (const std::string& s : searches) {
      if (cursor.Seek(s) && tz::MdxKeyMatches(file->Tag(0), cursor.Key(), s)) ++found;
    }
    double seek_s = timer.Wall(), seek_cpu = timer.Cpu();

    timer = Timer();
    size_t walked = 0;
    for (bool ok = cursor.First(); ok; ok = cursor.Next()) ++walked;
    double walk_s = timer.Wall();

    std::printf("records: %u, tags: %d\n", records, kTagCount);
    std::printf("(a) build 15 tags:            %.3f s, CPU %.3f s  (%.1f MB file)\n", build_s,
                build_cpu, static_cast<double>(size_built) / 1e6);
    std::printf(
        "(b) insert into 15 tags:      %.3f s, CPU %.3f s  (%.1f MB file, %.2f us per key)\n",
        insert_s, insert_cpu, static_cast<double>(size_grown) / 1e6,
        insert_s * 1e6 / (static_cast<double>(records) * kTagCount));
    std::printf("    of which the final Flush:  %.3f s\n", flush_s);
    std::printf("(c) %zu seeks on NAME:      %.3f s, CPU %.3f s  (%zu found, %.2f us per seek)\n",
                searches.size(), seek_s, seek_cpu, found,
                seek_s * 1e6 / static_cast<double>(searches.size()));
    std::printf("    walk of NAME:             %.3f s  (%zu items)\n", walk_s, walked);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    // Both files are removed on error as well, so a failed run leaves no index behind.
    std::filesystem::remove(built);
    std::filesystem::remove(grown);
    return 1;
  }
  std::filesystem::remove(built);
  std::filesystem::remove(grown);
  return 0;
}
