#pragma once
// The handles an input has been given, with the class each names, and the numbers of handles it
// has released. Arguments are drawn from here; at the end of the input every handle still held is
// released, so that the handle count shows whether anything was left behind.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "physics/flat/kinemo_c.h"

namespace cfuzz {

/// The class a handle names, as far as the call that returned it says.
enum class Cls : uint8_t { World, Mass, Constraint, Body, AdvBody, Rig, Zone, ColEvent, Image, List, Snapshot, Count };

class HandlePool {
  public:
    struct Entry {
        kmHandle handle;
        Cls cls;
    };
    // Enough for the deep scenes an input builds; past it new handles are released at once.
    static constexpr size_t kCapacity = 192;
    static constexpr size_t kReleasedKept = 64;

    /// Keeps a handle the library returned; 0 is ignored.
    void Keep(kmHandle handle, Cls cls) {
        if (!handle) return;
        if (live.size() >= kCapacity) {
            Release(handle);
            return;
        }
        live.push_back({handle, cls});
    }
    /// Releases through the library and remembers the number as a released one. The release may
    /// report a check of the library (an element of an earlier world letting go of a slot a newer
    /// element holds is reported as misuse), but the handle must be gone all the same.
    void Release(kmHandle handle) {
        const int32_t result = kmRelease(handle);
        const int32_t code = kmLastErrorCode();
        if (result != 0 || (code != KM_OK && code != KM_ERROR_CHECK)) {
            std::fprintf(stderr, "c_calls_fuzz: %s\n", kmLastError() ? kmLastError() : "");
            Fail("kmRelease refused a live handle");
        }
        if (handle && (kmIdentity(handle) != 0 || kmLastErrorCode() != KM_ERROR_STALE_HANDLE))
            Fail("a released handle still names its object");
        NoteReleased(handle);
    }
    /// Releases the entry at `i` of the live ones.
    void ReleaseAt(size_t i) {
        const kmHandle handle = live[i].handle;
        live[i] = live.back();
        live.pop_back();
        Release(handle);
    }
    void NoteReleased(kmHandle handle) {
        if (!handle) return;
        if (released.size() >= kReleasedKept) released.erase(released.begin());
        released.push_back(handle);
    }
    /// Forgets a handle that was released by someone else (a callback's lent handle).
    void Forget(kmHandle handle) {
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i].handle == handle) {
                live[i] = live.back();
                live.pop_back();
                return;
            }
    }
    void ReleaseAll() {
        while (!live.empty()) ReleaseAt(live.size() - 1);
        released.clear();
    }

    const std::vector<Entry>& Live() const { return live; }
    const std::vector<kmHandle>& Released() const { return released; }

    [[noreturn]] static void Fail(const char* what);

  private:
    std::vector<Entry> live;
    std::vector<kmHandle> released;
};

}  // namespace cfuzz
