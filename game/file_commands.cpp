#include "game/file_commands.h"

#include <sys/stat.h>

#include <vector>

#include "game/ask.h"
#include "game/canvas_file.h"
#include "game/canvas_folder.h"
#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/line_editing.h"
#include "game/line_eraser.h"
#include "game/render_scene.h"
#include "game/toolbar_commands.h"
#include "platform/files.h"

namespace rundel {

namespace {

constexpr const char* kCanvasFilter = "Canvas:rdc";
constexpr const char* kCanvasExt = ".rdc";
// How long the word that a save went well stays up.
constexpr int32_t kSavedMessageMs = 3000;

// The canvas takes the name of the file it was saved to or opened from.
void NameAfter(const std::string& path) {
    fileName = kinemo::StripExt(kinemo::StripDir(path));
    canvasPath = kinemo::AbsolutePath(path);
    SetTitle();
}

// Whether anything at all is at the path, a dangling link included.
bool Taken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether the two paths name one file (through links too).
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// An existing file that this canvas did not come from is replaced only when the user says so.
bool MayReplace(const std::string& path) {
    if (!Taken(path) || SameFile(path, canvasPath)) return true;
    return Ask().AskReplace(kinemo::StripDir(path)) != 0;
}

int WriteTo(const std::string& path) {
    const CanvasStatus status = SaveCanvasFile(path, lines, Game().flag ? &*Game().flag : nullptr);
    if (!status) {
        Ask().Notify("Could not save \"" + path + "\": " + DescribeCanvasFault(status) + ".");
        return 0;
    }
    linesChanged = 0;
    NameAfter(path);
    if (host) host->ShowStatus("Saved " + kinemo::StripDir(path), kSavedMessageMs);
    return 1;
}

// The next "Untitled_" name whose file the canvas folder does not hold yet.
std::string NextUntitledName() {
    std::string name;
    do {
        name = "Untitled_" + std::to_string(untitledCount);
        untitledCount = untitledCount + 1;
    } while (Taken(CanvasFolder() + name + kCanvasExt) && untitledCount < kMaxUntitledNumber);
    return name;
}

}  // namespace

std::string CanvasFolder() {
    return canvasFolder.empty() ? kinemo::AppDir() + "/levels/" : canvasFolder;
}

std::string WindowTitle() {
    return appTitle + fileName + (linesChanged ? "*" : "");
}

void SetTitle() {
    host->SetWindowText(window, WindowTitle());
}

void UpdateTitle() {
    if (host && window && host->GetWindowText(window) != WindowTitle()) SetTitle();
}

void NameUntitled() {
    fileName = NextUntitledName();
    canvasPath.clear();
    SetTitle();
}

void ClearCanvas() {
    for (const kinemo::ZonePtr& line : lines)
        if (line) line->Free();
    lines.clear();
    currentLine.reset();
    ClearRedo();
    ForgetErasedLines();
    // The last and best runs, their ghost and the flag belong to the lines that made them.
    Game().runHistory = RunHistory{};
    ClearGhost();
    Game().flag.reset();
    Game().runStart.reset();
    // A drag still held (a shortcut pressed mid-stroke) has no line left to extend.
    drawing = 0;
}

int ConfirmDiscardChanges() {
    if (linesChanged != 1) return 1;
    switch (Ask().AskSaveChanges(fileName)) {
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
    linesChanged = 0;
    RenderScene();
    NameUntitled();
}

void OpenCanvas() {
    if (!ConfirmDiscardChanges()) return;
    const std::string path = Ask().RequestOpenFile("Select canvas to open", kCanvasFilter, CanvasFolder());
    // Cancelled, or nothing there to open.
    if (kinemo::FileType(path) != kinemo::FILE_REGULAR) return;
    OpenCanvasFile(path);
}

int OpenCanvasFile(const std::string& path) {
    std::vector<kinemo::ZonePtr> loaded;
    std::optional<RunMoment> flag;
    const CanvasStatus status = ReadCanvas(path, loaded, &flag);
    if (!status) {
        Ask().Notify("Could not open \"" + path + "\": " + DescribeCanvasFault(status) + ".");
        return 0;
    }
    // The old lines go first, so that the new ones take the zone slots in file order: the step
    // visits zones by slot, and the canvas must play as it does when opened anywhere else.
    ClearCanvas();
    lines = std::move(loaded);
    for (const kinemo::ZonePtr& line : lines) line->Activate();
    Game().flag = std::move(flag);
    EnterEditingMode();
    linesChanged = 0;
    NameAfter(path);
    RenderScene();
    return 1;
}

int SaveCanvas() {
    const std::string folder = CanvasFolder();
    const std::string path = folder + fileName + kCanvasExt;
    const std::string madeFolder = MakeFolder(folder);
    if (!madeFolder.empty()) {
        Ask().Notify("Could not save \"" + path + "\": the folder \"" + folder + "\" could not be made: " +
                     madeFolder + ".");
        return 0;
    }
    // Another file of this name (yesterday's Untitled_1, a sample, the older canvas of the name
    // of one opened elsewhere) is not replaced without a word; No lets the user choose a name.
    if (!MayReplace(path)) return SaveCanvasAs();
    return WriteTo(path);
}

int SaveCanvasAs() {
    std::string path =
        Ask().RequestSaveFile("Save canvas as?", kCanvasFilter, CanvasFolder() + fileName + kCanvasExt);
    if (path.empty()) return 0;
    // The requester asked about the name as it was returned; a name that only now gets its
    // extension may be another file's.
    if (kinemo::ExtractExt(path).empty()) {
        path += kCanvasExt;
        if (!MayReplace(path)) return 0;
    }
    return WriteTo(path);
}

}  // namespace rundel
