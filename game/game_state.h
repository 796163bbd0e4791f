#pragma once
// The game's state, in one place. There is one game per program, as there is one library
// (physics/core/detail/library_state.h), so its state is one object owned by the module and read
// and changed by start-up, the event hook, the main loop and the scene drawing.
//
// The documented module-level names (host, lines, camX, playing, ...) are references into that
// one object; ResetGameState assigns it in place, so those references never dangle.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ghost_run.h"
#include "game/line_tiles.h"
#include "game/run_moment.h"
#include "game/run_record.h"
#include "game/run_timeline.h"
#include "physics/zones/zone.h"
#include "platform/image.h"

namespace rundel {

class TGuiHost;
class TSled;

/// What one Undo took from `line`: its last vertex (in the line's local coordinates), or the
/// line itself when it was removed whole (line_editing.h). For a line the eraser had removed and
/// Undo put back, `putBackAt` is its index in `lines`, where Redo removes it again; -1 otherwise.
struct TakenBack {
    kinemo::ZonePtr line;
    bool wholeLine = false;
    float x = 0, y = 0;
    int32_t putBackAt = -1;
};

/// A line the eraser removed whole (line_eraser.h): the line, the index it had in `lines`, and
/// how many lines were left, which is how many there are again when it is the newest edit.
struct RemovedLine {
    kinemo::ZonePtr line;
    size_t index = 0;
    size_t linesAfter = 0;
};

/// The game's whole state. Every field starts from its default member initializer, which is the
/// value it has when the program starts; ResetGameState gives every field that value again.
struct GameState {
    /// The toolkit shell that owns the window; set by InitApp.
    TGuiHost* host = nullptr;

    /// The application title; the window text is this followed by fileName.
    std::string appTitle;

    int32_t window = 0;   ///< handle of the main window
    int32_t toolbar = 0;  ///< handle of the 12-item toolbar
    int32_t canvas = 0;   ///< handle of the drawing surface below the toolbar
    int32_t timer = 0;    ///< handle of the 60 Hz timer; it runs only while playing

    int32_t lastTicks = 0;  ///< the timer's tick count recorded after the last step

    std::vector<kinemo::ZonePtr> lines;  ///< every line drawn or loaded, oldest first
    kinemo::ZonePtr currentLine;         ///< the line being drawn, none when there is none
    /// What Redo can give back, the latest Undo last; emptied by ClearRedo (line_editing.h).
    std::vector<TakenBack> redoHistory;
    /// The lines the eraser removed that Undo can put back, the latest last (line_eraser.h).
    std::vector<RemovedLine> removedLines;

    std::shared_ptr<TSled> sled;  ///< the sled and rider; none before InitApp

    float camX = 0, camY = 0;  ///< world point shown at the centre of the canvas
    /// Zoom of the view outside play, pixels per world unit; the wheel and Fit change it
    /// (edit_view.h), and Pause comes back to it.
    float editZoom = 0.4f;

    int32_t playing = 0;         ///< 1 while the simulation runs
    int32_t drawing = 0;         ///< 1 while the left button is held on the canvas
    int32_t panning = 0;         ///< 1 while the right button is held on the canvas
    float panX = 0, panY = 0;    ///< world point grabbed when panning began
    float lastX = 0, lastY = 0;  ///< world position of the last fixed point of currentLine
    int32_t lineRed = 0, lineGreen = 0, lineBlue = 0;  ///< colour given to new lines, 0..255
    float pointerX = 0, pointerY = 0;                  ///< the pointer's last pixel on the canvas
    int32_t eraser = 0;                                ///< 1 while the eraser (Ctrl or E) is held
    kinemo::ZonePtr eraserLine;  ///< the line a click would remove, highlighted; none for none

    std::string fileName;       ///< canvas name in the title, without folder or extension
    std::string canvasFolder;   ///< where canvases are kept, with a trailing "/" (see canvas_folder.h)
    std::string canvasPath;     ///< the file the canvas was opened from or last written to; "" for none
    int32_t untitledCount = 0;  ///< number used for the next "Untitled_" name
    int32_t linesChanged = 0;   ///< 1 when the lines differ from the last save or open

    kinemo::ImagePtr paperLarge;  ///< paper tile while playing (drawn at zoom 0.8)
    kinemo::ImagePtr paperSmall;  ///< paper tile while editing (drawn at zoom 0.4)
    kinemo::ImagePtr logo;        ///< library logo drawn in the corner

    /// The lines' picture kept in tiles from frame to frame (line_tiles.h); none until the first
    /// frame is drawn. Its render targets' textures are not deleted when the tiles go: the
    /// drawing layer queues them and deletes them the next time a context is made current, or
    /// forgets them when their context was released already (gl_textures.h), so the tiles may go
    /// at any time, with or without a current context. The layer's records of them are never
    /// destroyed (platform/detail/layer_state.h), so that holds even while the program ends.
    std::unique_ptr<LineTiles> lineTiles;

    /// Hook id of the application-wide event hook on which GuiEventHook runs; -1 until
    /// StartGuiEvents (gui_event.h), which InitApp calls for every game.
    int32_t guiHookId = -1;

    int32_t programEnded = 0;  ///< 1 once the window was closed; the main loop then returns

