// A large show for the armband tests and benches: the demo club and show, grown to a given
// number of entries shaped as a real show is (each dog a regular class; many also a sweepstakes
// class, some a veteran sweepstakes class; some obedience dogs in one to three classes; a few
// deleted entries), with codes from the installed classes and armbands that no numbering gives
// (20000 + record number), so a test can tell an old armband from a new one.
#pragma once

#include <QString>

#include <string>

#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/show_files.h"
#include "data/sort_keys.h"
#include "entries/armband_assignment.h"

namespace bwtest {

struct ArmbandShow {
  bool ok = false;
  QString error;
  QString show_path;
  uint32_t entries = 0;
};

// Sets up the demo data in the data folder of `dm` (after Startup) and appends entries until the
// show holds `entries`. With `stale_codes`, the appended entries carry sort key "000", group
// "XX" and no variety key, for Confirm Sort Keys to mend. Leaves the show open (Tdmod::TzDbf1).
inline ArmbandShow MakeArmbandShow(bw::Tdmod& dm, uint32_t entries, bool stale_codes = false) {
  ArmbandShow out;
  const bw::DemoResult demo = bw::GenerateDemoData(dm);
  if (!demo.ok) {
    out.error = demo.error;
    return out;
  }
  out.show_path = demo.show_path;
  if (bw::OpenShowFile(dm, demo.show_path).outcome != bw::OpenShowOutcome::kOpened) {
    out.error = QStringLiteral("the demo show did not open");
    return out;
  }
  TTzDbf& show = dm.TzDbf1();
  struct Class {
    const char* section;
    const char* cls;
    const char* div;
  };
  static const Class kBreed[] = {{"Breed", "Puppy", "6 to 9 Months"},
                                 {"Breed", "Puppy", "9 to 12 Months"},
                                 {"Breed", "12 to 18 Months", ""},
                                 {"Breed", "Novice", ""},
                                 {"Breed", "Bred by Exhibitor", ""},
                                 {"Breed", "American-Bred", ""},
                                 {"Breed", "Open", ""}};
  static const Class kSweeps[] = {{"Sweepstakes", "Puppy", "6 to 9 Months"},
                                  {"Sweepstakes", "Puppy", "9 to 12 Months"},
                                  {"Sweepstakes", "Junior", "12 to 15 Months"},
                                  {"Veteran Sweeps", "Veteran", "7 to 9 Years"}};
  static const Class kObedience[] = {
      {"Obedience", "Novice", "A"}, {"Obedience", "Open", "B"}, {"Obedience", "Utility", "B"}};
  static const char* const kVarieties[] = {"Longhaired", "Smooth", "Wirehaired"};
  uint32_t dog = 0;
  bw::BulkWrites bulk(show);  // synced now and then, not after every append
  auto add = [&](const Class& c, const QString& reg, bool bitch, const char* variety) {
    if (show.RecordCount() >= entries) return;
    show.Append();
    const QString sex = bitch ? QStringLiteral("Bitch") : QStringLiteral("Dog");
    show.SetFieldText("dog", "Grown Dog " + std::to_string(dog));
    show.SetFieldText("breed", "Dachshund");
    show.SetFieldText("variety", variety);
    show.SetFieldText("sex", sex.toStdString());
    show.SetFieldText("reg", reg.toStdString());
    show.SetFieldText("first", "Owner");
    show.SetFieldText("last", "Number " + std::to_string(dog % 97));
    show.SetFieldText("section", c.section);
    show.SetFieldText("class", c.cls);
    show.SetFieldText("div", c.div);
    show.SetFieldInt("show_num", dm.CurrentShow().show_number);
    show.SetFieldBool("day1", true);
    if (stale_codes) {
      show.SetFieldText("srtkey", "000");
      show.SetFieldText("cat_group", "XX");
    } else {
      const QString section = QLatin1String(c.section);
      if (const auto codes =
              bw::Get_SortKey(dm, section, QLatin1String(c.cls), QLatin1String(c.div), sex)) {
        show.SetFieldText("srtkey", codes->sort_key.toStdString());
        show.SetFieldText("cat_group", codes->cat_group.toStdString());
      }
      if (const auto key = bw::Get_VarKey(dm, QLatin1String(variety), section))
        show.SetFieldText("varkey", key->toStdString());
    }
    show.SetFieldText("arm", std::to_string(20000 + show.RecordCount() + 1));
    show.Post();
    if (show.RecordCount() % 53 == 0) show.Delete();
    bulk.Written();
  };
  while (show.RecordCount() < entries) {
    ++dog;
    const QString reg = QStringLiteral("GR%1").arg(dog, 6, 10, QLatin1Char('0'));
    const bool bitch = dog % 2 == 0;
    const char* variety = kVarieties[dog % 3];
    add(kBreed[dog % 7], reg, bitch, variety);
    if (dog % 3 == 0) add(kSweeps[dog % 3], reg, bitch, variety);
    if (dog % 10 == 0) add(kSweeps[3], reg, bitch, variety);
    if (dog % 11 == 0)
      for (uint32_t k = 0; k <= dog % 3; ++k) add(kObedience[k], reg, bitch, variety);
  }
  bulk.Finish();
  show.First();
  out.entries = show.RecordCount();
  out.ok = true;
  return out;
}

}  // namespace bwtest
