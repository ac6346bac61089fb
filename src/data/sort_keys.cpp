// Class, division, sort-key and variety-key lookups.
#include "data/sort_keys.h"

#include "data/data_module.h"
#include "data/settings.h"
#include "data/user_prompt.h"

namespace bw {

namespace {

QString Trimmed(const TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldTrim(field));
}

// Walks from the current record while `in_scope` holds (the while condition of the lookups,
// tested in code so that no name has to be quoted into an expression).
template <typename InScope, typename Visit>
void WalkWhile(TTzDbf& classes, InScope in_scope, Visit visit) {
  // RecNo 0 means there is no current record. The scope is tested before each visit, so the walk
  // stops at the first record outside it; deleted records are passed over unvisited, and IsEof
  // ends the walk after the last record.
  while (classes.RecNo() != 0 && in_scope()) {
    if (!classes.Deleted()) visit();
    classes.Next();
    if (classes.IsEof()) break;
  }
}

// Shows records marked deleted for the life of a lookup.
class ShowDeletedWhile {
 public:
  // hidden_ remembers whether deleted records were hidden, so the destructor restores only what
  // was changed; copying is disabled so the restore runs once.
  explicit ShowDeletedWhile(TTzDbf& table) : table_(table), hidden_(table.HideDeletedRecs()) {
    if (hidden_) table_.SetHideDeletedRecs(false);
  }
  ~ShowDeletedWhile() {
    if (hidden_) table_.SetHideDeletedRecs(true);
  }
  ShowDeletedWhile(const ShowDeletedWhile&) = delete;
  ShowDeletedWhile& operator=(const ShowDeletedWhile&) = delete;

 private:
  TTzDbf& table_;
  bool hidden_;
};

}  // namespace

std::optional<QStringList> ClassListForSection(TTzDbf& classes, const QString& section) {
  const QString target = Tdmod::TrimRight(section);
  // Clearing the while condition and going to the top makes Find search the whole COMBO order,
  // whatever an earlier lookup left.
  classes.SetWhileTo("");
  classes.SetOrderToTag("COMBO");
  classes.GoTop();
  // nullopt, rather than an empty list, tells the caller that nothing matched, as opposed to a
  // match with only blank or deleted names.
  if (!classes.Find(target.toStdString())) return std::nullopt;
  QStringList names;
  QString last;
  WalkWhile(
      classes, [&] { return Trimmed(classes, "section") == target; },
      [&] {
        const QString name = Trimmed(classes, "classname");
        // Comparing only with the previous name drops repeats, which sit next to each other in
        // COMBO order.
        if (name.isEmpty() || name == last) return;
        names << name;
        last = name;
      });
  return names;
}

QStringList DivisionList(TTzDbf& classes, const QString& section, const QString& class_name) {
  // Example: "Jr" and "Open" give "Jr", 13 blanks, then "Open". This matches the start of the
  // COMBO key once right-trimmed.
  const QString key = Tdmod::TrimRight(section.leftJustified(15) + class_name);
  QStringList divisions;
  classes.SetWhileTo("");
  classes.SetOrderToTag("COMBO");
  classes.GoTop();
  if (!classes.Find(key.toStdString())) return divisions;
  QString last;
  WalkWhile(
      classes,
      [&] {
        // The stored field texts are joined and right-trimmed as a whole, the same shape as key.
        return Tdmod::TrimRight(QString::fromStdString(classes.GetFieldText("section")) +
                                QString::fromStdString(classes.GetFieldText("classname"))) == key;
      },
      [&] {
        const QString division = Trimmed(classes, "div_desc");
        if (division.isEmpty() || division == last) return;
        divisions << division;
        last = division;
      });
  return divisions;
}

