// Timed driver: compiles the 15 key expressions of the show table and evaluates each
// over 100,000 show entry records with varied values, as building the show's index file does.
// Usage: parser_bench [records] [rounds]. Prints the best of `rounds` runs per expression.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../tests/storage/fake_table.h"
#include "storage/expression.h"

namespace {

using Clock = std::chrono::steady_clock;

// The show table with all records in memory. Go(n) copies record n into the one record buffer
// that expressions read, as the table object's record read does.
class BenchTable : public tz::ExprTable {
 public:
  // The field layout and record length come from the FakeTable. The read buffer starts as blanks
  // of that length.
  explicit BenchTable(const tz::testing::FakeTable& shape)
      : fields_(shape.ExprFields()), reclen_(shape.RecordLength()), buffer_(reclen_, ' ') {}
  const std::vector<tz::FieldDef>& ExprFields() const override { return fields_; }
  const char* ExprRecord() const override { return buffer_.data(); }
  long ExprRecNo() const override { return recno_; }
  tz::CodePage ExprCodePage() const override { return tz::CodePage::Cp437; }

  void Reserve(size_t records) { data_.reserve(records * reclen_); }
  // Every record must be exactly reclen_ bytes, because Go and Count find records by multiplying
  // by it.
  void Add(const std::string& record) { data_ += record; }
  // n runs from 1 to Count(). Record n starts at byte (n-1)*reclen_, so with 500-byte records,
  // record 3 is bytes 1000–1499. recno_ is set too, for recno() in expressions.
  void Go(long n) {
    recno_ = n;
    std::memcpy(buffer_.data(), data_.data() + static_cast<size_t>(n - 1) * reclen_, reclen_);
  }
  long Count() const { return static_cast<long>(data_.size() / reclen_); }

