// The reordered step's threads: every task of a job runs exactly once, whatever the thread
// count, and a pool made, grown or shrunk between jobs takes part in the very next one.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

TEST(WorkerPool, EachThreadTakesItsOwnShareEveryTime) {
    WorkerPool pool;
    for (const int32_t threads : {1, 2, 3, 8}) {
        pool.Resize(threads);
        for (const int32_t items : {0, 1, 5, 1000}) {
            // Which thread ran each share, over several jobs: always the same one, and the shares
            // cover the items once, in order.
            std::vector<std::thread::id> ranBy(static_cast<size_t>(threads));
            for (int round = 0; round < 20; ++round) {
                std::vector<int32_t> covered(static_cast<size_t>(items), 0);
                std::vector<int32_t> starts(static_cast<size_t>(threads), -1), ends(static_cast<size_t>(threads), -1);
                ForEachShare(threads > 1 ? &pool : nullptr, items, [&](int32_t share, int32_t from, int32_t to) {
                    starts[static_cast<size_t>(share)] = from;
                    ends[static_cast<size_t>(share)] = to;
                    for (int32_t k = from; k < to; ++k) ++covered[static_cast<size_t>(k)];
                    if (round == 0) ranBy[static_cast<size_t>(share)] = std::this_thread::get_id();
                    EXPECT_EQ(ranBy[static_cast<size_t>(share)], std::this_thread::get_id()) << "share " << share;
                });
                for (int32_t k = 0; k < items; ++k) ASSERT_EQ(covered[static_cast<size_t>(k)], 1) << threads << " threads";
                // Contiguous, in order, and as even as whole items allow.
                for (int32_t s = 0; s < threads; ++s) {
                    const int32_t size = ends[static_cast<size_t>(s)] - starts[static_cast<size_t>(s)];
                    EXPECT_EQ(starts[static_cast<size_t>(s)], s == 0 ? 0 : ends[static_cast<size_t>(s) - 1]);
                    EXPECT_GE(size, items / threads);
                    EXPECT_LE(size, (items + threads - 1) / threads);
                }
            }
            EXPECT_EQ(ranBy[0], std::this_thread::get_id()) << "share 0 is the calling thread's";
        }
    }
}

}  // namespace
}  // namespace kinemo::detail
