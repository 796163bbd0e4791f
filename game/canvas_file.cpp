#include "game/canvas_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/save_file.h"

namespace rundel {

namespace {

constexpr char kMagic[] = "CANVAS";
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr size_t kHeaderSize = kMagicSize + 4;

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
        case CanvasFault::CannotWrite:
            return kinemo::DescribeSaveFailure(status.save);
    }
    return "unknown problem";
}

CanvasStatus ReadCanvas(const std::string& path, std::vector<kinemo::ZonePtr>& loaded) {
    loaded.clear();
    std::vector<uint8_t> bytes;
    CanvasStatus status = ReadWholeFile(path, bytes);
    if (!status) return status;
    return ParseCanvas(std::move(bytes), loaded);
}

CanvasStatus ParseCanvas(std::vector<uint8_t> bytes, std::vector<kinemo::ZonePtr>& loaded) {
    loaded.clear();
    CanvasStatus status;
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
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
        loaded.push_back(std::move(zone));
        ++status.linesRead;
    }
    if (status && !stream->Eof()) status.fault = CanvasFault::TrailingBytes;
    if (!status) loaded.clear();
    return status;
}

void WriteCanvas(const kinemo::StreamPtr& out, const std::vector<kinemo::ZonePtr>& lines) {
    int32_t count = 0;
    for (const kinemo::ZonePtr& line : lines) count += line ? 1 : 0;
    out->WriteString(kMagic);
    out->WriteInt(count);
    for (const kinemo::ZonePtr& line : lines)
        if (line) line->Save(out, 0, 1);
}

CanvasStatus SaveCanvasFile(const std::string& path, const std::vector<kinemo::ZonePtr>& lines) {
    // No backup and no extension rule: Save As adds ".rdc" itself, and Save replaces the file the
    // user opened.
    const kinemo::TSaveResult result = kinemo::SaveNamedFile(path, {}, [&](kinemo::TSaveTarget& target) {
        WriteCanvas(target.Stream(), lines);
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
