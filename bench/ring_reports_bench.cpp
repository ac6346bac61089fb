// The exhibitor index and the ring steward lists of a large show printed to PDF through the same
// code as their screens: a data folder with the starter reference tables, a two-day show of N
// breed entries in three varieties (about 600 owners). Times the exhibitor index (full page and
// booklet) and the steward list of day 1 with every breed catalog group of every variety.
// Usage: ring_reports_bench [entries] [runs]      (default 2000 entries, 3 runs)
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "bench_show.h"
#include "catalog/exhibitor_index_pages.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/user_prompt.h"
#include "output/catalog_selection.h"
#include "ringreports/steward_list.h"

using bench::PdfPageCount;
using bench::QuietPrompt;
using bench::Timer;

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  bw::DataPaths::SetRoot(dir.path());
  QuietPrompt prompt;
  bw::SetCurrentPrompt(&prompt);
  bw::Tdmod dm;
  if (dm.Startup().status != bw::StartupStatus::kOk || !bench::SetUpShow(dm, entries, 601, true)) {
    std::fprintf(stderr, "ring_reports_bench: could not set up the show\n");
    return 1;
  }
  const QString pdf = dir.path() + "/report.pdf";
  auto time = [&](const char* what, const std::function<bool(QPdfWriter&)>& print) {
    for (int run = 0; run < runs; ++run) {
      Timer t;
      {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        if (!print(writer)) return false;
      }
      const double wall = t.Wall();
      const double cpu = t.Cpu();
      std::printf("%-32s run %d: wall %.3f s, cpu %.3f s, %d sheets, %lld bytes\n", what, run + 1,
                  wall, cpu, PdfPageCount(pdf), static_cast<long long>(QFileInfo(pdf).size()));
    }
    return true;
  };
  std::printf("%d entries\n", entries);
  for (const bool booklet : {false, true})
    if (!time(booklet ? "exhibitor index, booklet" : "exhibitor index, full page",
              [&](QPdfWriter& w) {
                return bw::PrintExhibitorIndex(dm, w, booklet, {}, {}, false) ==
                       bw::ExhibitorIndexRunResult::kDone;
              }))
      return 1;

  bw::CatalogSelection selection(dm);
  selection.SetStewardDay(1);
  selection.Load();
  selection.ToggleAll();
  std::printf("steward list of day 1: %d catalog groups checked\n", selection.CheckedCount());
  if (!time("steward list, day 1", [&](QPdfWriter& w) {
        bw::StewardJob job(dm, selection, {}, 1);
        return job.Check() && job.Print(w, {}, false) == bw::StewardRunResult::kDone;
      }))
    return 1;
  return 0;
}
