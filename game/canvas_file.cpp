#include "game/canvas_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "game/line_kind.h"
#include "platform/save_file.h"

namespace rundel {

namespace {

constexpr char kMagic[] = "CANVAS";
constexpr char kMagic2[] = "CANVA2";
constexpr size_t kMagicSize = sizeof kMagic - 1;
static_assert(sizeof kMagic2 - 1 == kMagicSize, "both versions begin with six bytes");
constexpr size_t kHeaderSize = kMagicSize + 4;

// A version 2 flag's fixed fields: eight 4-byte values before the rider and the mass count.
constexpr int64_t kFlagFixedBytes = 4 * 10;

// Reads the flag that ends a version 2 file; false when it is cut short or impossible.
bool ReadFlag(kinemo::TStream& in, RunMoment& flag) {
    if (in.Size() - in.Pos() < kFlagFixedBytes) return false;
    RunRecord& run = flag.run;
    run.started = 1;
    run.steps = in.ReadInt();
    run.distance = in.ReadFloat();
    run.speed = in.ReadFloat();
    run.crashStep = in.ReadInt();
    run.fellOffStep = in.ReadInt();
    run.outOfReachStep = in.ReadInt();
    flag.camX = in.ReadFloat();
    flag.camY = in.ReadFloat();
    flag.riderOn = in.ReadInt();
    const int32_t masses = in.ReadInt();
    const auto stepOrNone = [&run](int32_t step) { return step >= -1 && step <= run.steps; };
    if (run.steps < 0 || !(run.distance >= 0) || !std::isfinite(run.distance) || !std::isfinite(run.speed) ||
        !stepOrNone(run.crashStep) || !stepOrNone(run.fellOffStep) || !stepOrNone(run.outOfReachStep) ||
        !std::isfinite(flag.camX) || !std::isfinite(flag.camY) || (flag.riderOn != 0 && flag.riderOn != 1) ||
        masses < 1 || masses > kMaxMomentMasses)
        return false;
    // The count is bounded above, and the bytes it needs are there before anything is kept.
    if (in.Size() - in.Pos() < int64_t{masses} * 16) return false;
    flag.masses.resize(static_cast<size_t>(masses) * 4);
    for (float& v : flag.masses) {
        v = in.ReadFloat();
        if (!std::isfinite(v)) return false;
    }
    return true;
}

void WriteFlag(kinemo::TStream& out, const RunMoment& flag) {
    const RunRecord& run = flag.run;
    out.WriteInt(run.steps);
    out.WriteFloat(static_cast<float>(run.distance));
    out.WriteFloat(run.speed);
    out.WriteInt(run.crashStep);
    out.WriteInt(run.fellOffStep);
    out.WriteInt(run.outOfReachStep);
    out.WriteFloat(flag.camX);
    out.WriteFloat(flag.camY);
    out.WriteInt(flag.riderOn ? 1 : 0);
    out.WriteInt(static_cast<int32_t>(flag.masses.size() / 4));
    for (size_t i = 0; i + 3 < flag.masses.size(); i += 4)
        for (size_t k = 0; k < 4; ++k) out.WriteFloat(flag.masses[i + k]);
}

// Reads a whole regular file of at most kMaxCanvasBytes.
CanvasStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    CanvasStatus status;
    // Non-blocking, so that a path naming a pipe cannot hang the open; the type is checked next.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        status.fault = CanvasFault::CannotOpen;
        status.sysError = errno;
        return status;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        status.fault = CanvasFault::NotRegular;
    } else if (st.st_size > kMaxCanvasBytes) {
        status.fault = CanvasFault::TooLarge;
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                status.fault = CanvasFault::CannotOpen;
                status.sysError = errno;
                break;
            }
            if (got == 0) break;  // the file shrank while being read: parse what is there
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return status;
}

}  // namespace

std::string DescribeCanvasFault(const CanvasStatus& status) {
    const std::string count = std::to_string(status.count);
    switch (status.fault) {
        case CanvasFault::None:
            return "no problem";
        case CanvasFault::CannotOpen:
            return status.sysError ? std::strerror(status.sysError) : "the file could not be read";
        case CanvasFault::NotRegular:
            return "it is not a file";
        case CanvasFault::TooLarge:
            return "the file is larger than " + std::to_string(kMaxCanvasBytes >> 20) +
                   " MB, far more than a canvas holds";
        case CanvasFault::NotACanvas:
            return "the file is not a canvas";
        case CanvasFault::NegativeCount:
            return "the file announces a negative number of lines (" + count + ")";
        case CanvasFault::MissingLines:
            return "the file ends after " + std::to_string(status.linesRead) + " of the " + count +
                   " lines it announces";
        case CanvasFault::DamagedLine:
            return "line " + std::to_string(status.linesRead + 1) + " of " + count + " is damaged";
        case CanvasFault::TrailingBytes:
            return "the file holds more than the " + count + " lines it announces";
        case CanvasFault::DamagedFlag:
            return "the flag at the end of the file is damaged";
        case CanvasFault::CannotWrite:
            return kinemo::DescribeSaveFailure(status.save);
    }
    return "unknown problem";
}

