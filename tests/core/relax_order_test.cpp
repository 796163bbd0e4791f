// The order the step relaxes constraints in: every mass must see the relaxations that move it in
// slot order (then every position comes out as before), while relaxations that share no moved
// mass are brought together.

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
    std::vector<int32_t> frozen;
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
        {"cloth", 36, {0, 5}, Cloth(6, 6), true},
        {"chains side by side", 20, {0}, Chains(4, 4), true},
        {"one chain", 9, {}, Chains(1, 8), false},
        {"spokes of a frozen hub", 7, {0}, {{0, 1}, {2, 0}, {0, 3}, {4, 0}, {0, 5}, {6, 0}}, false},
        {"spokes of a free hub", 7, {}, {{0, 1}, {2, 0}, {0, 3}, {4, 0}, {0, 5}, {6, 0}}, false},
        {"twice the same pair, one mass with itself, two frozen",
         6,
         {4, 5},
         {{0, 1}, {2, 3}, {0, 1}, {2, 2}, {4, 5}, {3, 1}, {5, 0}},
         true},
    };
}

TEST(RelaxOrderTest, KeepsTheOrderOfEveryMovedMassAndBringsIndependentOnesTogether) {
    for (const OrderCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        std::vector<CopyMass> masses(static_cast<size_t>(test.masses), CopyMass{});
        for (const int32_t k : test.frozen) masses[static_cast<size_t>(k)].frozen = 1;
        std::vector<CopyConstraint> constraints;
        for (size_t k = 0; k < test.pairs.size(); ++k)
            // The rest length names the constraint's slot.
            constraints.push_back({test.pairs[k].first, test.pairs[k].second, static_cast<float>(k), 1, {0.5f, 0.5f}});
        RelaxOrderBuffers buffers;
        std::vector<CopyConstraint> ordered = constraints;
        OrderByLevel(ordered, masses, buffers);

        ASSERT_EQ(ordered.size(), constraints.size());
        std::vector<bool> seen(constraints.size(), false);
        std::vector<float> lastOfMass(masses.size(), -1);
        bool moved = false;
        for (size_t k = 0; k < ordered.size(); ++k) {
            const CopyConstraint& c = ordered[k];
            const size_t slot = static_cast<size_t>(c.restLength);
            ASSERT_LT(slot, constraints.size());
            EXPECT_FALSE(seen[slot]) << "constraint " << slot << " twice";
            seen[slot] = true;
            EXPECT_EQ(c.first, constraints[slot].first);
            EXPECT_EQ(c.second, constraints[slot].second);
            moved = moved || slot != k;
            // Every relaxation reads both masses: it must come after all earlier ones that move
            // either, and before all later ones.
            for (const int32_t m : {c.first, c.second})
                EXPECT_LT(lastOfMass[static_cast<size_t>(m)], c.restLength) << "mass " << m << " at " << k;
            for (const int32_t m : {c.first, c.second})
                if (!masses[static_cast<size_t>(m)].frozen) lastOfMass[static_cast<size_t>(m)] = c.restLength;
        }
        EXPECT_EQ(moved, test.reorders);
    }
}

TEST(RelaxOrderTest, NeighboursInTheOrderOfAClothSeldomShareAMass) {
    std::vector<CopyMass> masses(100 * 100, CopyMass{});
    std::vector<CopyConstraint> constraints;
    for (const auto& [first, second] : Cloth(100, 100)) constraints.push_back({first, second, 0, 1, {0.5f, 0.5f}});
    const auto sharingNeighbours = [&] {
        size_t sharing = 0;
        for (size_t k = 1; k < constraints.size(); ++k) {
            const CopyConstraint &a = constraints[k - 1], &c = constraints[k];
            sharing += a.first == c.first || a.first == c.second || a.second == c.first || a.second == c.second;
        }
        return sharing;
    };
    // In slot order, a mass's constraint to the right and the one below it come one after the
    // other; each waits for the one before.
    EXPECT_GT(sharingNeighbours(), constraints.size() / 3);
    RelaxOrderBuffers buffers;
    OrderByLevel(constraints, masses, buffers);
    EXPECT_LT(sharingNeighbours(), constraints.size() / 100);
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
    const uint64_t copyStepsBefore = State().step.copySteps;
    const std::vector<uint32_t> actual = ClothUnderChanges(&TPhysics::Update);
    EXPECT_EQ(State().step.copySteps - copyStepsBefore, 80u);
    ASSERT_EQ(actual.size(), reference.size());
    const auto at = std::mismatch(reference.begin(), reference.end(), actual.begin()).first - reference.begin();
    EXPECT_EQ(static_cast<size_t>(at), reference.size()) << "mass " << at % 72 / 2 << " after step " << at / 72 + 1;
}

}  // namespace
}  // namespace kinemo::detail
