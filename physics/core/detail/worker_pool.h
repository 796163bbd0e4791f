#ifndef KINEMO_PHYSICS_CORE_DETAIL_WORKER_POOL_H
#define KINEMO_PHYSICS_CORE_DETAIL_WORKER_POOL_H
// The threads a reordered step runs on (internal to the library).
//
// A step hands out its work as numbered tasks that touch disjoint data: which thread runs a task
// never changes what it computes, so results do not depend on the thread count. The pool is a
// few std::jthreads kept between steps: a step allocates nothing and starts no thread, and with
// one thread nothing is shared at all. Waiting threads spin briefly (a step hands out work every
// few microseconds) and then sleep on an atomic wait.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace kinemo::detail {

class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Keeps `threads` - 1 workers beside the calling thread (threads >= 1).
    void Resize(int32_t threads);
    /// The calling thread and the workers.
    int32_t Threads() const { return static_cast<int32_t>(workers.size()) + 1; }

    /// Runs task(0) .. task(count - 1), each once, spread over the threads; returns when all have
    /// run. Tasks must not share data that one of them writes.
    template <class Task>
    void Run(int32_t count, Task& task) {
        if (workers.empty() || count <= 1) {
            for (int32_t k = 0; k < count; ++k) task(k);
            return;
        }
        Dispatch(count, false, [](void* context, int32_t k) { (*static_cast<Task*>(context))(k); }, &task);
    }

    /// Runs task(k) once on each thread k (the calling thread is 0), so that a thread gets the
    /// same share of the work in every job: what it wrote in one stays in its cache for the next.
    template <class Task>
    void RunOnEachThread(Task& task) {
        if (workers.empty()) {
            task(0);
            return;
        }
        Dispatch(Threads(), true, [](void* context, int32_t k) { (*static_cast<Task*>(context))(k); }, &task);
    }

private:
    using TaskFunction = void (*)(void*, int32_t);

    void Dispatch(int32_t count, bool onEachThread, TaskFunction function, void* context);
    void Work(std::stop_token stop, uint32_t seen, int32_t index);
    void RunTasks();

    std::vector<std::jthread> workers;
    // The job: written by the dispatching thread before it bumps `generation`, read by the
    // workers after they see the bump.
    TaskFunction function = nullptr;
    void* context = nullptr;
    int32_t count = 0;
    bool onEachThread = false;             ///< task k runs on thread k instead of on whichever takes it
    std::atomic<int32_t> next{0};          ///< the next task to hand out
    std::atomic<uint32_t> generation{0};   ///< bumped once per job (and to stop)
    std::atomic<int32_t> working{0};       ///< workers not yet done with the current job
};

/// body(share, from, to) for each thread's share of [0, items): as many contiguous shares as the
/// pool has threads (one without a pool), share k on thread k, so that a thread keeps the same
/// items from one job to the next. For work whose result does not depend on how it is cut.
template <class Index, class Body>
void ForEachShare(WorkerPool* pool, Index items, Body&& body) {
    const int32_t shares = pool ? pool->Threads() : 1;
    auto run = [&](int32_t k) {
        const auto cut = [&](int32_t s) {
            return static_cast<Index>(static_cast<int64_t>(items) * s / shares);
        };
        body(k, cut(k), cut(k + 1));
    };
    if (pool) {
        pool->RunOnEachThread(run);
    } else {
        run(0);
    }
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_WORKER_POOL_H
