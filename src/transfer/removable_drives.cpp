/*
 * Collects the roots of valid, ready mounted volumes that lie strictly below one of the given
 * mount places, then drops duplicates and sorts them.
 */
#include "transfer/removable_drives.h"

#include <QStorageInfo>

namespace bw {

QStringList RemovableDriveRoots(const QStringList& mount_roots) {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    for (const QString& place : mount_roots)
      if (root.startsWith(place) && root.size() > place.size()) roots << root;
  }
  roots.removeDuplicates();
  roots.sort();
  return roots;
}

}  // namespace bw
