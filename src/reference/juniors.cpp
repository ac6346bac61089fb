// Junior handlers and dog master rules.
#include "reference/juniors.h"

#include "data/maintenance.h"
#include "data/user_prompt.h"

namespace bw {

// Built once on first call and returned by reference, so every caller shares the same list. The
// junior screen passes index 0, so "Last Name" is the order it opens in.
const std::vector<IndexChoice>& JuniorOrders() {
  static const std::vector<IndexChoice> orders = {
      {QStringLiteral("Last Name"),
       "NAME",
       QStringLiteral("Last Name"),
       {QStringLiteral("Last Name"), QStringLiteral("Last Name")}},
      {QStringLiteral("Junior ID#"),
       "JRNUM",
       QStringLiteral("Junior ID #"),
       {QStringLiteral("Junior ID"), QStringLiteral("Junior ID")}},
  };
  return orders;
}

QString JuniorListing(TTzDbf& juniors) {
  QStringList lines{QStringLiteral("Junior ID# \tJunior's Full Name\t  Address")};
  // Records marked deleted are skipped by this test, so the list leaves them out even when the
  // table is showing them.
  ForEachRecord(juniors, [&] {
    if (juniors.Deleted()) return;
    auto f = [&](const char* field) { return FieldTrim(juniors, field); };
    // jrnum goes in as stored, padding and all, while every other field goes through FieldTrim.
    // For example, "Ann" and "Lee" give "Ann Lee".
    lines << QString::fromStdString(juniors.GetFieldText("jrnum")) + QStringLiteral(" \t") +
                 f("jfirst") + u' ' + f("jlast") + QStringLiteral("   \t") + f("jaddress") +
                 QStringLiteral("  ") + f("jcity") + QStringLiteral(", ") + f("jstate") +
                 QStringLiteral("  ") + f("jzip");
  });
  return lines.join(u'\n');
}

const std::vector<IndexChoice>& DogMasterOrders() {
  static const std::vector<IndexChoice> orders = {
      {QStringLiteral("Registration #"),
       "REGNUM",
       QStringLiteral("Registration #"),
       {QStringLiteral("Registration #"), QStringLiteral("Registration #")}},
      {QStringLiteral("Owner's Last name"),
       "OWNERNAME",
       QStringLiteral("Last Name"),
       {QStringLiteral("Owner's Last Name"), QStringLiteral("Owner's Last Name")}},
      {QStringLiteral("Dog's Name"),
       "DOGNAME",
       QStringLiteral("Dog's Name"),
       {QStringLiteral("Dog's Name #"), QStringLiteral("Dog's Name #")}},
      {QStringLiteral("Input Order"),
       "",
       QStringLiteral("Input Order"),
       {QStringLiteral("Record Number"), QStringLiteral("Record Number")}},
  };
  return orders;
}

QStringList SexChoices(const QString& sex_format) {
  const QStringList parts = sex_format.split(u'/');
  // "Dog / Bitch" splits into "Dog " and " Bitch", which trim to "Dog" and "Bitch". "Dog/" has an
  // empty second part, and "A/B/C" has three parts. Both of those fall back to "Dog" and "Bitch",
  // as "Unknown" does.
  if (sex_format.trimmed().compare(QStringLiteral("Unknown"), Qt::CaseInsensitive) == 0 ||
      parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
    return {QStringLiteral("Dog"), QStringLiteral("Bitch")};
  return {parts[0].trimmed(), parts[1].trimmed()};
}

QStringList MasterPlaceBornChoices() {
  return {QStringLiteral("USA"), QStringLiteral("Canada"), QStringLiteral("Elsewhere"),
          QStringLiteral("Foreign")};
}

bool RemoveAllDogs(TTzDbf& dogs) {
  // Only the answer 'Y' goes on to Zap. Any other answer leaves the table alone and returns false.
  if (MessageDlg(QString(), QStringLiteral("?"), kRemoveAllDogsQuestion,
                 QStringLiteral("No Yes")) != u'Y')
    return false;
  return dogs.Zap();
}

}  // namespace bw
