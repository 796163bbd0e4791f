#include "game/toolbar_commands.h"

#include <cstddef>

#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/help_text.h"
#include "game/line_editing.h"
#include "game/line_kind.h"
#include "game/render_scene.h"
#include "game/run_flag.h"
#include "game/sled.h"

namespace rundel {

void ToolbarCommand(int32_t item) {
    switch (item) {
        case ITEM_NEW:
            NewCanvas();
            break;
        case ITEM_OPEN:
            OpenCanvas();
            break;
        case ITEM_SAVE:
            SaveCanvas();
            break;
        case ITEM_SAVE_AS:
            SaveCanvasAs();
            break;
        case ITEM_UNDO:
            Undo();
            break;
        case ITEM_SELECT_COLOR:
            SelectColor();
            break;
        case ITEM_RETURN_TO_START:
            ReturnToStart();
            break;
        case ITEM_PLAY:
            Play();
            break;
        case ITEM_PAUSE:
            Pause();
            break;
        case ITEM_NORMAL_LINE:
            ChooseLineKind(LINE_NORMAL);
            break;
        case ITEM_BOOST_LINE:
            ChooseLineKind(LINE_BOOST);
            break;
        case ITEM_SCENERY_LINE:
            ChooseLineKind(LINE_SCENERY);
            break;
        case ITEM_SET_FLAG:
            SetFlag();
            break;
        case ITEM_GHOST:
            ToggleGhost();
            break;
        case ITEM_HELP:
            ShowHelp();
            break;
        default:
            break;
    }
}

namespace {

// The items that the modes switch, and which of them each mode enables: a row per
// mode, in the order of GameMode, and a column per item of kModeItems.
constexpr ToolbarItem kModeItems[] = {ITEM_UNDO, ITEM_SELECT_COLOR, ITEM_RETURN_TO_START, ITEM_PLAY,
                                      ITEM_PAUSE, ITEM_SET_FLAG};
constexpr size_t kModeItemCount = sizeof kModeItems / sizeof kModeItems[0];
constexpr int32_t kModeEnables[][kModeItemCount] = {
    // Undo, Select color, Return to start, Play, Pause, Set flag (at a moment of a run)
    {1, 1, 0, 1, 0, 0},  // editing
    {0, 0, 1, 0, 1, 1},  // playing
    {1, 1, 1, 1, 0, 1},  // paused
};
static_assert(sizeof kModeEnables / sizeof kModeEnables[0] == MODE_PAUSED + 1, "a row for every mode");

// Stops the timer and takes its final count as seen: a tick that came after the last step must
// not make the main loop run one more step once play has stopped.
void StopPlayTimer() {
    host->StopTimer(timer);
    lastTicks = host->TimerTicks(timer);
}

}  // namespace

void ShowToolChoices() {
    if (!host) return;
    const int32_t kind = Game().lineKind;
    host->CheckToolbarItem(toolbar, ITEM_NORMAL_LINE, kind == LINE_NORMAL);
    host->CheckToolbarItem(toolbar, ITEM_BOOST_LINE, kind == LINE_BOOST);
    host->CheckToolbarItem(toolbar, ITEM_SCENERY_LINE, kind == LINE_SCENERY);
    host->CheckToolbarItem(toolbar, ITEM_GHOST, Game().ghostShown);
}

void EnableModeItems(GameMode mode) {
    const int32_t* enables = kModeEnables[mode];
    for (size_t i = 0; i < kModeItemCount; ++i) host->EnableToolbarItem(toolbar, kModeItems[i], enables[i]);
}

void EnterEditingMode() {
    if (sled) sled->reset();
    Game().run = RunRecord{};
    Game().timeline.Clear();
    Game().seeking = 0;
    Game().behindClockUntil = -1;
    StopPlayTimer();
    EnableModeItems(MODE_EDITING);
    playing = 0;
    Game().lastRunSteps = 0;
}

void ReturnToStart() {
    if (Game().run.started) {
        FinishRun(Game().runHistory, Game().run);
        OfferGhost(Game().timeline.Poses(), Game().run);
    }
    // The run that ends here can still be saved as an animation while editing.
    const int32_t endedRun = Game().run.steps;
    EnterEditingMode();
    Game().lastRunSteps = endedRun;
    RenderScene();
}

void Play() {
    GameState& game = Game();
    game.seeking = 0;
    if (!game.run.started) {
        // A new run starts at the flag when there is one, and its timeline starts there.
        game.runStart.reset();
        if (StartAtFlag()) game.runStart = game.flag;
        game.run.started = 1;
        game.timeline.Start();
    } else {
        // Lines changed while paused take effect from here on: the steps the timeline holds
        // beyond this one no longer follow.
        game.timeline.CheckLines();
    }
    // A new timer counts from 0 again, and the main loop steps for every tick since this count.
    timer = host->CreateTimer(60);
    lastTicks = host->TimerTicks(timer);
    EnableModeItems(MODE_PLAYING);
    playing = 1;
    game.ticksSinceStep = 0;
    // A run from the start replaces the one kept from before as the run to save.
    if (Game().run.steps == 0) Game().lastRunSteps = 0;
}

void Pause() {
    StopPlayTimer();
    // Pause is only reached from playing, which enabled Return to start already: it stays enabled.
    EnableModeItems(MODE_PAUSED);
    playing = 0;
    RenderScene();
}

}  // namespace rundel
