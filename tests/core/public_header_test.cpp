// Compiling this file is the test: the public header must not bring the library's internals
// along. Each internal header defines its include guard; if one of them came in through
// physics/kinemo.h, the build of the core tests stops here and names it. The detail headers a
// public header may include are physics/core/detail/mass_bookkeeping.h and live_count.h: the types
// of TMass's last member and of TColEvent's count of live events, which hold no interface.

#include "physics/kinemo.h"

#ifdef KINEMO_PHYSICS_CORE_DETAIL_REGISTRY_H
#error "physics/kinemo.h brings in physics/core/detail/library_state.h"
#endif
#ifdef KINEMO_PHYSICS_CORE_DETAIL_PAIR_TABLE_H
#error "physics/kinemo.h brings in physics/core/detail/pair_table.h"
#endif
#ifdef KINEMO_PHYSICS_CORE_DETAIL_STEP_GUARD_H
#error "physics/kinemo.h brings in physics/core/detail/step_guard.h"
#endif
#ifdef KINEMO_PHYSICS_CORE_DETAIL_CONTACT_MATH_H
#error "physics/kinemo.h brings in physics/core/detail/contact_math.h"
#endif
#ifdef KINEMO_PHYSICS_CORE_DETAIL_EMIT_CONTACT_H
#error "physics/kinemo.h brings in physics/core/detail/emit_contact.h"
#endif
#ifdef KINEMO_PHYSICS_CORE_DETAIL_LIBRARY_STATE_H
#error "physics/kinemo.h brings in physics/core/detail/library_state.h"
#endif
#ifdef KINEMO_PHYSICS_ZONES_DETAIL_ZONE_BROAD_PHASE_H
#error "physics/kinemo.h brings in physics/zones/detail/zone_broad_phase.h"
#endif
#ifdef KINEMO_PHYSICS_BODIES_DETAIL_ADVBODY_SETS_H
#error "physics/kinemo.h brings in physics/bodies/detail/advbody_sets.h"
#endif
#ifdef KINEMO_PHYSICS_BODIES_DETAIL_GROUP_REPLACEMENT_H
#error "physics/kinemo.h brings in physics/bodies/detail/group_replacement.h"
#endif
#ifdef KINEMO_PHYSICS_BODIES_DETAIL_BODY_FILE_FORMAT_H
#error "physics/kinemo.h brings in physics/bodies/detail/body_file_format.h"
#endif
#ifdef KINEMO_PLATFORM_RECORD_READER_H
#error "physics/kinemo.h brings in platform/record_reader.h"
#endif
