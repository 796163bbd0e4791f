/*
 * Keeps one captured RunMoment in the game state as the flag, from which later runs can start.
 * SetFlag stores it, StartAtFlag hands it to ApplyMoment, and DrawFlag, called for each frame by
 * DrawScene, reads only the first mass's position from it. Setting or removing it marks the canvas
 * changed and then draws.
 */
#include "game/run_flag.h"

#include "game/game_state.h"
#include "game/render_scene.h"
#include "game/run_moment.h"
#include "physics/core/physics.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;
using kinemo::TPhysics;

namespace {

// The flag's size in world units: a pole above the sled's first mass and a pennant at its top.
constexpr float kPoleHeight = 80, kPennantLength = 36, kPennantHeight = 22;

}  // namespace

int SetFlag() {
    if (!Game().run.started) return 0;
    Game().flag = CaptureMoment();
    linesChanged = 1;
    RenderScene();
    return 1;
}

int RemoveFlag() {
    if (!Game().flag) return 0;
    Game().flag.reset();
    linesChanged = 1;
    RenderScene();
    return 1;
}

int StartAtFlag() {
    std::optional<RunMoment>& flag = Game().flag;
    if (!flag) return 0;
    if (!ApplyMoment(*flag)) {
        flag.reset();
        return 0;
    }
    // ApplyMoment has just replaced the whole run record, so this must follow it.
    Game().run.started = 1;
    return 1;
}

void DrawFlag() {
    const std::optional<RunMoment>& flag = Game().flag;
    if (!flag || playing || flag->masses.size() < 2) return;
    const float x = flag->masses[0], y = flag->masses[1];
    const gfx::SavedState saved = gfx::SavedState::Current();
    const float lineWidth = gfx::GetLineWidth();
    gfx::SetRotation(0);
    gfx::SetScale(1, 1);
    gfx::SetBlend(gfx::BLEND_ALPHA);
    gfx::SetAlpha(1);
    gfx::SetColor(60, 50, 40);
    gfx::SetLineWidth(2 * Game().canvasScale);
    const float top = y - kPoleHeight;
    TPhysics::DrawLine(x, y, x, top);
    gfx::SetColor(210, 40, 40);
    // World y grows downwards: the triangle hangs from the pole's top, its tip 36 units right and
    // 11 below.
    TPhysics::DrawPoly({0, 0, kPennantLength, kPennantHeight / 2, 0, kPennantHeight}, x, top);
    gfx::SetLineWidth(lineWidth);
    saved.Restore();
}

}  // namespace rundel
