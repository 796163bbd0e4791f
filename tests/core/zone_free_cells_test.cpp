// Masses far from every zone: the step answers once per grid cell that no zone can reach them and
// passes over them. A mass that a zone reaches must still meet it, wherever in its cell it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/zone_free_cells.h"
#include "physics/kinemo.h"
#include "tests/core/reference_step.h"

namespace kinemo {
namespace {

class Lcg {
public:
    float Next(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t seed = 11;
};

// Short lines and a few filled shapes over the lower left of the world, the rest empty.
std::vector<ZonePtr> ScatterZones(Lcg& random) {
    std::vector<ZonePtr> zones;
    for (int k = 0; k < 12; ++k) {
        std::vector<float> xy;
        float x = random.Next(40, 320), y = random.Next(200, 560);
        for (int v = 0; v < 4; ++v) {
            xy.insert(xy.end(), {x, y});
            x += random.Next(10, 50);
            y += random.Next(-20, 20);
        }
        const int32_t style = k % 4 == 0 ? TZone::FILL : TZone::LINE;
        if (style == TZone::FILL) xy.insert(xy.end(), {x - 20, y + 30});
        zones.push_back(TZone::Create(std::move(xy), style, 0.2f, 2, 1));
    }
    return zones;
}

struct Scene {
    std::vector<MassPtr> masses;
    std::vector<ZonePtr> zones;
};

enum class Twist { kNone, kNaNRadius, kGridPastTheCap };

Scene Build(Twist twist) {
    detail::ResetLibrary();
    TPhysics::Create(800, 600, 0.1f, 0, 3);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(twist == Twist::kGridPastTheCap ? 200 : 32);
    Lcg random;
    Scene scene;
    scene.zones = ScatterZones(random);
    // Few masses: the reference step looks at all of them after every contact with a zone.
    for (int k = 0; k < 100; ++k) {
        // Radii from small to larger than a cell, so that a zone reaches masses from cells away.
        const float radius = k % 20 == 0 ? random.Next(20, 40) : random.Next(1, 10);
        MassPtr m = TMass::Create(random.Next(20, 780), random.Next(20, 400), 1, radius, 0.3f, k % 2 == 0 ? 1 : -1);
        m->AddRef();
        m->SetVelocity(random.Next(-3, 3), random.Next(-2, 2));
        scene.masses.push_back(std::move(m));
    }
    if (twist == Twist::kNaNRadius) scene.masses[7]->radius = std::numeric_limits<float>::quiet_NaN();
    return scene;
}

std::vector<uint32_t> Positions(const Scene& scene) {
    std::vector<uint32_t> bits;
    for (const MassPtr& m : scene.masses)
        for (const float v : {m->posX, m->posY, m->oldPosX, m->oldPosY}) bits.push_back(std::bit_cast<uint32_t>(v));
    return bits;
}

// Positions after every step and the number of contacts against zones.
std::vector<std::vector<uint32_t>> Trace(int (*step)(), Twist twist, size_t& zoneContacts) {
    const Scene scene = Build(twist);
    std::vector<std::vector<uint32_t>> trace;
    zoneContacts = 0;
    for (int n = 0; n < 150; ++n) {
        step();
        trace.push_back(Positions(scene));
        while (const auto event = TColEvent::Poll()) zoneContacts += event->id == TColEvent::MASS_ZONE;
    }
    return trace;
}

TEST(ZoneFreeCellsTest, MassesAmongScatteredZonesMoveAsWithTheReferenceStep) {
    const std::pair<Twist, std::string> twists[] = {
        {Twist::kNone, "plain"},
        {Twist::kNaNRadius, "a radius not a number"},
        {Twist::kGridPastTheCap, "grid past the cap"}};
    for (const auto& [twist, name] : twists) {
        SCOPED_TRACE(name);
        size_t referenceContacts = 0, contacts = 0;
        const auto reference = Trace(&testing::ReferenceUpdate, twist, referenceContacts);
        const uint64_t denseBefore = detail::State().step.denseSteps;
        const auto actual = Trace(&TPhysics::Update, twist, contacts);
        EXPECT_EQ(detail::State().step.denseSteps - denseBefore, reference.size());
        EXPECT_GT(referenceContacts, 200u) << referenceContacts;
        EXPECT_EQ(contacts, referenceContacts);
        ASSERT_EQ(actual.size(), reference.size());
        for (size_t n = 0; n < reference.size(); ++n) {
            const auto differs = std::mismatch(reference[n].begin(), reference[n].end(), actual[n].begin());
            ASSERT_TRUE(differs.first == reference[n].end())
                << "mass " << (differs.first - reference[n].begin()) / 4 << " after step " << n + 1;
        }
    }
}

TEST(ZoneFreeCellsTest, AnswersFreeOnlyWhereNoZoneCanReach) {
    detail::ResetLibrary();
    TPhysics::Create(800, 600, 0.1f, 0, 3);
    TPhysics::SetGridSize(32);
    Lcg random;
    const std::vector<ZonePtr> zones = ScatterZones(random);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    detail::ZoneFreeCells cells;
    const auto begin = [&](float largestRadius) { cells.Begin(*currentWorld, largestRadius, zoneRegistry.Limit()); };

    begin(10);
    EXPECT_TRUE(cells.NoZoneCanReach(700, 100));
    EXPECT_TRUE(cells.NoZoneCanReach(700, 100));  // answered from the cell
    const float lineX = zones[1]->VertGetX(1), lineY = zones[1]->VertGetY(1);
    EXPECT_FALSE(cells.NoZoneCanReach(lineX, lineY));
    EXPECT_FALSE(cells.NoZoneCanReach(lineX + 9, lineY - 9));
    EXPECT_FALSE(cells.NoZoneCanReach(-5, 100));       // beyond the grid
    EXPECT_FALSE(cells.NoZoneCanReach(700, 1e30f));   // beyond the grid
    EXPECT_FALSE(cells.NoZoneCanReach(nan, 100));

    // Far from every zone for a small radius, not for a large one: the cells are asked anew at
    // every step.
    begin(10);
    EXPECT_TRUE(cells.NoZoneCanReach(720, 450));
    begin(400);
    EXPECT_FALSE(cells.NoZoneCanReach(720, 450));

    begin(nan);
    EXPECT_FALSE(cells.NoZoneCanReach(700, 100));
    zoneBroadPhase.enabled = 0;
    begin(10);
    EXPECT_FALSE(cells.NoZoneCanReach(700, 100));
    zoneBroadPhase.enabled = 1;
}

}  // namespace
}  // namespace kinemo
