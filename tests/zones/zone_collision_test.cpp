/*
 * Checks how a zone pushes a round mass out of its edges and what event it records for the
 * contact. Most tests call Collide directly on one zone and one mass, then compare the mass
 * position with the events drained by PollAll. Two others run TPhysics::Update, where gravity,
 * collision groups and repeated pushes also take part. Events, the hook list and the received
 * arguments outlive a single case, so they are flushed, cleared or reset before a result is
 * counted. The y axis points down, so a mass with a smaller y lies above the line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/zones/zone_fixture.h"

namespace kinemo {
namespace {

using testing::PollAll;
using ZoneCollision = testing::ZoneWorld;

// Flat x, y pairs for the corners (0, 0), (100, 0), (100, 100), (0, 100). The closing edge of a
// closed style is therefore the one on x = 0.
const std::vector<float> kSquare = {0, 0, 100, 0, 100, 100, 0, 100};

// One mass placed against one zone. When depth is 0 the contact fields are not looked at, and the
// end position must equal the start.
struct PushCase {
    const char* what;
    int32_t style;
    std::vector<float> vertices;
    float x, y;        // mass at rest, radius 2
    float endX, endY;  // where ColDefault leaves it
    float contactX, contactY;
    float depth;  // 0: no contact and no event
};

TEST_F(ZoneCollision, PushOutOfEachStyle) {
    // A mass pushed diagonally off the corner (100, 100) ends 2 / sqrt(2) = 1.414 from it on each
    // axis. 200 - far is then 98.586, the matching point inside the corner for the HOLE case.
    const float far = 100 + 2 / std::sqrt(2.0f);
    const PushCase cases[] = {
        {"LINE from below", TZone::LINE, {0, 0, 10, 0}, 5, 1, 5, 2, 5, 0, 1},
        {"LINE from above", TZone::LINE, {0, 0, 10, 0}, 5, -1, 5, -2, 5, 0, 1},
        {"LINE touching exactly", TZone::LINE, {0, 0, 10, 0}, 5, 2, 5, 2, 0, 0, 0},
        {"LINE beyond its box", TZone::LINE, {0, 0, 10, 0}, 50, 50, 50, 50, 0, 0, 0},
        {"LOOP from inside", TZone::LOOP, kSquare, 50, 1, 50, 2, 50, 0, 1},
        {"FILL inside", TZone::FILL, kSquare, 50, 10, 50, -2, 50, 0, 12},
        {"FILL outside but close", TZone::FILL, kSquare, 50, -1, 50, -2, 50, 0, 1},
        {"FILL far outside", TZone::FILL, kSquare, 50, -10, 50, -10, 0, 0, 0},
        {"HOLE outside", TZone::HOLE, kSquare, 50, -10, 50, 2, 50, 0, 12},
        {"HOLE inside near an edge", TZone::HOLE, kSquare, 50, 1, 50, 2, 50, 0, 1},
        {"HOLE inside clear", TZone::HOLE, kSquare, 50, 50, 50, 50, 0, 0, 0},
        {"HOLE far outside its box", TZone::HOLE, kSquare, 500, 500, 200 - far, 200 - far, 100, 100,
         std::sqrt(2.0f) * 400 + 2},
        {"style 4 never", 4, kSquare, 50, 10, 50, 10, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Leftover events of the previous case would upset the count below.
        TColEvent::Flush();
        // Style 4 keeps the tree of a FILL, so only the exact test can refuse the contact.
        auto zone = TZone::Create(c.vertices, c.style == 4 ? TZone::FILL : c.style, 0, 2, 1);
        zone->SetStyle(c.style);
        auto mass = MakeMass(c.x, c.y, 2);
        zone->Collide(*mass);
        // The push ends one radius from the edge. LINE from below: distance 1, radius 2, so depth
        // 1 and y goes from 1 to 2. FILL inside: 10 to the edge plus the radius gives depth 12, so
        // y goes from 10 to -2.
        EXPECT_NEAR(mass->posX, c.endX, 1e-3) << c.what;
        EXPECT_NEAR(mass->posY, c.endY, 1e-3) << c.what;
        const auto events = PollAll();
        // A distance equal to the radius is no contact, as the case touching exactly shows.
        if (c.depth == 0) {
            EXPECT_TRUE(events.empty()) << c.what;
        } else {
            // The assertion stops the test here, so that events[0] is not read from an empty list.
            ASSERT_EQ(events.size(), 1u) << c.what;
            EXPECT_EQ(events[0]->GetID(), TColEvent::MASS_ZONE) << c.what;
            EXPECT_EQ(events[0]->GetMass1(), mass) << c.what;
            EXPECT_EQ(events[0]->GetZone(), zone) << c.what;
            EXPECT_NEAR(events[0]->GetX(), c.contactX, 1e-3) << c.what;
            EXPECT_NEAR(events[0]->GetY(), c.contactY, 1e-3) << c.what;
            EXPECT_NEAR(events[0]->GetForce(), c.depth, 1e-2) << c.what;
        }
        zone->Free();
    }
}

// The vertices stay relative: at position (100, 200) the edge runs from (100, 200) to (110, 200),
// so a mass at y = 201 is 1 away and moves to 202.
TEST_F(ZoneCollision, TheZonePositionIsAddedToItsVertices) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    zone->Position(100, 200);
    auto mass = MakeMass(105, 201, 2);
    zone->Collide(*mass);
    EXPECT_FLOAT_EQ(mass->posY, 202);
    // Placed where the unshifted vertices would lie, so a hit here would mean the position was
    // left out.
    auto stale = MakeMass(5, 1, 2);
    zone->Collide(*stale);
    EXPECT_FLOAT_EQ(stale->posY, 1) << "the old place is empty";
}

struct TieCase {
    const char* what;
    int32_t style;
    std::vector<float> vertices;
    float contactX, contactY;
};

// A later edge has to be strictly nearer to replace an earlier one. The contact point tells which
// edge won: (0, 1) lies on x = 0 and (1, 0) on y = 0.
TEST_F(ZoneCollision, EqualDistancesAreWonByTheEarlierEdge) {
    // The mass at (1, 1) is exactly 1 from the edge on x = 0 and from the edge on y = 0.
    const TieCase cases[] = {
        {"LINE, vertical edge first", TZone::LINE, {0, 10, 0, 0, 10, 0}, 0, 1},
        {"LINE, horizontal edge first", TZone::LINE, {10, 0, 0, 0, 0, 10}, 1, 0},
        // Closed styles start with the closing edge, here the one on x = 0.
        {"LOOP, closing edge first", TZone::LOOP, {0, 0, 10, 0, 10, 10, 0, 10}, 0, 1},
        {"FILL, closing edge first", TZone::FILL, {0, 0, 10, 0, 10, 10, 0, 10}, 0, 1},
    };
    for (const auto& c : cases) {
        TColEvent::Flush();
        auto zone = TZone::Create(c.vertices, c.style, 0, 2, 1);
        // Radius 5 reaches both edges, so either could have been the contact.
        auto mass = MakeMass(1, 1, 5);
        zone->Collide(*mass);
        const auto events = PollAll();
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_NEAR(events[0]->GetX(), c.contactX, 1e-5) << c.what;
        EXPECT_NEAR(events[0]->GetY(), c.contactY, 1e-5) << c.what;
        zone->Free();
    }
}

// Friction takes up to lim from the motion along the edge, where lim = depth * (sum of frictions)
// / 2. A motion of 3 keeps 2.5, while 0.4 is below lim and stops dead instead of reversing.
TEST_F(ZoneCollision, FrictionSlidesOrSticksByDepth) {
    auto zone = TZone::Create({0, 0, 100, 0}, TZone::LINE, 0.5f, 2, 1);
    const struct { float motion, keeps; } cases[] = {{3, 2.5f}, {0.4f, 0}, {-3, -2.5f}};
    for (const auto& c : cases) {
        auto mass = MakeMass(50, 1, 2, 0.5f);  // depth 1, so lim = 0.5
        // Motion is the difference between the current and the old position, so setting the old
        // one gives the mass its speed.
        mass->oldPosX = 50 - c.motion;
        zone->Collide(*mass);
        EXPECT_FLOAT_EQ(mass->posY, 2);
        EXPECT_NEAR(mass->posX - mass->oldPosX, c.keeps, 1e-5) << c.motion;
    }
}

// With the centre on the line there is no direction to push in, so y stays 0, yet the contact
// counts with the full radius as depth. Frictions of 0.25 each give lim 0.5 and x 4.5; frictions
// of 1 give lim 2, more than the motion of 1, so the mass returns to 4.
TEST_F(ZoneCollision, CentreOnAnEdgeIsNotPushedButLosesMotion) {
    struct {
        float zoneFriction, massFriction, endX;
    } cases[] = {{0, 0, 5}, {0.25f, 0.25f, 4.5f}, {1, 1, 4}};
    for (const auto& c : cases) {
        TColEvent::Flush();
        auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, c.zoneFriction, 2, 1);
        auto mass = MakeMass(5, 0, 2, c.massFriction);
        mass->oldPosX = 4;  // moving 1 along the edge; depth 2, lim = 2 * (sum of frictions) / 2
        zone->Collide(*mass);
        EXPECT_FLOAT_EQ(mass->posY, 0);
        EXPECT_NEAR(mass->posX, c.endX, 1e-4);
        ASSERT_EQ(PollAll().size(), 1u);
        zone->Free();
    }
}

TEST_F(ZoneCollision, NegativeFrictionFromAFileStaysFinite) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    zone->friction = -5;  // only a file can store this
    // An old x of 5 means no motion at all, where dividing by its length would give NaN; 4 means a
    // motion of 1, which a negative limit could speed up.
    for (float oldX : {5.0f, 4.0f}) {
        auto mass = MakeMass(5, 0, 2);
        mass->oldPosX = oldX;
        zone->Collide(*mass);
        EXPECT_TRUE(std::isfinite(mass->posX));
        EXPECT_TRUE(std::isfinite(mass->posY));
        EXPECT_FLOAT_EQ(mass->posX, 5) << "acts as no friction";
    }
}

struct Received {
    TZone* zone = nullptr;
    TMass* mass = nullptr;
    float nx = 0, ny = 0, depth = 0;
    int calls = 0;
};
Received received;

// Moves the mass far away, so a contact point worked out after the response would show up as
// wrong. The call count is read from the old value before the assignment replaces it.
int CustomResponse(TZone& zone, TMass& mass, float nx, float ny, float depth) {
    received = {&zone, &mass, nx, ny, depth, received.calls + 1};
    mass.Position(1000, 1000);  // somewhere else entirely
    return 123;
}

// The normal points out of the FILL through the nearest edge, here (0, -1), and depth 12 is the 10
// to that edge plus the radius.
TEST_F(ZoneCollision, CustomResponseGetsNormalAndDepthAndTheEventKeepsTheContact) {
    auto zone = TZone::Create(kSquare, TZone::FILL, 0, 2, 1);
    EXPECT_EQ(zone->ColResponse, &TZone::ColDefault);
    zone->OverrideCollision(&CustomResponse);
    received = {};
    auto mass = MakeMass(50, 10, 2);
    zone->Collide(*mass);
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.zone, zone.get());
    EXPECT_EQ(received.mass, mass.get());
    EXPECT_FLOAT_EQ(received.nx, 0);
    EXPECT_FLOAT_EQ(received.ny, -1);
    EXPECT_FLOAT_EQ(received.depth, 12);
    const auto events = PollAll();
    ASSERT_EQ(events.size(), 1u);
    // The contact was fixed before the response moved the mass to (1000, 1000).
    EXPECT_EQ(events[0]->GetX(), 50);
    EXPECT_EQ(events[0]->GetY(), 0);
    EXPECT_EQ(events[0]->GetForce(), 12);

    // A null response brings back the default one rather than leaving the zone without any.
    zone->OverrideCollision(nullptr);
    EXPECT_EQ(zone->ColResponse, &TZone::ColDefault);
}

// A hook sees each zone event before it is recorded, as a real TColEvent.
ObjectPtr RecordingHook(int, const ObjectPtr& data, const ObjectPtr&);
std::vector<ColEventPtr> hooked;
// Handing data back unchanged lets the same event go on to be recorded.
ObjectPtr RecordingHook(int, const ObjectPtr& data, const ObjectPtr&) {
    if (auto e = std::dynamic_pointer_cast<TColEvent>(data)) hooked.push_back(e);
    return data;
}

TEST_F(ZoneCollision, HooksSeeTheZoneEvent) {
    hooked.clear();
    AddHook(colHookId, &RecordingHook);
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    auto mass = MakeMass(5, 1, 2);
    zone->Collide(*mass);
    // Removed before the assertions, since a failing ASSERT leaves the test and would keep the
    // hook active for later ones.
    RemoveHook(colHookId, &RecordingHook);
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_EQ(hooked[0]->GetID(), TColEvent::MASS_ZONE);
    EXPECT_EQ(hooked[0]->GetZone(), zone);
    EXPECT_EQ(hooked[0]->GetMass1(), mass);
    EXPECT_EQ(TColEvent::Seek(mass, zone), hooked[0]);
}

TEST_F(ZoneCollision, MassSlidesDownASlopedLineInASteppedWorld) {
    // Gravity 0.1 down, four iterations, no friction. The slope runs along (2, 1), so gravity's
    // part along it is 0.1 / sqrt(5) per step; the push removes the part across it, so the
    // speed along the slope grows by exactly that every step, and the mass rides at a distance
    // of its radius above the line.
    TPhysics::Create(1000, 1000, 0.1f, 0, 4);
    // The direction is (400, 200), a multiple of (2, 1). The line is about 447 long and the mass
    // travels about 57, so it does not run off the end.
    auto zone = TZone::Create({100, 100, 500, 300}, TZone::LINE, 0, 1, 1);
    const float ux = 2 / std::sqrt(5.0f), uy = 1 / std::sqrt(5.0f);  // down the slope
    const float nx = uy, ny = -ux;                                   // up, away from the line
    const float r = 5;
    const float startX = 150 + nx * r, startY = 125 + ny * r;
    auto mass = TMass::Create(startX, startY, 1, r, 0, -1);
    mass->AddRef();
    const float along = 0.1f * uy;
    const int steps = 50;
    for (int k = 0; k < steps; ++k) TPhysics::Update();

    const float vAlong = mass->GetVX() * ux + mass->GetVY() * uy;
    const float vAcross = mass->GetVX() * nx + mass->GetVY() * ny;
    EXPECT_NEAR(vAlong, along * steps, 1e-3);
    EXPECT_NEAR(vAcross, 0, 1e-3);
    const float travelled = (mass->posX - startX) * ux + (mass->posY - startY) * uy;
    // Speed grows before it moves the mass, so the distances add up as 1 + 2 + ... + 50 = 1275
    // times 0.0447, about 57.0.
    EXPECT_NEAR(travelled, along * steps * (steps + 1) / 2, 0.05);
    const float height = (mass->posX - 100) * nx + (mass->posY - 100) * ny;
    EXPECT_NEAR(height, r, 1e-3);
    // The last step's contact is on record, against the line.
    auto record = TColEvent::Seek(mass, zone);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetID(), TColEvent::MASS_ZONE);
    EXPECT_NEAR(record->GetForce(), 0.1f * ux, 1e-3) << "the push across the slope per step";
    mass->SubRef();
}

// A mass and a zone collide in a step when their groups differ and the zone's is not 0. Twenty
// steps of free fall cover 0.1 * 20 * 21 / 2 = 21, from 95 to 116, well past 105 where the mass
// has cleared the line.
TEST_F(ZoneCollision, StepSkipsZonesOfTheMassGroupAndGroupZero) {
    TPhysics::Create(1000, 1000, 0.1f, 0, 2);
    auto line = TZone::Create({0, 100, 1000, 100}, TZone::LINE, 0, 7, 1);
    auto mass = TMass::Create(500, 95, 1, 5, 0, 7);  // touching, at rest
    mass->AddRef();
    for (int k = 0; k < 20; ++k) TPhysics::Update();
    EXPECT_GT(mass->posY, 105) << "same group: falls through";
    line->SetColGroup(0);
    mass->SetColGroup(3);
    mass->Position(500, 95);
    for (int k = 0; k < 20; ++k) TPhysics::Update();
    EXPECT_GT(mass->posY, 105) << "group 0: falls through";
    // Groups 2 and 3 differ and neither is 0, so this time the line holds.
    line->SetColGroup(2);
    mass->Position(500, 95);
    for (int k = 0; k < 20; ++k) TPhysics::Update();
    EXPECT_NEAR(mass->posY, 95, 1e-3) << "rests on the line";
    mass->SubRef();
}

}  // namespace
}  // namespace kinemo
