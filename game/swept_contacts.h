#pragma once
// Swept contacts: the game's switch for the library's swept zones, so that a sled fast enough to
// cross a line within one step still meets it.

namespace rundel {

/// Turns swept contacts on when off and off when on, in the world and the game's state
/// (GameState::sweptContacts), and draws the frame, whose read-out says "SWEPT CONTACTS" while on.
/// Works in every mode; a run under way goes on with the new setting from its next step.
void ToggleSweptContacts();

}  // namespace rundel
