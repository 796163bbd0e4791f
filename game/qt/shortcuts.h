#pragma once
// The keyboard: toolbar items that have a key, Space for Play and Pause, Redo, slow motion, single
// steps, saving the run, moving and zooming the view, the camera's choice and full screen.

#include <vector>

class QAction;
class QWidget;

namespace rundel::qt {

/// Binds keys to the twelve toolbar items: New Ctrl+N, Open Ctrl+O, Save Ctrl+S, Save As
/// Ctrl+Shift+S, Undo Ctrl+Z and Return to start Home trigger their item, so a disabled item
/// ignores its key; Space pauses while playing and otherwise plays when Play is enabled (neither
/// it nor Home acts again while the key is held and repeats);
/// Ctrl+Shift+Z and Ctrl+Y redo while Undo is enabled; F fits the lines in the window and F1
/// shows the help; 1, 2 and 3 play at full, half and quarter speed, and . (period) runs one step
/// while paused (play_speed.h); Ctrl+E saves the run as an animation; the arrow keys move the
/// view, + (or =) and - zoom about its middle, also from the keypad, and all of them go on while
/// held; C switches the camera between the sled and the rider; F11 switches full screen, and Esc
/// leaves it. Each item's tool tip names its key after the tip ("Undo (Ctrl+Z)", "Help (F1)");
/// the item's text stays the bare tip. The extra actions belong to `window`.
void BindShortcuts(QWidget* window, const std::vector<QAction*>& items);

}  // namespace rundel::qt
