#include "game/export_run.h"

#include <sys/stat.h>

#include "game/ask.h"
#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/render_scene.h"
#include "game/run_replay.h"
#include "platform/files.h"

namespace rundel {

namespace {

constexpr const char* kAnimationFilter = "Animation:webp";
constexpr const char* kAnimationExt = ".webp";

bool Taken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

void ExportRun() {
    if (!host || playing) return;
    const int32_t steps = RunToReplay();
    if (steps < 1) {
        Ask().Notify("There is no run to save yet: press Play, then Pause or Return to start, and save it.");
        return;
    }
    std::string path = Ask().RequestSaveFile("Save run as animation", kAnimationFilter,
                                             CanvasFolder() + fileName + kAnimationExt);
    if (path.empty()) return;
    // The requester asked about the name it returned; a name that only now gets its extension
    // may be another file's.
    if (kinemo::ExtractExt(path).empty()) {
        path += kAnimationExt;
        if (Taken(path) && !Ask().AskReplace(kinemo::StripDir(path))) return;
    }
    const std::string failed = host->SaveRunAnimation(path, steps);
    // The canvas lost its drawing while the frames were drawn offscreen.
    RenderScene();
    if (!failed.empty()) Ask().Notify("Could not save the run as \"" + path + "\": " + failed + ".");
}

}  // namespace rundel
