// The world's queries (TPhysics::QueryPoint, QueryBox, RayCast, RayCastAll): worked cases of the
// rules in docs/queries.md, then every query against brute force (every active object asked with
// the same exact tests, in slot order) on random scenes that change between the queries in every
// way the library allows: steps, moves, activations, zone edits, and writes followed by AddToGrid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/query_geometry.h"
#include "physics/kinemo.h"
#include "platform/hooks.h"
#include "tests/support/check_failures.h"

namespace kinemo {
namespace {

// --- brute force: every active object, the exact tests, slot order ------------------------------

TQueryResult BrutePoint(float x, float y, float radius, int32_t group) {
    TQueryResult out;
    if (!currentWorld) return out;
    for (int32_t k = 0; k < massRegistry.Limit(); ++k) {
        const TMass* m = massRegistry.At(k);
        if (m && detail::SeesMass(group, m->colGroup) &&
            detail::DiscMeetsDisc(m->posX, m->posY, m->radius, x, y, radius))
            out.masses.push_back(massRegistry.slots[static_cast<size_t>(k)]);
    }
    for (int32_t k = 0; k < zoneRegistry.Limit(); ++k) {
        const TZone* z = zoneRegistry.At(k);
        if (z && detail::SeesZone(group, z->colGroup) && detail::ZoneMeetsDisc(*z, x, y, radius))
            out.zones.push_back(zoneRegistry.slots[static_cast<size_t>(k)]);
    }
    return out;
}

TQueryResult BruteBox(float x, float y, float w, float h, int32_t group) {
    TQueryResult out;
    if (!currentWorld) return out;
    const detail::QueryBox box{x, y, static_cast<double>(x) + w, static_cast<double>(y) + h};
    for (int32_t k = 0; k < massRegistry.Limit(); ++k) {
        const TMass* m = massRegistry.At(k);
        if (m && detail::SeesMass(group, m->colGroup) &&
            detail::DiscMeetsBox(m->posX, m->posY, m->radius, box))
            out.masses.push_back(massRegistry.slots[static_cast<size_t>(k)]);
    }
    for (int32_t k = 0; k < zoneRegistry.Limit(); ++k) {
        const TZone* z = zoneRegistry.At(k);
        if (z && detail::SeesZone(group, z->colGroup) && detail::ZoneMeetsBox(*z, box, x, y))
            out.zones.push_back(zoneRegistry.slots[static_cast<size_t>(k)]);
    }
    return out;
}

std::vector<TRayHit> BruteRay(float x1, float y1, float x2, float y2, int32_t group) {
    struct Hit {
        double t;
        bool zone;
        int32_t slot;
        detail::QueryContact c;
    };
    std::vector<Hit> hits;
    if (!currentWorld) return {};
    const detail::QueryRay ray(x1, y1, x2, y2);
    for (int32_t k = 0; k < massRegistry.Limit(); ++k) {
        const TMass* m = massRegistry.At(k);
        detail::QueryContact c;
        if (m && detail::SeesMass(group, m->colGroup) &&
            detail::RayMeetsDisc(ray, m->posX, m->posY, m->radius, c))
            hits.push_back({c.t, false, k, c});
    }
    for (int32_t k = 0; k < zoneRegistry.Limit(); ++k) {
        const TZone* z = zoneRegistry.At(k);
        detail::QueryContact c;
        if (z && detail::SeesZone(group, z->colGroup) && detail::RayMeetsZone(*z, ray, c))
            hits.push_back({c.t, true, k, c});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.t != b.t) return a.t < b.t;
        if (a.zone != b.zone) return !a.zone;
        return a.slot < b.slot;
    });
    std::vector<TRayHit> out;
    for (const Hit& h : hits) {
        TRayHit r;
        if (h.zone) {
            r.zone = zoneRegistry.slots[static_cast<size_t>(h.slot)];
        } else {
            r.mass = massRegistry.slots[static_cast<size_t>(h.slot)];
        }
        r.x = static_cast<float>(h.c.x);
        r.y = static_cast<float>(h.c.y);
        r.normalX = static_cast<float>(h.c.nx);
        r.normalY = static_cast<float>(h.c.ny);
        r.fraction = static_cast<float>(h.c.t);
        out.push_back(r);
    }
    return out;
}

// --- comparing answers, bit for bit ----------------------------------------------------------------

std::string Name(const TObject* object) {
    if (!object) return "none";
    if (const auto* m = dynamic_cast<const TMass*>(object)) return "mass@" + std::to_string(m->aIndex);
    if (const auto* z = dynamic_cast<const TZone*>(object)) return "zone@" + std::to_string(z->aIndex);
    return "?";
}

std::string Describe(const TQueryResult& r) {
    std::ostringstream out;
    for (const auto& m : r.masses) out << Name(m.get()) << " ";
    for (const auto& z : r.zones) out << Name(z.get()) << " ";
    return out.str();
}

bool Same(float a, float b) {
    return a == b || (a != a && b != b);
}

std::string Describe(const TRayHit& h) {
    std::ostringstream out;
    out.precision(9);
    out << Name(h.mass ? static_cast<const TObject*>(h.mass.get()) : h.zone.get()) << " t=" << h.fraction
        << " at (" << h.x << ", " << h.y << ") n=(" << h.normalX << ", " << h.normalY << ")";
    return out.str();
}

bool Same(const TRayHit& a, const TRayHit& b) {
    return a.mass == b.mass && a.zone == b.zone && Same(a.x, b.x) && Same(a.y, b.y) &&
           Same(a.normalX, b.normalX) && Same(a.normalY, b.normalY) && Same(a.fraction, b.fraction);
}

std::string Describe(const std::vector<TRayHit>& hits) {
    std::string text;
    for (const TRayHit& h : hits) text += Describe(h) + "; ";
    return text;
}

bool Same(const std::vector<TRayHit>& a, const std::vector<TRayHit>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!Same(a[k], b[k])) return false;
    return true;
}

class QueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        detail::ResetLibrary();
        TPhysics::Create(1000, 1000, 0, 0, 2);
    }
    void TearDown() override { detail::ResetLibrary(); }

    // An active mass: the step and the queries see it.
    MassPtr Disc(float x, float y, float r, int32_t group = 1) {
        MassPtr m = TMass::Create(x, y, 1, r, 0, group);
        m->AddRef();
        kept.push_back(m);
        return m;
    }
    std::vector<MassPtr> kept;
};

