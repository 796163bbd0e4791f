/*
 * Ends drags on each call, then returns the requesters of `host`, which must already be set.
 */
#include "game/ask.h"

#include "game/game_state.h"
#include "game/gui_host.h"
#include "game/line_editing.h"

namespace rundel {

TRequesters& Ask() {
    EndDrags();
    return host->Requesters();
}

}  // namespace rundel
