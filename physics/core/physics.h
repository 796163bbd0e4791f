#pragma once
// The world: bounds, gravity, friction, relaxation iterations, the broad-phase grid, the view
// transform, and the simulation step. There is one current world; every operation is a class
// function acting on it and does nothing (or returns 0) while there is none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/core/snapshot.h"
#include "physics/core/query.h"
#include "platform/image.h"
#include "platform/object.h"

namespace kinemo {

class TMass;

/// One cell of the broad-phase grid: an intrusive list of the masses binned in it, oldest first,
/// and what lets a step pass over a cell whose masses are all of one group: how many are binned
/// in it, the group of the first that came into the empty cell, and how many of them have it.
struct GridCell {
    TMass* head = nullptr;  ///< first mass binned in the cell, none when empty
    TMass* tail = nullptr;  ///< last mass binned in the cell, none when empty
    int32_t count = 0;      ///< masses binned in the cell
    int32_t sameGroup = 0;  ///< of those, the masses of `group`
    float group = 0;        ///< the group of the mass that came into the empty cell
};

/// The world: bounds, gravity, friction, iterations, the broad-phase grid and the view. There is
/// one current world (currentWorld); every operation acts on it whatever it is called through,
/// and does nothing (returns 0) while there is none.
class TPhysics : public TObject {
public:
    /// Cells per axis of the grid's table; gridsize of them are in use.
    static constexpr int32_t MAX_GRID = 128;
    /// Most relaxation iterations one step runs, whatever count it is given: far beyond what a
    /// simulation needs, and low enough that no count makes a single step run for hours.
    static constexpr int32_t MAX_ITERATIONS = 1000;
    /// Most threads a reordered step runs on, whatever count it is given.
    static constexpr int32_t MAX_THREADS = 64;

    /// A world with zero bounds and gravity, friction 1, no iterations, grid off and size 0,
    /// the view at its defaults; it empties the four registries and becomes current.
    TPhysics();
    /// Takes the masses still binned in its grid out of it.
    ~TPhysics() override;

    float boundsMaxX = 0, boundsMaxY = 0;  ///< lower-right corner of the world bounds, world units
    float boundsMinX = 0, boundsMinY = 0;  ///< upper-left corner of the world bounds, world units
    float friction = 1;                    ///< world friction used at the bounds, unchecked (1 after Create)
    float gravityX = 0, gravityY = 0;      ///< added to every free mass each step, units per step²
    int32_t i = 0;                         ///< relaxation iterations per step, at most MAX_ITERATIONS; 0 or less: integration only
    int32_t gridon = 0;                    ///< non-zero: masses find partners through the grid; 0: all later masses
    std::vector<GridCell> shiftgrid;       ///< MAX_GRID x MAX_GRID cells, column-major (x outer)
    int32_t gridsize = 0;                  ///< cells in use per axis, 8..MAX_GRID (0 before Create)
    float ratiox = 0, ratioy = 0;          ///< cells per world unit on each axis

    // View transform: which world point is at the centre of the context, zoom and rotation.
    float drawOffsetX = 0, drawOffsetY = 0;  ///< screen position of the world origin, pixels
    float drawScale = 1;                     ///< zoom, pixels per world unit
    float centerX = 0, centerY = 0;          ///< world point at the centre of the context
    float drawRot = 0;                       ///< view rotation, degrees; positive turns the picture clockwise
    float drawIX = 1, drawIY = 0;            ///< screen x per world x, per world y
    float drawJX = 0, drawJY = 1;            ///< screen y per world x, per world y

    // Reordering: steps that may change the order of their work, for threads and SIMD.
    int32_t reorder = 0;  ///< non-zero: steps may reorder their work (off after Create)
    int32_t threads = 1;  ///< threads a reordered step runs on, 1..MAX_THREADS (1 after Create)

    // Swept zones: contacts with zones found along a mass's path through the step, not only where
    // it ends up.
    int32_t sweptZones = 0;  ///< non-zero: every mass is swept against the zones (off after Create)

    /// The iterations a step runs: i, never more than MAX_ITERATIONS.
    int32_t StepIterations() const { return i < MAX_ITERATIONS ? i : MAX_ITERATIONS; }

    /// The grid cell (x, y); both must lie in 0..MAX_GRID-1.
    GridCell& Cell(int32_t x, int32_t y) { return shiftgrid[static_cast<size_t>(x) * MAX_GRID + y]; }