TQueryResult Point(float x, float y, float r = 0, int32_t group = 0) {
    TQueryResult found;
    const int32_t n = TPhysics::QueryPoint(x, y, r, group, found);
    EXPECT_EQ(n, static_cast<int32_t>(found.masses.size() + found.zones.size()));
    return found;
}

TQueryResult Box(float x, float y, float w, float h, int32_t group = 0) {
    TQueryResult found;
    const int32_t n = TPhysics::QueryBox(x, y, w, h, group, found);
    EXPECT_EQ(n, static_cast<int32_t>(found.masses.size() + found.zones.size()));
    return found;
}

std::vector<TRayHit> Ray(float x1, float y1, float x2, float y2, int32_t group = 0) {
    std::vector<TRayHit> hits;
    const int32_t n = TPhysics::RayCastAll(x1, y1, x2, y2, group, hits);
    EXPECT_EQ(n, static_cast<int32_t>(hits.size()));
    return hits;
}

// --- worked cases -------------------------------------------------------------------------------

TEST_F(QueryTest, APointFindsTheDiscsThatHoldItEdgesIncluded) {
    MassPtr a = Disc(100, 100, 10), b = Disc(115, 100, 10), c = Disc(300, 300, 5);
    EXPECT_EQ(Point(110, 100).masses, (std::vector<MassPtr>{a, b}));  // a's edge and b's inside
    EXPECT_EQ(Point(90, 100).masses, (std::vector<MassPtr>{a}));      // exactly on a's edge
    EXPECT_TRUE(Point(89.99f, 100).masses.empty());
    EXPECT_TRUE(Point(200, 200).masses.empty());
    // With a radius the query is a disc: what it touches.
    EXPECT_EQ(Point(300, 290, 5).masses, (std::vector<MassPtr>{c}));
    EXPECT_TRUE(Point(300, 289.9f, 5).masses.empty());
}

TEST_F(QueryTest, AMassWithoutADiscIsNeverFound) {
    MassPtr negative = Disc(100, 100, -5), zero = Disc(200, 200, 0);
    EXPECT_TRUE(Point(100, 100, 10).masses.empty());
    EXPECT_EQ(Point(200, 200).masses, (std::vector<MassPtr>{zero}));  // a point disc holds its centre
    EXPECT_TRUE(Ray(0, 100, 300, 100).empty());
    EXPECT_EQ(Ray(0, 200, 300, 200).size(), 1u);
}

TEST_F(QueryTest, ZonesHoldPointsByTheirStyle) {
    const std::vector<float> square{0, 0, 100, 0, 100, 100, 0, 100};
    ZonePtr line = TZone::Create({0, 0, 100, 0}, TZone::LINE, 0, 2, 1);
    line->Position(0, 500);
    ZonePtr loop = TZone::Create(square, TZone::LOOP, 0, 2, 3);
    loop->Position(200, 500);
    ZonePtr fill = TZone::Create(square, TZone::FILL, 0, 2, 3);
    fill->Position(400, 500);
    // A LINE holds the points of its edges, and with a radius the points that near. (Group 2
    // finds the zones of group 2; the HOLE below is of group 5, which a query of group 5 leaves.)
    ZonePtr hole = TZone::Create(square, TZone::HOLE, 0, 5, 3);
    hole->Position(600, 500);
    EXPECT_EQ(Point(50, 500, 0, 5).zones, (std::vector<ZonePtr>{line}));
    EXPECT_EQ(Point(0, 500, 0, 5).zones, (std::vector<ZonePtr>{line}));  // its first vertex
    EXPECT_TRUE(Point(50, 502, 0, 5).zones.empty());
    EXPECT_EQ(Point(50, 502, 2, 5).zones, (std::vector<ZonePtr>{line}));
    EXPECT_TRUE(Point(50, 502, 1.99f, 5).zones.empty());
    // A LOOP is its outline only; a FILL its inside too.
    EXPECT_TRUE(Point(250, 550, 0, 5).zones.empty());
    EXPECT_EQ(Point(300, 550, 0, 5).zones, (std::vector<ZonePtr>{loop}));
    EXPECT_EQ(Point(450, 550, 0, 5).zones, (std::vector<ZonePtr>{fill}));
    EXPECT_EQ(Point(400, 550, 0, 5).zones, (std::vector<ZonePtr>{fill}));  // on its edge
    EXPECT_TRUE(Point(550, 550, 0, 5).zones.empty());
    // A HOLE holds everything outside it and its outline, but not its inside.
    EXPECT_EQ(Point(450, 550).zones, (std::vector<ZonePtr>{fill, hole}));
    EXPECT_TRUE(Point(650, 550).zones.empty());
    EXPECT_EQ(Point(600, 550).zones, (std::vector<ZonePtr>{hole}));      // on its edge
    EXPECT_EQ(Point(650, 550, 50).zones, (std::vector<ZonePtr>{hole}));  // reaching its edges
    EXPECT_TRUE(Point(650, 550, 49.9f).zones.empty());
    EXPECT_EQ(Point(5000, 5000).zones, (std::vector<ZonePtr>{hole}));  // far out
}

TEST_F(QueryTest, ABoxFindsTheDiscsAndZonesItTouches) {
    MassPtr a = Disc(100, 100, 10);
    ZonePtr fill = TZone::Create({0, 0, 100, 0, 100, 100, 0, 100}, TZone::FILL, 0, 2, 2);
    fill->Position(400, 400);
    ZonePtr line = TZone::Create({0, 0, 100, 100}, TZone::LINE, 0, 2, 4);
    line->Position(700, 700);
    EXPECT_EQ(Box(110, 50, 20, 100).masses, (std::vector<MassPtr>{a}));  // its left side touches the disc
    EXPECT_TRUE(Box(110.01f, 50, 20, 100).masses.empty());
    // The disc's nearest point to a corner is farther than its box says.
    EXPECT_TRUE(Box(108, 108, 10, 10).masses.empty());
    EXPECT_EQ(Box(107, 107, 10, 10).masses, (std::vector<MassPtr>{a}));
    // A box wholly inside a FILL meets it though no edge crosses; a box of size 0 is a point.
    EXPECT_EQ(Box(440, 440, 10, 10).zones, (std::vector<ZonePtr>{fill}));
    EXPECT_EQ(Box(450, 450, 0, 0).zones, (std::vector<ZonePtr>{fill}));
    EXPECT_TRUE(Box(510, 440, 10, 10).zones.empty());
    // A LINE meets a box its edge crosses, touches at a corner, or lies within.
    EXPECT_EQ(Box(740, 700, 20, 60).zones, (std::vector<ZonePtr>{line}));
    EXPECT_EQ(Box(800, 800, 5, 5).zones, (std::vector<ZonePtr>{line}));
    EXPECT_EQ(Box(600, 600, 300, 300).zones, (std::vector<ZonePtr>{line}));
    EXPECT_TRUE(Box(760, 700, 20, 19).zones.empty());
}

