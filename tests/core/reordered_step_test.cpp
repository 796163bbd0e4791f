// The reordered step: the same bits for any number of threads, every pair in contact met, events
// as the mode says, the same physics as the ordered step where the outcome does not depend on
// order, and the ordered step wherever code of the program's own could run.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "platform/hooks.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

class TOwnMass : public TMass {};

ObjectPtr PassHook(int, const ObjectPtr& data, const ObjectPtr&) { return data; }
int StillResponse(TZone&, TMass&, float, float, float) { return 0; }

uint64_t ReorderedSteps() {
    return detail::State().step.reorderedSteps;
}

// FNV-1a over the events of the last step: kind, the slots of the two objects, point and force.
uint64_t EventHash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t bits) {
        for (int b = 0; b < 4; ++b) {
            h ^= (bits >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (ColEventPtr e = TColEvent::Poll(); e; e = TColEvent::Poll()) {
        mix(static_cast<uint32_t>(e->id));
        mix(static_cast<uint32_t>(e->obj1 ? e->obj1->aIndex : -1));
        const auto* partner = dynamic_cast<const TMass*>(e->obj2.get());
        mix(static_cast<uint32_t>(partner ? partner->aIndex : -1));
        mix(std::bit_cast<uint32_t>(e->x));
        mix(std::bit_cast<uint32_t>(e->y));
        mix(std::bit_cast<uint32_t>(e->force));
    }
    return h;
}

class ReorderedStepTest : public ::testing::Test {
protected:
    void SetUp() override { detail::ResetLibrary(); }
    void TearDown() override {
        RemoveHook(colHookId, &PassHook);
        TColEvent::SetMode(TColEvent::MODE_UPDATE);
        TPhysics::Free();
        detail::ResetLibrary();
    }
};

struct SceneCase {
    const char* name;
    std::function<scenes::Scene()> make;
    int steps;
};

// Scenes with contacts among masses, constraints, zones and frozen masses, with the world's grid
// on and off.
std::vector<SceneCase> Scenes() {
    return {
        {"disc rain", [] { return scenes::DiscRain(1500, true); }, 100},
        {"disc rain without the world's grid", [] { return scenes::DiscRain(300, false); }, 100},
        {"cloth", [] { return scenes::Cloth(30, 20); }, 100},
        {"chains on lines", [] { return scenes::ChainsOnLines(16, 20); }, 150},
        {"linked discs",
         [] {
             auto scene = scenes::DiscRain(400, true);
             for (size_t k = 0; k + 1 < scene.masses.size(); k += 2) {
                 auto c = TConstraint::Create(scene.masses[k], scene.masses[k + 1], 0, 0.5f);
                 c->AddRef();
                 scene.constraints.push_back(c);
             }
             scene.masses[10]->Freeze();
             return scene;
         },
         100},
    };
}

TEST_F(ReorderedStepTest, AnyThreadCountGivesTheSameBits) {
    for (const SceneCase& c : Scenes()) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint64_t, uint64_t>> results;
        for (const int32_t threads : {1, 2, 3, 8}) {
            auto scene = c.make();
            TPhysics::UseReorderedStep(1);
            TPhysics::SetThreadCount(threads);
            const uint64_t before = ReorderedSteps();
            uint64_t events = 0;
            for (int n = 0; n < c.steps; ++n) {
                TPhysics::Update();
                events = events * 31 + EventHash();
            }
            EXPECT_EQ(ReorderedSteps() - before, static_cast<uint64_t>(c.steps)) << threads << " threads";
            EXPECT_STREQ(TPhysics::StepFallback(), "");
            results.emplace_back(scenes::PositionHash(), events);
            TPhysics::Free();
        }
        for (size_t k = 1; k < results.size(); ++k) {
            EXPECT_EQ(results[k].first, results[0].first) << "positions, run " << k;
            EXPECT_EQ(results[k].second, results[0].second) << "events, run " << k;
        }
    }
}

// The pairs that made MASS_MASS events in the last step, by the masses' slots, lowest first.
std::set<std::pair<int32_t, int32_t>> TouchingPairs() {
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (ColEventPtr e = TColEvent::Poll(); e; e = TColEvent::Poll()) {
        if (e->id != TColEvent::MASS_MASS) continue;
        const int32_t a = e->obj1->aIndex, b = std::dynamic_pointer_cast<TMass>(e->obj2)->aIndex;
        pairs.emplace(std::min(a, b), std::max(a, b));
    }
    return pairs;
}

// Discs that overlap their neighbours by a little, at rest without gravity: one step of one
// iteration meets exactly the pairs that overlap, found by testing every pair.
TEST_F(ReorderedStepTest, MeetsEveryPairInContactAndNoOther) {
    struct Layout {
        const char* name;
        std::vector<std::pair<float, float>> at;
        float radius;
    };
    std::vector<Layout> layouts;
    Layout lattice{"lattice across the step's cells", {}, 2};
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 9; ++y) lattice.at.emplace_back(100 + x * 3.9f, 100 + y * 3.9f);
    layouts.push_back(lattice);
    // Pairs scattered far apart, each pair overlapping, each disc touching only its partner.
    Layout scattered{"pairs scattered wide", {}, 1.5f};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(10, 5000);
    for (int k = 0; k < 300; ++k) {
        const float x = std::round(where(random) / 8) * 8, y = std::round(where(random) / 8) * 8;
        scattered.at.emplace_back(x, y);
        scattered.at.emplace_back(x + 2.5f, y + (k % 3) * 0.5f);
    }
    std::sort(scattered.at.begin(), scattered.at.end());
    scattered.at.erase(std::unique(scattered.at.begin(), scattered.at.end()), scattered.at.end());
    layouts.push_back(scattered);

    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        for (const int32_t gridOn : {0, 1}) {
            TPhysics::Create(6000, 6000, 0, 0, 1);
            TPhysics::UseShiftedGrid(gridOn);
            TPhysics::UseReorderedStep(1);
            TPhysics::SetThreadCount(2);
            std::vector<MassPtr> masses;
            for (auto [x, y] : layout.at) {
                masses.push_back(TMass::Create(x, y, 1, layout.radius, 0, -1));
                masses.back()->AddRef();
            }
            std::set<std::pair<int32_t, int32_t>> expected;
            for (size_t a = 0; a < masses.size(); ++a)
                for (size_t b = a + 1; b < masses.size(); ++b) {
                    const float dx = masses[a]->posX - masses[b]->posX, dy = masses[a]->posY - masses[b]->posY;
                    if (std::sqrt(dx * dx + dy * dy) < 2 * layout.radius)
                        expected.emplace(masses[a]->aIndex, masses[b]->aIndex);
                }
            ASSERT_GT(expected.size(), 50u);
            TPhysics::Update();
            EXPECT_STREQ(TPhysics::StepFallback(), "");
            EXPECT_EQ(TouchingPairs(), expected) << "world's grid " << gridOn;
            TPhysics::Free();
        }
    }
}

