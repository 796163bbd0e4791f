/*
 * Holds the wording of the help window and hands it to the host. The rows and the sentence about
 * canvas folders are each built on first use and then shared by reference, while ShowHelp adds the
 * title and the folder this game uses at every call.
 */
#include "game/help_text.h"

#include "game/game_state.h"
#include "game/gui_host.h"

namespace rundel {

// Nothing here binds a key: the rows are plain text, so editing one changes what the player reads
// and not what the key does.
const std::vector<HelpRow>& HelpRows() {
    // Neighbouring string pieces are joined with nothing between them, so the space at a break
    // must stand inside a piece. Without the one after "or" in the row for N, B and L, the player
    // would read "orscenery".
    static const std::vector<HelpRow> rows = {
        {"Left drag", "Draw a freehand line (not while playing)"},
        {"Right drag", "Move the view (not while playing)"},
        {"Mouse wheel", "Zoom in or out about the pointer (not while playing)"},
        {"Two fingers on a touchpad", "Move the view (not while playing)"},
        {"Ctrl+wheel, or a pinch", "Zoom in or out about the pointer (not while playing)"},
        {"Ctrl+click, or E held and click",
         "Remove the line under the pointer, which is highlighted while Ctrl or E is held"},
        {"Ctrl+N, Ctrl+O", "New, Open"},
        {"Ctrl+S, Ctrl+Shift+S", "Save, Save As"},
        {"Ctrl+Z", "Undo: takes the newest line back point by point, or puts back a removed line"},
        {"Ctrl+Shift+Z or Ctrl+Y", "Redo: gives back what Undo took, until the next line is started"},
        {"Space", "Play, or Pause while playing"},
        {"Home", "Return to start"},
        {"1, 2, 3", "Play at full, half or quarter speed"},
        {". (period), , (comma)", "One step forward or back along the run while paused"},
        {"Shift+. and Shift+, (> and <)", "One second forward or back along the run while paused"},
        {"Left drag on the strip at the bottom",
         "Go to any moment of the run so far; Play goes on from there"},
        {"N, B, L",
         "Draw normal lines, boost lines (they speed the sled the way they were drawn), or "
         "scenery lines (drawn only, never touched)"},
        {"K, Shift+K",
         "Set a flag at this moment of the run: Play starts there (Home still shows the "
         "start); take the flag away"},
        {"G", "Show or hide the ghost: the best run of this canvas, drawn faintly beside the run"},
        {"Ctrl+E", "Save the run as an animation (while paused or after a run)"},
        {"F", "Fit every line of the canvas in the window (not while playing)"},
        {"T", "Swept contacts on or off: when on, no speed takes the sled through a line"},
        {"Arrow keys", "Move the view by an eighth of the window (not while playing)"},
        {"+ or =, -",
         "Zoom in or out about the middle of the window, as the keypad's + and - do (not while playing)"},
        {"C",
         "Camera on the sled or on the rider, also when a crash throws him off; the read-out says when it is "
         "on the rider"},
        {"F11", "Full screen on or off; Esc leaves full screen too"},
        {"F1", "This help"},
    };
    // The table is static, so the reference stays good after the call and callers need no copy of
    // their own.
    return rows;
}

const std::string& CanvasPlaceText() {
    static const std::string text =
        "Canvases are .rdc files in the canvas folder: levels/ beside the program when it can be written, "
        "otherwise ~/.local/share/rundel/levels/ (or $XDG_DATA_HOME/rundel/levels/).";
    return text;
}

void ShowHelp() {
    // Before InitApp has set the host there is no window to show the help, and the call does
    // nothing.
    if (!host) return;
    // InitApp's appTitle ends in a dash and a space, so "Help" follows it directly. The sentence
    // naming the folder brings its own leading space, because CanvasPlaceText ends at its full
    // stop.
    host->ShowHelp(appTitle + "Help", HelpRows(),
                   CanvasPlaceText() + " This game keeps them in " + canvasFolder);
}

}  // namespace rundel
