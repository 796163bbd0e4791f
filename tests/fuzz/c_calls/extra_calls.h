/*
 * Each runner draws its arguments from the session's input, calls the library, and hands the
 * result to an Outcome together with whether those arguments had to be refused. Checks that belong
 * to one function follow in the runner itself and end in Fail. Handles a call gives out go into
 * the session's pool, from which the handle arguments of later runners are drawn, so one runner's
 * result becomes another's input. The last error code belongs to the latest library call, so it is
 * read before the next one. The table at the end lists the runners.
 */
#pragma once
// Runners for the hand-written functions of kinemo_c.h, the ones outside the table: handles and
// lists, collision hooks, bulk reads, the error handler, the function table, the step's settings
// and snapshots.

#include <cstdint>
#include <cstring>
#include <vector>

#include "arguments.h"
#include "table_calls.h"

namespace cfuzz {

using AnyHandle = HandleArg<Cls::Count, true, true>;

// Matches the handle's bits, not the object behind it as kmSame would. The result points at the
// pool's own entry, so use it before the pool changes.
inline const HandlePool::Entry* Held(const Session& s, kmHandle h) {
    for (const auto& e : s.pool.Live())
        if (e.handle == h) return &e;
    return nullptr;
}
// Cls::Count stands for "no known class": the answer for null and for any handle the pool does not
// hold as live.
inline Cls ClassOf(const Session& s, kmHandle h) {
    const HandlePool::Entry* e = Held(s, h);
    return e ? e->cls : Cls::Count;
}

inline void RunRelease(Session& s) {
    const auto& live = s.pool.Live();
    // With live handles in the pool, three draws in four release one through the pool, which keeps
    // its records right. An empty pool skips the draw and goes on to the odd handles below.
    if (!live.empty() && s.in.Byte() % 4 != 0) {
        s.pool.ReleaseAt(s.in.Byte() % live.size());
        return;
    }
    const AnyHandle h(s, {false});
    // A forged value may also equal a live handle. Releasing it directly would leave the pool
    // listing a handle that is already gone.
    if (Held(s, h.value)) return;  // a live one: released above, not here
    const int32_t result = kmRelease(h.value);
    // Null is marked knownBad because AnyHandle requires an object, yet releasing null is not
    // expected to be refused; the test of h.value takes that case out.
    Outcome outcome("kmRelease", h.knownBad && h.value, true);
    outcome.Check(result);
}

inline void RunRetain(Session& s) {
    const AnyHandle h(s, {false});
    const kmHandle copy = kmRetain(h.value);
    // Built before kmSame runs below, so that it stands directly behind the call it judges.
    Outcome outcome("kmRetain", h.knownBad, true);
    if (copy && kmSame(copy, h.value) != 1) Fail("kmRetain gave a handle of another object");
    // The copy is filed under the class of its source, which still has to be in the pool at this
    // point.
    outcome.Keep(s, copy, ClassOf(s, h.value));
}

inline void RunSameAndIdentity(Session& s) {
    const AnyHandle a(s, {false}), b(s, {false});
    const int32_t same = kmSame(a.value, b.value);
    Outcome("kmSame", a.knownBad || b.knownBad, true).Check(same);
    const uint64_t ia = kmIdentity(a.value);
    // Only "is there an identity" is passed on: cutting the 64 bits to 32 could turn a valid
    // identity such as 0x100000000 into 0.
    Outcome("kmIdentity", a.knownBad, true).Check(static_cast<int32_t>(ia != 0));
    const uint64_t ib = kmIdentity(b.value);
    // Checked in one direction only: handles of the same object must share an identity other than
    // 0. Nothing is asked of two handles that are not the same.
    if (same && (ia != ib || ia == 0)) Fail("kmSame and kmIdentity disagree");
}

/// The class of a live handle a list gave, asked of the library: the entries of a world's lists
/// and of queries are of several classes.
inline Cls ClassByProbing(kmHandle h) {
    if (!h) return Cls::Count;
    // The comma runs a getter, drops its value and then reads the error code; KM_OK means the
    // handle is of that getter's class. Wrong guesses leave errors behind, so a caller must read
    // the error of its own call before probing.
    if (kmColEventGetID(h), kmLastErrorCode() == KM_OK) return Cls::ColEvent;
    if (kmMassGetX(h), kmLastErrorCode() == KM_OK) return Cls::Mass;
    if (kmConstraintGetLength(h), kmLastErrorCode() == KM_OK) return Cls::Constraint;
    if (kmZoneVertCount(h), kmLastErrorCode() == KM_OK) return Cls::Zone;
    if (kmAdvBodyMassMaxIndex(h), kmLastErrorCode() == KM_OK) return Cls::AdvBody;
    return Cls::Count;
}

// The list is not required, so null is no misuse here and must still give a count that is not
// negative.
inline void RunList(Session& s) {
    const HandleArg<Cls::List, false> list(s, {false});
    const int32_t count = kmListCount(list.value);
    Outcome("kmListCount", list.knownBad, true).Check(count);
    if (count < 0) Fail("a negative list count");
    // An odd byte takes any integer, mostly to leave the range. Otherwise the index fits the list,
    // and an empty list is asked for entry 0, which also avoids a remainder by zero.
    const int32_t i = s.in.Byte() % 2 ? DrawInt(s.in) : (count > 0 ? s.in.Byte() % count : 0);
    const kmHandle entry = kmListGet(list.value, i);
    Outcome outcome("kmListGet", list.knownBad, true);
    // A missing entry passes only if the call was refused or set an error, as for an index outside
    // the list. This has to come before ClassByProbing, which overwrites the error code.
    if (!outcome.Refused() && kmLastErrorCode() == KM_OK && !entry) Fail("kmListGet gave no entry");
    outcome.Keep(s, entry, ClassByProbing(entry));
}

inline void RunWorldList(Session& s) {
    static constexpr kmList (*kLists[])() = {kmWorldGetMasses, kmWorldGetConstraints, kmWorldGetZones,
                                             kmWorldGetBodies};
    const kmList list = kLists[s.in.Byte() % std::size(kLists)]();
    Outcome outcome("kmWorldGet...", false, true);
    // No exception is made for a missing world: a list is demanded even after a callback has
    // called kmPhysicsFree.
    if (!list) Fail("a world list was none");
    outcome.Keep(s, list, Cls::List);
}

inline void RunUserData(Session& s) {
    // Static, so that the addresses handed over stay valid after the runner returns and while an
    // object still holds one.
    static char data[16];
    const AnyHandle h(s, {false});
    void* given = s.in.Byte() % 4 == 0 ? nullptr : &data[s.in.Byte() % std::size(data)];
    const int32_t set = kmSetUserData(h.value, given);
    Outcome("kmSetUserData", h.knownBad, true).Check(set);
    void* kept = kmGetUserData(h.value);
    const Outcome outcome("kmGetUserData", h.knownBad, true);
    // Goes by what the call did, not by knownBad, since a forged handle may or may not name an
    // object. A refused read must give null, any other the pointer just set.
    if (outcome.Refused() ? kept != nullptr : kept != given) Fail("kmGetUserData is not what was set");
}

inline void RunResponseInUse(Session& s) {
    // 0 means no function and 1 to 9 pick from the nine responses, so 9 gives RespondFreeWorld.
    // ResponseArg draws its pairs the same way, so pairs already given to zones can come up here.
    const uint8_t k = s.in.Byte() % (std::size(kResponses) + 1);
    const kmZoneResponse response = k == 0 ? nullptr : kResponses[k - 1];
    const int32_t inUse = kmZoneResponseInUse(response, ResponseContext(s.in.U16()));
    Outcome("kmZoneResponseInUse", false, true).Check(inUse);
    if (inUse != 0 && inUse != 1) Fail("kmZoneResponseInUse answered neither 0 nor 1");
}

// A hook during the step or one reading the records after it, by the input's choice.
inline void RunAddHook(Session& s) {
    const bool afterStep = s.in.Byte() % 2 == 1;
    // One draw in eight registers no function, the only case here that must be refused.
    const kmCollisionHook hook = s.in.Byte() % 8 == 0 ? nullptr : kHooks[s.in.Byte() % std::size(kHooks)];
    void* context = HookContext(s.in.Byte());
    const int32_t result = afterStep ? kmAddRecordHook(hook, context, DrawInt(s.in))
                                     : kmAddCollisionHook(hook, context, DrawInt(s.in));
    Outcome(afterStep ? "kmAddRecordHook" : "kmAddCollisionHook", hook == nullptr, true).Check(result);
}

// Removing a pair that was never added must not be an error. Eleven hooks and four contexts make
// just 44 pairs, so draws often meet one RunAddHook registered.
inline void RunRemoveHook(Session& s) {
    const bool afterStep = s.in.Byte() % 2 == 1;
    const kmCollisionHook hook = kHooks[s.in.Byte() % std::size(kHooks)];
    void* context = HookContext(s.in.Byte());
    const int32_t removed = afterStep ? kmRemoveRecordHook(hook, context) : kmRemoveCollisionHook(hook, context);
    if (removed < 0 || kmLastErrorCode() != KM_OK) Fail("removing a hook answered an error");
}

inline void RunGetEvents(Session& s) {
    std::vector<kmEventRecord> records;
    kmEventRecord* out = nullptr;
    int32_t capacity = 0;
    bool bad = false;
    switch (s.in.Byte() % 4) {
        case 0: break;  // the count only
        case 1: capacity = 1 + s.in.Byte(); bad = true; break;
        case 2: records.resize(1); out = records.data(); capacity = -1 - s.in.Byte(); bad = true; break;
        default:
            capacity = s.in.Byte() % 32;
            records.resize(static_cast<size_t>(capacity) + 1);
            records.resize(static_cast<size_t>(capacity));  // ASan poisons what lies past the size
            out = capacity ? records.data() : nullptr;
            break;
    }
    const int32_t count = kmWorldGetEvents(out, capacity);
    Outcome("kmWorldGetEvents", bad, true).Check(count);
    if (count < 0) Fail("a negative event count");
    // The count may be larger than the array: with 50 events and room for 8, only 8 records are
    // read. A negative capacity ends the loop at once, and a null array is never read.
    for (int32_t k = 0; k < std::min(count, capacity) && out; ++k)
        if (out[k].kind < KM_MASS_CUSTOM || out[k].kind > KM_MASS_BOUNDS || !out[k].mass)
            Fail("an event record without a kind or a mass");
}

inline void RunGetPositions(Session& s) {
    const HandleArg<Cls::AdvBody, true> body(s, {false});
    const uint8_t kind = s.in.Byte();
    // One draw in four gives -1 to -256, the others 0 to 47.
    int32_t capacity = kind % 4 == 0 ? -1 - s.in.Byte() : s.in.Byte() % 48;
    // Two floats for each mass, x and y, and not one more, so that ASan sees a write past the end.
    std::vector<float> xy(capacity > 0 ? static_cast<size_t>(capacity) * 2 : 0, -12345.0f);
    std::vector<float> old(xy.size(), -12345.0f);
    float* xyOut = kind & 4 ? nullptr : xy.data();
    float* oldOut = kind & 8 ? nullptr : old.data();
    if (capacity > 0 && kind % 4 == 1) xyOut = oldOut = nullptr;  // no arrays with a capacity
    // One missing array is allowed; both missing is misuse only when the capacity is above 0. Kind
    // 5 drops both, while kind 6 drops xy and still asks for the old positions.
    const bool bad = body.knownBad || capacity < 0 || (capacity > 0 && !xyOut && !oldOut);
    const int32_t count = kmAdvBodyGetPositions(body.value, xyOut, oldOut, capacity);
    Outcome("kmAdvBodyGetPositions", bad, true).Check(count);
    if (count < 0) Fail("a negative mass count");
}

/// Whether HandlerCount is the handler now, so that every reported call must have reached it.
inline bool& Counting() {
    static bool counting = false;
    return counting;
}

inline void RunErrorHandler(Session& s) {
    const uint8_t kind = s.in.Byte() % 3;
    // The flag and the handler must change together. HandlerCount also fails on any context but
    // HandlerContext(), so the two are always registered as a pair.
    Counting() = kind == 1;
    switch (kind) {
        case 0: kmSetErrorHandler(nullptr, nullptr); break;
        case 1: kmSetErrorHandler(HandlerCount, HandlerContext()); break;
        default: kmSetErrorHandler(HandlerIgnore, nullptr); break;
    }
}

inline void RunFunctionTable(Session& s) {
    const int32_t count = kmFunctionCount();
    if (count != static_cast<int32_t>(std::size(kTableRunners))) Fail("kmFunctionCount is not the table's size");
    // The remainder by count + 1 includes count itself, the first index past the table: with 100
    // functions it gives 0 to 100.
    const int32_t i = s.in.Byte() % 2 ? DrawInt(s.in) : s.in.U16() % (count + 1);
    const char* line = kmFunctionSignature(i);
    if ((line != nullptr) != (i >= 0 && i < count)) Fail("kmFunctionSignature answered outside the table");
    if (line && std::strncmp(line, "km", 2) != 0) Fail("a function line without its name");
    // Compares the version the library was built with to the one this code was compiled against.
    if (kmGetVersion() != KINEMO_C_VERSION) Fail("kmGetVersion is not the header's");
    (void)kmHandleCount();
}

/// The step's settings: nothing is misuse, any count is clamped, with or without a world, and the
/// fallback is a string whatever the step before did.
inline void RunStepMode(Session& s) {
    switch (s.in.Byte() % 3) {
        case 0: {
            const int32_t result = kmWorldUseReorderedStep(DrawInt(s.in));
            Outcome("kmWorldUseReorderedStep", false, true).Check(result);
            break;
        }
        case 1: {
            // Few threads mostly: each step of a long input may start them all.
            const int32_t n = s.in.Byte() % 4 == 0 ? DrawInt(s.in) : s.in.Byte() % 5;
            const int32_t result = kmWorldSetThreadCount(n);
            Outcome("kmWorldSetThreadCount", false, true).Check(result);
            break;
        }
        default: {
            const char* reason = kmWorldStepFallback();
            Outcome("kmWorldStepFallback", false, true).Check(reason);
            break;
        }
    }
    // Reads the error of whichever call the switch made, so it must stay ahead of
    // kmWorldGetThreadCount.
    if (kmLastErrorCode() != KM_OK) Fail("a setting of the step reported an error");
    const int32_t threads = kmWorldGetThreadCount();
    // Holds whatever was asked for, including a negative or huge count from DrawInt.
    if (threads < 1 || threads > 64) Fail("a thread count outside 1..64");
}

/// Snapshots: taken (none without a world), restored or refused with a reason, counted, turned
/// into bytes and back (cut or changed by the input), saved and loaded under drawn names.
inline void RunSnapshot(Session& s) {
    switch (s.in.Byte() % 6) {
        case 0: {
            const kmSnapshot taken = kmWorldSnapshot();
            Outcome("kmWorldSnapshot", false, true).Keep(s, taken, Cls::Snapshot);
            break;
        }
        case 1: {
            const HandleArg<Cls::Snapshot, true> snapshot(s, {false});
            const int32_t result = kmWorldRestore(snapshot.value);
            const Outcome outcome("kmWorldRestore", snapshot.knownBad, true);
            outcome.Check(result);
            if (result != 0 && result != -1) Fail("kmWorldRestore answered neither 0 nor -1");
            const char* reason = kmWorldRestoreRefusal(snapshot.value);
            Outcome("kmWorldRestoreRefusal", snapshot.knownBad, true).Check(reason);
            // -1 must come with a reason and 0 with an empty one. knownBad is tested first, so the
            // reason is not read for a handle that had to be refused.
            if (!snapshot.knownBad && (result == -1) != (*reason != 0)) Fail("a refusal without a reason");
            break;
        }
        case 2: {
            const HandleArg<Cls::Snapshot, true> snapshot(s, {false});
            const int32_t count = kmSnapshotMassCount(snapshot.value);
            Outcome("kmSnapshotMassCount", snapshot.knownBad, true).Check(count);
            if (count < 0) Fail("a negative mass count");
            break;
        }
        case 3: {
            const HandleArg<Cls::Snapshot, true> snapshot(s, {false});
            // Without an array the call only tells the size; the second call must then fill
            // exactly that many bytes.
            const int32_t size = kmSnapshotToBytes(snapshot.value, nullptr, 0);
            Outcome("kmSnapshotToBytes", snapshot.knownBad, true).Check(size);
            if (size <= 0) break;
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            if (kmSnapshotToBytes(snapshot.value, bytes.data(), size) != size) Fail("a snapshot's size changed");
            if (s.in.Byte() % 2) bytes[s.in.U16() % bytes.size()] = s.in.Byte();
            // The remainder is taken before the division, so the cut is never longer than the
            // data. With 100 bytes, a draw of 250 and a divisor of 3: 250 % 101 = 48, 48 / 3 = 16,
            // and 84 bytes stay.
            bytes.resize(bytes.size() - s.in.U16() % (bytes.size() + 1) / (1 + s.in.Byte() % 4));
            const kmSnapshot read = kmSnapshotFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            // Damaged bytes are not misuse, so no refusal is expected even after a change or a cut
            // to nothing.
            Outcome("kmSnapshotFromBytes", false, true).Keep(s, read, Cls::Snapshot);
            break;
        }
        case 4: {
            const HandleArg<Cls::Snapshot, true> snapshot(s, {false});
            std::string name;
            const char* path = DrawPath(s.in, true, name);
            const int32_t result = kmSnapshotSave(snapshot.value, path);
            Outcome("kmSnapshotSave", snapshot.knownBad || !path, true).Check(result);
            break;
        }
        default: {
            std::string name;
            const char* path = DrawPath(s.in, false, name);
            const kmSnapshot loaded = kmSnapshotLoad(path);
            // Only a null path must be refused; a name that leads to no usable snapshot is not
            // misuse.
            Outcome("kmSnapshotLoad", !path, true).Keep(s, loaded, Cls::Snapshot);
            break;
        }
    }
}

// RunRelease stands here twice, so an even pick over the entries takes it twice as often as any
// other runner.
inline constexpr Runner kExtraRunners[] = {RunRelease,   RunRelease,    RunRetain,    RunSameAndIdentity,
                                           RunList,      RunAddHook,    RunRemoveHook, RunGetEvents,
                                           RunGetPositions, RunErrorHandler, RunFunctionTable,
                                           RunWorldList,    RunUserData,     RunResponseInUse,
                                           RunStepMode,     RunSnapshot};

}  // namespace cfuzz