// Two discs overlapping on a floor, three iterations: one record per pair, its force summed over
// the iterations (or the last one's, when replacing), none when discarding.
TEST_F(ReorderedStepTest, EventsFollowTheMode) {
    for (const int32_t mode : {TColEvent::MODE_UPDATE, TColEvent::MODE_REPLACE, TColEvent::MODE_DISCARD}) {
        SCOPED_TRACE(mode);
        TColEvent::SetMode(mode);
        TPhysics::Create(200, 200, 0, 0, 3);
        TPhysics::UseReorderedStep(1);
        TPhysics::SetThreadCount(3);
        auto a = TMass::Create(100, 195, 1, 5, 0, -1);
        auto b = TMass::Create(108, 195, 1, 5, 0, -1);
        a->AddRef();
        b->AddRef();
        TPhysics::Update();
        int pairs = 0, floor = 0;
        float force = 0;
        for (ColEventPtr e = TColEvent::Poll(); e; e = TColEvent::Poll()) {
            if (e->id == TColEvent::MASS_MASS) {
                ++pairs;
                force = e->force;
            }
            if (e->id == TColEvent::MASS_BOUNDS) ++floor;
        }
        if (mode == TColEvent::MODE_DISCARD) {
            EXPECT_EQ(pairs + floor, 0);
        } else {
            EXPECT_EQ(pairs, 1);
            EXPECT_EQ(floor, 0);  // resting exactly on it is no contact
            // The first iteration takes the whole overlap of 2 away; later ones find none.
            EXPECT_FLOAT_EQ(force, 2.0f);
        }
        TPhysics::Free();
    }
}

