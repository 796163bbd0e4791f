// Masses among zones: the step asks the zones' broad phase once per grid cell and answers each
// mass from its cell (nothing at all where no zone can reach). Every mass must still meet every
// zone that reaches it, wherever in its cell it is, in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/zone_cells.h"
#include "physics/zones/detail/zone_broad_phase.h"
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
std::vector<ZonePtr> ScatterZones(Lcg& random, int count = 12) {
    std::vector<ZonePtr> zones;
    for (int k = 0; k < count; ++k) {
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

// kCrowded: so many zones in so few cells that the cells leave their masses to the broad phase.
// kZonesChange: between steps zones move, leave and come, and a large mass comes and goes.
enum class Twist { kNone, kNaNRadius, kGridPastTheCap, kCrowded, kZonesChange };

Scene Build(Twist twist) {
    detail::ResetLibrary();
    TPhysics::Create(800, 600, 0.1f, 0, 3);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(twist == Twist::kGridPastTheCap ? 200 : twist == Twist::kCrowded ? 3 : 32);
    Lcg random;
    Scene scene;
    scene.zones = ScatterZones(random, twist == Twist::kCrowded ? 60 : 12);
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
    MassPtr large;
    for (int n = 0; n < 150; ++n) {
        if (twist == Twist::kZonesChange) {
            if (n == 30) scene.zones[1]->Position(scene.zones[1]->offsetX + 300, scene.zones[1]->offsetY - 150);
            if (n == 50) scene.zones[4]->DeActivate();
            if (n == 70) scene.zones[4]->Activate();
            if (n == 90) {
                // Far above a line for the others, within reach of it for itself.
                const ZonePtr& line = scene.zones[2];
                large = TMass::Create(line->VertGetX(1), line->VertGetY(1) - 200, 1, 210, 0.3f, 1);
                large->AddRef();
            }
            if (n == 110) large->SubRef();
        }
        step();
        trace.push_back(Positions(scene));
        while (const auto event = TColEvent::Poll()) zoneContacts += event->id == TColEvent::MASS_ZONE;
    }
    return trace;
}

TEST(ZoneCellsTest, MassesAmongScatteredZonesMoveAsWithTheReferenceStep) {
    const std::pair<Twist, std::string> twists[] = {
        {Twist::kNone, "plain"},
        {Twist::kNaNRadius, "a radius not a number"},
        {Twist::kGridPastTheCap, "grid past the cap"},
        {Twist::kCrowded, "crowded cells"},
        {Twist::kZonesChange, "zones and masses changing between steps"}};
    for (const auto& [twist, name] : twists) {
        SCOPED_TRACE(name);
        size_t referenceContacts = 0, contacts = 0;
        const auto reference = Trace(&testing::ReferenceUpdate, twist, referenceContacts);
        const uint64_t guardedStepsBefore = detail::State().step.guardedSteps;
        const auto actual = Trace(&TPhysics::Update, twist, contacts);
        EXPECT_EQ(detail::State().step.guardedSteps - guardedStepsBefore, reference.size());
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

TEST(ZoneCellsTest, AnswersFreeOnlyWhereNoZoneCanReach) {
    detail::ResetLibrary();
    TPhysics::Create(800, 600, 0.1f, 0, 3);
    TPhysics::SetGridSize(32);
    Lcg random;
    const std::vector<ZonePtr> zones = ScatterZones(random);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    detail::ZoneCells cells;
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

    // Kept from step to step until a zone comes near.
    begin(10);
    EXPECT_TRUE(cells.NoZoneCanReach(720, 450));
    const ZonePtr arriving = TZone::Create({700, 440, 740, 460}, TZone::LINE, 0, 2, 1);
    begin(10);
    EXPECT_FALSE(cells.NoZoneCanReach(720, 450));
    arriving->Position(-300, 0);
    begin(10);
    EXPECT_TRUE(cells.NoZoneCanReach(720, 450));

    begin(nan);
    EXPECT_FALSE(cells.NoZoneCanReach(700, 100));
    zoneBroadPhase.enabled = 0;
    begin(10);
    EXPECT_FALSE(cells.NoZoneCanReach(700, 100));
    zoneBroadPhase.enabled = 1;
}

// A mass's answer from its cell is the broad phase's own, list for list, for masses up to the
// largest radius and beyond it, inside the grid and past it, for every range of slots.
TEST(ZoneCellsTest, NearGivesTheBroadPhasesAnswer) {
    detail::ResetLibrary();
    TPhysics::Create(800, 600, 0.1f, 0, 3);
    TPhysics::SetGridSize(32);
    Lcg random;
    const std::vector<ZonePtr> zones = ScatterZones(random, 40);
    const int32_t limit = zoneRegistry.Limit();
    detail::ZoneCells cells;
    cells.Begin(*currentWorld, 12, limit);
    size_t named = 0;
    for (int k = 0; k < 3000; ++k) {
        // Most points among the zones, some beyond the world and its grid.
        const float x = k % 10 == 0 ? random.Next(-200, 1000) : random.Next(20, 420);
        const float y = k % 10 == 0 ? random.Next(-200, 800) : random.Next(180, 600);
        const float r = k % 7 == 0 ? 30.0f : random.Next(0, 12);
        const int32_t from = k % 3 == 0 ? static_cast<int32_t>(random.Next(0, static_cast<float>(limit))) : 0;
        SCOPED_TRACE(::testing::Message() << x << ", " << y << " radius " << r << " from " << from);
        std::optional<std::vector<int32_t>> near;
        if (const std::vector<int32_t>* list = cells.Near(x, y, r, from, limit)) near = *list;
        const std::vector<int32_t>* query = zoneBroadPhase.Query(x, y, r, from, limit);
        ASSERT_EQ(near.has_value(), query != nullptr);
        if (query) {
            EXPECT_EQ(*near, *query);
            named += query->size();
        }
    }
    EXPECT_GT(named, 1000u);
}

}  // namespace
}  // namespace kinemo
