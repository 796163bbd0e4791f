// Inside a body, the step's walk through the grid finds only the body's own masses, and it skips
// cells where it found that before until a mass comes in. A mass of another group that comes in
// between two walks, or a group that changes between steps, must still be met.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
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
        step();
        for (const MassPtr& m : scene.masses)
            for (const float v : {m->posX, m->posY}) bits.push_back(std::bit_cast<uint32_t>(v));
        while (const auto event = TColEvent::Poll()) massContacts += event->id == TColEvent::MASS_MASS;
    }
    return bits;
}

TEST(OneGroupCellsTest, MassesComingIntoABodyAreMetAsByTheReferenceStep) {
    size_t referenceContacts = 0, contacts = 0;
    const std::vector<uint32_t> reference = Trace(&testing::ReferenceUpdate, referenceContacts);
    const uint64_t denseBefore = detail::State().step.denseSteps;
    const std::vector<uint32_t> actual = Trace(&TPhysics::Update, contacts);
    EXPECT_EQ(detail::State().step.denseSteps - denseBefore, 160u);
    EXPECT_GT(referenceContacts, 100u);
    EXPECT_EQ(contacts, referenceContacts);
    ASSERT_EQ(actual.size(), reference.size());
    const size_t at = static_cast<size_t>(std::mismatch(reference.begin(), reference.end(), actual.begin()).first -
                                          reference.begin());
    EXPECT_EQ(at, reference.size()) << "differs from value " << at;
}

}  // namespace
}  // namespace kinemo
