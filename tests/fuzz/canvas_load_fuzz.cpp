// Feeds arbitrary bytes to the game's canvas reader, the one Open and rundel-sim use. A canvas it
// accepts must hold exactly the lines its count announces, all in the world, and must read back
// to the same canvas once written again; a canvas it rejects must leave nothing in the world.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/canvas_file.h"
#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

using namespace kinemo;

namespace {

std::vector<uint8_t> Written(const std::vector<ZonePtr>& lines) {
    auto out = std::make_shared<TMemoryStream>();
    rundel::WriteCanvas(out, lines);
    return out->Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        KinemoStartup();
        TPhysics::Create(800, 600, 0.1f, 0, 2);
        return true;
    }();
    (void)started;

    std::vector<ZonePtr> loaded;
    const rundel::CanvasStatus status = rundel::ParseCanvas(std::vector<uint8_t>(data, data + size), loaded);
    if (status) {
        if (static_cast<int64_t>(loaded.size()) != status.count) __builtin_trap();
        // Read lines wait for the caller to activate them in order.
        for (const ZonePtr& line : loaded)
            if (!line || line->aIndex != -1) __builtin_trap();
        const std::vector<uint8_t> once = Written(loaded);
        std::vector<ZonePtr> again;
        if (!rundel::ParseCanvas(once, again)) __builtin_trap();  // a canvas the game wrote must load
        if (Written(again) != once) __builtin_trap();
    } else if (!loaded.empty()) {
        __builtin_trap();
    }
    // Whatever happened, nothing of the input stays in the world.
    if (zoneRegistry.highWater != 0) __builtin_trap();
    return 0;
}
