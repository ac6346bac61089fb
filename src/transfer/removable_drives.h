// The drives a transfer may go to: the mounted volumes under /media and /run/media (where the
// desktop mounts USB sticks and memory cards).
#pragma once

#include <QStringList>

namespace bw {

// Root folders of the mounted removable volumes, sorted; `mount_roots` are the places looked at.
QStringList RemovableDriveRoots(const QStringList& mount_roots = {QStringLiteral("/media/"),
                                                                  QStringLiteral("/run/media/")});

}  // namespace bw
