#pragma once
// Canvas files broken in the ways files get broken: cut short, overwritten, or with a count that
// does not match the lines that follow. Built from a sound canvas of two lines.

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/canvas_file.h"
#include "game/drawn_line.h"
#include "game/line_kind.h"
#include "game/run_moment.h"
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

/// The bytes of a canvas holding the given lines, and the flag when given.
inline std::string CanvasBytes(const std::vector<kinemo::ZonePtr>& lines, const RunMoment* flag = nullptr) {
    auto out = std::make_shared<kinemo::TMemoryStream>();
    WriteCanvas(out, lines, flag);
    return std::string(out->Bytes().begin(), out->Bytes().end());
}

/// A flag of a sled of 11 masses at step 90, the rider on.
inline RunMoment SampleFlag() {
    RunMoment flag;
    flag.run.started = 1;
    flag.run.steps = 90;
    flag.run.distance = 412.5;
    flag.run.speed = 4.5f;
    flag.camX = 380;
    flag.camY = 120;
    for (int i = 0; i < 11 * 4; ++i) flag.masses.push_back(static_cast<float>(i) * 1.5f);
    return flag;
}

/// Bytes with the 4-byte little-endian value put at `at`.
inline std::string WithInt(std::string bytes, size_t at, uint32_t value) {
    for (size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xff);
    return bytes;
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

    // Version 2: a boost line, a normal one and a flag of 11 masses at the end.
    kinemo::ZonePtr boost = DrawnLine({0, 30, 50, 40, 100, 60});
    SetKind(*boost, LINE_BOOST);
    kinemo::ZonePtr plain = DrawnLine({-20, 80, 200, 120});
    const RunMoment flag = SampleFlag();
    const std::string sound2 = CanvasBytes({boost, plain}, &flag);
    boost->Free();
    plain->Free();
    constexpr size_t kFlagBytes = 40 + 11 * 16;
    const size_t flagStart = sound2.size() - kFlagBytes;
    const size_t firstKind = sound.size() - CanvasBytes({second}).size() + 10;  // the records are as long
    std::string badKind = sound2;
    badKind[firstKind] = 7;
    std::string badFlagByte = sound2;
    badFlagByte[flagStart - 1] = 2;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t nanBits;
    std::memcpy(&nanBits, &nan, sizeof nanBits);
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
        {"v2: unknown line kind", badKind, CanvasFault::DamagedLine},
        {"v2: cut before the last kind", sound2.substr(0, flagStart - 2), CanvasFault::DamagedLine},
        {"v2: cut before the flag", sound2.substr(0, flagStart - 1), CanvasFault::DamagedFlag},
        {"v2: flag byte neither 0 nor 1", badFlagByte, CanvasFault::DamagedFlag},
        {"v2: flag cut short", sound2.substr(0, sound2.size() - 3), CanvasFault::DamagedFlag},
        {"v2: flag of a billion masses", WithInt(sound2, flagStart + 36, 1000000000),
         CanvasFault::DamagedFlag},
        {"v2: flag of no masses", WithInt(sound2, flagStart + 36, 0), CanvasFault::DamagedFlag},
        {"v2: flag at a negative step", WithInt(sound2, flagStart, 0xffffffffu), CanvasFault::DamagedFlag},
        {"v2: flag crashed after its step", WithInt(sound2, flagStart + 12, 91), CanvasFault::DamagedFlag},
        {"v2: flag rider neither on nor off", WithInt(sound2, flagStart + 32, 2), CanvasFault::DamagedFlag},
        {"v2: flag mass not a number", WithInt(sound2, flagStart + 40 + 20, nanBits),
         CanvasFault::DamagedFlag},
        {"v2: trailing bytes", sound2 + "x", CanvasFault::TrailingBytes},
    };
}

}  // namespace rundel::test
