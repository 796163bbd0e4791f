#include "physics/core/col_event.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "physics/core/detail/contact_log.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/worker_pool.h"
#include "physics/core/library.h"
#include "physics/core/physics.h"
#include "physics/zones/zone.h"
#include "platform/assert.h"
#include "platform/hooks.h"

namespace kinemo {

int32_t colHookId = 0;

namespace {

// Whoever uses collision events links this file, so the library starts as the program loads:
// a hook added or a mode set before the first world is kept. Only the plain counter of the hook
// registry is touched here, which is set before any code runs.
[[maybe_unused]] const int startedAtLoad = (KinemoStartup(), 1);

}  // namespace

namespace {

detail::EventState& Events() {
    return detail::State().events;
}

// The pair table with every record in it: the records a step left unindexed enter it first.
detail::PairTable& Pairs(detail::EventState& events) {
    if (!events.unindexed.empty()) {
        for (size_t k = 0; k < events.unindexed.size(); ++k)
            events.pairMap.Insert(events.unindexed[k].first, events.unindexed[k].second, events.queue[k]);
        events.unindexed.clear();
    }
    return events.pairMap;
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

void Record(const ColEventPtr& event, int32_t mode) {
    detail::EventState& events = Events();
    const TObject* first = event->obj1.get();
    const TObject* second = event->obj2.get();
    detail::OrderPair(first, second);
    if (const ColEventPtr* record = Pairs(events).Find(first, second)) {
        TColEvent& r = **record;
        r.x = event->x;
        r.y = event->y;
        r.force = mode == TColEvent::MODE_REPLACE ? event->force : r.force + event->force;
        return;
    }
    events.pairMap.Insert(first, second, event);
    events.queue.push_back(event);
}

// An element's own shared pointer. An active one's is copied from its registry slot, which
// takes one count; through its weak self-reference (for one not active) a weak count is taken
// and given back around it. No dynamic cast: the element's type is known.
template <class T>
std::shared_ptr<T> SharedElement(const detail::ActiveRegistry<T>& registry, T& element) {
    if (registry.At(element.aIndex) == &element) return registry.slots[static_cast<size_t>(element.aIndex)];
    return std::shared_ptr<T>(element.weak_from_this().lock(), &element);
}

// The partner of a contact of the kind: a mass, a zone or the world.
ObjectPtr SharedPartner(int32_t kind, TObject* partner) {
    if (!partner) return nullptr;
    if (kind == TColEvent::MASS_MASS) return SharedElement(massRegistry, static_cast<TMass&>(*partner));
    if (kind == TColEvent::MASS_ZONE) return SharedElement(zoneRegistry, static_cast<TZone&>(*partner));
    const std::shared_ptr<TPhysics>& world = detail::State().currentWorld;
    if (world.get() == partner) return world;
    return partner->weak_from_this().lock();
}

int32_t KindOf(const TObject* partner) {
    if (dynamic_cast<const TMass*>(partner)) return TColEvent::MASS_MASS;
    if (dynamic_cast<const TZone*>(partner)) return TColEvent::MASS_ZONE;
    if (dynamic_cast<const TPhysics*>(partner)) return TColEvent::MASS_BOUNDS;
    return TColEvent::MASS_CUSTOM;
}

}  // namespace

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
    if (event) Record(event, mode);
    return 0;
}

ColEventPtr TColEvent::Poll() {
    detail::EventState& events = Events();
    events.current = events.queueHead < events.queue.size() ? events.queue[events.queueHead++] : nullptr;
    return events.current;
}

ColEventPtr TColEvent::Peek() {
    const detail::EventState& events = Events();
    return events.queueHead < events.queue.size() ? events.queue[events.queueHead] : nullptr;
}

ColEventPtr TColEvent::Seek(const ObjectPtr& a, const ObjectPtr& b) {
    const TObject* first = a.get();
    const TObject* second = b ? b.get() : detail::State().currentWorld.get();
    detail::OrderPair(first, second);
    const ColEventPtr* record = Pairs(Events()).Find(first, second);
    return record ? *record : nullptr;
}

int TColEvent::Flush() {
    detail::FlushEvents(nullptr);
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

namespace {

// The event of a contact of the mass with the partner.
void Fill(TColEvent& event, int32_t kind, TMass& mass, TObject* partner, float x, float y, float force) {
    event.id = kind;
    event.obj1 = SharedElement(massRegistry, mass);
    event.obj2 = SharedPartner(kind, partner);
    event.x = x;
    event.y = y;
    event.force = force;
}

// A record of a contact, a spare one if there is one.
ColEventPtr FilledRecord(detail::EventState& events, int32_t kind, TMass& mass, TObject* partner, float x, float y,
                         float force) {
    ColEventPtr event = NewEvent(events);
    Fill(*event, kind, mass, partner, x, y, force);
    return event;
}

// A record for the pair (first, second), which has none yet, at the end of the queue.
TColEvent* NewRecord(detail::EventState& events, int32_t kind, TMass& mass, TObject* partner, float x, float y,
                     float force, const TObject* first, const TObject* second) {
    ColEventPtr event = FilledRecord(events, kind, mass, partner, x, y, force);
    TColEvent* record = event.get();
    Pairs(events).Insert(first, second, event);
    events.queue.push_back(std::move(event));
    return record;
}

void Merge(TColEvent& record, float x, float y, float force, int32_t mode) {
    record.x = x;
    record.y = y;
    record.force = mode == TColEvent::MODE_REPLACE ? force : record.force + force;
}

}  // namespace

void detail::EmitContact(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force) {
    detail::EventState& events = Events();
    if (HasHooks(colHookId)) {
        // A spare is held by nobody, so a hook may keep it like a new one. When nothing kept it
        // (its pair had a record already, or a hook dropped or replaced it) it is spare again.
        ColEventPtr event = FilledRecord(events, kind, mass, partner, x, y, force);
        TColEvent::Emit(event);
        Recycle(events, event);
        return;
    }
    if (events.mode == TColEvent::MODE_DISCARD) return;
    if (events.log) return events.log->Add(kind, mass, partner, x, y, force);
    const TObject* first = &mass;
    const TObject* second = partner;
    detail::OrderPair(first, second);
    // One mass of the pair keeps the pair's record of this step: a repeated contact (the same
    // pair seen from both sides, and again in every iteration) then stays in memory that is
    // already in the cache instead of probing the whole table. Of two masses it is the pair's
    // first, so that both sides find it; against a zone or the bounds it is the mass itself.
    const bool twoMasses = kind == TColEvent::MASS_MASS;
    TMass* keeper = twoMasses && first != &mass ? static_cast<TMass*>(partner) : &mass;
    const TObject* other = keeper == &mass ? partner : &mass;
    detail::MassBookkeeping::ContactCache* cache = &keeper->internal.contacts;
    if (cache->contactStamp != events.flushGeneration) {
        cache->contactStamp = events.flushGeneration;
        cache->count = 0;
    }
    for (int32_t k = 0; k < cache->count; ++k) {
        if (cache->partner[k] == other) {
            Merge(*cache->record[k], x, y, force, events.mode);
            return;
        }
    }
    if (const ColEventPtr* record = Pairs(events).Find(first, second)) {
        Merge(**record, x, y, force, events.mode);
        return;
    }
    TColEvent* record = NewRecord(events, kind, mass, partner, x, y, force, first, second);
    if (cache->count < detail::MassBookkeeping::ContactCache::kSize) {
        cache->partner[cache->count] = other;
        cache->record[cache->count] = record;
        ++cache->count;
    }
}

void detail::PublishNewPairs(const std::vector<NewPair>& pairs, WorkerPool& pool) {
    detail::EventState& events = Events();
    KINEMO_ASSERT(events.pairMap.Count() == 0 && events.unindexed.size() == events.queue.size());
    // The records come from the spares as NewEvent takes them, or are made, one by one; they
    // are filled side by side: each holds its own objects, and the registries are only read.
    const size_t base = events.queue.size(), count = pairs.size();
    events.queue.reserve(base + count);
    for (size_t k = 0; k < count; ++k) events.queue.push_back(NewEvent(events));
    events.unindexed.resize(base + count);
    constexpr size_t kPerTask = 2048;
    detail::ForEachRun(&pool, count, kPerTask, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const NewPair& p = pairs[k];
            Fill(*events.queue[base + k], p.kind, *p.mass, p.partner, p.x, p.y, p.force);
            const TObject* first = p.mass;
            const TObject* second = p.partner;
            detail::OrderPair(first, second);
            events.unindexed[base + k] = {first, second};
        }
    });
}

