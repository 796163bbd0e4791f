// When the step runs on its working copy of the masses and when on the masses themselves. That
// both give the same results is the reference test's part; here, that code outside the library
// that could run during a step always makes it run on the masses themselves, and what the copy
// keeps.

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

class WorkingCopyTest : public ::testing::Test {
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

    // Whether one step ran on the working copy.
    static bool StepRanOnCopy() {
        const uint64_t before = detail::State().step.copySteps;
        TPhysics::Update();
        return detail::State().step.copySteps != before;
    }
    // Why the last step did not.
    static detail::CopyRefusal LastRefusal() { return detail::State().step.lastRefusal; }

public:  // for the table of cases
    std::vector<MassPtr> masses;
    ConstraintPtr link;
    ZonePtr line;
    MassPtr stray;
    std::vector<ConstraintPtr> kept;
};

TEST_F(WorkingCopyTest, OnlyAStepNoOutsideCodeCanReachRunsOnTheCopy) {
    using enum detail::CopyRefusal;
    const struct {
        std::string what;
        std::function<void(WorkingCopyTest&)> change;
        detail::CopyRefusal refusal;
    } cases[] = {
        {"plain elements", [](WorkingCopyTest&) {}, None},
        {"a collision hook", [](WorkingCopyTest&) { AddHook(colHookId, &PassHook); }, CollisionHook},
        {"a mass of a class of its own", [](WorkingCopyTest&) { Active(std::make_shared<TOwnMass>()); }, MassOfItsOwnClass},
        {"a constraint of a class of its own",
         [](WorkingCopyTest& t) {
             auto c = std::make_shared<TOwnConstraint>();
             c->m = {t.masses[2], t.masses[3]};
             c->AddRef();
         },
         ConstraintOfItsOwnClass},
        {"an inactive mass of a class of its own held by a constraint",
         [](WorkingCopyTest& t) {
             auto own = std::make_shared<TOwnMass>();
             t.link->m[1] = own;
         },
         MassOfItsOwnClass},
        {"a zone of a class of its own", [](WorkingCopyTest&) { std::make_shared<TOwnZone>()->Activate(); }, ZoneOfItsOwnClass},
        {"a zone with its own response", [](WorkingCopyTest& t) { t.line->OverrideCollision(&StillResponse); },
         ZoneResponseOfItsOwn},
        {"a zone's default response restored",
         [](WorkingCopyTest& t) {
             t.line->OverrideCollision(&StillResponse);
             t.line->OverrideCollision(nullptr);
         },
         None},
        {"a constraint on a mass let go", [](WorkingCopyTest& t) { t.masses[1]->SubRef(); }, None},
        {"constraints on 65 masses let go",
         [](WorkingCopyTest& t) {
             for (int k = 0; k < 65; ++k) {
                 auto a = TMass::Create(20, 20, 1, 1, 0, 9), b = TMass::Create(30, 20, 1, 1, 0, 9);
                 auto c = TConstraint::Create(a, b, 10, 1);
                 c->AddRef();
                 a->SubRef();
                 b->SubRef();
                 t.kept.push_back(c);
             }
         },
         TooManyInactiveMasses},
        {"an inactive mass put into the grid",
         [](WorkingCopyTest& t) {
             t.stray = TMass::Create(10, 10, 1, 2, 0, 5);
             t.stray->AddToGrid();
         },
         MassBinnedByHand},
        {"a grid without cells", [](WorkingCopyTest&) { currentWorld->gridsize = 0; }, NoGridCells},
        {"a step from inside a step", [](WorkingCopyTest& t) { t.line->OverrideCollision(&SteppingResponse); },
         NestedStep},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        c.change(*this);
        if (c.refusal == NestedStep) {
            for (int k = 0; k < 200 && LastRefusal() != NestedStep; ++k) TPhysics::Update();  // until a mass meets the line
            EXPECT_EQ(LastRefusal(), NestedStep) << c.what;
            continue;
        }
        EXPECT_EQ(StepRanOnCopy(), c.refusal == None) << c.what;
        EXPECT_EQ(LastRefusal(), c.refusal) << c.what << ": " << detail::Describe(LastRefusal());
    }
}

TEST_F(WorkingCopyTest, AnInactiveMassBinnedByHandIsStillMet) {
    // The walk through the grid meets whatever is binned there; the copy would know only the
    // active masses, so this step must run on the masses themselves and push the stray mass.
    auto stray = TMass::Create(masses[5]->posX + 4, 100, 1, 3, 0, 7);
    stray->AddToGrid();
    EXPECT_FALSE(StepRanOnCopy());
    EXPECT_NE(stray->posX, masses[5]->posX + 4);
    // Once it has left the grid, steps run on the copy again.
    stray->RemoveFromGrid();
    EXPECT_TRUE(StepRanOnCopy());
}

TEST_F(WorkingCopyTest, TheCopyLeavesTheGridListsAsTheStepOnTheMassesWould) {
    // Every active mass binned, each list linked both ways and ending at its cell's tail.
    for (int n = 0; n < 20; ++n) ASSERT_TRUE(StepRanOnCopy());
    TPhysics& w = *currentWorld;
    size_t binned = 0;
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
                ++binned;
            }
            EXPECT_EQ(cell.tail, prev);
        }
    }
    EXPECT_EQ(binned, masses.size());
}

}  // namespace
}  // namespace kinemo
