#include "physics/core/library.h"

#include "physics/core/col_event.h"
#include "platform/hooks.h"

namespace kinemo {

int32_t nextUniqueGroup = -2;

int32_t TakeUniqueGroup() { return nextUniqueGroup--; }

void KinemoStartup() {
    static bool started = false;
    if (started) return;
    started = true;
    colHookId = AllocHookId();
    eventMode = TColEvent::MODE_UPDATE;
    TColEvent::Flush();
}

}  // namespace kinemo
