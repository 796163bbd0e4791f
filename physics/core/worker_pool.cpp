// The threads of a reordered step: a job is a count of tasks, handed out one at a time through an
// atomic counter; every worker takes part in every job, so the job is done when the last worker
// reports.

#include "physics/core/detail/worker_pool.h"

#include <chrono>

namespace kinemo::detail {

namespace {

// How long a waiting thread spins before it sleeps: longer than the stretches a step runs on one
// thread between two jobs (the binning of a big scene takes a few hundred microseconds), so that
// within a step no thread has to be woken; a sleeping thread takes tens of microseconds to wake.
constexpr auto kSpinFor = std::chrono::microseconds(500);
// Rounds of spinning between two looks at the clock.
constexpr int kSpinsPerLook = 64;

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until `value` differs from `seen`, spinning first and then sleeping.
template <class T>
T AwaitChange(const std::atomic<T>& value, T seen) {
    const auto until = std::chrono::steady_clock::now() + kSpinFor;
    do {
        for (int k = 0; k < kSpinsPerLook; ++k) {
            const T now = value.load(std::memory_order_acquire);
            if (now != seen) return now;
            Relax();
        }
    } while (std::chrono::steady_clock::now() < until);
    value.wait(seen, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}

}  // namespace

WorkerPool::~WorkerPool() {
    Resize(1);
}

void WorkerPool::Resize(int32_t threads) {
    if (threads < 1) threads = 1;
    if (threads == Threads()) return;
    for (std::jthread& worker : workers) worker.request_stop();
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    workers.clear();  // joins them
    workers.reserve(static_cast<size_t>(threads - 1));
    // A worker knows the jobs it has seen from the moment it is made, not from when it first
    // runs: a job handed out before it runs is still its to report on.
    const uint32_t seen = generation.load(std::memory_order_relaxed);
    for (int32_t k = 1; k < threads; ++k)
        workers.emplace_back([this, seen, k](std::stop_token stop) { Work(stop, seen, k); });
}

void WorkerPool::Dispatch(int32_t tasks, bool eachThread, TaskFunction f, void* c) {
    function = f;
    context = c;
    count = tasks;
    onEachThread = eachThread;
    next.store(0, std::memory_order_relaxed);
    working.store(static_cast<int32_t>(workers.size()), std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    if (onEachThread) {
        function(context, 0);
    } else {
        RunTasks();
    }
    // Every worker reports, having taken no task or its last one: none still reads the job.
    for (int32_t left = working.load(std::memory_order_acquire); left != 0;)
        left = AwaitChange(working, left);
}

void WorkerPool::RunTasks() {
    for (int32_t k = next.fetch_add(1, std::memory_order_relaxed); k < count;
         k = next.fetch_add(1, std::memory_order_relaxed))
        function(context, k);
}

void WorkerPool::Work(std::stop_token stop, uint32_t seen, int32_t index) {
    for (;;) {
        seen = AwaitChange(generation, seen);
        if (stop.stop_requested()) return;
        if (onEachThread) {
            function(context, index);
        } else {
            RunTasks();
        }
        if (working.fetch_sub(1, std::memory_order_acq_rel) == 1) working.notify_one();
    }
}

}  // namespace kinemo::detail
