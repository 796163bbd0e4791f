#pragma once
// A game canvas full of drawn lines for the game's benchmarks, with the sled at its start.

#include "game/game_state.h"
#include "game/init_app.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/kinemo.h"
#include "physics/core/detail/library_state.h"
#include "tests/support/track.h"

namespace rundel {

/// A canvas of `strokes` lines of `segments` segments, looking as the game draws them (black,
/// alpha 0.6, alpha blending), and the sled at its start.
inline void MakeCanvas(int strokes, int segments) {
    StartUp();
    CreateGameWorld();
    const auto track = kinemo::scenes::DrawnTrack(strokes, segments);
    lines.assign(track.begin(), track.end());
    for (const auto& line : lines) {
        line->SetColor(0, 0, 0);
        line->SetAlpha(0.6f);
        line->SetBlend(kinemo::gfx::BLEND_ALPHA);
    }
}

/// Lets the canvas, the sled and the world go, takes the game's collision hook out (the game keeps
/// it for the program's life, but the benchmarks after this one must not run it) and puts the
/// broad phase back on.
inline void EndCanvas() {
    kinemo::RemoveHook(kinemo::colRecordHookId, &CollisionHook);
    ResetGameState();
    kinemo::TPhysics::Free();
    kinemo::zoneBroadPhase.enabled = 1;
}

}  // namespace rundel