    RunRecord run;          ///< the figures of the run under way, booked by every step
    RunHistory runHistory;  ///< the last and the best run of this canvas; New and Open forget it
    /// Slow motion: the main loop steps on every playSpeedDivisor-th tick of the 60 Hz timer
    /// (1 full speed, 2 half, 4 quarter), so the steps, and so the run, stay those of full speed.
    int32_t playSpeedDivisor = 1;
    int32_t ticksSinceStep = 0;  ///< timer ticks the main loop saw since its last step
    /// Steps of the run that the last Return to start ended, kept so that the run can still be
    /// saved as an animation; 0 when there was none, after New and Open, and once Play starts
    /// the next run.
    int32_t lastRunSteps = 0;
    /// 1: the world sweeps every mass against the lines (kinemo::TPhysics::SetSweptZones), so
    /// that no speed takes the sled through a line; 0 (the start): contacts only where the masses
    /// end each step. Switched with T (swept_contacts.h); kept for the program's run only.
    int32_t sweptContacts = 0;

    // --- Shaping a run: line kinds, the timeline, the flag, the ghost, real time.
    /// The LineKind of the lines drawn from now on (line_kind.h); kept for the program's run.
    int32_t lineKind = 0;
    /// The run so far, to go back along (run_timeline.h); empty outside a run.
    RunTimeline timeline;
    /// Where Play starts a run when set (run_flag.h); kept in the canvas file.
    std::optional<RunMoment> flag;
    /// The flag the run under way (or the last one, which can still be saved as an animation)
    /// started at; none for a run from the true start.
    std::optional<RunMoment> runStart;
    /// The best run of this canvas, drawn beside the run under way (ghost_run.h).
    GhostRun ghost;
    int32_t ghostShown = 1;  ///< 1 while the ghost is drawn; G switches
    int32_t seeking = 0;     ///< 1 while the left button drags along the timeline strip
    /// The read-out says the run is behind the clock until the run reaches this step (main_loop.h).
    int32_t behindClockUntil = -1;

    // What the view shows and how large: the camera's choice and the canvas's scale.
    /// 1: while playing, frames are centred on the rider, who may fly off the sled in a crash;
    /// 0 (the start): on the sled. Only the view follows this choice: the world's bounds follow
    /// the sled's first mass either way (follow_camera.h). Switched with C; kept for the program's run.
    int32_t followRider = 0;
    /// Device pixels per logical pixel of the canvas (2 on a display of twice the density). The
    /// view's zoom, line widths and what is written on the canvas are scaled by it, so that the
    /// picture has one size on every display; taken from the host whenever the canvas is made
    /// current to draw (edit_view.h), 1 where no window draws.
    float canvasScale = 1;
};

/// The one game state. The names below reach its fields.
extern GameState gameState;

/// The game's state.
inline GameState& Game() {
    return gameState;
}

/// Puts every value of the game state back to what it is when the program starts, so that a
/// second InitApp in the same process (as tests do) starts like the first. The lines, the sled,
/// the images and the tiles held only here are let go.
void ResetGameState();

/// The documented module-level names, as references into the state.
inline constexpr TGuiHost*& host = gameState.host;
inline constexpr std::string& appTitle = gameState.appTitle;
inline constexpr int32_t& window = gameState.window;
inline constexpr int32_t& toolbar = gameState.toolbar;
inline constexpr int32_t& canvas = gameState.canvas;
inline constexpr int32_t& timer = gameState.timer;
inline constexpr int32_t& lastTicks = gameState.lastTicks;
inline constexpr std::vector<kinemo::ZonePtr>& lines = gameState.lines;
inline constexpr kinemo::ZonePtr& currentLine = gameState.currentLine;
inline constexpr std::shared_ptr<TSled>& sled = gameState.sled;
inline constexpr float& camX = gameState.camX;
inline constexpr float& camY = gameState.camY;
inline constexpr float& editZoom = gameState.editZoom;
inline constexpr int32_t& eraser = gameState.eraser;
inline constexpr int32_t& playing = gameState.playing;
inline constexpr int32_t& drawing = gameState.drawing;
inline constexpr int32_t& panning = gameState.panning;
inline constexpr float& panX = gameState.panX;
inline constexpr float& panY = gameState.panY;
inline constexpr float& lastX = gameState.lastX;
inline constexpr float& lastY = gameState.lastY;
inline constexpr int32_t& lineRed = gameState.lineRed;
inline constexpr int32_t& lineGreen = gameState.lineGreen;
inline constexpr int32_t& lineBlue = gameState.lineBlue;
inline constexpr std::string& fileName = gameState.fileName;
inline constexpr std::string& canvasFolder = gameState.canvasFolder;
inline constexpr std::string& canvasPath = gameState.canvasPath;
inline constexpr int32_t& untitledCount = gameState.untitledCount;
inline constexpr int32_t& linesChanged = gameState.linesChanged;
inline constexpr kinemo::ImagePtr& paperLarge = gameState.paperLarge;
inline constexpr kinemo::ImagePtr& paperSmall = gameState.paperSmall;
inline constexpr kinemo::ImagePtr& logo = gameState.logo;
inline constexpr int32_t& guiHookId = gameState.guiHookId;
inline constexpr int32_t& programEnded = gameState.programEnded;

}  // namespace rundel
