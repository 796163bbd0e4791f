#pragma once
// The simulated part of the game, shared by the window and the headless runner: the world with
// the game's settings, the sled with its collision hook, and one step as the main loop runs it.

namespace rundel {

/// Installs the sled's collision hook, creates the world (bounds 800 x 600, vertical gravity 0.1,
/// 2 iterations), empties `lines` and creates the sled at the origin. The library must have
/// started (StartUp).
void CreateGameWorld();

/// One step of play: the camera and the world bounds follow the sled, then the world steps, and
/// the step is booked into the run's figures (Game().run, run_record.h): distance, speed, and
/// the step of a crash or of the fall below every line.
void StepGame();

}  // namespace rundel
