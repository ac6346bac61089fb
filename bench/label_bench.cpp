// Timed driver: 5,000 entry address labels (5160=Address, 167 sheets) printed to a PDF file by
// the label engine, with the address design of the labels window. Run by hand:
//   build/bench/label_bench [COUNT]
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "labels/label_jobs.h"
#include "output/label_printer.h"
#include "storage/table.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
  QTemporaryDir dir;
  TTzDbf table("Entries");
  table.DbfFields = {"first, C, 25, 0", "last, C, 20, 0",  "address, C, 30, 0",
                     "city, C, 20, 0",  "state, C, 12, 0", "zip, C, 10, 0"};
  table.SetDbfFileName((dir.path() + "/entries.dbf").toStdString());
  table.SetExclusive(true);
  if (!table.Open()) return 1;
  for (int i = 0; i < count; ++i) {
    table.Append();
    table.SetFieldText("first", "Exhibitor" + std::to_string(i));
    table.SetFieldText("last", "Lastname" + std::to_string(i % 977));
    table.SetFieldText("address", std::to_string(100 + i) + " Kennel Road");
    table.SetFieldText("city", "Springfield");
    table.SetFieldText("state", "OR");
    table.SetFieldText("zip", std::to_string(97000 + i % 999));
    table.Post();
  }
  bw::TTzPrintLabel printer;
  bw::DesignAddressLabels(printer);
  printer.SetDataSource(&table);
  const QString pdf = dir.path() + "/labels.pdf";
  for (int run = 0; run < 3; ++run) {
    table.GoTop();
    QElapsedTimer timer;
    timer.start();
    // CPU time too: on a shared machine the wall clock mostly measures the other processes.
    const std::clock_t cpu_start = std::clock();
    bw::LabelJobResult r;
    {
      QPdfWriter writer(pdf);
      writer.setResolution(1200);
      r = printer.Print(writer, 1, 1, false, 1);
    }
    const qint64 ms = timer.elapsed();
    const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    std::printf("run %d: %d labels on %d pages in %lld ms wall, %.0f ms CPU (%.1f KiB)\n", run + 1,
                r.labels, r.pages, static_cast<long long>(ms), cpu_ms,
                QFileInfo(pdf).size() / 1024.0);
  }
  return 0;
}
