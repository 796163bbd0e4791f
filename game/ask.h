#pragma once
// The way the game reaches its requesters for a question or a message.

#include "game/requesters.h"

namespace rundel {

/// The host's requesters. A requester is modal and takes the button release of a drag going on
/// now for itself, so any drawing or panning is ended first rather than carried on afterwards
/// with no button held.
TRequesters& Ask();

}  // namespace rundel
