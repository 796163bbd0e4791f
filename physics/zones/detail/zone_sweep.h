#ifndef KINEMO_PHYSICS_ZONES_DETAIL_ZONE_SWEEP_H
#define KINEMO_PHYSICS_ZONES_DETAIL_ZONE_SWEEP_H
// Where the path of a mass's centre through a step first crosses a zone's edge (internal to the
// library): the swept test of TPhysics::SetSweptZones and TMass::SetSwept.

namespace kinemo {

class TZone;

namespace detail {

/// The first crossing found so far of a path from (x0, y0) to (x1, y1) with a zone edge.
struct SweptHit {
    double t = 2;                  ///< how far along the path, 0..1; above 1 while none was found
    float x = 0, y = 0;            ///< the crossing point, on the edge
    float normalX = 0, normalY = 0;  ///< unit normal of the edge, towards the side the path came from
};

/// Whether the path from (x0, y0) to (x1, y1) crosses an edge of the zone before `hit.t`, coming
/// from the side the zone keeps masses on: either side of a LINE or LOOP edge, the outside of a
/// FILL, the inside of a HOLE. A path that starts exactly on an edge's line leaves it rather than
/// crosses it; one that ends on it has crossed. Edges come in the order of TZone::Collide, and on
/// equal distances along the path the earlier edge keeps the crossing. If so, `hit` becomes that
/// crossing. The zone's quadtree filters by the path's box first.
bool FindSweptHit(TZone& zone, float x0, float y0, float x1, float y1, SweptHit& hit);

}  // namespace detail
}  // namespace kinemo

#endif  // KINEMO_PHYSICS_ZONES_DETAIL_ZONE_SWEEP_H
