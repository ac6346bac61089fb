/*
 * Checks an entry's choices before saving and writes the resulting codes on the record. The table
 * overload reads day1 to day4 from the current record and passes them to the array overload. That
 * overload returns the first failed check, with its message and focus field, or the codes from
 * Get_SortKey. FillEntryCodes writes those codes and the choices onto the record without posting,
 * leaving the post to the caller.
 */
#include "entries/entry_save.h"

#include <algorithm>

#include "data/data_module.h"
#include "entries/entry_rules.h"

namespace bw {

namespace {

std::optional<QString> VarKey(const Tdmod& dm, const EntryChoices& choices,
                              const QString& section) {
  // A store that is passed in is read with the current show's club number; otherwise the Tdmod
  // overload reads the key.
  if (choices.settings != nullptr)
    return Get_VarKey(*choices.settings, dm.CurrentShow().club_number, choices.variety, section);
  return Get_VarKey(dm, choices.variety, section);
}

}  // namespace

EntryCheck CheckEntryForSave(Tdmod& dm, const TTzDbf& show, const EntryChoices& choices) {
  std::array<bool, 4> days{};
  // Field "day1" lands in days[0], and so on up to "day4".
  for (int i = 1; i <= 4; ++i) days[i - 1] = show.GetFieldBool("day" + std::to_string(i));
  return CheckEntryForSave(dm, days, choices);
}

EntryCheck CheckEntryForSave(Tdmod& dm, const std::array<bool, 4>& days,
                             const EntryChoices& choices) {
  // Left empty unless every check passes, so Ok() is true only on the final return.
  EntryCheck check;
  if (!choices.sex) return {kNoSexMessage, EntryField::kSex, {}};
  if (!choices.section) return {kNoSectionMessage, EntryField::kSection, {}};
  if (!choices.class_name) return {kNoClassMessage, EntryField::kClass, {}};
  // A blank variety fails only when its key is "0". When the key is missing, value_or gives an
  // empty string and the check passes.
  if (choices.variety_in_use && choices.variety.trimmed().isEmpty() &&
      VarKey(dm, choices, choices.section->trimmed()).value_or(QString()) == QStringLiteral("0"))
    return {kNoVarietyMessage, EntryField::kVariety, {}};
  // Only the section is trimmed here; the class and division go in as chosen.
  const std::optional<SortKeyResult> codes =
      Get_SortKey(dm, choices.section->trimmed(), *choices.class_name, choices.division,
                  *choices.sex, choices.sex_words);
  // Without a class record the entry would get no sort key and drop out of the catalog's
  // classes; most often the division was not chosen.
  if (!codes) return {kNoSortKeyMessage, EntryField::kDivision, {}};
  if (std::none_of(days.begin(), days.end(), [](bool d) { return d; }))
    return {kNoDayMessage, EntryField::kDays, {}};
  check.codes = *codes;
  return check;
}

void FillEntryCodes(Tdmod& dm, TTzDbf& show, const EntryChoices& choices,
                    const SortKeyResult& codes, ArmbandMode armband_mode, bool adding,
                    int armband_start) {
  const QString section = choices.section.value_or(QString()).trimmed();
  // A typed armband is kept. RecNo and RecordCount are read before any field below is written.
  if (armband_mode == ArmbandMode::kInputAutomatic &&
      QString::fromStdString(show.GetFieldTrim("arm")).trimmed().isEmpty())
    show.SetFieldText(
        "arm", InputArmband(adding, show.RecNo(), show.RecordCount(), armband_start).toStdString());
  show.SetFieldText("srtkey", codes.sort_key.toStdString());
  show.SetFieldInt("show_num", dm.CurrentShow().show_number);
  show.SetFieldText("section", section.toStdString());
  show.SetFieldText("class", choices.class_name.value_or(QString()).toStdString());
  show.SetFieldText("div", choices.division.toStdString());
  // When the list is not in use, the record's variety and varkey keep whatever they held.
  if (choices.variety_in_use) {
    show.SetFieldText("variety", choices.variety.toStdString());
    show.SetFieldText("varkey", VarKey(dm, choices, section).value_or(QString()).toStdString());
  }
  // An empty optional would write an empty string, but after a passing check the sex is set.
  show.SetFieldText("sex", choices.sex.value_or(QString()).toStdString());
  if (choices.use_place_born) show.SetFieldText("placeborn", choices.place_born.toStdString());
  show.SetFieldText("cat_group", codes.cat_group.toStdString());
}

}  // namespace bw
