#pragma once
// Sharing a run: Ctrl+E saves the run as an animated picture that browsers and image viewers
// play on their own.

namespace rundel {

/// While paused, or while editing after Return to start ended a run, asks for a file name and
/// saves the run from the start to the step it reached (or two seconds past the crash) as an
/// animated WebP; a name without extension gets ".webp". Says so in a message when there is no
/// run to save or the file could not be written; a cancel changes nothing. While playing, does
/// nothing.
void ExportRun();

}  // namespace rundel
