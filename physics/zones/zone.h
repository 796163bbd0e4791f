#pragma once
// Static polygonal collision geometry. (Only what the step needs so far; the zone itself is
// being built.)

#include <cstdint>
#include <memory>

#include "physics/core/mass.h"
#include "platform/object.h"

namespace kinemo {

class TZone : public TObject {
public:
    int32_t colGroup = -1;  ///< 0 collides with nothing
    int32_t aIndex = -1;    ///< slot in zoneRegistry, -1 while inactive

    /// Tests the mass against the zone and pushes it out; always returns 0.
    virtual int Collide(TMass& mass);
};

using ZonePtr = std::shared_ptr<TZone>;

}  // namespace kinemo
