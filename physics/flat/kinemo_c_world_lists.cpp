// The world's active objects as lists, for programs that did not keep a handle to everything they
// made (a body file's masses, a zone file's zones) or that inspect a world they were handed.

#include "physics/core/detail/library_state.h"
#include "physics/flat/kinemo_c_args.h"

using kinemo::capi::Call;

namespace {

// Slot order is the order of activation, with released slots reused: stable between steps.
template <class T>
kmList ListOf(const kinemo::detail::ActiveRegistry<T>& registry) {
    auto list = std::make_shared<kinemo::capi::THandleList>();
    const int32_t limit = registry.Limit();
    for (int32_t k = 0; k < limit; ++k)
        if (const auto& element = registry.slots[static_cast<size_t>(k)]) list->items.push_back(element);
    return kinemo::capi::Shared().handles.Add(std::move(list));
}

}  // namespace

kmList kmWorldGetMasses(void) {
    Call call("kmWorldGetMasses");
    return ListOf(kinemo::detail::State().massRegistry);
}

kmList kmWorldGetConstraints(void) {
    Call call("kmWorldGetConstraints");
    return ListOf(kinemo::detail::State().constraintRegistry);
}

kmList kmWorldGetZones(void) {
    Call call("kmWorldGetZones");
    return ListOf(kinemo::detail::State().zoneRegistry);
}

kmList kmWorldGetBodies(void) {
    Call call("kmWorldGetBodies");
    return ListOf(kinemo::detail::State().bodyRegistry);
}