    // --- world -------------------------------------------------------------------------------
    /// New current world with bounds (0, 0)-(width, height) world units, gravity per step²
    /// (vertical first), iterations (at most MAX_ITERATIONS), friction 1 and 8 grid cells per
    /// axis; the grid stays off.
    static std::shared_ptr<TPhysics> Create(float width, float height, float gravityY, float gravityX,
                                            int32_t iterations);
    /// Retires the current world: zeroes its bounds, gravity, iterations and friction, empties
    /// the mass, constraint and zone registries (not bodyRegistry), and clears currentWorld.
    /// Returns 0.
    static int Free();
    /// Gravity in world units per step², x then y. Returns 0.
    static int SetGravity(float x, float y);
    /// Relaxation iterations per step, at most MAX_ITERATIONS (a larger count gives that many);
    /// 0 or less integrates only. Returns 0.
    static int SetIterations(int32_t n);
    /// Two opposite corners in any order, world units; the grid ratios are not recomputed.
    /// Returns 0.
    static int SetBounds(float x1, float y1, float x2, float y2);
    /// Writes the bounds' minimum and maximum corners; outputs untouched without a world. Returns 0.
    static int GetBounds(float& minX, float& minY, float& maxX, float& maxY);
    /// World friction at the bounds, unchecked. Returns 0.
    static int SetFriction(float f);
    /// Non-zero: masses find partners through the grid; 0: by testing all later masses. Returns 0.
    static int UseShiftedGrid(int32_t flag);
    /// Cells per axis, clamped to 8..128; recomputes the ratios from the bounds. Returns 0.
    static int SetGridSize(int32_t n);
    /// One simulation step: integration, then the iterations of constraints and contacts.
    /// Returns 0.
    static int Update();
    /// 0 (after Create): every step keeps the order of its work, so its results are the same
    /// bit for bit however it runs. Non-zero: a step may relax the constraints and meet the
    /// contacts in another order, side by side on several threads, which gives other (equally
    /// valid) results, the same for any thread count. A step that cannot be reordered keeps the
    /// order; StepFallback says why. Returns 0.
    static int UseReorderedStep(int32_t flag);
    /// Threads a reordered step runs on, the calling one among them; clamped to 1..MAX_THREADS.
    /// Returns 0.
    static int SetThreadCount(int32_t n);
    /// Threads a reordered step runs on (1 without a world).
    static int32_t GetThreadCount();
    /// Why the last step kept the order of its work although reordering was allowed, in words;
    /// "" when it was reordered, when reordering was not allowed, before the world's first step
    /// and without a world.
    static const char* StepFallback();
    /// Non-zero: every mass is swept against the zones in each step: the path of its centre from
    /// where it was before the step (oldPosX, oldPosY) to where it is is followed, and the first
    /// zone edge it crosses from the side a zone keeps masses on (either side of a LINE or LOOP,
    /// the outside of a FILL, the inside of a HOLE) is a contact: the centre goes back to where it
    /// crossed, the zone's response takes it on by its radius along the edge's normal to the side
    /// it came from, and a MASS_ZONE event follows at that point. So no speed takes a mass's
    /// centre through a zone's edge. A mass is swept when this is on or its own `swept` flag is
    /// (TMass::SetSwept): either one is enough. 0 (after Create): only masses of their own flag,
    /// so that without them every result is that of a world without swept zones. With it on, the ordered
    /// steps still give the same bits however they run, and the reordered step sweeps too.
    /// Returns 0.
    static int SetSweptZones(int32_t flag);
    /// 1 when the world sweeps every mass against the zones, else 0 (also without a world).
    static int32_t GetSweptZones();

    // --- snapshots -----------------------------------------------------------------------------
    /// The world's state between steps (positions, grid lists, the event queue, the settings),
    /// as a value that Restore puts back; empty without a world or while a step runs.
    static TSnapshot Snapshot();
    /// Snapshot() into `into`, reusing its memory: for programs that keep a ring of snapshots.
    /// Returns 0, or -1 (`into` unchanged) without a world or while a step runs.
    static int TakeSnapshot(TSnapshot& into);
    /// Puts the snapshot's state back, so that the next steps give the same bits as the steps
    /// after it was taken gave. Refused when the world's structure differs from the one it was
    /// taken of (masses, constraints or zones added or removed, or joined otherwise), while a
    /// step runs, and without a world. Returns 0, or -1 when refused (nothing changes).
    static int Restore(const TSnapshot& snapshot);
    /// Why Restore would refuse the snapshot, in words; "" when it would restore it.
    static std::string RestoreRefusal(const TSnapshot& snapshot);

