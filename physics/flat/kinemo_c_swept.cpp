// Swept zones through the C interface: the world's setting, outside the function table like the
// step's other settings (without a world it does nothing and reports nothing, as the table's world
// functions do), and each mass's own flag.

#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/flat/kinemo_c.h"
#include "physics/flat/kinemo_c_args.h"

using kinemo::capi::Call;

int32_t kmWorldSetSweptZones(int32_t flag) {
    Call call("kmWorldSetSweptZones");
    return kinemo::TPhysics::SetSweptZones(flag);
}

int32_t kmWorldGetSweptZones(void) {
    Call call("kmWorldGetSweptZones");
    return kinemo::TPhysics::GetSweptZones();
}

int32_t kmMassSetSwept(kmMass mass, int32_t flag) {
    Call call("kmMassSetSwept");
    kinemo::capi::In<kinemo::flat::Mass> in(call, "mass", mass);
    return call.Failed() ? 0 : in.Get()->SetSwept(flag);
}

int32_t kmMassGetSwept(kmMass mass) {
    Call call("kmMassGetSwept");
    kinemo::capi::In<kinemo::flat::Mass> in(call, "mass", mass);
    return call.Failed() ? 0 : in.Get()->GetSwept();
}
