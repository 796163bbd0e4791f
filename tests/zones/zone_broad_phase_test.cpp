// The step finds the zones near a mass through boxes around the zones. It must give exactly what
// asking every zone in slot order gives, through every way a zone can change, and name only the
// zones that can reach the mass.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "tests/zones/zone_fixture.h"

namespace kinemo {
namespace {

using testing::ZoneWorld;

// --- what the broad phase names -------------------------------------------------------------------

class ZoneBroadPhaseQuery : public ZoneWorld {
  protected:
    void SetUp() override {
        ZoneWorld::SetUp();
        // Short level lines far apart: zone k spans x = 1000k .. 1000k + 10 at y = 0.
        for (int k = 0; k < 20; ++k) {
            const float x = 1000.0f * static_cast<float>(k);
            zones.push_back(TZone::Create({x, 0, x + 10, 0}, TZone::LINE, 0, 2, 1));
        }
    }

    // The zones named for a mass at (x, y) with the radius, as indices into `zones`.
    std::vector<int> Named(float x, float y, float radius) {
        auto mass = MakeMass(x, y, radius);
        const std::vector<int32_t>* slots = zoneBroadPhase.Query(*mass, 0, zoneRegistry.Limit());
        if (!slots) return {-1};
        std::vector<int> named;
        for (int32_t slot : *slots)
            for (size_t k = 0; k < zones.size(); ++k)
                if (zones[k]->aIndex == slot) named.push_back(static_cast<int>(k));
        return named;
    }

