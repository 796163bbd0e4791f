#pragma once
// The game's state. There is one game per program, so it is module-level data, read and changed
// by start-up, the event hook, the main loop and the scene drawing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/zones/zone.h"
#include "platform/image.h"

namespace rundel {

class TGuiHost;
class TSled;

/// The toolkit shell that owns the window; set by InitApp.
extern TGuiHost* host;

/// The application title; the window text is this followed by fileName.
extern std::string appTitle;

extern int32_t window;   ///< handle of the main window
extern int32_t toolbar;  ///< handle of the 11-item toolbar
extern int32_t canvas;   ///< handle of the drawing surface below the toolbar
extern int32_t timer;    ///< handle of the 60 Hz timer; it runs only while playing

extern int32_t lastTicks;  ///< the timer's tick count recorded after the last step

extern std::vector<kinemo::ZonePtr> lines;  ///< every line drawn or loaded, oldest first
extern kinemo::ZonePtr currentLine;         ///< the line being drawn, none when there is none

extern std::shared_ptr<TSled> sled;  ///< the sled and rider; none before InitApp

extern float camX, camY;  ///< world point shown at the centre of the canvas

extern int32_t playing;                       ///< 1 while the simulation runs
extern int32_t drawing;                       ///< 1 while the left button is held on the canvas
extern int32_t panning;                       ///< 1 while the right button is held on the canvas
extern float panX, panY;                      ///< world point grabbed when panning began
extern float lastX, lastY;                    ///< world position of the last fixed point of currentLine
extern int32_t lineRed, lineGreen, lineBlue;  ///< colour given to new lines, 0..255

extern std::string fileName;      ///< canvas name in the title, without folder or extension
extern std::string canvasFolder;  ///< where canvases are kept, with a trailing "/" (see canvas_folder.h)
extern std::string canvasPath;    ///< the file the canvas was opened from or last written to; "" for none
extern int32_t untitledCount;  ///< number used for the next "Untitled_" name
extern int32_t linesChanged;   ///< 1 when the lines differ from the last save or open

extern kinemo::ImagePtr paperLarge;  ///< paper tile while playing (drawn at zoom 0.8)
extern kinemo::ImagePtr paperSmall;  ///< paper tile while editing (drawn at zoom 0.4)
extern kinemo::ImagePtr logo;        ///< library logo drawn in the corner

extern int32_t programEnded;  ///< 1 once the window was closed; the main loop then returns

/// Puts every value above back to what it is when the program starts, so that a second InitApp
/// in the same process (as tests do) starts like the first.
void ResetGameState();

}  // namespace rundel
