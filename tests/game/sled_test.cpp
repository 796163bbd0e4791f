// The sled and its head hook in the game's world, stepped as the main loop steps it; no window.

#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "game/init_app.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/kinemo.h"
#include "tests/support/check_failures.h"

namespace rundel::test {
namespace {

using kinemo::TColEvent;
using kinemo::TPhysics;
using kinemo::TZone;
using kinemo::ZonePtr;

constexpr int32_t kHead = 11;

class SledWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        StartUp();
        NewWorld();
        ASSERT_TRUE(sled && sled->ab);
        ASSERT_EQ(sled->ab->MassGetName(kHead), "head");
    }
    void TearDown() override {
        TPhysics::Free();
        ResetGameState();
    }

    /// The game's world as at start: no lines, the sled at the origin.
    static void NewWorld() {
        ResetGameState();
        CreateGameWorld();
    }

    /// A line as the game draws them (group 2, so the sled's masses in group 1 meet it).
    static ZonePtr Line(float x1, float y1, float x2, float y2) {
        ZonePtr line = TZone::Create({x1, y1, x2, y2}, TZone::LINE, 0, 2, 1);
        lines.push_back(line);
        return line;
    }

    /// The indices of the live body's constraints, as a string of 0 and 1.
    static std::string Links() {
        std::string links;
        for (int32_t i = 0; i < 30; ++i) links += sled->ab->ConExists(i) ? '1' : '0';
        return links;
    }

    static std::string AllLinks() { return std::string(30, '1'); }
    static std::string RiderLoose() { return std::string(16, '1') + std::string(14, '0'); }
};

TEST_F(SledWorld, StartsWithItsFirstMassAtTheOriginAndEveryLink) {
    EXPECT_EQ(sled->GetX(), 0);
    EXPECT_EQ(sled->GetY(), 0);
    EXPECT_FLOAT_EQ(sled->ab->MassGetX(kHead), -22);
    EXPECT_FLOAT_EQ(sled->ab->MassGetY(kHead), -52);
    EXPECT_EQ(sled->ab->ConMaxIndex(), 29);
    EXPECT_EQ(Links(), AllLinks());
    EXPECT_EQ(sled->temp->MassGet(0)->aIndex, -1);  // the template never joins the world
}

TEST_F(SledWorld, HeadCreepingIntoALineCutsTheRiderLooseAtTheFirstContact) {
    // A short upright line left of the head, level with it only; the whole body drifts left
    // at 0.2 units a step and reaches it after a few steps.
    const ZonePtr line = Line(-32.5f, -75, -32.5f, -50);
    for (int32_t i = 0; i <= sled->ab->MassMaxIndex(); ++i)
        if (sled->ab->MassExists(i)) sled->ab->MassSetVelocity(i, -0.2f, 0);
    const kinemo::MassPtr head = sled->ab->MassGet(kHead);

    int steps = 0;
    while (!TColEvent::Seek(head, line) && steps < 20) {
        EXPECT_EQ(Links(), AllLinks()) << "before contact, step " << steps;
        StepGame();
        ++steps;
    }
    ASSERT_TRUE(TColEvent::Seek(head, line)) << "the head never reached the line";
    EXPECT_GT(steps, 1);
    EXPECT_EQ(Links(), RiderLoose());
    // The constraints left the world, and later strikes find nothing more to cut.
    {
        kinemo::testing::CheckFailures removed;  // asking for a removed constraint is reported
        EXPECT_EQ(sled->ab->ConGet(16), nullptr);
        EXPECT_EQ(removed.Count(), 1);
    }
    for (int i = 0; i < 10; ++i) StepGame();
    EXPECT_EQ(Links(), RiderLoose());
}

TEST_F(SledWorld, TheBoundsOrAnotherMassStrikingALineCutNothing) {
    struct Case {
        const char* name;
        float boundsTop;  // world bounds from here down; the head's top is at -62
        float lineY;      // a long level line, or none when 0
        int32_t struck;   // the mass whose contact must have happened
    };
    for (const Case& c :
         {Case{"head at the bounds", -55, 0, kHead}, Case{"runners on a line", -10000, 5, 2}}) {
        SCOPED_TRACE(c.name);
        NewWorld();
        const ZonePtr line = c.lineY != 0 ? Line(-300, c.lineY, 300, c.lineY) : nullptr;
        TPhysics::SetBounds(-10000, c.boundsTop, 10000, 10000);
        TPhysics::Update();
        // A missing partner asks for the contact with the world's bounds.
        ASSERT_TRUE(TColEvent::Seek(sled->ab->MassGet(c.struck), line));
        EXPECT_EQ(Links(), AllLinks());
    }
}

TEST_F(SledWorld, ResetGivesAFreshSledAtTheOriginAndTheViewReturnsThere) {
    Line(-300, -60, 300, -60);
    StepGame();
    ASSERT_EQ(Links(), RiderLoose());
    for (int i = 0; i < 30; ++i) StepGame();
    const kinemo::AdvBodyPtr crashed = sled->ab;
    const kinemo::MassPtr crashedMass = crashed->MassGet(0);
    ASSERT_NE(camY, 0);

    sled->reset();
    EXPECT_NE(sled->ab, crashed);
    EXPECT_EQ(crashedMass->aIndex, -1);  // the old body left the world
    EXPECT_EQ(Links(), AllLinks());
    EXPECT_EQ(sled->GetX(), 0);
    EXPECT_EQ(sled->GetY(), 0);
    EXPECT_FLOAT_EQ(sled->ab->MassGetY(kHead), -52);
    EXPECT_EQ(sled->ab->MassGetVY(kHead), 0);
    EXPECT_EQ(camX, 0);
    EXPECT_EQ(camY, 0);
}

}  // namespace
}  // namespace rundel::test
