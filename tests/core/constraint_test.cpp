/*
 * Checks distance constraints between pairs of masses: how the rest length and stiffness are set,
 * how one Satisfy call moves the two ends, and how activation spreads from a constraint to its
 * masses. Most tests build a constraint on the fixture's two masses, 20 apart, and call Satisfy
 * directly, so no world step runs and the positions can be worked out by hand. The later tests
 * follow reference counts, first through AddRef and SubRef, then through a body that holds
 * constraints.
 */
#include <gtest/gtest.h>

#include "physics/kinemo.h"
#include "tests/support/approx.h"

namespace kinemo {
namespace {

// The masses are member initialisers, so they exist before SetUp creates the world; they stay
// inactive until something adds a reference.
class ConstraintTest : public ::testing::Test {
protected:
    void SetUp() override { TPhysics::Create(800, 600, 0.1f, 0, 2); }
    MassPtr a = TMass::Create(0, 0, 1, 1, 0, 1);
    MassPtr b = TMass::Create(20, 0, 1, 1, 0, 1);
};

TEST_F(ConstraintTest, RestLengthOfZeroOrLessTakesTheDistance) {
    auto far = TMass::Create(30, 0, 1, 1, 0, 1);
    EXPECT_FLOAT_EQ(TConstraint::Create(a, far, 0, 1)->GetRestLength(), 30);
    EXPECT_FLOAT_EQ(TConstraint::Create(a, far, -5, 1)->GetRestLength(), 30);
    auto c = TConstraint::Create(a, far, 12, 1);
    EXPECT_FLOAT_EQ(c->GetRestLength(), 12);
    EXPECT_EQ(c->GetName(), "Con");
    // A setter value of zero or less measures again too: the masses are still 30 apart, so 12
    // gives way to 30.
    c->SetRestLength(-1);
    EXPECT_FLOAT_EQ(c->GetRestLength(), 30);
}

TEST_F(ConstraintTest, StiffnessIsClampedOnlyBySetStiffness) {
    auto c = TConstraint::Create(a, b, 10, 1.5f);
    EXPECT_FLOAT_EQ(c->GetStiffness(), 1.5f);
    c->SetStiffness(1.5f);
    EXPECT_FLOAT_EQ(c->GetStiffness(), 1);
    c->SetStiffness(-1);
    EXPECT_FLOAT_EQ(c->GetStiffness(), 0);
}

TEST_F(ConstraintTest, SatisfyMovesByWeight) {
    TConstraint::Create(a, b, 10, 1)->Satisfy();
    EXPECT_XY(a, 5, 0);
    EXPECT_XY(b, 15, 0);
    EXPECT_FLOAT_EQ(a->GetVX(), 5);  // only positions change: the correction is velocity

    // The excess is 14 - 10 = 4, shared inversely to weight: the light end takes 3/4 of it (3),
    // the heavy one 1/4 (1).
    auto light = TMass::Create(0, 0, 1, 1, 0, 1);
    auto heavy = TMass::Create(14, 0, 3, 1, 0, 1);
    TConstraint::Create(light, heavy, 10, 1)->Satisfy();
    EXPECT_XY(light, 3, 0);
    EXPECT_XY(heavy, 13, 0);
}

TEST_F(ConstraintTest, FrozenEndsAndCoincidentMasses) {
    // A frozen end passes its share to the other, so b takes the whole excess of 10; with both
    // frozen, nothing moves.
    a->Freeze();
    TConstraint::Create(a, b, 10, 1)->Satisfy();
    EXPECT_XY(a, 0, 0);
    EXPECT_XY(b, 10, 0);
    b->Freeze();
    b->Position(30, 0);
    TConstraint::Create(a, b, 10, 1)->Satisfy();
    EXPECT_XY(b, 30, 0);

    // At distance 0 there is no direction to push along, so both stay put.
    auto p = TMass::Create(5, 5, 1, 1, 0, 1);
    auto q = TMass::Create(5, 5, 1, 1, 0, 1);
    TConstraint::Create(p, q, 10, 1)->Satisfy();
    EXPECT_XY(p, 5, 5);
    EXPECT_XY(q, 5, 5);
    auto s = TMass::Create(0, 0, 0, 1, 0, 1);
    auto t = TMass::Create(20, 0, 0, 1, 0, 1);
    TConstraint::Create(s, t, 10, 1)->Satisfy();  // weights summing to 0 share equally
    EXPECT_XY(s, 5, 0);
    EXPECT_XY(t, 15, 0);
}

TEST_F(ConstraintTest, AngleLengthAndStress) {
    auto below = TMass::Create(0, 10, 1, 1, 0, 1);
    EXPECT_NEAR_F(TConstraint::Create(a, below, 5, 1)->GetAngle(), 90);
    auto c = TConstraint::Create(a, b, 10, 1);
    EXPECT_FLOAT_EQ(c->GetLength(), 20);
    // Stress is length over rest length, 20 / 10.
    EXPECT_FLOAT_EQ(c->GetStress(), 2);
    EXPECT_NEAR_F(TConstraint::Create(b, a, 10, 1)->GetAngle(), 180);
}

TEST_F(ConstraintTest, ActivationHoldsBothMasses) {
    auto c = TConstraint::Create(a, b, 10, 1);
    c->AddRef();
    EXPECT_EQ(c->IsActive(), 1);
    EXPECT_EQ(a->IsActive(), 1);
    EXPECT_EQ(b->IsActive(), 1);
    EXPECT_EQ(a->aIndex, 0);
    EXPECT_EQ(b->aIndex, 1);
    EXPECT_EQ(c->aIndex, 0);
    c->SubRef();
    EXPECT_EQ(a->IsActive() + b->IsActive() + c->IsActive(), 0);
}

TEST_F(ConstraintTest, AssignAndFreeThroughABody) {
    auto body = std::make_shared<TBody>();
    auto c = TConstraint::Create(a, b, 10, 1);
    c->Assign(body);
    // Assigning again must add neither a second entry nor a second reference, or the single Free
    // below would leave the constraint active.
    c->Assign(body);
    EXPECT_EQ(body->GetConstraints().size(), 1u);
    EXPECT_EQ(c->refCounter, 1);
    auto other = std::make_shared<TBody>();
    c->Free(other);  // not held there: nothing
    EXPECT_EQ(c->IsActive(), 1);
    c->Free(body);
    EXPECT_EQ(c->IsActive(), 0);
    EXPECT_TRUE(body->GetConstraints().empty());
}

TEST_F(ConstraintTest, BodyFreeReleasesWhatItSwitchedOn) {
    auto body = std::make_shared<TBody>();
    EXPECT_EQ(body->GetName(), "Body");
    auto c1 = TConstraint::Create(a, b, 10, 1);
    // Both constraints hold the same two masses, so a goes inactive only once both have let go.
    auto c2 = TConstraint::Create(b, a, 10, 1);
    c1->Assign(body);
    c2->Assign(body);
    auto list = body->GetConstraints();
    EXPECT_EQ(list.front(), c1);
    // The list is a copy; clearing it leaves the body's own intact.
    list.clear();
    EXPECT_EQ(body->GetConstraints().size(), 2u);
    body->Free();
    EXPECT_EQ(c1->IsActive() + c2->IsActive() + a->IsActive(), 0);
}

}  // namespace
}  // namespace kinemo
