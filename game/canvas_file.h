#pragma once
// Canvas files: the drawn lines of one canvas, in two versions.
//
// Version 1: the six bytes "CANVAS", an int32 count N, then N zone records one after the other,
// each as TZone::Save writes it into an open stream (image embedded). Nothing follows the last
// record.
//
// Version 2, written when a line is a boost line or a flag is set (a scenery line is a line in
// group 0, which version 1 keeps as it is): the six bytes "CANVA2",
// the count N, N times a zone record followed by one byte of its LineKind (line_kind.h), then one
// byte 0 (no flag) or 1 followed by the flag (run_moment.h): int32 steps, float distance, float
// speed, int32 crash step, int32 fell-off step, int32 out-of-reach step, float camera x, float
// camera y, int32 rider on (0 or 1), int32 M (1..64), then M times the floats posX, posY,
// oldPosX, oldPosY. Nothing follows. A game that knows only version 1 calls it "not a canvas".
//
// Reading never touches the game's state: a canvas is read whole into a new list of inactive
// zones, and on any fault the list is dropped. Writing goes through a temporary file that
// replaces the target only once every byte is on disk.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/run_moment.h"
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
    DamagedFlag,    ///< the flag of a version 2 file is cut short or holds impossible values
    CannotWrite,    ///< the file could not be created or written (save tells why)
};

/// The outcome of reading or writing a canvas file.
struct CanvasStatus {
    CanvasFault fault = CanvasFault::None;
    int32_t count = 0;      ///< the count of lines the file announces (reading)
    int32_t linesRead = 0;  ///< lines read completely before the fault (reading)
    int32_t version = 0;    ///< 1 or 2 once the file's first bytes were read (reading)
    int sysError = 0;       ///< errno of a failed system call, 0 when there was none (reading)
    kinemo::TSaveResult save;  ///< the step of writing that failed and why (CannotWrite)

    /// True when nothing went wrong.
    explicit operator bool() const { return fault == CanvasFault::None; }
};

/// The largest canvas file read (256 MiB); a drawn canvas of a few MB is normal.
constexpr int64_t kMaxCanvasBytes = int64_t{256} << 20;

/// The problem in plain words for a message box, e.g. "line 3 of 7 is damaged".
std::string DescribeCanvasFault(const CanvasStatus& status);

/// Reads the canvas file at path into `loaded` (replaced), every zone inactive and of the kind
/// the file gives it (every line of a version 1 file keeps what its record says): the caller
/// activates them in file order, so that their zone slots follow the list. The flag of a version
/// 2 file goes to `flag` when given (none when the file has none). On a fault `loaded` ends up
/// empty and `flag` none. No zone of the file is left in zoneRegistry either way.
CanvasStatus ReadCanvas(const std::string& path, std::vector<kinemo::ZonePtr>& loaded,
                        std::optional<RunMoment>* flag = nullptr);

/// As ReadCanvas, from the bytes of a canvas file.
CanvasStatus ParseCanvas(std::vector<uint8_t> bytes, std::vector<kinemo::ZonePtr>& loaded,
                         std::optional<RunMoment>* flag = nullptr);

/// The version a canvas of these lines and this flag is written in: 2 when a line is a boost line
/// or there is a flag, 1 otherwise, so that a canvas using nothing that version 1 cannot hold
/// reads in every game.
int32_t CanvasVersionFor(const std::vector<kinemo::ZonePtr>& lines, const RunMoment* flag);

/// Writes a canvas file's bytes into the stream, in the version CanvasVersionFor gives: one
/// record per line in list order (missing entries skipped, so the count always matches the
/// records), and in version 2 each line's kind and the flag.
void WriteCanvas(const kinemo::StreamPtr& out, const std::vector<kinemo::ZonePtr>& lines,
                 const RunMoment* flag = nullptr);

/// Writes a canvas file at path, replacing what was there only once it is complete; a failure
/// leaves the old file as it was.
CanvasStatus SaveCanvasFile(const std::string& path, const std::vector<kinemo::ZonePtr>& lines,
                            const RunMoment* flag = nullptr);

}  // namespace rundel
