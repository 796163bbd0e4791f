// C collision responses. A library response is a plain function pointer with no room for the C
// function it should call, so a fixed set of trampolines stands in: each distinct C function gets
// one for good, and every zone given that function (or copied from one that has it) uses it.

#include <array>
#include <utility>

#include "physics/flat/kinemo_c_args.h"

namespace kinemo::capi {
namespace {

constexpr size_t kResponseSlots = 64;

std::array<kmZoneResponse, kResponseSlots>& Responses() {
    static std::array<kmZoneResponse, kResponseSlots> responses{};
    return responses;
}

int CallResponse(size_t slot, TZone& zone, TMass& mass, float normalX, float normalY, float depth) {
    State& state = Shared();
    // The response runs inside the step's call; its own calls must not change what that call
    // reports, nor which function the library's own checks name.
    ThreadErrors outer = std::move(Errors());
    kmZone z = state.handles.Add(zone.SelfAs<TZone>());
    kmMass m = state.handles.Add(mass.SelfAs<TMass>());
    const int result = Responses()[slot](z, m, normalX, normalY, depth);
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

}  // namespace

ResponseIn::ResponseIn(Call& call, const char* name, kmZoneResponse response) {
    if (!response) return;  // none restores the standard response
    auto& responses = Responses();
    for (size_t slot = 0; slot < kResponseSlots; ++slot) {
        if (!responses[slot]) responses[slot] = response;
        if (responses[slot] == response) {
            value = kTrampolines[slot];
            return;
        }
    }
    call.Fail(KM_ERROR_LIMIT, name, "is one response function too many: a program may use 64 different ones");
}

}  // namespace kinemo::capi
