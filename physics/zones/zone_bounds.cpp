#include "physics/zones/zone_bounds.h"

#include <algorithm>
#include <cmath>

namespace kinemo {

int ZoneVertexBounds(const TZone& zone, TBox& box) {
    const std::vector<float>& a = zone.area;
    if (a.size() < 2) return 0;
    // Rounding is monotonic, so offset + min(area) bounds offset + area[k] for every k exactly.
    float minX = a[0], maxX = a[0], minY = a[1], maxY = a[1];
    for (size_t k = 2; k + 1 < a.size(); k += 2) {
        minX = std::min(minX, a[k]);
        maxX = std::max(maxX, a[k]);
        minY = std::min(minY, a[k + 1]);
        maxY = std::max(maxY, a[k + 1]);
    }
    box = {zone.offsetX + minX, zone.offsetY + minY, zone.offsetX + maxX, zone.offsetY + maxY};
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
