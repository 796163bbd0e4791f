#include "game/render_job.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rundel {

namespace {

constexpr const char* kFailed = "failed: ";

// The line without its line end ("\n" or "\r\n").
std::string Trimmed(const std::string& line) {
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
    return line.substr(0, end);
}

// A whole number of 1 to 9 decimal digits at `at` in `text`, moving `at` past it.
bool ReadCount(const std::string& text, size_t& at, int32_t& value) {
    const size_t start = at;
    while (at < text.size() && at - start < 10 && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == start || at - start > 9) return false;
    value = static_cast<int32_t>(std::strtol(text.substr(start, at - start).c_str(), nullptr, 10));
    return true;
}

bool ReadWord(const std::string& text, size_t& at, const std::string& word) {
    if (text.compare(at, word.size(), word) != 0) return false;
    at += word.size();
    return true;
}

}  // namespace

std::vector<std::string> RenderArguments(const RunAnimationJob& job, const std::string& canvas,
                                         const std::string& out, int32_t width, int32_t height) {
    std::vector<std::string> args = {"--progress", "--steps", std::to_string(job.steps), "--size",
                                     std::to_string(width) + "x" + std::to_string(height)};
    if (job.sweptContacts) args.push_back("--swept-contacts");
    if (job.start) args.push_back("--from-flag");
    if (job.followRider) args.push_back("--follow-rider");
    if (job.history.runs > 0 && std::isfinite(job.history.best) && job.history.best >= 0) {
        // Seventeen digits give the double back bit for bit, so the read-out rounds it as the
        // window does.
        char best[40];
        std::snprintf(best, sizeof best, "%.17g", job.history.best);
        args.insert(args.end(), {"--best", best});
    }
    // The file names follow the end of the options, so no name is ever taken for one.
    args.insert(args.end(), {"--", canvas, out});
    return args;
}

std::string ProgressLine(int32_t frame, int32_t frames) {
    return "frame " + std::to_string(frame) + " of " + std::to_string(frames);
}

bool ParseProgressLine(const std::string& line, int32_t& frame, int32_t& frames) {
    const std::string text = Trimmed(line);
    size_t at = 0;
    int32_t k = 0, m = 0;
    if (!ReadWord(text, at, "frame ") || !ReadCount(text, at, k) || !ReadWord(text, at, " of ") ||
        !ReadCount(text, at, m) || at != text.size() || k < 1 || k > m)
        return false;
    frame = k;
    frames = m;
    return true;
}

std::string FailureLine(const std::string& reason) {
    std::string line = kFailed + reason;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

std::string ParseFailureLine(const std::string& line) {
    const std::string text = Trimmed(line);
    return text.rfind(kFailed, 0) == 0 ? text.substr(std::string(kFailed).size()) : "";
}

}  // namespace rundel
