#include "physics/zones/zone_bounds.h"

#include <algorithm>
#include <cmath>

namespace kinemo {

int AreaBounds(const std::vector<float>& a, TBox& box) {
    if (a.size() < 2) return 0;
    box = {a[0], a[1], a[0], a[1]};
    for (size_t k = 2; k + 1 < a.size(); k += 2) {
        box.minX = std::min(box.minX, a[k]);
        box.maxX = std::max(box.maxX, a[k]);
        box.minY = std::min(box.minY, a[k + 1]);
        box.maxY = std::max(box.maxY, a[k + 1]);
    }
    return 1;
}

int ZoneVertexBounds(const TZone& zone, TBox& box) {
    TBox local;
    if (!AreaBounds(zone.area, local)) return 0;
    // Rounding is monotonic, so offset + min(area) bounds offset + area[k] for every k exactly.
    box = {zone.offsetX + local.minX, zone.offsetY + local.minY, zone.offsetX + local.maxX,
           zone.offsetY + local.maxY};
    return 1;
}

int ZoneDrawnBounds(const TZone& zone, float margin, TBox& box) {
    if (const TImage* image = zone.image.get()) {
        // The image hangs from its handle, scaled by the zone's and the image's scale, and turns
        // about the handle with the zone and the view: its farthest corner bounds it all round.
        const float w = static_cast<float>(image->Width()), h = static_cast<float>(image->Height());
        const float dx = std::max(std::fabs(image->handleX), std::fabs(w - image->handleX));
        const float dy = std::max(std::fabs(image->handleY), std::fabs(h - image->handleY));
        const float scale =
            std::max(std::fabs(zone.scaleX * zone.imgScaleX), std::fabs(zone.scaleY * zone.imgScaleY));
        const float reach = std::sqrt(dx * dx + dy * dy) * scale + margin;
        box = {zone.offsetX - reach, zone.offsetY - reach, zone.offsetX + reach, zone.offsetY + reach};
        return 1;
    }
    const int32_t style = zone.style;
    if (style != TZone::LINE && style != TZone::LOOP && style != TZone::FILL && style != TZone::HOLE)
        return 0;
    if (!ZoneVertexBounds(zone, box)) return 0;
    box.minX -= margin;
    box.minY -= margin;
    box.maxX += margin;
    box.maxY += margin;
    return 1;
}

}  // namespace kinemo