// Masses nowhere near a number, far away, or of no size must not stop the others meeting.
TEST_F(ReorderedStepTest, StrangeMassesLeaveTheOthersAlone) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Strange {
        const char* name;
        float x, y, radius;
    };
    for (const Strange& s : std::vector<Strange>{{"not a number", nan, nan, 2},
                                                  {"infinitely far", inf, -inf, 2},
                                                  {"very far", 3e37f, -3e37f, 2},
                                                  {"radius not a number", 50, 50, nan},
                                                  {"infinite radius", 50, 50, inf},
                                                  {"huge radius", 50, 50, 1e30f},
                                                  {"negative radius", 50, 50, -5}}) {
        SCOPED_TRACE(s.name);
        TPhysics::Create(400, 400, 0, 0, 2);
        TPhysics::UseReorderedStep(1);
        TPhysics::SetThreadCount(2);
        auto strange = TMass::Create(s.x, s.y, 1, s.radius, 0, -1);
        strange->AddRef();
        auto a = TMass::Create(200, 200, 1, 2, 0, -1);
        auto b = TMass::Create(203, 200, 1, 2, 0, -1);
        a->AddRef();
        b->AddRef();
        for (int n = 0; n < 3; ++n) TPhysics::Update();
        EXPECT_STREQ(TPhysics::StepFallback(), "");
        EXPECT_TRUE(std::isfinite(a->posX) && std::isfinite(b->posX));
        EXPECT_GE(b->posX - a->posX, 3.0f) << "the two discs were pushed apart";
        TPhysics::Free();
    }
}

TEST_F(ReorderedStepTest, CodeOfTheProgramsOwnKeepsTheOrderAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(scenes::Scene&)> add;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a collision hook", [](scenes::Scene&) { AddHook(colHookId, &PassHook); }, "a collision hook is registered"},
        {"a mass of its own class",
         [](scenes::Scene& scene) {
             auto own = std::make_shared<TOwnMass>();
             own->AddRef();
             scene.masses.push_back(own);
         },
         "a mass of a class of its own"},
        {"a zone response of its own",
         [](scenes::Scene& scene) {
             auto zone = TZone::Create({0, 100, 300, 100}, TZone::LINE, 0, -1, 2);
             zone->Activate();
             zone->OverrideCollision(&StillResponse);
             scene.zones.push_back(zone);
         },
         "a zone with a response of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = scenes::DiscRain(50, true);
        c.add(scene);
        TPhysics::UseReorderedStep(1);
        TPhysics::SetThreadCount(2);
        const uint64_t before = ReorderedSteps();
        TPhysics::Update();
        EXPECT_STREQ(TPhysics::StepFallback(), c.reason);
        EXPECT_EQ(ReorderedSteps(), before);
        // Without reordering there is nothing to fall back from.
        TPhysics::UseReorderedStep(0);
        TPhysics::Update();
        EXPECT_STREQ(TPhysics::StepFallback(), "");
        RemoveHook(colHookId, &PassHook);
        TPhysics::Free();
    }
}

// Constraints taken out, added or changed between steps are relaxed as they now are: the
// colouring kept from the steps before is made anew (and, in the test build, checked).
TEST_F(ReorderedStepTest, ConstraintsChangedBetweenStepsAreRelaxedAsTheyNowAre) {
    auto scene = scenes::Chain(12);
    TPhysics::UseReorderedStep(1);
    TPhysics::SetThreadCount(2);
    for (int n = 0; n < 200; ++n) TPhysics::Update();
    const MassPtr& end = scene.masses.back();
    EXPECT_LT(end->posY, 100 + 12 * 10.0f) << "the chain hangs from its pivot";
    // The link to the pivot goes, and a new one ties the chain's end to its second mass.
    scene.constraints.front()->SubRef();
    auto loop = TConstraint::Create(scene.masses[1], end, 5, 1);
    loop->AddRef();
    for (int n = 0; n < 200; ++n) TPhysics::Update();
    EXPECT_STREQ(TPhysics::StepFallback(), "");
    EXPECT_GT(scene.masses[1]->posY, 600.0f) << "loose from the pivot, the chain falls";
    const float dx = scene.masses[1]->posX - end->posX, dy = scene.masses[1]->posY - end->posY;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 5.0f, 1.0f) << "the new link holds";
}

