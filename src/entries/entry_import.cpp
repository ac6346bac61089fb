/*
 * Turns a CSV entry file into entries of the open show in three steps. ReadImportFile reads and
 * decodes the bytes under a size limit. PlanImport passes each data row through one RowPlanner,
 * which fills the row from the dog master or the club's defaults, lays the file's cells over that,
 * resolves the choices and classifies the row; nothing is written. RunImport appends only the kAdd
 * rows inside an append journal, defers table flushes with FlushDeferred and records dog master
 * and junior handler state in RelatedUndo, so a failure can restore all three tables.
 * ImportReportLines turns a plan and an optional result into report text.
 */
#include "entries/entry_import.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "data/breed_lookup.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/sort_keys.h"
#include "data/user_prompt.h"
#include "entries/entry_rules.h"
#include "entries/related_updates.h"
#include "storage/append_journal.h"
#include "storage/code_page.h"

namespace bw {

namespace {

QString Quoted(const QString& text) {
  return u'"' + text + u'"';
}

QString FromStd(const std::string& s) {
  return QString::fromStdString(s);
}

// ---- What the open show and its club offer ----------------------------------------------------

struct Context {
  // Loaded once per plan or run; Check points each row's choices at this copy while the row is
  // checked.
  IniDocument settings;  // read once: the variety key is looked up for every row
  ClubSettings club;
  EntryPreferences prefs;
  QStringList varieties;
  bool variety_in_use = false;
  int num_days = 1;
  std::map<std::string, int> widths;  // text fields of the show table
};

// Gathers what every row needs from the settings, the current show, the breeds table and the show
// table's layout, so rows do not reread them.
Context MakeContext(Tdmod& dm) {
  Context c;
  c.settings = IniDocument::Load(DataPaths::SettingsFile());
  c.club = ReadClubSettings(c.settings, dm.CurrentShow().club_number);
  c.prefs = ReadEntryPreferences(c.settings);
  c.varieties = LookupBreedVarieties(dm.Breeds(), c.club.default_breed);
  c.variety_in_use = !c.varieties.isEmpty();
  // Rows carry four day flags, so the show's day count is held to 1..4: a stored 6 becomes 4, and
  // 0 becomes 1.
  c.num_days = std::clamp(dm.CurrentShow().num_days, 1, 4);
  // Only character fields get a width. Names are lowercased so they match the lowercase import
  // field names that ApplyFileValue looks up.
  for (const tz::FieldDef& f : dm.TzDbf1().Fields())
    if (f.type == 'C') c.widths[QString::fromStdString(f.name).toLower().toStdString()] = f.length;
  return c;
}

// A blank setting, or one equal to kUnknownSetting, counts as not set, so no default is applied
// from it.
bool IsSet(const QString& setting) {
  return !setting.trimmed().isEmpty() && setting.trimmed() != kUnknownSetting;
}

// The choice among `choices` that `value` names without regard to case, or nothing.
std::optional<QString> Choice(const QStringList& choices, const QString& value) {
  for (const QString& c : choices)
    if (c.compare(value.trimmed(), Qt::CaseInsensitive) == 0) return c;
  return std::nullopt;
}

// The sex word a file's value names: one of the two words, or a word or letter services use
// for it (Dog/Male/D/M, Bitch/Female/B/F).
std::optional<QString> SexChoice(const SexWords& words, const QString& value) {
  // The checks run in order: the two configured words, then the fixed synonyms, then a single
  // letter. Because the synonym lists come before the letter rule, "d" always maps to the male
  // word.
  const QString v = value.trimmed();
  if (v.isEmpty()) return std::nullopt;
  if (v.compare(words.male, Qt::CaseInsensitive) == 0) return words.male;
  if (v.compare(words.female, Qt::CaseInsensitive) == 0) return words.female;
  static const QStringList kMale = {"dog", "male", "d", "m"};
  static const QStringList kFemale = {"bitch", "female", "b", "f"};
  const QString lower = v.toLower();
  if (kMale.contains(lower)) return words.male;
  if (kFemale.contains(lower)) return words.female;
  // A single letter counts only when it begins exactly one of the two words. With words "Stud" and
  // "Queen", "s" gives Stud; a letter that begins both words gives nothing.
  if (v.size() == 1 && words.male.startsWith(v, Qt::CaseInsensitive) &&
      !words.female.startsWith(v, Qt::CaseInsensitive))
    return words.male;
  if (v.size() == 1 && words.female.startsWith(v, Qt::CaseInsensitive) &&
      !words.male.startsWith(v, Qt::CaseInsensitive))
    return words.female;
  return std::nullopt;
}

// A date as the file gives it: YYYY-MM-DD (or YYYY/MM/DD), else the date form in use.
std::optional<tz::Date> ParseImportDate(const QString& text) {
  const QString t = text.trimmed();
  // Splits on '-', '/' or '.', so "2020.01.05" is also read year-first.
  const QStringList parts = t.split(QRegularExpression(QStringLiteral("[-/.]")));
  // A four-digit first part commits to year-first reading: an impossible month or day returns
  // nothing instead of trying the other form.
  if (parts.size() == 3 && parts[0].size() == 4) {
    bool ok_y = false, ok_m = false, ok_d = false;
    const int y = parts[0].toInt(&ok_y), m = parts[1].toInt(&ok_m), d = parts[2].toInt(&ok_d);
    if (ok_y && ok_m && ok_d && tz::IsValidDate(y, m, d)) return tz::Date{y, m, d};
    return std::nullopt;
  }
  // Any other text goes to the date form in use; an empty result means the text could not be read.
  const tz::Date d = tz::ParseDate(t.toStdString());
  if (d.IsEmpty()) return std::nullopt;
  return d;
}

std::optional<bool> ParseFlag(const QString& text) {
  const QString t = text.trimmed().toLower();
  static const QStringList kYes = {"y", "yes", "t", "true", "x", "1"};
  // A blank cell counts as No, so a mapped flag column with an empty cell stores "F".
  static const QStringList kNo = {"", "n", "no", "f", "false", "0"};
  if (kYes.contains(t)) return true;
  if (kNo.contains(t)) return false;
  return std::nullopt;
}

// ---- Dogs and junior handlers already known ----------------------------------------------------

using Values = std::map<std::string, QString>;

// The fields an entry takes from a known dog (CopyDogIntoEntry's), and the two lists the
// screen selects from it.
const std::vector<std::string>& DogFields() {
  static const std::vector<std::string> fields = {
      "dog",        "first",  "last",     "address",   "state",   "country", "zip", "city",
      "phone",      "email",  "owner2",   "bdate",     "breeder", "sire",    "dam", "breed",
      "kennelclub", "height", "callname", "placeborn", "variety", "sex"};
  return fields;
}

// Reads the table's current record into a value map. Fields the table lacks are skipped (FieldNo
// returns 0 for them and is 1-based otherwise). Dates become YYYYMMDD text, trimmed, so an empty
// date becomes "".
Values ReadRecord(const TTzDbf& t, const std::vector<std::string>& fields) {
  Values v;
  for (const std::string& f : fields) {
    const int no = t.FieldNo(f);
    if (no == 0) continue;
    if (t.Fields()[no - 1].type == 'D')
      v[f] = FromStd(tz::FormatDtos(t.GetFieldDate(f))).trimmed();
    else
      v[f] = FromStd(t.GetFieldTrim(f));
  }
  return v;
}

const std::vector<std::string>& JuniorFields() {
  static const std::vector<std::string> fields = {"jrbdate", "jfirst", "jlast", "jaddress",
                                                  "jcity",   "jstate", "jzip"};
  return fields;
}

// Messages logic would show while a row is checked (a class record marked deleted) become the
// row's notes.
class CollectingPrompt : public UserPrompt {
 public:
  QStringList messages;
  qsizetype ShowMessage(const MessageRequest& request) override {
    messages << request.text.lines.join(u' ').simplified();
    return 0;
  }
  InputResult AskText(const InputRequest& request) override { return {false, request.value}; }
  std::optional<QString> ChooseFile(const FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override { messages << text.simplified(); }
  bool ConfirmPlain(const QString& text) override {
    messages << text.simplified();
    return false;
  }
};

// The identity that detects repeats: registration number, section, class and division, trimmed and
// uppercased. For example "ab12", "Novice", "open", "" gives "AB12|NOVICE|OPEN|". A dog without a
// number is keyed by its name instead, e.g. "name:REX|...".
QString EntryKey(const QString& reg, const QString& dog, const QString& section,
                 const QString& class_name, const QString& division) {
  const QString who = reg.trimmed().isEmpty() ? QStringLiteral("name:") + dog.trimmed().toUpper()
                                              : reg.trimmed().toUpper();
  return who + u'|' + section.trimmed().toUpper() + u'|' + class_name.trimmed().toUpper() + u'|' +
         division.trimmed().toUpper();
}

// Reads one field of a record by field and record number, converted from the table's code page,
// then trimmed.
QString Peeked(TTzDbf& t, int field, uint32_t recno) {
  return FromStd(tz::FromCodePage(t.Peek(field, recno), t.ExprCodePage())).trimmed();
}

// ---- One row ----------------------------------------------------------------------------------

class RowPlanner {
 public:
  // ReadShowKeys runs once here, so in_show_ holds the show as it was before any of this file's
  // rows.
  RowPlanner(Tdmod& dm, const Context& context, const ColumnPlan& columns, size_t header_size)
      : dm_(dm), c_(context), columns_(columns), header_size_(header_size) {
    // If any day column is mapped, the file decides every day and Plan does not default day 1.
    for (const char* day : {"day1", "day2", "day3", "day4"})
      days_mapped_ = days_mapped_ || columns_.ColumnOf(day) >= 0;
    ReadShowKeys();
  }

