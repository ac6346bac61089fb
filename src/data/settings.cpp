/*
 * Reads and writes typed settings in the sections of gendefs.ini through IniStore. Several reads
 * take a reader enum that picks the default for an unset key, so different screens can see
 * different defaults for the same key. Writes that touch several keys go through one Update lambda
 * that edits an IniDocument, so the whole group is written together. Numbered lists are stored as
 * a count key plus keys from prefix1 to prefixN, with counts read from the file held within
 * 0..kMaxSettingsListLength.
 */
#include "data/settings.h"

#include <algorithm>
#include <cmath>

#include "data/paths.h"

namespace bw {

namespace {

// Section names.
const QString kSecretaryInfo = QStringLiteral("SecretaryInfo");
const QString kPreferences = QStringLiteral("Preferences");
const QString kClubInfo = QStringLiteral("ClubInfo");
const QString kLastShow = QStringLiteral("LastShow");
const QString kLastMail = QStringLiteral("LastMail");
const QString kGridFields = QStringLiteral("ShowGridFields");
const QString kGridTitles = QStringLiteral("ShowGridTitles");
const QString kGridWidths = QStringLiteral("ShowGridWidths");
const QString kGridAlignment = QStringLiteral("ShowGridAlignment");

QString Key(const char* name) {
  return QString::fromLatin1(name);
}

// For example, SlotDefault(3) is "Club3". It is the default for an unset club slot and, on the
// club defaults screen, for an unset club ID.
QString SlotDefault(int n) {
  return QStringLiteral("Club") + QString::number(n);
}

// A negative count read from the file becomes 0, and an oversized one becomes
// kMaxSettingsListLength.
int ListLength(int count) {
  return std::clamp(count, 0, kMaxSettingsListLength);
}

QStringList ReadNumberedList(const IniStore& ini, const QString& section, const char* count_key,
                             const char* prefix) {
  QStringList list;
  // Items that are missing below the count read as kUnknownSetting, and every item is trimmed.
  const int count = ListLength(ini.ReadInteger(section, Key(count_key), 0));
  for (int i = 1; i <= count; ++i)
    list.push_back(
        ini.ReadString(section, Key(prefix) + QString::number(i), kUnknownSetting).trimmed());
  return list;
}

void ReplaceNumberedList(IniDocument& doc, const QString& section, const char* count_key,
                         const char* prefix, const QStringList& items) {
  // The old numbered keys are removed first, so a shorter list leaves no stale items. The count is
  // then written as the new size, "0" for an empty list.
  doc.RemoveNumberedKeys(section, Key(prefix));
  doc.RemoveKey(section, Key(count_key));
  for (qsizetype i = 0; i < items.size(); ++i)
    doc.SetValue(section, Key(prefix) + QString::number(i + 1), items[i]);
  doc.SetValue(section, Key(count_key), QString::number(items.size()));
}

QString Bool(bool value) {
  return value ? QStringLiteral("1") : QStringLiteral("0");
}

// An enum value outside the cases gives an empty key.
const char* FlagKey(ClubFlag flag) {
  switch (flag) {
    case ClubFlag::kPrintKennel:
      return "PrintKennel";
    case ClubFlag::kUsePlaceBorn:
      return "UsePlaceBorn";
    case ClubFlag::kUseAgents:
      return "UseAgents";
    case ClubFlag::kUseHeight:
      return "UseHeight";
    case ClubFlag::kUseCallName:
      return "UseCallName";
  }
  return "";
}

// The twelve amount keys in the order of SweepsAmounts.
struct AmountKey {
  // A pointer to the member, so the same table drives both ReadSweepsAmounts and
  // WriteSweepsAmounts, and a key added here is read and written alike.
  const char* key;
  double SweepsAmounts::*field;
};
constexpr AmountKey kAmountKeys[] = {
    {"EntryFee", &SweepsAmounts::entry_fee},
    {"ClubPercent", &SweepsAmounts::club_percent},
    {"ClassPercent", &SweepsAmounts::class_percent},
    {"SpecialsPercent", &SweepsAmounts::specials_percent},
    {"ClassFirst", &SweepsAmounts::class_first},
    {"ClassSecond", &SweepsAmounts::class_second},
    {"ClassThird", &SweepsAmounts::class_third},
    {"ClassFourth", &SweepsAmounts::class_fourth},
    {"BestPercent", &SweepsAmounts::best_percent},
    {"BestOppositePercent", &SweepsAmounts::best_opposite_percent},
    {"Percent3", &SweepsAmounts::percent3},
    {"Percent4", &SweepsAmounts::percent4},
};

}  // namespace

IniFile SettingsFile() {
  return IniFile(DataPaths::SettingsFile());
}

// For example, ClubSectionName(2) is "Club2-Info".
QString ClubSectionName(int club_number) {
  return QStringLiteral("Club") + QString::number(club_number) + QStringLiteral("-Info");
}

// ---- "SecretaryInfo" -----------------------------------------------------------------------

SecretaryInfo ReadSecretaryInfo(const IniStore& ini) {
  auto read = [&](const char* key) {
    return ini.ReadString(kSecretaryInfo, Key(key), kUnknownSetting);
  };
  return SecretaryInfo{read("Name"), read("Address"), read("City"), read("State"),
                       read("Zip"),  read("Phone"),   read("Email")};
}

// Shared by WriteSecretaryInfo and WriteGeneralPreferences, so both write the same seven keys.
static void SetSecretaryInfo(IniDocument& doc, const SecretaryInfo& info) {
  doc.SetValue(kSecretaryInfo, Key("Name"), info.name);
  doc.SetValue(kSecretaryInfo, Key("Address"), info.address);
  doc.SetValue(kSecretaryInfo, Key("City"), info.city);
  doc.SetValue(kSecretaryInfo, Key("State"), info.state);
  doc.SetValue(kSecretaryInfo, Key("Zip"), info.zip);
  doc.SetValue(kSecretaryInfo, Key("Phone"), info.phone);
  doc.SetValue(kSecretaryInfo, Key("Email"), info.email);
}

IniWriteResult WriteSecretaryInfo(IniStore& ini, const SecretaryInfo& info) {
  return ini.Update([&](IniDocument& doc) { SetSecretaryInfo(doc, info); });
}

// ---- "Preferences" -------------------------------------------------------------------------

QString ReadSlipCommentLine(const IniStore& ini) {
  return ini.ReadString(kPreferences, Key("Line1"), kUnknownSetting);
}
bool ReadEnterAsTab(const IniStore& ini) {
  return ini.ReadBool(kPreferences, Key("EnterAsTab"), false);
}
bool ReadPgdnAsSave(const IniStore& ini) {
  return ini.ReadBool(kPreferences, Key("PgdnAsSave"), false);
}
bool ReadAutoCaps(const IniStore& ini) {
  return ini.ReadBool(kPreferences, Key("AutoCaps"), false);
}
bool ReadAllBreedObed(const IniStore& ini) {
  return ini.ReadBool(kPreferences, Key("AllBreedObed"), false);
}

// The default depends on the reader: the main window and the preferences screen get
// "AfterAutomatic", and armband assignment gets kUnknownSetting.
QString ReadArmbands(const IniStore& ini, ArmbandsReader reader) {
  QString def;
  switch (reader) {
    // The entry screen and the preferences screen must agree on a fresh install.
    case ArmbandsReader::kMainWindow:
    case ArmbandsReader::kPreferencesScreen:
      def = QStringLiteral("AfterAutomatic");
      break;
    case ArmbandsReader::kArmbandAssignment:
      def = kUnknownSetting;
      break;
  }
  return ini.ReadString(kPreferences, Key("Armbands"), def);
}

int ReadArmbandStart(const IniStore& ini, ArmbandStartReader reader) {
  // Only the armband window defaults to 78; every other reader defaults to 0.
  const int def = reader == ArmbandStartReader::kArmbandWindow ? 78 : 0;
  return ini.ReadInteger(kPreferences, Key("ArmbandStart"), def);
}

int ReadArmbandDigits(const IniStore& ini) {
  const int digits = ini.ReadInteger(kPreferences, Key("ArmbandDigits"), 3);
  // Values outside 3..5 become 3, so a stored 7 or 0 reads as 3.
  return digits >= 3 && digits <= 5 ? digits : 3;
}

QString ReadArmbandFormat(const IniStore& ini, ArmbandFormatReader reader) {
  const QString def = reader == ArmbandFormatReader::kArmbandAssignment
                          ? kUnknownSetting
                          : QStringLiteral("BlankFilled");
  return ini.ReadString(kPreferences, Key("ArmbandFormat"), def);
}

QString ReadDateFormat(const IniStore& ini) {
  return ini.ReadString(kPreferences, Key("DateFormat"), kUnknownSetting);
}
QString ReadDefaultCountry(const IniStore& ini) {
  return ini.ReadString(kPreferences, Key("DefaultCountry"), kUnknownSetting);
}
QString ReadSexFormat(const IniStore& ini) {
  return ini.ReadString(kPreferences, Key("SexFormat"), kUnknownSetting);
}

ArmbandMode ArmbandModeOf(const QString& armbands) {
  // Only the first letter counts, without regard to case: "after", "Input" and "m" all match. An
  // empty text gives kOther.
  const QString t = armbands.trimmed().toUpper();
  if (t.startsWith(u'A')) return ArmbandMode::kAfterAutomatic;
  if (t.startsWith(u'I')) return ArmbandMode::kInputAutomatic;
  if (t.startsWith(u'M')) return ArmbandMode::kManual;
  return ArmbandMode::kOther;
}

QString ArmbandStatusText(ArmbandMode mode) {
  switch (mode) {
    case ArmbandMode::kAfterAutomatic:
      return QStringLiteral(" Later");
    case ArmbandMode::kInputAutomatic:
      return QStringLiteral("As Inputted");
    case ArmbandMode::kManual:
      return QStringLiteral(" Manually");
    case ArmbandMode::kOther:
      break;
  }
  return QString();
}

std::optional<tz::DateFormat> DateFormatOf(const QString& date_format) {
  const QString t = date_format.trimmed().toUpper();
  // Both "A" and "U" mean American, so "American" and "US" agree. Any other text gives nullopt,
  // and the caller then keeps the format it has.
  if (t.startsWith(u'A') || t.startsWith(u'U')) return tz::DateFormat::American;
  if (t.startsWith(u'B')) return tz::DateFormat::British;
  return std::nullopt;
}

SexWords SexWordsOf(const QString& sex_format) {
  const SexWords fallback{QStringLiteral("Dog"), QStringLiteral("Bitch")};
  // The "UNKNOWN" text in any case gives the fallback. Otherwise the text is split at its first
  // slash: "Male / Female" gives {"Male", "Female"}, while "Dog/" or a text without a slash gives
  // the fallback.
  if (sex_format.toUpper() == QStringLiteral("UNKNOWN")) return fallback;
  const qsizetype slash = sex_format.indexOf(u'/');
  if (slash < 0) return fallback;
  SexWords words{sex_format.left(slash).trimmed(), sex_format.mid(slash + 1).trimmed()};
  if (words.male.isEmpty() || words.female.isEmpty()) return fallback;
  return words;
}

GeneralPreferences ReadGeneralPreferences(const IniStore& ini) {
  GeneralPreferences p;
  p.secretary = ReadSecretaryInfo(ini);
  p.line1 = ReadSlipCommentLine(ini);
  p.enter_as_tab = ReadEnterAsTab(ini);
  p.pgdn_as_save = ReadPgdnAsSave(ini);
  p.auto_caps = ReadAutoCaps(ini);
  p.armbands = ReadArmbands(ini, ArmbandsReader::kPreferencesScreen);
  p.armband_start = ReadArmbandStart(ini, ArmbandStartReader::kPreferencesScreen);
  p.armband_digits = ReadArmbandDigits(ini);
  p.armband_format = ReadArmbandFormat(ini, ArmbandFormatReader::kPreferencesScreen);
  p.date_format = ReadDateFormat(ini);
  p.default_country = ReadDefaultCountry(ini);
  p.sex_format = ReadSexFormat(ini);
  p.all_breed_obed = ReadAllBreedObed(ini);
  return p;
}

IniWriteResult WriteGeneralPreferences(IniStore& ini, const GeneralPreferences& p) {
  // The secretary fields and all the preference keys go into one Update, so they are written
  // together.
  return ini.Update([&](IniDocument& doc) {
    SetSecretaryInfo(doc, p.secretary);
    auto set = [&](const char* key, const QString& value) {
      doc.SetValue(kPreferences, Key(key), value);
    };
    set("Line1", p.line1);
    set("EnterAsTab", Bool(p.enter_as_tab));
    set("PgdnAsSave", Bool(p.pgdn_as_save));
    set("AutoCaps", Bool(p.auto_caps));
    set("Armbands", p.armbands);
    set("ArmbandStart", QString::number(p.armband_start));
    set("ArmbandDigits", QString::number(p.armband_digits));
    set("ArmbandFormat", p.armband_format);
    set("DateFormat", p.date_format);
    set("DefaultCountry", p.default_country);
    set("SexFormat", p.sex_format);
    set("AllBreedObed", Bool(p.all_breed_obed));
  });
}

EntryPreferences ReadEntryPreferences(const IniStore& ini) {
  EntryPreferences p;
  p.enter_as_tab = ReadEnterAsTab(ini);
  p.pgdn_as_save = ReadPgdnAsSave(ini);
  p.auto_caps = ReadAutoCaps(ini);
  // Trimmed and upper-cased before ArmbandModeOf, so the stored text and the mode derived from it
  // agree.
  p.armbands = ReadArmbands(ini, ArmbandsReader::kMainWindow).trimmed().toUpper();
  p.armband_mode = ArmbandModeOf(p.armbands);
  p.armband_status = ArmbandStatusText(p.armband_mode);
  p.armband_format = ReadArmbandFormat(ini, ArmbandFormatReader::kMainWindow).trimmed().toUpper();
  p.armband_digits = ReadArmbandDigits(ini);
  // The start is read with the preferences-screen default of 0, not the armband window's default.
  p.armband_start = ReadArmbandStart(ini, ArmbandStartReader::kPreferencesScreen);
  p.default_country = ReadDefaultCountry(ini).trimmed();
  p.date_format = DateFormatOf(ReadDateFormat(ini));
  // This changes the program-wide date format as a side effect, and date fields such as TDateField
  // use it. An unrecognised setting leaves the current format in force.
  if (p.date_format) tz::SetDateFormat(*p.date_format);
  p.sex_words = SexWordsOf(ReadSexFormat(ini));
  p.all_breed_obed = ReadAllBreedObed(ini);
  return p;
}

// ---- "ClubInfo" ----------------------------------------------------------------------------

QString ReadClubSlotId(const IniStore& ini, int slot, ClubSlotReader reader) {
  // The main window sees kUnknownSetting for an unset slot; every other reader sees "Club<n>".
  const QString def = reader == ClubSlotReader::kMainWindow ? kUnknownSetting : SlotDefault(slot);
  return ini.ReadString(kClubInfo, QString::number(slot), def);
}

QStringList ReadClubSlots(const IniStore& ini, ClubSlotReader reader) {
  QStringList ids;
  // The slots run from 1 to kClubSlotCount, and each key in "ClubInfo" is the slot's number as
  // text.
  for (int slot = 1; slot <= kClubSlotCount; ++slot)
    ids.push_back(ReadClubSlotId(ini, slot, reader));
  return ids;
}

IniWriteResult WriteClubSlotId(IniStore& ini, int slot, const QString& club_id) {
  return ini.WriteString(kClubInfo, QString::number(slot), club_id);
}

// ---- "Club<n>-Info" ------------------------------------------------------------------------

QString ReadClubName(const IniStore& ini, int club) {
  return ini.ReadString(ClubSectionName(club), Key("ClubName"), kUnknownSetting);
}

QString ReadClubId(const IniStore& ini, int club, ClubIdReader reader) {
  // The screen's default matches the slot default of the same club, so an unset club never
  // takes the ID of club 1.
  const QString def =
      reader == ClubIdReader::kClubDefaultsScreen ? SlotDefault(club) : kUnknownSetting;
  return ini.ReadString(ClubSectionName(club), Key("ClubID"), def);
}

QString ReadDefaultBreed(const IniStore& ini, int club) {
  return ini.ReadString(ClubSectionName(club), Key("DefaultBreed"), kUnknownSetting);
}
int ReadNumberOfVarieties(const IniStore& ini, int club) {
  // Bounded here, where it is read: every loop over the varieties runs to this count, and
  // only that many variety names are kept.
  return ListLength(ini.ReadInteger(ClubSectionName(club), Key("NumberOfVarieties"), 0));
}
QString ReadDefaultVariety(const IniStore& ini, int club) {
  return ini.ReadString(ClubSectionName(club), Key("DefaultVariety"), kUnknownSetting);
}
QString ReadDefaultSection(const IniStore& ini, int club) {
  return ini.ReadString(ClubSectionName(club), Key("DefaultSection"), kUnknownSetting);
}
QString ReadDefaultKennel(const IniStore& ini, int club) {
  return ini.ReadString(ClubSectionName(club), Key("DefaultKennel"), kUnknownSetting);
}

bool ReadClubFlag(const IniStore& ini, int club, ClubFlag flag) {
  return ini.ReadBool(ClubSectionName(club), Key(FlagKey(flag)), false);
}

QString ReadVarSort(const IniStore& ini, int club, int i, VarSortReader reader) {
  const QString def = reader == VarSortReader::kVarietyKeyLookup ? QString() : kUnknownSetting;
  return ini.ReadString(ClubSectionName(club), QStringLiteral("VarSort") + QString::number(i), def);
}

QStringList ReadVarietyOrder(const IniStore& ini, int club, VarSortReader reader) {
  QStringList order;
  const int count = ListLength(ReadNumberOfVarieties(ini, club));
  // Missing VarSort keys read as the reader's default: an empty text for variety-key lookup,
  // kUnknownSetting otherwise.
  for (int i = 1; i <= count; ++i) order.push_back(ReadVarSort(ini, club, i, reader));
  return order;
}

QStringList ReadSectionList(const IniStore& ini, int club) {
  return ReadNumberedList(ini, ClubSectionName(club), "NumberOfSections", "Section");
}

QStringList ReadCombinedSectionList(const IniStore& ini, int club) {
  return ReadNumberedList(ini, ClubSectionName(club), "NumberOfCombinedSections",
                          "CombinedSection");
}

SweepsAmounts ReadSweepsAmounts(const IniStore& ini, int club) {
  SweepsAmounts amounts;
  const QString section = ClubSectionName(club);
  // Each missing amount reads as 0.
  for (const AmountKey& k : kAmountKeys) amounts.*k.field = ini.ReadFloat(section, Key(k.key), 0);
  return amounts;
}

IniWriteResult WriteSweepsAmounts(IniStore& ini, int club, const SweepsAmounts& amounts) {
  const QString section = ClubSectionName(club);
  // Every field is checked before anything is written, so one non-finite amount means no key
  // changes. The message names the first bad key.
  for (const AmountKey& k : kAmountKeys)
    if (!std::isfinite(amounts.*k.field))
      return IniWriteResult::Failed(
          QStringLiteral("Not a number for [%1] %2").arg(section, Key(k.key)));
  return ini.Update([&](IniDocument& doc) {
    for (const AmountKey& k : kAmountKeys)
      doc.SetValue(section, Key(k.key), FormatIniFloat(amounts.*k.field));
  });
}

ClubSettings ReadClubSettings(const IniStore& ini, int club) {
  ClubSettings s;
  // Show logic reads ClubID with the kUnknownSetting default, trimmed, unlike the screen's
  // "Club<n>" default.
  s.club_id = ReadClubId(ini, club, ClubIdReader::kShowLogic).trimmed();
  s.default_breed = ReadDefaultBreed(ini, club).trimmed();
  s.number_of_varieties = ReadNumberOfVarieties(ini, club);
  s.default_variety = ReadDefaultVariety(ini, club).trimmed();
  s.default_section = ReadDefaultSection(ini, club).trimmed();
  s.default_kennel = ReadDefaultKennel(ini, club).trimmed();
  s.print_kennel = ReadClubFlag(ini, club, ClubFlag::kPrintKennel);
  s.use_place_born = ReadClubFlag(ini, club, ClubFlag::kUsePlaceBorn);
  s.use_agents = ReadClubFlag(ini, club, ClubFlag::kUseAgents);
  s.use_height = ReadClubFlag(ini, club, ClubFlag::kUseHeight);
  s.use_call_name = ReadClubFlag(ini, club, ClubFlag::kUseCallName);
  s.sections = ReadSectionList(ini, club);
  return s;
}

ClubDefaults ReadClubDefaults(const IniStore& ini, int club) {
  ClubDefaults d;
  d.club_name = ReadClubName(ini, club);
  d.club_id = ReadClubId(ini, club, ClubIdReader::kClubDefaultsScreen);
  d.default_breed = ReadDefaultBreed(ini, club);
  d.number_of_varieties = ReadNumberOfVarieties(ini, club);
  d.variety_order = ReadVarietyOrder(ini, club, VarSortReader::kClubDefaultsAndCatalogs);
  d.default_variety = ReadDefaultVariety(ini, club);
  d.sections = ReadSectionList(ini, club);
  d.combined_sections = ReadCombinedSectionList(ini, club);
  d.default_section = ReadDefaultSection(ini, club);
  d.default_kennel = ReadDefaultKennel(ini, club);
  d.print_kennel = ReadClubFlag(ini, club, ClubFlag::kPrintKennel);
  d.use_place_born = ReadClubFlag(ini, club, ClubFlag::kUsePlaceBorn);
  d.use_agents = ReadClubFlag(ini, club, ClubFlag::kUseAgents);
  d.use_height = ReadClubFlag(ini, club, ClubFlag::kUseHeight);
  d.use_call_name = ReadClubFlag(ini, club, ClubFlag::kUseCallName);
  return d;
}

IniWriteResult ApplyClubDefaults(IniStore& ini, int club, const QString& slot_caption,
                                 const ClubDefaults& v, const ClubDefaultsChanges& changes) {
  // The slot number is checked before the Update, so an out-of-range club writes nothing.
  if (club < 1 || club > kClubSlotCount)
    return IniWriteResult::Failed(QStringLiteral("No club slot %1").arg(club));
  const QString section = ClubSectionName(club);
  return ini.Update([&](IniDocument& doc) {
    auto set = [&](const char* key, const QString& value) {
      doc.SetValue(section, Key(key), value);
    };
    // The slot caption in "ClubInfo" is written in the same Update as the club's own section.
    doc.SetValue(kClubInfo, QString::number(club), slot_caption);
    // The section list is rewritten only when flagged. Otherwise the stored list and its count
    // stay as they were.
    if (changes.sections)
      ReplaceNumberedList(doc, section, "NumberOfSections", "Section", v.sections);
    set("ClubName", v.club_name);
    set("ClubID", v.club_id);
    set("DefaultBreed", v.default_breed);
    set("NumberOfVarieties", QString::number(v.number_of_varieties));
    // A breed change removes the old variety order and default variety before the new values below
    // are written. With an empty new order, no VarSort keys remain.
    if (changes.breed) {
      doc.RemoveNumberedKeys(section, Key("VarSort"));
      doc.RemoveKey(section, Key("DefaultVariety"));
    }
    // The order is written only when there are varieties and a non-empty list. Otherwise the
    // stored VarSort keys stay unless the breed change above removed them.
    if (v.number_of_varieties > 0 && !v.variety_order.isEmpty()) {
      // Rewritten from 1, so an order shorter than the old one leaves nothing behind.
      doc.RemoveNumberedKeys(section, Key("VarSort"));
      for (qsizetype i = 0; i < v.variety_order.size(); ++i)
        doc.SetValue(section, QStringLiteral("VarSort") + QString::number(i + 1),
                     v.variety_order[i]);
    }
    set("DefaultVariety", v.default_variety);
    set("DefaultSection", v.default_section);
    set("DefaultKennel", v.default_kennel);
    set("PrintKennel", Bool(v.print_kennel));
    set("UsePlaceBorn", Bool(v.use_place_born));
    set("UseAgents", Bool(v.use_agents));
    set("UseHeight", Bool(v.use_height));
    set("UseCallName", Bool(v.use_call_name));
    if (changes.combined_sections)
      ReplaceNumberedList(doc, section, "NumberOfCombinedSections", "CombinedSection",
                          v.combined_sections);
  });
}

// ---- "LastShow", "LastMail" ----------------------------------------------------------------

QString ReadLastOpenedShow(const IniStore& ini) {
  return ini.ReadString(kLastShow, Key("LastOpenedShow"), kUnknownSetting);
}
IniWriteResult WriteLastOpenedShow(IniStore& ini, const QString& path) {
  return ini.WriteString(kLastShow, Key("LastOpenedShow"), path);
}
QString ReadLastProcessedShow(const IniStore& ini) {
  // Unset, the last processed show reads as "0".
  return ini.ReadString(kLastShow, Key("LastShow"), QStringLiteral("0"));
}
IniWriteResult WriteLastProcessedShow(IniStore& ini, const QString& show_number) {
  return ini.WriteString(kLastShow, Key("LastShow"), show_number);
}
QString ReadLastOpenedMail(const IniStore& ini) {
  return ini.ReadString(kLastMail, Key("LastOpenedMail"), kUnknownSetting);
}
IniWriteResult WriteLastOpenedMail(IniStore& ini, const QString& path) {
  return ini.WriteString(kLastMail, Key("LastOpenedMail"), path);
}

// ---- Show grid columns ---------------------------------------------------------------------

GridAlignment GridAlignmentOf(const QString& text) {
  const QString t = text.trimmed().toUpper();
  // Only the first letter counts. Any other text, including an empty one, means left.
  if (t.startsWith(u'C')) return GridAlignment::kCenter;
  if (t.startsWith(u'R')) return GridAlignment::kRight;
  return GridAlignment::kLeft;
}

QString GridAlignmentText(GridAlignment alignment) {
  switch (alignment) {
    case GridAlignment::kLeft:
      break;
    case GridAlignment::kRight:
      return QStringLiteral("Right");
    case GridAlignment::kCenter:
      return QStringLiteral("Center");
  }
  return QStringLiteral("Left");
}

QString GridColumnKey(int index) {
  // For example, GridColumnKey(0) is "TzGrid1[0]".
  return QStringLiteral("TzGrid1[") + QString::number(index) + u']';
}

std::vector<GridColumn> ReadGridColumns(const IniStore& ini) {
  std::vector<GridColumn> columns;
  // Columns are read from index 0 until the first missing field key, with at most
  // kMaxSettingsListLength of them. A gap ends the list, so keys 0, 1 and 3 give two columns.
  for (int i = 0; i < kMaxSettingsListLength; ++i) {
    const QString key = GridColumnKey(i);
    const QString field = ini.ReadString(kGridFields, key, kUnknownSetting);
    if (field == kUnknownSetting) break;
    GridColumn column;
    column.field = field;
    column.title = ini.ReadString(kGridTitles, key, kUnknownSetting);
    // A column without a stored width gets a width of 1.
    column.width = ini.ReadInteger(kGridWidths, key, 1);
    column.alignment = GridAlignmentOf(ini.ReadString(kGridAlignment, key, QStringLiteral("Left")));
    columns.push_back(column);
  }
  return columns;
}

IniWriteResult WriteGridColumns(IniStore& ini, const std::vector<GridColumn>& columns) {
  return ini.Update([&](IniDocument& doc) {
    // All four sections are cleared of this grid's keys, matched without regard to case, before
    // the new columns are written.
    for (const QString& section : {kGridFields, kGridTitles, kGridWidths, kGridAlignment}) {
      // Only this grid's column keys go; anything else in the section stays.
      for (const QString& key : doc.SectionKeys(section))
        if (key.startsWith(QStringLiteral("TzGrid1["), Qt::CaseInsensitive))
          doc.RemoveKey(section, key);
    }
    // The columns are rewritten from index 0 without gaps, so ReadGridColumns reads back exactly
    // this list.
    for (size_t i = 0; i < columns.size(); ++i) {
      const QString key = GridColumnKey(static_cast<int>(i));
      doc.SetValue(kGridFields, key, columns[i].field);
      doc.SetValue(kGridTitles, key, columns[i].title);
      doc.SetValue(kGridWidths, key, QString::number(columns[i].width));
      doc.SetValue(kGridAlignment, key, GridAlignmentText(columns[i].alignment));
    }
  });
}

}  // namespace bw
