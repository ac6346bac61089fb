// The full-page show catalog of a large show printed to PDF through the same code as the catalog
// screens: a data folder with the starter reference tables, a two-day show of N breed entries in
// three varieties, every breed catalog group of every variety printed. Also times the booklet and
// the rich-text preview of the same selection.
// Usage: catalog_bench [entries] [runs]      (default 2000 entries, 3 runs)
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench_show.h"
#include "catalog/catalog_job.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/user_prompt.h"
#include "output/catalog_selection.h"

using bench::PdfPageCount;
using bench::QuietPrompt;
using bench::SetUpShow;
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
  if (dm.Startup().status != bw::StartupStatus::kOk || !SetUpShow(dm, entries)) {
    std::fprintf(stderr, "catalog_bench: could not set up the show\n");
    return 1;
  }

  bw::CatalogSelection selection(dm);
  selection.Load();
  selection.ToggleAll();
  std::printf("%d entries, %d catalog groups checked\n", entries, selection.CheckedCount());
  const QString pdf = dir.path() + "/catalog.pdf";
  for (const bool booklet : {false, true}) {
    for (int run = 0; run < runs; ++run) {
      bw::CatalogJob job(dm, selection, {});
      if (!job.Check()) return 1;
      Timer t;
      {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        if (job.Print(writer, booklet, {}, {}, false) != bw::CatalogRunResult::kDone) return 1;
      }
      const double wall = t.Wall();
      const double cpu = t.Cpu();
      std::printf("%-28s run %d: wall %.3f s, cpu %.3f s, %d sheets, %lld bytes\n",
                  booklet ? "booklet catalog to PDF" : "full-page catalog to PDF", run + 1, wall,
                  cpu, PdfPageCount(pdf), static_cast<long long>(QFileInfo(pdf).size()));
    }
  }
  for (int run = 0; run < runs; ++run) {
    bw::CatalogJob job(dm, selection, {});
    if (!job.Check()) return 1;
    Timer t;
    QTextDocument doc;
    job.Preview(doc, {});
    std::printf("%-28s run %d: wall %.3f s, cpu %.3f s, %d paragraphs\n", "preview rich text",
                run + 1, t.Wall(), t.Cpu(), doc.blockCount());
  }
  bw::SetCurrentPrompt(nullptr);
  return 0;
}
