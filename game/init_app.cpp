#include "game/init_app.h"

#include <string>
#include <vector>

#include "game/canvas_folder.h"
#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/gui_event.h"
#include "game/gui_event_hook.h"
#include "game/gui_host.h"
#include "game/simulation.h"
#include "game/toolbar_commands.h"
#include "physics/core/library.h"
#include "physics/core/physics.h"
#include "platform/embedded.h"
#include "platform/hooks.h"

namespace rundel {

namespace {

std::string Embedded(const char* path) {
    return std::string(kinemo::kEmbeddedPrefix) + path;
}

}  // namespace

void StartUp() {
    kinemo::KinemoStartup();
}

void LoadPaperImages() {
    // The paper is tiled at its pixel size: nearest sampling keeps it crisp.
    paperLarge = kinemo::LoadImage(Embedded("media/canvas.png"), 0);
    paperSmall = kinemo::LoadImage(Embedded("media/canvassmall.png"), 0);
}

void LoadLogoImage() {
    // The logo is drawn at half size: filtered and mipmapped so that it stays smooth.
    logo =
        kinemo::LoadImage(Embedded("media/kinemologo.png"), kinemo::IMAGE_FILTERED | kinemo::IMAGE_MIPMAPPED);
}

void InitApp(TGuiHost& shell) {
    ResetGameState();
    host = &shell;
    // The hook id belongs to the game state, which the reset has just emptied: this game's
    // events run on an id of its own.
    StartGuiEvents();

    appTitle = "Rundel by Orvik - ";
    shell.SetAppTitle(appTitle);

    // An installed game keeps canvases in the user's folder; the first name of a run is one
    // that no canvas there has yet.
    canvasFolder = ChooseCanvasFolder();
    untitledCount = 1;
    window = shell.CreateMainWindow(appTitle, 800, 600);
    NameUntitled();

    // Item i of the strip is toolbar item i; the blank items 4, 7, 12 and 16 have no tip.
    const std::vector<std::string> tips = {
        "New",   "Open", "Save",        "Save As",    "",             "Undo",     "Select color",
        "",      "Return to start",     "Play",       "Pause",        "Help",     "",
        "Normal line", "Boost line",    "Scenery line", "",           "Set flag", "Ghost"};
    static_assert(kToolbarItemCount == 19, "a tip for every item");
    toolbar = shell.CreateToolbar(window, Embedded("media/toolbar.png"), tips);
    // The game starts in editing mode: Return to start, Pause and Set flag are disabled; normal
    // lines are drawn and the ghost is shown.
    EnableModeItems(MODE_EDITING);
    ShowToolChoices();

    canvas = shell.CreateCanvas(window);

    timer = shell.CreateTimer(60);
    shell.StopTimer(timer);

    LoadPaperImages();

    kinemo::AddHook(guiHookId, GuiEventHook, nullptr, 0);
    // The sled's collision hook follows right after, then the world, the empty line list and
    // the sled at the origin.
    CreateGameWorld();

    LoadLogoImage();

    shell.ActivateWindow(window);
    shell.MaximizeWindow(window);
}

}  // namespace rundel
