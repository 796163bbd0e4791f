#include "game/file_commands.h"

#include <sys/stat.h>

#include <vector>

#include "game/canvas_file.h"
#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/line_editing.h"
#include "game/render_scene.h"
#include "game/toolbar_commands.h"
#include "platform/files.h"

namespace rundel {

namespace {

constexpr const char* kCanvasFilter = "Canvas:rdc";
constexpr const char* kCanvasExt = ".rdc";

// The canvas takes the name of the file it was saved to or opened from.
void NameAfter(const std::string& path) {
    fileName = kinemo::StripExt(kinemo::StripDir(path));
    SetTitle();
}

int WriteTo(const std::string& path) {
    const CanvasStatus status = SaveCanvasFile(path, lines);
    if (!status) {
        host->Requesters().Notify("Could not save \"" + path + "\": " + DescribeCanvasFault(status) + ".");
        return 0;
    }
    NameAfter(path);
    linesChanged = 0;
    return 1;
}

}  // namespace

std::string LevelsFolder() {
    return kinemo::AppDir() + "/levels/";
}

void SetTitle() {
    host->SetWindowText(window, appTitle + fileName);
}

void ClearCanvas() {
    for (const kinemo::ZonePtr& line : lines)
        if (line) line->Free();
    lines.clear();
    currentLine.reset();
    ClearRedo();
    // A drag still held (a shortcut pressed mid-stroke) has no line left to extend.
    drawing = 0;
}

int ConfirmDiscardChanges() {
    if (linesChanged != 1) return 1;
    switch (host->Requesters().AskSaveChanges(fileName)) {
        case ANSWER_SAVE:
            return SaveCanvas();
        case ANSWER_DISCARD:
            return 1;
        default:
            return 0;
    }
}

void NewCanvas() {
    if (!ConfirmDiscardChanges()) return;
    ClearCanvas();
    EnterEditingMode();
    RenderScene();
    fileName = "Untitled_" + std::to_string(untitledCount);
    untitledCount = untitledCount + 1;
    SetTitle();
    linesChanged = 0;
}

void OpenCanvas() {
    if (!ConfirmDiscardChanges()) return;
    const std::string path =
        host->Requesters().RequestOpenFile("Select canvas to open", kCanvasFilter, LevelsFolder());
    // Cancelled, or nothing there to open.
    if (kinemo::FileType(path) != kinemo::FILE_REGULAR) return;

    std::vector<kinemo::ZonePtr> loaded;
    const CanvasStatus status = ReadCanvas(path, loaded);
    if (!status) {
        host->Requesters().Notify("Could not open \"" + path + "\": " + DescribeCanvasFault(status) + ".");
        return;
    }
    ClearCanvas();
    lines = std::move(loaded);
    EnterEditingMode();
    NameAfter(path);
    linesChanged = 0;
    RenderScene();
}

int SaveCanvas() {
    const std::string folder = LevelsFolder();
    // A missing folder is made; if that fails, writing names the reason.
    if (kinemo::FileType(folder) == kinemo::FILE_NONE) ::mkdir(folder.c_str(), 0777);
    return WriteTo(folder + fileName + kCanvasExt);
}

int SaveCanvasAs() {
    std::string path = host->Requesters().RequestSaveFile("Save canvas as?", kCanvasFilter,
                                                          LevelsFolder() + fileName + kCanvasExt);
    if (path.empty()) return 0;
    if (kinemo::ExtractExt(path).empty()) path += kCanvasExt;
    return WriteTo(path);
}

}  // namespace rundel
