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
    ITEM_HELP = 11,
    ITEM_NORMAL_LINE = 13,
    ITEM_BOOST_LINE = 14,
    ITEM_SCENERY_LINE = 15,
    ITEM_SET_FLAG = 17,
    ITEM_GHOST = 18,
};

/// The three game modes, which decide what the toolbar offers and whether the world steps.
enum GameMode : int32_t {
    MODE_EDITING = 0,  ///< at start, after New, Open and Return to start: lines can be drawn
    MODE_PLAYING = 1,  ///< after Play: the world steps and the view follows the sled
    MODE_PAUSED = 2,   ///< after Pause: lines can be drawn, play continues where it stopped
};

/// Enables and disables the toolbar items that the modes switch (Undo, Select color, Return to
/// start, Play, Pause, Set flag) as `mode` has them, from one table of mode and item. The file items New,
/// Open, Save and Save As and the Help item are enabled in every mode and are not touched, nor
/// are the blank items.
void EnableModeItems(GameMode mode);

/// Items in the toolbar, blank ones included.
inline constexpr int32_t kToolbarItemCount = 19;

/// Checks the item of the kind of line drawn now (and no other kind's), and the ghost's item
/// while the ghost is shown.
void ShowToolChoices();

/// Runs the command of a toolbar item; the blank items 4, 7, 12 and 16 and unknown indices do
/// nothing.
void ToolbarCommand(int32_t item);

/// Editing mode (shared by Return to start, New and Open): a fresh sled at the origin with the
/// view there and no run under way, the timer stopped, Undo, Select color and Play enabled,
/// Return to start and Pause disabled. Draws nothing.
void EnterEditingMode();

/// Back to editing with a fresh sled; the lines stay, and the run that ends becomes the canvas's
/// last run (and its best when it went farthest). Draws the frame.
void ReturnToStart();

/// Starts playing: a new 60 Hz timer counting from 0, Undo, Select color and Play disabled,
/// Return to start and Pause enabled; a run is under way from now until Return to start (Play
/// after Pause goes on with it). The first step and frame come with the next tick.
void Play();

/// Stops playing: the timer stops, Undo, Select color and Play are enabled, Pause disabled
/// (Return to start stays enabled), and the frame is drawn at once at the editing zoom. The main
/// loop does the same by itself once the sled has fallen far below every line.
void Pause();

}  // namespace rundel