std::optional<SortKeyResult> Get_SortKey(TTzDbf& classes, const QString& section,
                                         const QString& class_name, const QString& division,
                                         const QString& sex, const SexWords& sex_words) {
  // Declared first, so deleted records are visible to every Find below and are hidden again on
  // every return path.
  ShowDeletedWhile show_deleted(classes);
  classes.SetFilterTo("");
  classes.SetOrderToTag("COMBO");
  classes.GoTop();
  // 15 + 25 + 25 gives a 65-character key, the COMBO prefix before the sex.
  const QString key =
      section.leftJustified(15) + class_name.leftJustified(25) + division.leftJustified(25);
  if (!classes.Find(key.toStdString())) return std::nullopt;
  // The first record found decides: a deleted one gives the fallback codes even if a live record
  // for the sex follows it.
  if (classes.Deleted()) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("Invalid Class and Division Combo!;; [") + key +
                   QStringLiteral("] using 999 for Sort Key"),
               QString());
    return SortKeyResult{QStringLiteral("999"), QStringLiteral("ZZ")};
  }
  SortKeyResult result{Trimmed(classes, "srtkey"), Trimmed(classes, "cat_group")};
  // A blank sex field on the combo's first record means the class is not divided by sex.
  if (!Trimmed(classes, "sex").trimmed().isEmpty()) {
    const QString letter = sex.left(1).toUpper();
    const QString word = sex.trimmed();
    QString pair_code;
    if (!word.isEmpty() && word.compare(sex_words.male.trimmed(), Qt::CaseInsensitive) == 0)
      pair_code = QStringLiteral("D");
    else if (!word.isEmpty() && word.compare(sex_words.female.trimmed(), Qt::CaseInsensitive) == 0)
      pair_code = QStringLiteral("B");
    // Example: "Male" with sex_words.male "Male" gives the letter "M" and the pair code "D"; "M"
    // is tried first, then "D". If both searches fail, the first record's codes stay.
    if (classes.Find((key + letter).toStdString()) ||
        (!pair_code.isEmpty() && pair_code != letter &&
         classes.Find((key + pair_code).toStdString())))
      result = {Trimmed(classes, "srtkey"), Trimmed(classes, "cat_group")};
  }
  return result;
}

std::optional<SortKeyResult> Get_SortKey(Tdmod& dm, const QString& section,
                                         const QString& class_name, const QString& division,
                                         const QString& sex, const SexWords& sex_words) {
  return Get_SortKey(dm.ShowClasses(), section, class_name, division, sex, sex_words);
}

std::optional<QString> Get_VarKey(const IniStore& ini, int club, const QString& variety,
                                  const QString& section) {
  // A club with one variety or none gets no key.
  if (ReadNumberOfVarieties(ini, club) <= 1) return std::nullopt;
  const QStringList order = ReadVarietyOrder(ini, club, VarSortReader::kVarietyKeyLookup);
  int position = 0;
  for (qsizetype i = 0; i < order.size(); ++i) {
    if (order[i] == variety) {
      position = static_cast<int>(i) + 1;
      break;
    }
  }
  const QString trimmed_section = Tdmod::TrimRight(section);
  for (const QString& combined : ReadCombinedSectionList(ini, club)) {
    // Combined sections are checked after the order, so 9 replaces any variety position.
    if (Tdmod::TrimRight(combined) == trimmed_section) {
      position = 9;
      break;
    }
  }
  return QString::number(position);
}

std::optional<QString> Get_VarKey(const Tdmod& dm, const QString& variety, const QString& section) {
  return Get_VarKey(SettingsFile(), dm.CurrentShow().club_number, variety, section);
}

QString Get_VarSortName(const IniStore& ini, int club, int position) {
  return ReadVarSort(ini, club, position, VarSortReader::kClubDefaultsAndCatalogs);
}

QString Get_VarSortName(const Tdmod& dm, int position) {
  return Get_VarSortName(SettingsFile(), dm.CurrentShow().club_number, position);
}

QString CatalogOrderTagFor(int number_of_varieties) {
  // Example: 1 variety gives "SRTKEYARM"; 2 give "VARSRTKEY".
  return number_of_varieties < 2 ? QStringLiteral("SRTKEYARM") : QStringLiteral("VARSRTKEY");
}

QString CatalogOrderTagFor(const Tdmod& dm) {
  return CatalogOrderTagFor(ReadNumberOfVarieties(SettingsFile(), dm.CurrentShow().club_number));
}

}  // namespace bw
