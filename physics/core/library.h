#pragma once
// Library-wide state and start-up.

#include <cstdint>

namespace kinemo {

/// The next automatic collision group; starts at -2 and decreases by one per request. Shared by
/// masses and zones.
extern int32_t nextUniqueGroup;

/// Hands out the current automatic group and moves the counter on.
int32_t TakeUniqueGroup();

/// Starts the library: allocates the collision hook id. It runs by itself when the program loads,
/// before anything can add a collision hook, set the event mode or create a world; calling it
/// again does nothing.
void KinemoStartup();

}  // namespace kinemo
