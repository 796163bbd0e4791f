#pragma once
// Start-up of the game.

namespace rundel {

class TGuiHost;

/// Starts the physics library (collision hook id, empty event queue) and the application-wide
/// event hook. Further calls do nothing.
void StartUp();

/// Builds the window, toolbar, canvas, timer, images, hooks, world and sled through the host and
/// shows the window maximised. The game state starts from its initial values.
void InitApp(TGuiHost& shell);

}  // namespace rundel
