// When the step runs on its working copy of the masses and when on the masses themselves. That
// both give the same results is the reference test's part; here, that code outside the library
// that could run during a step always sends it the general way, and what that way keeps.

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

ObjectPtr PassHook(int, const ObjectPtr& data, const ObjectPtr&) { return data; }
int StillResponse(TZone&, TMass&, float, float, float) { return 0; }

class DenseStepTest : public ::testing::Test {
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
    void TearDown() override { RemoveHook(colHookId, &PassHook); }

    static MassPtr Active(MassPtr m) {
        m->AddRef();
        return m;
    }

    // Whether one step ran on the working copy.
    static bool StepRanOnCopy() {
        const uint64_t before = detail::State().step.denseSteps;
        TPhysics::Update();
        return detail::State().step.denseSteps != before;
    }

public:  // for the table of cases
    std::vector<MassPtr> masses;
    ConstraintPtr link;
    ZonePtr line;
    MassPtr stray;
};

TEST_F(DenseStepTest, OnlyAStepNoOutsideCodeCanReachRunsOnTheCopy) {
    const struct {
        std::string what;
        std::function<void(DenseStepTest&)> change;
        bool onCopy;
    } cases[] = {
        {"plain elements", [](DenseStepTest&) {}, true},
        {"a collision hook", [](DenseStepTest&) { AddHook(colHookId, &PassHook); }, false},
        {"a mass of a class of its own", [](DenseStepTest&) { Active(std::make_shared<TOwnMass>()); }, false},
        {"a constraint of a class of its own",
         [](DenseStepTest& t) {
             auto c = std::make_shared<TOwnConstraint>();
             c->m = {t.masses[2], t.masses[3]};
             c->AddRef();
         },
         false},
        {"a zone with its own response", [](DenseStepTest& t) { t.line->OverrideCollision(&StillResponse); }, false},
        {"a zone's default response restored",
         [](DenseStepTest& t) {
             t.line->OverrideCollision(&StillResponse);
             t.line->OverrideCollision(nullptr);
         },
         true},
        {"a constraint on a mass let go", [](DenseStepTest& t) { t.masses[1]->SubRef(); }, true},
        {"an inactive mass filed in the grid",
         [](DenseStepTest& t) {
             t.stray = TMass::Create(10, 10, 1, 2, 0, 5);
             t.stray->AddToGrid();
         },
         false},
        {"a grid without cells", [](DenseStepTest&) { currentWorld->gridsize = 0; }, false},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        c.change(*this);
        EXPECT_EQ(StepRanOnCopy(), c.onCopy) << c.what;
    }
}

TEST_F(DenseStepTest, AnInactiveMassFiledByHandIsStillMet) {
    // The walk through the grid meets whatever is filed there; the copy would know only the
    // active masses, so this step must take the general way and push the stray mass.
    auto stray = TMass::Create(masses[5]->posX + 4, 100, 1, 3, 0, 7);
    stray->AddToGrid();
    EXPECT_FALSE(StepRanOnCopy());
    EXPECT_NE(stray->posX, masses[5]->posX + 4);
    // Once it has left the grid, steps run on the copy again.
    stray->RemoveFromGrid();
    EXPECT_TRUE(StepRanOnCopy());
}

TEST_F(DenseStepTest, TheCopyLeavesTheGridListsAsTheStepOnTheMassesWould) {
    // Every active mass filed, each list linked both ways and ending at its cell's tail.
    for (int n = 0; n < 20; ++n) ASSERT_TRUE(StepRanOnCopy());
    TPhysics& w = *currentWorld;
    size_t filed = 0;
    for (int32_t x = 0; x < TPhysics::MAX_GRID; ++x) {
        for (int32_t y = 0; y < TPhysics::MAX_GRID; ++y) {
            GridCell& cell = w.Cell(x, y);
            TMass* prev = nullptr;
            for (TMass* m = cell.head; m; m = m->internal.gridNext) {
                EXPECT_EQ(m->gridlink, &cell);
                EXPECT_EQ(m->internal.gridPrev, prev);
                EXPECT_EQ(m->gridx, x);
                EXPECT_EQ(m->gridy, y);
                prev = m;
                ++filed;
            }
            EXPECT_EQ(cell.tail, prev);
        }
    }
    EXPECT_EQ(filed, masses.size());
}

}  // namespace
}  // namespace kinemo
