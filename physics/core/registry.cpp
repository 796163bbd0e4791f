#include "physics/core/detail/registry.h"

#include "physics/core/detail/step_guard.h"

namespace kinemo {

ActiveRegistry<TMass> massRegistry;
ActiveRegistry<TConstraint> constraintRegistry;
ActiveRegistry<TZone> zoneRegistry;
ActiveRegistry<TAdvBody> bodyRegistry;

namespace {
int stepDepth = 0;
std::vector<std::shared_ptr<void>> graveyard;
}  // namespace

void DeferRelease(std::shared_ptr<void> element) {
    if (stepDepth > 0) graveyard.push_back(std::move(element));
}

StepGuard::StepGuard() { ++stepDepth; }

StepGuard::~StepGuard() {
    if (--stepDepth > 0) return;
    // Destructors of buried elements may release further elements; those die at once now.
    std::vector<std::shared_ptr<void>> dead;
    dead.swap(graveyard);
    dead.clear();
    if (graveyard.capacity() == 0) graveyard.swap(dead);  // keep the buffer for the next step
}

}  // namespace kinemo