  // Empty optional: the row holds nothing at all (a spreadsheet's trailing blank row).
  std::optional<ImportRow> Plan(const CsvRow& csv);

 private:
  void ReadShowKeys();
  void ApplyFileValue(ImportRow& row, const ImportField& field, const QString& raw);
  void Check(ImportRow& row);

  Tdmod& dm_;
  const Context& c_;
  const ColumnPlan& columns_;
  size_t header_size_;
  bool days_mapped_ = false;
  // Key -> (record number, deleted). A live record wins over a deleted one of the same key.
  std::map<QString, std::pair<uint32_t, bool>> in_show_;  // key -> record, deleted
  std::map<QString, size_t> in_file_;                     // key -> line of the file
  // Lets a later row of the same dog see what an earlier accepted row would write to the dog
  // master, although nothing is written during planning.
  std::map<QString, Values> dogs_of_file_;                // reg -> what the dog master will hold
};

void RowPlanner::ReadShowKeys() {
  TTzDbf& show = dm_.TzDbf1();
  const int reg = show.FieldNo("reg"), dog = show.FieldNo("dog"), section = show.FieldNo("section"),
            cls = show.FieldNo("class"), div = show.FieldNo("div");
  // If any key field is missing, in_show_ stays empty and no row can be classed kInShow.
  if (reg == 0 || section == 0 || cls == 0 || div == 0 || dog == 0) return;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    const QString key =
        EntryKey(Peeked(show, reg, r), Peeked(show, dog, r), Peeked(show, section, r),
                 Peeked(show, cls, r), Peeked(show, div, r));
    // A deleted record stands aside for a live one of the same entry.
    const bool deleted = show.Peek(0, r) == "*";
    auto it = in_show_.find(key);
    // The first record of a key is kept unless it is deleted and a later one is live. Records 3
    // (deleted) and 7 (live) give {7, false}; records 3 (live) and 7 (deleted) keep {3, false}.
    if (it == in_show_.end() || (it->second.second && !deleted)) in_show_[key] = {r, deleted};
  }
}

std::optional<ImportRow> RowPlanner::Plan(const CsvRow& csv) {
  // A row whose cells are all blank gives nothing; PlanImport drops it, so it is neither counted
  // nor reported.
  if (std::all_of(csv.fields.begin(), csv.fields.end(), [](const std::string& f) {
        return QString::fromStdString(f).trimmed().isEmpty();
      }))
    return std::nullopt;
  ImportRow row;
  row.line = csv.line;
  // Only extra cells that hold something count. Trailing empty separators pass, but 6 cells
  // against 5 headers with a sixth value "x" gives "has 6 values, the header names 5 columns".
  if (csv.fields.size() > header_size_ &&
      std::any_of(csv.fields.begin() + static_cast<long>(header_size_), csv.fields.end(),
                  [](const std::string& f) { return !f.empty(); }))
    row.problems << QStringLiteral("has %1 values, the header names %2 columns")
                        .arg(csv.fields.size())
                        .arg(header_size_);

  // Returns an empty string for an unmapped column or for a row shorter than the column index.
  auto raw = [&](const char* field) -> QString {
    const int column = columns_.ColumnOf(field);
    if (column < 0 || column >= static_cast<int>(csv.fields.size())) return {};
    return QString::fromStdString(csv.fields[column]).trimmed();
  };

  // Add: the registration number, the club's breed and day 1; then what the dog master knows
  // of a known dog, or the club's defaults for a new one.
  Values& v = row.values;
  v["reg"] = raw("reg").toUpper();
  if (IsSet(c_.club.default_breed)) v["breed"] = c_.club.default_breed;
  if (!days_mapped_) v["day1"] = QStringLiteral("T");
  std::optional<Values> known;
  // The file's own earlier accepted row wins over the dog master's record, so repeated dogs stay
  // consistent within one import.
  if (!v["reg"].isEmpty()) {
    if (auto it = dogs_of_file_.find(v["reg"]); it != dogs_of_file_.end())
      known = it->second;
    else if (FindDog(dm_.Dogs(), v["reg"]))
      known = ReadRecord(dm_.Dogs(), DogFields());
  }
  if (known) {
    // A known dog's stored values replace the defaults set above, the club's breed included.
    for (const auto& [field, value] : *known) v[field] = value;
    // The lists take a stored word only when it is one of theirs.
    const int sex =
        ChoiceIndex({c_.prefs.sex_words.male, c_.prefs.sex_words.female}, (*known)["sex"], 6);
    // A stored sex or variety that is not one of the list's words leaves the field empty, just as
    // the screen's lists would show nothing.
    v["sex"] =
        sex < 0 ? QString() : (sex == 0 ? c_.prefs.sex_words.male : c_.prefs.sex_words.female);
    const int variety = ChoiceIndex(c_.varieties, (*known)["variety"], 40);
    v["variety"] = variety < 0 ? QString() : c_.varieties[variety];
  } else {
    // Club defaults apply only to a dog the dog master and the file do not know. The default
    // variety is used only when it is one of the breed's varieties.
    if (c_.variety_in_use && c_.varieties.contains(c_.club.default_variety))
      v["variety"] = c_.club.default_variety;
    if (IsSet(c_.club.default_kennel)) v["kennelclub"] = c_.club.default_kennel;
    if (IsSet(c_.prefs.default_country)) v["country"] = c_.prefs.default_country.trimmed();
  }

  // The file's values, each tidied as the screen tidies a typed one.
  for (const ImportField& field : ImportFields()) {
    if (columns_.ColumnOf(field.name) < 0) continue;
    ApplyFileValue(row, field, raw(field.name));
  }

  // A known junior handler fills what the row leaves empty, as the junior panel does.
  if (!v["jrnum"].isEmpty()) {
    TTzDbf& juniors = dm_.Juniors();
    if (juniors.Active()) {
      // Switches the junior table's index order to jrnum; the order is not put back afterwards.
      juniors.SetOrderToTag("jrnum");
      if (juniors.FindExact(v["jrnum"].toStdString()))
        for (const auto& [field, value] : ReadRecord(juniors, JuniorFields()))
          if (v[field].isEmpty()) v[field] = value;
    }
  }

  row.label =
      (v["reg"].isEmpty() ? QStringLiteral("(no registration #)") : v["reg"]) + u' ' + v["dog"];
  Check(row);
  // Only accepted rows with a registration number feed dogs_of_file_. A problem row or a skipped
  // row does not change what later rows see.
  if (row.status == ImportRowStatus::kAdd && !v["reg"].isEmpty()) {
    Values dog;
    for (const std::string& f : DogFields()) dog[f] = v[f];
    dogs_of_file_[v["reg"]] = dog;
  }
  return row;
}

// Applies one cell by its kind. A rejected value adds a problem and returns before the width
// check. kUpper and kText fall through to the width check on the stored, tidied value.
void RowPlanner::ApplyFileValue(ImportRow& row, const ImportField& field, const QString& raw) {
  const std::string name = field.name;
  const QString caption = QString::fromUtf8(field.header);
  Values& v = row.values;
  switch (field.kind) {
    case ImportKind::kDate: {
      if (raw.isEmpty()) return;
      const auto date = ParseImportDate(raw);
      if (!date)
        row.problems << caption + QStringLiteral(": ") + InvalidDateMessage(raw);
      else
        v[name] = FromStd(tz::FormatDtos(*date));
      return;
    }
    case ImportKind::kFlag: {
      // An empty cell is not skipped here; it stores "F" (see ParseFlag).
      const auto flag = ParseFlag(raw);
      if (!flag)
        row.problems << caption + QStringLiteral(": ") + Quoted(raw) +
                            QStringLiteral(" is neither Yes nor No");
      else
        v[name] = *flag ? QStringLiteral("T") : QStringLiteral("F");
      return;
    }
    case ImportKind::kDigit:
      if (raw.isEmpty()) return;
      if (raw.size() != 1 || !raw[0].isDigit())
        row.problems << caption + QStringLiteral(": ") + Quoted(raw) +
                            QStringLiteral(" is not one digit");
      else
        v[name] = raw;
      return;
    case ImportKind::kArmband:
      if (raw.isEmpty()) return;
      // Digits only, at most five of them, then formatted by the armband format and digit count in
      // the preferences.
      if (!std::all_of(raw.begin(), raw.end(), [](QChar ch) { return ch.isDigit(); }) ||
          raw.size() > 5)
        row.problems << caption + QStringLiteral(": ") + Quoted(raw) +
                            QStringLiteral(" - Armband Numbers may NOT contain letters.");
      else
        v[name] = ArmbandOnLeave(raw, c_.prefs.armband_format, c_.prefs.armband_digits);
      return;
    case ImportKind::kUpper:
      // The registration number is always written, even when empty, so v["reg"] is always present.
      if (!raw.isEmpty() || name == "reg") v[name] = raw.toUpper();
      break;
    case ImportKind::kText:
      if (raw.isEmpty()) return;  // an empty cell keeps what Add filled in
      // State, country and phone get the same tidying the screen applies when such a field is
      // left.
      if (name == "state" || name == "jstate")
        v[name] = StateOnLeave(raw);
      else if (name == "country")
        v[name] = CountryOnLeave(raw);
      else if (name == "phone")
        v[name] = PhoneOnLeave(raw);
      else
        v[name] = raw;
      break;
  }
  // Measures the stored value after tidying. With a width of 30, a 32-character value adds "... is
  // longer than 30 characters: ..." and is still kept in the values.
  if (auto width = c_.widths.find(name); width != c_.widths.end() && v[name].size() > width->second)
    row.problems << caption + QStringLiteral(" is longer than %1 characters: ").arg(width->second) +
                        Quoted(v[name]);
}

// Resolves the row's words to canonical choices, writes those spellings back, classifies repeats,
// then runs Save's checks only for rows with no problems so far.
void RowPlanner::Check(ImportRow& row) {
  Values& v = row.values;
  EntryChoices& ch = row.choices;
  ch.sex_words = c_.prefs.sex_words;
  ch.settings = &c_.settings;
  ch.variety_in_use = c_.variety_in_use;
  ch.use_place_born = c_.club.use_place_born;
  ch.place_born = v["placeborn"];
  // Starts as the file's division and is replaced by the list's spelling only when it matches. An
  // unmatched division stays as written and adds no problem here.
  ch.division = v["div"];

  // An empty sex is not reported here; whether it is required is left to CheckEntryForSave.
  if (!v["sex"].isEmpty()) {
    if (auto sex = SexChoice(c_.prefs.sex_words, v["sex"]))
      ch.sex = *sex;
    else
      row.problems << kNoSexMessage + QStringLiteral(" (") + Quoted(v["sex"]) +
                          QStringLiteral(" is neither ") + c_.prefs.sex_words.male +
                          QStringLiteral(" nor ") + c_.prefs.sex_words.female + u')';
  }
  if (!v["section"].isEmpty()) {
    if (auto section = Choice(c_.club.sections, v["section"])) {
      ch.section = *section;
      const std::optional<QStringList> classes = ClassListForSection(dm_.ShowClasses(), *section);
      if (!v["class"].isEmpty()) {
        // A section with no class list gives an empty list, so any class named for it becomes a
        // problem.
        if (auto cls = Choice(classes.value_or(QStringList()), v["class"])) {
          ch.class_name = *cls;
          const QStringList divisions = DivisionList(dm_.ShowClasses(), *section, *cls);
          if (auto div = Choice(divisions, v["div"])) ch.division = *div;
        } else {
          row.problems << kNoClassMessage + QStringLiteral(" (") + Quoted(v["class"]) +
                              QStringLiteral(" is not a class of the section ") + *section + u')';
        }
      }
    } else {
      row.problems << kNoSectionMessage + QStringLiteral(" (") + Quoted(v["section"]) +
                          QStringLiteral(" is not one of the club's sections)");
    }
  }
  if (c_.variety_in_use && !v["variety"].isEmpty()) {
    if (auto variety = Choice(c_.varieties, v["variety"]))
      ch.variety = *variety;
    else
      row.problems << kNoVarietyMessage + QStringLiteral(" (") + Quoted(v["variety"]) +
                          QStringLiteral(" is not a variety of ") + c_.club.default_breed + u')';
  }
  // A day counts as entered only when its value is exactly "T". With a 2-day show and day3 "T" the
  // problem reads "Day 3 is not a day of this show (it has 2 days)".
  for (int d = 0; d < 4; ++d) {
    row.days[d] = v["day" + std::to_string(d + 1)] == u"T";
    if (row.days[d] && d + 1 > c_.num_days)
      row.problems << QStringLiteral("Day %1 is not a day of this show (it has %2)")
                          .arg(d + 1)
                          .arg(c_.num_days == 1 ? QStringLiteral("one day")
                                                : QStringLiteral("%1 days").arg(c_.num_days));
  }
  // The canonical spellings go onto the entry.
  if (ch.sex) v["sex"] = *ch.sex;
  if (ch.section) v["section"] = *ch.section;
  if (ch.class_name) v["class"] = *ch.class_name;
  v["div"] = ch.division;
  if (c_.variety_in_use) v["variety"] = ch.variety;

  // Rows the show or the file already has are skipped whatever else they hold.
  const QString key = EntryKey(v["reg"], v["dog"], v["section"], v["class"], v["div"]);
  if (auto it = in_show_.find(key); it != in_show_.end()) {
    row.status = ImportRowStatus::kInShow;
    row.skipped_because =
        QStringLiteral("already in the show (record %1%2)")
            .arg(it->second.first)
            .arg(it->second.second ? QStringLiteral(", marked deleted") : QString());
    // Problems are dropped for skipped rows, so a skipped row never makes the plan fail Ok().
    row.problems.clear();
    return;
  }
  if (auto it = in_file_.find(key); it != in_file_.end()) {
    row.status = ImportRowStatus::kRepeated;
    row.skipped_because = QStringLiteral("the same entry as line %1").arg(it->second);
    row.problems.clear();
    return;
  }

  if (row.problems.isEmpty()) {
    CollectingPrompt collect;
    // While the scope lives, messages that Save's logic would show go to collect instead of a
    // dialog, and any question is declined.
    PromptScope scope(&collect);
    const EntryCheck check = CheckEntryForSave(dm_, row.days, ch);
    if (!check.Ok())
      row.problems << check.message.split(u';', Qt::SkipEmptyParts).join(u' ');
    else
      row.codes = check.codes;
    row.notes << collect.messages;
  }
  // The pointer refers to the Context of this planning pass, which does not outlive PlanImport;
  // RunImport sets its own.
  ch.settings = nullptr;  // the planner's copy of the settings ends with the plan
  if (!row.problems.isEmpty()) {
    row.status = ImportRowStatus::kProblem;
    return;
  }
  // Only accepted rows are recorded, so a later copy of a problem row is judged on its own and not
  // marked kRepeated.
  in_file_.emplace(key, row.line);
}

// ---- Writing ----------------------------------------------------------------------------------

// Undoes the dog master and junior handler writes of a failed import: records it added are
// marked deleted (the dog master hides them), records it changed get their old fields back.
class RelatedUndo {
 public:
  // Before the first write to a table: how many records it had.
  void Before(TTzDbf& table) { counts_.try_emplace(&table, table.RecordCount()); }
  // Before a record that was there is rewritten: its bytes, deleted mark included.
  void Remember(TTzDbf& table, uint32_t recno) {
    // The first Remember of a record wins, so the saved bytes are those from before the import
    // touched it.
    auto& saved = saved_[&table];
    if (saved.count(recno)) return;
    std::vector<std::string> fields;
    // Starts at field 0 so the deletion mark is saved and restored with the fields.
    for (int f = 0; f <= table.FieldCount(); ++f) fields.push_back(table.Peek(f, recno));
    saved.emplace(recno, std::move(fields));
  }
  // Puts remembered records back byte for byte, then marks deleted every record past the count
  // taken by Before, reindexes and flushes. Each step swallows exceptions so the rest of the undo
  // still runs.
  void Undo() noexcept {
    for (auto& [table, records] : saved_)
      for (auto& [recno, fields] : records) try {
          for (int f = 0; f < static_cast<int>(fields.size()); ++f)
            table->Poke(fields[f], f, recno);
        } catch (...) {
        }
    for (auto& [table, count] : counts_) try {
        for (uint32_t r = count + 1; r <= table->RecordCount(); ++r) {
          table->Go(r);
          table->Delete();
        }
        table->Reindex();
        table->FlushDbf();
      } catch (...) {
      }
  }

