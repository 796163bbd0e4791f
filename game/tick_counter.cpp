#include "game/tick_counter.h"

#include <cmath>

namespace rundel {

void TTickCounter::Start(float hz, Clock::time_point now) {
    start = now;
    frozen = 0;
    if (!(hz > 0)) {
        running = 0;
        return;
    }
    period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    if (period.count() <= 0) period = Clock::duration(1);
    running = 1;
}

void TTickCounter::Stop(Clock::time_point now) {
    if (!running) return;
    frozen = Periods(now);
    running = 0;
}

int64_t TTickCounter::Periods(Clock::time_point now) const {
    if (now <= start) return 0;
    return (now - start) / period;
}

int32_t TTickCounter::Ticks(Clock::time_point now) const {
    // The count wraps like any 32-bit tick counter (after more than a year at 60 Hz); callers
    // only compare it for inequality.
    return static_cast<int32_t>(static_cast<uint32_t>(running ? Periods(now) : frozen));
}

int32_t TTickCounter::MillisToNextTick(Clock::time_point now) const {
    if (!running) return -1;
    const Clock::time_point next = start + period * (Periods(now) + 1);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return wait < 1 ? 1 : static_cast<int32_t>(wait);
}

}  // namespace rundel
