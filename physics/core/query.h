#pragma once
// What the queries on the current world answer (TPhysics::QueryPoint, QueryBox, RayCast and
// RayCastAll, declared with the world's other operations in physics.h): the masses and zones
// under a point or in a box, and where a ray meets masses' discs and zones' edges. The rules
// they follow are in docs/queries.md.

#include <memory>
#include <vector>

namespace kinemo {

class TMass;
class TZone;

/// What a point or box query found: the masses and the zones, each list in slot order (the order
/// of kmWorldGetMasses and kmWorldGetZones).
struct TQueryResult {
    std::vector<std::shared_ptr<TMass>> masses;
    std::vector<std::shared_ptr<TZone>> zones;
};

/// Where a ray meets one object: a mass's disc or a zone's edges, at the first point of the
/// object along the ray.
struct TRayHit {
    std::shared_ptr<TMass> mass;  ///< the mass met, or none when the object is a zone
    std::shared_ptr<TZone> zone;  ///< the zone met, or none when the object is a mass
    float x = 0, y = 0;           ///< the point where the ray meets it, world units
    /// Unit normal of the object's surface there, turned towards the ray's start side (against
    /// the ray's direction); the reverse of the ray's direction for a ray that starts inside a
    /// disc or runs along an edge; (0, 0) for a ray of length 0.
    float normalX = 0, normalY = 0;
    float fraction = 0;  ///< how far along the ray, 0 at its start to 1 at its end
};

}  // namespace kinemo
