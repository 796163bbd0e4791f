#pragma once
// The file commands of the toolbar: New, Open, Save and Save As, the window title that names the
// canvas, and the questions that keep unsaved lines and existing files from being lost.

#include <cstdint>
#include <string>

namespace rundel {

/// The highest number an "Untitled_" name takes when every lower one has a file.
constexpr int32_t kMaxUntitledNumber = 1000000;

/// The folder canvas files are kept in, with a trailing "/": canvasFolder, chosen at start.
std::string CanvasFolder();

/// The window's text: the application title, fileName and, while the lines differ from the
/// last save or open (linesChanged), the unsaved marker "*".
std::string WindowTitle();

/// Sets the window's text to WindowTitle().
void SetTitle();

/// Sets the window's text when it is not WindowTitle() already, so that the marker follows
/// linesChanged; the event hook and RenderScene call it after every change.
void UpdateTitle();

/// Names the canvas after the first "Untitled_<n>" whose file the canvas folder does not hold,
/// n counting on through the run (so no name repeats); the canvas comes from no file.
void NameUntitled();

/// Frees every line (they leave the world) and forgets the line being drawn, the Redo history and
/// the last and best runs, which belong to those lines.
void ClearCanvas();

/// When the lines changed since the last save or open, asks "Save changes to NAME?". Returns 1
/// when the caller may go on (nothing to ask, saved, or discarded), 0 when the user cancelled or
/// the save failed.
int ConfirmDiscardChanges();

/// A new empty canvas named by NameUntitled, in editing mode.
void NewCanvas();

/// Asks for a canvas file and opens it with OpenCanvasFile; a cancel or a path that is not a
/// regular file changes nothing.
void OpenCanvas();

/// Reads the canvas file whole; only a complete canvas replaces the lines, which then take their
/// zone slots in file order (editing mode, the file's name in the title). Any problem is told in
/// a message and changes nothing. Returns 1 when the canvas was opened.
int OpenCanvasFile(const std::string& path);

/// Writes the lines to CanvasFolder() + fileName + ".rdc", making the folder when it is missing.
/// When that file exists and is not the one this canvas was opened from or last written to,
/// asks "Replace NAME.rdc?" first; No goes on as Save As. Returns 1 on success, and the window's
/// message line says "Saved NAME.rdc" for a few seconds (NAME.rdc the file's name); on failure a
/// message names the path and the reason, and the old file and the title stay. Save while
/// playing lets the simulation run on.
int SaveCanvas();

/// Asks for a path and writes the lines there; the canvas takes the file's name. A name typed
/// without extension gets ".rdc", and when that names an existing file the replace question
/// comes first. Returns 1 on success (with "Saved NAME.rdc" as Save says it), 0 when cancelled
/// or failed.
int SaveCanvasAs();

}  // namespace rundel
