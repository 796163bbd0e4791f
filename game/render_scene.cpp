#include "game/render_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "game/canvas_hint.h"
#include "game/edit_view.h"
#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/ghost_run.h"
#include "game/gui_host.h"
#include "game/line_eraser.h"
#include "game/line_kind.h"
#include "game/line_tiles.h"
#include "game/run_flag.h"
#include "game/run_readout.h"
#include "game/sled.h"
#include "game/timeline_strip.h"
#include "physics/core/physics.h"
#include "physics/zones/zone_bounds.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;
using kinemo::TPhysics;

namespace {

// The lines' picture, kept from frame to frame in the game state (made by the first frame); it
// checks the lines itself at every frame.
LineTiles& Tiles() {
    std::unique_ptr<LineTiles>& tiles = Game().lineTiles;
    if (!tiles) tiles = std::make_unique<LineTiles>();
    return *tiles;
}

}  // namespace

void DrawLines() {
    DrawLines(lines, 0);
}

void DrawLines(const std::vector<kinemo::ZonePtr>& list, size_t first) {
    const TPhysics* world = kinemo::currentWorld.get();
    // Lines are as wide as the current line width in pixels at any zoom; a pixel more on each
    // side covers the last pixel and the rounding of the view transform.
    const float margin = world ? (gfx::GetLineWidth() + 2) / world->drawScale : NAN;
    const bool cull = std::isfinite(margin) && margin > 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (cull) {
        // The box around the view's four corners in world units holds the view at any rotation.
        const float w = static_cast<float>(gfx::GraphicsWidth()),
                    h = static_cast<float>(gfx::GraphicsHeight());
        const float xs[4] = {TPhysics::SimX(0, 0), TPhysics::SimX(w, 0), TPhysics::SimX(0, h),
                             TPhysics::SimX(w, h)};
        const float ys[4] = {TPhysics::SimY(0, 0), TPhysics::SimY(w, 0), TPhysics::SimY(0, h),
                             TPhysics::SimY(w, h)};
        minX = *std::min_element(xs, xs + 4);
        maxX = *std::max_element(xs, xs + 4);
        minY = *std::min_element(ys, ys + 4);
        maxY = *std::max_element(ys, ys + 4);
    }
    for (size_t i = first; i < list.size(); ++i) {
        const kinemo::ZonePtr& line = list[i];
        if (!line) continue;
        kinemo::TBox box;
        // A line that draws nothing or lies wholly outside the view costs no drawing at all.
        if (cull && (!kinemo::ZoneDrawnBounds(*line, margin, box) || box.maxX < minX || box.minX > maxX ||
                     box.maxY < minY || box.minY > maxY))
            continue;
        DrawLine(*line);
    }
}

void RenderScene() {
    // Every change of the lines ends with a frame: the title's unsaved marker follows them here.
    UpdateTitle();
    if (!MakeCanvasReady()) return;
    DrawScene();
    gfx::Flip();
}

void DrawScene() {
    const int width = gfx::GraphicsWidth(), height = gfx::GraphicsHeight();
    gfx::SetViewport(0, 0, width, height);
    gfx::SetBlend(gfx::BLEND_ALPHA);

    // The large tile at zoom 0.8 and the small one at 0.4 both cover 305 x 257.5 world units,
    // so the paper looks fixed to the world in both views. At any other zoom the tile nearer in
    // scale is drawn at the size that covers the same.
    // Everything is drawn in the canvas's own pixels: canvasScale of them to a logical pixel.
    const float scale = Game().canvasScale;
    const float zoom = CanvasZoom();
    const bool large = zoom > kEditZoom * std::numbers::sqrt2_v<float>;
    const kinemo::ImagePtr& paper = large ? paperLarge : paperSmall;
    const float paperSize = zoom / (large ? kPlayZoom : kEditZoom);

    // The view is set every frame, so a canvas that changed size is centred on (camX, camY) again.
    SetView();

    if (paper) gfx::TileImage(paper, TPhysics::ScreenX(0, 0), TPhysics::ScreenY(0, 0), 0, paperSize);

    gfx::SetColor(255, 255, 255);
    gfx::SetLineWidth(4 * zoom);
    Tiles().Draw(lines);
    DrawEraserHighlight();

    DrawFlag();
    DrawGhost();
    if (sled) sled->Draw();

    DrawRunReadout();
    DrawTimelineStrip();
    DrawCanvasHint();

    gfx::SetColor(255, 255, 255);
    gfx::SetScale(0.5f * scale, 0.5f * scale);
    if (logo)
        gfx::DrawImage(logo, static_cast<float>(width) - 90 * scale, static_cast<float>(height) - 70 * scale,
                       0);
}

}  // namespace rundel
