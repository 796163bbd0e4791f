#include "game/game_state.h"

#include "game/sled.h"

namespace rundel {

// Not constinit, as the library's state is: std::string cannot be constant-initialised by every
// compiler the project builds with. Nothing reads the game state before main, so the order of
// initialisation does not matter.
GameState gameState;

void ResetGameState() {
    // The old values (lines, sled, images, tiles, the Redo history) are let go by the assignment.
    gameState = GameState{};
}

}  // namespace rundel
