#include "physics/core/library.h"

#include "physics/core/col_event.h"
#include "platform/hooks.h"

namespace kinemo {

void KinemoStartup() {
    // Only the first call does anything. The event mode and the empty queue need no start: they
    // are what the library's state holds from the moment the program loads.
    static const int started = (colHookId = AllocHookId(), colRecordHookId = AllocHookId(), 1);
    (void)started;
}

}  // namespace kinemo
