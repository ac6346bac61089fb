// Importing an entry file into a show through the same code as the import command and screen:
// a data folder with the demo club, its show emptied, and a CSV of N entries of N/2 dogs (each
// dog in two classes, so every dog is added to the dog master once and updated once). Times the
// reading and checking of the file (the preview) and the import itself, each run on an emptied
// show and dog master.
// Usage: import_bench [entries] [runs]      (default 2000 entries, 3 runs)
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "entries/entry_import.h"

namespace {

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class QuietPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest&) override { return 0; }
  bw::InputResult AskText(const bw::InputRequest& r) override { return {false, r.value}; }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString&) override {}
  bool ConfirmPlain(const QString&) override { return false; }
};

QByteArray EntryFile(int entries) {
  static const char* kClasses[] = {"Open", "Novice", "Bred by Exhibitor", "American-Bred",
                                   "12 to 18 Months"};
  static const char* kVarieties[] = {"Longhaired", "Smooth", "Wirehaired"};
  QByteArray csv =
      "Reg No,Registered Name,Sex,Variety,Birthdate,Breeder,Sire,Dam,Owner First,Owner Last,"
      "Address,City,State,Zip,Email,Section,Class,Day 1,Day 2\r\n";
  const int dogs = std::max(1, entries / 2);
  for (int i = 0; i < entries; ++i) {
    const int dog = i % dogs;
    const int cls = (dog + i / dogs) % 5;
    csv += QStringLiteral(
               "BN%1,Benchmark Kennel's Dog No %2,%3,%4,2021-0%5-1%6,Bea Breeder,"
               "Sire %2,Dam %2,Ann,Owner%7,%8 Main Street,Springfield,IL,62701,"
               "owner%7@example.com,Breed,%9,Y,%10\r\n")
               .arg(dog, 6, 10, QLatin1Char('0'))
               .arg(dog)
               .arg(dog % 2 == 0 ? "Dog" : "Bitch")
               .arg(kVarieties[dog % 3])
               .arg(1 + dog % 9)
               .arg(dog % 9)
               .arg(dog % 300)
               .arg(100 + dog)
               .arg(kClasses[cls])
               .arg(i % 3 == 0 ? "N" : "Y")
               .toUtf8();
  }
  return csv;
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  bw::DataPaths::SetRoot(dir.path());
  QuietPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  if (dm.Startup().status != bw::StartupStatus::kOk) return 1;
  const bw::DemoResult demo = bw::GenerateDemoData(dm);
  if (!demo.ok) return 1;
  if (bw::OpenShowFile(dm, demo.show_path).outcome != bw::OpenShowOutcome::kOpened) return 1;
  const QString csv = dir.path() + QStringLiteral("/entries.csv");
  {
    QFile f(csv);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(EntryFile(entries));
  }
  std::printf("import_bench: %d entries of %d dogs, %d runs\n", entries, std::max(1, entries / 2),
              runs);
  for (int run = 0; run < runs; ++run) {
    dm.TzDbf1().Zap();
    dm.Dogs().Zap();
    const auto start = std::chrono::steady_clock::now();
    const bw::ImportFile file = bw::ReadImportFile(csv);
    if (!file.document) return 1;
    QStringList headers;
    for (const std::string& h : file.document->rows.front().fields)
      headers << QString::fromStdString(h);
    const bw::ImportPlan plan = bw::PlanImport(dm, *file.document, bw::AutoColumns(headers));
    const double plan_s = Since(start);
    if (!plan.Ok()) {
      std::fprintf(stderr, "%s\n", qPrintable(bw::ImportReportLines(plan).join(u'\n')));
      return 1;
    }
    const auto write_start = std::chrono::steady_clock::now();
    const bw::ImportResult result = bw::RunImport(dm, plan);
    const double write_s = Since(write_start);
    if (!result.ok) return 1;
    std::printf(
        "run %d: read+check %.3f s, import %.3f s, total %.3f s (%d added, dog master %d "
        "added, %d updated)\n",
        run + 1, plan_s, write_s, Since(start), result.added, result.dogs_added,
        result.dogs_updated);
  }
  return 0;
}
