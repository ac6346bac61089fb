// Armband assignment and Confirm Sort Keys on a large show, through the same code as the windows:
// Begin with every link (sweepstakes, obedience, odd/even by sex, zero filled) in catalog sort
// key order, each record written by its own post, the file and index synced every 250 records
// and at the end, then the show's index rebuilt (and, for comparison, the same records posted
// with a sync after every post); Confirm Sort Keys with every entry's codes stale, and again with
// nothing to change. Usage: armband_bench [entries] [runs]      (default 2000 entries, 5 runs)
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "entries/armband_assignment.h"
#include "entries/confirm_sort_keys.h"
#include "support/armband_show.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Answers every question with its default and says nothing.
class QuietPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest&) override { return 0; }
  bw::InputResult AskText(const bw::InputRequest& r) override { return {false, r.value}; }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString&) override {}
  bool ConfirmPlain(const QString&) override { return false; }
};

struct Stats {
  std::vector<double> runs;
  void Print(const char* what) {
    std::sort(runs.begin(), runs.end());
    std::printf("%-44s min %7.1f ms   median %7.1f ms   max %7.1f ms\n", what, runs.front() * 1e3,
                runs[runs.size() / 2] * 1e3, runs.back() * 1e3);
  }
};

// Makes every entry's codes stale again (not timed).
void StaleCodes(TTzDbf& show) {
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    if (show.Deleted()) continue;
    show.Edit();
    show.SetFieldText("srtkey", "000");
    show.SetFieldText("cat_group", "XX");
    show.SetFieldText("varkey", "");
    show.Post();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t entries = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 2000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  bw::DataPaths::SetRoot(dir.path());
  QuietPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  if (dm.Startup().status != bw::StartupStatus::kOk) return 1;
  const bwtest::ArmbandShow made = bwtest::MakeArmbandShow(dm, entries, true);
  if (!made.ok) {
    std::fprintf(stderr, "setup failed: %s\n", made.error.toUtf8().constData());
    return 1;
  }
  TTzDbf& show = dm.TzDbf1();
  show.SetHideDeletedRecs(false);
  std::printf("show: %u entries (%s)\n", made.entries, made.show_path.toUtf8().constData());

  bw::ArmbandOptions options;
  options.start = 101;
  options.link_sweeps = options.link_obedience = options.split_by_sex = true;
  options.fill = bw::ArmbandFill::kZero;
  bw::ArmbandAssigner assigner(dm);
  Stats begin, writes;
  uint32_t written = 0;
  int unassigned = 0;
  for (int i = 0; i < runs; ++i) {
    show.SetOrderToTag("srtkey");
    const Clock::time_point start = Clock::now();
    double writes_done = 0;
    const bw::ArmbandRunResult result = assigner.Begin(options, [&](uint32_t done, uint32_t total) {
      if (done == total) writes_done = Since(start);
    });
    begin.runs.push_back(Since(start));
    writes.runs.push_back(writes_done);
    if (!result.ok) {
      std::fprintf(stderr, "Begin failed: %s\n", result.error.toUtf8().constData());
      return 1;
    }
    written = result.written;
    unassigned = result.unassigned;
  }
  std::printf("Begin: %u records written, %d left without a number\n", written, unassigned);
  begin.Print("Begin, every link (writes + reindex)");
  writes.Print("  of which the writes");

  // For comparison: the same records posted one by one with the table's own flush after each
  // post (the window's single edits), which syncs the file and its index every time.
  {
    show.SetOrderToTag("srtkey");
    const std::vector<uint32_t> order = bw::RecordsInOrder(show);
    const Clock::time_point start = Clock::now();
    for (uint32_t recno : order) {
      show.Go(recno);
      if (show.Deleted()) continue;
      show.Edit();
      show.SetFieldText("arm", "1");
      show.Post();  // AfterPost: FlushDbf
    }
    std::printf("%-44s %7.1f ms (one run, %zu records)\n", "posts flushed one by one",
                Since(start) * 1e3, order.size());
  }

  Stats stale, unchanged;
  uint32_t changed = 0, unchanged_count = 0;
  for (int i = 0; i < runs; ++i) {
    StaleCodes(show);
    Clock::time_point start = Clock::now();
    changed = bw::ConfirmSortKeys(dm).changed;
    stale.runs.push_back(Since(start));
    start = Clock::now();
    unchanged_count = bw::ConfirmSortKeys(dm).changed;
    unchanged.runs.push_back(Since(start));
  }
  std::printf("Confirm Sort Keys: %u entries changed, then %u\n", changed, unchanged_count);
  stale.Print("Confirm Sort Keys, every entry stale");
  unchanged.Print("Confirm Sort Keys, nothing to change");
  return 0;
}
