#pragma once
// One argument of a C function, made from the input for its type code of flat_table.h. Each
// holds what it passes for the whole call and knows whether the call must refuse it (knownBad:
// a 0, released or forged handle where an object is needed, a null string, a null array with a
// count, a negative count). Out-parameters start from a sentinel, so that a refused call can be
// seen to have left them alone.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "callbacks.h"
#include "paths.h"
#include "session.h"
#include "values.h"

namespace cfuzz {

/// What an argument may need to know of its function.
struct ArgInfo {
    bool writes;  ///< the function saves to the paths it is given
};

struct IntArg {
    IntArg(Session& s, const ArgInfo&) : value(DrawInt(s.in)) {}
    int32_t value;
    static constexpr bool knownBad = false;
    bool Untouched() const { return true; }
};

struct FloatArg {
    FloatArg(Session& s, const ArgInfo&) : value(DrawFloat(s.in)) {}
    float value;
    static constexpr bool knownBad = false;
    bool Untouched() const { return true; }
};

/// A handle of class `want` (or any class, for Object); `required` unless the table says OrNone.
template <Cls want, bool required, bool anyClass = false>
struct HandleArg {
    HandleArg(Session& s, const ArgInfo&) {
        const auto& live = s.pool.Live();
        const uint8_t kind = s.in.Byte();
        switch (kind % 16) {
            case 0: value = nullptr; knownBad = required; return;
            case 1: {  // a released one
                const auto& released = s.pool.Released();
                if (released.empty()) break;
                value = released[s.in.Byte() % released.size()];
                knownBad = true;
                return;
            }
            case 2: value = reinterpret_cast<kmHandle>(static_cast<uintptr_t>(s.in.U64())); return;  // forged
            case 3:  // slot bits of a live handle with another generation
                if (live.empty()) break;
                value = WithGeneration(live[s.in.Byte() % live.size()].handle, 1 + s.in.Byte());
                knownBad = true;
                return;
            case 4:  // a slot number past any table, or slot bits 0 with a generation
                value = reinterpret_cast<kmHandle>(static_cast<uintptr_t>(kind & 0x10 ? 0x1'ffff'ffffULL : 0x1'0000'0000ULL));
                knownBad = true;
                return;
            case 5:  // any live handle, most likely of another class
                if (live.empty()) break;
                value = live[s.in.Byte() % live.size()].handle;
                return;
            default:
                break;
        }
        // Usually a live handle of the class wanted, so that calls reach their objects.
        std::vector<kmHandle> fitting;
        for (const auto& e : live)
            if (anyClass || e.cls == want || (want == Cls::Body && e.cls == Cls::AdvBody)) fitting.push_back(e.handle);
        if (fitting.empty()) {
            value = nullptr;
            knownBad = required;
            return;
        }
        value = fitting[s.in.Byte() % fitting.size()];
    }
    static kmHandle WithGeneration(kmHandle h, uint32_t flip) {
        const uint64_t bits = reinterpret_cast<uintptr_t>(h);
        return reinterpret_cast<kmHandle>(static_cast<uintptr_t>(bits ^ (static_cast<uint64_t>(flip) << 32)));
    }
    kmHandle value = nullptr;
    bool knownBad = false;
    bool Untouched() const { return true; }
};

/// A string: null, empty, bytes of the input, very long, not UTF-8, or with printf directives.
struct TextArg {
    TextArg(Session& s, const ArgInfo&) {
        switch (s.in.Byte() % 8) {
            case 0: knownBad = true; return;  // null
            case 1: text.clear(); break;
            case 2: text = std::string(70000, 'n'); break;
            case 3: text = "\xff\xfe\xc3\x28 \xed\xa0\x80"; break;
            case 4: text = "%s%n%x\n\t\"'\\"; break;
            default: text = s.in.Bytes(s.in.Byte()); break;  // may hold NULs: C sees the start
        }
        value = text.c_str();
    }
    TextArg(const TextArg&) = delete;
    std::string text;
    const char* value = nullptr;
    bool knownBad = false;
    bool Untouched() const { return true; }
};

/// A file name for a load or a save, always inside the private folder (or an embedded file).
struct PathArg {
    PathArg(Session& s, const ArgInfo& info) {
        const char* p = DrawPath(s.in, info.writes, path);
        knownBad = !p;
        value = p ? path.c_str() : nullptr;
    }
    PathArg(const PathArg&) = delete;
    std::string path;
    const char* value = nullptr;
    bool knownBad = false;
    bool Untouched() const { return true; }
};

/// An array of floats with its count.
struct FloatsArg {
    FloatsArg(Session& s, const ArgInfo&) {
        switch (s.in.Byte() % 8) {
            case 0: data = nullptr; count = 0; return;
            case 1: data = nullptr; count = 1 + s.in.Byte(); knownBad = true; return;
            case 2: values.assign(4, 1.0f); data = values.data(); count = -1 - s.in.Byte(); knownBad = true; return;
            default: {
                const size_t n = std::min<size_t>(s.in.Byte(), s.in.Left());
                for (size_t k = 0; k < n; ++k) values.push_back(DrawFloat(s.in));
                data = values.data();
                count = static_cast<int32_t>(n);
                return;
            }
        }
    }
    FloatsArg(const FloatsArg&) = delete;
    std::vector<float> values;
    const float* data = nullptr;
    int32_t count = 0;
    bool knownBad = false;
    bool Untouched() const { return true; }
};

/// An out-parameter: not wanted (null) or a variable holding a sentinel.
template <class T>
struct OutArg {
    static constexpr T kSentinel = static_cast<T>(-12345);
    OutArg(Session& s, const ArgInfo&) : value(s.in.Byte() % 8 == 0 ? nullptr : &store) {}
    OutArg(const OutArg&) = delete;
    T store = kSentinel;
    T* value;
    static constexpr bool knownBad = false;
    bool Untouched() const { return store == kSentinel; }
};

/// The array a Floats result is copied to: none, or exactly `capacity` floats so that ASan sees
/// a write past it.
struct ResultArray {
    explicit ResultArray(Session& s) {
        switch (s.in.Byte() % 4) {
            case 0: data = nullptr; capacity = 0; return;
            case 1: data = nullptr; capacity = s.in.Byte(); return;  // no array: nothing is written
            case 2: capacity = -1 - s.in.Byte(); values.assign(1, kSentinel); data = values.data(); return;
            default:
                capacity = s.in.Byte() % 64;
                values.assign(static_cast<size_t>(capacity) + (capacity == 0), kSentinel);
                data = values.data();
                return;
        }
    }
    static constexpr float kSentinel = -12345.0f;
    bool Untouched() const {
        for (float v : values)
            if (v != kSentinel) return false;
        return true;
    }
    std::vector<float> values;
    float* data = nullptr;
    int32_t capacity = 0;
};

/// Where a query writes its two lists (QueryOut): each pointer wanted or null. The lists a call
/// writes go to the pool; a refused call must leave them alone.
struct QueryOutArg {
    static inline const kmList kSentinel = reinterpret_cast<kmList>(uintptr_t{0x5e47});
    QueryOutArg(Session& s, const ArgInfo&) {
        const uint8_t k = s.in.Byte();
        masses = k & 1 ? nullptr : &massList;
        zones = k & 2 ? nullptr : &zoneList;
    }
    QueryOutArg(const QueryOutArg&) = delete;
    kmList massList = kSentinel, zoneList = kSentinel;
    kmList* masses;
    kmList* zones;
    static constexpr bool knownBad = false;
    bool Untouched() const { return massList == kSentinel && zoneList == kSentinel; }
    void Take(Session& s, bool refused) {
        if (refused) return;
        for (kmList list : {massList, zoneList})
            if (list != kSentinel) s.pool.Keep(list, Cls::List);
    }
};

/// Checks a ray hit the library wrote and keeps its handle: one object, a point, a fraction in
/// [0, 1], a normal of length 1 or 0.
inline void TakeHit(Session& s, const kmRayHit& hit) {
    if ((hit.mass != nullptr) == (hit.zone != nullptr)) Fail("a ray hit names no object or two");
    if (!(hit.fraction >= 0 && hit.fraction <= 1)) Fail("a ray hit's fraction is outside [0, 1]");
    const float length = std::hypot(hit.normalX, hit.normalY);
    if (!(length == 0 || std::fabs(length - 1) < 1e-4f)) Fail("a ray hit's normal is neither a unit nor 0");
    s.pool.Keep(hit.mass, Cls::Mass);
    s.pool.Keep(hit.zone, Cls::Zone);
}

/// Where RayCast writes its hit (RayHitOut): wanted or null; a miss leaves it alone.
struct RayHitOutArg {
    RayHitOutArg(Session& s, const ArgInfo&) : value(s.in.Byte() % 8 == 0 ? nullptr : &store) {
        std::memset(&store, 0, sizeof store);
        store.fraction = kSentinel;
    }
    RayHitOutArg(const RayHitOutArg&) = delete;
    static constexpr float kSentinel = -12345.0f;
    kmRayHit store;
    kmRayHit* value;
    static constexpr bool knownBad = false;
    bool Untouched() const { return store.fraction == kSentinel && !store.mass && !store.zone; }
    void Take(Session& s, bool refused) {
        if (!refused && !Untouched()) TakeHit(s, store);
    }
};

/// The array RayCastAll copies its hits to (RayHitsOut): none (to ask the count), none with a
/// capacity or a negative capacity (both refused), or exactly `capacity` structs.
struct RayHitsOutArg {
    RayHitsOutArg(Session& s, const ArgInfo&) {
        switch (s.in.Byte() % 6) {
            case 0: return;  // the count only
            case 1: capacity = 1 + s.in.Byte(); knownBad = true; return;
            case 2: hits.assign(1, Unwritten()); data = hits.data(); capacity = -1 - s.in.Byte(); knownBad = true; return;
            default:
                capacity = s.in.Byte() % 24;
                hits.assign(static_cast<size_t>(capacity) + 1, Unwritten());
                hits.resize(static_cast<size_t>(capacity));  // ASan poisons what lies past the size
                data = capacity ? hits.data() : nullptr;
                return;
        }
    }
    RayHitsOutArg(const RayHitsOutArg&) = delete;
    static kmRayHit Unwritten() {
        kmRayHit h;
        std::memset(&h, 0, sizeof h);
        h.fraction = RayHitOutArg::kSentinel;
        return h;
    }
    std::vector<kmRayHit> hits;
    kmRayHit* data = nullptr;
    int32_t capacity = 0;
    bool knownBad = false;
    bool Untouched() const {
        for (const kmRayHit& h : hits)
            if (h.fraction != RayHitOutArg::kSentinel) return false;
        return true;
    }
    void Take(Session& s, bool refused) {
        if (refused) return;
        for (const kmRayHit& h : hits)
            if (h.fraction != RayHitOutArg::kSentinel) TakeHit(s, h);
    }
};

struct ResponseArg {
    ResponseArg(Session& s, const ArgInfo&) {
        const uint8_t k = s.in.Byte() % (std::size(kResponses) + 1);
        value = k == 0 ? nullptr : kResponses[k - 1];
        context = ResponseContext(s.in.U16());
    }
    kmZoneResponse value;
    void* context;
    static constexpr bool knownBad = false;
    bool Untouched() const { return true; }
};

}  // namespace cfuzz
