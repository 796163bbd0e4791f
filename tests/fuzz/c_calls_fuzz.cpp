// Drives the whole C interface (libkinemo_c.so's km functions) with sequences of calls decoded
// from the input, and checks what the interface promises a careless caller: misuse gives the
// neutral answer and a reported error, nothing crashes, hangs or grows without bound, and once
// the caller has released everything it was given, nothing is left behind.
//
// The input is a list of calls. Each starts with two bytes choosing the function: one of the
// table's lines (every line of flat_table.h, found through the table itself) or one of the
// hand-written functions. The arguments follow, each drawn for its type code from the next bytes
// (see c_calls/arguments.h): handles from the ones given so far, released or forged ones, or 0;
// edge-case floats and ints; strings, arrays and file names in a private folder; callbacks that
// call the library again. The calls stop when the input ends or a budget is spent; then every
// handle is released, hooks removed and the world freed, and the live handle count must be back
// where it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "c_calls/extra_calls.h"
#include "c_calls/table_calls.h"
#include "c_calls/temp_folder.h"

namespace {

using namespace cfuzz;

constexpr size_t kTableCount = std::size(kTableRunners);
constexpr size_t kExtraCount = std::size(kExtraRunners);

// C_CALLS_TRACE=1 prints each call and what it reported, to read what an input does.
bool Tracing() {
    static const bool tracing = std::getenv("C_CALLS_TRACE") != nullptr;
    return tracing;
}

void RunOne(Session& s) {
    const size_t pick = s.in.U16() % (kTableCount + kExtraCount);
    ++s.calls;
    (void)kmGetVersion();  // starts the op with no error, since an op may end without a call
    const int handlerCalls = HandlerCalls();
    if (pick < kTableCount) {
        kTableRunners[pick](s);
    } else {
        kExtraRunners[pick - kTableCount](s);
    }
    if (Tracing())
        std::fprintf(stderr, "%s -> %d %s (%d live)\n", pick < kTableCount ? kTableNames[pick] : "(extra)",
                     kmLastErrorCode(), kmLastError() ? kmLastError() : "", kmHandleCount());
    if (Counting() && kmLastErrorCode() != KM_OK && HandlerCalls() == handlerCalls)
        Fail("a reported error did not reach the error handler");
}

// Leaves the library as the input found it: no handle, no hook, no handler, no world, no events,
// the default event mode and empty registries (a new world empties them; bodies stay registered
// until then).
void CleanUp(Session& s) {
    for (kmCollisionHook hook : kHooks)
        for (int k = 0; k < kHookContexts; ++k) {
            kmRemoveCollisionHook(hook, HookContext(static_cast<uint8_t>(k)));
            kmRemoveRecordHook(hook, HookContext(static_cast<uint8_t>(k)));
        }
    s.pool.ReleaseAll();
    kmSetErrorHandler(nullptr, nullptr);
    Counting() = false;
    kmColEventFlush();
    kmColEventSetMode(KM_MODE_UPDATE);
    kmRelease(kmPhysicsCreate(0, 0, 0, 0, 0));
    kmPhysicsFree();
    TempFolder::Empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int32_t baseline = kmHandleCount();
    if (kmFunctionCount() != static_cast<int32_t>(kTableCount)) Fail("the table and kmFunctionCount disagree");
    (void)TempFolder::Path();

    InputReader in(data, size);
    Session session(in);
    Session::Current() = &session;
    while (!in.Done() && session.CanCall()) RunOne(session);
    CleanUp(session);
    Session::Current() = nullptr;

    if (kmHandleCount() != baseline) {
        std::fprintf(stderr, "c_calls_fuzz: %d handles live after the input released all, %d before\n",
                     kmHandleCount(), baseline);
        std::abort();
    }
    return 0;
}
