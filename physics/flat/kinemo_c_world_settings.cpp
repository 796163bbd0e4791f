// World settings outside the function table that a program reads or writes through the C
// interface: the pointer the view maps to world units, and the iterations a step really runs.

#include <algorithm>

#include "physics/core/physics.h"
#include "physics/flat/kinemo_c.h"
#include "physics/flat/kinemo_c_args.h"
#include "platform/draw.h"

using kinemo::capi::Call;

int32_t kmPhysicsSetMouse(float screenX, float screenY) {
    Call call("kmPhysicsSetMouse");
    // The same record the C++ host keeps up to date from its pointer events (gfx::PointerX/Y).
    kinemo::gfx::SetPointerPosition(screenX, screenY);
    return 0;
}

int32_t kmWorldGetIterations(void) {
    Call call("kmWorldGetIterations");
    const kinemo::TPhysics* world = kinemo::currentWorld.get();
    return world ? std::max(world->StepIterations(), 0) : 0;
}
