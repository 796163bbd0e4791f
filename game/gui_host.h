#pragma once
// What the game needs from its GUI toolkit: one window with a toolbar and a canvas, pointer
// shapes, a periodic timer with a tick count, the event wait and the requesters. Gadgets are
// named by integer handles, which are also the sources of their events (see gui_event.h). The Qt
// shell in game/qt/ implements it; the game's logic only talks to this interface.

#include <cstdint>
#include <string>
#include <vector>

#include "game/help_text.h"
#include "game/render_job.h"
#include "game/requesters.h"

namespace rundel {

/// Pointer shapes for SetPointer.
enum PointerShape : int32_t {
    POINTER_DEFAULT = 0,  ///< the ordinary arrow
    POINTER_CROSS = 4,    ///< cross-hair
};

class TGuiHost {
  public:
    virtual ~TGuiHost() = default;

    /// Sets the application title; the host also uses it as the caption of message boxes.
    virtual void SetAppTitle(const std::string& title) = 0;

    /// Creates the main window: the given text, outer size width x height pixels, a title bar,
    /// resizable, centred on the desktop, not shown yet. Returns its handle.
    virtual int32_t CreateMainWindow(const std::string& text, int32_t width, int32_t height) = 0;
    virtual void SetWindowText(int32_t window, const std::string& text) = 0;
    virtual std::string GetWindowText(int32_t window) = 0;
    /// Gives the window the input focus.
    virtual void ActivateWindow(int32_t window) = 0;
    /// Shows the window maximised.
    virtual void MaximizeWindow(int32_t window) = 0;

    /// Creates the toolbar along the top of the window from an icon strip (a name as for
    /// kinemo::LoadImage) cut into square icons as high as the strip, one per tip. Item i sends
    /// EVENT_GADGET_ACTION with data i. Returns its handle.
    virtual int32_t CreateToolbar(int32_t window, const std::string& iconStrip,
                                  const std::vector<std::string>& tips) = 0;
    /// enabled 0 greys the item out and stops its events; non-zero enables it.
    virtual void EnableToolbarItem(int32_t toolbar, int32_t index, int32_t enabled) = 0;
    /// checked non-zero shows the item as pressed (a choice that holds, such as the kind of line
    /// drawn), 0 as not.
    virtual void CheckToolbarItem(int32_t toolbar, int32_t index, int32_t checked) = 0;

    /// Creates the canvas: it fills the window's client area below the toolbar and follows every
    /// change of the window's size. It sends mouse, enter, leave and paint events. Returns its handle.
    virtual int32_t CreateCanvas(int32_t window) = 0;
    /// Makes the canvas's graphics context current and tells the drawing layer its size in pixels.
    /// Returns 0 (and changes nothing) while the canvas has no context yet, e.g. before it is shown.
    virtual int MakeCanvasCurrent(int32_t canvas) = 0;
    /// Asks for the canvas to be drawn again; an EVENT_GADGET_PAINT follows.
    virtual void RedrawCanvas(int32_t canvas) = 0;
    /// Releases the drawing layer's resources in the canvas's context.
    virtual void ReleaseGraphics(int32_t canvas) = 0;

    /// Sets the pointer shape over the canvas (a PointerShape; others act as POINTER_DEFAULT).
    virtual void SetPointer(int32_t shape) = 0;

    /// Creates a running timer of hz ticks per second whose tick count starts at 0; it replaces
    /// the game's previous timer. Every tick ends the event wait. Returns its handle.
    virtual int32_t CreateTimer(float hz) = 0;
    /// Stops the timer; its tick count no longer changes.
    virtual void StopTimer(int32_t timer) = 0;
    /// Whole ticks since the timer was created (frozen while stopped); 0 for an unknown handle.
    virtual int32_t TimerTicks(int32_t timer) = 0;

    /// Waits for the next event and runs the event hook on it and on every other pending event.
    virtual void WaitEvent() = 0;
    /// Closes the window for good; the main loop ends after the current wait.
    virtual void EndProgram() = 0;

    /// Shows the help window, which does not block the game: a table of the rows and a note
    /// beneath it. Showing it again while it is open brings it to the front.
    virtual void ShowHelp(const std::string& title, const std::vector<HelpRow>& rows,
                          const std::string& note) = 0;

    /// The modal requesters (real dialogs, or a test's answers).
    virtual TRequesters& Requesters() = 0;

    /// Starts saving the job's run as an animation and returns at once; the window goes on
    /// meanwhile. The frames have the size of the canvas up to 1280 x 720, and are drawn away from
    /// the window, which shows how far the export got and lets the player cancel it; a cancelled
    /// export leaves the old file at the job's path as it was. The job's `done` is called when it
    /// ends by itself. Returns "" when the export started, or plain words why it could not (then
    /// `done` is never called). One export runs at a time: none starts while one is under way.
    virtual std::string StartRunAnimation(RunAnimationJob job) = 0;
    /// While an export is under way, brings the window that shows its progress to the front and
    /// returns true; false when there is none.
    virtual bool RaiseRunAnimation() = 0;

    /// Device pixels per logical pixel of the canvas: 1 on an ordinary display, 2 on one of twice
    /// the density. Canvas pixels (sizes, pointer positions) are device pixels.
    virtual float CanvasPixelRatio(int32_t canvas) = 0;
    /// Shows `text` on the window's message line for about `milliseconds`, without blocking; a
    /// new message replaces the one shown.
    virtual void ShowStatus(const std::string& text, int32_t milliseconds) = 0;
};

}  // namespace rundel