// An end set where the step cannot see it (through a MassPtr& to the constraint's end) leaves
// the step relaxing the masses it placed until an end is next set in the open: stale, but never
// a mass that is gone. Then the old mass goes.
TEST_F(ReorderedStepTest, AnEndSetUnseenNeverLeavesTheStepAMassThatIsGone) {
    TPhysics::Create(400, 400, 0.1f, 0, 2);
    TPhysics::UseReorderedStep(1);
    auto pivot = TMass::Create(200, 100, 1, 2, 0, 1);
    pivot->AddRef();
    pivot->Freeze();
    std::weak_ptr<TMass> old;
    ConstraintPtr link;
    {
        auto hanging = TMass::Create(200, 150, 1, 2, 0, 1);
        old = hanging;
        link = TConstraint::Create(pivot, hanging, 0, 1);
        link->AddRef();
        // Inactive, held by the link alone: the step places it after the active masses.
        hanging->SubRef();
    }
    for (int n = 0; n < 10; ++n) TPhysics::Update();
    MassPtr& unseen = link->m[1];
    unseen = TMass::Create(300, 150, 1, 2, 0, 1);
    for (int n = 0; n < 10; ++n) TPhysics::Update();
    EXPECT_FALSE(old.expired()) << "the step still holds the mass it placed";
    link->m[1] = MassPtr(unseen);  // set in the open
    TPhysics::Update();
    EXPECT_TRUE(old.expired());
    EXPECT_NEAR(std::hypot(link->m[1]->posX - 200, link->m[1]->posY - 100), 50.0f, 1.0f) << "the new end is held";
    EXPECT_STREQ(TPhysics::StepFallback(), "");
}

// Masses taken out after a step, whose last holders are that step's events, go when the next
// step lets go of the events, on the calling thread, while the other records are recycled side by
// side.
TEST_F(ReorderedStepTest, MassesHeldOnlyByLastStepsEventsGoWithThem) {
    auto scene = scenes::DiscRain(1500, true);
    TPhysics::UseReorderedStep(1);
    TPhysics::SetThreadCount(3);
    for (int n = 0; n < 60; ++n) TPhysics::Update();
    std::vector<std::weak_ptr<TMass>> gone;
    std::vector<MassPtr> kept;
    for (size_t k = 0; k < scene.masses.size(); ++k) {
        if (k % 2) {
            scene.masses[k]->SubRef();
            gone.push_back(scene.masses[k]);
        } else {
            kept.push_back(scene.masses[k]);
        }
    }
    scene.masses.clear();
    const auto alive = [&] { return std::count_if(gone.begin(), gone.end(), [](auto& m) { return !m.expired(); }); };
    ASSERT_GT(alive(), 100) << "the last step's events hold many of the masses taken out";
    TPhysics::Update();
    EXPECT_STREQ(TPhysics::StepFallback(), "");
    EXPECT_EQ(alive(), 0);
    for (int n = 0; n < 20; ++n) TPhysics::Update();
    EXPECT_EQ(massRegistry.highWater - massRegistry.freeCount, static_cast<int32_t>(kept.size()));
}

// --- the same physics where the outcome does not depend on the order ----------------------------

// Runs the scene `steps` steps in the ordered and then in the reordered step (two threads) and
// gives `measure` of each.
template <class Make, class Measure>
std::pair<float, float> BothWays(Make make, int steps, Measure measure) {
    float results[2];
    for (int reordered = 0; reordered < 2; ++reordered) {
        auto scene = make();
        TPhysics::UseReorderedStep(reordered);
        TPhysics::SetThreadCount(2);
        for (int n = 0; n < steps; ++n) TPhysics::Update();
        results[reordered] = measure(scene);
        TPhysics::Free();
    }
    return {results[0], results[1]};
}

