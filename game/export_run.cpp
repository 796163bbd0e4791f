#include "game/export_run.h"

#include <sys/stat.h>

#include "game/ask.h"
#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/render_job.h"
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

std::string Unsaved(const std::string& path, const std::string& why) {
    return "Could not save the run as \"" + path + "\": " + why + ".";
}

}  // namespace

void ExportRun() {
    if (!host || playing) return;
    // One export at a time: a second Ctrl+E shows the one under way.
    if (host->RaiseRunAnimation()) return;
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
    // The run is played again from these lines and settings, whatever the player does meanwhile.
    RunAnimationJob job;
    job.path = path;
    job.steps = steps;
    job.lines = lines;
    job.sweptContacts = Game().sweptContacts != 0;
    job.start = Game().runStart;
    job.followRider = Game().followRider != 0;
    job.history = Game().runHistory;
    job.done = [path](const std::string& failed) {
        if (!failed.empty()) Ask().Notify(Unsaved(path, failed));
    };
    const std::string failed = host->StartRunAnimation(std::move(job));
    if (!failed.empty()) Ask().Notify(Unsaved(path, failed));
}

}  // namespace rundel
