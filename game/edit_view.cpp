#include "game/edit_view.h"

#include <algorithm>
#include <cmath>

#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/render_scene.h"
#include "physics/core/physics.h"
#include "physics/zones/zone_bounds.h"
#include "platform/draw.h"

namespace rundel {

using kinemo::TPhysics;

namespace {

constexpr float kZoomPerNotch = 1.25f;
// The share of the canvas that Fit gives the lines; the rest is a border around them.
constexpr float kFitShare = 0.9f;

float ClampZoom(float zoom) {
    return std::clamp(zoom, kMinEditZoom, kMaxEditZoom);
}

}  // namespace

float ViewZoom() {
    return playing ? kPlayZoom : editZoom;
}

void SetView() {
    TPhysics::SetDrawZoom(ViewZoom());
    TPhysics::SetDrawCoords(camX, camY);
}

void ZoomAt(float notches, float x, float y) {
    if (playing || !std::isfinite(notches) || notches == 0) return;
    const float zoom = ClampZoom(editZoom * std::pow(kZoomPerNotch, notches));
    if (zoom == editZoom) return;
    // The world point under the pointer, through the view of the last frame; after zooming, the
    // centre moves by however far that point drifted from the pointer.
    const float wx = TPhysics::SimX(x, y), wy = TPhysics::SimY(x, y);
    editZoom = zoom;
    SetView();
    camX += wx - TPhysics::SimX(x, y);
    camY += wy - TPhysics::SimY(x, y);
    SetView();
    RenderScene();
}

void FitLines() {
    if (playing || !host || !host->MakeCanvasCurrent(canvas)) return;
    kinemo::TBox all;
    bool any = false;
    for (const kinemo::ZonePtr& line : lines) {
        kinemo::TBox box;
        if (!line || !kinemo::ZoneVertexBounds(*line, box)) continue;
        if (!any) {
            all = box;
        } else {
            all.minX = std::min(all.minX, box.minX);
            all.minY = std::min(all.minY, box.minY);
            all.maxX = std::max(all.maxX, box.maxX);
            all.maxY = std::max(all.maxY, box.maxY);
        }
        any = true;
    }
    const float width = static_cast<float>(kinemo::gfx::GraphicsWidth()),
                height = static_cast<float>(kinemo::gfx::GraphicsHeight());
    if (!any || !(width > 0) || !(height > 0)) return;
    // A box of no width (a vertical line, a dot) is limited by its other side or the zoom limit.
    const float w = all.maxX - all.minX, h = all.maxY - all.minY;
    const float byWidth = w > 0 ? kFitShare * width / w : kMaxEditZoom;
    const float byHeight = h > 0 ? kFitShare * height / h : kMaxEditZoom;
    editZoom = ClampZoom(std::min(byWidth, byHeight));
    camX = all.minX + w / 2;
    camY = all.minY + h / 2;
    SetView();
    RenderScene();
}

}  // namespace rundel
