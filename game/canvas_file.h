#pragma once
// Canvas files: the drawn lines of one canvas. Layout: the six bytes "CANVAS", an int32 count N,
// then N zone records one after the other, each as TZone::Save writes it into an open stream
// (image embedded). Nothing follows the last record.
//
// Reading never touches the game's state: a canvas is read whole into a new list of inactive
// zones, and on any fault the list is dropped. Writing goes through a temporary file that
// replaces the target only once every byte is on disk.

#include <cstdint>
#include <string>
#include <vector>

#include "physics/zones/zone.h"
#include "platform/save_file.h"
#include "platform/stream.h"

namespace rundel {

/// What went wrong with a canvas file.
enum class CanvasFault {
    None,           ///< no fault
    CannotOpen,     ///< the file could not be opened or read (sysError tells why)
    NotRegular,     ///< the path names a folder or a device, not a file
    TooLarge,       ///< larger than kMaxCanvasBytes
    NotACanvas,     ///< shorter than 6 bytes or not beginning with "CANVAS"
    NegativeCount,  ///< the count of lines is below 0
    MissingLines,   ///< the file ends before the count of lines is reached
    DamagedLine,    ///< a zone record could not be loaded
    TrailingBytes,  ///< bytes follow the last line the count announces
    CannotWrite,    ///< the file could not be created or written (save tells why)
};

/// The outcome of reading or writing a canvas file.
struct CanvasStatus {
    CanvasFault fault = CanvasFault::None;
    int32_t count = 0;      ///< the count of lines the file announces (reading)
    int32_t linesRead = 0;  ///< lines read completely before the fault (reading)
    int sysError = 0;       ///< errno of a failed system call, 0 when there was none (reading)
    kinemo::TSaveResult save;  ///< the step of writing that failed and why (CannotWrite)

    /// True when nothing went wrong.
    explicit operator bool() const { return fault == CanvasFault::None; }
};

/// The largest canvas file read (256 MiB); a drawn canvas of a few MB is normal.
constexpr int64_t kMaxCanvasBytes = int64_t{256} << 20;

/// The problem in plain words for a message box, e.g. "line 3 of 7 is damaged".
std::string DescribeCanvasFault(const CanvasStatus& status);

/// Reads the canvas file at path into `loaded` (replaced), every zone inactive: the caller
/// activates them in file order, so that their zone slots follow the list. On a fault `loaded`
/// ends up empty. No zone of the file is left in zoneRegistry either way.
CanvasStatus ReadCanvas(const std::string& path, std::vector<kinemo::ZonePtr>& loaded);

/// As ReadCanvas, from the bytes of a canvas file.
CanvasStatus ParseCanvas(std::vector<uint8_t> bytes, std::vector<kinemo::ZonePtr>& loaded);

/// Writes "CANVAS", the count and one record per line into the stream, in list order. Missing
/// entries are skipped, so the count always matches the records.
void WriteCanvas(const kinemo::StreamPtr& out, const std::vector<kinemo::ZonePtr>& lines);

/// Writes a canvas file at path, replacing what was there only once it is complete; a failure
/// leaves the old file as it was.
CanvasStatus SaveCanvasFile(const std::string& path, const std::vector<kinemo::ZonePtr>& lines);

}  // namespace rundel
