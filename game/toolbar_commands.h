#pragma once
// The toolbar's commands by item index, and the switches between editing, playing and paused.

#include <cstdint>

namespace rundel {

enum ToolbarItem : int32_t {
    ITEM_NEW = 0,
    ITEM_OPEN = 1,
    ITEM_SAVE = 2,
    ITEM_SAVE_AS = 3,
    ITEM_UNDO = 5,
    ITEM_SELECT_COLOR = 6,
    ITEM_RETURN_TO_START = 8,
    ITEM_PLAY = 9,
    ITEM_PAUSE = 10,
};

/// Runs the command of a toolbar item; the blank items 4 and 7 and unknown indices do nothing.
void ToolbarCommand(int32_t item);

/// Editing mode (shared by Return to start, New and Open): a fresh sled at the origin with the
/// view there, the timer stopped, Undo, Select color and Play enabled, Return to start and Pause
/// disabled. Draws nothing.
void EnterEditingMode();

/// Back to editing with a fresh sled; the lines stay. Draws the frame.
void ReturnToStart();

/// Starts playing: a new 60 Hz timer counting from 0, Undo, Select color and Play disabled,
/// Return to start and Pause enabled. The first step and frame come with the next tick.
void Play();

/// Stops playing: the timer stops, Undo, Select color and Play are enabled, Pause disabled
/// (Return to start stays enabled), and the frame is drawn at once at the editing zoom.
void Pause();

}  // namespace rundel
