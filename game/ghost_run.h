#pragma once
// The ghost: the best run of this canvas, drawn faintly beside the run under way, step for step,
// so that the player sees where a new try gains or loses. The best is the run that went farthest
// by the read-out's distance; the ghost lasts until New or Open, and G hides and shows it.

#include <cstdint>

#include "game/run_record.h"
#include "game/run_timeline.h"
#include "physics/bodies/advbody.h"

namespace rundel {

/// How opaque the ghost is drawn.
inline constexpr float kGhostAlpha = 0.3f;

/// The best run's poses and its distance.
struct GhostRun {
    PoseTrack track;
    double distance = 0;
    /// A body like the sled's, never active, whose masses take each pose to be drawn.
    kinemo::AdvBodyPtr body;
};

/// A run of `poses` and figures `run` has ended at step run.steps: it becomes the ghost, up to
/// that step, when it went farther than the ghost there is (or there is none yet) and moved at all.
void OfferGhost(const PoseTrack& poses, const RunRecord& run);

/// Forgets the ghost (New, Open).
void ClearGhost();

/// Shows or hides the ghost, and draws the frame.
void ToggleGhost();

/// Draws the ghost's sled at the step the run under way stands at, faintly, when there is a
/// ghost, it is shown, a run is under way and the ghost's run reached that step.
void DrawGhost();

}  // namespace rundel
