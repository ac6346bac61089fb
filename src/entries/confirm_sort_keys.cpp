#include "entries/confirm_sort_keys.h"

#include <QHash>

#include <optional>

#include "data/ini_file.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/sort_keys.h"
#include "entries/armband_assignment.h"

namespace bw {

namespace {

QString Field(const TTzDbf& show, const char* name) {
  return QString::fromStdString(show.GetFieldText(name)).trimmed();
}

// The value as the field keeps it: cut to its width, trailing blanks dropped.
QString Stored(const TTzDbf& show, const char* name, const QString& value) {
  const int width = show.Fields()[show.FieldNo(name) - 1].length;
  return Tdmod::TrimRight(value.left(width));
}

}  // namespace

SortKeyRunResult ConfirmSortKeys(Tdmod& dm, const SortKeyProgress& progress) {
  SortKeyRunResult result;
  TTzDbf& show = dm.TzDbf1();
  show.SetFilterTo("");
  show.GoTop();
  show.SetOrderToTag("");
  show.GoTop();
  // The variety order is read once for the run, not once per entry.
  const IniDocument settings = IniDocument::Load(DataPaths::SettingsFile());
  const int club = dm.CurrentShow().club_number;
  // Lookups by section, class, division and sex letter: a show repeats few of them. A result
  // of "999"/"ZZ" may come from a deleted class record, whose message each entry gets, so it is
  // looked up again every time.
  QHash<QString, std::optional<SortKeyResult>> class_codes;
  auto sort_key_of = [&](const QString& section, const QString& class_name, const QString& division,
                         const QString& sex) {
    const QString key =
        section + u'\x1f' + class_name + u'\x1f' + division + u'\x1f' + sex.left(1).toUpper();
    if (const auto it = class_codes.constFind(key); it != class_codes.constEnd()) return *it;
    const std::optional<SortKeyResult> codes =
        Get_SortKey(dm.ShowClasses(), section, class_name, division, sex);
    if (!codes || codes->sort_key != u"999" || codes->cat_group != u"ZZ")
      class_codes.insert(key, codes);
    return codes;
  };
  const uint32_t total = show.RecordCount();
  BulkWrites bulk(show);
  for (uint32_t r = 1; r <= total; ++r) {
    show.Go(r);
    if (!show.Deleted()) {
      ++result.processed;
      const QString section = Field(show, "section");
      const QString class_name = Field(show, "class");
      const QString division = Field(show, "div");
      const QString sex = Field(show, "sex");
      const QString variety = Field(show, "variety");
      QString sort_key = QString::fromStdString(show.GetFieldTrim("srtkey"));
      QString group = QString::fromStdString(show.GetFieldTrim("cat_group"));
      QString varkey = QString::fromStdString(show.GetFieldTrim("varkey"));
      const QString old_sort_key = sort_key, old_group = group, old_varkey = varkey;
      if (const auto codes = sort_key_of(section, class_name, division, sex)) {
        sort_key = Stored(show, "srtkey", codes->sort_key);
        group = Stored(show, "cat_group", codes->cat_group);
      }
      if (!variety.isEmpty()) {
        if (const auto key = Get_VarKey(settings, club, variety, section))
          varkey = Stored(show, "varkey", *key);
      }
      if (sort_key != old_sort_key || group != old_group || varkey != old_varkey) {
        show.Edit();
        show.SetFieldText("srtkey", sort_key.toStdString());
        show.SetFieldText("cat_group", group.toStdString());
        show.SetFieldText("varkey", varkey.toStdString());
        if (show.Post()) {
          ++result.changed;
          bulk.Written();
        } else {
          show.Cancel();
        }
      }
    }
    if (progress) progress(r, total);
  }
  bulk.Finish();
  show.GoTop();
  return result;
}

}  // namespace bw
