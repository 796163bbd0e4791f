#ifndef KINEMO_PHYSICS_CORE_DETAIL_REORDERED_BUFFERS_H
#define KINEMO_PHYSICS_CORE_DETAIL_REORDERED_BUFFERS_H
// What the reordered step keeps between steps: its threads and the buffers its stages fill, so
// that a steady step allocates nothing (internal to the library).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "physics/core/detail/event_state.h"
#include "physics/core/detail/mass_summary.h"
#include "physics/core/detail/worker_pool.h"

namespace kinemo {
class TConstraint;
class TMass;
}

namespace kinemo::detail {

/// The masses in contiguous arrays, one per field: the active ones ordered by the cell of the
/// step's own grid, then the inactive ones constraints hold, by place.
struct MassArrays {
    std::vector<float> posX, posY, oldPosX, oldPosY, radius, colGroup, mass, friction;
    std::vector<int32_t> frozen, swept;
    std::vector<int32_t> place;  ///< each one's place (ReorderedBuffers::objects)

    void Resize(size_t n) {
        for (std::vector<float>* v : {&posX, &posY, &oldPosX, &oldPosY, &radius, &colGroup, &mass, &friction})
            v->resize(n);
        frozen.resize(n);
        swept.resize(n);
        place.resize(n);
    }
};

/// What the integration found in one run of masses, joined in order for the whole step.
struct RunSummary {
    MassSummary masses;
    /// The extent of the finite positions of the masses that collide (group other than 0), and
    /// the widest finite radius among them.
    float minX, minY, maxX, maxY, widest;
};

/// The constraints by colour: within a batch no two share a mass, so a batch is relaxed side by
/// side. Each constraint's masses are given by index into MassArrays.
struct ConstraintBatches {
    std::vector<int32_t> first, second;
    std::vector<float> restLength, stiffness;
    /// What each mass's correction is multiplied by: its weight's share, or 1 when the other
    /// mass is frozen.
    std::vector<float> shareFirst, shareSecond;
    /// -1 where the mass is frozen and keeps its place, 0 otherwise.
    std::vector<int32_t> keepFirst, keepSecond;

    // The colouring, kept while the order of relaxation it was made from is.
    bool coloured = false;
    uint64_t colouredFor = 0;  ///< the generation of the order of relaxation it was made from
    /// The constraints by their place in the order of relaxation, batch by batch.
    std::vector<int32_t> order;
    /// Parts 0 .. blocks - 1 hold the constraints within each block of places; part `blocks` the
    /// ones that join two blocks. Colour c of part p is batch p * (colours + 1) + c, which is
    /// [batchStart[batch], batchStart[batch + 1]) of `order`; each part's last batch holds what
    /// took no colour and is relaxed in order.
    int32_t blocks = 0;
    std::vector<int32_t> batchStart;

    // The places of each constraint's masses, by the order of relaxation, kept while it is and
    // no mass takes or gives up a slot.
    bool placed = false;
    uint64_t placedFor = 0;    ///< the generation of the order of relaxation
    uint64_t massChanges = 0;  ///< massRegistry's changes when the places were found
    std::vector<std::pair<int32_t, int32_t>> ends;
    /// The inactive masses among them, by place after the active ones, held: a place kept must
    /// name a mass that is alive.
    std::vector<std::shared_ptr<TMass>> inactive;

    // Scratch of the colouring, kept for its buffers.
    std::vector<uint64_t> used;   ///< per mass, the colours its constraints took
    std::vector<uint8_t> colour;  ///< per constraint of the order of relaxation
    std::vector<int32_t> fill;    ///< per batch, where its next constraint goes in `order`
};

/// The contacts one task met, merged per pair as it meets them: each pair is met by one task
/// only (the one that walks its first mass, or that takes the mass to the bounds and zones), so a
/// task's merging is the whole step's.
struct TaskContacts {
    std::vector<EventRecord> pairs;   ///< in order of each pair's first contact
    std::vector<int32_t> nextOfMass;  ///< per pair, the mass's previous pair in this task, -1 for none
};

/// Where each mass's pairs start in the task that holds them, valid in the step `stamp` says.
struct PairHeads {
    std::vector<int32_t> first;
    std::vector<uint32_t> stamp;
};

struct ReorderedBuffers {
    WorkerPool pool;
    /// The step's masses by place: the active ones in slot order, then the inactive ones the
    /// constraints hold.
    std::vector<TMass*> objects;
    std::vector<int32_t> placeOfSlot;   ///< slot -> place, -1 for an empty slot
    std::vector<RunSummary> runs;       ///< the integration's runs, summed up
    std::vector<int32_t> worldCellOfPlace;  ///< the world's grid cell of each active mass after the step
    /// Per share, the places of its active masses that left their cell or changed group, in
    /// order.
    std::vector<std::vector<int32_t>> movedInShare;
    MassArrays masses;
    std::vector<int32_t> indexOfPlace;  ///< place -> index in `masses`
    std::vector<int32_t> cellOfPlace;   ///< the step's grid cell of each active mass
    std::vector<int32_t> cellStart;     ///< cell k holds indices [cellStart[k], cellStart[k + 1])
    ConstraintBatches constraints;
    /// Per task of a stage that meets contacts, what it met.
    std::vector<TaskContacts> boundsContacts, stripContacts;
    /// Per mass, its pairs with the bounds and zones, and those it walks to other masses.
    PairHeads ownHeads, walkHeads;
    uint32_t stamp = 0;  ///< counts the steps, never 0 (the heads are cleared when it wraps)
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_REORDERED_BUFFERS_H