 private:
  std::vector<tz::FieldDef> fields_;
  size_t reclen_;
  std::string data_;
  std::string buffer_;
  long recno_ = 1;
};

// N is taken from the array itself, so the index is always in range.
template <size_t N>
const char* Pick(std::mt19937& rng, const char* const (&list)[N]) {
  return list[rng() % N];
}

// The lists hold accented letters, hyphens, apostrophes and empty strings, so the expressions see
// varied text and blank fields. rec.Clear() keeps values from one record out of the next.
void Fill(tz::testing::FakeTable& rec, std::mt19937& rng, long n) {
  static const char* const kLast[] = {"Smith",        "Johnson",         "O'Brien",   "Müller",
                                      "van der Berg", "García",          "Nguyen",    "MacDonald",
                                      "Lee",          "Kowalski",        "Andersson", "Brown",
                                      "de la Cruz",   "Hughes-Whitfield"};
  static const char* const kFirst[] = {"Bob",        "Mary Ann", "José", "Karen", "William", "Li",
                                       "Anne-Marie", "Tom",      "Ruth", "Zoë",   "Edward",  "Pat"};
  static const char* const kBreed[] = {"Collie", "Shetland Sheepdog", "Dachshund", "Poodle",
                                       "Cocker Spaniel"};
  static const char* const kVariety[] = {"Rough",     "Smooth", "Longhaired", "Wirehaired",
                                         "Miniature", "Toy",    "Standard",   ""};
  static const char* const kSection[] = {"Breed", "Sweeps", "Obedience", "Rally",
                                         "Junior Showmanship"};
  static const char* const kClass[] = {
      "Puppy 6-9 Months",  "Puppy 9-12 Months", "12-18 Months", "Novice",
      "Bred-By-Exhibitor", "Amer-Bred",         "Open",         "Veteran",
      "Best of Breed"};
  static const char* const kDiv[] = {"Sable", "Tri-Color", "Blue Merle", "Black", "", ""};
  static const char* const kCity[] = {"Springfield", "Portland", "Saint-Étienne", "Austin"};
  static const char* const kState[] = {"OR", "TX", "MA", "Ontario", "CA"};
  static const char* const kAgent[] = {"", "", "", "Jane Handler", "Pro Handling LLC"};
  rec.Clear();
  rec.Set("dog", std::string("Ch ") + Pick(rng, kLast) + "'s " + Pick(rng, kFirst) + " of " +
                     Pick(rng, kCity));
  rec.Set("breed", Pick(rng, kBreed)).Set("variety", Pick(rng, kVariety));
  rec.Set("sex", rng() % 2 ? "Dog" : "Bitch");
  char buf[64];
  // About one record in three gets the lowercase "dn" prefix, which the upper(reg) keys change.
  std::snprintf(buf, sizeof buf, "%s%08u", rng() % 3 ? "WS" : "dn",
                static_cast<unsigned>(rng() % 100000000));
  rec.Set("reg", buf).Set("kennelclub", rng() % 5 ? "AKC" : "CKC");
  rec.Set("first", Pick(rng, kFirst)).Set("last", Pick(rng, kLast));
  rec.Set("owner2", rng() % 3 ? "" : std::string(Pick(rng, kFirst)) + " " + Pick(rng, kLast));
  std::snprintf(buf, sizeof buf, "%u Elm Street", static_cast<unsigned>(rng() % 9999 + 1));
  rec.Set("address", buf).Set("city", Pick(rng, kCity)).Set("state", Pick(rng, kState));
  std::snprintf(buf, sizeof buf, "%05u", static_cast<unsigned>(rng() % 100000));
  rec.Set("zip", buf).Set("country", "USA").Set("phone", "555-0100");
  rec.Set("email", "someone@example.org");
  rec.Set("section", Pick(rng, kSection))
      .Set("class", Pick(rng, kClass))
      .Set("div", Pick(rng, kDiv));
  // The armband is left blank when rng()%10 is 0, about one record in ten.
  if (rng() % 10) {
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(rng() % 999 + 1));
    rec.Set("arm", buf);
  }
  rec.Set("agent", Pick(rng, kAgent));
  rec.Set("breeder", "The Breeder").Set("sire", "Ch Sire").Set("dam", "Ch Dam");
  // The birth date is written as YYYYMMDD text, with years 2000–2023 and days 1–28.
  std::snprintf(buf, sizeof buf, "20%02u%02u%02u", static_cast<unsigned>(rng() % 24),
                static_cast<unsigned>(rng() % 12 + 1), static_cast<unsigned>(rng() % 28 + 1));
  rec.Set("bdate", buf).Set("placeborn", "USA");
  std::snprintf(buf, sizeof buf, "%03u", static_cast<unsigned>(rng() % 120 + 1));
  rec.Set("srtkey", buf);
  rec.SetNum("teamcode", static_cast<double>(rng() % 5));
  // cat_group is a letter A–D followed by two digits from 00 to 19, such as "B07".
  std::snprintf(buf, sizeof buf, "%c%02u", 'A' + static_cast<char>(rng() % 4),
                static_cast<unsigned>(rng() % 20));
  rec.Set("cat_group", buf);
  rec.SetNum("show_num", 12);
  rec.Set("varkey", std::to_string(rng() % 4 + 1));
  rec.Set("printit", rng() % 2 ? "T" : "F").Set("day1", "T").Set("day2", "F");
  rec.SetRecNo(n);
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  long records = argc > 1 ? std::atol(argv[1]) : 100000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  tz::testing::FakeTable rec(tz::testing::ShowTableFields());
  BenchTable table(rec);
  table.Reserve(static_cast<size_t>(records));
  // With a fixed seed, every run evaluates the same records.
  std::mt19937 rng(20240501);
  for (long n = 1; n <= records; ++n) {
    Fill(rec, rng, n);
    table.Add(rec.RawRecord());
  }
  std::printf("%ld records of %zu bytes; best of %d rounds\n\n", table.Count(), rec.RecordLength(),
              rounds);
  // Baseline: the record reads alone.
  double best_walk = 1e9;
  // The baseline reads one byte per record into sum. The print when sum is 1 makes the loop's
  // result used, and the best time is subtracted from every evaluation below.
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    size_t sum = 0;
    for (long n = 1; n <= table.Count(); ++n) {
      table.Go(n);
      sum += static_cast<unsigned char>(table.ExprRecord()[n % 100]);
    }
    best_walk = std::min(best_walk, Seconds(Clock::now() - t0));
    if (sum == 1) std::printf(" ");
  }
  const double walk_ns = best_walk * 1e9 / static_cast<double>(table.Count());
  std::printf("record read into the buffer alone: %.1f ns per record (subtracted below)\n\n",
              walk_ns);
  std::printf("%-10s %-50s %6s %10s %12s %10s\n", "tag", "key expression", "keylen", "compile us",
              "eval ms/100k", "ns/record");
  double total_eval = 0;
  size_t checksum = 0;
  for (const auto& [tag, text] : tz::testing::ShowTableTags()) {
    // Each round compiles 2000 times and divides, so one compile's time stands out above the
    // clock's resolution. Only the last compiled expression is evaluated.
    constexpr int kCompiles = 2000;
    double best_compile = 1e9, best_eval = 1e9;
    std::unique_ptr<tz::CompiledExpr> expr;
    for (int r = 0; r < rounds; ++r) {
      auto t0 = Clock::now();
      for (int i = 0; i < kCompiles; ++i) expr = tz::CompiledExpr::Compile(text, table);
      best_compile = std::min(best_compile, Seconds(Clock::now() - t0) / kCompiles);
      auto t1 = Clock::now();
      for (long n = 1; n <= table.Count(); ++n) {
        table.Go(n);
        tz::Value v = expr->Evaluate(table);
        // The length and last character of each result go into the printed checksum, which keeps
        // the evaluations in use.
        checksum += v.str.size() + static_cast<unsigned char>(v.str.empty() ? 0 : v.str.back());
      }
      // The baseline record reads are taken out, so a round faster than the baseline can come out
      // below zero.
      best_eval = std::min(best_eval, Seconds(Clock::now() - t1) - best_walk);
    }
    total_eval += best_eval;
    // The ms/100k column scales to 100,000 records: 20 ms over 50,000 records prints as 40.
    std::printf("%-10s %-50s %6d %10.2f %12.2f %10.1f\n", tag.c_str(), text.c_str(),
                expr->ResultLength(), best_compile * 1e6,
                best_eval * 1e3 * 100000.0 / static_cast<double>(table.Count()),
                best_eval * 1e9 / static_cast<double>(table.Count()));
  }
  // The total adds the best evaluation time of every tag from ShowTableTags.
  std::printf(
      "\nall 15 keys: %.1f ms for %ld records (%.0f ns per record for all keys)"
      "  [checksum %zu]\n",
      total_eval * 1e3, table.Count(), total_eval * 1e9 / static_cast<double>(table.Count()),
      checksum);
  return 0;
}
