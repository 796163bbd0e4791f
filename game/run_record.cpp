#include "game/run_record.h"

#include <cmath>

namespace rundel {

void RecordStep(RunRecord& run, float fromX, float fromY, float toX, float toY, const StepOutcome& outcome) {
    ++run.steps;
    const double moved = std::hypot(static_cast<double>(toX) - fromX, static_cast<double>(toY) - fromY);
    // A sled whose position is not a number any more adds nothing rather than poisoning the sum.
    run.speed = std::isfinite(moved) ? static_cast<float>(moved) : 0;
    if (outcome.outOfReach && run.outOfReachStep < 0) run.outOfReachStep = run.steps;
    if (std::isfinite(moved) && run.outOfReachStep < 0) run.distance += moved;
    if (!outcome.riderOn && run.crashStep < 0) run.crashStep = run.steps;
    if (outcome.fellOff && run.fellOffStep < 0) run.fellOffStep = run.steps;
}

void FinishRun(RunHistory& history, const RunRecord& run) {
    history.last = run.distance;
    if (history.runs == 0 || run.distance > history.best) history.best = run.distance;
    ++history.runs;
}

}  // namespace rundel
