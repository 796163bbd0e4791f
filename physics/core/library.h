#pragma once
// Library-wide state and start-up.

#include <cstdint>

namespace kinemo {

/// The next automatic collision group; starts at -2 and decreases by one per request. Shared by
/// masses and zones.
extern int32_t nextUniqueGroup;

/// Hands out the current automatic group and moves the counter on.
int32_t TakeUniqueGroup();

/// Starts the library once: allocates the collision hook id and empties the event queue.
/// Further calls do nothing. Creating a world calls it too.
void KinemoStartup();

}  // namespace kinemo
