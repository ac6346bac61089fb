// What the benches of printed products share: timing, a silent prompt, and a large show in a
// data folder with the starter reference tables.
#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/user_prompt.h"

namespace bench {

// Both clocks start when the Timer is built, so each reading measures from then, and assigning a
// new Timer restarts it. Cpu() counts the processor time the program used, so it can stay well
// below Wall() when other processes share the machine.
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

// One class of the show. srtkey goes into both the judge assignment rows and the entries, group
// becomes an entry's cat_group, and sex becomes its sex.
struct BreedClass {
  const char* srtkey;
  const char* group;
  const char* sex;
};
// Eighteen classes: the 1xx keys (B1D) are dogs, the 2xx keys (B2B) are bitches, and B3V and B4B
// have one of each. Entry i takes row (i*7)%18. Since 7 and 18 share no factor, any 18 consecutive
// entries cover every class once. For example, entry 0 gets "101", entry 1 gets row 7 ("201") and
// entry 2 gets row 14 ("301").
inline const BreedClass kClasses[] = {
    {"101", "B1D", "Dog"},   {"102", "B1D", "Dog"},   {"111", "B1D", "Dog"},
    {"121", "B1D", "Dog"},   {"131", "B1D", "Dog"},   {"141", "B1D", "Dog"},
    {"151", "B1D", "Dog"},   {"201", "B2B", "Bitch"}, {"202", "B2B", "Bitch"},
    {"211", "B2B", "Bitch"}, {"221", "B2B", "Bitch"}, {"231", "B2B", "Bitch"},
    {"241", "B2B", "Bitch"}, {"251", "B2B", "Bitch"}, {"301", "B3V", "Dog"},
    {"311", "B3V", "Bitch"}, {"401", "B4B", "Dog"},   {"402", "B4B", "Bitch"},
};
// The order matters: these become VarSort1 to VarSort3 in the settings, and entry i gets variety
// i%3 with varkey i%3+1, so a varkey is a position in this list.
inline const char* const kVarieties[] = {"Longhaired", "Smooth", "Wirehaired"};

// Sheets in a PDF written by Qt: its page objects.
inline int PdfPageCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                          bytes.count("/Type /Page "));
}

// A two-day show of `entries` breed entries of `owners` owners, in three varieties, with judges
// for both days; with `addresses`, every owner has a street address.
inline bool SetUpShow(bw::Tdmod& dm, int entries, int owners = 97, bool addresses = false) {
  // The settings are written first. If that write fails, false is returned before any table is
  // touched.
  bw::IniFile ini = bw::SettingsFile();
  // This is the section for club number 1, the same number stored in state.club_number at the end.
  const QString s = bw::ClubSectionName(1);
  const auto written = ini.Update([&](bw::IniDocument& d) {
    // Club slot "1" is mapped to the id BEN, the id also written to the show dates, the judge
    // assignments and state.club_id.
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

  // Show 1 of BEN lasts two days, labelled Sat and Sun. Its first date is the one that appears in
  // the show file name below.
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

  // The judge tables are used only after this open succeeds; a failed open ends the setup with
  // false.
  if (!dm.Open_JudgeAssignments()) return false;
  for (int j = 1; j <= 2; ++j) {
    dm.Judges().Append();
    dm.Judges().SetFieldInt("judge_num", j);
    dm.Judges().SetFieldText("first", j == 1 ? "Eleanor" : "Harold");
    dm.Judges().SetFieldText("last", j == 1 ? "Vance" : "Pemberton");
    dm.Judges().Post();
  }
  // Each class gets one row per day, with judge_num equal to the day, so judge 1 judges day 1 and
  // judge 2 judges day 2. That makes 18 classes × 2 days = 36 rows.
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

  // The show file takes the structure of dm.Show(). It is opened exclusively and its index step
  // runs before any entry is appended.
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
    // Armband numbers start at 100, and each entry gets its own.
    show.SetFieldText("arm", std::to_string(100 + i));
    show.SetFieldText("dog", "Foxhollow's Copper Penny Number " + std::to_string(i));
    show.SetFieldText("breed", "Dachshund");
    show.SetFieldText("variety", kVarieties[v]);
    show.SetFieldText("varkey", std::to_string(v + 1));
    show.SetFieldText("sex", c.sex);
    show.SetFieldText("section", "Breed");
    show.SetFieldText("srtkey", c.srtkey);
    show.SetFieldText("cat_group", c.group);
    // A step of 137 keeps every registration distinct: entry 2 gets HP40215574.
    show.SetFieldText("reg", "HP" + std::to_string(40215300 + i * 137));
    show.SetFieldText("kennelclub", i % 10 == 0 ? "UKC" : "AKC");
    show.SetFieldText("first", "Margaret");
    // Owners cycle through `owners` last names, so with the default of 97, entries 0 and 97 share
    // an owner. `owners` must be above zero.
    show.SetFieldText("last", "Ellison-" + std::to_string(i % owners));
    if (addresses) {
      show.SetFieldText("address", std::to_string(100 + i % owners) + " Birchwood Lane");
      show.SetFieldText("city", "Cedar Falls");
      show.SetFieldText("state", "IA");
      show.SetFieldText("zip", "50613");
    }
    // Every fifth entry has a co-owner and every eleventh has an agent; every tenth is UKC.
    if (i % 5 == 0) show.SetFieldText("owner2", "Robert Haskins");
    if (i % 11 == 0) show.SetFieldText("agent", "Linda Professional Handler");
    show.SetFieldText("breeder", "Joan & Walter Pryce");
    show.SetFieldText("sire", "GCH Starlight's Moonlit Sonata Of Rosewood");
    show.SetFieldText("dam", "CH Rosewood Velvet Dreams At Midnight");
    // Months run 1 to 12 and days 1 to 28, so every birth date is valid.
    show.SetFieldDate("bdate", tz::Date{2020, 1 + i % 12, 1 + i % 28});
    show.SetFieldBool("day1", true);
    // Every entry shows on day 1. Day 2 skips each entry where i%4 is 3, such as entries 3, 7 and
    // 11.
    show.SetFieldBool("day2", i % 4 != 3);
    show.Post();
  }
  show.GoTop();
  // The current show state points later code at club 1, show 1 of BEN, with two days.
  bw::ShowState& state = dm.CurrentShow();
  state.club_number = 1;
  state.club_id = "BEN";
  state.show_number = 1;
  state.num_days = 2;
  return true;
}

}  // namespace bench
