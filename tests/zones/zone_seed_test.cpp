// The fuzzer's seed corpus (tests/fuzz/corpus/zone_load/) holds real zone records. This test
// checks that every seed still loads, and with KINEMO_WRITE_ZONE_SEEDS=<folder> it writes them
// afresh from the zones built here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/zones/zone_fixture.h"

namespace kinemo {
namespace {

namespace fs = std::filesystem;
using ZoneSeeds = testing::ZoneWorld;

// A relative path, resolved against the working directory, so the test must be started from the
// repository root.
const fs::path kCorpus = "tests/fuzz/corpus/zone_load";

// A 4x4 checkerboard of opaque red and blue pixels. Adding k / 4, the row number, shifts every
// other row by one: k = 3 ends the first row with 3 % 2 = 1, red, and k = 4 starts the next with 5
// % 2 = 1, red again.
ImagePtr Checker() {
    TPixmap frame;
    frame.width = frame.height = 4;
    for (int k = 0; k < 16; ++k) {
        const uint8_t v = (k + k / 4) % 2 ? 255 : 0;
        frame.rgba.insert(frame.rgba.end(), {v, 0, static_cast<uint8_t>(255 - v), 255});
    }
    auto image = CreateImage(frame, 3);
    SetImageHandle(image, 2, 2);
    return image;
}

// Each seed: a stream of one or more records.
std::vector<std::pair<std::string, std::vector<ZonePtr>>> Seeds() {
    auto line = TZone::Create({120, 80, 120, 80}, TZone::LINE, 0, 2, 1);
    line->SetColor(20, 40, 200);
    line->SetAlpha(0.6f);
    line->SetBlend(3);
    auto drawn = TZone::Create({0, 0, 10, 3, 20, 9, 30, 18, 40, 30}, TZone::LINE, 0, 2, 1);
    auto fill = TZone::Create({0, 0, 100, 0, 0, 100}, TZone::FILL, 0.3f, -1, 4);
    fill->SetName("ramp");
    fill->Position(50, 60);
    fill->SetScale(1.5f, 1);
    fill->Rotate(20);
    auto loop = TZone::Create({0, 0, 40, 0, 40, 40, 0, 40}, TZone::LOOP, 1, 5, 3);
    auto hole = TZone::Create({0, 0, 200, 0, 200, 150, 0, 150}, TZone::HOLE, 0.5f, 0, 2);
    hole->ImageSet(Checker());
    hole->ImageSetScale(2, 2);
    // The last stream holds three records back to back, so reading it needs each load to stop
    // exactly where the next record starts.
    return {{"game_line.kzn", {line}},       {"drawn_line.kzn", {drawn}},
            {"fill_rotated.kzn", {fill}},    {"loop_level3.kzn", {loop}},
            {"hole_with_image.kzn", {hole}}, {"canvas_records.bin", {line, drawn, loop}}};
}

TEST_F(ZoneSeeds, EveryCommittedSeedLoads) {
    // New files go to the named folder while the checks below read kCorpus, so they are checked in
    // the same run only if both are one folder.
    if (const char* out = std::getenv("KINEMO_WRITE_ZONE_SEEDS")) {
        fs::create_directories(out);
        for (const auto& [name, zones] : Seeds()) {
            auto stream = std::make_shared<TMemoryStream>();
            for (const auto& zone : zones) zone->Save(stream, 0, 1);
            std::ofstream file(fs::path(out) / name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(stream->Bytes().data()),
                       static_cast<std::streamsize>(stream->Bytes().size()));
        }
    }
    ASSERT_TRUE(fs::is_directory(kCorpus)) << "run from the repository root";
    size_t seeds = 0;
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        auto stream = std::make_shared<TMemoryStream>(bytes);
        int loaded = 0;
        // The first null ends the loop, so a record refused midway would pass the count check; the
        // position check then demands that no bytes are left over.
        while (auto zone = TZone::Load(stream)) {
            ++loaded;
            zone->Free();
        }
        EXPECT_GE(loaded, 1) << entry.path();
        EXPECT_EQ(stream->Pos(), stream->Size()) << entry.path();
        ++seeds;
    }
    // Six is the number of streams Seeds() returns; further files in the folder are allowed.
    EXPECT_GE(seeds, 6u);
}

}  // namespace
}  // namespace kinemo
