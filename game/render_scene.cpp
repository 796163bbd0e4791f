#include "game/render_scene.h"

#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/sled.h"
#include "physics/core/physics.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;
using kinemo::TPhysics;

void RenderScene() {
    if (!host || !host->MakeCanvasCurrent(canvas)) return;
    const int width = gfx::GraphicsWidth(), height = gfx::GraphicsHeight();
    gfx::SetViewport(0, 0, width, height);
    gfx::SetBlend(gfx::BLEND_ALPHA);

    // The large tile at zoom 0.8 and the small one at 0.4 both cover 305 x 257.5 world units,
    // so the paper looks fixed to the world in both views.
    const kinemo::ImagePtr& paper = playing ? paperLarge : paperSmall;
    const float zoom = playing ? 0.8f : 0.4f;

    // The view is set every frame, so a canvas that changed size is centred on (camX, camY) again.
    TPhysics::SetDrawZoom(zoom);
    TPhysics::SetDrawCoords(camX, camY);

    if (paper) gfx::TileImage(paper, TPhysics::ScreenX(0, 0), TPhysics::ScreenY(0, 0), 0);

    gfx::SetColor(255, 255, 255);
    gfx::SetLineWidth(4 * zoom);
    for (const kinemo::ZonePtr& line : lines)
        if (line) line->Draw();

    if (sled) sled->Draw();

    gfx::SetColor(255, 255, 255);
    gfx::SetScale(0.5f, 0.5f);
    if (logo) gfx::DrawImage(logo, static_cast<float>(width - 90), static_cast<float>(height - 70), 0);

    gfx::Flip();
}

}  // namespace rundel
