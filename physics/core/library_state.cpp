// The library's one state object, the step guard over it, and the clean start for tests.

#include "physics/core/detail/library_state.h"

#include <utility>

#include "physics/bodies/advbody.h"
#include "physics/core/constraint.h"
#include "physics/core/detail/step_guard.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/zones/zone.h"
#include "platform/assert.h"

namespace kinemo {

namespace detail {

// Constant-initialised, so it is complete before any code of the program runs.
constinit LibraryState libraryState;

namespace {

// The elements of a registry forget their slots, which belong to a table about to go.
template <class T>
void Detach(const ActiveRegistry<T>& registry) {
    for (const auto& element : registry.slots)
        if (element) element->aIndex = -1;
}

}  // namespace

void ResetLibrary() {
    LibraryState& state = libraryState;
    // A running step loops over the tables that would be pulled from under it.
    KINEMO_ASSERT(state.step.depth == 0 && "the library must not be reset from inside a step");
    if (state.step.depth != 0) return;
    for (const auto& mass : state.massRegistry.slots)
        if (mass) mass->RemoveFromGrid();
    Detach(state.massRegistry);
    Detach(state.constraintRegistry);
    Detach(state.zoneRegistry);
    Detach(state.bodyRegistry);
    LibraryState old;
    // The count of flushes never goes back.
    old.events.flushGeneration = state.events.flushGeneration + 1;
    std::swap(state, old);
    // `old` now holds what the library had; whatever dies with it at the end of this function
    // already finds the fresh state in place.
}

}  // namespace detail

std::shared_ptr<TPhysics>& currentWorld = detail::libraryState.currentWorld;

void detail::DeferRelease(std::shared_ptr<void> element, bool nameable) {
    detail::LibraryState& state = detail::libraryState;
    if (nameable && !state.events.records.empty()) {
        state.events.named.push_back(std::move(element));
    } else if (state.step.depth > 0) {
        state.step.graveyard.push_back(std::move(element));
    }
}

detail::StepGuard::StepGuard() {
    ++detail::libraryState.step.depth;
}

detail::StepGuard::~StepGuard() {
    detail::StepState& step = detail::libraryState.step;
    if (--step.depth > 0) return;
    // Destructors of buried elements may release further elements; those die at once now.
    std::vector<std::shared_ptr<void>> dead;
    dead.swap(step.graveyard);
    dead.clear();
    if (step.graveyard.capacity() == 0) step.graveyard.swap(dead);  // keep the buffer for the next step
}

}  // namespace kinemo
