/*
 * Maps the columns of an entry file to entry fields. ImportFields is the fixed table of fillable
 * fields, and a field's index in it is what a ColumnPlan stores for each column. Headers are
 * matched either automatically, through a lookup built once from each field's name, header and
 * synonyms after Normalised folds them, or through a mapping of field names to headers. A mapping
 * comes from the command line or from the settings file. MappingOf turns a plan back into a
 * mapping so SaveMapping can store it, ReadSavedMapping can load it and MappedColumns can apply it
 * to the next file.
 */
#include "entries/entry_import_columns.h"

#include <map>
#include <set>

namespace bw {

namespace {

// Settings file: the names in one section (as keys, in the order first saved), and one section
// per mapping with a key per field holding the column header.
const QString kNamesSection = QStringLiteral("ImportMappings");
// The trimmed name goes into the section name, so " Club A " and "Club A" share one section;
// ReadSavedMapping and SaveMapping check the name with MappingNameProblem before building it.
QString MappingSection(const QString& name) {
  return QStringLiteral("ImportMapping ") + name.trimmed();
}

// Lower case, "#" and "number" read as "no", everything but letters and digits dropped.
QString Normalised(const QString& header) {
  // Example: "Reg. Number" lowers to "reg. number", loses the dot and the blank to become
  // "regnumber", then reads as "regno"; "Registration #" becomes "registrationno". The "#" is
  // replaced before the letter-and-digit filter would drop it.
  QString out;
  for (QChar c : header.toLower()) {
    if (c == u'#')
      out += QStringLiteral("no");
    else if (c.isLetterOrNumber())
      out += c;
  }
  // The replacement works anywhere in the text, not only at the end, so "Phone Number" gives
  // "phoneno", the same key as "Phone #".
  out.replace(QStringLiteral("number"), QStringLiteral("no"));
  return out;
}

const std::map<QString, int>& RecognisedHeaders() {
  // Built on first use and kept for the program's run. emplace never overwrites, so when two
  // fields normalise to the same key the earlier field in ImportFields keeps it; a field's own
  // repeats, such as "Registration #" and "Registration No." (both "registrationno"), do no harm.
  static const std::map<QString, int> headers = [] {
    std::map<QString, int> m;
    const auto& fields = ImportFields();
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
      m.emplace(Normalised(QString::fromUtf8(fields[i].name)), i);
      m.emplace(Normalised(QString::fromUtf8(fields[i].header)), i);
      for (const char* s : fields[i].synonyms) m.emplace(Normalised(QString::fromUtf8(s)), i);
    }
    return m;
  }();
  return headers;
}

// Nothing is escaped: a quote inside the text is shown as it is.
QString Quoted(const QString& text) {
  return u'"' + text + u'"';
}

}  // namespace

