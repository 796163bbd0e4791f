// Taking a world's state between steps and putting it back.
//
// The positions are most of it: 16 bytes per active mass. The grid's lists cost next to nothing
// when they are as a step that no outside code reached leaves them (every list in slot order,
// each mass in the cell of its position): then only the masses listed elsewhere are named, and
// restoring makes the lists anew from the positions. Lists that a program or a hook ordered
// otherwise are kept whole.

#include "physics/core/snapshot.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "physics/core/col_event.h"
#include "physics/core/detail/emit_contact.h"
#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/query_marks.h"
#include "physics/core/detail/snapshot_access.h"
#include "physics/core/detail/step_buffers.h"
#include "physics/core/detail/world_lists.h"
#include "physics/core/detail/world_structure.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/zones/zone.h"

namespace kinemo {

namespace detail {

namespace {

constexpr size_t kApartFields = 4;  // slot, cell, gridx, gridy

// The index of a cell of the world, -1 for none or another world's.
int32_t IndexOfCell(const TPhysics& w, const GridCell* cell) {
    return cell && w.HoldsCell(cell) ? static_cast<int32_t>(cell - w.shiftgrid.data()) : -1;
}

// How an event names a party: by its slot while a registry holds it, as the world, or as an
// object the snapshot holds. `kind` says what a step's record names (a mass for MASS_MASS, a zone
// for MASS_ZONE); an event made into an object may name anything.
void NameParty(const TObject* party, const TPhysics* world, int32_t kind, std::vector<ObjectPtr>& others, int32_t& how,
               int32_t& slot) {
    how = TSnapshotEvent::NONE;
    slot = -1;
    if (!party) return;
    if (party == world) {
        how = TSnapshotEvent::WORLD;
        return;
    }
    const TMass* mass = kind == TColEvent::MASS_MASS ? static_cast<const TMass*>(party) : nullptr;
    const TZone* zone = kind == TColEvent::MASS_ZONE ? static_cast<const TZone*>(party) : nullptr;
    if (kind != TColEvent::MASS_MASS && kind != TColEvent::MASS_ZONE) {
        mass = dynamic_cast<const TMass*>(party);
        zone = dynamic_cast<const TZone*>(party);
    }
    if (mass && massRegistry.At(mass->aIndex) == mass) {
        how = TSnapshotEvent::MASS;
        slot = mass->aIndex;
    } else if (zone && zoneRegistry.At(zone->aIndex) == zone) {
        how = TSnapshotEvent::ZONE;
        slot = zone->aIndex;
    } else if (ObjectPtr held = const_cast<TObject*>(party)->weak_from_this().lock()) {
        how = TSnapshotEvent::OTHER;
        slot = static_cast<int32_t>(others.size());
        others.push_back(std::move(held));
    }
}

// The object a snapshot's party names in the current world; none for a slot no longer taken.
TObject* PartyObject(const std::vector<ObjectPtr>& others, int32_t how, int32_t slot) {
    switch (how) {
        case TSnapshotEvent::MASS: return massRegistry.At(slot);
        case TSnapshotEvent::ZONE: return zoneRegistry.At(slot);
        case TSnapshotEvent::WORLD: return State().currentWorld.get();
        case TSnapshotEvent::OTHER:
            return slot >= 0 && static_cast<size_t>(slot) < others.size() ? others[static_cast<size_t>(slot)].get()
                                                                           : nullptr;
        default: return nullptr;
    }
}

bool HeldByRegistry(int32_t how) {
    return how != TSnapshotEvent::OTHER;
}

// Whether a party names what the world holds: a taken slot, or an object the snapshot holds.
bool PartyFits(const std::vector<ObjectPtr>& others, int32_t how, int32_t slot) {
    if (how == TSnapshotEvent::NONE || how == TSnapshotEvent::WORLD) return true;
    return PartyObject(others, how, slot) != nullptr;
}

// Whether every list holds only active masses, in slot order. A step that walked the grid leaves
// its lists so (every mass that meets others is binned again in slot order in the last
// iteration) without marking them, as the steps that mend the lists do.
bool ListsInSlotOrder(const TPhysics& w, int32_t limit) {
    int64_t listed = 0;
    for (int32_t k = 0; k < limit; ++k) {
        const TMass* m = massRegistry.At(k);
        if (!m || !m->gridlink) continue;
        if (!w.HoldsCell(m->gridlink)) return false;
        const TMass* before = m->internal.gridPrev;
        if (before && !(before->aIndex < k && massRegistry.At(before->aIndex) == before)) return false;
        ++listed;
    }
    // No mass of another kind is listed: the lists hold as many as the world counts.
    return listed == w.internal.binnedMasses;
}

std::string Count(int32_t n, const char* what) {
    return std::to_string(n) + " " + what;
}

}  // namespace

void SnapshotAccess::Take(TPhysics& w, TSnapshot& s) {
    s.taken = true;
    s.structure = CurrentStructure();
    s.boundsMinX = w.boundsMinX;
    s.boundsMinY = w.boundsMinY;
    s.boundsMaxX = w.boundsMaxX;
    s.boundsMaxY = w.boundsMaxY;
    s.friction = w.friction;
    s.gravityX = w.gravityX;
    s.gravityY = w.gravityY;
    s.iterations = w.i;
    s.gridon = w.gridon;
    s.gridsize = w.gridsize;
    s.ratiox = w.ratiox;
    s.ratioy = w.ratioy;

    const int32_t size = GridSize(w);
    const int32_t limit = massRegistry.Limit();
    s.listsInSlotOrder = size >= 1 && w.internal.binnedMasses == s.structure.masses &&
                         (w.internal.inSlotOrderAt == w.internal.listChanges || ListsInSlotOrder(w, limit));
    s.positions.resize(static_cast<size_t>(s.structure.masses) * 4);
    s.cellsApart.clear();
    s.lists.clear();
    float* p = s.positions.data();
    for (int32_t k = 0; k < limit; ++k) {
        const TMass* m = massRegistry.At(k);
        if (!m) continue;
        p[0] = m->posX;
        p[1] = m->posY;
        p[2] = m->oldPosX;
        p[3] = m->oldPosY;
        p += 4;
        if (s.listsInSlotOrder) {
            int32_t gx, gy;
            GridCellOf(w, size, m->posX, m->posY, gx, gy);
            if (m->gridlink == &w.Cell(gx, gy) && m->gridx == gx && m->gridy == gy) continue;
        }
        s.cellsApart.insert(s.cellsApart.end(), {k, IndexOfCell(w, m->gridlink), m->gridx, m->gridy});
    }
    if (!s.listsInSlotOrder) {
        // Every list as it is, by the slots of its active masses.
        for (size_t c = 0; c < w.shiftgrid.size() && c < kGridCells; ++c) {
            const size_t at = s.lists.size();
            s.lists.insert(s.lists.end(), {static_cast<int32_t>(c), 0});
            for (const TMass* m = w.shiftgrid[c].head; m; m = m->internal.gridNext) {
                if (massRegistry.At(m->aIndex) != m) continue;
                s.lists.push_back(m->aIndex);
                ++s.lists[at + 1];
            }
            if (s.lists[at + 1] == 0) s.lists.resize(at);
        }
    }

    const EventState& events = State().events;
    const TPhysics* world = &w;
    s.events.clear();
    s.others.clear();
    s.events.reserve(events.records.size());
    // Naming a party reads its object for its slot: the parties of records a few ahead are
    // fetched while these are named, since a pile's records name masses all over the heap.
    constexpr size_t kAhead = 8;
    const size_t count = events.records.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + kAhead < count) {
            __builtin_prefetch(events.records[k + kAhead].mass);
            __builtin_prefetch(events.records[k + kAhead].partner);
        }
        // Filled where it stays: an event put together beside it and copied in would be read
        // back whole right after its fields were written one by one, which stalls the copy.
        TSnapshotEvent& e = s.events.emplace_back();
        if (const TColEvent* made = events.MadeEvent(k)) {
            e.kind = made->id;
            NameParty(made->obj1.get(), world, TColEvent::MASS_MASS, s.others, e.massParty, e.massSlot);
            NameParty(made->obj2.get(), world, -1, s.others, e.partnerParty, e.partnerSlot);
            e.x = made->x;
            e.y = made->y;
            e.force = made->force;
        } else {
            const EventRecord& r = events.records[k];
            e.kind = r.kind;
            NameParty(r.mass, world, TColEvent::MASS_MASS, s.others, e.massParty, e.massSlot);
            NameParty(r.partner, world, r.kind, s.others, e.partnerParty, e.partnerSlot);
            e.x = r.x;
            e.y = r.y;
            e.force = r.force;
        }
    }
    s.queueHead = static_cast<int32_t>(std::min(events.queueHead, events.records.size()));
    s.current = -1;
    if (events.current) {
        for (size_t k = 0; k < events.records.size(); ++k) {
            if (events.MadeEvent(k) == events.current.get()) {
                s.current = static_cast<int32_t>(k);
                break;
            }
        }
    }
}

