#pragma once
// Scenes shared by tests, benchmarks and examples. Each builds its own world (which becomes the
// current one) and keeps the elements it made.

#include <cstdint>
#include <vector>

#include "physics/kinemo.h"

namespace kinemo::scenes {

struct Scene {
    std::shared_ptr<TPhysics> world;
    std::vector<MassPtr> masses;
    std::vector<ConstraintPtr> constraints;
    std::vector<ZonePtr> zones;
};

/// n discs of radius 2 in rows just above the floor of a square box twice as wide as they need,
/// falling into a heap under gravity 0.05 with 2 iterations. With `grid` the broad phase uses cells a little larger than a
/// disc; otherwise every pair of masses is tested.
Scene DiscRain(int n, bool grid);

/// A cloth of w x h masses 10 units apart joined to their right and lower neighbours, hanging
/// from its two frozen top corners; all in one collision group so they never touch each other,
/// with the grid on so that the step does not look at every pair.
Scene Cloth(int w, int h);

/// A chain of n masses 10 units apart hanging from a frozen first mass.
Scene Chain(int n);

/// `chains` chains of `links` masses (radius 2.5, 6 units apart, stiffness 1), laid out flat in
/// rows, each over a slanted line zone; every other chain hangs from its frozen first mass, the
/// others fall. Each chain is a collision group of its own, so chains pile up on the lines and on
/// each other. Grid on, 4 iterations.
Scene ChainsOnLines(int chains, int links);

/// 64-bit FNV-1a hash over the bit patterns of every active mass's current and old position,
/// in slot order.
uint64_t PositionHash();

}  // namespace kinemo::scenes
