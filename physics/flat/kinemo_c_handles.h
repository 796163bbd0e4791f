#pragma once
// The state behind the C interface: the handle table with the strings returned for each handle,
// the error handler, the programs' user data, and each thread's account of its last call. Part
// of libkinemo_c.so only.

#include <cstdint>
#include <string>
#include <vector>

#include "physics/flat/kinemo_c.h"
#include "physics/flat/kinemo_c_user_data.h"
#include "physics/core/snapshot.h"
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
    /// Calls f with the object of every live handle.
    template <class F>
    void ForEachObject(F&& f) const {
        for (const Slot& slot : slots)
            if (slot.object) f(slot.object.get());
    }

    /// Keeps a string for the live handle (replacing the one it kept before) and returns it; it
    /// lasts until the handle is released or keeps another. nullptr for a handle not live.
    const char* KeepText(kmHandle handle, std::string text);

  private:
    struct Slot {
        ObjectPtr object;
        uint32_t generation = 1;
        std::string text;  ///< the last string returned for this handle
    };
    Slot* Live(kmHandle handle);
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    int32_t live = 0;
};

/// A list returned to C: the result of a collision query or a body's constraints.
class THandleList : public TObject {
  public:
    std::vector<ObjectPtr> items;
};

/// A snapshot handed to C: the value TPhysics::Snapshot gives, held behind a handle.
class THandleSnapshot : public TObject {
  public:
    TSnapshot snapshot;
};

/// Everything the C interface keeps between calls. Never destroyed, so that a handle released
/// while the program exits (by a language runtime shutting down) still finds its table.
struct State {
    HandleTable handles;
    kmErrorHandler errorHandler = nullptr;  ///< called at the first thing wrong with a call
    void* errorContext = nullptr;           ///< given to errorHandler
    UserData userData;                      ///< kmSetUserData's pointers, by object
};
State& Shared();

/// What the calling thread's last call did wrong. Each thread has its own, so that a thread's
/// answer is never another's.
struct ThreadErrors {
    int32_t code = KM_OK;            ///< a kmError
    std::string message;             ///< empty when the code is KM_OK
    const char* function = nullptr;  ///< the C function running now, for the library's own checks
    std::string text;                ///< a string returned without a handle to keep it
};
ThreadErrors& Errors();

/// Records what is wrong (unless something already is, in this call) and calls the handler.
void Report(int32_t code, const std::string& message);

/// One call of a C function: resets the misuse message and collects what is wrong with the
/// arguments; the first problem found is the one reported.
class Call {
  public:
    explicit Call(const char* function) : function(function) {
        ThreadErrors& errors = Errors();
        errors.code = KM_OK;
        errors.message.clear();
        errors.function = function;
    }
    /// The argument is wrong: `code` is a kmError, `problem` ends "argument NAME ...".
    void Fail(int32_t code, const char* argument, const std::string& problem);
    bool Failed() const { return failed; }
    /// The name of the km function being called.
    const char* Function() const { return function; }

  private:
    const char* function;
    bool failed = false;
};

/// The number kmIdentity gives an object: the same through every handle of it; 0 for none.
inline uint64_t Identity(const TObject* object) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
}

/// The class name of an object for messages: "TMass", "TZone", ...
const char* ClassName(const TObject* object);

}  // namespace kinemo::capi
