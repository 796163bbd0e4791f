#pragma once
// Start-up of the game.

namespace rundel {

class TGuiHost;

/// Starts the physics library (collision hook id, empty event queue). Further calls do nothing.
void StartUp();

/// Loads the two paper tiles (paperLarge, paperSmall) as InitApp does, for programs that draw
/// the scene without the window too.
void LoadPaperImages();
/// Loads the logo drawn in the corner (logo) as InitApp does.
void LoadLogoImage();

/// Builds the window, toolbar, canvas, timer, images, hooks, world and sled through the host and
/// shows the window maximised. The game state starts from its initial values; the application-wide
/// event hook gets its id (StartGuiEvents) and GuiEventHook on it.
void InitApp(TGuiHost& shell);

}  // namespace rundel