 private:
  std::map<TTzDbf*, std::map<uint32_t, std::vector<std::string>>> saved_;
  std::map<TTzDbf*, uint32_t> counts_;
};

// The tables flush after every post; a bulk write flushes each once at its end instead (the
// show's journal keeps the whole write undoable until then).
class FlushDeferred {
 public:
  // Takes each table's AfterPost handler out and leaves none. The destructor puts them back, which
  // in RunImport happens after its explicit flushes.
  explicit FlushDeferred(std::initializer_list<TTzDbf*> tables) {
    for (TTzDbf* t : tables) {
      saved_.emplace_back(t, std::move(t->AfterPost));
      t->AfterPost = nullptr;
    }
  }
  ~FlushDeferred() {
    for (auto& [t, after_post] : saved_) t->AfterPost = std::move(after_post);
  }
  FlushDeferred(const FlushDeferred&) = delete;
  FlushDeferred& operator=(const FlushDeferred&) = delete;

 private:
  std::vector<std::pair<TTzDbf*, std::function<void(TTzDbf&)>>> saved_;
};

// Writes a value map into the current record by each field's type. Fields the table lacks are
// skipped, "T" sets a logical field, and a non-numeric text becomes 0 in a numeric field.
void PutValues(TTzDbf& show, const Values& values) {
  for (const auto& [field, value] : values) {
    const int no = show.FieldNo(field);
    if (no == 0) continue;
    switch (show.Fields()[no - 1].type) {
      case 'D':
        show.SetFieldDate(field, tz::ParseDtos(value.toStdString()));
        break;
      case 'L':
        show.SetFieldBool(field, value == u"T");
        break;
      case 'N':
        show.SetFieldInt(field, value.toInt());
        break;
      default:
        show.SetFieldText(field, value.toStdString());
    }
  }
}

}  // namespace

// ---- Public ---------------------------------------------------------------------------------

ImportFile ReadImportFile(const QString& path) {
  ImportFile result;
  const QFileInfo info(path);
  if (!info.exists()) {
    result.error = path + QStringLiteral(": file not found");
    return result;
  }
  if (!info.isFile()) {
    result.error = path + QStringLiteral(": not a file");
    return result;
  }
  // The measured size is checked before opening; a 12 MB file reads "the file is 12.0 MB; an entry
  // file may have at most 10 MB".
  if (info.size() > kMaxImportFileBytes) {
    result.error =
        path + QStringLiteral(": the file is %1 MB; an entry file may have at most %2 MB")
                   .arg(double(info.size()) / (1024 * 1024), 0, 'f', 1)
                   .arg(kMaxImportFileBytes / (1024 * 1024));
    return result;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = path + QStringLiteral(": cannot be read (") + file.errorString() + u')';
    return result;
  }
  // Read one byte past the limit: a file that grew since it was measured is refused too.
  const QByteArray bytes = file.read(kMaxImportFileBytes + 1);
  if (bytes.size() > kMaxImportFileBytes) {
    result.error =
        path +
        QStringLiteral(": the file is larger than %1 MB").arg(kMaxImportFileBytes / (1024 * 1024));
    return result;
  }
  try {
    // A document with no rows has no header row and is refused. A CsvError reports its line when
    // it gives one above 0.
    CsvDocument doc = ReadCsvDocument(std::string_view(bytes.constData(), bytes.size()));
    if (doc.rows.empty()) {
      result.error = path + QStringLiteral(": the file is empty (no header row)");
      return result;
    }
    result.document = std::move(doc);
  } catch (const CsvError& e) {
    result.error =
        path + (e.line() > 0 ? QStringLiteral(", line %1: ").arg(e.line()) : QStringLiteral(": ")) +
        QString::fromUtf8(e.what());
  }
  return result;
}

int ImportPlan::Count(ImportRowStatus status) const {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                        [&](const ImportRow& r) { return r.status == status; }));
}

