#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/support/approx.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

class StepTest : public ::testing::Test {
protected:
    void SetUp() override {
        detail::ResetLibrary();
        TPhysics::Create(800, 600, 0.1f, 0, 2);
    }
    MassPtr Active(float x, float y, float radius, int32_t group) {
        auto m = TMass::Create(x, y, 1, radius, 0, group);
        m->AddRef();
        return m;
    }
};

TEST_F(StepTest, FreeFallFollowsTheVerletClosedForm) {
    auto m = Active(400, 10, 1, 1);
    for (int n = 1; n <= 30; ++n) {
        TPhysics::Update();
        // From rest, y(n) = y0 + g n (n + 1) / 2.
        EXPECT_NEAR(m->posY, 10 + 0.1 * n * (n + 1) / 2, 1e-3) << n;
    }
    EXPECT_NEAR(m->GetVY(), 3.0, 1e-3);
}

TEST_F(StepTest, FrozenMassesStayPut) {
    auto m = Active(400, 10, 1, 1);
    m->Freeze();
    TPhysics::Update();
    EXPECT_XY(m, 400, 10);
}

TEST_F(StepTest, BoundsFrictionSlowsOrStopsSliding) {
    const struct {
        float worldFriction, speedAfter;
    } cases[] = {{1.0f, 0.0f}, {0.2f, 0.2f}};
    for (auto c : cases) {
        TPhysics::Create(800, 600, 0, 0, 1);
        TPhysics::SetFriction(c.worldFriction);
        // Radius 1 resting one unit deep in the floor: depth 1, f = (0 + world) / 2.
        auto m = Active(100, 600, 1, 1);
        m->SetVelocity(0.3f, 0);
        TPhysics::Update();
        EXPECT_NEAR_F(m->posY, 599);
        EXPECT_NEAR_F(m->GetVX(), c.speedAfter);
    }
}

TEST_F(StepTest, BoundsHoldEveryGroupButIterationsZeroSkipsThem) {
    auto ghost = Active(400, 599.5f, 1, 0);
    ghost->SetVelocity(0, 2);
    TPhysics::Update();
    EXPECT_NEAR_F(ghost->posY, 599);

    TPhysics::SetIterations(0);
    auto faller = Active(300, 599.5f, 1, 1);
    faller->SetVelocity(0, 2);
    TPhysics::Update();
    EXPECT_GT(faller->posY, 600);
}

TEST_F(StepTest, GroupRulesDecideWhoTouches) {
    TPhysics::SetGravity(0, 0);
    const struct {
        int32_t g1, g2;
        bool touch;
    } cases[] = {{1, 2, true}, {1, 1, false}, {0, 2, false}, {3, 0, false}, {-5, 5, true}};
    for (bool grid : {false, true}) {
        TPhysics::UseShiftedGrid(grid);
        for (auto c : cases) {
            auto a = Active(100, 100, 5, c.g1);
            auto b = Active(108, 100, 5, c.g2);
            TPhysics::Update();
            EXPECT_EQ(a->posX < 100, c.touch) << c.g1 << " " << c.g2 << " grid " << grid;
            a->SubRef();
            b->SubRef();
        }
    }
}

TEST_F(StepTest, GridFindsTheSamePairsAsTheFullSearch) {
    TPhysics::SetGravity(0, 0);
    auto a = Active(99, 100, 5, 1);  // on both sides of a cell border (cells are 100 wide)
    auto b = Active(106, 100, 5, 2);
    TPhysics::UseShiftedGrid(1);
    TPhysics::Update();
    EXPECT_LT(a->posX, 99);
    EXPECT_GT(b->posX, 106);
    EXPECT_NE(TColEvent::Seek(a, b), nullptr);
}

TEST_F(StepTest, ChainAndClothHoldTheirShape) {
    auto chain = scenes::Chain(12);
    for (int n = 0; n < 600; ++n) TPhysics::Update();
    for (auto& c : chain.constraints) EXPECT_NEAR(c->GetStress(), 1.0, 0.02);
    // The chain swung down and hangs below its pinned end.
    EXPECT_GT(chain.masses.back()->posY, 150);
    EXPECT_NEAR(chain.masses.front()->posY, 100, 1e-6);

    // A cloth hanging from two corners stretches most near them, but keeps its shape.
    auto cloth = scenes::Cloth(12, 12);
    for (int n = 0; n < 300; ++n) TPhysics::Update();
    double sum = 0;
    for (auto& c : cloth.constraints) {
        EXPECT_NEAR(c->GetStress(), 1.0, 0.2);
        sum += c->GetStress();
    }
    EXPECT_NEAR(sum / static_cast<double>(cloth.constraints.size()), 1.0, 0.03);
}

