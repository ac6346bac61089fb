/*
 * Product name, and the file version taken from the BENCHWICK_VERSION macro.
 */
#include "data/appinfo.h"

namespace bw {
QString ProductName() { return QStringLiteral("Benchwick"); }
QString FileVersion() { return QStringLiteral(BENCHWICK_VERSION); }
}  // namespace bw
