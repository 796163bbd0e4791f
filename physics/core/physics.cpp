/*
 * Creates, retires and configures the one current world. Create builds a TPhysics, whose
 * constructor resets the shared registries and allocates the grid cells, then installs it in
 * currentWorld and fills in its settings. Free zeroes those settings, empties the mass, constraint
 * and zone registries and lets go of the world. The setters change fields of the current world and
 * do nothing without one, so a setting made before Create is lost.
 */
#include "physics/core/physics.h"

#include <algorithm>
#include <functional>

#include "physics/core/constraint.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/step_context.h"
#include "physics/core/library.h"
#include "physics/core/mass.h"
#include "physics/zones/zone.h"
#include "physics/zones/detail/zone_broad_phase.h"
#include "physics/bodies/advbody.h"
#include "platform/draw.h"

namespace kinemo {

TPhysics::TPhysics() {
    // Before the first change of the view, world and screen coordinates coincide.
    centerX = static_cast<float>(gfx::GraphicsWidth()) * 0.5f;
    centerY = static_cast<float>(gfx::GraphicsHeight()) * 0.5f;
    // Elements registered in an earlier world are forgotten, not carried over.
    massRegistry.Reset(detail::kRegistryCapacity);
    constraintRegistry.Reset(detail::kRegistryCapacity);
    zoneRegistry.Reset(detail::kRegistryCapacity);
    zoneBroadPhase.Clear();
    bodyRegistry.Reset(detail::kRegistryCapacity);
    // Nor does an earlier world's last step speak for this one, which has taken none yet.
    detail::State().step.lastFallback = detail::OutsideCode::None;
    // All 128 x 128 = 16384 cells exist from the start, so a change of gridsize moves no cell and
    // the gridlink pointers of binned masses stay valid.
    shiftgrid.assign(static_cast<size_t>(MAX_GRID) * MAX_GRID, GridCell{});
}

bool TPhysics::HoldsCell(const GridCell* cell) const {
    // std::less orders any two pointers, also those into different arrays.
    const std::less<const GridCell*> before;
    return !before(cell, shiftgrid.data()) && before(cell, shiftgrid.data() + shiftgrid.size());
}

TPhysics::~TPhysics() {
    // Masses still binned here must not keep pointing into cells that are about to go away.
    for (GridCell& cell : shiftgrid) {
        for (TMass* m = cell.head; m;) {
            // The successor is read first because the links are cleared below. With gridlink
            // empty, a later RemoveFromGrid on the mass returns at once instead of touching a dead
            // cell.
            TMass* next = m->internal.gridNext;
            m->gridlink = nullptr;
            m->internal.gridPrev = m->internal.gridNext = nullptr;
            m = next;
        }
    }
}

std::shared_ptr<TPhysics> TPhysics::Create(float width, float height, float gravityY, float gravityX,
                                           int32_t iterations) {
    KinemoStartup();
    // The constructor empties the registries while the earlier world is still current;
    // currentWorld changes hands only afterwards.
    auto world = std::make_shared<TPhysics>();
    // The last step's bounds records may name the world this one replaces.
    detail::KeepNamed(std::move(currentWorld));
    currentWorld = world;
    world->boundsMinX = 0;
    world->boundsMinY = 0;
    world->boundsMaxX = width;
    world->boundsMaxY = height;
    world->gravityX = gravityX;
    world->gravityY = gravityY;
    // Only the upper end is limited: 5000 becomes 1000, while 0 or a negative count is stored as
    // given.
    world->i = std::min(iterations, MAX_ITERATIONS);
    world->friction = 1;
    world->gridsize = 8;
    // Cells per world unit: a width of 800 gives 8 / 800 = 0.01, so each cell spans 100 units.
    world->ratiox = 8 / width;
    world->ratioy = 8 / height;
    return world;
}

int TPhysics::Free() {
    TPhysics* w = currentWorld.get();
    if (!w) return 0;
    // A caller may still hold a handle to the world, so the object can outlive this call; it is
    // left with zeroed settings.
    w->boundsMinX = w->boundsMinY = w->boundsMaxX = w->boundsMaxY = 0;
    w->gravityX = w->gravityY = 0;
    w->i = 0;
    w->friction = 0;
    // bodyRegistry keeps its bodies here; the constructor of the next world resets it.
    constraintRegistry.Reset(0);
    massRegistry.Reset(0);
    zoneRegistry.Reset(0);
    zoneBroadPhase.Clear();
    detail::KeepNamed(std::move(currentWorld));
    // Makes sure that currentWorld is empty, whatever KeepNamed did with the handle.
    currentWorld.reset();
    return 0;
}

int TPhysics::SetGravity(float x, float y) {
    if (TPhysics* w = currentWorld.get()) {
        w->gravityX = x;
        w->gravityY = y;
    }
    return 0;
}

int TPhysics::SetIterations(int32_t n) {
    if (TPhysics* w = currentWorld.get()) w->i = std::min(n, MAX_ITERATIONS);
    return 0;
}

int TPhysics::SetBounds(float x1, float y1, float x2, float y2) {
    if (TPhysics* w = currentWorld.get()) {
        // Sorting each axis by itself accepts any two opposite corners: (100, 0) and (0, 50) give
        // (0, 0)-(100, 50). The ratios keep the old extent until SetGridSize runs.
        w->boundsMinX = std::min(x1, x2);
        w->boundsMinY = std::min(y1, y2);
        w->boundsMaxX = std::max(x1, x2);
        w->boundsMaxY = std::max(y1, y2);
    }
    return 0;
}

int TPhysics::GetBounds(float& minX, float& minY, float& maxX, float& maxY) {
    if (TPhysics* w = currentWorld.get()) {
        minX = w->boundsMinX;
        minY = w->boundsMinY;
        maxX = w->boundsMaxX;
        maxY = w->boundsMaxY;
    }
    return 0;
}

int TPhysics::SetFriction(float f) {
    if (TPhysics* w = currentWorld.get()) w->friction = f;
    return 0;
}

int TPhysics::UseShiftedGrid(int32_t flag) {
    if (TPhysics* w = currentWorld.get()) w->gridon = flag;
    return 0;
}

int TPhysics::UseReorderedStep(int32_t flag) {
    if (TPhysics* w = currentWorld.get()) w->reorder = flag;
    return 0;
}

int TPhysics::SetThreadCount(int32_t n) {
    if (TPhysics* w = currentWorld.get()) w->threads = detail::ClampThreads(n);
    return 0;
}

int32_t TPhysics::GetThreadCount() {
    const TPhysics* w = currentWorld.get();
    return w ? detail::ThreadsOf(*w) : 1;
}

const char* TPhysics::StepFallback() {
    if (!currentWorld) return "";  // a retired world's steps are over
    const detail::OutsideCode fallback = detail::State().step.lastFallback;
    return fallback == detail::OutsideCode::None ? "" : detail::Describe(fallback);
}

int TPhysics::SetSweptZones(int32_t flag) {
    if (TPhysics* w = currentWorld.get()) w->sweptZones = flag != 0;
    return 0;
}

int32_t TPhysics::GetSweptZones() {
    const TPhysics* w = currentWorld.get();
    return w && w->sweptZones != 0;
}

int TPhysics::SetGridSize(int32_t n) {
    if (TPhysics* w = currentWorld.get()) {
        // Clamped before the ratios are derived from it: 3 gives 8 and 200 gives 128. With 16
        // cells over a width of 800, ratiox is 0.02, or 50 units a cell. Masses already binned
        // stay in their old cells until they are binned again.
        w->gridsize = std::min(MAX_GRID, std::max(8, n));
        w->ratiox = static_cast<float>(w->gridsize) / (w->boundsMaxX - w->boundsMinX);
        w->ratioy = static_cast<float>(w->gridsize) / (w->boundsMaxY - w->boundsMinY);
    }
    return 0;
}

}  // namespace kinemo
