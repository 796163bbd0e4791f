#ifndef KINEMO_PHYSICS_CORE_DETAIL_ZONE_CONTACTS_H
#define KINEMO_PHYSICS_CORE_DETAIL_ZONE_CONTACTS_H
// A mass against the active zones, as the step asks it (internal to the library).

#include <cstdint>
#include <vector>

namespace kinemo {

class TMass;

namespace detail {

/// Lets every active zone that may meet the mass act on it, in slot order: a zone in a group
/// other than 0 and the mass's own, named by the zones' broad phase while it is enabled. Stops
/// as soon as the mass is frozen or in group 0 (a hook run by a contact may make it so).
void CollideZones(TMass& m);

class ZoneCells;

/// The same, given the broad phase's answer for the slots [0, limit) at the mass's position
/// (none: ask every zone), with `limit` the zone registry's limit when the answer was given.
/// Where the mass must be asked about again, `cells` (when given) answers for the broad phase.
void CollideZones(TMass& m, int32_t limit, const std::vector<int32_t>* candidates, ZoneCells* cells = nullptr);

}  // namespace detail
}  // namespace kinemo

#endif  // KINEMO_PHYSICS_CORE_DETAIL_ZONE_CONTACTS_H