// After every step the world's grid lists hold each active mass in the cell of its position, in
// slot order, with the counts binning would give: also when the program moves a mass by hand,
// changes a group, or takes a mass out between steps, and whether few masses moved or many.
TEST_F(ReorderedStepTest, GridListsAreWhatBinningInSlotOrderGives) {
    auto scene = scenes::DiscRain(600, true);
    TPhysics::UseReorderedStep(1);
    TPhysics::SetThreadCount(2);
    TPhysics& w = *scene.world;
    for (int n = 0; n < 160; ++n) {
        if (n == 100) scene.masses[5]->posX += 40;  // into another cell
        if (n == 110) scene.masses[7]->colGroup = 3;
        if (n == 120) scene.masses[9]->SubRef();
        if (n == 130) scene.masses[9]->AddRef();
        TPhysics::Update();
        std::vector<std::vector<const TMass*>> expected(w.shiftgrid.size());
        for (const MassPtr& m : scene.masses) {
            if (m->aIndex < 0) continue;
            int32_t gx = std::clamp(static_cast<int32_t>(m->posX * w.ratiox), 0, w.gridsize - 1);
            int32_t gy = std::clamp(static_cast<int32_t>(m->posY * w.ratioy), 0, w.gridsize - 1);
            expected[static_cast<size_t>(gx) * TPhysics::MAX_GRID + static_cast<size_t>(gy)].push_back(m.get());
        }
        for (auto& list : expected)
            std::sort(list.begin(), list.end(), [](const TMass* a, const TMass* b) { return a->aIndex < b->aIndex; });
        for (size_t c = 0; c < w.shiftgrid.size(); ++c) {
            const GridCell& cell = w.shiftgrid[c];
            std::vector<const TMass*> listed;
            int32_t sameGroup = 0;
            for (const TMass* m = cell.head; m && listed.size() <= expected[c].size(); m = m->internal.gridNext) {
                listed.push_back(m);
                sameGroup += m->colGroup == cell.group;
            }
            ASSERT_EQ(listed, expected[c]) << "step " << n << ", cell " << c;
            ASSERT_EQ(cell.count, static_cast<int32_t>(listed.size())) << "step " << n << ", cell " << c;
            ASSERT_EQ(cell.sameGroup, sameGroup) << "step " << n << ", cell " << c;
            ASSERT_EQ(cell.tail, listed.empty() ? nullptr : listed.back()) << "step " << n << ", cell " << c;
        }
    }
    EXPECT_STREQ(TPhysics::StepFallback(), "");
}

// Without the world's grid the ordered step, like the reordered one, meets each pair once per
// iteration (through the grid it meets a pair from both sides): the same stiffness of contact.
TEST_F(ReorderedStepTest, DiscPileRestsAtTheSameHeight) {
    const auto [ordered, reordered] = BothWays([] { return scenes::DiscRain(400, false); }, 500, [](scenes::Scene& s) {
        float sum = 0;
        for (const MassPtr& m : s.masses) sum += m->posY;
        return sum / static_cast<float>(s.masses.size());
    });
    // The box is 150 units high and the heap about 20; its mean height agrees within a unit.
    EXPECT_NEAR(reordered, ordered, 1.0f);
}

TEST_F(ReorderedStepTest, ClothSagsAsFar) {
    const auto [ordered, reordered] = BothWays([] { return scenes::Cloth(30, 30); }, 500, [](scenes::Scene& s) {
        float lowest = -INFINITY;
        for (const MassPtr& m : s.masses) lowest = std::max(lowest, m->posY);
        return lowest;
    });
    EXPECT_GT(ordered, 50 + 290.0f) << "the cloth stretches under its weight";
    EXPECT_NEAR(reordered, ordered, 0.02f * (ordered - 50));
}

TEST_F(ReorderedStepTest, ChainSwingsWithTheSamePeriod) {
    // The step at which the chain's free end first swings under its pivot, from lying level.
    const auto [ordered, reordered] = BothWays([] { return scenes::Chain(12); }, 1, [](scenes::Scene& s) {
        const MassPtr& end = s.masses.back();
        for (int n = 1; n < 2000; ++n) {
            if (end->posX < s.masses.front()->posX) return static_cast<float>(n);
            TPhysics::Update();
        }
        return 0.0f;
    });
    EXPECT_GT(ordered, 20.0f);
    EXPECT_NEAR(reordered, ordered, 0.05f * ordered);
}

}  // namespace
}  // namespace kinemo
