// The reordered step's threads: every task of a job runs exactly once, whatever the thread
// count, and a pool made, grown or shrunk between jobs takes part in the very next one.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "physics/core/detail/worker_pool.h"

namespace kinemo::detail {
namespace {

TEST(WorkerPool, RunsEveryTaskOnceForAnyThreadCount) {
    WorkerPool pool;
    // Resized between jobs in both directions: a new worker must report on the first job it is
    // given, even one handed out before it first runs.
    for (const int32_t threads : {2, 8, 3, 1, 2, 8}) {
        pool.Resize(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (const int32_t count : {0, 1, 2, 7, 64, 1000}) {
            std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count));
            auto task = [&](int32_t k) { runs[static_cast<size_t>(k)].fetch_add(1, std::memory_order_relaxed); };
            pool.Run(count, task);
            for (int32_t k = 0; k < count; ++k)
                ASSERT_EQ(runs[static_cast<size_t>(k)].load(), 1) << threads << " threads, task " << k << " of " << count;
        }
    }
}

TEST(WorkerPool, WhatTasksWriteIsSeenWhenRunReturns) {
    WorkerPool pool;
    pool.Resize(4);
    std::vector<int64_t> sums(256, 0);
    for (int round = 1; round <= 200; ++round) {
        auto task = [&](int32_t k) { sums[static_cast<size_t>(k)] += k * round; };
        pool.Run(static_cast<int32_t>(sums.size()), task);
    }
    for (size_t k = 0; k < sums.size(); ++k) EXPECT_EQ(sums[k], static_cast<int64_t>(k) * 200 * 201 / 2);
}

}  // namespace
}  // namespace kinemo::detail