const std::vector<ImportField>& ImportFields() {
  using K = ImportKind;
  // Built once. A field's position here is the index stored in ColumnPlan::field_of_column and in
  // RecognisedHeaders. Mappings and the settings file name fields only by name, so reordering the
  // table changes the indices and which field wins a clashing header, but not saved mappings.
  static const std::vector<ImportField> fields = {
      {"reg",
       "Registration #",
       K::kUpper,
       {"Reg No", "Registration", "Reg", "AKC No", "AKC Registration", "Registration No."}},
      {"kennelclub", "Kennel Club", K::kUpper, {"Registry", "Registered With"}},
      {"dog",
       "Dog's Registered Name",
       K::kText,
       {"Registered Name", "Dog Name", "Dog's Name", "Name of Dog", "Dog"}},
      {"placeborn", "Place Born", K::kText, {"Place of Birth", "Birthplace", "Country of Birth"}},
      {"breed", "Breed", K::kText, {}},
      {"variety", "Variety", K::kText, {"Breed Variety"}},
      {"sex", "Sex", K::kText, {"Gender", "Dog Sex"}},
      {"bdate", "Birthdate", K::kDate, {"Birth Date", "Date of Birth", "DOB", "Whelped"}},
      {"height", "Shoulder Ht", K::kText, {"Height", "Shoulder Height", "Jump Height"}},
      {"callname", "Call Name", K::kText, {"Call"}},
      {"breeder", "Breeder", K::kText, {"Breeders", "Breeder(s)"}},
      {"sire", "Sire", K::kText, {}},
      {"dam", "Dam", K::kText, {}},
      {"agent", "Agent", K::kText, {"Handler", "Agent Name"}},
      {"first", "First Name", K::kText, {"Owner First", "Owner First Name", "Owner's First Name"}},
      {"last", "Last Name", K::kText, {"Owner Last", "Owner Last Name", "Owner's Last Name"}},
      {"owner2", "Other Owners", K::kText, {"Co-Owner", "Co-Owners", "Owner 2", "Other Owner"}},
      {"address", "Address", K::kText, {"Street", "Owner Address", "Street Address"}},
      {"city", "City", K::kText, {"Town"}},
      {"state", "State", K::kText, {"Province", "State/Province", "St"}},
      {"zip", "Zip Code", K::kUpper, {"Zip", "Postal Code", "Postcode", "Zip/Postal Code"}},
      {"country", "Country", K::kText, {}},
      {"phone", "Phone Number", K::kText, {"Phone", "Telephone", "Tel"}},
      {"email", "Email Address", K::kText, {"Email", "E-mail", "E-mail Address"}},
      {"note", "Special Notes", K::kText, {"Notes", "Note", "Comments"}},
      {"printit", "Print Note on Slip", K::kFlag, {"Print Note"}},
      {"prepaidcat", "Pre-Paid Catalog", K::kFlag, {"Prepaid Catalog", "Catalog"}},
      {"section", "Section", K::kText, {"Show Section"}},
      {"class", "Class", K::kText, {"Class Name", "Show Class"}},
      {"div", "Division", K::kText, {"Div", "Class Division"}},
      {"day1", "Day 1", K::kFlag, {}},
      {"day2", "Day 2", K::kFlag, {}},
      {"day3", "Day 3", K::kFlag, {}},
      {"day4", "Day 4", K::kFlag, {}},
      {"arm", "Armband #", K::kArmband, {"Armband", "Arm"}},
      {"teamcode", "Brace #", K::kDigit, {"Brace", "Team"}},
      {"jrnum",
       "Jr Handler ID#",
       K::kUpper,
       {"Junior Handler ID", "Junior ID", "Junior Handler No", "Jr ID"}},
      {"jrbdate", "Jr Birthdate", K::kDate, {"Junior Birthdate", "Junior Birth Date"}},
      {"jfirst", "Jr First Name", K::kText, {"Junior First Name", "Junior First"}},
      {"jlast", "Jr Last Name", K::kText, {"Junior Last Name", "Junior Last"}},
      {"jaddress", "Jr Address", K::kText, {"Junior Address"}},
      {"jcity", "Jr City", K::kText, {"Junior City"}},
      {"jstate", "Jr State", K::kText, {"Junior State"}},
      {"jzip", "Jr Zip", K::kUpper, {"Junior Zip", "Jr Zip Code"}},
      {"jrelation", "Jr Relationship", K::kText, {"Relationship", "Junior Relationship"}},
  };
  return fields;
}

int ImportFieldIndex(const QString& name) {
  // The name is trimmed and lowered and compared with the table's names, which are all lower case:
  // " Reg" and "REG" both give 0. This is a linear search over the table.
  const QString wanted = name.trimmed().toLower();
  const auto& fields = ImportFields();
  for (int i = 0; i < static_cast<int>(fields.size()); ++i)
    if (wanted == QLatin1String(fields[i].name)) return i;
  return -1;
}

int RecognisedField(const QString& header) {
  const QString key = Normalised(header);
  // A header made only of blanks or punctuation normalises to nothing and is refused here rather
  // than looked up.
  if (key.isEmpty()) return -1;
  const auto& headers = RecognisedHeaders();
  const auto it = headers.find(key);
  return it == headers.end() ? -1 : it->second;
}

int ColumnPlan::ColumnOf(const char* field) const {
  const int wanted = ImportFieldIndex(QString::fromUtf8(field));
  // The wanted >= 0 test keeps an unknown field name from matching a column marked -1 (not
  // imported). The first column that gives the field is returned.
  for (int c = 0; c < static_cast<int>(field_of_column.size()); ++c)
    if (field_of_column[c] == wanted && wanted >= 0) return c;
  return -1;
}

