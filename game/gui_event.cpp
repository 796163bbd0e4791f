/*
 * Packs each GUI event into a fresh object and runs it through the hooks on guiHookId, which
 * StartGuiEvents must have allocated first.
 */
#include "game/gui_event.h"

#include "game/game_state.h"
#include "platform/hooks.h"

namespace rundel {

void StartGuiEvents() {
    if (guiHookId < 0) guiHookId = kinemo::AllocHookId();
}

kinemo::ObjectPtr EmitGuiEvent(int32_t kind, int32_t source, int32_t data, float x, float y) {
    auto event = std::make_shared<TGuiEvent>();
    event->kind = kind;
    event->source = source;
    event->data = data;
    event->x = x;
    event->y = y;
    return kinemo::RunHooks(guiHookId, std::move(event));
}

}  // namespace rundel