bool ImportPlan::Ok() const {
  // Skipped rows do not count against Ok(); only file-level and column problems and kProblem rows
  // do.
  return file_problems.isEmpty() && columns.problems.isEmpty() &&
         Count(ImportRowStatus::kProblem) == 0;
}

ImportPlan PlanImport(Tdmod& dm, const CsvDocument& document, const ColumnPlan& columns) {
  ImportPlan plan;
  plan.encoding = document.encoding;
  plan.separator = document.separator;
  plan.columns = columns;
  // Headers are kept even when the columns have problems, so the report can still name the column
  // count.
  if (!document.rows.empty())
    for (const std::string& h : document.rows.front().fields) plan.headers << FromStd(h);
  if (!columns.problems.isEmpty()) return plan;
  if (columns.ColumnOf("section") < 0)
    plan.file_problems << QStringLiteral("no column gives the Section");
  if (columns.ColumnOf("class") < 0)
    plan.file_problems << QStringLiteral("no column gives the Class");
  if (!dm.TzDbf1().Active()) plan.file_problems << QStringLiteral("no show is open");
  if (!plan.file_problems.isEmpty()) return plan;

  const Context context = MakeContext(dm);
  // The header's width is what Plan compares each row's cell count against.
  RowPlanner planner(dm, context, plan.columns, plan.headers.size());
  // Row 0 is the header; data rows start at 1.
  for (size_t i = 1; i < document.rows.size(); ++i)
    if (auto row = planner.Plan(document.rows[i])) plan.rows.push_back(std::move(*row));
  // A file whose data rows are all blank ends as a file problem, so Ok() is false.
  if (plan.rows.empty()) plan.file_problems << QStringLiteral("the file has no entries");
  return plan;
}

