#include "physics/core/mass.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "physics/bodies/advbody.h"
#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/detail/query_marks.h"
#include "physics/core/physics.h"
#include "platform/assert.h"
#include "platform/draw.h"

namespace kinemo {

namespace {
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
}  // namespace

TMass::~TMass() { RemoveFromGrid(); }

MassPtr TMass::Create(float x, float y, float mass, float radius, float friction, int32_t colGroup) {
    auto m = std::make_shared<TMass>();
    m->name = "Mass";
    m->posX = m->oldPosX = x;
    m->posY = m->oldPosY = y;
    m->mass = mass;
    m->radius = radius;
    m->friction = Clamp01(friction);
    m->SetColGroup(colGroup);
    return m;
}

MassPtr TMass::Copy() {
    auto m = std::make_shared<TMass>();
    m->name = name;
    m->posX = posX;
    m->posY = posY;
    m->oldPosX = oldPosX;
    m->oldPosY = oldPosY;
    m->mass = mass;
    m->radius = radius;
    m->friction = friction;
    m->colGroup = colGroup;
    m->frozen = frozen;
    m->index = index;
    m->swept = swept;
    return m;
}

int TMass::SetName(const std::string& text) {
    name = text;
    return 0;
}
std::string TMass::GetName() { return name; }

int TMass::Move(float dx, float dy) {
    if (!frozen) {
        posX += dx;
        posY += dy;
        detail::MassMoved(aIndex);
    }
    return 0;
}

int TMass::Translate(float dx, float dy) {
    posX += dx;
    posY += dy;
    oldPosX += dx;
    oldPosY += dy;
    detail::MassMoved(aIndex);
    return 0;
}

int TMass::Position(float x, float y) {
    posX = oldPosX = x;
    posY = oldPosY = y;
    detail::MassMoved(aIndex);
    return 0;
}

float TMass::GetPositionX() { return posX; }
float TMass::GetPositionY() { return posY; }
int TMass::GetPosition(float& x, float& y) {
    x = posX;
    y = posY;
    return 0;
}
float TMass::GetX() { return posX; }
float TMass::GetY() { return posY; }

int TMass::SetMass(float value) {
    mass = value;
    return 0;
}
float TMass::GetMass() { return mass; }
int TMass::SetRadius(float value) {
    radius = value;
    detail::MassMoved(aIndex);
    return 0;
}
float TMass::GetRadius() { return radius; }
int TMass::SetFriction(float value) {
    friction = Clamp01(value);
    return 0;
}
float TMass::GetFriction() { return friction; }

int TMass::Freeze() {
    oldPosX = posX;
    oldPosY = posY;
    frozen = 1;
    return 0;
}
int TMass::Thaw() {
    frozen = 0;
    return 0;
}
int TMass::IsFrozen() { return frozen; }

int TMass::SetVelocity(float vx, float vy) {
    if (!frozen) {
        oldPosX = posX - vx;
        oldPosY = posY - vy;
    }
    return 0;
}
int TMass::AddVelocity(float vx, float vy) {
    if (!frozen) {
        oldPosX -= vx;
        oldPosY -= vy;
    }
    return 0;
}
float TMass::GetVelocityX() { return posX - oldPosX; }
float TMass::GetVelocityY() { return posY - oldPosY; }
float TMass::GetVX() { return posX - oldPosX; }
float TMass::GetVY() { return posY - oldPosY; }
float TMass::GetVelocity() {
    const float vx = posX - oldPosX, vy = posY - oldPosY;
    return std::sqrt(vx * vx + vy * vy);
}

int32_t TMass::GetColGroup() {
    // Truncation toward zero; a group beyond the int range cannot come from SetColGroup.
    const float g = std::trunc(colGroup);
    if (!(g > -2147483648.0f)) return INT32_MIN;
    if (!(g < 2147483648.0f)) return INT32_MAX;
    return static_cast<int32_t>(g);
}

int TMass::SetColGroup(int32_t group) {
    colGroup = static_cast<float>(group == -1 ? detail::TakeUniqueGroup() : group);
    return 0;
}

int TMass::IsActive() { return refCounter > 0 ? 1 : 0; }
int32_t TMass::GetIndex() { return index; }

std::shared_ptr<TAdvBody> TMass::GetAdvBody() {
    if (abID >= bodyRegistry.highWater || !bodyRegistry.At(abID)) return nullptr;
    std::shared_ptr<TAdvBody> body = bodyRegistry.slots[static_cast<size_t>(abID)];
    // A body number outlives its world: a new world may have given it to another body, which
    // does not hold this mass at its index.
    return body->MassExists(index) && body->MassGet(index).get() == this ? body : nullptr;
}

int TMass::Draw() {
    const float rotation = gfx::GetRotation();
    gfx::SetRotation(0);
    TPhysics::DrawOval(posX - radius, posY - radius, 2 * radius, 2 * radius);
    gfx::SetRotation(rotation);
    return 0;
}

int TMass::AddRef() {
    if (refCounter == 0) {
        if (MassPtr self = SelfAs<TMass>()) massRegistry.TakeSlot(self);
        detail::MassSlotChanged(aIndex);
        AddToGrid();
    }
    ++refCounter;
    return 0;
}

int TMass::SubRef() {
    // An unbalanced call gives nothing back.
    KINEMO_ASSERT(refCounter > 0 && "each SubRef of a mass must follow an AddRef");
    if (refCounter <= 0) return 0;
    if (--refCounter == 0) {
        const int32_t slot = aIndex;
        massRegistry.ReleaseSlot(*this);
        detail::MassSlotChanged(slot);
        RemoveFromGrid();
    }
    return 0;
}

void TMass::RemoveFromGrid() {
    GridCell* cell = gridlink;
    if (!cell) return;
    (internal.gridPrev ? internal.gridPrev->internal.gridNext : cell->head) = internal.gridNext;
    (internal.gridNext ? internal.gridNext->internal.gridPrev : cell->tail) = internal.gridPrev;
    internal.gridPrev = internal.gridNext = nullptr;
    gridlink = nullptr;
    --cell->count;
    if (internal.binnedGroup == cell->group) --cell->sameGroup;
    TPhysics* w = detail::State().currentWorld.get();
    if (w && w->HoldsCell(cell)) {
        --w->internal.binnedMasses;
        ++w->internal.listChanges;
    }
}

int TMass::AddToGrid() {
    TPhysics* w = detail::State().currentWorld.get();
    if (w) detail::Bin(*w, *this);
    // Also what a program calls after writing posX, posY or radius of an active mass directly.
    detail::MassMoved(aIndex);
    return 0;
}

namespace {

// Links a mass that is in no list into the cell's list after `before` (at the head for none),
// counting it in the cell and among the world's binned masses.
void LinkAfter(TPhysics& w, TMass& m, GridCell& cell, TMass* before) {
    TMass* after = before ? before->internal.gridNext : cell.head;
    detail::MassBookkeeping& links = m.internal;
    links.gridPrev = before;
    links.gridNext = after;
    (before ? before->internal.gridNext : cell.head) = &m;
    (after ? after->internal.gridPrev : cell.tail) = &m;
    m.gridlink = &cell;
    if (cell.count++ == 0) {
        cell.group = m.colGroup;
        cell.sameGroup = 0;
    }
    if (m.colGroup == cell.group) ++cell.sameGroup;
    links.binnedGroup = m.colGroup;
    ++w.internal.binnedMasses;
}

}  // namespace

bool detail::Bin(TPhysics& w, TMass& m) {
    const int32_t size = GridSize(w);
    if (size < 1) {
        m.RemoveFromGrid();
        return false;
    }
    GridCellOf(w, size, m.posX, m.posY, m.gridx, m.gridy);
    GridCell& cell = w.Cell(m.gridx, m.gridy);
    MassBookkeeping& links = m.internal;
    // Already the last of its cell: taking it out and appending it again gives the same list.
    // The step bins every mass after integration and again in every iteration; most stay put.
    if (m.gridlink == &cell && cell.tail == &m) {
        // Only its group may have changed since it was counted.
        if (std::bit_cast<uint32_t>(links.binnedGroup) != std::bit_cast<uint32_t>(m.colGroup)) {
            if (links.binnedGroup == cell.group) --cell.sameGroup;
            if (m.colGroup == cell.group) ++cell.sameGroup;
            links.binnedGroup = m.colGroup;
        }
        return false;
    }
    const bool joins = m.gridlink != &cell;
    m.RemoveFromGrid();
    LinkAfter(w, m, cell, cell.tail);
    ++w.internal.listChanges;
    return joins;
}

void detail::InsertBySlot(TPhysics& w, TMass& m, int32_t index) {
    GridCell& cell = w.shiftgrid[static_cast<size_t>(index)];
    // From the tail: lists are short, and a mass that moves often has a high slot.
    TMass* before = cell.tail;
    while (before && before->aIndex > m.aIndex) before = before->internal.gridPrev;
    m.gridx = CellX(index);
    m.gridy = CellY(index);
    LinkAfter(w, m, cell, before);
}

void detail::AppendToCell(TPhysics& w, TMass& m, int32_t index) {
    GridCell& cell = w.shiftgrid[static_cast<size_t>(index)];
    m.gridx = CellX(index);
    m.gridy = CellY(index);
    LinkAfter(w, m, cell, cell.tail);
    ++w.internal.listChanges;
}

int TMass::SetSwept(int32_t flag) {
    swept = flag != 0;
    return 0;
}
int32_t TMass::GetSwept() { return swept != 0; }

}  // namespace kinemo
