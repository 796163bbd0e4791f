#pragma once
// The flat function interface: every public operation of the library as a free function, made
// from the lines of flat_table.h. A function's name is its class without the T followed by the
// operation (MassSetRadius forwards to TMass::SetRadius); a member operation takes the object
// first, then the operation's own arguments; out-parameters stay references. The World functions
// are the Physics ones under a shorter name.
//
// A missing object (an empty pointer where the table names a class) is not passed on: the
// function then returns the neutral result of its type (0, 0.0, "", none or an empty list) and
// changes nothing.

#include <string>

#include "physics/core/physics.h"
#include "physics/flat/flat_macros.h"
#include "physics/flat/flat_types.h"

namespace kinemo {

#define KM_CPP_PARAM(code, name) flat::code::Param name
#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed) \
    flat::Ret::Result Name(KM_MAP(KM_CPP_PARAM, , KM_COMMA, Args));
#include "physics/flat/flat_table.h"
#undef KM_FUNCTION

// World functions beside the table, as the C interface has them: snapshots of the current world.
/// TPhysics::Snapshot: the world's state between steps; empty without a world or inside a step.
inline TSnapshot PhysicsSnapshot() { return TPhysics::Snapshot(); }
/// TPhysics::Restore: 0, or -1 when refused (PhysicsRestoreRefusal says why).
inline int PhysicsRestore(const TSnapshot& snapshot) { return TPhysics::Restore(snapshot); }
/// TPhysics::RestoreRefusal: why Restore would refuse the snapshot; "" when it would not.
inline std::string PhysicsRestoreRefusal(const TSnapshot& snapshot) { return TPhysics::RestoreRefusal(snapshot); }
/// The same under the World stem.
inline TSnapshot WorldSnapshot() { return TPhysics::Snapshot(); }
inline int WorldRestore(const TSnapshot& snapshot) { return TPhysics::Restore(snapshot); }
inline std::string WorldRestoreRefusal(const TSnapshot& snapshot) { return TPhysics::RestoreRefusal(snapshot); }

}  // namespace kinemo
