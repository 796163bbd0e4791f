#pragma once
// Start-up of the game.

namespace rundel {

class TGuiHost;

/// Starts the physics library (collision hook id, empty event queue). Further calls do nothing.
void StartUp();

/// Builds the window, toolbar, canvas, timer, images, hooks, world and sled through the host and
/// shows the window maximised. The game state starts from its initial values; the application-wide
/// event hook gets its id (StartGuiEvents) and GuiEventHook on it.
void InitApp(TGuiHost& shell);

}  // namespace rundel
