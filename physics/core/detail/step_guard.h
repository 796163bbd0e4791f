#ifndef KINEMO_PHYSICS_CORE_DETAIL_STEP_GUARD_H
#define KINEMO_PHYSICS_CORE_DETAIL_STEP_GUARD_H
// Marks the time a step runs: elements that registries let go meanwhile stay alive until the
// outermost guard ends, so loops holding plain pointers to them stay valid.

namespace kinemo::detail {

class StepGuard {
public:
    StepGuard();
    ~StepGuard();
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;
};

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_STEP_GUARD_H
