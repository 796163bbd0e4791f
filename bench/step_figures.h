#pragma once
// What every step benchmark reports besides its time, ours and the peers' alike, so that the
// summary printed after the run (main.cpp) can put scenes and engines side by side.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>

namespace kinemo::bench {

/// Bytes the C heap hands out now: chunks in use in the main arena plus the blocks it mapped on
/// their own (large arrays). Everything here allocates on the main thread, through malloc.
inline size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// Sets the counters the summary reads: "masses" (the bodies stepped) and "bytes/mass", the heap
/// grown since `heapBefore` per mass. Take `heapBefore` before building the scene and call this
/// right after, before any step: every engine is measured the same way, on what its scene holds
/// (what stepping adds, such as contacts and events, is left out).
inline void ReportMasses(benchmark::State& state, int masses, size_t heapBefore) {
    state.counters["masses"] = masses;
    const size_t now = HeapInUse();
    state.counters["bytes/mass"] = now > heapBefore ? static_cast<double>(now - heapBefore) / masses : 0.0;
}

}  // namespace kinemo::bench
