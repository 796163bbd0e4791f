// When a step keeps answers from one step to the next (no code outside the library can run
// during it) and when it checks everything after every contact. That both give the same results
// is the reference test's part; here, that any code outside the library that could run during a
// step is noticed, and what the guarded step leaves in the grid.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "platform/hooks.h"

namespace kinemo {
namespace {

class TOwnMass : public TMass {};
class TOwnConstraint : public TConstraint {};
class TOwnZone : public TZone {};

ObjectPtr PassHook(int, const ObjectPtr& data, const ObjectPtr&) { return data; }
int StillResponse(TZone&, TMass&, float, float, float) { return 0; }
// Steps again from inside the step, once.
int SteppingResponse(TZone&, TMass&, float, float, float) {
    static bool inside = false;
    if (!inside) {
        inside = true;
        TPhysics::Update();
        inside = false;
    }
    return 0;
}

class GuardedStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        detail::ResetLibrary();
        TPhysics::Create(400, 300, 0.1f, 0, 2);
        TPhysics::UseShiftedGrid(1);
        TPhysics::SetGridSize(32);
        // A little heap of plain discs, two of them linked, over a line.
        masses.clear();
        for (int k = 0; k < 6; ++k) masses.push_back(Active(TMass::Create(100 + 5.0f * k, 100, 1, 3, 0.2f, -1)));
        link = TConstraint::Create(masses[0], masses[1], 6, 0.5f);
        link->AddRef();
        line = TZone::Create({50, 150, 250, 160}, TZone::LINE, 0.3f, 2, 4);
    }
    void TearDown() override {
        RemoveHook(colHookId, &PassHook);
        kept.clear();
    }

    static MassPtr Active(MassPtr m) {
        m->AddRef();
        return m;
    }

    // Whether one step was guarded: no outside code could run during it.
    static bool StepWasGuarded() {
        const uint64_t before = detail::State().step.guardedSteps;
        TPhysics::Update();
        return detail::State().step.guardedSteps != before;
    }
    // What outside code could run during the last step.
    static detail::OutsideCode LastOutsideCode() { return detail::State().step.lastOutsideCode; }

public:  // for the table of cases
    std::vector<MassPtr> masses;
    ConstraintPtr link;
    ZonePtr line;
    MassPtr stray;
    std::vector<ConstraintPtr> kept;
};

TEST_F(GuardedStepTest, EveryWayOutsideCodeMayRunIsNoticed) {
    using enum detail::OutsideCode;
    const struct {
        std::string what;
        std::function<void(GuardedStepTest&)> change;
        detail::OutsideCode outside;
    } cases[] = {
        {"plain elements", [](GuardedStepTest&) {}, None},
        {"a collision hook", [](GuardedStepTest&) { AddHook(colHookId, &PassHook); }, CollisionHook},
        {"a mass of a class of its own", [](GuardedStepTest&) { Active(std::make_shared<TOwnMass>()); }, MassOfItsOwnClass},
        {"a constraint of a class of its own",
         [](GuardedStepTest& t) {
             auto c = std::make_shared<TOwnConstraint>();
             c->m = {t.masses[2], t.masses[3]};
             c->AddRef();
         },
         ConstraintOfItsOwnClass},
        // Relaxing it calls nothing of its own: the step moves it as any mass.
        {"an inactive mass of a class of its own held by a constraint",
         [](GuardedStepTest& t) {
             auto own = std::make_shared<TOwnMass>();
             t.link->m[1] = own;
         },
         None},
        {"a mass of a class of its own let go again",
         [](GuardedStepTest&) {
             auto own = std::make_shared<TOwnMass>();
             own->AddRef();
             own->SubRef();
         },
         None},
        {"a zone of a class of its own", [](GuardedStepTest&) { std::make_shared<TOwnZone>()->Activate(); }, ZoneOfItsOwnClass},
        {"a zone with its own response", [](GuardedStepTest& t) { t.line->OverrideCollision(&StillResponse); },
         ZoneResponseOfItsOwn},
        {"a zone's default response restored",
         [](GuardedStepTest& t) {
             t.line->OverrideCollision(&StillResponse);
             t.line->OverrideCollision(nullptr);
         },
         None},
        {"a constraint on a mass let go", [](GuardedStepTest& t) { t.masses[1]->SubRef(); }, None},
        {"constraints on 65 masses let go",
         [](GuardedStepTest& t) {
             for (int k = 0; k < 65; ++k) {
                 auto a = TMass::Create(20, 20, 1, 1, 0, 9), b = TMass::Create(30, 20, 1, 1, 0, 9);
                 auto c = TConstraint::Create(a, b, 10, 1);
                 c->AddRef();
                 a->SubRef();
                 b->SubRef();
                 t.kept.push_back(c);
             }
         },
         None},
        {"an inactive mass put into the grid",
         [](GuardedStepTest& t) {
             t.stray = TMass::Create(10, 10, 1, 2, 0, 5);
             t.stray->AddToGrid();
         },
         MassBinnedByHand},
        {"a grid without cells", [](GuardedStepTest&) { currentWorld->gridsize = 0; }, NoGridCells},
        {"a step from inside a step", [](GuardedStepTest& t) { t.line->OverrideCollision(&SteppingResponse); },
         NestedStep},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        c.change(*this);
        if (c.outside == NestedStep) {
            for (int k = 0; k < 200 && LastOutsideCode() != NestedStep; ++k) TPhysics::Update();  // until a mass meets the line
            EXPECT_EQ(LastOutsideCode(), NestedStep) << c.what;
            continue;
        }
        EXPECT_EQ(StepWasGuarded(), c.outside == None) << c.what;
        EXPECT_EQ(LastOutsideCode(), c.outside) << c.what << ": " << detail::Describe(LastOutsideCode());
    }
}

