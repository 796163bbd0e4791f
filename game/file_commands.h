#pragma once
// The file commands of the toolbar: New, Open, Save and Save As, the window title that names the
// canvas, and the question that keeps unsaved lines from being lost.

#include <string>

namespace rundel {

/// The folder canvas files are kept in: the program's folder followed by "/levels/".
std::string LevelsFolder();

/// Window text = application title followed by fileName.
void SetTitle();

/// Frees every line (they leave the world) and forgets the line being drawn.
void ClearCanvas();

/// When the lines changed since the last save or open, asks "Save changes to NAME?". Returns 1
/// when the caller may go on (nothing to ask, saved, or discarded), 0 when the user cancelled or
/// the save failed.
int ConfirmDiscardChanges();

/// A new empty canvas named Untitled_<n>, n counting on through the run, in editing mode.
void NewCanvas();

/// Asks for a canvas file and reads it whole; only a complete canvas replaces the lines (editing
/// mode, the file's name in the title). Any problem is told in a message and changes nothing.
void OpenCanvas();

/// Writes the lines to LevelsFolder() + fileName + ".rdc", making the folder when it is missing.
/// Returns 1 on success; on failure a message names the path and the reason, and the old file
/// and the title stay. Save while playing lets the simulation run on.
int SaveCanvas();

/// Asks for a path (".rdc" is added when the name typed has no extension) and writes the lines
/// there; the canvas takes the file's name. Returns 1 on success, 0 when cancelled or failed.
int SaveCanvasAs();

}  // namespace rundel
