// Inside a body, the step's walk through the grid finds only the body's own masses, and it skips
// cells where it found that before until a mass comes in; where every mass that collides is of one
// group, it walks nowhere. A mass of another group that comes in between two walks, or a group
// that changes between steps, must still be met.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/core/reference_step.h"

namespace kinemo {
namespace {

constexpr int kSide = 12;  // masses per side of the cloth

struct Scene {
    std::vector<MassPtr> masses;
    std::vector<ConstraintPtr> links;
    MassPtr blockMiddle;
};

MassPtr Active(Scene& scene, float x, float y, float radius, float group) {
    MassPtr m = TMass::Create(x, y, 1, radius, 0.3f, group);
    m->AddRef();
    scene.masses.push_back(m);
    return m;
}

void Link(Scene& scene, const MassPtr& a, const MassPtr& b) {
    ConstraintPtr c = TConstraint::Create(a, b, -1, 0.8f);
    c->AddRef();
    scene.links.push_back(std::move(c));
}

// A cloth of group 1 hung by its top corners, settling for a while; then a chain of group 2
// and loose discs fall onto it, and one of the cloth's masses changes group between steps. Apart
// from it, a frozen block of overlapping masses of one group, which never moves, until its
// middle mass takes another group and is let go.
Scene Build() {
    detail::ResetLibrary();
    TPhysics::Create(400, 400, 0.1f, 0, 4);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(64);
    Scene scene;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) Active(scene, 150 + 9.0f * x, 200 + 9.0f * y, 3, 1);
    scene.masses[0]->Freeze();
    scene.masses[kSide - 1]->Freeze();
    for (int k = 0; k < 9; ++k) Active(scene, 40 + 8.0f * (k % 3), 40 + 8.0f * (k / 3), 5, 4)->Freeze();
    scene.blockMiddle = scene.masses[scene.masses.size() - 5];
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const size_t k = static_cast<size_t>(y * kSide + x);
            if (x + 1 < kSide) Link(scene, scene.masses[k], scene.masses[k + 1]);
            if (y + 1 < kSide) Link(scene, scene.masses[k], scene.masses[k + kSide]);
        }
    }
    return scene;
}

void Drop(Scene& scene) {
    const size_t chain = scene.masses.size();
    for (int k = 0; k < 8; ++k) Active(scene, 170 + 8.0f * k, 120 + 2.0f * k, 3, 2);
    for (size_t k = chain; k + 1 < scene.masses.size(); ++k) Link(scene, scene.masses[k], scene.masses[k + 1]);
    for (int k = 0; k < 12; ++k) Active(scene, 160 + 8.0f * k, 150, 4, -1)->SetVelocity(0, 4);
}

// One step: every mass's position after it, and the contacts between masses it reported.
void StepAndRecord(int (*step)(), const Scene& scene, std::vector<uint32_t>& bits, size_t& massContacts) {
    step();
    for (const MassPtr& m : scene.masses)
        for (const float v : {m->posX, m->posY}) bits.push_back(std::bit_cast<uint32_t>(v));
    while (const auto event = TColEvent::Poll()) massContacts += event->id == TColEvent::MASS_MASS;
}

std::vector<uint32_t> Trace(int (*step)(), size_t& massContacts) {
    Scene scene = Build();
    std::vector<uint32_t> bits;
    massContacts = 0;
    for (int n = 0; n < 160; ++n) {
        if (n == 40) {
            scene.blockMiddle->colGroup = 5;
            scene.blockMiddle->frozen = 0;
        }
        if (n == 60) Drop(scene);
        if (n == 110) scene.masses[5 * kSide + 6]->colGroup = 3;
        StepAndRecord(step, scene, bits, massContacts);
    }
    return bits;
}

TEST(OneGroupCellsTest, MassesComingIntoABodyAreMetAsByTheReferenceStep) {
    size_t referenceContacts = 0, contacts = 0;
    const std::vector<uint32_t> reference = Trace(&testing::ReferenceUpdate, referenceContacts);
    const uint64_t guardedStepsBefore = detail::State().step.guardedSteps;
    const std::vector<uint32_t> actual = Trace(&TPhysics::Update, contacts);
    EXPECT_EQ(detail::State().step.guardedSteps - guardedStepsBefore, 160u);
    EXPECT_GT(referenceContacts, 100u);
    EXPECT_EQ(contacts, referenceContacts);
    ASSERT_EQ(actual.size(), reference.size());
    const size_t at = static_cast<size_t>(std::mismatch(reference.begin(), reference.end(), actual.begin()).first -
                                          reference.begin());
    EXPECT_EQ(at, reference.size()) << "differs from value " << at;
}

// Overlapping discs of group 1 among discs of group 0; before step 20 the twist changes groups.
std::vector<uint32_t> OneGroupTrace(int (*step)(), const std::vector<std::pair<int, float>>& twist,
                                    size_t& massContacts) {
    detail::ResetLibrary();
    TPhysics::Create(200, 200, 0.1f, 0, 3);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(32);
    Scene scene;
    for (int k = 0; k < 40; ++k) Active(scene, 60 + 7.0f * (k % 8), 100 + 6.0f * (k / 8), 5, k % 5 == 0 ? 0 : 1);
    std::vector<uint32_t> bits;
    massContacts = 0;
    for (int n = 0; n < 60; ++n) {
        if (n == 20)
            for (const auto& [k, group] : twist) scene.masses[static_cast<size_t>(k)]->colGroup = group;
        StepAndRecord(step, scene, bits, massContacts);
    }
    return bits;
}

TEST(OneGroupCellsTest, MassesOfOneGroupMeetNothingUntilAnotherGroupComes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::pair<int, float>> allNaN;
    for (int k = 0; k < 40; ++k)
        if (k % 5 != 0) allNaN.emplace_back(k, nan);
    const struct {
        std::string name;
        std::vector<std::pair<int, float>> twist;
        bool meet;
    } cases[] = {
        {"one group throughout", {}, false},
        {"one disc takes group 2", {{13, 2}}, true},
        {"a disc of group 0 takes group 2", {{10, 2}}, true},
        {"one disc's group becomes NaN", {{13, nan}}, true},
        {"every group 1 becomes NaN, which equals no group", allNaN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t referenceContacts = 0, contacts = 0;
        const std::vector<uint32_t> reference = OneGroupTrace(&testing::ReferenceUpdate, c.twist, referenceContacts);
        const uint64_t guardedStepsBefore = detail::State().step.guardedSteps;
        const std::vector<uint32_t> actual = OneGroupTrace(&TPhysics::Update, c.twist, contacts);
        EXPECT_EQ(detail::State().step.guardedSteps - guardedStepsBefore, 60u);
        EXPECT_EQ(referenceContacts > 0, c.meet) << referenceContacts;
        EXPECT_EQ(contacts, referenceContacts);
        EXPECT_TRUE(actual == reference);
    }
}

}  // namespace
}  // namespace kinemo
