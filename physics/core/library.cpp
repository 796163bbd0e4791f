#include "physics/core/library.h"

#include "physics/core/col_event.h"
#include "platform/hooks.h"

namespace kinemo {

int32_t nextUniqueGroup = -2;

int32_t TakeUniqueGroup() { return nextUniqueGroup--; }

void KinemoStartup() {
    // Only the first call does anything. The event mode and the empty queue need no start: they
    // are what the library holds from the moment the program loads.
    static const int started = (colHookId = AllocHookId(), 1);
    (void)started;
}

}  // namespace kinemo
