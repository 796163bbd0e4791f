#include "physics/zones/zone.h"

namespace kinemo {

int TZone::Collide(TMass&) { return 0; }

}  // namespace kinemo
