#pragma once
// The flag: a moment of a run, set by the player, from which Play starts the next runs, with the
// sled as it was then (where each mass was and how fast it went, the rider on or off), so that a
// hard section can be tried again and again without riding the track before it. Home still puts
// the sled at the true start; Play from there starts at the flag. The canvas file keeps it.

namespace rundel {

/// Sets the flag at the moment the run under way stands at (playing or paused), replacing any
/// flag there was, and draws the frame. Returns 1 when set, 0 outside a run.
int SetFlag();

/// Takes the flag away, and draws the frame. Returns 1 when there was one.
int RemoveFlag();

/// Starting a run: puts the sled, the run's figures and the view at the flag when there is one.
/// A flag that does not fit the sled is let go. Returns 1 when the run starts at the flag.
int StartAtFlag();

/// Draws the flag where the sled's first mass was at its moment, outside play: a pole and a red
/// pennant. Puts back every drawing state it changes.
void DrawFlag();

}  // namespace rundel
