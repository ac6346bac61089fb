// Appending show entries and reading them back, with and without a flush after every post.
// Usage: dbf_bench [records] [flushed-records]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/show_table.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The old file is removed first, so each run appends to a new, empty table with the ShowFields
// layout.
void Run(const std::string& path, int records, bool flush_each) {
  std::filesystem::remove(path);
  TTzDbf t("Show");
  t.DbfFields = bwbench::ShowFields();
  t.SetDbfFileName(path);
  t.SetExclusive(true);
  t.Open();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < records; ++i) {
    t.Append();
    bwbench::FillEntry(t, i);
    t.Post();
    // The FlushDbf after the loop runs in both modes, so the append time always includes getting
    // the records to disk. With flush_each, every post also pays for its own flush.
    if (flush_each) t.FlushDbf();
  }
  t.FlushDbf();
  double append = Seconds(start);
  start = std::chrono::steady_clock::now();
  long checksum = 0;
  // The checksum is printed, which ties the read loop to the output.
  for (t.GoTop(); !t.IsEof(); t.Next())
    checksum += t.GetFieldInt("teamcode") + t.GetFieldTrim("last").size();
  double read = Seconds(start);
  std::printf("%-28s %7d records: append %.3f s (%.1f us/rec), read %.3f s (%.2f us/rec) [%ld]\n",
              flush_each ? "append+flush each post" : "append, flush at end", records, append,
              1e6 * append / records, read, 1e6 * read / records, checksum);
  t.Close();
}

}  // namespace

int main(int argc, char** argv) {
  int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  // The flushed run has its own, smaller default of 1,000 records.
  int flushed = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::string dir = std::filesystem::temp_directory_path() / "bw-dbf-bench";
  std::filesystem::create_directories(dir);
  Run(dir + "/show.dbf", records, false);
  Run(dir + "/show_flushed.dbf", flushed, true);
  // This removes the folder together with both table files.
  std::filesystem::remove_all(dir);
}
