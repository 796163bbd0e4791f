#ifndef KINEMO_PHYSICS_CORE_DETAIL_REGISTRY_H
#define KINEMO_PHYSICS_CORE_DETAIL_REGISTRY_H
// Slot tables of the elements that currently take part in the simulation.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/assert.h"

namespace kinemo {

class TMass;
class TConstraint;
class TZone;
class TAdvBody;

}  // namespace kinemo

namespace kinemo::detail {

/// While a step runs, elements that a registry lets go are kept alive until it ends, so that
/// the step never touches a freed element when a collision hook removes one. One that event
/// records may name (`nameable`) is kept until the next Flush while there are records.
void DeferRelease(std::shared_ptr<void> element, bool nameable);

/// Whether the library's event records may name an element of the class: masses and zones.
template <class T>
inline constexpr bool kRecordsMayName = std::is_same_v<T, TMass> || std::is_same_v<T, TZone>;

inline constexpr int32_t kRegistryCapacity = 1024;

/// Elements of one kind indexed by slot. Released slots are reused last-in first-out, and the
/// numbering collapses back to 0 once every slot handed out is free again. Each element keeps its
/// slot in its field `aIndex` (-1 while it holds none).
template <class T>
struct ActiveRegistry {
    std::vector<std::shared_ptr<T>> slots;  ///< slot n holds the element whose aIndex is n
    int32_t highWater = 0;                  ///< slots 0 .. highWater-1 handed out since the last reset
    std::vector<int32_t> freeSlots;         ///< stack of released slots, as long as slots
    int32_t freeCount = 0;
    /// Registered elements of a class derived from T, whose own operations a step must call.
    int32_t ofOwnClass = 0;
    /// Counts every change of which element holds which slot: what a step keeps about the
    /// registered elements holds while this stays the same.
    uint64_t changes = 0;

    /// Empty registry with `capacity` slots (0 leaves it without slots).
    void Reset(int32_t capacity) {
        for (auto& element : slots)
            if (element) DeferRelease(std::move(element), kRecordsMayName<T>);
        slots.assign(static_cast<size_t>(capacity), nullptr);
        freeSlots.assign(static_cast<size_t>(capacity), 0);
        highWater = 0;
        freeCount = 0;
        ofOwnClass = 0;
        ++changes;
    }

    /// Element at slot k, nullptr for an empty slot or one outside the table.
    T* At(int32_t k) const {
        return k >= 0 && static_cast<size_t>(k) < slots.size() ? slots[static_cast<size_t>(k)].get() : nullptr;
    }
    /// Slots a loop may visit: highWater, bounded by the table (which a hook may replace).
    int32_t Limit() const {
        return highWater < static_cast<int32_t>(slots.size()) ? highWater : static_cast<int32_t>(slots.size());
    }

    /// Stores the element in a slot and writes the slot to its aIndex.
    void TakeSlot(const std::shared_ptr<T>& element) {
        // A registry without slots (no world yet, or after Free) starts afresh instead of failing.
        if (slots.empty()) Reset(kRegistryCapacity);
        int32_t slot;
        if (freeCount > 0) {
            --freeCount;
            slot = freeSlots[static_cast<size_t>(freeCount)];
        } else {
            slot = highWater++;
            if (static_cast<size_t>(highWater) >= slots.size()) {
                slots.resize(static_cast<size_t>(highWater) * 2);
                freeSlots.resize(static_cast<size_t>(highWater) * 2);
            }
        }
        slots[static_cast<size_t>(slot)] = element;
        element->aIndex = slot;
        if (OfOwnClass(*element)) ++ofOwnClass;
        ++changes;
    }

    /// Empties the element's slot and sets its aIndex to -1. An element whose slot belongs to
    /// another element (it was registered in an earlier world) only forgets its slot.
    void ReleaseSlot(T& element) {
        const int32_t slot = element.aIndex;
        element.aIndex = -1;
        // A slot held by another element is not this one's to give back (it was this element's
        // in an earlier world, or its aIndex was changed by hand).
        KINEMO_ASSERT(At(slot) == nullptr || At(slot) == &element);
        if (At(slot) != &element) return;
        freeSlots[static_cast<size_t>(freeCount++)] = slot;
        std::shared_ptr<T> keep = std::move(slots[static_cast<size_t>(slot)]);
        if (OfOwnClass(element)) --ofOwnClass;
        ++changes;
        if (freeCount == highWater) {
            highWater = 0;
            freeCount = 0;
        }
        DeferRelease(std::move(keep), kRecordsMayName<T>);
    }

private:
    static bool OfOwnClass(const T& element) { return typeid(element) != typeid(T); }
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_REGISTRY_H