    // --- view --------------------------------------------------------------------------------
    /// Puts the world point (x, y) at the centre of the graphics context. Returns 0.
    static int SetDrawCoords(float x, float y);
    /// Zoom in pixels per world unit. Returns 0.
    static int SetDrawZoom(float zoom);
    /// View rotation in degrees; positive turns the picture clockwise. Returns 0.
    static int SetDrawRotation(float degrees);
    /// Recomputes the view matrix and offsets from centre, zoom, rotation and the context's size.
    /// Returns 0.
    static int UpdateTransform();
    /// Screen x in pixels of the world point; x itself without a world.
    static float ScreenX(float x, float y);
    /// Screen y in pixels of the world point; y itself without a world.
    static float ScreenY(float x, float y);
    /// World x of the screen point (pixels); sx itself without a world.
    static float SimX(float sx, float sy);
    /// World y of the screen point (pixels); sy itself without a world.
    static float SimY(float sx, float sy);
    /// World x of the mouse pointer.
    static float MouseX();
    /// World y of the mouse pointer.
    static float MouseY();
    /// Draws the image's frame with its handle at the world point, zoomed and turned with the
    /// view. Returns 0.
    static int DrawImage(const ImagePtr& image, float x, float y, int32_t frame);
    /// Filled polygon whose points (x0, y0, x1, y1, ...) are relative to the world point (x, y).
    /// Returns 0.
    static int DrawPoly(const std::vector<float>& points, float x, float y);
    /// Line between two world points. Returns 0.
    static int DrawLine(float x1, float y1, float x2, float y2);
    /// Filled oval with its corner at the world point and size in world units. Returns 0.
    static int DrawOval(float x, float y, float w, float h);
    /// Filled rectangle with its corner at the world point and size in world units. Returns 0.
    static int DrawRect(float x, float y, float w, float h);

    // --- queries (physics/core/query.cpp; the rules in docs/queries.md) --------------------------
    // Each looks at the current world's active masses and zones, as they are now, and answers in
    // the same way as asking every one of them would; indexes only choose which ones to ask.
    // `group` filters as collisions do: a query of group g finds what a mass of group g would
    // touch (objects whose group is neither 0 nor g); group 0 finds everything, group 0 included.
    // Each returns how many objects it found (0 without a world) and -1, with the check handler
    // told (KINEMO_ASSERT), for a coordinate that is not finite or a negative size or radius.
    // C++ code that writes posX, posY or radius of an active mass directly calls AddToGrid() on
    // it before the next query (a step counts as well); the mass operations need nothing.
    /// The masses whose disc and the zones whose shape come within `radius` (0 or more) world
    /// units of the point (x, y): a LINE or LOOP by an edge, a FILL by an edge or its inside, a
    /// HOLE by an edge or its outside. Touching counts. `found` is emptied first.
    static int32_t QueryPoint(float x, float y, float radius, int32_t group, TQueryResult& found);
    /// The masses whose disc and the zones whose edges or solid part (a FILL's inside, a HOLE's
    /// outside) meet the box with corner (x, y) and size width x height (each 0 or more) world
    /// units. Touching counts. `found` is emptied first.
    static int32_t QueryBox(float x, float y, float width, float height, int32_t group, TQueryResult& found);
    /// The first object the ray from (x1, y1) to (x2, y2) meets: a mass's disc, or an edge of a
    /// zone of any style; 1 and `hit` written when there is one, 0 and `hit` left alone when not.
    /// At equal fractions a mass comes before a zone, and a lower slot first.
    static int32_t RayCast(float x1, float y1, float x2, float y2, int32_t group, TRayHit& hit);
    /// Every object the ray meets, once each at its first point, by fraction (then masses before
    /// zones, then slot). `hits` is emptied first.
    static int32_t RayCastAll(float x1, float y1, float x2, float y2, int32_t group, std::vector<TRayHit>& hits);

    /// Whether the cell is one of this world's grid cells.
    bool HoldsCell(const GridCell* cell) const;

    /// What the library keeps on the world for its own use; nothing outside the library reads it.
    struct Bookkeeping {
        /// Masses binned in this world's cells while it was current, less those taken out while
        /// it was current. Never below the masses its cells really hold, so when it equals the
        /// active masses binned here, no other mass is.
        int64_t binnedMasses = 0;
        /// Counts the changes of the cells' lists made one mass at a time (binning, taking a mass
        /// out) or by a step that leaves them as it found them only where masses stayed put.
        uint64_t listChanges = 0;
        /// listChanges when a step last left every list holding its cell's masses in slot order:
        /// while the two are equal and no mass changes cell, binning every mass in slot order
        /// would change nothing.
        uint64_t inSlotOrderAt = UINT64_MAX;
    } internal;
};

/// The current world, or none.
extern std::shared_ptr<TPhysics>& currentWorld;

}  // namespace kinemo
