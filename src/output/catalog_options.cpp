/*
 * Reads the club and show facts that the catalog screens need, from the settings file and the data
 * module, and looks up section flags in the sections table. ReadCatalogShowInfo takes the show
 * dates record when one is current and otherwise falls back on the open show's state. The
 * CatalogShowInfo helpers then answer questions about day labels, variety names and combined
 * sections from that snapshot. The two section lookups scan records in record-number order and
 * stop at the first name match, but compare names differently: one right-trimmed and exact, the
 * other trimmed on both ends and in capitals.
 */
#include "output/catalog_options.h"

#include <algorithm>

#include "data/data_module.h"
#include "data/settings.h"
#include "data/sort_keys.h"
#include "data/user_prompt.h"
#include "storage/code_page.h"

namespace bw {

namespace {

bool IsTrue(const std::string& mark) {
  // Flag fields count as true only for T, t, Y or y; a blank or any other character is false.
  return mark == "T" || mark == "t" || mark == "Y" || mark == "y";
}

}  // namespace

QString CatalogShowInfo::DayLabel(int day) const {
  // Only days 1 to 4 have stored labels; any other day gives an empty string.
  if (day < 1 || day > 4) return {};
  return Tdmod::TrimRight(day_labels[day - 1]);
}

QString CatalogShowInfo::VarietyName(int n) const {
  // Any n beyond the names actually read (the capped count) gives kUnknownSetting, the same as a
  // name missing from the settings.
  if (n < 1 || n > variety_names.size()) return kUnknownSetting;
  return Tdmod::TrimRight(variety_names[n - 1]);
}

bool CatalogShowInfo::IsCombined(const QString& section) const {
  const QString name = Tdmod::TrimRight(section);
  return std::any_of(combined_sections.begin(), combined_sections.end(),
                     [&](const QString& c) { return Tdmod::TrimRight(c) == name; });
}

bool CatalogShowInfo::VarietyMode(const QString& section) const {
  // For example, 3 varieties with a section not in the combined list gives variety mode; a single
  // variety never does.
  return number_of_varieties >= 2 && !IsCombined(section);
}

CatalogShowInfo ReadCatalogShowInfo(Tdmod& dm) {
  CatalogShowInfo info;
  const IniFile ini = SettingsFile();
  const int club = dm.CurrentShow().club_number;
  info.club_number = club;
  info.club_name = ReadClubName(ini, club).trimmed();
  info.club_id = ReadClubId(ini, club, ClubIdReader::kShowLogic).trimmed();
  info.number_of_varieties = ReadNumberOfVarieties(ini, club);
  // Like every settings list the count is capped; names beyond it read "Unknown".
  const int names = std::clamp(info.number_of_varieties, 0, kMaxSettingsListLength);
  for (int n = 1; n <= names; ++n) info.variety_names << Get_VarSortName(ini, club, n);
  info.sections = ReadSectionList(ini, club);
  info.combined_sections = ReadCombinedSectionList(ini, club);
  info.default_breed = ReadDefaultBreed(ini, club).trimmed();
  info.default_kennel = ReadDefaultKennel(ini, club).trimmed();
  info.print_kennel = ReadClubFlag(ini, club, ClubFlag::kPrintKennel);
  info.all_breed_obed = ReadAllBreedObed(ini);

  TTzDbf& dates = dm.ShowDates();
  // The record's own values are used only when the table is open, not at its end, and standing on
  // a record (RecNo 0 means none). Otherwise the show's stored labels are used, and the date text
  // stays empty.
  if (dates.Active() && !dates.IsEof() && dates.RecNo() != 0) {
    info.num_days = dates.GetFieldInt("num_days");
    static const char* const kLabels[] = {"day1lab", "day2lab", "day3lab", "day4lab"};
    for (int i = 0; i < 4; ++i)
      info.day_labels[i] = QString::fromStdString(dates.GetFieldText(kLabels[i]));
    info.show_date_text = dm.Get_ShowDateText();
  } else {
    info.num_days = dm.CurrentShow().num_days;
    info.day_labels = dm.CurrentShow().day_labels;
  }
  // A stored 0 becomes 1 and a 6 becomes 4, which keeps `day_labels` indexing and the day tabs
  // within 1..4.
  info.num_days = std::clamp(info.num_days, 1, 4);
  return info;
}

bool CatalogMayOpen(Tdmod& dm) {
  const IniFile ini = SettingsFile();
  // Both settings must be something other than kUnknownSetting; if either one is missing, the user
  // is told and the screen does not open.
  if (ReadClubName(ini, dm.CurrentShow().club_number) != kUnknownSetting &&
      ReadSecretaryInfo(ini).name != kUnknownSetting)
    return true;
  MessageDlg(QString(), QStringLiteral("i"),
             QStringLiteral("Enter Club Info and Secretary Info under Options first"), QString());
  return false;
}

SectionKind SectionKindOf(Tdmod& dm, const QString& section) {
  TTzDbf& sections = dm.Sections();
  if (!sections.Active()) return SectionKind::kNone;
  const QString wanted = Tdmod::TrimRight(section);
  // A flag column absent from the table has field number 0 and is skipped below.
  const int name = sections.FieldNo("name");
  const int flags[3] = {sections.FieldNo("full"), sections.FieldNo("brief"),
                        sections.FieldNo("with_score")};
  const SectionKind kinds[3] = {SectionKind::kBreed, SectionKind::kSweeps, SectionKind::kObed};
  const uint32_t count = sections.RecordCount();
  // Records are read by number with Peek, so deleted records take part and the table's current
  // position is left unchanged.
  for (uint32_t r = 1; r <= count; ++r) {
    const QString text = Tdmod::TrimRight(
        QString::fromStdString(tz::FromCodePage(sections.Peek(name, r), sections.ExprCodePage())));
    if (text != wanted) continue;
    for (int i = 0; i < 3; ++i)
      if (flags[i] != 0 && IsTrue(sections.Peek(flags[i], r))) return kinds[i];
    // The first record with a matching name decides the kind: if none of its flags is set, the
    // answer is kNone, and later records with the same name are never consulted.
    return SectionKind::kNone;
  }
  return SectionKind::kNone;
}

bool SectionHasFormat(Tdmod& dm, const QString& section, SectionKind kind) {
  TTzDbf& sections = dm.Sections();
  if (!sections.Active() || kind == SectionKind::kNone) return false;
  const char* flag = kind == SectionKind::kBreed    ? "full"
                     : kind == SectionKind::kSweeps ? "brief"
                                                    : "with_score";
  const int name = sections.FieldNo("name");
  const int field = sections.FieldNo(flag);
  // Unlike SectionKindOf, leading blanks and case are ignored here, so " breed" matches "BREED".
  const QString wanted = section.trimmed().toUpper();
  const uint32_t count = sections.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    const QString text =
        QString::fromStdString(tz::FromCodePage(sections.Peek(name, r), sections.ExprCodePage()));
    if (text.trimmed().toUpper() != wanted) continue;
    // Only the flag of `kind` is tested, so a record with both "full" and "brief" set answers true
    // for both kBreed and kSweeps.
    return field != 0 && IsTrue(sections.Peek(field, r));
  }
  return false;
}

}  // namespace bw
