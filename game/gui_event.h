#pragma once
// GUI events in a form that does not depend on the toolkit. The shell turns every event of its
// window, toolbar, canvas and timer into a TGuiEvent and runs the application-wide event hook on
// it; the game's GuiEventHook is registered there.

#include <cstdint>

#include "platform/object.h"

namespace rundel {

/// What happened. Mouse positions are pixels on the canvas, y growing downwards.
enum GuiEventKind : int32_t {
    EVENT_MOUSE_DOWN = 1,     ///< data: button (1 left, 2 right, 3 middle); x, y: pointer
    EVENT_MOUSE_UP = 2,       ///< data: button; x, y: pointer
    EVENT_MOUSE_MOVE = 3,     ///< data: buttons held (1 left, 2 right, 4 middle); x, y: pointer
    EVENT_MOUSE_ENTER = 4,    ///< the pointer entered the source
    EVENT_MOUSE_LEAVE = 5,    ///< the pointer left the source
    EVENT_GADGET_ACTION = 6,  ///< data: toolbar item index
    EVENT_GADGET_PAINT = 7,   ///< the source must be drawn
    EVENT_WINDOW_SIZE = 8,    ///< x, y: new client size in pixels
    EVENT_WINDOW_CLOSE = 9,   ///< the user asked to close the window
    EVENT_TIMER_TICK = 10,    ///< data: the timer's tick count
    EVENT_MOUSE_WHEEL =
        11,             ///< data: the wheel's turn, 120 per notch, positive away from the user; x, y: pointer
    EVENT_ERASER = 12,  ///< data: 1 when the eraser (Ctrl or E) is held now, 0 when let go
    EVENT_VIEW_DRAG = 13,  ///< x, y: how far a touchpad's two fingers moved, in canvas pixels
};

/// One GUI event: kind, the handle of the gadget that sent it, and its data.
class TGuiEvent : public kinemo::TObject {
  public:
    int32_t kind = 0;    ///< a GuiEventKind
    int32_t source = 0;  ///< handle of the window, toolbar, canvas or timer (see TGuiHost)
    int32_t data = 0;    ///< button, item index or tick count, by kind
    float x = 0, y = 0;  ///< pointer position or size, by kind
};

using GuiEventPtr = std::shared_ptr<TGuiEvent>;

// The hook id of the application-wide event hook is guiHookId of the game state (game_state.h);
// -1 until StartGuiEvents.

/// Allocates the hook id once for the game; further calls do nothing until ResetGameState gives
/// it up (each game, from InitApp on, runs its hook on an id of its own).
void StartGuiEvents();

/// Runs the application-wide event hook on a new event and returns what the hooks passed on.
kinemo::ObjectPtr EmitGuiEvent(int32_t kind, int32_t source, int32_t data = 0, float x = 0, float y = 0);

}  // namespace rundel
