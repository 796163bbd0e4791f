#include "game/game_state.h"

#include "game/line_editing.h"
#include "game/sled.h"

namespace rundel {

TGuiHost* host = nullptr;
std::string appTitle;
int32_t window = 0;
int32_t toolbar = 0;
int32_t canvas = 0;
int32_t timer = 0;
int32_t lastTicks = 0;
std::vector<kinemo::ZonePtr> lines;
kinemo::ZonePtr currentLine;
std::shared_ptr<TSled> sled;
float camX = 0, camY = 0;
int32_t playing = 0;
int32_t drawing = 0;
int32_t panning = 0;
float panX = 0, panY = 0;
float lastX = 0, lastY = 0;
int32_t lineRed = 0, lineGreen = 0, lineBlue = 0;
std::string fileName;
std::string canvasFolder;
std::string canvasPath;
int32_t untitledCount = 0;
int32_t linesChanged = 0;
kinemo::ImagePtr paperLarge;
kinemo::ImagePtr paperSmall;
kinemo::ImagePtr logo;
int32_t programEnded = 0;

void ResetGameState() {
    host = nullptr;
    appTitle.clear();
    window = toolbar = canvas = timer = 0;
    lastTicks = 0;
    lines.clear();
    currentLine.reset();
    ClearRedo();
    sled.reset();
    camX = camY = 0;
    playing = drawing = panning = 0;
    panX = panY = lastX = lastY = 0;
    lineRed = lineGreen = lineBlue = 0;
    fileName.clear();
    canvasFolder.clear();
    canvasPath.clear();
    untitledCount = 0;
    linesChanged = 0;
    paperLarge.reset();
    paperSmall.reset();
    logo.reset();
    programEnded = 0;
}

}  // namespace rundel