ColumnPlan AutoColumns(const QStringList& headers) {
  ColumnPlan plan;
  std::map<int, QString> taken;
  for (const QString& header : headers) {
    const int field = RecognisedField(header);
    // Exactly one entry is pushed per header, before the checks run, so field_of_column always has
    // the same length as headers and column c stays aligned with headers[c].
    plan.field_of_column.push_back(field);
    // A blank header is not a problem: the column is listed in ignored and left out.
    if (header.trimmed().isEmpty()) {
      plan.field_of_column.back() = -1;
      plan.ignored << header;
      continue;
    }
    // An unknown header leaves -1 in the plan and adds a problem; the column is not listed in
    // ignored.
    if (field < 0) {
      plan.problems << QStringLiteral("unknown column ") + Quoted(header.trimmed()) +
                           QStringLiteral(
                               ": map the columns by hand (a saved mapping or "
                               "field=Header pairs)");
      continue;
    }
    // taken remembers the first header for each field. A later column for the same field keeps its
    // field index in the plan but adds a problem naming both headers: for example, "Reg No" and
    // then "Registration" both give reg.
    const auto [it, inserted] = taken.emplace(field, header.trimmed());
    if (!inserted)
      plan.problems << QStringLiteral("the columns ") + Quoted(it->second) +
                           QStringLiteral(" and ") + Quoted(header.trimmed()) +
                           QStringLiteral(" both give the field ") +
                           QString::fromUtf8(ImportFields()[field].name);
  }
  return plan;
}

ColumnPlan MappedColumns(const QStringList& headers, const ImportMapping& mapping) {
  ColumnPlan plan;
  // Every column starts as not imported; only the columns whose headers the mapping names are set.
  plan.field_of_column.assign(headers.size(), -1);
  std::set<int> fields_seen;
  // Pairs are checked in mapping order, so when two pairs clash the earlier one keeps the field or
  // column and the later one is reported.
  for (const auto& [field_name, header] : mapping) {
    const int field = ImportFieldIndex(field_name);
    if (field < 0) {
      plan.problems << Quoted(field_name) + QStringLiteral(" is not a field of an entry");
      continue;
    }
    // Repeats are caught by field index, so "reg" and " REG " count as the same field.
    if (!fields_seen.insert(field).second) {
      plan.problems << QStringLiteral("the field ") + field_name.trimmed().toLower() +
                           QStringLiteral(" is mapped twice");
      continue;
    }
    int column = -1;
    // The first column whose trimmed header equals the pair's header, ignoring case, is taken;
    // later columns with the same header stay unmapped.
    for (int c = 0; c < static_cast<int>(headers.size()); ++c)
      if (headers[c].trimmed().compare(header.trimmed(), Qt::CaseInsensitive) == 0) {
        column = c;
        break;
      }
    if (column < 0) {
      plan.problems << QStringLiteral("the file has no column ") + Quoted(header.trimmed()) +
                           QStringLiteral(" (for the field ") + field_name.trimmed().toLower() +
                           u')';
      continue;
    }
    // A column already given to an earlier pair's field is not reassigned.
    if (plan.field_of_column[column] >= 0) {
      plan.problems << QStringLiteral("the column ") + Quoted(header.trimmed()) +
                           QStringLiteral(" is mapped to two fields");
      continue;
    }
    plan.field_of_column[column] = field;
  }
  // ignored is filled after all pairs are handled, so it holds every column left at -1, including
  // those whose pair was refused.
  for (int c = 0; c < static_cast<int>(headers.size()); ++c)
    if (plan.field_of_column[c] < 0) plan.ignored << headers[c];
  return plan;
}

ImportMapping MappingOf(const QStringList& headers, const ColumnPlan& plan) {
  ImportMapping mapping;
  // The loop is bounded by both sizes, so a plan built for another header list cannot index past
  // either one. Each pair holds the table's field name and the trimmed header.
  for (int c = 0;
       c < static_cast<int>(headers.size()) && c < static_cast<int>(plan.field_of_column.size());
       ++c)
    if (plan.field_of_column[c] >= 0)
      mapping.emplace_back(QString::fromUtf8(ImportFields()[plan.field_of_column[c]].name),
                           headers[c].trimmed());
  return mapping;
}

std::optional<ImportMapping> ParseColumnsOption(const QString& text, QString* error) {
  ImportMapping mapping;
  std::set<int> seen;
  // Pieces that are blank after trimming are skipped, so "reg=Reg No,,dog=Dog," gives two pairs. A
  // header cannot hold a comma, because the text is cut at every comma.
  for (const QString& pair : text.split(u',')) {
    if (pair.trimmed().isEmpty()) continue;
    // The pair is cut at the first "=", so a header may itself hold "=": "note=A=B" gives the
    // header "A=B".
    const qsizetype eq = pair.indexOf(u'=');
    // Each failure writes to error before returning, so error must not be null whenever the text
    // can be refused.
    if (eq < 0) {
      *error = Quoted(pair.trimmed()) + QStringLiteral(" is not field=Header");
      return std::nullopt;
    }
    const QString field = pair.left(eq).trimmed();
    const QString header = pair.mid(eq + 1).trimmed();
    const int index = ImportFieldIndex(field);
    if (index < 0) {
      *error = Quoted(field) + QStringLiteral(" is not a field of an entry");
      return std::nullopt;
    }
    if (header.isEmpty()) {
      *error = QStringLiteral("no column header for the field ") + field.toLower();
      return std::nullopt;
    }
    if (!seen.insert(index).second) {
      *error = QStringLiteral("the field ") + field.toLower() + QStringLiteral(" is given twice");
      return std::nullopt;
    }
    // The table's own name is stored, not the typed one: "DOG = Dog Name" gives ("dog", "Dog
    // Name").
    mapping.emplace_back(QString::fromUtf8(ImportFields()[index].name), header);
  }
  // A text made only of commas and blanks ends here.
  if (mapping.empty()) {
    *error = QStringLiteral("no field=Header pairs given");
    return std::nullopt;
  }
  return mapping;
}

