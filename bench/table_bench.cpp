// The table object with a show's fifteen tags: building the index over 100,000 entries,
// appending 100,000 entries with every tag kept current, 100,000 Find calls on NAME, and
// packing 100,000 entries of which half are deleted (tags rebuilt).
// Usage: table_bench [records]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/mdx_file.h"
#include "support/show_table.h"

namespace {

// Starts both clocks when constructed and never resets them, so a timer must be created right
// before the work it measures. The CPU figure is process time from std::clock.
struct Timer {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  void Print(const char* what, int n) const {
    double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    double c = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf("%-46s %7d: wall %.3f s, cpu %.3f s\n", what, n, w, c);
  }
};

// Converts the name and key pairs into tag definitions, leaving every other TagDef member at its
// default.
std::vector<tz::TagDef> ShowTagDefs() {
  std::vector<tz::TagDef> tags;
  for (const auto& [name, key] : bwbench::ShowTags()) {
    tz::TagDef d;
    d.name = name;
    d.key_expr = key;
    tags.push_back(d);
  }
  return tags;
}

// Appends entries 0 to records - 1 and ends with a flush, so a timer around Fill includes the
// final write.
void Fill(TTzDbf& t, int records) {
  for (int i = 0; i < records; ++i) {
    t.Append();
    bwbench::FillEntry(t, i);
    t.Post();
  }
  t.FlushDbf();
}

std::unique_ptr<TTzDbf> NewTable(const std::string& path) {
  // Deletes any table left by an earlier run so each case starts empty.
  std::filesystem::remove(path);
  auto t = std::make_unique<TTzDbf>("Show");
  t->DbfFields = bwbench::ShowFields();
  t->SetDbfFileName(path);
  t->SetExclusive(true);
  t->ShowProgress = false;
  t->Open();
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string dir = std::filesystem::temp_directory_path() / "bw-table-bench";
  std::filesystem::create_directories(dir);
  const auto tags = ShowTagDefs();

  {
    auto t = NewTable(dir + "/a.dbf");
    // Filled before the timer starts, so (a) measures only index building.
    Fill(*t, n);
    Timer timer;
    if (!t->MakeIndex(tags, dir + "/a.mdx"))
      std::printf("MakeIndex failed: %s\n", tz::GetLastError().detail.c_str());
    timer.Print("(a) MakeIndex, 15 show tags", n);
    t->SetIndexTo(dir + "/a.mdx");
    t->SetOrderToTag("NAME");
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
      // Upper-case forms of the twelve last names. Because 7 and 12 share no factor, (i * 7) % 12
      // cycles through all twelve.
      static const char* kLast[] = {"SMITH",   "JONES",  "GARCIA",   "MÜLLER",
                                    "O'BRIEN", "NGUYEN", "KOWALSKI", "JOHNSON",
                                    "BROWN",   "DAVIS",  "MARTINEZ", "WILSON"};
      names.push_back(kLast[(i * 7) % 12]);
    }
    Timer find;
    int found = 0;
    // Each successful Find adds one, so found counts the hits.
    for (int i = 0; i < n; ++i) found += t->Find(names[i]);
    find.Print("(c) Find on NAME", n);
    std::printf("    found %d\n", found);
  }
  {
    auto t = NewTable(dir + "/b.dbf");
    // The index is built on an empty table, so each Post in the timed Fill has to update all
    // fifteen tags.
    t->MakeIndex(tags, dir + "/b.mdx");
    t->SetIndexTo(dir + "/b.mdx");
    Timer timer;
    Fill(*t, n);
    timer.Print("(b) append with 15 tags kept current (+flush)", n);
    // An empty list means the check found nothing; otherwise only the first problem is printed.
    auto problems = t->CheckIndex();
    std::printf("    index check: %s\n", problems.empty() ? "sound" : problems.front().c_str());
  }
  {
    auto t = NewTable(dir + "/p.dbf");
    Fill(*t, n);
    t->MakeIndex(tags, dir + "/p.mdx");
    t->SetIndexTo(dir + "/p.mdx");
    // Deletes the odd record numbers. With 100000 records, 50000 go and 50000 stay. With 5
    // records, 1, 3 and 5 go and 2 remains.
    for (uint32_t r = 1; r <= static_cast<uint32_t>(n); r += 2) {
      t->Go(r);
      t->Delete();
    }
    Timer timer;
    t->Pack();
    timer.Print("Pack, half deleted, 15 tags rebuilt", n);
    std::printf("    kept %u records\n", t->RecordCount());
  }
  // Removes the tables and indexes of all three cases.
  std::filesystem::remove_all(dir);
}
