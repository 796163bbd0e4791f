#include "game/canvas_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace rundel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCanvasExt = ".rdc";

// Whether files can be made in the folder. access() answers for root too, but a folder that has
// no write bit for anyone is meant to stay as it is.
bool Writable(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return (st.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Copies every canvas of `from` into `to` that `to` has no file of the same name for.
void CopySampleTracks(const std::string& from, const std::string& to) {
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const fs::path& source = entry.path();
        if (source.extension() != kCanvasExt || !entry.is_regular_file(error)) continue;
        const fs::path target = fs::path(to) / source.filename();
        if (fs::exists(fs::symlink_status(target, error))) continue;
        fs::copy_file(source, target, fs::copy_options::skip_existing, error);
    }
}

}  // namespace

std::string MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return error.message();
    if (!fs::is_directory(folder, error)) return std::strerror(ENOTDIR);
    return "";
}

std::string ChooseCanvasFolder(const std::string& programDir, const std::string& xdgDataHome,
                               const std::string& home) {
    const std::string own = programDir + "/levels";
    struct stat st;
    const bool ownExists = ::stat(own.c_str(), &st) == 0;
    if (ownExists ? Writable(own) : Writable(programDir)) return own + "/";

    std::string dataHome = xdgDataHome;
    if (dataHome.empty() || dataHome[0] != '/') {
        if (home.empty() || home[0] != '/') return own + "/";
        dataHome = home + "/.local/share";
    }
    const std::string folder = dataHome + "/rundel/levels";
    const bool firstStart = ::lstat(folder.c_str(), &st) != 0;
    // A folder that cannot be made is left to the first save, which names the reason.
    if (MakeFolder(folder).empty() && firstStart && ownExists) CopySampleTracks(own, folder);
    return folder + "/";
}

std::string ChooseCanvasFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return ChooseCanvasFolder(kinemo::AppDir(), xdg ? xdg : "", home ? home : "");
}

}  // namespace rundel