ImportResult RunImport(Tdmod& dm, const ImportPlan& plan) {
  ImportResult result;
  if (!plan.Ok()) {
    result.error = QStringLiteral("Nothing was imported: the file has problems.");
    return result;
  }
  TTzDbf& show = dm.TzDbf1();
  // A fresh Context is read; the plan's own settings pointers were cleared once each row was
  // checked.
  const Context context = MakeContext(dm);
  // Path, index and order are saved before any write so a rollback can reopen the show as it was.
  const std::string show_path = show.Path();
  const std::string index_path = show.IndexPath();
  const std::string order = show.CurrentTag();

  // The show's appends are journalled: a failure here or a crash leaves the show as it was.
  std::optional<tz::AppendJournal> journal;
  try {
    // The journal is opened before the first append; if it cannot be opened, nothing is written.
    journal.emplace(show_path, index_path);
  } catch (const std::exception& e) {
    result.error = QStringLiteral("Nothing was imported: ") + QString::fromUtf8(e.what());
    return result;
  }
  tz::TerminationDeferred deferred;
  // Created before the undo and prompt scope, so the tables' AfterPost handlers come back only
  // after those are gone.
  FlushDeferred flush_deferred({&show, &dm.Dogs(), &dm.Juniors()});
  RelatedUndo undo;
  CollectingPrompt quiet;  // a class record's warning was shown in the plan already
  PromptScope scope(&quiet);
  const tz::Date today = tz::Today();
  try {
    for (const ImportRow& row : plan.rows) {
      // Only kAdd rows are written; Ok() has already ruled out problem rows.
      if (row.status != ImportRowStatus::kAdd) continue;
      show.Append();
      PutValues(show, row.values);
      EntryChoices choices = row.choices;
      choices.settings = &context.settings;
      FillEntryCodes(dm, show, choices, row.codes, context.prefs.armband_mode, true,
                     context.prefs.armband_start);
      // A failed post throws, which sends control to the rollback below.
      if (!show.Post()) throw std::runtime_error("the show file is locked");
      ++result.added;

      const QString reg = row.values.at("reg");
      TTzDbf& dogs = dm.Dogs();
      DogMasterTarget target;
      // Remember saves the record the dog master is on after FindDog, before WriteDogMaster can
      // change it.
      target.new_dog = !FindDog(dogs, reg);
      target.remembered_reg = reg;
      undo.Before(dogs);
      if (!target.new_dog) undo.Remember(dogs, dogs.RecNo());
      // A row without a number is not written to the dog master and is not counted.
      switch (WriteDogMaster(dogs, show, target, today, FlushMode::kDeferFlush)) {
        case DogMasterWrite::kUpdated:
          ++result.dogs_updated;
          break;
        case DogMasterWrite::kAppended:
          ++result.dogs_added;
          break;
        case DogMasterWrite::kNoNumber:
          break;
        case DogMasterWrite::kNotOpen:
        case DogMasterWrite::kRefused:
          throw std::runtime_error("the dog master could not be written");
      }

      // values may lack "jrnum" when no column gives it, so at() is used only after count().
      const QString jrnum = row.values.count("jrnum") ? row.values.at("jrnum") : QString();
      if (!jrnum.isEmpty()) {
        TTzDbf& juniors = dm.Juniors();
        juniors.SetOrderToTag("jrnum");
        undo.Before(juniors);
        if (juniors.FindExact(jrnum.toStdString())) undo.Remember(juniors, juniors.RecNo());
        if (!WriteJunior(juniors, ReadEntryJunior(show), FlushMode::kDeferFlush))
          throw std::runtime_error("the junior handlers table could not be written");
      }
    }
    // One flush of each table for the whole file; the show's journal goes only after all three
    // are on disk.
    dm.Dogs().FlushDbf();
    if (dm.Juniors().Active()) dm.Juniors().FlushDbf();
    show.FlushDbf();
    journal->Commit();
  } catch (const std::exception& e) {
    // Related tables are undone first, then the show is closed, rolled back through its journal,
    // reopened exclusive and reindexed, and its saved order and position are restored.
    undo.Undo();
    try {
      show.Close();
      journal->RollBack();
      show.SetExclusive(true);
      show.Open();
      dm.IndexStep_Show();
      if (!order.empty()) show.SetOrderToTag(order);
      show.GoTop();
    } catch (const std::exception& again) {
      // If the show cannot be restored, the count of added entries is zeroed and both errors are
      // reported.
      result.error = QStringLiteral("The import failed (") + QString::fromUtf8(e.what()) +
                     QStringLiteral(") and the show could not be put back: ") +
                     QString::fromUtf8(again.what());
      result.added = 0;
      return result;
    }
    // After a clean rollback every count is reset, so the result reports nothing added.
    result = ImportResult{};
    result.error = QStringLiteral("Nothing was imported: ") + QString::fromUtf8(e.what());
    return result;
  }
  result.ok = true;
  return result;
}

