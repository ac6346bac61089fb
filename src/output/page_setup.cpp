/*
 * Gives any paged device US Letter paper in the chosen orientation, with zero margins counted in
 * millimetres.
 */
#include "output/page_setup.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>

namespace bw {

void SetLetterPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
  device.setPageLayout(
      QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(), QPageLayout::Millimeter));
}

}  // namespace bw