std::string SnapshotAccess::Refusal(const TSnapshot& s) {
    if (!s.taken) return "the snapshot holds no world";
    const LibraryState& state = State();
    if (!state.currentWorld) return "there is no world to restore into";
    if (state.step.depth > 0) return "a step is running; a snapshot is restored between steps";
    const TWorldStructure& now = CurrentStructure();
    const TWorldStructure& then = s.structure;
    if (now.masses != then.masses)
        return "the snapshot holds " + Count(then.masses, "masses") + ", the world has " + Count(now.masses, "");
    if (now.constraints != then.constraints)
        return "the snapshot holds " + Count(then.constraints, "constraints") + ", the world has " +
               Count(now.constraints, "");
    if (now.zones != then.zones)
        return "the snapshot holds " + Count(then.zones, "zones") + ", the world has " + Count(now.zones, "");
    if (!(now == then))
        return "masses, constraints or zones were added or removed since the snapshot was taken (the same counts, "
               "but in other slots or joined otherwise)";
    // The structure fits; what the snapshot names must too (a file could name anything).
    if (s.positions.size() != static_cast<size_t>(then.masses) * 4) return "the snapshot's positions are incomplete";
    for (size_t k = 0; k + kApartFields <= s.cellsApart.size(); k += kApartFields) {
        if (!massRegistry.At(s.cellsApart[k])) return "the snapshot names a grid cell for a slot that holds no mass";
    }
    for (const TSnapshotEvent& e : s.events) {
        if (!PartyFits(s.others, e.massParty, e.massSlot) || !PartyFits(s.others, e.partnerParty, e.partnerSlot))
            return "an event of the snapshot names a slot that holds nothing";
    }
    return {};
}