QStringList ImportReportLines(const ImportPlan& plan, const ImportResult* result) {
  QStringList lines;
  // Any separator other than tab or semicolon is reported as comma.
  const QString separator = plan.separator == '\t'  ? QStringLiteral("tab")
                            : plan.separator == ';' ? QStringLiteral("semicolon")
                                                    : QStringLiteral("comma");
  lines << QStringLiteral("%1, %2 separated, %3 column(s)")
               .arg(QString::fromUtf8(CsvEncodingName(plan.encoding)), separator)
               .arg(plan.headers.size());
  if (!plan.columns.ignored.isEmpty()) {
    QStringList names;
    for (const QString& h : plan.columns.ignored) names << Quoted(h.trimmed());
    lines << QStringLiteral("not imported: ") + names.join(QStringLiteral(", "));
  }
  for (const QString& p : plan.columns.problems) lines << QStringLiteral("file: ") + p;
  for (const QString& p : plan.file_problems) lines << QStringLiteral("file: ") + p;
  for (const ImportRow& row : plan.rows) {
    const QString head = QStringLiteral("line %1: ").arg(row.line);
    switch (row.status) {
      case ImportRowStatus::kProblem:
        for (const QString& p : row.problems) lines << head + p;
        break;
      case ImportRowStatus::kInShow:
      case ImportRowStatus::kRepeated:
        lines << head + QStringLiteral("skipped, ") + row.skipped_because + QStringLiteral(": ") +
                     row.label;
        break;
      case ImportRowStatus::kAdd:
        break;
    }
    // Notes are listed for every status, including added rows.
    for (const QString& n : row.notes) lines << head + QStringLiteral("note: ") + n;
  }
  lines << QStringLiteral(
               "%1 new, %2 already in the show, %3 repeated in the file, %4 with "
               "problems")
               .arg(plan.Count(ImportRowStatus::kAdd))
               .arg(plan.Count(ImportRowStatus::kInShow))
               .arg(plan.Count(ImportRowStatus::kRepeated))
               .arg(plan.Count(ImportRowStatus::kProblem));
  // With a result, its outcome line is added; without one, a plan that is not Ok() gets a closing
  // line saying nothing can be imported.
  if (result != nullptr) {
    if (result->ok)
      lines << QStringLiteral("%1 entries added; dog master: %2 added, %3 updated")
                   .arg(result->added)
                   .arg(result->dogs_added)
                   .arg(result->dogs_updated);
    else
      lines << result->error;
  } else if (!plan.Ok()) {
    lines << QStringLiteral("Nothing can be imported until the problems are mended.");
  }
  return lines;
}

}  // namespace bw
