// Feeds arbitrary bytes to the game's canvas reader, the one Open and rundel-sim use, in both of
// its versions. A canvas it accepts must hold exactly the lines its count announces, none of them
// in the world yet, and must read back to the same canvas (kinds and flag included) once written
// again; a canvas it rejects must give no lines and no flag, and leave nothing in the world.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/canvas_file.h"
#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

using namespace kinemo;

namespace {

std::vector<uint8_t> Written(const std::vector<ZonePtr>& lines,
                             const std::optional<rundel::RunMoment>& flag) {
    auto out = std::make_shared<TMemoryStream>();
    rundel::WriteCanvas(out, lines, flag ? &*flag : nullptr);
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
    std::optional<rundel::RunMoment> flag;
    const rundel::CanvasStatus status =
        rundel::ParseCanvas(std::vector<uint8_t>(data, data + size), loaded, &flag);
    if (status) {
        if (static_cast<int64_t>(loaded.size()) != status.count) __builtin_trap();
        if (flag && status.version != 2) __builtin_trap();
        // Read lines wait for the caller to activate them in order.
        for (const ZonePtr& line : loaded)
            if (!line || line->aIndex != -1) __builtin_trap();
        const std::vector<uint8_t> once = Written(loaded, flag);
        std::vector<ZonePtr> again;
        std::optional<rundel::RunMoment> flagAgain;
        // A canvas the game wrote must load, to the same bytes and the same flag.
        if (!rundel::ParseCanvas(once, again, &flagAgain)) __builtin_trap();
        if (Written(again, flagAgain) != once) __builtin_trap();
        if (flag.has_value() != flagAgain.has_value()) __builtin_trap();
    } else if (!loaded.empty() || flag) {
        __builtin_trap();
    }
    // Whatever happened, nothing of the input stays in the world.
    if (zoneRegistry.highWater != 0) __builtin_trap();
    return 0;
}
