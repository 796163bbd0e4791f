#pragma once
// The world's step as it was before any work on its speed, kept in the test tree as the measure of
// every faster step: same positions, same events, in the same order, bit for bit.

namespace kinemo::testing {

/// One step of the current world, done the plain way: integration and grid binning in slot order,
/// the previous step's events flushed, then per iteration every constraint relaxed and every mass
/// in slot order pushed out of the bounds, asked of every zone in slot order and collided with
/// the masses of its 3 x 3 grid cells (grid on) or of the later slots (grid off); every contact
/// is emitted as TColEvent::Emit(TColEvent::Create(...)). Constraint relaxation, mass-mass
/// contacts, bounds, the zone loop and the grid's cell lists are written out here from the
/// elements' documented fields, so that a change of the library's own versions shows as a
/// difference; zone contacts, event recording and what classes of their own override are the
/// library's (TZone::Collide, TColEvent::Emit and Create, virtual Satisfy and Collide). The
/// library's grid is left as it is (it is the step's, not the reference's). Returns 0, like
/// TPhysics::Update.
int ReferenceUpdate();

}  // namespace kinemo::testing
