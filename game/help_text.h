#pragma once
// What the help window (F1) tells: every mouse action and key, and where canvases are kept. The
// README's "How to play" says the same in the same words; a test holds the two together, so a
// new key is added here as one row and to the README's table.

#include <string>
#include <vector>

namespace rundel {

/// One row of the help: what the player presses or does, and what it does.
struct HelpRow {
    std::string keys;
    std::string action;
};

/// The help's rows: the mouse first, then the keys.
const std::vector<HelpRow>& HelpRows();

/// Where canvases are kept, in general words (the folder this game uses is told beside it).
const std::string& CanvasPlaceText();

/// Shows the help window with the rows, the place of canvases and this game's canvas folder.
void ShowHelp();

}  // namespace rundel
