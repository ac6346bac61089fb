// Program identity shown in captions and the About window.
#pragma once

#include <QString>

namespace bw {
QString ProductName();
QString FileVersion();
// The application title: message boxes given no title of their own carry it.
QString ApplicationTitle();
}  // namespace bw
