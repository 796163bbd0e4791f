#pragma once
// The state behind the C interface: the handle table, the misuse message of the last call and the
// buffer of the last string returned. Part of libkinemo_c.so only.

#include <cstdint>
#include <string>
#include <vector>

#include "physics/flat/kinemo_c.h"
#include "platform/object.h"

namespace kinemo::capi {

/// Handles are slot numbers with a generation: releasing a handle bumps its slot's generation, so
/// the released number never names the slot again, even after the slot is handed out anew.
class HandleTable {
  public:
    /// A new handle holding the object; 0 for none.
    kmHandle Add(ObjectPtr object);
    /// The object of a live handle, or nullptr when the handle is unknown or released.
    const ObjectPtr* Find(kmHandle handle) const;
    /// Drops the handle's hold on its object; false when the handle is unknown or released.
    bool Release(kmHandle handle);
    int32_t LiveCount() const { return live; }

  private:
    struct Slot {
        ObjectPtr object;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    int32_t live = 0;
};

/// A list returned to C: the result of a collision query or a body's constraints.
class THandleList : public TObject {
  public:
    std::vector<ObjectPtr> items;
};

/// Everything the C interface keeps between calls. Never destroyed, so that a handle released
/// while the program exits (by a language runtime shutting down) still finds its table.
struct State {
    HandleTable handles;
    std::string error;  ///< misuse found by the last call, empty when none
    const char* function = nullptr;  ///< the C function running now, for the library's own checks
    std::string text;   ///< the last string returned
};
State& Shared();

/// One call of a C function: resets the misuse message and collects what is wrong with the
/// arguments; the first problem found is the one reported.
class Call {
  public:
    explicit Call(const char* function) : function(function) {
        Shared().error.clear();
        Shared().function = function;
    }
    void Fail(const char* argument, const std::string& problem);
    bool Failed() const { return failed; }

  private:
    const char* function;
    bool failed = false;
};

/// The class name of an object for messages: "TMass", "TZone", ...
const char* ClassName(const TObject* object);

}  // namespace kinemo::capi
