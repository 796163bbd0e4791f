#ifndef KINEMO_PHYSICS_CORE_DETAIL_LIVE_COUNT_H
#define KINEMO_PHYSICS_CORE_DETAIL_LIVE_COUNT_H
// A count of the live objects of one class, kept by a member that takes no room. It lets tests
// and soak benchmarks see that a long run does not pile objects up anywhere, not only in the
// containers they know of. Atomic, since objects may be made and dropped on any thread.

#include <atomic>
#include <cstdint>

namespace kinemo::detail {

template <class Counted>
class LiveCount {
  public:
    LiveCount() noexcept { live.fetch_add(1, std::memory_order_relaxed); }
    LiveCount(const LiveCount&) noexcept : LiveCount() {}
    LiveCount& operator=(const LiveCount&) noexcept { return *this; }
    ~LiveCount() { live.fetch_sub(1, std::memory_order_relaxed); }

    /// Objects of the class alive now.
    static int64_t Live() { return live.load(std::memory_order_relaxed); }

  private:
    static inline std::atomic<int64_t> live{0};
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_LIVE_COUNT_H
