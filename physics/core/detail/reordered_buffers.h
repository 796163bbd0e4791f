#ifndef KINEMO_PHYSICS_CORE_DETAIL_REORDERED_BUFFERS_H
#define KINEMO_PHYSICS_CORE_DETAIL_REORDERED_BUFFERS_H
// What the reordered step keeps between steps: its threads and the buffers its stages fill, so
// that a steady step allocates nothing (internal to the library).

#include <cstdint>
#include <vector>

#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/event_state.h"
#include "physics/core/detail/worker_pool.h"

namespace kinemo::detail {

/// The masses in contiguous arrays, one per field: the active ones ordered by the cell of the
/// step's own grid, then the inactive ones constraints hold, in the working copy's order.
struct MassArrays {
    std::vector<float> posX, posY, oldPosX, oldPosY, radius, colGroup, mass, friction;
    std::vector<int32_t> frozen;
    std::vector<int32_t> place;  ///< each one's place in the working copy

    void Resize(size_t n) {
        for (std::vector<float>* v : {&posX, &posY, &oldPosX, &oldPosY, &radius, &colGroup, &mass, &friction})
            v->resize(n);
        frozen.resize(n);
        place.resize(n);
    }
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

    // The colouring, kept while the working copy keeps its constraint layout.
    bool coloured = false;
    uint64_t layoutGeneration = 0;  ///< of the working copy's layout it was made for
    std::vector<int32_t> order;  ///< the working copy's constraints, batch by batch
    /// Batch k is [colourStart[k], colourStart[k + 1]) of `order`; the last batch holds what took
    /// no colour and is relaxed in order.
    std::vector<int32_t> colourStart;
    // Scratch of the colouring, kept for its buffers.
    std::vector<uint64_t> used;   ///< per mass, the colours its constraints took
    std::vector<uint8_t> colour;  ///< per constraint of the working copy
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
    MassArrays masses;
    std::vector<int32_t> indexOfPlace;  ///< place in the working copy -> index in `masses`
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