TEST_F(GuardedStepTest, AnInactiveMassBinnedByHandIsStillMet) {
    // The walk through the grid meets whatever is binned there, and nothing holds the stray mass
    // for the records, so this step checks everything as it goes and pushes the stray mass.
    auto stray = TMass::Create(masses[5]->posX + 4, 100, 1, 3, 0, 7);
    stray->AddToGrid();
    EXPECT_FALSE(StepWasGuarded());
    EXPECT_NE(stray->posX, masses[5]->posX + 4);
    // Once it has left the grid, steps are guarded again.
    stray->RemoveFromGrid();
    EXPECT_TRUE(StepWasGuarded());
}

TEST_F(GuardedStepTest, TheGridListsHoldEveryActiveMassWithItsCellsCounts) {
    // Every active mass binned, each list linked both ways and ending at its cell's tail, with the
    // cell's counts of its masses and of the group of the first.
    masses[2]->SetColGroup(7);  // a group changed between steps is counted anew
    for (int n = 0; n < 20; ++n) ASSERT_TRUE(StepWasGuarded());
    TPhysics& w = *currentWorld;
    size_t binned = 0;
    for (int32_t x = 0; x < TPhysics::MAX_GRID; ++x) {
        for (int32_t y = 0; y < TPhysics::MAX_GRID; ++y) {
            GridCell& cell = w.Cell(x, y);
            TMass* prev = nullptr;
            int32_t count = 0, sameGroup = 0;
            for (TMass* m = cell.head; m; m = m->internal.gridNext) {
                EXPECT_EQ(m->gridlink, &cell);
                EXPECT_EQ(m->internal.gridPrev, prev);
                EXPECT_EQ(m->gridx, x);
                EXPECT_EQ(m->gridy, y);
                prev = m;
                ++binned;
                ++count;
                sameGroup += m->colGroup == cell.group;
            }
            EXPECT_EQ(cell.tail, prev);
            EXPECT_EQ(cell.count, count);
            EXPECT_EQ(cell.sameGroup, sameGroup);
        }
    }
    EXPECT_EQ(binned, masses.size());
}

// The grid lists as slots, cell by cell.
std::vector<std::vector<int32_t>> ListsBySlot() {
    std::vector<std::vector<int32_t>> lists;
    for (const GridCell& cell : currentWorld->shiftgrid) {
        lists.emplace_back();
        for (const TMass* m = cell.head; m; m = m->internal.gridNext) lists.back().push_back(m->aIndex);
    }
    return lists;
}

// A guarded step that walks nothing leaves the lists as the step that checks everything does:
// a swinging chain of one group (no cells kept, the lists made at the end), with a mass of group
// 0 (cells kept), and with a mass of another group that comes to meet the chain after a few
// steps (the guess of no walks turns out wrong).
TEST_F(GuardedStepTest, WithoutWalksTheListsComeOutAsChecking) {
    struct Case {
        const char* name;
        std::function<void(std::vector<MassPtr>&)> change;
    };
    const std::vector<Case> cases = {
        {"one group", [](std::vector<MassPtr>&) {}},
        {"a mass of group 0", [](std::vector<MassPtr>& chain) { chain[3]->colGroup = 0; }},
        {"another group from step 5", [](std::vector<MassPtr>&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::vector<int32_t>>> runs;
        for (const bool checking : {false, true}) {
            TPhysics::Free();
            TPhysics::Create(400, 300, 0.1f, 0, 3);
            TPhysics::UseShiftedGrid(1);
            TPhysics::SetGridSize(40);
            std::vector<MassPtr> chain;
            for (int k = 0; k < 12; ++k) chain.push_back(Active(TMass::Create(100 + 12.0f * k, 60, 1, 3, 0.2f, 5)));
            chain[0]->Freeze();
            std::vector<ConstraintPtr> links;
            for (int k = 0; k + 1 < 12; ++k) {
                links.push_back(TConstraint::Create(chain[k], chain[k + 1], 12, 0.8f));
                links.back()->AddRef();
            }
            c.change(chain);
            if (checking) AddHook(colHookId, &PassHook);
            std::vector<std::vector<int32_t>> steps;
            for (int n = 0; n < 60; ++n) {
                if (n == 5 && std::string(c.name) == "another group from step 5") chain[11]->colGroup = 6;
                EXPECT_EQ(StepWasGuarded(), !checking);
                for (auto& list : ListsBySlot()) steps.push_back(std::move(list));
                steps.push_back({-2});
            }
            RemoveHook(colHookId, &PassHook);
            runs.push_back(std::move(steps));
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
}

}  // namespace
}  // namespace kinemo