TEST_F(QueryTest, ARayMeetsADiscWhereItEntersIt) {
    MassPtr a = Disc(100, 0, 10);
    TRayHit hit;
    ASSERT_EQ(TPhysics::RayCast(0, 0, 200, 0, 0, hit), 1);
    EXPECT_EQ(hit.mass, a);
    EXPECT_EQ(hit.zone, nullptr);
    EXPECT_FLOAT_EQ(hit.x, 90);
    EXPECT_FLOAT_EQ(hit.y, 0);
    EXPECT_FLOAT_EQ(hit.normalX, -1);
    EXPECT_FLOAT_EQ(hit.normalY, 0);
    EXPECT_FLOAT_EQ(hit.fraction, 0.45f);
    // Grazing it counts; passing by does not; stopping short does not.
    EXPECT_EQ(TPhysics::RayCast(0, 10, 200, 10, 0, hit), 1);
    EXPECT_FLOAT_EQ(hit.x, 100);
    EXPECT_FLOAT_EQ(hit.normalY, 1);  // a grazing ray: the surface's normal, across the ray
    EXPECT_EQ(TPhysics::RayCast(0, 10.01f, 200, 10.01f, 0, hit), 0);
    EXPECT_EQ(TPhysics::RayCast(0, 0, 89.9f, 0, 0, hit), 0);
    EXPECT_EQ(TPhysics::RayCast(0, 0, 90, 0, 0, hit), 1);
    EXPECT_FLOAT_EQ(hit.fraction, 1);
    // A miss leaves the hit alone.
    hit.fraction = -3;
    EXPECT_EQ(TPhysics::RayCast(0, 50, 200, 50, 0, hit), 0);
    EXPECT_EQ(hit.fraction, -3);
}

TEST_F(QueryTest, ARayThatStartsInsideADiscMeetsItAtItsStart) {
    MassPtr a = Disc(100, 100, 10), b = Disc(140, 100, 10);
    const std::vector<TRayHit> hits = Ray(105, 100, 205, 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].mass, a);
    EXPECT_EQ(hits[0].fraction, 0);
    EXPECT_EQ(hits[0].x, 105);
    EXPECT_EQ(hits[0].normalX, -1);  // against the ray
    EXPECT_EQ(hits[0].normalY, 0);
    EXPECT_EQ(hits[1].mass, b);
    EXPECT_FLOAT_EQ(hits[1].fraction, 0.25f);
    // From its edge, too.
    EXPECT_EQ(Ray(110, 100, 110, 0)[0].fraction, 0);
}

TEST_F(QueryTest, ARayAlongAnEdgeMeetsItWhereItFirstOverlaps) {
    ZonePtr line = TZone::Create({0, 0, 100, 0}, TZone::LINE, 0, 2, 1);
    line->Position(100, 500);
    std::vector<TRayHit> hits = Ray(0, 500, 400, 500);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].zone, line);
    EXPECT_FLOAT_EQ(hits[0].fraction, 0.25f);
    EXPECT_FLOAT_EQ(hits[0].x, 100);
    EXPECT_FLOAT_EQ(hits[0].normalX, -1);  // against the ray: the edge's end is met head on
    EXPECT_FLOAT_EQ(hits[0].normalY, 0);
    // Starting on it: at once. Backwards: from the other end.
    EXPECT_EQ(Ray(150, 500, 400, 500)[0].fraction, 0);
    hits = Ray(400, 500, 0, 500);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].x, 200);
    EXPECT_FLOAT_EQ(hits[0].normalX, 1);
    // Parallel beside it: nothing.
    EXPECT_TRUE(Ray(0, 500.5f, 400, 500.5f).empty());
}

TEST_F(QueryTest, ARayThroughAVertexMeetsTheZone) {
    // A polyline bent at (10, 0), and the last vertex of an open line: a ray through either
    // vertex meets the zone there. (Each vertex's side of the ray is worked out from the vertex
    // alone, so that two edges sharing it cannot both let the ray slip between them.)
    ZonePtr bent = TZone::Create({0, 0, 10, 0, 10, 10}, TZone::LINE, 0, 2, 1);
    bent->Position(0.5f, 0.25f);
    const float vx = 10.5f, vy = 0.25f;
    std::vector<TRayHit> hits = Ray(vx - 5, vy - 5, vx + 5, vy + 5);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].fraction, 0.5f);
    EXPECT_EQ(hits[0].x, vx);
    EXPECT_EQ(hits[0].y, vy);
    const float ex = 10.5f, ey = 10.25f;
    hits = Ray(ex - 3, ey + 7, ex + 3, ey - 7);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].fraction, 0.5f);
    EXPECT_TRUE(Ray(ex - 3, ey + 7.01f, ex + 3, ey - 6.99f).empty());  // just past the end
    // Both edges meet the ray at the vertex: the first in the zone's order gives the normal,
    // turned towards the ray's start.
    hits = Ray(vx + 5, vy - 5, vx - 5, vy + 5);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].normalX, 0);
    EXPECT_EQ(hits[0].normalY, -1);
}

TEST_F(QueryTest, AFillOrHoleIsMetAtItsOutline) {
    ZonePtr fill = TZone::Create({0, 0, 100, 0, 100, 100, 0, 100}, TZone::FILL, 0, 2, 3);
    fill->Position(200, 200);
    // From inside, the ray meets the outline where it leaves, with the normal facing the start.
    std::vector<TRayHit> hits = Ray(250, 250, 450, 250);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].x, 300);
    EXPECT_FLOAT_EQ(hits[0].normalX, -1);
    EXPECT_TRUE(Ray(220, 220, 280, 280).empty());
}

