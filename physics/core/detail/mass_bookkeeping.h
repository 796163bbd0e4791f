#pragma once
// What the library keeps on a mass for its own use and that is no part of the mass's data: the
// links of the grid cell list it is binned in. TMass holds it; nothing outside the library reads
// it.

namespace kinemo {

class TMass;

namespace detail {

struct MassBookkeeping {
    /// Neighbours in the list of the grid cell the mass is binned in; none at either end and
    /// while it is not binned.
    TMass* gridPrev = nullptr;
    TMass* gridNext = nullptr;
};

}  // namespace detail
}  // namespace kinemo
