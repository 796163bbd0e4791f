// Indexed element sets of TAdvBody: numbering, removal cascades, renumbering, switching on and
// off, and freeing.

#include <cmath>

#include "physics/core/detail/library_state.h"
#include "tests/bodies/body_fixture.h"
#include "tests/support/check_failures.h"

namespace kinemo::testing {
namespace {

using AdvBodyTest = BodyTest;

// Seven reports are expected from the calls below: two MassGet, then MassGetName, MassGetX,
// MassGetPosition, ConGetMass1 and RigGetBlend, one each. Asking MassMaxIndex or MassExists about
// an empty position is an ordinary question and adds none, so the total also pins down which calls
// may be used for probing.
TEST_F(AdvBodyTest, NewBodyIsEmptyAndHoldsABodyNumber) {
    auto body = NewBody();
    CheckFailures misuse;  // reading positions that hold nothing is reported
    EXPECT_EQ(body->GetName(), "Body");
    EXPECT_EQ(body->MassMaxIndex(), -1);
    EXPECT_EQ(body->MassExists(0), 0);
    EXPECT_EQ(body->MassGet(0), nullptr);
    EXPECT_EQ(body->MassGet(-3), nullptr);
    ASSERT_GE(body->aIndex, 0);
    // The body number is the position in the registry's slots, so the registry must hold this very
    // object there, not merely something non-null.
    EXPECT_EQ(bodyRegistry.slots[static_cast<size_t>(body->aIndex)], body);
    // Per-element operations on empty positions answer their defaults.
    EXPECT_EQ(body->MassGetName(5), "");
    EXPECT_FLOAT_EQ(body->MassGetX(5), 0);
    // Start values other than 0 show that MassGetPosition leaves its outputs untouched for an
    // empty position. With 0 as the start, writing a default of 0 would look the same.
    float x = 7, y = 8;
    body->MassGetPosition(5, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(body->ConGetMass1(0), 0);
    EXPECT_EQ(body->RigGetBlend(0), 0);
    EXPECT_EQ(misuse.Count(), 7);
}

// Fifteen adds are just enough to see the fourth growth, which comes with the fifteenth mass.
TEST_F(AdvBodyTest, CapacityGrowsByDoublingTheCountReached) {
    auto body = NewBody();
    std::vector<size_t> capacities;
    for (int k = 0; k < 15; ++k) {
        body->MassAdd(0, 0, 1, 1, 0, 1);
        capacities.push_back(body->mArray.size());
    }
    // When the array is full, its new size is twice the count that includes the mass being added.
    // The 1st add gives 2, the 3rd gives 2 * 3 = 6, the 7th gives 2 * 7 = 14 and the 15th gives 2
    // * 15 = 30; the adds in between leave the size alone.
    EXPECT_EQ(capacities, (std::vector<size_t>{2, 2, 6, 6, 6, 6, 14, 14, 14, 14, 14, 14, 14, 14, 30}));
}

TEST_F(AdvBodyTest, IndicesStayAfterRemovalUntilCleanIndex) {
    auto body = NewBody();
    EXPECT_EQ(body->MassAdd(1, 0, 1, 1, 0, 1), 0);
    EXPECT_EQ(body->MassAdd(2, 0, 1, 1, 0, 1), 1);
    EXPECT_EQ(body->MassAdd(3, 0, 1, 1, 0, 1), 2);
    // Held as an object so that the later checks can tell a mass that moved to another index from
    // a different mass at the same index.
    MassPtr third = body->MassGet(2);
    EXPECT_EQ(third->GetAdvBody(), body);

    // Removal only empties the position. The highest index stays 2 and the third mass keeps its
    // number, so indices a caller has stored remain valid.
    body->MassRemove(1);
    EXPECT_EQ(body->MassMaxIndex(), 2);
    EXPECT_EQ(body->MassExists(1), 0);
    EXPECT_EQ(body->MassGet(2), third);
    EXPECT_EQ(third->index, 2);

    // Closing up moves masses 0 and 2 to positions 0 and 1 in their old order and rewrites the
    // index stored in each moved mass. Stored indices above the first gap are stale from here on.
    body->MassCleanIndex();
    EXPECT_EQ(body->MassMaxIndex(), 1);
    EXPECT_EQ(body->MassGet(1), third);
    EXPECT_EQ(third->index, 1);
    EXPECT_FLOAT_EQ(body->MassGetX(0), 1);
    EXPECT_EQ(body->MassExists(2), 0);
    // The next mass continues after the closed-up range.
    EXPECT_EQ(body->MassAdd(4, 0, 1, 1, 0, 1), 2);
}

// Both sides of the numbering have to change together: the position in the body's array and the
// index field inside the mass. The checks read each of them separately.
TEST_F(AdvBodyTest, SwapIndexRenumbersAndIgnoresOutOfRange) {
    auto body = Square(3);
    body->ConAdd(0, 1, -1, 1);
    MassPtr a = body->MassGet(0), c = body->MassGet(2);
    body->MassSwapIndex(0, 2);
    EXPECT_EQ(body->MassGet(0), c);
    EXPECT_EQ(c->index, 0);
    EXPECT_EQ(a->index, 2);
    // The constraint holds its masses by object: it now reports the new numbers.
    EXPECT_EQ(body->ConGetMass1(0), 2);
    {
        CheckFailures misuse;
        // Index 3 is the first one beyond the three masses. One bad index is enough to refuse the
        // whole swap, so the valid partner in each call keeps its place, as the check on position
        // 0 afterwards shows.
        body->MassSwapIndex(0, 3);
        body->MassSwapIndex(-1, 0);
        EXPECT_EQ(misuse.Count(), 2);
    }
    EXPECT_EQ(body->MassGet(0), c);

    // Mass `a` sits at 2 after the first swap, and position 1 is emptied here. Swapping 1 and 2
    // therefore brings `a` down to 1 and moves the gap to 2.
    body->MassRemove(1);
    body->MassSwapIndex(1, 2);  // an empty position takes part like any other
    EXPECT_EQ(body->MassGet(1), a);
    EXPECT_EQ(body->MassExists(2), 0);
}

// The chain 0-1-2-3 loses mass 1, which takes constraints 0-1 and 1-2 with it, and then the rigs
// that depend on the mass or on either constraint. Only the constraint 2-3 and the rig on it
// remain.
TEST_F(AdvBodyTest, RemovingAMassCascadesToConstraintsAndRigs) {
    auto body = Square(4);
    const int32_t image = body->ImageAdd(SolidImage(4, 4, 200, 10, 10));
    const int32_t c01 = body->ConAdd(0, 1, -1, 1);
    const int32_t c12 = body->ConAdd(1, 2, -1, 1);
    const int32_t c23 = body->ConAdd(2, 3, -1, 1);
    const int32_t onMass = body->RigAdd(image, 1, -1, 0);   // rides on mass 1
    const int32_t onCon = body->RigAdd(image, 3, c23, 0);   // survives
    const int32_t onLink = body->RigAdd(image, 3, c12, 0);  // uses a constraint of mass 1
    // Switched on before the removal, so that the checks at the end can see the cascade switch
    // elements off and not only take them out of the body.
    body->Activate();
    // Pointers are taken now because the positions are empty after the removal, while the
    // elements' own state still has to be examined.
    ConstraintPtr removed = body->ConGet(c01);
    MassPtr mass1 = body->MassGet(1);

    body->MassRemove(1);
    EXPECT_EQ(body->ConExists(c01), 0);
    EXPECT_EQ(body->ConExists(c12), 0);
    EXPECT_EQ(body->ConExists(c23), 1);
    EXPECT_EQ(body->RigExists(onMass), 0);
    EXPECT_EQ(body->RigExists(onLink), 0);
    EXPECT_EQ(body->RigExists(onCon), 1);
    EXPECT_EQ(mass1->abID, -1);
    // Removal switched the constraints off and with them the mass they alone kept active.
    EXPECT_EQ(removed->IsActive(), 0);
    EXPECT_EQ(mass1->IsActive(), 0);
    // Only the constraint 2-3 is left in the list of switched-on constraints; the highest index
    // remains 2, since that constraint keeps its number.
    EXPECT_EQ(body->conList.size(), 1u);
    EXPECT_EQ(body->ConMaxIndex(), 2);
}

// The four rigs separate the two causes: r0 and r1 follow the constraint, one per picture, while
// r2 and r3 follow none and differ only in picture.
TEST_F(AdvBodyTest, RemovingAConstraintOrImageRemovesTheRigsThatUseIt) {
    auto body = Square(3);
    const int32_t red = body->ImageAdd(SolidImage(4, 4, 200, 10, 10));
    const int32_t blue = body->ImageAdd(SolidImage(4, 4, 10, 10, 200));
    const int32_t con = body->ConAdd(0, 1, -1, 1);
    const int32_t r0 = body->RigAdd(red, 0, con, 0);
    const int32_t r1 = body->RigAdd(blue, 1, con, 0);
    const int32_t r2 = body->RigAdd(red, 2, -1, 0);
    const int32_t r3 = body->RigAdd(blue, 2, -1, 0);

    body->ConRemove(con);
    // Exists answers 0 or 1, so a sum of 0 means that both are gone and a sum equal to the number
    // of terms means that all are there.
    EXPECT_EQ(body->RigExists(r0) + body->RigExists(r1), 0);
    EXPECT_EQ(body->RigExists(r2) + body->RigExists(r3), 2);
    body->ImageRemove(red);
    EXPECT_EQ(body->RigExists(r2), 0);
    EXPECT_EQ(body->RigExists(r3), 1);
    EXPECT_EQ(body->ImageExists(red), 0);
    EXPECT_EQ(body->MassMaxIndex(), 2);  // masses untouched
    EXPECT_EQ(body->MassExists(0) + body->MassExists(1) + body->MassExists(2), 3);
}

TEST_F(AdvBodyTest, ConAddRefusesMissingAndEqualMasses) {
    auto body = Square(4);
    CheckFailures misuse;
    // Masses 3 and 3 both exist, so the refusal can only come from their being equal.
    EXPECT_EQ(body->ConAdd(3, 3, 5, 1), -1);
    EXPECT_EQ(misuse.Count(), 0) << "two equal masses are refused without a report";
    EXPECT_EQ(body->ConAdd(0, 4, 5, 1), -1);
    EXPECT_EQ(body->ConAdd(-1, 0, 5, 1), -1);
    body->MassRemove(2);
    // An emptied position inside the range is refused just like an index outside it: position 2 is
    // below the count but holds no mass since the line above.
    EXPECT_EQ(body->ConAdd(2, 0, 5, 1), -1);
    EXPECT_EQ(misuse.Count(), 3) << "a mass index that names no mass is reported";
    EXPECT_EQ(body->ConMaxIndex(), -1);
    // The first accepted constraint gets index 0, which shows that the four refused calls used up
    // no position.
    EXPECT_EQ(body->ConAdd(0, 1, 0, 0.5f), 0);
    EXPECT_FLOAT_EQ(body->ConGetRestLength(0), 10);  // 0 takes the current distance
    EXPECT_FLOAT_EQ(body->ConGetStiffness(0), 0.5f);
}

// Four masses give 4 * 3 / 2 = 6 pairs. The lower index is always the first mass, and the second
// runs upwards fastest, so the constraint numbers are predictable from the mass numbers.
TEST_F(AdvBodyTest, ConAddAllJoinsEveryPairInOrder) {
    auto body = Square(4);
    body->ConAddAll(0.75f);
    ASSERT_EQ(body->ConMaxIndex(), 5);
    const int32_t pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(body->ConGetMass1(i), pairs[i][0]) << i;
        EXPECT_EQ(body->ConGetMass2(i), pairs[i][1]) << i;
        EXPECT_FLOAT_EQ(body->ConGetStiffness(i), 0.75f);
        // A stress of 1 means that the constraint stands exactly at its rest length, as it must
        // when that length was taken from the current distance.
        EXPECT_FLOAT_EQ(body->ConGetStress(i), 1);
        EXPECT_EQ(body->ConGet(i)->index, i);
    }
    // Constraint 1 joins masses 0 and 2, the diagonal of a square with side 10: the square root of
    // 10 * 10 + 10 * 10, about 14.142.
    EXPECT_NEAR(body->ConGetRestLength(1), std::sqrt(200.0f), 1e-4);
}

TEST_F(AdvBodyTest, ActivateSwitchesConstraintsOnOnceAndDeActivateOff) {
    auto body = Square(3);
    auto idle = NewBody();
    idle->DeActivate();  // never switched on: nothing to do
    body->ConAdd(0, 1, -1, 1);
    body->ConAdd(1, 2, -1, 1);
    EXPECT_EQ(body->MassIsActive(0), 0);
    body->Activate();
    // The second call must not count again. Otherwise refCounter would reach 2 and a single
    // DeActivate would leave the constraints on.
    body->Activate();
    EXPECT_EQ(body->conList.size(), 2u);
    EXPECT_EQ(body->ConGet(0)->refCounter, 1);
    EXPECT_EQ(body->MassIsActive(1), 1);
    // Mass 1 belongs to both constraints and each holds one count on it, so it stays active until
    // the last of them is switched off.
    EXPECT_EQ(body->MassGet(1)->refCounter, 2);

    // Added while switched on: stays off until the next Activate.
    body->ConAdd(0, 2, -1, 1);
    EXPECT_EQ(body->ConGet(2)->IsActive(), 0);
    body->Activate();
    EXPECT_EQ(body->ConGet(2)->IsActive(), 1);

    body->DeActivate();
    EXPECT_TRUE(body->conList.empty());
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(body->ConGet(i)->IsActive(), 0);
        EXPECT_EQ(body->MassIsActive(i), 0);
    }
    // The registries of active elements are back at 0, so switching off also gave back the
    // positions that the elements had occupied there.
    EXPECT_EQ(massRegistry.highWater, 0);
    EXPECT_EQ(constraintRegistry.highWater, 0);
}

TEST_F(AdvBodyTest, ABodyNumberOfAnOldWorldNamesNoNewBody) {
    // Not freed by the fixture: freeing a body of an earlier world is itself reported misuse.
    auto old = TAdvBody::New();
    for (int k = 0; k < 3; ++k) old->MassAdd(10.0f * k, 0, 1, 2, 0, 1);
    const int32_t image = old->ImageAdd(SolidImage(2, 2, 50, 50, 50));
    old->ConAdd(0, 1, -1, 1);
    old->RigAdd(image, 0, 0, 0);
    // These pointers keep the old elements alive after the world is replaced, and each still
    // carries the old body number.
    MassPtr mass = old->MassGet(0);
    ConstraintPtr con = old->ConGet(0);
    RigPtr rig = old->RigGet(0);
    ASSERT_EQ(mass->GetAdvBody(), old);

    // A new world numbers bodies afresh: the next body takes the old one's number.
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    auto fresh = Square(3);
    // The equal number is the precondition of what follows: without it the lookups below could
    // answer none merely because the slot is empty. With it, they must notice that the number now
    // belongs to another body.
    ASSERT_EQ(fresh->aIndex, old->aIndex);
    EXPECT_EQ(mass->GetAdvBody(), nullptr);
    EXPECT_EQ(con->GetAdvBody(), nullptr);
    EXPECT_EQ(rig->GetAdvBody(), nullptr);
    EXPECT_EQ(fresh->MassGet(0)->GetAdvBody(), fresh);
}

// Elements held from outside outlive the body. Free therefore has to unlink and switch off each
// one, so that none of them still leads back to the body or keeps taking part in the simulation.
TEST_F(AdvBodyTest, FreeEmptiesEveryPositionKeepsCountsAndGivesTheNumberBack) {
    auto body = Square(3);
    const int32_t image = body->ImageAdd(SolidImage(2, 2, 50, 50, 50));
    body->ConAdd(0, 1, -1, 1);
    body->ConAdd(1, 2, -1, 1);
    body->RigAdd(image, 0, 0, 0);
    body->Activate();
    MassPtr mass = body->MassGet(0);
    ConstraintPtr con = body->ConGet(0);
    RigPtr rig = body->RigGet(0);
    const int32_t number = body->aIndex;

    body->Free();
    EXPECT_EQ(body->aIndex, -1);
    EXPECT_EQ(bodyRegistry.At(number), nullptr);
    // The highest indices stay at 2, 1, 0 and 0 although every position is empty, so loops up to
    // them still work and simply find nothing.
    EXPECT_EQ(body->MassMaxIndex(), 2);
    EXPECT_EQ(body->ConMaxIndex(), 1);
    EXPECT_EQ(body->ImageMaxIndex(), 0);
    EXPECT_EQ(body->RigMaxIndex(), 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(body->MassExists(i), 0);
    EXPECT_EQ(body->ConExists(0) + body->ConExists(1) + body->ImageExists(0) + body->RigExists(0), 0);
    EXPECT_EQ(mass->GetAdvBody(), nullptr);
    EXPECT_EQ(con->GetAdvBody(), nullptr);
    EXPECT_EQ(rig->GetAdvBody(), nullptr);
    EXPECT_EQ(mass->IsActive(), 0);
    EXPECT_EQ(con->IsActive(), 0);
    EXPECT_TRUE(body->conList.empty());

    // Freeing again does nothing; the number was handed on meanwhile.
    auto other = NewBody();
    // The freed number is the next one handed out. This sets up the second Free, which would evict
    // `other` from the registry if the body still acted on its old number; its aIndex is -1 by
    // now.
    EXPECT_EQ(other->aIndex, number);
    body->Free();
    EXPECT_EQ(bodyRegistry.slots[static_cast<size_t>(number)], other);
}

TEST_F(AdvBodyTest, FreeOfABodyHeldOnlyByTheRegistry) {
    // The pointer returned by New lives only until the end of this statement, so afterwards the
    // registry's own reference is what keeps the body alive.
    const int32_t number = TAdvBody::New()->aIndex;
    AdvBodyPtr body = bodyRegistry.slots[static_cast<size_t>(number)];
    std::weak_ptr<TAdvBody> watch = body;
    body.reset();
    // Free gives up the slot that holds the last lasting reference, so the body must still be
    // usable while the call runs and be gone once it is over.
    bodyRegistry.At(number)->Free();
    EXPECT_TRUE(watch.expired());
}

// After the removals masses 0, 2, 3 and 4, constraints 2 and 3, rig 1 and image 1 are left.
// Closing up numbers them 0 to 3, 0 to 1, 0 and 0, which gives the highest indices checked below.
TEST_F(AdvBodyTest, CleanIndexClosesUpEveryFamily) {
    auto body = Square(5);
    const int32_t i0 = body->ImageAdd(SolidImage(2, 2, 1, 2, 3));
    const int32_t i1 = body->ImageAdd(SolidImage(2, 2, 4, 5, 6));
    for (int32_t k = 0; k < 4; ++k) body->ConAdd(k, k + 1, -1, 1);
    body->RigAdd(i1, 4, 3, 0);
    body->RigAdd(i1, 3, -1, 0);
    body->MassRemove(1);  // removes constraints 0 and 1
    body->ImageRemove(i0);
    body->RigRemove(0);
    ImagePtr kept = body->ImageGet(i1);

    body->CleanIndex();
    EXPECT_EQ(body->MassMaxIndex(), 3);
    EXPECT_EQ(body->ConMaxIndex(), 1);
    EXPECT_EQ(body->RigMaxIndex(), 0);
    EXPECT_EQ(body->ImageMaxIndex(), 0);
    EXPECT_EQ(body->ImageGet(0), kept);
    // Links survive renumbering: the remaining rig rides on the old mass 3, now mass 2.
    EXPECT_EQ(body->RigGetMass(0), 2);
    EXPECT_EQ(body->RigGetImage(0), 0);
    // The old constraint 3 joined masses 3 and 4. It is constraint 1 now and its masses have
    // become 2 and 3.
    EXPECT_EQ(body->ConGetMass1(1), 2);
    EXPECT_EQ(body->ConGetMass2(1), 3);
    EXPECT_EQ(body->RigGet(0)->index, 0);
    EXPECT_EQ(body->ConGet(1)->index, 1);
}

TEST_F(AdvBodyTest, ImageReplaceAndRemoveReachEveryRigShowingTheImage) {
    auto body = Square(2);
    const int32_t old = body->ImageAdd(SolidImage(2, 2, 1, 1, 1));
    const int32_t other = body->ImageAdd(SolidImage(2, 2, 9, 9, 9));
    // Rigs `a` and `b` show the same picture on different masses, and `c` shares its mass with `b`
    // but not the picture, so a replacement that went by mass would be noticed.
    const int32_t a = body->RigAdd(old, 0, -1, 0);
    const int32_t b = body->RigAdd(old, 1, -1, 0);
    const int32_t c = body->RigAdd(other, 1, -1, 0);
    ImagePtr fresh = SolidImage(3, 3, 5, 5, 5);

    {
        CheckFailures misuse;
        EXPECT_EQ(body->ImageReplace(2, fresh), 0);
        EXPECT_EQ(body->ImageReplace(-1, fresh), 0);
        EXPECT_EQ(misuse.Count(), 2);
    }
    // An empty picture and an unreadable file are refused with 0 as well, and the old picture
    // stays both in its position and on the rigs.
    EXPECT_EQ(body->ImageReplace(old, ImagePtr()), 0);
    EXPECT_EQ(body->ImageReplace(old, std::string("/no/such/picture.png")), 0);
    EXPECT_EQ(body->RigGet(a)->image, body->ImageGet(old));

    EXPECT_EQ(body->ImageReplace(old, fresh), 1);
    EXPECT_EQ(body->ImageGet(old), fresh);
    EXPECT_EQ(body->RigGet(a)->image, fresh);
    EXPECT_EQ(body->RigGet(b)->image, fresh);
    EXPECT_NE(body->RigGet(c)->image, fresh);

    body->ImageRemove(old);
    EXPECT_EQ(body->RigExists(a) + body->RigExists(b), 0);
    EXPECT_EQ(body->RigExists(c), 1);
    // An emptied position in range takes a new image again.
    EXPECT_EQ(body->ImageReplace(old, fresh), 1);
    EXPECT_EQ(body->ImageExists(old), 1);
}

TEST_F(AdvBodyTest, RigOperationsAddressElementsByIndex) {
    auto body = Square(3);
    const int32_t i0 = body->ImageAdd(SolidImage(2, 2, 1, 1, 1));
    const int32_t i1 = body->ImageAdd(SolidImage(2, 2, 2, 2, 2));
    const int32_t con = body->ConAdd(1, 2, -1, 1);
    CheckFailures misuse;  // every index below that names no element is reported
    EXPECT_EQ(body->RigAdd(5, 0, -1, 0), -1);
    EXPECT_EQ(body->RigAdd(i0, 7, -1, 0), -1);
    // A missing image or mass refuses the rig, but a missing constraint only leaves the rig
    // without one. The index 0 checked next shows that the two refused calls took no position.
    const int32_t r = body->RigAdd(i0, 0, 9, 15);  // an empty constraint position gives none
    ASSERT_EQ(r, 0);
    EXPECT_EQ(body->RigGetConstraint(r), -1);
    EXPECT_EQ(body->RigGet(r)->GetAdvBody(), body);
    EXPECT_EQ(body->RigGetName(r), "Rig");

    body->RigSetConstraint(r, con);
    body->RigSetMass(r, 2);
    body->RigSetImage(r, i1);
    body->RigSetMass(r, 8);   // empty position: unchanged
    body->RigSetImage(r, 4);  // likewise
    EXPECT_EQ(body->RigGetConstraint(r), con);
    EXPECT_EQ(body->RigGetMass(r), 2);
    EXPECT_EQ(body->RigGetImage(r), i1);
    body->RigSetConstraint(r, -1);
    EXPECT_EQ(body->RigGetConstraint(r), -1);

    // The image index is the lowest position holding the picture.
    body->ImageAdd(body->ImageGet(i0));
    // Position 2 now holds the same picture as position 0, and a rig refers to its picture by
    // object, so the index that was set cannot be read back.
    body->RigSetImage(r, 2);
    EXPECT_EQ(body->RigGetImage(r), i0);
    // A picture set on the rig object directly is not one of the body's.
    body->RigGet(r)->SetImage(SolidImage(1, 1, 3, 3, 3));
    EXPECT_EQ(body->RigGetImage(r), -1);
    // The five are the missing image 5 and mass 7 in RigAdd, constraint 9, mass 8 in RigSetMass
    // and image 4 in RigSetImage. Passing -1 to RigSetConstraint means none and is not reported.
    EXPECT_EQ(misuse.Count(), 5);
}

}  // namespace
}  // namespace kinemo::testing
