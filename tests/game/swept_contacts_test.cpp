// Swept contacts in the game: T switches the world's swept zones, and with them a sled falling
// fast onto a line lands on it instead of passing through.

#include <cstdint>

#include "game/simulation.h"
#include "game/sled.h"
#include "game/swept_contacts.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"
#include "tests/game/ticking_host.h"

namespace rundel::test {
namespace {

class SweptContacts : public CoreGame {
  protected:
    /// Drops the sled from the start onto a flat line `depth` units below it and plays `steps`
    /// steps; returns how many of its masses end below the line.
    int MassesBelowALineAfterAFall(float depth, int steps) {
        lines.push_back(kinemo::TZone::Create({-400, depth, 400, depth}, kinemo::TZone::LINE, 0, 2, 4));
        lines.back()->Activate();
        rundel::Play();
        EXPECT_EQ(TickSteps(steps), steps);
        int below = 0;
        for (int32_t slot = 0; slot <= sled->ab->MassMaxIndex(); ++slot)
            if (sled->ab->MassExists(slot) && sled->ab->MassGetY(slot) > depth) ++below;
        return below;
    }
};

TEST_F(SweptContacts, TheSwitchTurnsTheWorldsSettingOnAndOff) {
    EXPECT_EQ(Game().sweptContacts, 0);
    EXPECT_EQ(kinemo::TPhysics::GetSweptZones(), 0);
    ToggleSweptContacts();
    EXPECT_EQ(Game().sweptContacts, 1);
    EXPECT_EQ(kinemo::TPhysics::GetSweptZones(), 1);
    ToggleSweptContacts();
    EXPECT_EQ(Game().sweptContacts, 0);
    EXPECT_EQ(kinemo::TPhysics::GetSweptZones(), 0);
    // The world the game makes takes the game's setting.
    EndGame();
    Game().sweptContacts = 1;
    StartGame();
    EXPECT_EQ(kinemo::TPhysics::GetSweptZones(), 1);
}

// 1,500 units of fall bring the sled to about 17 units a step, more than its masses are wide.
TEST_F(SweptContacts, AFastSledLandsOnTheLineOnlyWhenSwept) {
    EXPECT_GT(MassesBelowALineAfterAFall(1500, 240), 0) << "without swept contacts it falls through";
    EndGame();
    StartGame();
    ToggleSweptContacts();
    EXPECT_EQ(MassesBelowALineAfterAFall(1500, 240), 0);
}

class SweptContactsKey : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        ActivateForKeys();
    }
};

TEST_F(SweptContactsKey, TSwitchesSweptContactsInAnyMode) {
    Key(Qt::Key_T);
    EXPECT_EQ(Game().sweptContacts, 1);
    EXPECT_EQ(kinemo::TPhysics::GetSweptZones(), 1);
    Key(Qt::Key_Space);  // playing
    ASSERT_EQ(playing, 1);
    Key(Qt::Key_T);
    EXPECT_EQ(Game().sweptContacts, 0);
    EXPECT_EQ(kinemo::TPhysics::GetSweptZones(), 0);
    Key(Qt::Key_Space);
}

}  // namespace
}  // namespace rundel::test
