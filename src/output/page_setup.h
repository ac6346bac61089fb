// Page set-up shared by every printed product: US Letter paper, set explicitly (with no printer
// chosen Qt falls back to A4), with no margins of the device's own so that positions count from
// the paper's top-left corner.
#pragma once

#include <QPageLayout>

class QPagedPaintDevice;

namespace bw {

// US Letter in `orientation`, device margins zero. Call before painting starts.
void SetLetterPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation);

}  // namespace bw
