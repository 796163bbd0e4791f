/*
 * Routes events from the application-wide hook to the code that acts on them: mouse input to line
 * editing, the eraser and the view, toolbar items to their commands, and window events to drawing
 * or shutdown. The event itself is handed back whatever happened.
 */
#include "game/gui_event_hook.h"

#include "game/edit_view.h"
#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/gui_event.h"
#include "game/gui_host.h"
#include "game/line_editing.h"
#include "game/line_eraser.h"
#include "game/render_scene.h"
#include "game/toolbar_commands.h"
#include "physics/core/physics.h"

namespace rundel {

kinemo::ObjectPtr GuiEventHook(int, const kinemo::ObjectPtr& data, const kinemo::ObjectPtr&) {
    const auto* event = dynamic_cast<const TGuiEvent*>(data.get());
    // An object of another type, or null, fails the cast. Once the program has ended, late events
    // fall out here too.
    if (!event || !host || programEnded) return data;
    switch (event->kind) {
        case EVENT_MOUSE_DOWN:
            MouseDown(event->data, event->x, event->y);
            break;
        case EVENT_MOUSE_UP:
            MouseUp(event->data);
            break;
        case EVENT_MOUSE_MOVE:
            MouseMove(event->x, event->y, event->data);
            break;
        case EVENT_MOUSE_WHEEL:
            // Dividing as floats keeps part of a notch: 120 gives 1, and a fine turn of 30 gives
            // 0.25.
            ZoomAt(static_cast<float>(event->data) / 120.0f, event->x, event->y);
            break;
        case EVENT_ERASER:
            SetEraser(event->data);
            break;
        case EVENT_VIEW_DRAG:
            DragView(event->x, event->y);
            break;
        case EVENT_MOUSE_ENTER:
            if (event->source == canvas) host->SetPointer(POINTER_CROSS);
            break;
        case EVENT_MOUSE_LEAVE:
            if (event->source == canvas) host->SetPointer(POINTER_DEFAULT);
            break;
        case EVENT_GADGET_ACTION:
            if (event->source == toolbar) ToolbarCommand(event->data);
            break;
        case EVENT_GADGET_PAINT:
            RenderScene();
            break;
        case EVENT_WINDOW_SIZE:
            // Nothing is drawn yet: the paint event this asks for comes back through the hook and
            // renders the frame.
            host->RedrawCanvas(canvas);
            break;
        case EVENT_WINDOW_CLOSE:
            // Unsaved lines are never lost silently: Cancel (or a failed save) keeps the window.
            if (!ConfirmDiscardChanges()) break;
            // programEnded is set before EndProgram, so an event raised while the window closes is
            // ignored by the check at the top.
            kinemo::TPhysics::Free();
            host->ReleaseGraphics(canvas);
            programEnded = 1;
            host->EndProgram();
            break;
        default:
            break;
    }
    // Whatever the event changed, the title's unsaved marker says whether the lines were saved.
    if (!programEnded) UpdateTitle();
    return data;
}

}  // namespace rundel