CanvasStatus ReadCanvas(const std::string& path, std::vector<kinemo::ZonePtr>& loaded,
                        std::optional<RunMoment>* flag) {
    loaded.clear();
    if (flag) flag->reset();
    std::vector<uint8_t> bytes;
    CanvasStatus status = ReadWholeFile(path, bytes);
    if (!status) return status;
    return ParseCanvas(std::move(bytes), loaded, flag);
}

CanvasStatus ParseCanvas(std::vector<uint8_t> bytes, std::vector<kinemo::ZonePtr>& loaded,
                         std::optional<RunMoment>* flag) {
    loaded.clear();
    if (flag) flag->reset();
    CanvasStatus status;
    if (bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic, kMagicSize) == 0)
        status.version = 1;
    else if (bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic2, kMagicSize) == 0)
        status.version = 2;
    if (status.version == 0) {
        // A file of 6 to 9 bytes beginning with "CANVAS" lacks its count: a cut canvas, but
        // nothing in it can be read either.
        status.fault = CanvasFault::NotACanvas;
        return status;
    }
    auto stream = std::make_shared<kinemo::TMemoryStream>(std::move(bytes));
    stream->Seek(kMagicSize);
    status.count = stream->ReadInt();
    if (status.count < 0) {
        status.fault = CanvasFault::NegativeCount;
        return status;
    }
    // The count is not trusted with an allocation: the list grows by the records really read.
    while (status.linesRead < status.count) {
        if (stream->Eof()) {
            status.fault = CanvasFault::MissingLines;
            break;
        }
        kinemo::ZonePtr zone = kinemo::TZone::Load(stream);
        if (!zone) {
            status.fault = CanvasFault::DamagedLine;
            break;
        }
        // Loading activates a zone; the caller activates the lines in file order when it takes
        // them, after the old ones have given up their slots.
        zone->Free();
        if (status.version == 2) {
            const int32_t kind = stream->Eof() ? -1 : stream->ReadByte();
            if (kind < 0 || kind >= kLineKindCount) {
                status.fault = CanvasFault::DamagedLine;
                break;
            }
            // A normal line stays as its record has it; the others become their kind.
            if (kind != LINE_NORMAL) SetKind(*zone, kind);
        }
        loaded.push_back(std::move(zone));
        ++status.linesRead;
    }
    if (status && status.version == 2) {
        const int32_t hasFlag = stream->Eof() ? -1 : stream->ReadByte();
        RunMoment read;
        if (hasFlag == 1 ? !ReadFlag(*stream, read) : hasFlag != 0)
            status.fault = CanvasFault::DamagedFlag;
        else if (hasFlag == 1 && flag)
            *flag = std::move(read);
    }
    if (status && !stream->Eof()) status.fault = CanvasFault::TrailingBytes;
    if (!status) {
        loaded.clear();
        if (flag) flag->reset();
    }
    return status;
}

int32_t CanvasVersionFor(const std::vector<kinemo::ZonePtr>& lines, const RunMoment* flag) {
    if (flag) return 2;
    // A scenery line is one in group 0, which a version 1 record keeps: only a boost line needs
    // the kind byte.
    for (const kinemo::ZonePtr& line : lines)
        if (line && KindOf(*line) == LINE_BOOST) return 2;
    return 1;
}

void WriteCanvas(const kinemo::StreamPtr& out, const std::vector<kinemo::ZonePtr>& lines,
                 const RunMoment* flag) {
    const int32_t version = CanvasVersionFor(lines, flag);
    int32_t count = 0;
    for (const kinemo::ZonePtr& line : lines) count += line ? 1 : 0;
    out->WriteString(version == 1 ? kMagic : kMagic2);
    out->WriteInt(count);
    for (const kinemo::ZonePtr& line : lines) {
        if (!line) continue;
        line->Save(out, 0, 1);
        if (version == 2) out->WriteByte(KindOf(*line));
    }
    if (version == 1) return;
    out->WriteByte(flag ? 1 : 0);
    if (flag) WriteFlag(*out, *flag);
}

CanvasStatus SaveCanvasFile(const std::string& path, const std::vector<kinemo::ZonePtr>& lines,
                            const RunMoment* flag) {
    // No backup and no extension rule: Save As adds ".rdc" itself, and Save replaces the file the
    // user opened.
    const kinemo::TSaveResult result = kinemo::SaveNamedFile(path, {}, [&](kinemo::TSaveTarget& target) {
        WriteCanvas(target.Stream(), lines, flag);
        return true;
    });
    CanvasStatus status;
    if (!result) {
        status.fault = CanvasFault::CannotWrite;
        status.save = result;
    }
    return status;
}

}  // namespace rundel
