#ifndef KINEMO_PHYSICS_CORE_DETAIL_EMIT_CONTACT_H
#define KINEMO_PHYSICS_CORE_DETAIL_EMIT_CONTACT_H
// How the step's contact code reports a contact, and how a step hands over the records it
// gathered itself (internal to the library).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "physics/core/col_event.h"
#include "physics/core/detail/event_state.h"

namespace kinemo::detail {

/// Reports a contact the library resolved: the same as Emit(Create(mass, partner, x, y, force)),
/// but when no hook is registered no event is made: a step records the contact as a plain
/// record, and a repeated pair only changes its record.
void EmitContact(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force);

/// Appends the records of a step that gathered its contacts itself: pairs that met for the first
/// time since the step's Flush, in order of first contact, merged as the mode says.
void AppendStepRecords(const EventRecord* records, size_t count);

/// TColEvent::Flush.
void FlushEvents();

/// Runs the hooks on colRecordHookId over the records of the step that just ended, then lets go
/// of them in MODE_DISCARD. Nothing without such hooks.
void OfferRecords();

/// Keeps an object alive until the next Flush when records may name it: called for what a
/// registry lets go and for a world that stops being the current one.
void KeepNamed(std::shared_ptr<void> object);

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_EMIT_CONTACT_H
