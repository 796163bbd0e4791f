// How the current world's step may run: in the order of its work, or reordered over several
// threads. World settings outside the function table, like the world's lists; without a world
// they do nothing and report nothing, as the table's world functions do.

#include "physics/core/physics.h"
#include "physics/flat/kinemo_c_args.h"

using kinemo::capi::Call;

int32_t kmWorldUseReorderedStep(int32_t flag) {
    Call call("kmWorldUseReorderedStep");
    return kinemo::TPhysics::UseReorderedStep(flag);
}

int32_t kmWorldSetThreadCount(int32_t n) {
    Call call("kmWorldSetThreadCount");
    return kinemo::TPhysics::SetThreadCount(n);
}

int32_t kmWorldGetThreadCount(void) {
    Call call("kmWorldGetThreadCount");
    return kinemo::TPhysics::GetThreadCount();
}

const char* kmWorldStepFallback(void) {
    Call call("kmWorldStepFallback");
    // The library keeps its text until the next step; the interface promises no more, and never null.
    const char* reason = kinemo::TPhysics::StepFallback();
    return reason ? reason : "";
}