void detail::PublishNewPair(int32_t kind, TMass& mass, TObject* partner, float x, float y, float force) {
    detail::EventState& events = Events();
    // Every record since the last Flush is unindexed; one in the table would break the order.
    KINEMO_ASSERT(events.pairMap.Count() == 0 && events.unindexed.size() == events.queue.size());
    const TObject* first = &mass;
    const TObject* second = partner;
    detail::OrderPair(first, second);
    events.queue.push_back(FilledRecord(events, kind, mass, partner, x, y, force));
    events.unindexed.emplace_back(first, second);
}

namespace {

// Whether something besides an event keeps the object alive while the step runs: its registry
// slot, or the library's hold on the current world. Letting go of such an object never destroys
// it, so it may be let go on any thread.
bool KeptAlive(const TObject* object) {
    if (!object) return true;
    const std::type_info& type = typeid(*object);
    if (type == typeid(TMass)) {
        const auto* mass = static_cast<const TMass*>(object);
        return massRegistry.At(mass->aIndex) == mass;
    }
    if (type == typeid(TZone)) {
        const auto* zone = static_cast<const TZone*>(object);
        return zoneRegistry.At(zone->aIndex) == zone;
    }
    return object == detail::State().currentWorld.get();
}

// Recycle over the flushed records, in order: which of them may serve again is decided, and the
// objects that outlive them let go, side by side; the rest is let go in order on this thread
// (an object dying with its last record is destroyed here, as Recycle would), and the records
// join the spares one by one.
void RecycleSideBySide(detail::EventState& events, detail::WorkerPool& pool) {
    std::vector<ColEventPtr>& flushed = events.flushed;
    events.recyclable.resize(flushed.size());
    constexpr size_t kPerTask = 2048;
    detail::ForEachRun(&pool, flushed.size(), kPerTask, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            ColEventPtr& event = flushed[k];
            const bool spare = Reusable(event);
            if (spare && KeptAlive(event->obj1.get())) event->obj1.reset();
            if (spare && KeptAlive(event->obj2.get())) event->obj2.reset();
            events.recyclable[k] = spare;
        }
    });
    for (size_t k = 0; k < flushed.size(); ++k) {
        if (!events.recyclable[k]) continue;
        flushed[k]->obj1.reset();
        flushed[k]->obj2.reset();
        events.spare.push_back(std::move(flushed[k]));
    }
}

}  // namespace

void detail::FlushEvents(WorkerPool* pool) {
    detail::EventState& events = Events();
    ++events.flushGeneration;
    events.current.reset();
    if (events.unindexed.empty()) {
        events.queue.clear();
    } else {
        // The table holds none of them: the queue has the library's only reference to each.
        events.unindexed.clear();
        events.flushed.swap(events.queue);
    }
    events.queueHead = 0;
    events.pairMap.Clear(&events.flushed);
    // A record someone still holds is theirs now; the others serve the next steps' contacts.
    if (pool) {
        RecycleSideBySide(events, *pool);
    } else {
        for (ColEventPtr& event : events.flushed) Recycle(events, event);
    }
    // The spares never outnumber the records of the last two steps, so events that a program
    // posts by itself, or a step crowded once, do not stay in memory for ever.
    const size_t records = events.flushed.size();
    events.spare.resize(std::min(events.spare.size(), std::max(records, events.lastRecords)));
    events.lastRecords = records;
    events.flushed.clear();
}


}  // namespace kinemo
