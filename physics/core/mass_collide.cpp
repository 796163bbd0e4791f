// Mass-against-mass contact.

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/mass_contact.h"
#include "physics/core/detail/query_marks.h"
#include "physics/core/mass.h"

namespace kinemo {

int TMass::Collide(TMass& other) {
    float force;
    // Without a contact no event follows, and the result is 0 either way.
    if (!detail::ResolveMassContact(*this, other, force)) return 0;
    detail::MassMoved(aIndex);
    detail::MassMoved(other.aIndex);
    // The contact point lies halfway between the centres, whatever the radii: x of 10 and 16 gives
    // 13.
    detail::EmitContact(TColEvent::MASS_MASS, *this, &other, (posX + other.posX) * 0.5f, (posY + other.posY) * 0.5f,
                        force);
    return 0;
}

}  // namespace kinemo
