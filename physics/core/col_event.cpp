#include "physics/core/col_event.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/library.h"
#include "physics/core/physics.h"
#include "physics/zones/zone.h"
#include "platform/assert.h"
#include "platform/hooks.h"

namespace kinemo {

int32_t colHookId = 0;
int32_t colRecordHookId = 0;

namespace {

// Whoever uses collision events links this file, so the library starts as the program loads:
// a hook added or a mode set before the first world is kept. Only the plain counter of the hook
// registry is touched here, which is set before any code runs.
[[maybe_unused]] const int startedAtLoad = (KinemoStartup(), 1);

detail::EventState& Events() {
    return detail::State().events;
}

ColEventPtr NewEvent(detail::EventState& events) {
    if (events.spare.empty()) return std::make_shared<TColEvent>();
    ColEventPtr event = std::move(events.spare.back());
    events.spare.pop_back();
    return event;
}

// Whether an event may serve again: nobody else holds it, and it is of the library's own class (a
// user's subclass stays what it was made as).
bool Reusable(const ColEventPtr& event) {
    const TColEvent& made = *event;
    return event.use_count() == 1 && typeid(made) == typeid(TColEvent);
}

// Gives an event nobody else holds back to the spares.
void Recycle(detail::EventState& events, ColEventPtr& event) {
    if (!Reusable(event)) return;
    event->obj1.reset();
    event->obj2.reset();
    events.spare.push_back(std::move(event));
}

// An element's own shared pointer. An active one's is copied from its registry slot; through its
// weak self-reference otherwise. No dynamic cast: the element's type is known.
template <class T>
std::shared_ptr<T> SharedElement(const detail::ActiveRegistry<T>& registry, T& element) {
    if (registry.At(element.aIndex) == &element) return registry.slots[static_cast<size_t>(element.aIndex)];
    return std::shared_ptr<T>(element.weak_from_this().lock(), &element);
}

// The shared pointer of any object, none for one no shared pointer holds.
ObjectPtr SharedObject(TObject* object) {
    return object ? object->weak_from_this().lock() : nullptr;
}

// The partner of a contact of the kind: a mass, a zone or the world.
ObjectPtr SharedPartner(int32_t kind, TObject* partner) {
    if (!partner) return nullptr;
    if (kind == TColEvent::MASS_MASS) return SharedElement(massRegistry, static_cast<TMass&>(*partner));
    if (kind == TColEvent::MASS_ZONE) return SharedElement(zoneRegistry, static_cast<TZone&>(*partner));
    const std::shared_ptr<TPhysics>& world = detail::State().currentWorld;
    if (world.get() == partner) return world;
    return SharedObject(partner);
}

// Whether something besides the records keeps the party alive until the next Flush, or hands
// it to `named` when it lets go: its registry slot, or the library's hold on the current world.
bool HeldForRecords(int32_t kind, const TObject* party) {
    if (!party) return true;
    if (kind == TColEvent::MASS_MASS) {
        const auto* mass = static_cast<const TMass*>(party);
        return massRegistry.At(mass->aIndex) == mass;
    }
    if (kind == TColEvent::MASS_ZONE) {
        const auto* zone = static_cast<const TZone*>(party);
        return zoneRegistry.At(zone->aIndex) == zone;
    }
    return party == detail::State().currentWorld.get();
}

// The event of a contact of the mass with the partner.
void Fill(TColEvent& event, int32_t kind, TMass& mass, TObject* partner, float x, float y, float force) {
    event.id = kind;
    event.obj1 = SharedElement(massRegistry, mass);
    event.obj2 = SharedPartner(kind, partner);
    event.x = x;
    event.y = y;
    event.force = force;
}

int32_t KindOf(const TObject* partner) {
    if (dynamic_cast<const TMass*>(partner)) return TColEvent::MASS_MASS;
    if (dynamic_cast<const TZone*>(partner)) return TColEvent::MASS_ZONE;
    if (dynamic_cast<const TPhysics*>(partner)) return TColEvent::MASS_BOUNDS;
    return TColEvent::MASS_CUSTOM;
}

// Records an event that is an object already (posted by a program or passed by a hook).
void Record(const ColEventPtr& event, int32_t mode) {
    detail::EventState& events = Events();
    const TObject* first = event->obj1.get();
    const TObject* second = event->obj2.get();
    detail::OrderPair(first, second);
    if (const int32_t k = events.Find(first, second); k >= 0) {
        events.Merge(static_cast<size_t>(k), event->x, event->y, event->force, mode);
        return;
    }
    events.Append({event->id, event->obj1.get(), event->obj2.get(), event->x, event->y, event->force}, event);
}

}  // namespace

// --- the records ---------------------------------------------------------------------------------

void detail::EventState::Merge(size_t k, float x, float y, float f, int32_t mergeMode) {
    const bool replace = mergeMode == TColEvent::MODE_REPLACE;
    if (k < objectOf.size() && objectOf[k] >= 0) {
        TColEvent& e = *objects[static_cast<size_t>(objectOf[k])];
        e.x = x;
        e.y = y;
        e.force = replace ? f : e.force + f;
        return;
    }
    EventRecord& r = records[k];
    r.x = x;
    r.y = y;
    r.force = replace ? f : r.force + f;
}

ColEventPtr detail::EventState::EventOf(size_t k) {
    if (objectOf.size() < records.size()) objectOf.resize(records.size(), -1);
    if (objectOf[k] >= 0) return objects[static_cast<size_t>(objectOf[k])];
    const EventRecord& r = records[k];
    ColEventPtr event = NewEvent(*this);
    event->id = r.kind;
    event->obj1 = r.mass ? std::static_pointer_cast<TMass>(SharedObject(r.mass)) : nullptr;
    event->obj2 = SharedObject(r.partner);
    event->x = r.x;
    event->y = r.y;
    event->force = r.force;
    objectOf[k] = static_cast<int32_t>(objects.size());
    objects.push_back(event);
    return event;
}

int32_t detail::EventState::Find(const TObject* first, const TObject* second) {
    // The records a step added enter the table first.
    for (; indexed < records.size(); ++indexed) {
        const EventRecord& r = records[indexed];
        const TObject* a = r.mass;
        const TObject* b = r.partner;
        OrderPair(a, b);
        pairMap.Insert(a, b, static_cast<int32_t>(indexed));
    }
    return pairMap.Find(first, second);
}

void detail::EventState::Append(const EventRecord& record, ColEventPtr event) {
    const size_t k = records.size();
    records.push_back(record);
    if (event) {
        objectOf.resize(records.size(), -1);
        objectOf[k] = static_cast<int32_t>(objects.size());
        objects.push_back(std::move(event));
    }
    // Entered at once when the table holds every record before it; otherwise with them.
    if (indexed == k) {
        const TObject* a = record.mass;
        const TObject* b = record.partner;
        OrderPair(a, b);
        pairMap.Insert(a, b, static_cast<int32_t>(k));
        indexed = k + 1;
    }
}

// --- the class functions -------------------------------------------------------------------------

ColEventPtr TColEvent::Create(const MassPtr& mass, const ObjectPtr& partner, float x, float y, float force) {
    auto event = std::make_shared<TColEvent>();
    event->id = KindOf(partner.get());
    event->obj1 = mass;
    event->obj2 = partner;
    event->x = x;
    event->y = y;
    event->force = force;
    return event;
}

int TColEvent::SetMode(int32_t mode) {
    Events().mode = mode;
    return 0;
}

int TColEvent::Emit(const ColEventPtr& event) {
    ObjectPtr passed = RunHooks(colHookId, event);
    auto recorded = std::dynamic_pointer_cast<TColEvent>(passed);
    const int32_t mode = Events().mode;
    if (recorded && mode != MODE_DISCARD) Post(recorded, mode);
    return 0;
}

int TColEvent::Post(const ColEventPtr& event, int32_t mode) {
    // MODE_DISCARD drops what it is given, as Emit does in that mode.
    if (event && mode != MODE_DISCARD) Record(event, mode);
    return 0;
}

ColEventPtr TColEvent::Poll() {
    detail::EventState& events = Events();
    events.current = events.queueHead < events.records.size() ? events.EventOf(events.queueHead++) : nullptr;
    return events.current;
}

ColEventPtr TColEvent::Peek() {
    detail::EventState& events = Events();
    return events.queueHead < events.records.size() ? events.EventOf(events.queueHead) : nullptr;
}

ColEventPtr TColEvent::Seek(const ObjectPtr& a, const ObjectPtr& b) {
    const TObject* first = a.get();
    const TObject* second = b ? b.get() : detail::State().currentWorld.get();
    detail::OrderPair(first, second);
    detail::EventState& events = Events();
    const int32_t k = events.Find(first, second);
    return k >= 0 ? events.EventOf(static_cast<size_t>(k)) : nullptr;
}

int TColEvent::Flush() {
    detail::FlushEvents();
    return 0;
}

ColEventPtr TColEvent::GetCurrent() { return Events().current; }

int32_t TColEvent::GetID() { return id; }
MassPtr TColEvent::GetMass1() { return obj1; }
MassPtr TColEvent::GetMass2() { return std::dynamic_pointer_cast<TMass>(obj2); }
std::shared_ptr<TZone> TColEvent::GetZone() { return std::dynamic_pointer_cast<TZone>(obj2); }
float TColEvent::GetX() { return x; }
float TColEvent::GetY() { return y; }
float TColEvent::GetForce() { return force; }

// --- what the step uses --------------------------------------------------------------------------

void detail::EmitContact(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force) {
    detail::EventState& events = Events();
    if (HasHooks(colHookId)) {
        // A spare is held by nobody, so a hook may keep it like a new one. When nothing kept it
        // (its pair had a record already, or a hook dropped or replaced it) it is spare again.
        ColEventPtr event = NewEvent(events);
        Fill(*event, kind, mass, partner, x, y, force);
        TColEvent::Emit(event);
        Recycle(events, event);
        return;
    }
    // Discarded, unless a step's contacts are gathered for the hooks that read its records.
    if (events.mode == TColEvent::MODE_DISCARD && !(State().step.depth > 0 && HasHooks(colRecordHookId))) return;
    const TObject* first = &mass;
    const TObject* second = partner;
    detail::OrderPair(first, second);
    if (const int32_t k = events.Find(first, second); k >= 0) {
        events.Merge(static_cast<size_t>(k), x, y, force, events.mode);
        return;
    }
    const EventRecord record{kind, &mass, partner, x, y, force};
    // A step's parties are held by their registries (or are the world) until the next Flush, or
    // are handed to `named` when let go; a contact reported outside a step, or of a party nothing
    // holds, gets its event at once, which holds them.
    if (State().step.depth > 0 && HeldForRecords(TColEvent::MASS_MASS, &mass) && HeldForRecords(kind, partner)) {
        events.Append(record, nullptr);
        return;
    }
    ColEventPtr event = NewEvent(events);
    Fill(*event, kind, mass, partner, x, y, force);
    events.Append(record, std::move(event));
}

void detail::OfferRecords() {
    if (!HasHooks(colRecordHookId)) return;
    detail::EventState& events = Events();
    const uint64_t generation = events.flushGeneration;
    // The records the step left; what the hooks post meanwhile is theirs.
    const size_t count = events.records.size();
    for (size_t k = 0; k < count && events.flushGeneration == generation; ++k)
        OfferToHooks(colRecordHookId, events.EventOf(k));
    if (events.mode == TColEvent::MODE_DISCARD && events.flushGeneration == generation) FlushEvents();
}

void detail::AppendStepRecords(const EventRecord* records, size_t count) {
    detail::EventState& events = Events();
    events.records.insert(events.records.end(), records, records + count);
}

void detail::KeepNamed(std::shared_ptr<void> object) {
    detail::EventState& events = Events();
    if (object && !events.records.empty()) events.named.push_back(std::move(object));
}

void detail::FlushEvents() {
    detail::EventState& events = Events();
    ++events.flushGeneration;
    events.current.reset();
    events.queueHead = 0;
    events.pairMap.Clear();
    events.indexed = 0;
    events.records.clear();
    events.objectOf.clear();
    // An event someone still holds is theirs now; the others serve the next events made.
    const size_t made = events.objects.size();
    for (ColEventPtr& event : events.objects) Recycle(events, event);
    events.objects.clear();
    // The spares never outnumber the events made in the last two steps, so events that a program
    // posts by itself, or a step crowded once, do not stay in memory for ever.
    events.spare.resize(std::min(events.spare.size(), std::max(made, events.lastMade)));
    events.lastMade = made;
    // What the records kept alive goes now; inside a step, when the step ends.
    if (events.named.empty()) return;
    std::vector<std::shared_ptr<void>> named;
    named.swap(events.named);
    if (State().step.depth > 0) {
        for (std::shared_ptr<void>& object : named) DeferRelease(std::move(object), false);
    }
}

}  // namespace kinemo