    std::vector<ZonePtr> zones;
};

TEST_F(ZoneBroadPhaseQuery, NamesOnlyTheZonesWithinReach) {
    EXPECT_EQ(Named(5005, 4, 5), std::vector<int>({5}));
    EXPECT_EQ(Named(5005, 6, 5), std::vector<int>());  // the box misses by 1
    EXPECT_EQ(Named(5500, 0, 600), std::vector<int>({5, 6}));
    EXPECT_EQ(Named(500, 500, 3), std::vector<int>());
    // Not finite: every zone is asked.
    EXPECT_EQ(Named(std::numeric_limits<float>::quiet_NaN(), 0, 5), std::vector<int>({-1}));
    EXPECT_EQ(Named(5005, 0, std::numeric_limits<float>::infinity()), std::vector<int>({-1}));
}

TEST_F(ZoneBroadPhaseQuery, FollowsEveryChangeOfAZone) {
    zones[7]->Position(-6505, 500);       // now spans x = 495 .. 505 at y = 500
    zones[3]->VertPosition(1, 500, 498);  // now ends 2 units above the mass
    zones[9]->SetStyle(TZone::HOLE);      // acts on any mass outside it
    EXPECT_EQ(Named(500, 500, 3), std::vector<int>({3, 7, 9}));
    zones[7]->Move(0, 10);
    zones[3]->Rotate(180);
    zones[9]->SetStyle(7);  // no meaning, never acts
    EXPECT_EQ(Named(500, 500, 3), std::vector<int>());
    zones[7]->Move(0, -10);
    zones[7]->DeActivate();
    EXPECT_EQ(Named(500, 500, 3), std::vector<int>());
    zones[7]->Activate();
    EXPECT_EQ(Named(500, 500, 3), std::vector<int>({7}));
    // A FILL acts on a mass deep inside it, far from its edges.
    auto fill = TZone::Create({-5000, -5000, 5000, -5000, 5000, 5000, -5000, 5000}, TZone::FILL, 0, 2, 1);
    zones.push_back(fill);
    EXPECT_EQ(Named(500, 500, 3), std::vector<int>({7, 20}));
    zones[20]->SetScale(0.01f, 0.01f);
    EXPECT_EQ(Named(500, 500, 3), std::vector<int>({7}));
}

TEST_F(ZoneBroadPhaseQuery, BoxesOfEverySizeAreBinnedTogether) {
    // Enough new zones at once to file them all anew: a line across all of them, too long for a
    // few cells, and short lines in between.
    zones.push_back(TZone::Create({-10, 100, 20000, 100}, TZone::LINE, 0, 2, 1));
    for (int k = 0; k < 40; ++k) {
        const float x = 500.0f * static_cast<float>(k);
        zones.push_back(TZone::Create({x, 50, x + 10, 50}, TZone::LINE, 0, 2, 1));
    }
    const struct {
        float x, y, radius;
        std::vector<int> named;
    } cases[] = {
        {5005, 100, 3, {20}},         // only the long line
        {5005, 4, 5, {5}},            // one short line
        {5005, 50, 5, {31}},          // one short line made later
        {5005, 60, 70, {5, 20, 31}},  // over several cells: each zone once, in slot order
        {5250, 200, 20, {}},          // near nothing
        {-500, -500, 3, {}},          // outside every box
    };
    for (const auto& c : cases) EXPECT_EQ(Named(c.x, c.y, c.radius), c.named) << c.x << ", " << c.y;
    std::vector<int> all(zones.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(Named(5005, 50, 1e6f), all);  // a mass over every cell
}

TEST_F(ZoneBroadPhaseQuery, ManyChangedZonesAreRebinnedTogether) {
    // Enough moved zones to rebuild the whole tree, then one more change after that.
    for (auto& z : zones) z->Move(0, 100);
    EXPECT_EQ(Named(5005, 104, 5), std::vector<int>({5}));
    EXPECT_EQ(Named(5005, 4, 5), std::vector<int>());
    zones[5]->Move(0, -100);
    EXPECT_EQ(Named(5005, 4, 5), std::vector<int>({5}));
    EXPECT_EQ(Named(5005, 104, 5), std::vector<int>());
}

// --- the same results as asking every zone ----------------------------------------------------------

// Every position after every step and every event the hooks saw, as bit patterns.
using Trace = std::vector<uint32_t>;

// Throws the mass three times as far as it went in.
int OvershootResponse(TZone&, TMass& mass, float nx, float ny, float depth) {
    mass.posX += nx * depth * 3;
    mass.posY += ny * depth * 3;
    return 0;
}

class MixedScene {
  public:
    explicit MixedScene(uint32_t seed) : seed(seed) {}

    Trace Run(int broadPhase, int steps) {
        zoneBroadPhase.enabled = broadPhase;
        Build();
        running = this;
        AddHook(colHookId, &Record);
        for (int step = 0; step < steps; ++step) {
            Disturb(step);
            TPhysics::Update();
            for (const auto& m : masses) {
                trace.push_back(std::bit_cast<uint32_t>(m->posX));
                trace.push_back(std::bit_cast<uint32_t>(m->posY));
            }
        }
        RemoveHook(colHookId, &Record);
        running = nullptr;
        zoneBroadPhase.enabled = 1;
        return trace;
    }

    int zoneEvents = 0;

  private:
    float Random(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    ZonePtr AddZone(std::vector<float> xy, int32_t style, int32_t group) {
        zones.push_back(
            TZone::Create(std::move(xy), style, Random(0, 0.5f), group, static_cast<int32_t>(Random(1, 4))));
        return zones.back();
    }

    std::vector<float> Ring(float cx, float cy, float radius, int n) {
        std::vector<float> xy;
        for (int k = 0; k < n; ++k) {
            const float a = static_cast<float>(k) * 6.2831853f / static_cast<float>(n);
            xy.insert(xy.end(), {cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        return xy;
    }

    void Build() {
        TPhysics::Create(1200, 900, 0.1f, 0, 2);
        TPhysics::UseShiftedGrid(1);
        TPhysics::SetGridSize(32);
        // Zones of the first slots throw masses far (out of a FILL, back into the HOLE, the
        // overshooting response), so that the lines of later slots meet them where they land.
        AddZone({20, 20, 1180, 20, 1180, 880, 20, 880}, TZone::HOLE, 2);
        for (int k = 0; k < 4; ++k)
            AddZone(Ring(Random(100, 1100), Random(200, 800), Random(20, 80), 8), TZone::LOOP, 2);
        for (int k = 0; k < 6; ++k)
            AddZone(Ring(Random(100, 1100), Random(200, 800), Random(20, 60), 5), TZone::FILL, 2);
        AddZone(Ring(600, 500, 100, 6), 7, 2);           // no meaning: never collides
        AddZone(Ring(300, 600, 50, 6), TZone::FILL, 0);  // group 0: never collides
        AddZone(Ring(900, 600, 50, 6), TZone::FILL, 1);  // the masses' own group
        AddZone(Ring(600, 300, 40, 7), TZone::FILL, -1)->OverrideCollision(&OvershootResponse);
        for (int k = 0; k < 60; ++k) {
            std::vector<float> xy;
            float x = Random(0, 1100), y = Random(100, 850);
            const int n = static_cast<int>(Random(2, 8));
            for (int v = 0; v < n; ++v) {
                xy.insert(xy.end(), {x, y});
                x += Random(10, 60);
                y += Random(-30, 30);
            }
            AddZone(std::move(xy), TZone::LINE, 2);
        }

        for (int k = 0; k < 30; ++k) {
            const int32_t group = k % 5 == 0 ? -1 : 1;
            auto m = TMass::Create(Random(50, 1150), Random(50, 600), Random(0.5f, 3), Random(2, 6),
                                   Random(0, 0.6f), group);
            m->SetVelocity(Random(-3, 3), Random(-3, 3));
            masses.push_back(m);
        }
        for (int k = 0; k < 3; ++k) masses[static_cast<size_t>(k)]->Freeze();
        // A NaN mass and one of enormous reach: the broad phase cannot bound them.
        masses.push_back(TMass::Create(std::numeric_limits<float>::quiet_NaN(), 10, 1, 3, 0, 1));
        masses.push_back(TMass::Create(600, 10, 1, 1e20f, 0, 1));
        for (auto& m : masses) m->AddRef();
        for (size_t k = 3; k + 1 < 8; ++k)
            links.push_back(TConstraint::Create(masses[k], masses[k + 1], 0, 0.8f));
        for (auto& c : links) c->AddRef();
    }

    // Changes between steps: every kind of zone edit, in turn.
    void Disturb(int step) {
        const size_t n = zones.size();
        TZone& z = *zones[static_cast<size_t>(step) % n];
        switch (step % 9) {
            case 0:
                z.Move(Random(-5, 5), Random(-5, 5));
                break;
            case 1:
                z.Turn(Random(-10, 10));
                break;
            case 2:
                z.SetScale(Random(0.9f, 1.1f), Random(0.9f, 1.1f));
                break;
            case 3:
                z.VertPosition(0, z.VertGetX(0) + Random(-10, 10), z.VertGetY(0) + Random(-10, 10));
                break;
            case 4:
                step % 2 ? z.VertAddLast(Random(0, 1200), Random(0, 900)) : z.VertRemoveFirst();
                break;
            case 5:
                z.aIndex >= 0 ? z.DeActivate() : z.Activate();
                break;
            case 6: {
                // LINE, LOOP, FILL or a style without meaning; the one HOLE stays what it is.
                const int32_t styles[] = {TZone::LINE, TZone::LOOP, TZone::FILL, 7};
                if (z.style != TZone::HOLE) z.SetStyle(styles[static_cast<size_t>(Random(0, 3.99f))]);
                z.CalcQuadTree(1);
                break;
            }
            case 7:
                z.Position(Random(0, 1000), Random(0, 800));
                break;
            default:
                break;
        }
        // Keep the heap moving: a kick now and then.
        if (step % 150 == 149)
            for (auto& m : masses) m->AddVelocity(Random(-2, 2), Random(-4, 0));
    }

    int32_t Index(const TObject* object) const {
        for (size_t k = 0; k < masses.size(); ++k)
            if (masses[k].get() == object) return static_cast<int32_t>(k);
        for (size_t k = 0; k < zones.size(); ++k)
            if (zones[k].get() == object) return 1000 + static_cast<int32_t>(k);
        return -1;
    }

    // Records each event and changes things in the middle of the step: frees the zone hit,
    // creates a new one under the mass, moves the zone hit, or moves the mass.
    static ObjectPtr Record(int, const ObjectPtr& data, const ObjectPtr&) {
        MixedScene& s = *running;
        const auto* e = dynamic_cast<const TColEvent*>(data.get());
        if (!e) return data;
        s.trace.insert(s.trace.end(),
                       {static_cast<uint32_t>(e->id), static_cast<uint32_t>(s.Index(e->obj1.get())),
                        static_cast<uint32_t>(s.Index(e->obj2.get())), std::bit_cast<uint32_t>(e->x),
                        std::bit_cast<uint32_t>(e->y), std::bit_cast<uint32_t>(e->force)});
        auto* zone = dynamic_cast<TZone*>(e->obj2.get());
        if (!zone) return data;
        ++s.zoneEvents;
        if (s.zoneEvents % 23 == 0) {
            zone->Free();
        } else if (s.zoneEvents % 29 == 0 && s.zones.size() < 200) {
            const float x = e->obj1->posX, y = e->obj1->posY;
            s.zones.push_back(TZone::Create({x - 20, y + 8, x + 20, y + 12}, TZone::LINE, 0.3f, 2, 1));
        } else if (s.zoneEvents % 13 == 0) {
            zone->Move(0.5f, -0.25f);
        } else if (s.zoneEvents % 7 == 0) {
            // The hook moves the mass itself: onto a vertex of a zone made after the one hit,
            // which the step must then find at the mass's new place.
            const size_t hit = static_cast<size_t>(s.Index(zone) - 1000);
            const TZone& later = *s.zones[std::min(hit + 3, s.zones.size() - 1)];
            TMass& m = *e->obj1;
            m.Translate(later.offsetX + later.area[0] - m.posX, later.offsetY + later.area[1] - m.posY);
        }
        return data;
    }

    static inline MixedScene* running = nullptr;
    uint32_t seed;
    std::vector<MassPtr> masses;
    std::vector<ConstraintPtr> links;
    std::vector<ZonePtr> zones;
    Trace trace;
};

// Index of the first difference of two traces, or -1.
long FirstDifference(const Trace& a, const Trace& b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return ia == a.end() && ib == b.end() ? -1 : static_cast<long>(ia - a.begin());
}

TEST(ZoneBroadPhaseStep, MixedSceneMatchesAskingEveryZoneBitForBit) {
    for (const uint32_t seed : {1u, 2u}) {
        MixedScene plain(seed), broad(seed);
        const Trace expected = plain.Run(0, 2000);
        const Trace actual = broad.Run(1, 2000);
        TPhysics::Free();
        // The scene must really keep the masses busy against the zones.
        EXPECT_GT(plain.zoneEvents, 2000) << "seed " << seed;
        EXPECT_EQ(plain.zoneEvents, broad.zoneEvents) << "seed " << seed;
        EXPECT_EQ(FirstDifference(expected, actual), -1) << "seed " << seed;
    }
}

}  // namespace
}  // namespace kinemo
