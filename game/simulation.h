#pragma once
// The simulated part of the game, shared by the window and the headless runner: the world with
// the game's settings, the sled with its collision hook, and one step as the main loop runs it.

#include <string>

#include "game/canvas_file.h"

namespace rundel {

/// Installs the sled's collision hook, creates the world (bounds 800 x 600, vertical gravity 0.1,
/// 2 iterations), empties `lines` and creates the sled at the origin. The library must have
/// started (StartUp).
void CreateGameWorld();

/// The game as the programs without a window play it: the library started, the game's world and
/// sled, and the canvas at `path` read into `lines` and activated in file order, as Open does (the
/// step visits zones by slot), its flag into the game's flag. A canvas that cannot be read leaves
/// `lines` empty and says why.
CanvasStatus StartHeadlessGame(const std::string& path);

/// Lets go of everything StartHeadlessGame made: the game's state, then the world, so that the
/// game's objects go while the world's registries still exist (at the program's end they would
/// be destroyed after them).
void EndHeadlessGame();

/// One step of play: the camera and the world bounds follow the sled, then the world steps, and
/// the step is booked into the run's figures (Game().run, run_record.h): distance, speed, and
/// the step of a crash or of the fall below every line.
void StepGame();

}  // namespace rundel
