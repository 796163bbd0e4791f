#pragma once
// Counts the library's failed checks while it lives, instead of letting the default handler stop
// the test program: for tests that misuse the library on purpose.

#include "platform/assert.h"

namespace kinemo::testing {

class CheckFailures {
public:
    CheckFailures() : previous(SetAssertHandler(&Record)) { count = 0; }
    ~CheckFailures() { SetAssertHandler(previous); }
    CheckFailures(const CheckFailures&) = delete;
    CheckFailures& operator=(const CheckFailures&) = delete;

    /// Failed checks since construction.
    int Count() const { return count; }

private:
    static void Record(const char*, const char*, int) { ++count; }
    static inline int count = 0;
    TAssertHandler previous;
};

}  // namespace kinemo::testing
