#pragma once
// Canvas files broken in the ways files get broken: cut short, overwritten, or with a count that
// does not match the lines that follow. Built from a sound canvas of two lines.

#include <cstdint>
#include <string>
#include <vector>

#include "game/canvas_file.h"
#include "game/drawn_line.h"
#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

namespace rundel::test {

struct DamagedCanvas {
    const char* name;
    std::string bytes;
    CanvasFault fault;
};

/// Zones in the world now.
inline int32_t ActiveZones() {
    int32_t count = 0;
    for (int32_t i = 0; i < kinemo::zoneRegistry.Limit(); ++i) count += kinemo::zoneRegistry.At(i) ? 1 : 0;
    return count;
}

/// A line as the game draws one, through the given points.
inline kinemo::ZonePtr DrawnLine(std::vector<float> points, int32_t red = 0, int32_t green = 0,
                                 int32_t blue = 0) {
    return CreateDrawnLine(std::move(points), red, green, blue);
}

/// The bytes of a canvas holding the given lines.
inline std::string CanvasBytes(const std::vector<kinemo::ZonePtr>& lines) {
    auto out = std::make_shared<kinemo::TMemoryStream>();
    WriteCanvas(out, lines);
    return std::string(out->Bytes().begin(), out->Bytes().end());
}

/// The damaged files, each with the fault the reader must find. Needs a world (zones are made and
/// freed again).
inline std::vector<DamagedCanvas> DamagedCanvases() {
    kinemo::ZonePtr first = DrawnLine({0, 30, 50, 40, 100, 60});
    kinemo::ZonePtr second = DrawnLine({-20, 80, 200, 120}, 200, 30, 30);
    const std::string sound = CanvasBytes({first, second});
    const size_t secondStart = sound.size() - CanvasBytes({second}).size() + 10;
    first->Free();
    second->Free();

    auto withCount = [&](int32_t count) {
        std::string bytes = sound;
        for (int k = 0; k < 4; ++k)
            bytes[6 + k] = static_cast<char>((static_cast<uint32_t>(count) >> (8 * k)) & 0xff);
        return bytes;
    };
    std::string badRecord = sound;
    badRecord[secondStart + 3] = 'K';  // "ZONE" becomes "ZONK"
    return {
        {"empty", "", CanvasFault::NotACanvas},
        {"short", "CANV", CanvasFault::NotACanvas},
        {"no count", sound.substr(0, 8), CanvasFault::NotACanvas},
        {"wrong magic", "CANVAZ" + sound.substr(6), CanvasFault::NotACanvas},
        {"negative count", withCount(-1), CanvasFault::NegativeCount},
        {"count too high", withCount(3), CanvasFault::MissingLines},
        {"count far too high", withCount(0x7fffffff), CanvasFault::MissingLines},
        {"count too low", withCount(1), CanvasFault::TrailingBytes},
        {"cut record", sound.substr(0, sound.size() - 7), CanvasFault::DamagedLine},
        {"damaged record", badRecord, CanvasFault::DamagedLine},
        {"trailing bytes", sound + "x", CanvasFault::TrailingBytes},
    };
}

}  // namespace rundel::test
