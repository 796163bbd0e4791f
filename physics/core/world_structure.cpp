#include "physics/core/detail/world_structure.h"

#include "physics/core/constraint.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/mass.h"

namespace kinemo::detail {

namespace {

// FNV-1a over 32-bit words: the same in every program, so that a snapshot file fits the world
// rebuilt by another run.
class Print {
public:
    void Add(int32_t value) {
        auto word = static_cast<uint32_t>(value);
        for (int b = 0; b < 4; ++b) {
            hash ^= word & 0xffu;
            hash *= 0x100000001b3ull;
            word >>= 8;
        }
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

// The slot of a constraint's end while it is active, -1 otherwise.
int32_t SlotOf(const MassPtr& end) {
    return end && massRegistry.At(end->aIndex) == end.get() ? end->aIndex : -1;
}

// The taken slots of a registry, each followed by what `more` adds of its element.
template <class T, class More>
void AddSlots(Print& print, const ActiveRegistry<T>& registry, int32_t& slots, int32_t& taken, More&& more) {
    slots = registry.Limit();
    taken = 0;
    print.Add(slots);
    for (int32_t k = 0; k < slots; ++k) {
        if (const T* element = registry.At(k)) {
            ++taken;
            print.Add(k);
            more(*element);
        }
    }
    print.Add(-1);
}

}  // namespace

const TWorldStructure& CurrentStructure() {
    LibraryState& state = State();
    StructureCache& cache = state.structure;
    if (cache.known && cache.massChanges == state.massRegistry.changes &&
        cache.constraintChanges == state.constraintRegistry.changes &&
        cache.zoneChanges == state.zoneRegistry.changes && cache.endChanges == state.constraintEndChanges)
        return cache.structure;
    TWorldStructure& s = cache.structure;
    Print print;
    AddSlots(print, state.massRegistry, s.massSlots, s.masses, [](const TMass&) {});
    AddSlots(print, state.constraintRegistry, s.constraintSlots, s.constraints, [&](const TConstraint& c) {
        print.Add(SlotOf(c.m[0]));
        print.Add(SlotOf(c.m[1]));
    });
    AddSlots(print, state.zoneRegistry, s.zoneSlots, s.zones, [](const TZone&) {});
    s.print = print.Value();
    cache.known = true;
    cache.massChanges = state.massRegistry.changes;
    cache.constraintChanges = state.constraintRegistry.changes;
    cache.zoneChanges = state.zoneRegistry.changes;
    cache.endChanges = state.constraintEndChanges;
    return s;
}

}  // namespace kinemo::detail
