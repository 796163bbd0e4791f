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

// The scales a canvas is taken to have: beyond them a ratio is a fault of the host.
constexpr float kMinCanvasScale = 0.25f, kMaxCanvasScale = 8;
// The keys move the view by an eighth of the canvas.
constexpr float kPanStepShare = 1.0f / 8;

}  // namespace

float ViewZoom() {
    return playing ? kPlayZoom : editZoom;
}

float CanvasZoom() {
    return ViewZoom() * Game().canvasScale;
}

bool MakeCanvasReady() {
    if (!host || !host->MakeCanvasCurrent(canvas)) return false;
    const float ratio = host->CanvasPixelRatio(canvas);
    Game().canvasScale = std::isfinite(ratio) ? std::clamp(ratio, kMinCanvasScale, kMaxCanvasScale) : 1.0f;
    return true;
}

void SetView() {
    TPhysics::SetDrawZoom(CanvasZoom());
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
    if (playing || !MakeCanvasReady()) return;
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
    // The canvas in logical pixels, which the editing zoom counts in.
    const float width = static_cast<float>(kinemo::gfx::GraphicsWidth()) / Game().canvasScale,
                height = static_cast<float>(kinemo::gfx::GraphicsHeight()) / Game().canvasScale;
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

void ZoomAtCentre(float notches) {
    if (playing || !MakeCanvasReady()) return;
    ZoomAt(notches, static_cast<float>(kinemo::gfx::GraphicsWidth()) / 2,
           static_cast<float>(kinemo::gfx::GraphicsHeight()) / 2);
}

void PanView(float stepsX, float stepsY) {
    if (playing || !std::isfinite(stepsX) || !std::isfinite(stepsY) || !MakeCanvasReady()) return;
    const float zoom = CanvasZoom();
    camX += stepsX * kPanStepShare * static_cast<float>(kinemo::gfx::GraphicsWidth()) / zoom;
    camY += stepsY * kPanStepShare * static_cast<float>(kinemo::gfx::GraphicsHeight()) / zoom;
    SetView();
    RenderScene();
}

void DragView(float dx, float dy) {
    if (playing || !std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) return;
    // Through the zoom of the last frame, as the right-button drag grabs the paper.
    const float zoom = CanvasZoom();
    camX -= dx / zoom;
    camY -= dy / zoom;
    SetView();
    RenderScene();
}

}  // namespace rundel