QString MappingNameProblem(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("A mapping needs a name.");
  // The length counts the UTF-16 units of the trimmed name.
  if (trimmed.size() > kMaxMappingNameLength)
    return QStringLiteral("A mapping's name has at most %1 characters.").arg(kMaxMappingNameLength);
  // Only the trimmed name is checked; blanks at either end are allowed in the input and are
  // removed wherever the name is used.
  for (QChar c : trimmed) {
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      return QStringLiteral("A mapping's name cannot hold a line break or a control character.");
    if (c == u'[' || c == u']' || c == u'=' || c == u';')
      return QStringLiteral("A mapping's name cannot hold the characters [ ] = or a semicolon.");
  }
  return {};
}

QString MappingProblem(const ImportMapping& mapping) {
  if (mapping.empty()) return QStringLiteral("The mapping gives no field.");
  for (const auto& [field, header] : mapping) {
    if (ImportFieldIndex(field) < 0)
      return Quoted(field) + QStringLiteral(" is not an entry field.");
    // Other_Control covers the line feed, the carriage return and the tab.
    for (QChar c : header)
      if (c.category() == QChar::Other_Control)
        return QStringLiteral("The column header ") + Quoted(header.simplified()) +
               QStringLiteral(" holds a line break; it cannot be saved.");
  }
  return {};
}

QStringList SavedMappingNames(const IniStore& ini) {
  QStringList names;
  // A key that fails the name rules is skipped rather than listed. The names come back in the
  // order SectionKeys gives them.
  for (const QString& key : ini.SectionKeys(kNamesSection))
    if (MappingNameProblem(key).isEmpty()) names << key;
  return names;
}

std::optional<ImportMapping> ReadSavedMapping(const IniStore& ini, const QString& name) {
  // A name that fails the rules is refused before it is put into a section name.
  if (!MappingNameProblem(name).isEmpty()) return std::nullopt;
  const QString section = MappingSection(name);
  if (!ini.SectionExists(section)) return std::nullopt;
  ImportMapping mapping;
  // Fields come back in the order of the section's keys. An existing but empty section gives an
  // empty mapping, not nothing.
  for (const QString& key : ini.SectionKeys(section)) {
    const int field = ImportFieldIndex(key);
    if (field < 0) continue;  // a key a later version may have added
    // Keys are turned back into the table's names, so a key written in capitals in the file still
    // counts.
    mapping.emplace_back(QString::fromUtf8(ImportFields()[field].name),
                         ini.ReadString(section, key, QString()));
  }
  return mapping;
}

IniWriteResult SaveMapping(IniStore& ini, const QString& name, const ImportMapping& mapping) {
  // Both checks run before Update, so a refused save writes nothing.
  if (const QString why = MappingNameProblem(name); !why.isEmpty())
    return IniWriteResult::Failed(why);
  if (const QString why = MappingProblem(mapping); !why.isEmpty())
    return IniWriteResult::Failed(why);
  const QString trimmed = name.trimmed();
  return ini.Update([&](IniDocument& d) {
    // The old section is removed first, so a field that the new mapping drops does not survive
    // from the earlier save.
    d.RemoveSection(MappingSection(trimmed));
    // A name already listed, in any case, is not added again, so saving again keeps the name's
    // place in the order and the spelling of its original key.
    if (!d.SectionExists(kNamesSection) ||
        !d.SectionKeys(kNamesSection).contains(trimmed, Qt::CaseInsensitive))
      d.SetValue(kNamesSection, trimmed, QStringLiteral("1"));
    // Keys are written trimmed and in lower case, the form that ImportFieldIndex matches when
    // ReadSavedMapping reads them.
    for (const auto& [field, header] : mapping)
      d.SetValue(MappingSection(trimmed), field.trimmed().toLower(), header.trimmed());
  });
}

}  // namespace bw
