#pragma once
// The keyboard: toolbar items that have a key, Space for Play and Pause, Redo, slow motion, single
// steps and saving the run.

#include <vector>

class QAction;
class QWidget;

namespace rundel::qt {

/// Binds keys to the eleven toolbar items: New Ctrl+N, Open Ctrl+O, Save Ctrl+S, Save As
/// Ctrl+Shift+S, Undo Ctrl+Z and Return to start Home trigger their item, so a disabled item
/// ignores its key; Space pauses while playing and otherwise plays when Play is enabled (neither
/// it nor Home acts again while the key is held and repeats);
/// Ctrl+Shift+Z and Ctrl+Y redo while Undo is enabled; F fits the lines in the window and F1
/// shows the help; 1, 2 and 3 play at full, half and quarter speed, and . (period) runs one step
/// while paused (play_speed.h); Ctrl+E saves the run as an animation. Each item's tool tip names
/// its key after the tip ("Undo (Ctrl+Z)"); the item's text stays the bare tip. The extra actions
/// belong to `window`.
void BindShortcuts(QWidget* window, const std::vector<QAction*>& items);

}  // namespace rundel::qt
