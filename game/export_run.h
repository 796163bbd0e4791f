#pragma once
// Sharing a run: Ctrl+E saves the run as an animated picture that browsers and image viewers
// play on their own.

namespace rundel {

/// While paused, or while editing after Return to start ended a run, asks for a file name and
/// starts saving the run from the start to the step it reached (or two seconds past the crash) as
/// an animated WebP through the host, which does so away from the window and shows its progress;
/// a name without extension gets ".webp". The run is that of the lines and settings at this
/// moment. Says so in a message when there is no run to save or the file could not be written,
/// now or when the export ends; a cancel changes nothing. While an export is under way, brings it
/// to the front instead. While playing, does nothing.
void ExportRun();

}  // namespace rundel
