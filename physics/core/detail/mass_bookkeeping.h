#pragma once
// What the library keeps on a mass for its own use and that is no part of the mass's data: the
// links of the grid cell list it is binned in and the group it was counted under there. TMass
// holds it; nothing outside the library reads it.

namespace kinemo {

class TMass;

namespace detail {

struct MassBookkeeping {
    /// Neighbours in the list of the grid cell the mass is binned in; none at either end and
    /// while it is not binned. The next one first: it is what the walk of a cell follows.
    TMass* gridNext = nullptr;
    TMass* gridPrev = nullptr;
    /// The group the mass had when it was counted in its cell (GridCell::sameGroup).
    float binnedGroup = 0;
};

}  // namespace detail
}  // namespace kinemo
