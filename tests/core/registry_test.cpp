/*
 * Tests how the global mass registry hands out, reuses and grows its slots, and what becomes of
 * them when the world is replaced or freed. Each test activates masses with AddRef, releases them
 * with SubRef, then reads aIndex and the registry's counters. The expected numbers hold only
 * because every test starts from a reset library and a new world.
 */
#include <gtest/gtest.h>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/support/check_failures.h"

namespace kinemo {
namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        detail::ResetLibrary();
        TPhysics::Create(800, 600, 0.1f, 0, 2);
    }

    // Active masses in slots 0 .. n-1.
    std::vector<MassPtr> ActivateMasses(int n) {
        // The returned pointers keep released masses alive, so their aIndex can still be read.
        std::vector<MassPtr> masses;
        for (int k = 0; k < n; ++k) {
            masses.push_back(TMass::Create(10, 10, 1, 1, 0, 1));
            masses.back()->AddRef();
        }
        return masses;
    }
};

TEST_F(RegistryTest, ReleasedSlotsAreReusedLastInFirstOut) {
    auto masses = ActivateMasses(10);
    masses[3]->SubRef();
    masses[7]->SubRef();
    EXPECT_EQ(massRegistry.freeCount, 2);
    auto a = TMass::Create(0, 0, 1, 1, 0, 1);
    auto b = TMass::Create(0, 0, 1, 1, 0, 1);
    a->AddRef();
    b->AddRef();
    // Slot 3 was released before slot 7, so 7 comes back first; highWater stays 10 because both
    // were holes below it.
    EXPECT_EQ(a->aIndex, 7);
    EXPECT_EQ(b->aIndex, 3);
    EXPECT_EQ(massRegistry.highWater, 10);
}

TEST_F(RegistryTest, ReleasingEverySlotCollapsesTheNumbering) {
    auto masses = ActivateMasses(3);
    for (auto& m : masses) m->SubRef();
    EXPECT_EQ(massRegistry.highWater, 0);
    EXPECT_EQ(massRegistry.freeCount, 0);
    auto next = TMass::Create(0, 0, 1, 1, 0, 1);
    next->AddRef();
    // Plain last-in-first-out reuse would give slot 2 here.
    EXPECT_EQ(next->aIndex, 0);
}

TEST_F(RegistryTest, TakingSlot1023DoublesTheTables) {
    // Fills slots 0 to 1022, leaving one free in a table of 1024; taking that one already triggers
    // the growth.
    auto masses = ActivateMasses(1023);
    EXPECT_EQ(massRegistry.slots.size(), 1024u);
    auto last = TMass::Create(0, 0, 1, 1, 0, 1);
    last->AddRef();
    EXPECT_EQ(last->aIndex, 1023);
    EXPECT_EQ(massRegistry.slots.size(), 2048u);
    EXPECT_EQ(massRegistry.freeSlots.size(), 2048u);
    EXPECT_EQ(massRegistry.At(1023), last.get());
}

TEST_F(RegistryTest, ANewWorldForgetsElementsOfTheOldOne) {
    auto old = ActivateMasses(2);
    TPhysics::Create(100, 100, 0, 0, 1);
    EXPECT_EQ(massRegistry.highWater, 0);
    auto fresh = ActivateMasses(1);
    EXPECT_EQ(fresh[0]->aIndex, 0);
    // Letting go of a mass of the old world must not free the slot the new mass holds.
    testing::CheckFailures misuse;
    // Both old[0] and fresh[0] were given index 0, so the index alone cannot tell who owns the
    // slot.
    old[0]->SubRef();
    EXPECT_EQ(massRegistry.At(0), fresh[0].get());
    EXPECT_EQ(old[0]->aIndex, -1);
    EXPECT_EQ(misuse.Count(), 1) << "releasing a slot another element holds is reported";
}

TEST_F(RegistryTest, ActivationAfterFreeDoesNotCrash) {
    auto masses = ActivateMasses(2);
    TPhysics::Free();
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_TRUE(massRegistry.slots.empty());
    masses[0]->SubRef();  // its slot table is gone: it only forgets the slot
    auto late = TMass::Create(0, 0, 1, 1, 0, 1);
    late->AddRef();
    EXPECT_EQ(late->aIndex, 0);
    EXPECT_EQ(TPhysics::Update(), 0);
}

}  // namespace
}  // namespace kinemo
