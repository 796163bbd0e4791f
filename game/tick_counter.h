#pragma once
// The tick count of a periodic timer, taken from a steady clock: it is the number of whole
// periods since the timer started, so a thread that was busy for several periods sees the count
// jump by as many. The toolkit's timer only has to wake the event wait near each tick.

#include <chrono>
#include <cstdint>

namespace rundel {

class TTickCounter {
  public:
    using Clock = std::chrono::steady_clock;

    /// Starts counting from 0 at hz ticks per second (hz <= 0 counts nothing).
    void Start(float hz, Clock::time_point now = Clock::now());
    /// Freezes the count where it is.
    void Stop(Clock::time_point now = Clock::now());
    /// Whole periods since Start, up to the moment of Stop while stopped.
    int32_t Ticks(Clock::time_point now = Clock::now()) const;
    /// Milliseconds until the count next changes, rounded up, at least 1; -1 while stopped.
    int32_t MillisToNextTick(Clock::time_point now = Clock::now()) const;
    /// 1 between Start and Stop.
    int32_t Running() const { return running; }

  private:
    int64_t Periods(Clock::time_point now) const;

    Clock::time_point start{};
    Clock::duration period{};
    int64_t frozen = 0;
    int32_t running = 0;
};

}  // namespace rundel