// A hook that cuts every constraint the first time a mass touches the bounds.
std::vector<ConstraintPtr>* cutList = nullptr;
ObjectPtr CutOnBounds(int, const ObjectPtr& data, const ObjectPtr&) {
    auto e = std::static_pointer_cast<TColEvent>(data);
    if (cutList && e->GetID() == TColEvent::MASS_BOUNDS) {
        for (auto& c : *cutList) c->SubRef();
        cutList->clear();  // the hook drops the last references while the step runs
        cutList = nullptr;
    }
    return data;
}

TEST_F(StepTest, HookMayRemoveConstraintsAndMassesDuringAStep) {
    std::vector<ConstraintPtr> links;
    {
        auto chain = scenes::Chain(20);
        chain.masses.front()->Thaw();
        for (auto& m : chain.masses) m->Translate(-480, 790);  // near the floor and the left wall
        links = chain.constraints;
    }
    cutList = &links;
    AddHook(colHookId, &CutOnBounds);
    for (int n = 0; n < 100; ++n) TPhysics::Update();
    RemoveHook(colHookId, &CutOnBounds);
    EXPECT_EQ(cutList, nullptr);
    EXPECT_EQ(constraintRegistry.highWater, 0);
    EXPECT_EQ(massRegistry.highWater, 0);
}

// Contacts seen from the side of `walker`, and the mass to take out of the world when met.
struct GridWalkProbe {
    TMass* walker = nullptr;
    MassPtr dropOnContact;
    std::vector<TMass*> met;
} probe;

ObjectPtr DropTheMassJustMet(int, const ObjectPtr& data, const ObjectPtr&) {
    auto* event = dynamic_cast<TColEvent*>(data.get());
    if (!event || event->GetID() != TColEvent::MASS_MASS || event->GetMass1().get() != probe.walker) return data;
    const MassPtr partner = event->GetMass2();
    probe.met.push_back(partner.get());
    if (partner == probe.dropOnContact) partner->SubRef();
    return data;
}

TEST_F(StepTest, AHookThatTakesOutTheMassJustMetDoesNotEndTheCellsWalk) {
    TPhysics::SetGridSize(8);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetIterations(1);
    TPhysics::SetGravity(0, 0);
    // Three overlapping masses in one cell, binned in slot order: the first meets the other two.
    auto walker = Active(100, 100, 5, 1);
    auto dropped = Active(104, 100, 5, 2);
    auto after = Active(100, 104, 5, 3);
    probe = {walker.get(), dropped, {}};
    AddHook(colHookId, &DropTheMassJustMet);
    TPhysics::Update();
    RemoveHook(colHookId, &DropTheMassJustMet);
    EXPECT_EQ(probe.met, (std::vector<TMass*>{dropped.get(), after.get()}));
    EXPECT_EQ(dropped->aIndex, -1);
    probe = {};
}

ObjectPtr RetireWorld(int, const ObjectPtr& data, const ObjectPtr&) {
    TPhysics::Free();
    return data;
}

TEST_F(StepTest, HookMayEvenRetireTheWorld) {
    auto scene = scenes::DiscRain(50, true);
    for (int n = 0; n < 50; ++n) TPhysics::Update();
    AddHook(colHookId, &RetireWorld);
    TPhysics::Update();
    RemoveHook(colHookId, &RetireWorld);
    EXPECT_EQ(currentWorld, nullptr);
}

TEST_F(StepTest, ManyStepsGiveTheStoredResult) {
    auto run = [] {
        auto scene = scenes::DiscRain(200, true);
        for (size_t k = 0; k + 1 < scene.masses.size(); k += 2) {
            auto c = TConstraint::Create(scene.masses[k], scene.masses[k + 1], 0, 0.5f);
            c->AddRef();
            scene.constraints.push_back(c);
        }
        for (int n = 0; n < 1000; ++n) TPhysics::Update();
        return scenes::PositionHash();
    };
    // Any change of results shows here; update the value only for a change made on purpose.
    const uint64_t hash = run();
    EXPECT_EQ(hash, 0x13b61fd075c59283ull) << std::hex << hash;
}

}  // namespace
}  // namespace kinemo
