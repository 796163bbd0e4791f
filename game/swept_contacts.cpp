/*
 * Flips the switch in the game's state, from which CreateGameWorld also sets a new world, then
 * redraws.
 */
#include "game/swept_contacts.h"

#include "game/game_state.h"
#include "game/render_scene.h"
#include "physics/core/physics.h"

namespace rundel {

void ToggleSweptContacts() {
    GameState& game = Game();
    game.sweptContacts = game.sweptContacts ? 0 : 1;
    kinemo::TPhysics::SetSweptZones(game.sweptContacts);
    RenderScene();
}

}  // namespace rundel
