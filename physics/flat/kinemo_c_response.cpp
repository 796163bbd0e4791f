// C collision responses. A library response is a plain function pointer with no room for the C
// function and context it should call, so a fixed set of trampolines stands in: each distinct
// (function, context) pair gets one, and every zone given that pair (or copied from one that has
// it) calls through it. When they run out, the pairs no zone the program can still reach uses
// are given back.

#include <array>
#include <unordered_map>
#include <utility>

#include "physics/core/detail/library_state.h"
#include "physics/flat/kinemo_c_args.h"

namespace kinemo::capi {
namespace {

constexpr size_t kResponseSlots = 1024;

struct Binding {
    kmZoneResponse function = nullptr;
    void* context = nullptr;
};

std::array<Binding, kResponseSlots>& Bindings() {
    static std::array<Binding, kResponseSlots> bindings{};
    return bindings;
}

int CallResponse(size_t slot, TZone& zone, TMass& mass, float normalX, float normalY, float depth) {
    State& state = Shared();
    // The response runs inside the step's call; its own calls must not change what that call
    // reports, nor which function the library's own checks name.
    ThreadErrors outer = std::move(Errors());
    kmZone z = state.handles.Add(zone.SelfAs<TZone>());
    kmMass m = state.handles.Add(mass.SelfAs<TMass>());
    const Binding binding = Bindings()[slot];
    const int result = binding.function(z, m, normalX, normalY, depth, binding.context);
    state.handles.Release(z);
    state.handles.Release(m);
    Errors() = std::move(outer);
    return result;
}

template <size_t N>
int Trampoline(TZone& zone, TMass& mass, float normalX, float normalY, float depth) {
    return CallResponse(N, zone, mass, normalX, normalY, depth);
}

template <size_t... N>
constexpr std::array<TZoneResponse, sizeof...(N)> MakeTrampolines(std::index_sequence<N...>) {
    return {&Trampoline<N>...};
}
constexpr auto kTrampolines = MakeTrampolines(std::make_index_sequence<kResponseSlots>());

// The slot of a trampoline, or kResponseSlots for a response that is not one of them.
size_t SlotOf(TZoneResponse response) {
    static const std::unordered_map<TZoneResponse, size_t> slots = [] {
        std::unordered_map<TZoneResponse, size_t> bySlot;
        for (size_t slot = 0; slot < kResponseSlots; ++slot) bySlot.emplace(kTrampolines[slot], slot);
        return bySlot;
    }();
    const auto found = slots.find(response);
    return found == slots.end() ? kResponseSlots : found->second;
}

// Marks the slot of a zone's response, if it is one of ours.
class InUse {
  public:
    void Zone(const TZone* zone) {
        if (!zone) return;
        if (const size_t slot = SlotOf(zone->ColResponse); slot < kResponseSlots) used[slot] = true;
    }
    void Object(const TObject* object) {
        if (const auto* zone = dynamic_cast<const TZone*>(object)) return Zone(zone);
        if (const auto* event = dynamic_cast<const TColEvent*>(object))
            return Zone(dynamic_cast<const TZone*>(event->obj2.get()));
        if (const auto* list = dynamic_cast<const THandleList*>(object))
            for (const ObjectPtr& item : list->items) Object(item.get());
    }
    bool Used(size_t slot) const { return used[slot]; }

  private:
    std::array<bool, kResponseSlots> used{};
};

// The slots of the zones a program can still reach: a zone of the world, one a handle names
// (directly, as an event's partner or in a list), or the partner of a recorded event.
InUse ReachableSlots() {
    InUse inUse;
    const detail::LibraryState& library = detail::State();
    for (const auto& zone : library.zoneRegistry.slots) inUse.Zone(zone.get());
    library.events.ForEachRecord([&](int32_t, const TObject*, const TObject* partner, float, float, float) {
        inUse.Object(partner);
    });
    Shared().handles.ForEachObject([&](const TObject* object) { inUse.Object(object); });
    return inUse;
}

// Frees the slots of every pair that no reachable zone calls.
void GiveBackUnused() {
    const InUse inUse = ReachableSlots();
    auto& bindings = Bindings();
    for (size_t slot = 0; slot < kResponseSlots; ++slot)
        if (!inUse.Used(slot)) bindings[slot] = Binding{};
}

// The slot bound to the pair, or kResponseSlots.
size_t BoundSlot(kmZoneResponse function, void* context) {
    const auto& bindings = Bindings();
    for (size_t slot = 0; slot < kResponseSlots; ++slot)
        if (bindings[slot].function == function && bindings[slot].context == context) return slot;
    return kResponseSlots;
}

// The slot bound to the pair, binding a free one if need be; kResponseSlots when none is left.
size_t SlotFor(kmZoneResponse function, void* context) {
    if (const size_t bound = BoundSlot(function, context); bound < kResponseSlots) return bound;
    auto& bindings = Bindings();
    for (size_t slot = 0; slot < kResponseSlots; ++slot) {
        if (!bindings[slot].function) {
            bindings[slot] = Binding{function, context};
            return slot;
        }
    }
    return kResponseSlots;
}

}  // namespace

ResponseIn::ResponseIn(Call& call, const char* name, kmZoneResponse response, void* context) {
    if (!response) return;  // none restores the standard response
    size_t slot = SlotFor(response, context);
    if (slot == kResponseSlots) {
        GiveBackUnused();
        slot = SlotFor(response, context);
    }
    if (slot == kResponseSlots) {
        call.Fail(KM_ERROR_LIMIT, name,
                  "is one response too many: zones may use at most 1024 different function and context pairs at once");
        return;
    }
    value = kTrampolines[slot];
}

}  // namespace kinemo::capi

int32_t kmZoneResponseInUse(kmZoneResponse response, void* context) {
    kinemo::capi::Call call("kmZoneResponseInUse");
    const size_t slot = kinemo::capi::BoundSlot(response, context);
    return response && slot < kinemo::capi::kResponseSlots && kinemo::capi::ReachableSlots().Used(slot);
}
