#pragma once
// A pointer a C program keeps with an object for its own use (its game entity, a binding's
// wrapper): set through one handle, seen through every handle of the same object.

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/object.h"

namespace kinemo::capi {

class UserData {
  public:
    /// Keeps `data` with the object; null forgets it.
    void Set(const ObjectPtr& object, void* data);
    /// What was kept with the object, or null.
    void* Get(const TObject* object) const;

  private:
    // Held weakly, so that the objects die as they would; an entry whose object died answers
    // null (even if a new object later takes its address) and is swept out as entries grow.
    struct Entry {
        std::weak_ptr<TObject> object;
        void* data = nullptr;
    };
    void SweepDead();
    std::unordered_map<const TObject*, Entry> entries;
    size_t sweepAt = 64;
};

}  // namespace kinemo::capi
