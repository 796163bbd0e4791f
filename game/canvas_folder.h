#pragma once
// Where canvases are kept. A game run from its build tree keeps them in levels/ beside the
// program, as it always did; an installed game, whose levels/ belongs to root, keeps them in the
// user's data folder for the game and starts there with copies of the sample tracks.

#include <string>

namespace rundel {

/// The canvas folder for a program in `programDir`, with a trailing "/": its levels/ when that can
/// be written (or made), otherwise `dataHome`/rundel/levels/, where `dataHome` is $XDG_DATA_HOME
/// when that is an absolute path and `home`/.local/share otherwise. A folder nobody may write to
/// (no write permission bit at all) counts as read-only even for root. The user's folder is made
/// here, and on its first making the sample tracks of the program's levels/ are copied into it,
/// never over a file of the same name. With neither a data home nor a home, levels/ it is.
std::string ChooseCanvasFolder(const std::string& programDir, const std::string& xdgDataHome,
                               const std::string& home);

/// The canvas folder of this program under this user's environment.
std::string ChooseCanvasFolder();

/// Makes the folder and the folders above it; "" on success, otherwise the reason in plain words.
std::string MakeFolder(const std::string& folder);

}  // namespace rundel
