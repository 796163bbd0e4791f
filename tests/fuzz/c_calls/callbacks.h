#pragma once
// The functions the library calls back: zone responses, collision hooks and error handlers.
// Each kind has a set of behaviours, one function each (a response is told apart by its function
// pointer): answer plainly, query the library, keep or release the handles lent for the call,
// misuse the library, step again, free the world. Callbacks nest at most kMaxCallbackDepth deep
// and stay within the input's budgets.

#include <cstdint>
#include <cstring>

#include "session.h"

namespace cfuzz {

/// Runs `body` as a callback's own calls, when the session lets one more level nest.
template <class F>
void Nested(F&& body) {
    Session* s = Session::Current();
    if (!s || s->callbackDepth >= Session::kMaxCallbackDepth || !s->CanCall()) return;
    ++s->callbackDepth;
    body(*s);
    --s->callbackDepth;
}

/// A nested step, as a callback may ask for one; the budget holds for these too.
inline void StepAgain(Session& s) {
    if (!s.TakeStep()) return;
    ++s.calls;
    kmPhysicsUpdate();
}

// --- zone responses ---------------------------------------------------------------------------------

inline int32_t RespondPlain(kmZone, kmMass, float, float, float, void*) { return 0; }
inline int32_t RespondPush(kmZone, kmMass, float, float, float depth, void*) { return depth > 1 ? 1 : 0; }
inline int32_t RespondQuery(kmZone zone, kmMass mass, float, float, float, void*) {
    Nested([&](Session& s) {
        s.calls += 3;
        if (kmMassGetMass(mass) != kmMassGetMass(mass)) { /* NaN mass: fine */ }
        (void)kmZoneGetFriction(zone);
        (void)kmZoneVertCount(zone);
    });
    return 1;
}
inline int32_t RespondKeep(kmZone zone, kmMass mass, float, float, float, void*) {
    Nested([&](Session& s) {
        s.calls += 2;
        s.pool.Keep(kmRetain(mass), Cls::Mass);
        s.pool.Keep(kmRetain(zone), Cls::Zone);
    });
    return 0;
}
inline int32_t RespondRelease(kmZone zone, kmMass mass, float, float, float, void*) {
    Nested([&](Session& s) {
        s.calls += 2;
        kmRelease(mass);
        kmRelease(zone);
        s.pool.NoteReleased(mass);
    });
    return 1;
}
inline int32_t RespondMisuse(kmZone zone, kmMass, float, float, float, void*) {
    Nested([&](Session& s) {
        s.calls += 2;
        (void)kmMassGetMass(zone);  // the wrong class
        (void)kmZoneGetFriction(nullptr);
    });
    return 0;
}
inline int32_t RespondStep(kmZone, kmMass, float, float, float, void*) {
    Nested([](Session& s) { StepAgain(s); });
    return 0;
}
inline int32_t RespondEdit(kmZone zone, kmMass mass, float, float, float, void*) {
    Nested([&](Session& s) {
        s.calls += 3;
        kmMassFreeze(mass);
        kmZoneVertRemoveLast(zone);
        kmZoneDeActivate(zone);
    });
    return 1;
}
inline int32_t RespondFreeWorld(kmZone, kmMass, float, float, float, void*) {
    Nested([](Session& s) {
        ++s.calls;
        kmPhysicsFree();
    });
    return 0;
}

/// The contexts responses are given: none and a spread of addresses, more than fit the library's
/// places for (function, context) pairs, so that pairs are given back and taken again.
inline void* ResponseContext(uint16_t k) {
    static char contexts[2048];
    return k % 64 == 0 ? nullptr : &contexts[k % std::size(contexts)];
}

inline constexpr kmZoneResponse kResponses[] = {RespondPlain,   RespondPush,   RespondQuery, RespondKeep,
                                                RespondRelease, RespondMisuse, RespondStep,  RespondEdit,
                                                RespondFreeWorld};

// --- collision hooks --------------------------------------------------------------------------------

inline int32_t HookKeep(kmColEvent, void*) { return 1; }
inline int32_t HookDrop(kmColEvent, void*) { return 0; }
inline int32_t HookQuery(kmColEvent event, void*) {
    Nested([&](Session& s) {
        s.calls += 4;
        (void)kmColEventGetForce(event);
        (void)kmColEventGetID(event);
        s.pool.Keep(kmColEventGetMass1(event), Cls::Mass);
        s.pool.Keep(kmColEventGetZone(event), Cls::Zone);
    });
    return 1;
}
inline int32_t HookRetain(kmColEvent event, void*) {
    Nested([&](Session& s) {
        ++s.calls;
        s.pool.Keep(kmRetain(event), Cls::ColEvent);
    });
    return 1;
}
inline int32_t HookRelease(kmColEvent event, void*) {
    Nested([&](Session& s) {
        ++s.calls;
        kmRelease(event);
        s.pool.NoteReleased(event);
    });
    return 1;
}
inline int32_t HookStep(kmColEvent, void*) {
    Nested([](Session& s) { StepAgain(s); });
    return 1;
}
inline int32_t HookRemoveSelf(kmColEvent, void* context);
inline int32_t HookAddAnother(kmColEvent, void* context) {
    Nested([&](Session& s) {
        ++s.calls;
        kmAddCollisionHook(HookKeep, context, 0);
    });
    return 1;
}
inline int32_t HookPost(kmColEvent event, void*) {
    Nested([&](Session& s) {
        s.calls += 2;
        kmColEventPost(event, KM_MODE_REPLACE);
        kmColEventEmit(event);
    });
    return 0;
}
inline int32_t HookEdit(kmColEvent event, void*) {
    Nested([&](Session& s) {
        s.calls += 6;
        kmMass mass = kmColEventGetMass1(event);
        kmMassSetRadius(mass, 0.0f);
        kmAdvBody body = kmMassGetAdvBody(mass);  // 0 for a mass of no body
        kmAdvBodyFree(body);
        kmRelease(body);
        kmRelease(mass);
    });
    return 1;
}
inline int32_t HookFreeWorld(kmColEvent, void*) {
    Nested([](Session& s) {
        ++s.calls;
        kmPhysicsFree();
    });
    return 1;
}

inline constexpr kmCollisionHook kHooks[] = {HookKeep,       HookDrop,       HookQuery, HookRetain,
                                             HookRelease,    HookStep,       HookRemoveSelf,
                                             HookAddAnother, HookPost,       HookEdit,  HookFreeWorld};

/// The contexts hooks are registered with: none and three distinct addresses.
inline void* HookContext(uint8_t k) {
    static int contexts[3];
    return k % 4 == 0 ? nullptr : &contexts[k % 4 - 1];
}
inline constexpr int kHookContexts = 4;

inline int32_t HookRemoveSelf(kmColEvent, void* context) {
    Nested([&](Session& s) {
        ++s.calls;
        kmRemoveCollisionHook(HookRemoveSelf, context);
    });
    return 1;
}

// --- error handlers ---------------------------------------------------------------------------------

/// Calls of the error handler; the handler must not call the library, so it only looks.
inline int& HandlerCalls() {
    static int calls = 0;
    return calls;
}
inline void* HandlerContext() {
    static int context;
    return &context;
}
inline void HandlerCount(int32_t code, const char* message, void* context) {
    if (code < KM_ERROR_MISSING_HANDLE || code > KM_ERROR_CHECK) Fail("the error handler got an unknown code");
    if (!message || !*message) Fail("the error handler got no message");
    if (context != HandlerContext()) Fail("the error handler got another context");
    ++HandlerCalls();
}
inline void HandlerIgnore(int32_t, const char* message, void*) { (void)std::strlen(message); }

}  // namespace cfuzz
