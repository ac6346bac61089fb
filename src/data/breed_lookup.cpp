// Breed lookup and breed list.
#include "data/breed_lookup.h"

#include "data/data_module.h"
#include "data/maintenance.h"

namespace bw {

QStringList LookupBreedVarieties(TTzDbf& breeds, const QString& breed) {
  QStringList varieties;
  const QString key = Tdmod::TrimRight(breed).toUpper();
  // An empty key would match the first breed of the table and hand out its varieties.
  if (key.isEmpty()) return varieties;
  breeds.SetOrderToTag("BREEDNAME");
  breeds.GoTop();
  if (!breeds.Find(key.toStdString())) return varieties;
  if (breeds.FieldNo("num_var") == 0) return varieties;
  const int count = breeds.GetFieldInt("num_var");
  for (int n = 1; n <= count; ++n) {
    const std::string field = "variety_" + std::to_string(n);
    if (breeds.FieldNo(field) == 0) break;
    const QString name = QString::fromStdString(breeds.GetFieldTrim(field));
    if (!name.isEmpty()) varieties << name;
  }
  return varieties;
}

QStringList BreedList(TTzDbf& breeds) {
  QStringList names;
  breeds.SetOrderToTag("BREEDNAME");
  breeds.GoTop();
  while (breeds.RecNo() != 0) {
    const QString name = QString::fromStdString(breeds.GetFieldTrim("breed_name"));
    if (!name.isEmpty()) names << name;
    breeds.Next();
    if (breeds.IsEof()) break;
  }
  return names;
}

}  // namespace bw
