#pragma once
// Checks of how the library is called. A failed check goes to one replaceable handler. The
// default handler is loud in a debug build (it names the check and stops the program, so that
// tests catch misuse) and silent in a release build (NDEBUG), where the library goes on with the
// answer its interface documents for such a call.

namespace kinemo {

/// Gets the failed condition as written, and the file and line of the check.
using TAssertHandler = void (*)(const char* condition, const char* file, int line);

/// Installs a handler for failed checks; none restores the default. Returns the one it replaces.
TAssertHandler SetAssertHandler(TAssertHandler handler);

/// Hands a failed check to the current handler.
void AssertFailed(const char* condition, const char* file, int line);

}  // namespace kinemo

/// Reports misuse when `condition` is false; the caller then carries on as documented.
#define KINEMO_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::kinemo::AssertFailed(#condition, __FILE__, __LINE__))
