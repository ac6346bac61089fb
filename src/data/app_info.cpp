/*
 * Fixed identity strings; the file version is the BENCHWICK_VERSION string literal, which must be
 * defined at compile time.
 */
#include "data/app_info.h"

namespace bw {
QString ProductName() {
  return QStringLiteral("Benchwick");
}
QString ApplicationTitle() {
  return QStringLiteral("Benchwick System Ver 3.1");
}
QString FileVersion() {
  return QStringLiteral(BENCHWICK_VERSION);
}
}  // namespace bw
