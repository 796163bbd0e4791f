#include "platform/detail/layer_state.h"

namespace kinemo::gfx::detail {

namespace {

// Holds the state without ever destroying it (see Layer). Constant-initialised, so the state is
// there before any dynamic initialisation; what its vectors allocate stays reachable from here, so
// the leak checker does not count it.
union LayerHolder {
    constexpr LayerHolder() : state() {}
    ~LayerHolder() {}
    LayerHolder(const LayerHolder&) = delete;
    LayerHolder& operator=(const LayerHolder&) = delete;

    LayerState state;
};

constinit LayerHolder holder;

}  // namespace

LayerState& Layer() {
    return holder.state;
}

}  // namespace kinemo::gfx::detail
