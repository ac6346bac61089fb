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

#include "catalog/exhibitor_index_pages.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/user_prompt.h"
#include "output/catalog_selection.h"
#include "ringreports/steward_list.h"

// The show and its helpers are those of catalog_bench.cpp, with owners' addresses.
namespace {

struct Timer {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  double Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
  double Cpu() const { return double(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

// Answers every question with its default and says nothing.
class QuietPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest&) override { return 0; }
  bw::InputResult AskText(const bw::InputRequest& r) override { return {false, r.value}; }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString&) override {}
  bool ConfirmPlain(const QString&) override { return false; }
};

struct BreedClass {
  const char* srtkey;
  const char* group;
  const char* sex;
};
const BreedClass kClasses[] = {
    {"101", "B1D", "Dog"},   {"102", "B1D", "Dog"},   {"111", "B1D", "Dog"},
    {"121", "B1D", "Dog"},   {"131", "B1D", "Dog"},   {"141", "B1D", "Dog"},
    {"151", "B1D", "Dog"},   {"201", "B2B", "Bitch"}, {"202", "B2B", "Bitch"},
    {"211", "B2B", "Bitch"}, {"221", "B2B", "Bitch"}, {"231", "B2B", "Bitch"},
    {"241", "B2B", "Bitch"}, {"251", "B2B", "Bitch"}, {"301", "B3V", "Dog"},
    {"311", "B3V", "Bitch"}, {"401", "B4B", "Dog"},   {"402", "B4B", "Bitch"},
};
const char* const kVarieties[] = {"Longhaired", "Smooth", "Wirehaired"};

// Sheets in a PDF written by Qt: its page objects.
int PdfPageCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                          bytes.count("/Type /Page "));
}

bool SetUpShow(bw::Tdmod& dm, int entries) {
  bw::IniFile ini = bw::SettingsFile();
  const QString s = bw::ClubSectionName(1);
  const auto written = ini.Update([&](bw::IniDocument& d) {
    d.SetValue("ClubInfo", "1", "BEN");
    d.SetValue(s, "ClubName", "Benchmark Dachshund Club");
    d.SetValue(s, "ClubID", "BEN");
    d.SetValue(s, "DefaultBreed", "Dachshund");
    d.SetValue(s, "DefaultKennel", "AKC");
    d.SetValue(s, "NumberOfVarieties", "3");
    for (int i = 0; i < 3; ++i)
      d.SetValue(s, QStringLiteral("VarSort%1").arg(i + 1), kVarieties[i]);
    d.SetValue(s, "NumberOfSections", "1");
    d.SetValue(s, "Section1", "Breed");
    d.SetValue("SecretaryInfo", "Name", "Bench Secretary");
  });
  if (!written.ok) return false;

  TTzDbf& dates = dm.ShowDates();
  dates.Append();
  dates.SetFieldText("clubid", "BEN");
  dates.SetFieldInt("show_num", 1);
  dates.SetFieldDate("show_date", tz::Date{2025, 6, 7});
  dates.SetFieldInt("num_days", 2);
  dates.SetFieldText("day1lab", "Sat");
  dates.SetFieldText("day2lab", "Sun");
  dates.SetFieldDate("last_date", tz::Date{2025, 6, 8});
  dates.Post();

  if (!dm.Open_JudgeAssignments()) return false;
  for (int j = 1; j <= 2; ++j) {
    dm.Judges().Append();
    dm.Judges().SetFieldInt("judge_num", j);
    dm.Judges().SetFieldText("first", j == 1 ? "Eleanor" : "Harold");
    dm.Judges().SetFieldText("last", j == 1 ? "Vance" : "Pemberton");
    dm.Judges().Post();
  }
  for (const BreedClass& c : kClasses)
    for (int day = 1; day <= 2; ++day) {
      TTzDbf& a = dm.ShwJudges();
      a.Append();
      a.SetFieldText("clubid", "BEN");
      a.SetFieldInt("show_num", 1);
      a.SetFieldInt("day_num", day);
      a.SetFieldInt("judge_num", day);
      a.SetFieldText("srtkey", c.srtkey);
      a.Post();
    }

  const QString path = bw::DataPaths::Shows() + "BEN-00001-06-07-2025.dbf";
  dm.Show().CopyStruTo(path.toStdString());
  TTzDbf& show = dm.TzDbf1();
  show.SetDbfFileName(path.toStdString());
  show.SetExclusive(true);
  if (!show.Open() || !dm.IndexStep_Show()) return false;
  for (int i = 0; i < entries; ++i) {
    const BreedClass& c = kClasses[(i * 7) % std::size(kClasses)];
    const int v = i % 3;
    show.Append();
    show.SetFieldText("arm", std::to_string(100 + i));
    show.SetFieldText("dog", "Foxhollow's Copper Penny Number " + std::to_string(i));
    show.SetFieldText("breed", "Dachshund");
    show.SetFieldText("variety", kVarieties[v]);
    show.SetFieldText("varkey", std::to_string(v + 1));
    show.SetFieldText("sex", c.sex);
    show.SetFieldText("section", "Breed");
    show.SetFieldText("srtkey", c.srtkey);
    show.SetFieldText("cat_group", c.group);
    show.SetFieldText("reg", "HP" + std::to_string(40215300 + i * 137));
    show.SetFieldText("kennelclub", i % 10 == 0 ? "UKC" : "AKC");
    show.SetFieldText("first", "Margaret");
    show.SetFieldText("last", "Ellison-" + std::to_string(i % 601));
    show.SetFieldText("address", std::to_string(100 + i % 601) + " Birchwood Lane");
    show.SetFieldText("city", "Cedar Falls");
    show.SetFieldText("state", "IA");
    show.SetFieldText("zip", "50613");
    if (i % 5 == 0) show.SetFieldText("owner2", "Robert Haskins");
    if (i % 11 == 0) show.SetFieldText("agent", "Linda Professional Handler");
    show.SetFieldText("breeder", "Joan & Walter Pryce");
    show.SetFieldText("sire", "GCH Starlight's Moonlit Sonata Of Rosewood");
    show.SetFieldText("dam", "CH Rosewood Velvet Dreams At Midnight");
    show.SetFieldDate("bdate", tz::Date{2020, 1 + i % 12, 1 + i % 28});
    show.SetFieldBool("day1", true);
    show.SetFieldBool("day2", i % 4 != 3);
    show.Post();
  }
  show.GoTop();
  bw::ShowState& state = dm.CurrentShow();
  state.club_number = 1;
  state.club_id = "BEN";
  state.show_number = 1;
  state.num_days = 2;
  return true;
}

}  // namespace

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
