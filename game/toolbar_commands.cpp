#include "game/toolbar_commands.h"

#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/line_editing.h"
#include "game/render_scene.h"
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
        default:
            break;
    }
}

namespace {

// Stops the timer and takes its final count as seen: a tick that came after the last step must
// not make the main loop run one more step once play has stopped.
void StopPlayTimer() {
    host->StopTimer(timer);
    lastTicks = host->TimerTicks(timer);
}

}  // namespace

void EnterEditingMode() {
    if (sled) sled->reset();
    StopPlayTimer();
    host->EnableToolbarItem(toolbar, ITEM_UNDO, 1);
    host->EnableToolbarItem(toolbar, ITEM_SELECT_COLOR, 1);
    host->EnableToolbarItem(toolbar, ITEM_PLAY, 1);
    host->EnableToolbarItem(toolbar, ITEM_RETURN_TO_START, 0);
    host->EnableToolbarItem(toolbar, ITEM_PAUSE, 0);
    playing = 0;
}

void ReturnToStart() {
    EnterEditingMode();
    RenderScene();
}

void Play() {
    // A new timer counts from 0 again; the main loop compares counts for inequality only.
    timer = host->CreateTimer(60);
    host->EnableToolbarItem(toolbar, ITEM_UNDO, 0);
    host->EnableToolbarItem(toolbar, ITEM_SELECT_COLOR, 0);
    host->EnableToolbarItem(toolbar, ITEM_PLAY, 0);
    host->EnableToolbarItem(toolbar, ITEM_RETURN_TO_START, 1);
    host->EnableToolbarItem(toolbar, ITEM_PAUSE, 1);
    playing = 1;
}

void Pause() {
    StopPlayTimer();
    host->EnableToolbarItem(toolbar, ITEM_UNDO, 1);
    host->EnableToolbarItem(toolbar, ITEM_SELECT_COLOR, 1);
    host->EnableToolbarItem(toolbar, ITEM_PLAY, 1);
    host->EnableToolbarItem(toolbar, ITEM_PAUSE, 0);
    playing = 0;
    RenderScene();
}

}  // namespace rundel
