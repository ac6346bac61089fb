// Timed driver: exhibitor confirmation slips for a show of 2,000 entries printed to a PDF file,
// with the slip design and run rule of the slips window (all entries, name order). Each entry
// is its own dog unless DOGS_SHARE is given: then that many consecutive entries share one dog
// and owner (a dog entered in several classes). Run by hand:
//   build/bench/slips_bench [ENTRIES] [DOGS_SHARE]
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "communication/exhibitor_slips.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/user_prompt.h"
#include "support/show_table.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int share = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  QTemporaryDir dir;
  bw::DataPaths::SetRoot(dir.path());
  bw::ScriptedPrompt prompt;
  bw::Tdmod dm;
  if (dm.Startup().status != bw::StartupStatus::kOk) return 1;
  bw::IniFile ini = bw::SettingsFile();
  if (!ini.Update([](bw::IniDocument& d) {
            d.SetValue(bw::ClubSectionName(1), "ClubName", "Bench Kennel Club");
            d.SetValue("SecretaryInfo", "Name", "Sam Secretary");
            d.SetValue("SecretaryInfo", "Email", "sam@club.org");
          })
           .ok)
    return 1;

  const QString path = dir.path() + "/shows/BEN-00001-06-07-2025.dbf";
  dm.Show().CopyStruTo(path.toStdString());
  TTzDbf& show = dm.TzDbf1();
  show.SetDbfFileName(path.toStdString());
  show.SetExclusive(true);
  if (!show.Open() || !dm.IndexStep_Show()) return 1;
  for (int i = 0; i < count; ++i) {
    show.Append();
    const int dog = i / share;
    bwbench::FillEntry(show, dog);
    show.SetFieldText("arm", std::to_string(i + 1));
    show.SetFieldText("note", i % 7 == 0 ? "Please bench near the ring entrance" : "");
    show.SetFieldBool("printit", i % 7 == 0);
    show.Post();
  }

  const QString pdf = dir.path() + "/slips.pdf";
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    // CPU time too: on a shared machine the wall clock mostly measures the other processes.
    const std::clock_t cpu_start = std::clock();
    bw::TTzPrintLabel printer;
    bw::LabelJobResult r;
    int slips = 0;
    {
      bw::ExhibitorSlipJob job(dm);
      job.SetChoice(bw::SlipChoice::kAll);
      bw::DesignExhibitorSlips(printer);
      job.Prepare(printer);
      QPdfWriter writer(pdf);
      writer.setResolution(600);
      r = printer.Print(writer, 1, 1, true, 1);
      slips = job.SlipsPrinted();
    }
    const qint64 ms = timer.elapsed();
    const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    std::printf(
        "run %d: %d entries, %d slips on %d pages in %lld ms wall, %.0f ms CPU (%.1f KiB)\n",
        run + 1, count, slips, r.pages, static_cast<long long>(ms), cpu_ms,
        QFileInfo(pdf).size() / 1024.0);
  }
  return 0;
}
