// The order the step relaxes constraints in: every mass must see the relaxations that touch it in
// slot order (then every position comes out as before), while relaxations that share no mass
// are brought together.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/relax_order.h"
#include "physics/kinemo.h"
#include "tests/core/reference_step.h"

namespace kinemo::detail {
namespace {

struct OrderCase {
    std::string name;
    int32_t masses;
    std::vector<std::pair<int32_t, int32_t>> pairs;  // in slot order
    bool reorders;  // whether independent relaxations are to be brought together
};

std::vector<std::pair<int32_t, int32_t>> Cloth(int32_t w, int32_t h) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (x + 1 < w) pairs.emplace_back(y * w + x, y * w + x + 1);
            if (y + 1 < h) pairs.emplace_back(y * w + x, (y + 1) * w + x);
        }
    return pairs;
}

std::vector<std::pair<int32_t, int32_t>> Chains(int32_t chains, int32_t links) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t c = 0; c < chains; ++c)
        for (int32_t k = 0; k < links; ++k) pairs.emplace_back(c * (links + 1) + k, c * (links + 1) + k + 1);
    return pairs;
}

std::vector<OrderCase> Cases() {
    return {
        {"cloth", 36, Cloth(6, 6), true},
        {"chains side by side", 20, Chains(4, 4), true},
        {"one chain", 9, Chains(1, 8), false},
        {"spokes of a hub", 7, {{0, 1}, {2, 0}, {0, 3}, {4, 0}, {0, 5}, {6, 0}}, false},
        {"twice the same pair, one mass with itself", 6, {{0, 1}, {2, 3}, {0, 1}, {2, 2}, {4, 5}, {3, 1}, {5, 0}}, true},
    };
}

TEST(RelaxOrderTest, KeepsTheOrderOfEveryMassAndBringsIndependentOnesTogether) {
    for (const OrderCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        std::vector<int32_t> order;
        LevelScratch scratch;
        OrderByLevel(test.pairs, test.masses, order, scratch);

        ASSERT_EQ(order.size(), test.pairs.size());
        std::vector<bool> seen(test.pairs.size(), false);
        std::vector<int32_t> lastOfMass(static_cast<size_t>(test.masses), -1);
        bool moved = false;
        for (size_t k = 0; k < order.size(); ++k) {
            const int32_t slot = order[k];
            ASSERT_GE(slot, 0);
            ASSERT_LT(static_cast<size_t>(slot), test.pairs.size());
            EXPECT_FALSE(seen[static_cast<size_t>(slot)]) << "constraint " << slot << " twice";
            seen[static_cast<size_t>(slot)] = true;
            moved = moved || static_cast<size_t>(slot) != k;
            // Every relaxation touches both masses: it must come after all earlier ones that
            // touch either, and before all later ones.
            const auto [first, second] = test.pairs[static_cast<size_t>(slot)];
            for (const int32_t m : {first, second})
                EXPECT_LT(lastOfMass[static_cast<size_t>(m)], slot) << "mass " << m << " at " << k;
            for (const int32_t m : {first, second}) lastOfMass[static_cast<size_t>(m)] = slot;
        }
        EXPECT_EQ(moved, test.reorders);
    }
}

TEST(RelaxOrderTest, NeighboursInTheOrderOfAClothSeldomShareAMass) {
    const std::vector<std::pair<int32_t, int32_t>> pairs = Cloth(100, 100);
    const auto sharingNeighbours = [&](const std::vector<int32_t>& order) {
        size_t sharing = 0;
        for (size_t k = 1; k < order.size(); ++k) {
            const auto a = pairs[static_cast<size_t>(order[k - 1])], c = pairs[static_cast<size_t>(order[k])];
            sharing += a.first == c.first || a.first == c.second || a.second == c.first || a.second == c.second;
        }
        return sharing;
    };
    std::vector<int32_t> inSlotOrder(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) inSlotOrder[k] = static_cast<int32_t>(k);
    // In slot order, a mass's constraint to the right and the one below it come one after the
    // other; each waits for the one before.
    EXPECT_GT(sharingNeighbours(inSlotOrder), pairs.size() / 3);
    std::vector<int32_t> order;
    LevelScratch scratch;
    OrderByLevel(pairs, 100 * 100, order, scratch);
    EXPECT_LT(sharingNeighbours(order), pairs.size() / 100);
}


// A hanging cloth whose constraints and masses change between steps: each change must be seen by
// the next step (which otherwise reuses the last step's places and order), so the positions stay
// those of the reference step.
std::vector<uint32_t> ClothUnderChanges(int (*step)()) {
    ResetLibrary();
    TPhysics::Create(400, 400, 0.1f, 0, 4);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(32);
    std::vector<MassPtr> masses;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const float weight = 1 + 0.5f * static_cast<float>(x % 3);
            masses.push_back(TMass::Create(150 + 9.0f * x, 50 + 9.0f * y, weight, 2, 0.2f, 1));
            masses.back()->AddRef();
        }
    masses[0]->Freeze();
    masses[5]->Freeze();
    std::vector<ConstraintPtr> links;
    for (const auto& [first, second] : Cloth(6, 6)) {
        const MassPtr& a = masses[static_cast<size_t>(first)];
        const MassPtr& b = masses[static_cast<size_t>(second)];
        links.push_back(TConstraint::Create(a, b, 9, 0.7f));
        links.back()->AddRef();
    }
    std::vector<uint32_t> trace;
    for (int n = 0; n < 80; ++n) {
        if (n == 10) masses[20]->Freeze();
        if (n == 20) links[7]->m[1] = masses[30];  // holds another mass
        if (n == 30) links[12]->SubRef();          // leaves
        if (n == 35) links[12]->AddRef();          // comes back, last in the slots
        if (n == 40) {
            links.push_back(TConstraint::Create(masses[1], masses[34], 40, 1));
            links.back()->AddRef();
        }
        if (n == 50) {
            links[3]->restLength = 20;
            links[3]->stiffness = 0.2f;
        }
        if (n == 55) masses[20]->Thaw();
        if (n == 60) masses[14]->SubRef();  // held by constraints, not active
        if (n == 70) masses[14]->AddRef();
        step();
        for (const MassPtr& m : masses)
            for (const float v : {m->posX, m->posY}) trace.push_back(std::bit_cast<uint32_t>(v));
    }
    return trace;
}

TEST(RelaxOrderTest, ChangesBetweenStepsAreSeenByTheNextStep) {
    const std::vector<uint32_t> reference = ClothUnderChanges(&kinemo::testing::ReferenceUpdate);
    const uint64_t guardedStepsBefore = State().step.guardedSteps;
    const std::vector<uint32_t> actual = ClothUnderChanges(&TPhysics::Update);
    EXPECT_EQ(State().step.guardedSteps - guardedStepsBefore, 80u);
    ASSERT_EQ(actual.size(), reference.size());
    const auto at = std::mismatch(reference.begin(), reference.end(), actual.begin()).first - reference.begin();
    EXPECT_EQ(static_cast<size_t>(at), reference.size()) << "mass " << at % 72 / 2 << " after step " << at / 72 + 1;
}

}  // namespace
}  // namespace kinemo::detail
