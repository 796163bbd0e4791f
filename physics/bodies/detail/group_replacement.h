#ifndef KINEMO_PHYSICS_BODIES_DETAIL_GROUP_REPLACEMENT_H
#define KINEMO_PHYSICS_BODIES_DETAIL_GROUP_REPLACEMENT_H
// Fresh collision groups for masses that arrive with automatic (negative) groups, when a body
// is loaded or copied (internal to the bodies module). Masses that shared a group still share
// one afterwards, but never one that anything else already has.

#include <cstdint>
#include <unordered_map>

#include "physics/core/mass.h"

namespace kinemo::detail {

class TGroupReplacement {
  public:
    /// Gives the mass its replacement for `group` when group is negative; the first mass of each
    /// group asks for a fresh one. Groups 0 and above are left as they are.
    void Apply(TMass& mass, int32_t group) {
        if (group >= 0) return;
        const auto found = given.find(group);
        if (found != given.end()) {
            mass.SetColGroup(found->second);
            return;
        }
        mass.SetColGroup(-1);
        given.emplace(group, mass.GetColGroup());
    }

  private:
    std::unordered_map<int32_t, int32_t> given;  // group in the source -> group handed out
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_BODIES_DETAIL_GROUP_REPLACEMENT_H
