// Drawing a zone and its quadtree in world coordinates through the world's view.

#include "physics/core/physics.h"
#include "physics/zones/zone.h"
#include "platform/draw.h"

namespace kinemo {

namespace {

// Current channel times the zone's factor, truncated toward zero. Factors read from a file are
// unchecked; whatever lies outside 0..255 would be clamped by the drawing layer anyway, so it is
// clamped here first and never converted out of range.
int Modulate(int channel, float factor) {
    const float v = static_cast<float>(channel) * factor;
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<int>(v);
}

}  // namespace

int TZone::Draw() {
    // The zone modulates whatever state the caller set up and then puts it back, so that any
    // number of zones can be drawn in a row.
    const gfx::SavedState saved = gfx::SavedState::Current();
    gfx::SetBlend(blend);
    gfx::SetColor(Modulate(saved.red, red), Modulate(saved.green, green), Modulate(saved.blue, blue));
    gfx::SetAlpha(saved.alpha * alpha);

    if (!image) {
        gfx::SetRotation(0);
        gfx::SetScale(1, 1);
        const size_t n = area.size() / 2;
        if (style == LINE || style == LOOP || style == HOLE) {
            for (size_t i = 0; i + 1 < n; ++i)
                TPhysics::DrawLine(offsetX + area[2 * i], offsetY + area[2 * i + 1],
                                   offsetX + area[2 * i + 2], offsetY + area[2 * i + 3]);
            // A HOLE is solid outside; drawing that would cover the screen, so it shows its outline.
            if (style != LINE && n > 0)
                TPhysics::DrawLine(offsetX + area[2 * (n - 1)], offsetY + area[2 * (n - 1) + 1],
                                   offsetX + area[0], offsetY + area[1]);
        } else if (style == FILL) {
            TPhysics::DrawPoly(area, offsetX, offsetY);
        }
    } else {
        gfx::SetRotation(angle);
        gfx::SetScale(scaleX * imgScaleX, scaleY * imgScaleY);
        TPhysics::DrawImage(image, offsetX, offsetY, 0);
    }

    saved.Restore();
    return 0;
}

int TZone::DrawQuadTree(int32_t fill) {
    if (quadTree) quadTree->Draw(offsetX, offsetY, fill);
    return 0;
}

}  // namespace kinemo