TEST_F(QueryTest, AZeroLengthRayMeetsWhatHoldsItsPoint) {
    MassPtr a = Disc(100, 100, 10);
    ZonePtr line = TZone::Create({0, 0, 100, 0}, TZone::LINE, 0, 2, 1);
    line->Position(0, 300);
    std::vector<TRayHit> hits = Ray(105, 100, 105, 100);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].mass, a);
    EXPECT_EQ(hits[0].fraction, 0);
    EXPECT_EQ(hits[0].normalX, 0);  // no direction, no normal
    EXPECT_EQ(hits[0].normalY, 0);
    hits = Ray(40, 300, 40, 300);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].zone, line);
    EXPECT_TRUE(Ray(40, 301, 40, 301).empty());
    EXPECT_TRUE(Ray(500, 500, 500, 500).empty());
}

TEST_F(QueryTest, RayCastAllSortsByFractionThenMassesBeforeZonesThenSlots) {
    ZonePtr line = TZone::Create({0, -50, 0, 50}, TZone::LINE, 0, 2, 1);
    line->Position(100, 0);
    MassPtr late = Disc(300, 0, 5), first = Disc(50, 0, 5), tied = Disc(105, 0, 5), tied2 = Disc(105, 0, 5);
    const std::vector<TRayHit> hits = Ray(0, 0, 400, 0);
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].mass, first);
    EXPECT_EQ(hits[1].mass, tied);  // at 100, with the line: masses first, by slot
    EXPECT_EQ(hits[2].mass, tied2);
    EXPECT_EQ(hits[3].zone, line);
    EXPECT_EQ(hits[4].mass, late);
    TRayHit hit;
    ASSERT_EQ(TPhysics::RayCast(60, 0, 400, 0, 0, hit), 1);
    EXPECT_EQ(hit.mass, tied);
}

TEST_F(QueryTest, GroupsFilterAsCollisionsDo) {
    MassPtr none = Disc(100, 100, 10, 0), one = Disc(100, 100, 10, 1), two = Disc(100, 100, 10, 2);
    ZonePtr zone = TZone::Create({0, 100, 200, 100}, TZone::LINE, 0, 1, 1);
    ZonePtr zoneless = TZone::Create({0, 100, 200, 100}, TZone::LINE, 0, 0, 1);
    EXPECT_EQ(Point(100, 100).masses, (std::vector<MassPtr>{none, one, two}));
    EXPECT_EQ(Point(100, 100).zones, (std::vector<ZonePtr>{zone, zoneless}));
    // A mass of group 1 would touch group 2, and nothing of its own group or of group 0.
    EXPECT_EQ(Point(100, 100, 0, 1).masses, (std::vector<MassPtr>{two}));
    EXPECT_TRUE(Point(100, 100, 0, 1).zones.empty());
    EXPECT_EQ(Point(100, 100, 0, 2).zones, (std::vector<ZonePtr>{zone}));
    EXPECT_EQ(Ray(0, 100, 200, 100, 2).size(), 2u);  // one and zone
}

TEST_F(QueryTest, WithoutAWorldQueriesAnswerNothing) {
    Disc(100, 100, 10);
    TPhysics::Free();
    TQueryResult found;
    found.masses.push_back(nullptr);
    EXPECT_EQ(TPhysics::QueryPoint(100, 100, 5, 0, found), 0);
    EXPECT_TRUE(found.masses.empty());
    EXPECT_EQ(TPhysics::QueryBox(0, 0, 1000, 1000, 0, found), 0);
    TRayHit hit;
    EXPECT_EQ(TPhysics::RayCast(0, 100, 200, 100, 0, hit), 0);
    std::vector<TRayHit> hits(3);
    EXPECT_EQ(TPhysics::RayCastAll(0, 100, 200, 100, 0, hits), 0);
    EXPECT_TRUE(hits.empty());
}

TEST_F(QueryTest, BadArgumentsAreRefused) {
    Disc(100, 100, 10);
    const float nan = std::nanf(""), inf = INFINITY;
    testing::CheckFailures checks;
    TQueryResult found;
    found.masses.push_back(nullptr);
    EXPECT_EQ(TPhysics::QueryPoint(nan, 100, 0, 0, found), -1);
    EXPECT_TRUE(found.masses.empty());
    EXPECT_EQ(TPhysics::QueryPoint(100, inf, 0, 0, found), -1);
    EXPECT_EQ(TPhysics::QueryPoint(100, 100, -1, 0, found), -1);
    EXPECT_EQ(TPhysics::QueryPoint(100, 100, inf, 0, found), -1);
    EXPECT_EQ(TPhysics::QueryPoint(100, 100, nan, 0, found), -1);
    EXPECT_EQ(TPhysics::QueryBox(0, 0, -1, 10, 0, found), -1);
    EXPECT_EQ(TPhysics::QueryBox(0, 0, 10, -0.5f, 0, found), -1);
    EXPECT_EQ(TPhysics::QueryBox(-inf, 0, 10, 10, 0, found), -1);
    EXPECT_EQ(TPhysics::QueryBox(0, 0, inf, 10, 0, found), -1);
    TRayHit hit;
    hit.fraction = 7;
    EXPECT_EQ(TPhysics::RayCast(0, 100, nan, 100, 0, hit), -1);
    EXPECT_EQ(hit.fraction, 7);
    std::vector<TRayHit> hits(2);
    EXPECT_EQ(TPhysics::RayCastAll(0, inf, 10, 100, 0, hits), -1);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(checks.Count(), 11);
    // Sizes and radii of 0 are fine, and so is -0.
    EXPECT_EQ(TPhysics::QueryPoint(100, 100, -0.0f, 0, found), 1);
    EXPECT_EQ(TPhysics::QueryBox(100, 100, 0, 0, 0, found), 1);
    EXPECT_EQ(checks.Count(), 11);
}

