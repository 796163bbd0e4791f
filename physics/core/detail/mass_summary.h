#ifndef KINEMO_PHYSICS_CORE_DETAIL_MASS_SUMMARY_H
#define KINEMO_PHYSICS_CORE_DETAIL_MASS_SUMMARY_H
// What a step must know of all its masses before the contacts, summed up as it integrates them
// (internal to the library). Runs of masses in slot order may be summed side by side and joined
// in order to what one pass over all of them gives.

#include <cmath>
#include <cstddef>

namespace kinemo::detail {

struct MassSummary {
    bool any = false;
    float firstGroup = 0, lastGroup = 0;
    size_t count = 0;
    size_t sameAsPrevious = 0;  ///< masses whose group equals the group of the mass before them
    size_t colliding = 0;       ///< masses of a group other than 0
    bool anyCollides = false;   ///< a mass of a group other than 0
    float firstColliding = 0, lastColliding = 0;  ///< groups of the first and last of those
    bool meet = false;          ///< two of those in a row differ in group (NaN differs from all)
    float largestRadius = 0;    ///< NaN when a radius is

    void Add(float group, float radius) {
        ++count;
        if (any && group == lastGroup) ++sameAsPrevious;
        if (!any) firstGroup = group;
        any = true;
        lastGroup = group;
        if (group != 0) {
            ++colliding;
            if (anyCollides && group != lastColliding) meet = true;
            if (!anyCollides) firstColliding = group;
            anyCollides = true;
            lastColliding = group;
        }
        if (!std::isnan(largestRadius) && !(radius <= largestRadius)) largestRadius = radius;
    }

    void Join(const MassSummary& next) {
        if (!next.any) return;
        count += next.count;
        if (any && next.firstGroup == lastGroup) ++sameAsPrevious;
        sameAsPrevious += next.sameAsPrevious;
        colliding += next.colliding;
        if (!any) firstGroup = next.firstGroup;
        any = true;
        lastGroup = next.lastGroup;
        if (next.anyCollides) {
            if ((anyCollides && next.firstColliding != lastColliding) || next.meet) meet = true;
            if (!anyCollides) firstColliding = next.firstColliding;
            anyCollides = true;
            lastColliding = next.lastColliding;
        }
        if (!std::isnan(largestRadius) && !(next.largestRadius <= largestRadius)) largestRadius = next.largestRadius;
    }

    /// Whether a walk should pass over cells of the walking mass's group: masses of one body or
    /// chain share a group and sit next to each other in the slots. Where that is common it pays;
    /// where groups are mostly single (loose discs), the check would cost more than it saves.
    bool OneGroupCellsPay() const { return sameAsPrevious * 4 >= count; }
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_MASS_SUMMARY_H