void SnapshotAccess::Restore(TPhysics& w, const TSnapshot& s) {
    w.boundsMinX = s.boundsMinX;
    w.boundsMinY = s.boundsMinY;
    w.boundsMaxX = s.boundsMaxX;
    w.boundsMaxY = s.boundsMaxY;
    w.friction = s.friction;
    w.gravityX = s.gravityX;
    w.gravityY = s.gravityY;
    w.i = s.iterations;
    w.gridon = s.gridon;
    w.gridsize = s.gridsize;
    w.ratiox = s.ratiox;
    w.ratioy = s.ratioy;

    StepState& step = State().step;
    if (!step.buffers) step.buffers.reset(new StepBuffers);
    StepBuffers& b = *step.buffers;
    std::vector<TMass*>& masses = b.listed;
    std::vector<int32_t>& cellOf = b.listedCell;
    std::vector<int32_t>& moved = b.moved;
    masses.clear();
    cellOf.clear();
    moved.clear();

    const int32_t size = GridSize(w);
    // Lists in slot order name cells of the grid; a grid without cells (a file may say so) lists
    // nothing.
    const bool inSlotOrder = s.listsInSlotOrder && size >= 1;
    const int32_t limit = massRegistry.Limit();
    MassesMayAllMove();  // the queries' index finds masses anew
    const float* p = s.positions.data();
    size_t apart = 0;
    for (int32_t k = 0; k < limit; ++k) {
        TMass* m = massRegistry.At(k);
        if (!m) continue;
        m->posX = p[0];
        m->posY = p[1];
        m->oldPosX = p[2];
        m->oldPosY = p[3];
        p += 4;
        if (!inSlotOrder) continue;
        // The cell the mass is listed in: its position's, unless the snapshot names another.
        int32_t gx, gy;
        GridCellOf(w, size, m->posX, m->posY, gx, gy);
        int32_t cell = CellIndex(gx, gy);
        if (apart < s.cellsApart.size() && s.cellsApart[apart] == k && s.cellsApart[apart + 1] >= 0 &&
            static_cast<size_t>(s.cellsApart[apart + 1]) < w.shiftgrid.size())
            cell = s.cellsApart[apart + 1];
        if (apart < s.cellsApart.size() && s.cellsApart[apart] == k) apart += kApartFields;
        if (MustRelist(w, *m, cell)) moved.push_back(static_cast<int32_t>(masses.size()));
        masses.push_back(m);
        cellOf.push_back(cell);
    }

    const int32_t active = s.structure.masses;
    if (inSlotOrder && w.internal.binnedMasses <= active) {
        Relist(w, b.grid, masses, active, cellOf, moved);
    } else {
        // Every active mass leaves its list and joins the one the snapshot says, in its order.
        for (int32_t k = 0; k < limit; ++k)
            if (TMass* m = massRegistry.At(k)) m->RemoveFromGrid();
        if (inSlotOrder) {
            for (size_t i = 0; i < masses.size(); ++i) AppendToCell(w, *masses[i], cellOf[i]);
        } else {
            for (size_t at = 0; at + 2 <= s.lists.size();) {
                const int32_t cell = s.lists[at];
                const auto n = static_cast<size_t>(std::max(s.lists[at + 1], 0));
                at += 2;
                for (size_t i = 0; i < n && at < s.lists.size(); ++i, ++at) {
                    TMass* m = massRegistry.At(s.lists[at]);
                    if (m && !m->gridlink && cell >= 0 && static_cast<size_t>(cell) < w.shiftgrid.size())
                        AppendToCell(w, *m, cell);
                }
            }
        }
    }
    // The masses the snapshot names: unlisted ones leave their lists, and each gets its cell
    // numbers back as they were.
    for (size_t k = 0; k + kApartFields <= s.cellsApart.size(); k += kApartFields) {
        TMass* m = massRegistry.At(s.cellsApart[k]);
        if (!m) continue;
        if (s.cellsApart[k + 1] < 0) m->RemoveFromGrid();
        m->gridx = s.cellsApart[k + 2];
        m->gridy = s.cellsApart[k + 3];
    }

    // The queue: the snapshot's events replace the world's.
    FlushEvents();
    EventState& events = State().events;
    events.records.reserve(s.events.size());
    for (const TSnapshotEvent& e : s.events) {
        TObject* first = PartyObject(s.others, e.massParty, e.massSlot);
        TObject* second = PartyObject(s.others, e.partnerParty, e.partnerSlot);
        TMass* mass = e.massParty == TSnapshotEvent::MASS ? massRegistry.At(e.massSlot) : dynamic_cast<TMass*>(first);
        const EventRecord record{e.kind, mass, second, e.x, e.y, e.force};
        if (HeldByRegistry(e.massParty) && HeldByRegistry(e.partnerParty) && (mass || !first)) {
            events.records.push_back(record);
            continue;
        }
        // A party the registries do not hold is held by an event made for the record.
        auto event = std::make_shared<TColEvent>();
        event->id = e.kind;
        event->obj1 = mass ? mass->SelfAs<TMass>() : nullptr;
        event->obj2 = second ? second->weak_from_this().lock() : nullptr;
        event->x = e.x;
        event->y = e.y;
        event->force = e.force;
        events.objectOf.resize(events.records.size() + 1, -1);
        events.objectOf.back() = static_cast<int32_t>(events.objects.size());
        events.objects.push_back(std::move(event));
        events.records.push_back(record);
    }
    events.queueHead = std::min(static_cast<size_t>(std::max(s.queueHead, 0)), events.records.size());
    if (s.current >= 0 && static_cast<size_t>(s.current) < events.records.size())
        events.current = events.EventOf(static_cast<size_t>(s.current));
}

}  // namespace detail

size_t TSnapshot::ByteSize() const {
    return sizeof(TSnapshot) + positions.size() * sizeof(float) + (cellsApart.size() + lists.size()) * sizeof(int32_t) +
           events.size() * sizeof(TSnapshotEvent) + others.size() * sizeof(ObjectPtr);
}

TSnapshot TPhysics::Snapshot() {
    TSnapshot s;
    const detail::LibraryState& state = detail::State();
    if (state.currentWorld && state.step.depth == 0) detail::SnapshotAccess::Take(*state.currentWorld, s);
    return s;
}

int TPhysics::TakeSnapshot(TSnapshot& into) {
    const detail::LibraryState& state = detail::State();
    if (!state.currentWorld || state.step.depth > 0) return -1;
    detail::SnapshotAccess::Take(*state.currentWorld, into);
    return 0;
}

int TPhysics::Restore(const TSnapshot& snapshot) {
    if (!detail::SnapshotAccess::Refusal(snapshot).empty()) return -1;
    detail::SnapshotAccess::Restore(*detail::State().currentWorld, snapshot);
    return 0;
}

std::string TPhysics::RestoreRefusal(const TSnapshot& snapshot) {
    return detail::SnapshotAccess::Refusal(snapshot);
}

}  // namespace kinemo