TEST_F(QueryTest, OperationsThatMoveMassesAreSeenAtOnce) {
    MassPtr a = Disc(100, 100, 10);
    EXPECT_EQ(Point(100, 100).masses.size(), 1u);  // the index is made here
    a->Position(500, 500);
    EXPECT_TRUE(Point(100, 100).masses.empty());
    EXPECT_EQ(Point(500, 500).masses.size(), 1u);
    a->Move(10, 0);
    EXPECT_EQ(Point(515, 500).masses.size(), 1u);
    a->Translate(0, 10);
    EXPECT_EQ(Point(510, 520).masses.size(), 1u);
    a->SetRadius(30);
    EXPECT_EQ(Point(510, 540).masses.size(), 1u);
    // Arriving and leaving.
    MassPtr b = Disc(700, 700, 5);
    EXPECT_EQ(Point(700, 700).masses, (std::vector<MassPtr>{b}));
    b->SubRef();
    EXPECT_TRUE(Point(700, 700).masses.empty());
    // A body moves its masses through the same operations.
    auto body = TAdvBody::New();
    body->MassAdd(0, 0, 1, 5, 0, 1);
    body->MassAdd(20, 0, 1, 5, 0, 1);
    body->ConAdd(0, 1, 0, 1);
    body->Activate();
    EXPECT_EQ(Point(20, 0).masses.size(), 1u);
    body->Position(300, 300);
    EXPECT_EQ(Point(320, 300).masses.size(), 1u);
    body->Rotate(90);
    EXPECT_EQ(Point(300, 320).masses.size(), 1u);
    // Many moves at once: the index is made anew.
    std::vector<MassPtr> grid;
    for (int k = 0; k < 300; ++k)
        grid.push_back(Disc(static_cast<float>(k % 30) * 30, static_cast<float>(k / 30) * 30, 3));
    EXPECT_EQ(Point(30, 30).masses, (std::vector<MassPtr>{grid[31]}));
    for (const MassPtr& m : grid) m->Move(1, 1);
    EXPECT_EQ(Point(31, 31).masses, (std::vector<MassPtr>{grid[31]}));
    EXPECT_EQ(Point(30, 30, 0.5f).masses, (std::vector<MassPtr>{grid[31]}));
    // A step moves everything.
    TPhysics::SetGravity(0, 1);
    TPhysics::Update();
    EXPECT_EQ(grid[31]->posY, 33);
    EXPECT_EQ(Point(32, 33).masses, (std::vector<MassPtr>{grid[31]}));
    EXPECT_TRUE(Point(31, 28.5f).masses.empty());
}

TEST_F(QueryTest, DirectWritesAreSeenAfterAddToGrid) {
    MassPtr a = Disc(100, 100, 10);
    EXPECT_EQ(Point(100, 100).masses.size(), 1u);
    a->posX = 400;
    a->radius = 20;
    a->AddToGrid();
    EXPECT_TRUE(Point(100, 100).masses.empty());
    EXPECT_EQ(Point(419, 100).masses.size(), 1u);
    // The group may be written at any time.
    a->colGroup = 2;
    EXPECT_TRUE(Point(400, 100, 0, 2).masses.empty());
    // A mass the index was told of is asked as it is until the next rebuild; any other is asked
    // where the index has it.
    MassPtr b = Disc(700, 700, 5);
    TPhysics::Update();
    EXPECT_EQ(Point(700, 700).masses, (std::vector<MassPtr>{b}));
#if KINEMO_VALIDATE
    // Breaking the rule is caught where the index is checked against the masses.
    b->posY = 600;
    testing::CheckFailures checks;
    EXPECT_EQ(Point(700, 600).masses,
              (std::vector<MassPtr>{b}));  // answered right all the same, after a rebuild
    EXPECT_EQ(checks.Count(), 1);
#endif
}

// A collision hook that queries in the middle of the step, where masses have moved since the
// index was made: the query must ask every mass.
int hookQueries = 0;
int hookMismatches = 0;
ObjectPtr QueryInHook(int, const ObjectPtr& data, const ObjectPtr&) {
    ++hookQueries;
    for (float x = 0; x < 1000; x += 50) {
        TQueryResult found;
        TPhysics::QueryPoint(x, 900, 30, 0, found);
        const TQueryResult brute = BrutePoint(x, 900, 30, 0);
        if (found.masses != brute.masses || found.zones != brute.zones) ++hookMismatches;
        std::vector<TRayHit> hits;
        TPhysics::RayCastAll(x, 0, x + 10, 1000, 0, hits);
        if (!Same(hits, BruteRay(x, 0, x + 10, 1000, 0))) ++hookMismatches;
    }
    return data;
}

TEST_F(QueryTest, QueriesFromHooksAnswerForTheMassesAsTheyAre) {
    TPhysics::SetGravity(0, 0.5f);
    TZone::Create({0, 950, 1000, 950}, TZone::LINE, 0, 2, 3);
    for (int k = 0; k < 100; ++k)
        Disc(static_cast<float>(k * 10 + 5), 900 - static_cast<float>(k % 7) * 20, 4, 1);
    EXPECT_EQ(Point(5, 900).masses.size(), 1u);
    hookQueries = hookMismatches = 0;
    AddHook(colHookId, &QueryInHook);
    for (int step = 0; step < 20; ++step) TPhysics::Update();
    RemoveHook(colHookId, &QueryInHook);
    AddHook(colRecordHookId, &QueryInHook);
    for (int step = 0; step < 5; ++step) TPhysics::Update();
    RemoveHook(colRecordHookId, &QueryInHook);
    EXPECT_GT(hookQueries, 20);
    EXPECT_EQ(hookMismatches, 0);
}

TEST_F(QueryTest, ATreeThatDoesNotCoverItsZoneIsNotTrusted) {
    ZonePtr line = TZone::Create({0, 0, 100, 0, 100, 100}, TZone::LINE, 0, 2, 4);
    line->Position(300, 300);
    EXPECT_EQ(Point(400, 350).zones.size(), 1u);
    // A tree of another shape, as a damaged file could give: the queries answer by the edges.
    line->quadTree = TQuadTree::Create({0, 0, 10, 0}, TZone::LINE, -1, -1, 12, 2, 3);
    EXPECT_EQ(Point(400, 350).zones.size(), 1u);
    EXPECT_EQ(Ray(350, 250, 350, 450).size(), 1u);
    EXPECT_EQ(Box(390, 340, 20, 20).zones.size(), 1u);
    // A style set without a new tree adds the closing edge, which the old tree need not cover.
    line->SetStyle(TZone::LOOP);
    EXPECT_EQ(Point(350, 350).zones.size(), 1u);
}

