#pragma once
// Library start-up. What the library keeps between calls lives in one state object
// (physics/core/detail/library_state.h).

namespace kinemo {

/// Starts the library: allocates the collision hook ids (colHookId, colRecordHookId). It runs by itself when the
/// program loads, before anything can add a collision hook, set the event mode or create a world;
/// calling it again does nothing.
void KinemoStartup();

}  // namespace kinemo
