#pragma once
// What the library keeps on a mass for its own use and that is no part of the mass's data: the
// links of the grid cell list it is binned in, and the records of the step's contacts it keys.
// TMass holds it as its last member; nothing outside the library reads it.

#include <cstdint>

namespace kinemo {

class TColEvent;
class TMass;
class TObject;

namespace detail {

struct MassBookkeeping {
    /// Neighbours in the list of the grid cell the mass is binned in; none at either end and
    /// while it is not binned.
    TMass* gridPrev = nullptr;
    TMass* gridNext = nullptr;

    /// The step's event records of pairs this mass keys (it is the pair's first object), so a
    /// repeated contact finds its record without the pair table. Valid while `contactStamp`
    /// equals the event state's flush generation; kept by the event queue alone.
    struct ContactCache {
        static constexpr int kSize = 4;
        uint64_t contactStamp = 0;
        int32_t count = 0;
        const TObject* partner[kSize] = {};
        TColEvent* record[kSize] = {};
    } contacts;
};

}  // namespace detail
}  // namespace kinemo
