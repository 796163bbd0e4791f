/*
 * Keeps one module-wide handler pointer through which failed checks are called and which can be
 * swapped at run time.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace kinemo {

namespace {

void DefaultHandler([[maybe_unused]] const char* condition, [[maybe_unused]] const char* file,
                    [[maybe_unused]] int line) {
#ifndef NDEBUG
    std::fprintf(stderr, "%s:%d: kinemo check failed: %s\n", file, line, condition);
    std::abort();
#endif
}

// The module-wide handler.
TAssertHandler handler = &DefaultHandler;

}  // namespace

TAssertHandler SetAssertHandler(TAssertHandler replacement) {
    const TAssertHandler previous = handler;
    // Null selects DefaultHandler, so the pointer is never null and AssertFailed can call it
    // without a test.
    handler = replacement ? replacement : &DefaultHandler;
    return previous;
}

void AssertFailed(const char* condition, const char* file, int line) {
    handler(condition, file, line);
}

}  // namespace kinemo
