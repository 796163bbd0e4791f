// Whole-body motion and the collision queries of TAdvBody.

#include "tests/bodies/body_fixture.h"
#include "tests/support/check_failures.h"

namespace kinemo::testing {
namespace {

using MotionTest = BodyTest;

TEST_F(MotionTest, PositionOfTheSledPutsItsFirstMassAtTheOriginAtRest) {
    auto body = Keep(TAdvBody::Load(kSledName, 0));
    ASSERT_TRUE(body);
    // Without a moving mass, the zero velocities checked at the end could pass even if Position
    // left velocities alone.
    body->MassSetVelocity(3, 2, -1);
    std::vector<std::pair<float, float>> before;
    {
        CheckFailures gaps;  // the sled has empty mass positions, which read as 0
        // Empty positions get an entry as well, so that before[i] stays aligned with mass index i.
        for (int32_t i = 0; i <= body->MassMaxIndex(); ++i)
            before.emplace_back(body->MassGetX(i), body->MassGetY(i));
    }

    body->Position(0, 0);
    EXPECT_FLOAT_EQ(body->GetX(), 0);
    EXPECT_FLOAT_EQ(body->GetY(), 0);
    for (int32_t i = 0; i <= body->MassMaxIndex(); ++i) {
        if (!body->MassExists(i)) continue;
        // Every mass shifts by the same (8, 10): the first mass lands on (0, 0), so it must have
        // stood at (-8, -10) in the loaded sled.
        EXPECT_NEAR(body->MassGetX(i), before[i].first + 8, 1e-4) << i;
        EXPECT_NEAR(body->MassGetY(i), before[i].second + 10, 1e-4) << i;
        EXPECT_FLOAT_EQ(body->MassGetVelocity(i), 0) << i;
    }
}

TEST_F(MotionTest, ABodyWithoutMassesStaysPut) {
    auto body = NewBody();
    EXPECT_FLOAT_EQ(body->GetX(), 0);
    EXPECT_FLOAT_EQ(body->GetY(), 0);
    // With no mass to report, GetPosition must leave its arguments alone; 5 and 6 differ from the
    // 0 that GetX and GetY return, so an overwrite would show.
    float x = 5, y = 6;
    body->GetPosition(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    body->Position(10, 10);
    body->Rotate(30);
    EXPECT_FLOAT_EQ(body->GetRotation(), 0);
}

TEST_F(MotionTest, TheFirstMassIsTheLowestOccupiedPosition) {
    auto body = Square(3);
    body->MassRemove(0);
    EXPECT_FLOAT_EQ(body->GetX(), 10);
    EXPECT_FLOAT_EQ(body->GetY(), 0);
    // Mass 1 is now the reference: going from (10, 0) to (100, 50) is a shift of (90, 50), which
    // takes mass 2 from (10, 10) to (100, 60).
    body->Position(100, 50);
    EXPECT_XY(body->MassGet(1), 100, 50);
    EXPECT_XY(body->MassGet(2), 100, 60);
}

TEST_F(MotionTest, RotateGivesTheBodyItsDirectionAndStopsIt) {
    auto body = Square(4);
    body->ConAdd(0, 1, -1, 1);  // points along +x
    body->ConAdd(1, 2, -1, 1);
    EXPECT_NEAR(body->GetRotation(), 0, 1e-4);
    for (int32_t i = 0; i < 4; ++i) body->MassSetVelocity(i, 1, 1);

    body->Rotate(90);
    EXPECT_NEAR(body->GetRotation(), 90, 1e-3);
    // A quarter turn clockwise on screen about mass 0: (10, 0) goes to (0, 10), (0, 10) to (-10, 0).
    EXPECT_NEAR(body->MassGetX(1), 0, 1e-4);
    EXPECT_NEAR(body->MassGetY(1), 10, 1e-4);
    EXPECT_NEAR(body->MassGetX(3), -10, 1e-4);
    EXPECT_NEAR(body->MassGetY(3), 0, 1e-4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(body->MassGetVelocity(i), 0);

    // The angle is absolute, not added to the current 90: 200 - 360 gives -160, whereas adding
    // would give 290, reduced to -70.
    body->Rotate(200);  // comes back reduced to -180 .. 180
    EXPECT_NEAR(body->GetRotation(), -160, 1e-3);
    const float x2 = body->MassGetX(2), y2 = body->MassGetY(2);
    // Rotating to the direction the body already has must move nothing, even though that direction
    // is now the reduced value and not the 200 passed in.
    body->Rotate(body->GetRotation());
    EXPECT_NEAR(body->MassGetX(2), x2, 1e-4);
    EXPECT_NEAR(body->MassGetY(2), y2, 1e-4);
}

TEST_F(MotionTest, SpinKeepsTurningWhileTurnKeepsTheVelocity) {
    // Without gravity, only the velocities set here and the turn itself can change the direction
    // during the step.
    TPhysics::SetGravity(0, 0);
    auto spun = Square(2);
    auto turned = Square(2);
    for (auto& body : {spun, turned}) {
        body->Translate(100, 100);  // clear of the world bounds
        body->ConAdd(0, 1, -1, 1);
        body->Activate();
        body->MassSetVelocity(0, 1, 0);
        body->MassSetVelocity(1, 1, 0);
    }
    spun->Spin(10);
    turned->Turn(10);
    EXPECT_NEAR(spun->GetRotation(), 10, 1e-3);
    EXPECT_NEAR(turned->GetRotation(), 10, 1e-3);
    // Turn moved both positions: the velocity is still (1, 0) for both masses.
    EXPECT_NEAR(turned->MassGetVX(1), 1, 1e-4);
    EXPECT_NEAR(turned->MassGetVY(1), 0, 1e-4);

    // Both masses of the turned body share the velocity (1, 0), so the step carries it along
    // without turning it further.
    TPhysics::Update();
    EXPECT_NEAR(turned->GetRotation(), 10, 1e-2);
    // The spun body carries the turn on as angular motion: about 10 more degrees after a step.
    EXPECT_GT(spun->GetRotation(), 18);
    // Mass 1 relative to mass 0 went from (10, 0) to (9.85, 1.74); repeating that straight
    // displacement reaches (9.70, 3.47), an angle of about 19.7 degrees. The window therefore
    // allows for slightly less than a full 20.
    EXPECT_LT(spun->GetRotation(), 21);
}

TEST_F(MotionTest, FrozenBodyIgnoresMoveButNotTranslate) {
    auto body = Square(3);
    body->MassSetVelocity(1, 2, 0);
    body->Freeze();
    EXPECT_EQ(body->MassIsFrozen(0) + body->MassIsFrozen(1) + body->MassIsFrozen(2), 3);
    EXPECT_FLOAT_EQ(body->MassGetVelocity(1), 0);
    body->Move(5, 0);
    EXPECT_XY(body->MassGet(1), 10, 0);
    // Translate shifts even frozen masses, so each x grows by 5, counted from the positions that
    // the ignored Move left unchanged.
    body->Translate(5, 0);
    EXPECT_XY(body->MassGet(0), 5, 0);
    EXPECT_XY(body->MassGet(1), 15, 0);
    EXPECT_XY(body->MassGet(2), 15, 10);

    body->Thaw();
    EXPECT_EQ(body->MassIsFrozen(1), 0);
    // Mass 1 goes from 15 to 16, and its velocity is exactly the 1 moved: the 2 it had before
    // Freeze does not come back with Thaw.
    body->Move(1, 0);
    EXPECT_XY(body->MassGet(1), 16, 0);
    EXPECT_FLOAT_EQ(body->MassGetVX(1), 1);  // Move turns into velocity
}

// Two bodies whose masses overlap after one step, one of them also pressing on the floor.
class QueryTest : public BodyTest {
  protected:
    // The queries report contacts recorded during a step, so both bodies must be active before the
    // single Update here, and the tests can then ask without stepping again.
    void SetUp() override {
        BodyTest::SetUp();
        TPhysics::SetGravity(0, 0);
        a = NewBody();
        a->MassAdd(100, 100, 1, 5, 0, 1);
        a->MassAdd(100, 595, 1, 5, 0, 2);  // 5 units into the floor at y 600 after any step
        a->MassAdd(300, 300, 1, 5, 0, 3);
        a->ConAdd(0, 1, -1, 0);
        a->ConAdd(1, 2, -1, 0);
        b = NewBody();
        // The centres are 8 apart while the two radii of 5 reach 10, an overlap of 2.
        b->MassAdd(108, 100, 1, 5, 0, 4);  // overlaps a's mass 0
        b->MassAdd(500, 100, 1, 5, 0, 5);
        b->ConAdd(0, 1, -1, 0);
        a->Activate();
        b->Activate();
        // The lower edge of mass 1 is at 595 + 5 = 600, just at the floor; moving it 3 down
        // presses it in before the step.
        a->MassMove(1, 0, 3);
        TPhysics::Update();
    }
    AdvBodyPtr a, b;
};

TEST_F(QueryTest, CollideAdvBodyListsEachPairInOrder) {
    ColEventList found = a->CollideAdvBody(b);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->at(0)->GetID(), TColEvent::MASS_MASS);
    EXPECT_EQ(b->CollideAdvBody(a)->at(0), found->at(0));  // the same record, from either side
    EXPECT_EQ(b->CollideAdvBody(nullptr), nullptr);
    // Both masses of b are near y 100, far from the floor, and a query that finds nothing returns
    // null rather than an empty list.
    EXPECT_EQ(b->CollideBounds(), nullptr);
}

TEST_F(QueryTest, CollideBoundsFindsTheWallContact) {
    ColEventList found = a->CollideBounds();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->at(0)->GetID(), TColEvent::MASS_BOUNDS);
    EXPECT_EQ(found->at(0)->GetMass1(), a->MassGet(1));
    // The records belong to the last step: the next one replaces them.
    TColEvent::Flush();
    // No step has run since the contact was found, so null here shows that the queries read the
    // records instead of testing positions again.
    EXPECT_EQ(a->CollideBounds(), nullptr);
    EXPECT_EQ(a->CollideAdvBody(b), nullptr);
}

TEST_F(QueryTest, CollideAdvBodyWithItselfListsAnOwnPairTwice) {
    auto self = NewBody();
    self->MassAdd(400, 400, 1, 5, 0, 6);
    // Centres 6 apart with radii of 5 overlap by 4, which gives the body a contact between its own
    // masses.
    self->MassAdd(406, 400, 1, 5, 0, 7);
    self->ConAdd(0, 1, 20, 0);
    self->Activate();
    TPhysics::Update();
    ColEventList found = self->CollideAdvBody(self);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    // The two entries are one record, not two contacts, so code that adds up the results of a self
    // query counts an own pair twice.
    EXPECT_EQ(found->at(0), found->at(1));
    // The masses of a are hundreds of units apart; its contacts with anything else must not appear
    // in a self query.
    EXPECT_EQ(a->CollideAdvBody(a), nullptr);
}

TEST_F(QueryTest, CollideZoneFindsTheContactsWithThatZone) {
    auto line = TZone::Create({0, 400, 800, 400}, 0, 0.5f, 9, 4);
    // This zone ends at x 50, while the nearest mass at that height reaches left only to about 95,
    // so it has no contact to report.
    auto other = TZone::Create({0, 100, 50, 100}, 0, 0.5f, 9, 4);
    ASSERT_TRUE(line && other);
    auto body = NewBody();
    body->MassAdd(200, 398, 1, 5, 0, 1);  // 3 units into the line
    body->MassAdd(260, 598, 1, 5, 0, 1);  // 3 units into the floor
    body->ConAdd(0, 1, -1, 1);
    body->Activate();
    // The mass already overlaps the line, but no step has run since, so there is no record to find
    // yet.
    EXPECT_EQ(body->CollideZone(line), nullptr);
    TPhysics::Update();

    ColEventList found = body->CollideZone(line);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->at(0)->GetID(), TColEvent::MASS_ZONE);
    EXPECT_EQ(found->at(0)->GetMass1(), body->MassGet(0));
    EXPECT_EQ(found->at(0)->GetZone(), line);
    EXPECT_EQ(body->CollideZone(other), nullptr);
    EXPECT_EQ(a->CollideZone(line), nullptr);
    // This confirms that the body does have a contact with the world; otherwise the null zone
    // check that follows would pass without proving anything.
    ASSERT_TRUE(body->CollideBounds());
    EXPECT_EQ(body->CollideZone(nullptr), nullptr) << "a missing zone must not stand for the world";
    line->Free();
    other->Free();
}

}  // namespace
}  // namespace kinemo::testing