// --- random scenes against brute force --------------------------------------------------------

class RandomScene {
  public:
    explicit RandomScene(uint32_t seed) : rng(seed) {
        TPhysics::Create(1000, 1000, 0.05f, 0, 2);
        if (Chance(0.5)) {
            TPhysics::UseShiftedGrid(1);
            TPhysics::SetGridSize(32);
        }
        for (int k = 0; k < 300; ++k) AddMass();
        for (int k = 0; k < 24; ++k) AddZone();
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Whole numbers half of the time, so that points fall exactly on edges and boundaries.
    float Coord(float lo = 0, float hi = 1000) {
        return Chance(0.5) ? std::floor(Uniform(lo, hi)) : Uniform(lo, hi);
    }
    int32_t Group() {
        static const int32_t groups[] = {0, 1, 1, 2, 3, 5, -1, 7};
        return groups[Pick(8)];
    }

    void AddMass() {
        float r = Chance(0.5) ? std::floor(Uniform(1, 12)) : Uniform(0.5f, 12);
        if (Chance(0.03)) r = 0;
        if (Chance(0.03)) r = Uniform(40, 200);  // wider than the index's cells
        if (Chance(0.01)) r = -3;
        static const int32_t groups[] = {0, 1, 1, 2, 3, 5};
        MassPtr m = TMass::Create(Coord(), Coord(), Uniform(0.5f, 2), r, 0.2f, groups[Pick(6)]);
        masses.push_back(m);
        if (Chance(0.9)) m->AddRef();
    }

    void AddZone() {
        static const int32_t styles[] = {TZone::LINE, TZone::LINE, TZone::LOOP,
                                         TZone::FILL, TZone::FILL, TZone::HOLE};
        const int32_t style = styles[Pick(6)];
        const int n = 2 + Pick(11);
        std::vector<float> xy;
        const float size = Uniform(10, 150);
        for (int k = 0; k < n; ++k) {
            if (style == TZone::LINE || Chance(0.2)) {  // a wandering line (or a polygon crossing itself)
                xy.push_back(Chance(0.5) ? std::floor(Uniform(-size, size)) : Uniform(-size, size));
                xy.push_back(Chance(0.5) ? std::floor(Uniform(-size, size)) : Uniform(-size, size));
            } else {  // around a centre
                const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
                const float d = size * Uniform(0.4f, 1);
                xy.push_back(std::round(std::cos(a) * d));
                xy.push_back(std::round(std::sin(a) * d));
            }
        }
        if (Chance(0.1)) {  // two coincident vertices, as the game's new lines have
            xy.push_back(xy[xy.size() - 2]);
            xy.push_back(xy[xy.size() - 2]);
        }
        static const int32_t groups[] = {0, 1, 2, 2, 5, -1};
        ZonePtr z = TZone::Create(xy, style, 0.1f, groups[Pick(6)], 1 + Pick(5));
        z->Position(Coord(), Coord());
        if (Chance(0.2)) z->Rotate(Uniform(0, 360));
        zones.push_back(z);
    }

    // Changes the scene in one of the ways the library allows between queries.
    void Change() {
        switch (Pick(12)) {
            case 0:
                for (int k = Pick(3); k >= 0; --k) TPhysics::Update();
                break;
            case 1:  // a few moves: the index keeps them aside
                for (int k = Pick(5); k >= 0; --k) {
                    MassPtr& m = masses[static_cast<size_t>(Pick(static_cast<int>(masses.size())))];
                    switch (Pick(4)) {
                        case 0:
                            m->Position(Coord(), Coord());
                            break;
                        case 1:
                            m->Move(Uniform(-20, 20), Uniform(-20, 20));
                            break;
                        case 2:
                            m->Translate(Uniform(-50, 50), Uniform(-50, 50));
                            break;
                        default:
                            m->SetRadius(Chance(0.9) ? Uniform(0, 15) : Uniform(50, 300));
                            break;
                    }
                }
                break;
            case 2:  // many moves: the index is made anew
                for (MassPtr& m : masses)
                    if (Chance(0.5)) m->Move(Uniform(-3, 3), Uniform(-3, 3));
                break;
            case 3: {  // arrivals and departures
                MassPtr& m = masses[static_cast<size_t>(Pick(static_cast<int>(masses.size())))];
                if (m->IsActive()) {
                    m->SubRef();
                } else {
                    m->AddRef();
                }
                if (Chance(0.3)) AddMass();
                break;
            }
            case 4: {  // direct writes, told through AddToGrid
                MassPtr& m = masses[static_cast<size_t>(Pick(static_cast<int>(masses.size())))];
                m->posX = Coord();
                m->posY = Coord();
                m->colGroup = static_cast<float>(Group());
                m->AddToGrid();
                break;
            }
            case 5: {
                ZonePtr& z = zones[static_cast<size_t>(Pick(static_cast<int>(zones.size())))];
                switch (Pick(5)) {
                    case 0:
                        z->Position(Coord(), Coord());
                        break;
                    case 1:
                        z->VertPosition(Pick(z->VertCount()), Coord(-100, 100), Coord(-100, 100));
                        break;
                    case 2:
                        z->Rotate(Uniform(0, 360));
                        break;
                    case 3:
                        z->SetStyle(Pick(4));
                        break;
                    default:
                        z->CalcQuadTree(1 + Pick(6));
                        break;
                }
                break;
            }
            case 6: {
                ZonePtr& z = zones[static_cast<size_t>(Pick(static_cast<int>(zones.size())))];
                if (z->aIndex >= 0) {
                    z->DeActivate();
                } else {
                    z->Activate();
                }
                if (Chance(0.2)) AddZone();
                break;
            }
            case 7: {  // pairs and zones touched by hand
                MassPtr& a = masses[static_cast<size_t>(Pick(static_cast<int>(masses.size())))];
                MassPtr& b = masses[static_cast<size_t>(Pick(static_cast<int>(masses.size())))];
                if (a != b) a->Collide(*b);
                ZonePtr& z = zones[static_cast<size_t>(Pick(static_cast<int>(zones.size())))];
                z->Collide(*a);
                TColEvent::Flush();
                break;
            }
            default:
                break;  // the same scene asked again
        }
    }

    // A mass to aim at: any, or one of the widest, which the index reaches farthest for.
    const MassPtr& Target() {
        if (Chance(0.25)) {  // one of the widest discs not much wider than the spacing of the masses
            std::vector<const MassPtr*> wide;
            for (const MassPtr& m : masses)
                if (m->IsActive() && m->radius < 70) wide.push_back(&m);
            std::sort(wide.begin(), wide.end(),
                      [](const MassPtr* a, const MassPtr* b) { return (*a)->radius > (*b)->radius; });
            return *wide[static_cast<size_t>(Pick(static_cast<int>(std::min<size_t>(wide.size(), 4))))];
        }
        if (Chance(0.5)) {
            const MassPtr* widest = &masses[0];
            for (int k = 0; k < 8; ++k) {
                const MassPtr& m = masses[static_cast<size_t>(Pick(static_cast<int>(masses.size())))];
                if (m->radius > (*widest)->radius) widest = &m;
            }
            return *widest;
        }
        return masses[static_cast<size_t>(Pick(static_cast<int>(masses.size())))];
    }

    // A point on a disc's edge in any direction, or just within or beyond it; `beyond` more.
    void EdgeOf(const MassPtr& m, float beyond, float& x, float& y) {
        const float a = Uniform(0, 6.2831853f);
        const float r = m->radius * (Chance(0.5) ? 1 : Uniform(0.999f, 1.001f)) + beyond;
        x = m->posX + std::cos(a) * r;
        y = m->posY + std::sin(a) * r;
    }

    // A point worth asking about: anywhere, a disc's centre or edge, a vertex, an edge's middle.
    void PointOf(float& x, float& y) {
        switch (Pick(7)) {
            case 0: {
                const MassPtr& m = Target();
                x = m->posX + (Chance(0.5) ? m->radius : 0);
                y = m->posY;
                return;
            }
            case 6:
                EdgeOf(Target(), 0, x, y);
                return;
            case 1:
            case 2: {
                const ZonePtr& z = zones[static_cast<size_t>(Pick(static_cast<int>(zones.size())))];
                const size_t n = z->area.size() / 2, i = static_cast<size_t>(Pick(static_cast<int>(n)));
                const size_t j = (i + 1) % n;
                x = z->offsetX + z->area[2 * i];
                y = z->offsetY + z->area[2 * i + 1];
                if (Chance(0.5)) {  // the middle of the edge to the next vertex
                    x = (x + (z->offsetX + z->area[2 * j])) * 0.5f;
                    y = (y + (z->offsetY + z->area[2 * j + 1])) * 0.5f;
                }
                return;
            }
            default:
                x = Coord(-100, 1100);
                y = Coord(-100, 1100);
                return;
        }
    }

    std::mt19937 rng;
    std::vector<MassPtr> masses;
    std::vector<ZonePtr> zones;
};

constexpr int kRounds = 170;
constexpr int kPerRound = 60;  // 10,200 queries of each kind

TEST_F(QueryTest, PointQueriesAgreeWithBruteForce) {
    RandomScene scene(1);
    int found = 0;
    for (int round = 0; round < kRounds; ++round) {
        scene.Change();
        for (int q = 0; q < kPerRound; ++q) {
            float x, y;
            scene.PointOf(x, y);
            const float r = scene.Chance(0.3) ? 0 : scene.Uniform(0, scene.Chance(0.9) ? 20.0f : 400.0f);
            if (scene.Chance(0.5)) scene.EdgeOf(scene.Target(), r, x, y);  // the query's disc touching one
            const int32_t group = scene.Chance(0.5) ? 0 : scene.Group();
            TQueryResult got;
            TPhysics::QueryPoint(x, y, r, group, got);
            const TQueryResult want = BrutePoint(x, y, r, group);
            ASSERT_TRUE(got.masses == want.masses && got.zones == want.zones)
                << "round " << round << " point (" << x << ", " << y << ") r " << r << " group " << group
                << "\n got  " << Describe(got) << "\n want " << Describe(want);
            found += static_cast<int>(want.masses.size() + want.zones.size());
        }
    }
    EXPECT_GT(found, kRounds * kPerRound);  // the queries found things, not only nothing
}

TEST_F(QueryTest, BoxQueriesAgreeWithBruteForce) {
    RandomScene scene(2);
    int found = 0;
    for (int round = 0; round < kRounds; ++round) {
        scene.Change();
        for (int q = 0; q < kPerRound; ++q) {
            float x, y;
            scene.PointOf(x, y);
            float w = scene.Chance(0.2) ? 0 : std::floor(scene.Uniform(0, 60));
            float h = scene.Chance(0.2) ? 0 : scene.Uniform(0, 60);
            if (scene.Chance(0.05)) {  // most of the world
                x = -50;
                y = scene.Coord();
                w = 1100;
                h = 300;
            }
            if (scene.Chance(0.4)) {  // a side or a corner on a disc's edge
                const MassPtr& m = scene.Target();
                float ex, ey;
                scene.EdgeOf(m, 0, ex, ey);
                switch (scene.Pick(3)) {
                    case 0:
                        x = m->posX + m->radius;
                        y = m->posY - h * 0.5f;
                        break;  // left side
                    case 1:
                        x = ex - w;
                        y = m->posY - h * 0.5f;
                        break;  // right side
                    default:
                        x = ex < m->posX ? ex - w : ex;
                        y = ey < m->posY ? ey - h : ey;
                        break;  // a corner
                }
            }
            const int32_t group = scene.Chance(0.5) ? 0 : scene.Group();
            TQueryResult got;
            TPhysics::QueryBox(x, y, w, h, group, got);
            const TQueryResult want = BruteBox(x, y, w, h, group);
            ASSERT_TRUE(got.masses == want.masses && got.zones == want.zones)
                << "round " << round << " box (" << x << ", " << y << ") " << w << " x " << h << " group "
                << group << "\n got  " << Describe(got) << "\n want " << Describe(want);
            found += static_cast<int>(want.masses.size() + want.zones.size());
        }
    }
    EXPECT_GT(found, kRounds * kPerRound);
}

// A ray worth casting: anywhere, long or short; from inside a disc or its edge; along an edge;
// through a vertex; of length 0; straight along an axis; from far outside the masses' spread.
void RayOf(RandomScene& scene, float& x1, float& y1, float& x2, float& y2) {
    scene.PointOf(x1, y1);
    const float length = scene.Chance(0.8) ? scene.Uniform(0, 300) : scene.Uniform(300, 1500);
    const float a = scene.Uniform(0, 6.2831853f);
    x2 = x1 + std::cos(a) * length;
    y2 = y1 + std::sin(a) * length;
    switch (scene.Pick(10)) {
        case 0: {  // from inside a disc or from its edge
            const MassPtr& m = scene.Target();
            x1 = m->posX + (scene.Chance(0.5) ? m->radius : m->radius * 0.5f);
            y1 = m->posY;
            break;
        }
        case 9: {  // grazing a disc: through a point of its edge, along the tangent there
            const MassPtr& m = scene.Target();
            float ex, ey;
            scene.EdgeOf(m, 0, ex, ey);
            const float tx = -(ey - m->posY), ty = ex - m->posX;
            const float s = scene.Uniform(0.5f, 30) / std::max(std::hypot(tx, ty), 1e-3f);
            x1 = ex - tx * s * scene.Uniform(0.2f, 3);
            y1 = ey - ty * s * scene.Uniform(0.2f, 3);
            x2 = ex + tx * s;
            y2 = ey + ty * s;
            break;
        }
        case 1: {  // along an edge, over it or from within it
            const ZonePtr& z =
                scene.zones[static_cast<size_t>(scene.Pick(static_cast<int>(scene.zones.size())))];
            const size_t n = z->area.size() / 2, i = static_cast<size_t>(scene.Pick(static_cast<int>(n)));
            const size_t j = (i + 1) % n;
            const float ax = z->offsetX + z->area[2 * i], ay = z->offsetY + z->area[2 * i + 1];
            const float bx = z->offsetX + z->area[2 * j], by = z->offsetY + z->area[2 * j + 1];
            const float s = scene.Chance(0.5) ? 0 : scene.Uniform(-1, 1),
                        e = scene.Chance(0.5) ? 1 : scene.Uniform(0, 2);
            x1 = ax + (bx - ax) * s;
            y1 = ay + (by - ay) * s;
            x2 = ax + (bx - ax) * e;
            y2 = ay + (by - ay) * e;
            break;
        }
        case 2: {  // through a vertex
            const ZonePtr& z =
                scene.zones[static_cast<size_t>(scene.Pick(static_cast<int>(scene.zones.size())))];
            const size_t i = static_cast<size_t>(scene.Pick(static_cast<int>(z->area.size() / 2)));
            const float vx = z->offsetX + z->area[2 * i], vy = z->offsetY + z->area[2 * i + 1];
            const float dx = std::floor(scene.Uniform(-20, 20)), dy = std::floor(scene.Uniform(-20, 20));
            x1 = vx - dx;
            y1 = vy - dy;
            x2 = vx + dx * (scene.Chance(0.3) ? 0 : 3);
            y2 = vy + dy * (scene.Chance(0.3) ? 0 : 3);
            break;
        }
        case 3:  // of length 0
            x2 = x1;
            y2 = y1;
            break;
        case 4:  // along an axis
            if (scene.Chance(0.5)) {
                y2 = y1;
            } else {
                x2 = x1;
            }
            break;
        case 5:  // across the whole world and beyond
            x1 = -400;
            x2 = 1400;
            y2 = scene.Coord();
            break;
        default:
            break;
    }
}

TEST_F(QueryTest, FirstHitsAgreeWithBruteForce) {
    RandomScene scene(3);
    int hits = 0;
    for (int round = 0; round < kRounds; ++round) {
        scene.Change();
        for (int q = 0; q < kPerRound; ++q) {
            float x1, y1, x2, y2;
            RayOf(scene, x1, y1, x2, y2);
            const int32_t group = scene.Chance(0.5) ? 0 : scene.Group();
            TRayHit got;
            const int32_t n = TPhysics::RayCast(x1, y1, x2, y2, group, got);
            const std::vector<TRayHit> want = BruteRay(x1, y1, x2, y2, group);
            ASSERT_EQ(n, want.empty() ? 0 : 1) << "round " << round;
            if (n == 1) {
                ASSERT_TRUE(Same(got, want[0]))
                    << "round " << round << " ray (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2
                    << ") group " << group << "\n got  " << Describe(got) << "\n want " << Describe(want[0]);
                ++hits;
            }
        }
    }
    EXPECT_GT(hits, kRounds * kPerRound / 3);
}

TEST_F(QueryTest, AllHitsAgreeWithBruteForce) {
    RandomScene scene(4);
    int hits = 0;
    for (int round = 0; round < kRounds; ++round) {
        scene.Change();
        for (int q = 0; q < kPerRound; ++q) {
            float x1, y1, x2, y2;
            RayOf(scene, x1, y1, x2, y2);
            const int32_t group = scene.Chance(0.5) ? 0 : scene.Group();
            std::vector<TRayHit> got;
            TPhysics::RayCastAll(x1, y1, x2, y2, group, got);
            const std::vector<TRayHit> want = BruteRay(x1, y1, x2, y2, group);
            ASSERT_TRUE(Same(got, want))
                << "round " << round << " ray (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2
                << ") group " << group << "\n got  " << Describe(got) << "\n want " << Describe(want);
            // Each hit is where the rules put it: a fraction in [0, 1], a unit normal against the ray.
            for (const TRayHit& h : got) {
                ASSERT_TRUE(h.fraction >= 0 && h.fraction <= 1);
                const float length = std::hypot(h.normalX, h.normalY);
                if (x1 != x2 || y1 != y2) {
                    ASSERT_NEAR(length, 1, 1e-5);
                    ASSERT_LE(h.normalX * (x2 - x1) + h.normalY * (y2 - y1),
                              1e-3f * std::hypot(x2 - x1, y2 - y1));
                }
            }
            hits += static_cast<int>(got.size());
        }
    }
    EXPECT_GT(hits, kRounds * kPerRound);
}

}  // namespace
}  // namespace kinemo
