// Point schedules: the rules of the "Point Schedules" screen that need no widgets — its orders,
// the varieties a breed offers there, the lookup of a schedule by breed and variety, and the
// "List of Points" listing.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "reference/show_classes.h"
#include "storage/table.h"

class QTextDocument;

namespace bw {

class Tdmod;

// "Breed && Variety" (Breeds), "Division && Breed" (Division).
const std::vector<IndexChoice>& PointOrders();

// The varieties offered for `breed` on the screen: the breed's varieties when it has more than
// one; none for a breed with one variety or none (its schedules leave the variety blank).
QStringList PointVarietyChoices(TTzDbf& breeds, const QString& breed);

struct PointScheduleRecord {
  QString division;
  std::array<int, 5> dogs{};
  std::array<int, 5> bitches{};
  uint32_t recno = 0;
};

// The schedule of a breed and variety as the catalog finds it: opens the points table when it is
// closed, finds breed (padded to 32) + variety (padded to 40), in capitals, on the Breeds order
// (a blank variety matches the first schedule of the breed). Records marked deleted are found
// until the table is packed. Nothing when there is none.
std::optional<PointScheduleRecord> FindPointSchedule(Tdmod& dm, const QString& breed,
                                                     const QString& variety);

inline const QString kPointListingCaption = QStringLiteral("Listing of Points Schedules");
inline const QString kPointPageTitle = QStringLiteral("Point Schedules Database");

// "List of Points": the table ordered by Breeds first; Arial 10 bold "Point Schedules Database"
// and a line holding one blank; then Arial 8 with tab stops at 100, 200, ..., 700 points: two
// bold column lines and, when the table has records, a blank line and one line per record in
// Breeds order (records marked deleted included while the table shows them).
// REQUIRES: the table is open and in browse state.
void BuildPointListing(TTzDbf& points, QTextDocument& doc);

}  // namespace bw
