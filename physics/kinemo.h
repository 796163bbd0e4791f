#pragma once
// The whole public interface of the Kinemo physics library.

#include "physics/core/library.h"
#include "physics/core/physics.h"
#include "physics/core/mass.h"
#include "physics/core/constraint.h"
#include "physics/core/col_event.h"
#include "physics/bodies/body.h"
#include "physics/bodies/advbody.h"
#include "physics/zones/zone.h"
#include "physics/flat/flat.h"

#include "platform/draw.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/image.h"
#include "platform/stream.h"
