/*
 * Exercises a single mass and a pair of masses, through their calls and through the raw fields
 * behind them. The fixture empties the library and makes a new 800 by 600 world before each test,
 * so automatic groups, grid cells and the event queue start afresh. The contact tests call Collide
 * directly on masses that hold no reference, so no step runs, and the positions, velocities and
 * polled events they check come from that one call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/support/check_failures.h"
#include "tests/support/approx.h"

namespace kinemo {
namespace {

class MassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset leaves no current world, so Create has to come after it.
        detail::ResetLibrary();
        TPhysics::Create(800, 600, 0.1f, 0, 2);
    }
};

TEST_F(MassTest, CreateClampsFrictionAndStartsAtRest) {
    auto m = TMass::Create(10, 20, 3, 4, 1.5f, 7);
    EXPECT_EQ(m->GetName(), "Mass");
    EXPECT_FLOAT_EQ(m->GetFriction(), 1);
    EXPECT_FLOAT_EQ(TMass::Create(0, 0, 1, 1, -0.2f, 1)->GetFriction(), 0);
    EXPECT_FLOAT_EQ(m->GetVelocity(), 0);
    EXPECT_EQ(m->GetColGroup(), 7);
    EXPECT_EQ(m->IsActive(), 0);
    EXPECT_EQ(m->aIndex, -1);
    EXPECT_EQ(m->GetAdvBody(), nullptr);
}

TEST_F(MassTest, AutomaticGroupsCountDownAndNeverRepeat) {
    const int32_t first = TMass::Create(0, 0, 1, 1, 0, -1)->GetColGroup();
    EXPECT_LE(first, -2);
    auto m = TMass::Create(0, 0, 1, 1, 0, 3);
    // A group of -1 asks for the next automatic one. If the first was -2, this gives -3 and leaves
    // the counter at -4.
    m->SetColGroup(-1);
    EXPECT_EQ(m->GetColGroup(), first - 1);
    EXPECT_EQ(nextUniqueGroup, first - 2);
    m->SetColGroup(7);
    EXPECT_EQ(m->GetColGroup(), 7);
}

TEST_F(MassTest, FrozenMassIgnoresMoveAndVelocityButNotPlacement) {
    auto m = TMass::Create(10, 10, 1, 1, 0, 1);
    m->SetVelocity(2, 0);
    m->Freeze();
    EXPECT_FLOAT_EQ(m->GetVX(), 0);
    m->Move(5, 5);
    m->SetVelocity(1, 1);
    m->AddVelocity(1, 1);
    EXPECT_XY(m, 10, 10);
    EXPECT_FLOAT_EQ(m->GetVelocity(), 0);
    m->Translate(5, 0);
    EXPECT_XY(m, 15, 10);
    m->Position(1, 2);
    EXPECT_XY(m, 1, 2);
    // Velocity calls made while frozen are dropped, not saved up, so thawing leaves the mass at
    // rest.
    m->Thaw();
    EXPECT_EQ(m->IsFrozen(), 0);
    EXPECT_FLOAT_EQ(m->GetVelocity(), 0);
}

TEST_F(MassTest, VerletStateGivesVelocity) {
    auto m = TMass::Create(0, 0, 1, 1, 0, 1);
    // Velocity is the position less the old position: Move leaves the old one behind, giving (3,
    // 4) and a speed of 5, while Translate shifts both and keeps it.
    m->Move(3, 4);
    EXPECT_FLOAT_EQ(m->GetVX(), 3);
    EXPECT_FLOAT_EQ(m->GetVelocityY(), 4);
    EXPECT_FLOAT_EQ(m->GetVelocity(), 5);
    m->Translate(10, 10);
    EXPECT_FLOAT_EQ(m->GetVelocity(), 5);
    m->AddVelocity(1, 0);
    EXPECT_FLOAT_EQ(m->GetVX(), 4);
}

TEST_F(MassTest, CopyIsInactiveAndKeepsIndex) {
    auto m = TMass::Create(1, 2, 3, 4, 0.5f, 9);
    // Activating the source gives it a slot and a grid link, so the checks below show that the
    // copy does not inherit them.
    m->AddRef();
    m->index = 5;
    m->abID = 2;
    auto c = m->Copy();
    EXPECT_EQ(c->IsActive(), 0);
    EXPECT_EQ(c->aIndex, -1);
    EXPECT_EQ(c->abID, -1);
    EXPECT_EQ(c->GetIndex(), 5);
    EXPECT_XY(c, 1, 2);
    EXPECT_EQ(c->GetColGroup(), 9);
    EXPECT_EQ(c->gridlink, nullptr);
}

TEST_F(MassTest, ReferenceCountingActivates) {
    auto m = TMass::Create(1, 1, 1, 1, 0, 1);
    m->AddRef();
    m->AddRef();
    m->SubRef();
    EXPECT_EQ(m->IsActive(), 1);
    EXPECT_NE(m->gridlink, nullptr);
    m->SubRef();
    EXPECT_EQ(m->IsActive(), 0);
    EXPECT_EQ(m->aIndex, -1);
    EXPECT_EQ(m->gridlink, nullptr);
    testing::CheckFailures misuse;
    m->SubRef();  // unbalanced: reported, then ignored
    EXPECT_EQ(m->refCounter, 0);
    EXPECT_EQ(misuse.Count(), 1);
}

TEST_F(MassTest, GridBinsByWorldOriginAndClampsToBorderCells) {
    // The expected cells fit 8 by 8 cells of 100 by 75: y = 300 gives row 4, and x = 5000 is held
    // to column 7.
    const struct {
        float x, y;
        int32_t gx, gy;
    } cases[] = {{-50, -1, 0, 0}, {0, 0, 0, 0}, {150, 80, 1, 1}, {799, 599, 7, 7}, {5000, 300, 7, 4}};
    for (auto c : cases) {
        auto m = TMass::Create(c.x, c.y, 1, 1, 0, 1);
        m->AddRef();
        EXPECT_EQ(m->gridx, c.gx) << c.x;
        EXPECT_EQ(m->gridy, c.gy) << c.y;
        EXPECT_EQ(currentWorld->Cell(c.gx, c.gy).tail, m.get());
        // Leaves the grid empty for the next case, whose mass must be the tail of its cell.
        m->SubRef();
    }
}

// Two free masses of weight 1 and radius 5 at rest at (0, 0) and (8, 0).
struct Pair {
    MassPtr a = TMass::Create(0, 0, 1, 5, 0, 1);
    MassPtr b = TMass::Create(8, 0, 1, 5, 0, 2);
};

TEST_F(MassTest, ContactPushesApartAndReportsOnce) {
    Pair p;
    // The radii sum to 10 and the distance is 8, so the overlap is 2 and each mass takes 1. The
    // old positions stay, so the push shows up as velocity, and the event's force is the overlap.
    p.a->Collide(*p.b);
    EXPECT_XY(p.a, -1, 0);
    EXPECT_XY(p.b, 9, 0);
    EXPECT_NEAR_F(p.a->GetVX(), -1);
    EXPECT_NEAR_F(p.b->GetVX(), 1);
    auto e = TColEvent::Poll();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetID(), TColEvent::MASS_MASS);
    EXPECT_EQ(e->GetMass1(), p.a);
    EXPECT_EQ(e->GetMass2(), p.b);
    EXPECT_NEAR_F(e->GetX(), 4);
    EXPECT_NEAR_F(e->GetY(), 0);
    EXPECT_NEAR_F(e->GetForce(), 2);
    EXPECT_EQ(TColEvent::Poll(), nullptr);
}

TEST_F(MassTest, FrictionSharesTheSidewaysMotion) {
    Pair p;
    p.a->SetFriction(1);
    p.b->SetFriction(1);
    // Writing the old position gives a speed without moving the mass, so the contact still lies
    // along x.
    p.a->oldPosY = -1;  // moving sideways at 1 unit per step
    p.a->Collide(*p.b);
    EXPECT_NEAR_F(p.a->GetVY(), 0.5f);
    EXPECT_NEAR_F(p.b->GetVY(), 0.5f);
}

TEST_F(MassTest, FrozenPartnerLeavesTheWholeOverlapToTheOther) {
    Pair p;
    p.b->Freeze();
    p.a->Collide(*p.b);
    EXPECT_XY(p.a, -2, 0);
    EXPECT_XY(p.b, 8, 0);
    // The frozen mass is now the caller instead of the argument; the rule must hold both ways
    // round.
    Pair q;
    q.a->Freeze();
    q.a->Collide(*q.b);
    EXPECT_XY(q.a, 0, 0);
    EXPECT_XY(q.b, 10, 0);
}

TEST_F(MassTest, NoContactCases) {
    // The distance equals the sum of the radii, 10: touching edges are not yet a contact.
    auto touching = TMass::Create(10, 0, 1, 5, 0, 2);
    auto a = TMass::Create(0, 0, 1, 5, 0, 1);
    a->Collide(*touching);
    EXPECT_XY(a, 0, 0);
    EXPECT_XY(touching, 10, 0);
    Pair frozen;
    frozen.a->Freeze();
    frozen.b->Freeze();
    frozen.a->Collide(*frozen.b);
    EXPECT_XY(frozen.a, 0, 0);
    EXPECT_XY(frozen.b, 8, 0);
    EXPECT_EQ(TColEvent::Peek(), nullptr);
}

TEST_F(MassTest, MassesAtOnePointStayButReportTheOverlap) {
    auto a = TMass::Create(3, 3, 1, 5, 0, 1);
    auto b = TMass::Create(3, 3, 1, 5, 0, 2);
    a->Collide(*b);
    EXPECT_XY(a, 3, 3);
    EXPECT_XY(b, 3, 3);
    auto e = TColEvent::Poll();
    ASSERT_NE(e, nullptr);
    // Coinciding centres give no direction to push in, and the overlap is reported as if they were
    // 0.0001 apart.
    EXPECT_NEAR_F(e->GetForce(), 10 - 0.0001f);
}

TEST_F(MassTest, WeightlessPairStaysFinite) {
    // Both weights sum to 0, so a share by weight would divide by zero; weights 1 and -1 below do
    // the same.
    auto a = TMass::Create(0, 0, 0, 5, 0.5f, 1);
    auto b = TMass::Create(8, 0, 0, 5, 0.5f, 2);
    a->Collide(*b);
    EXPECT_XY(a, -1, 0);  // shared equally
    EXPECT_XY(b, 9, 0);
    auto c = TMass::Create(0, 0, 1, 5, 0, 1);
    auto d = TMass::Create(8, 0, -1, 5, 0, 2);
    c->Collide(*d);
    EXPECT_TRUE(std::isfinite(c->posX) && std::isfinite(d->posX));
}

TEST_F(MassTest, HeavierMassMovesLess) {
    // Each mass moves by the other's part of the total weight: 4 * 1/4 = 1 for a and 4 * 3/4 = 3
    // for b.
    auto a = TMass::Create(0, 0, 3, 5, 0, 1);
    auto b = TMass::Create(6, 0, 1, 5, 0, 2);
    a->Collide(*b);  // overlap 4: a moves 1, b moves 3
    EXPECT_XY(a, -1, 0);
    EXPECT_XY(b, 9, 0);
}

}  // namespace
}  // namespace kinemo
