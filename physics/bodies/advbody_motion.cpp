// TAdvBody: moving, turning, freezing the whole body, and its collision queries. The body's
// reference point is its first mass (lowest non-empty position), its direction that of its
// first constraint.

#include <cmath>

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"
#include "physics/zones/zone.h"

namespace kinemo {

namespace sets = detail::sets;

namespace {

// Moves and turns a body by changing its masses one by one, and gathers the collision events of
// those masses. Position and Rotate set an absolute place and direction, while Move, Translate,
// Spin and Turn apply a change relative to the present state. The turns work in polar form around
// the first mass, converting between the degrees of the interface and the radians of the math
// functions. The collision queries run TColEvent::Seek for each mass and collect what it finds.
constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kRadiansPerDegree = 0.017453292519943295f;

// Skips emptied positions, so the reference passes to the next element when the first is removed.
// Returns null when there is none.
template <class T>
T* First(int32_t count, const sets::Array<T>& array) {
    for (int32_t i = 0; i < sets::Span(count, array); ++i)
        if (T* element = array[static_cast<size_t>(i)].get()) return element;
    return nullptr;
}

}  // namespace

int TAdvBody::Move(float dx, float dy) {
    for (int32_t i = 0; i < sets::Span(mIndex, mArray); ++i)
        if (mArray[static_cast<size_t>(i)]) MassMove(i, dx, dy);
    return 0;
}

int TAdvBody::Translate(float dx, float dy) {
    for (int32_t i = 0; i < sets::Span(mIndex, mArray); ++i)
        if (mArray[static_cast<size_t>(i)]) MassTranslate(i, dx, dy);
    return 0;
}

// Shifts all masses by the same amount, which keeps the shape. With the first at (10, 20) and
// another at (13, 24), Position(100, 50) puts them at (100, 50) and (103, 54).
int TAdvBody::Position(float x, float y) {
    const TMass* first = First(mIndex, mArray);
    if (!first) return 0;
    // Copied by value because the loop moves the first mass too, and the later offsets must refer
    // to its old place.
    const float cx = first->posX, cy = first->posY;
    for (int32_t j = 0; j < sets::Span(mIndex, mArray); ++j) {
        const TMass* m = mArray[static_cast<size_t>(j)].get();
        if (m) MassPosition(j, x + m->posX - cx, y + m->posY - cy);
    }
    return 0;
}

// Leaves x and y untouched when the body has no mass.
int TAdvBody::GetPosition(float& x, float& y) {
    if (TMass* first = First(mIndex, mArray)) first->GetPosition(x, y);
    return 0;
}

float TAdvBody::GetX() {
    TMass* first = First(mIndex, mArray);
    return first ? first->GetX() : 0.0f;
}

float TAdvBody::GetY() {
    TMass* first = First(mIndex, mArray);
    return first ? first->GetY() : 0.0f;
}

// Turns the body until its first constraint points at the given angle. Without a constraint the
// present rotation counts as 0, so the call turns by the full angle.
int TAdvBody::Rotate(float degrees) {
    float cx = 0.0f, cy = 0.0f;
    GetPosition(cx, cy);
    // Read before the loop, because moving the masses changes the angle of the constraint.
    const float r = GetRotation();
    for (int32_t j = 0; j < sets::Span(mIndex, mArray); ++j) {
        TMass* m = mArray[static_cast<size_t>(j)].get();
        if (!m) continue;
        const float dx = m->posX - cx, dy = m->posY - cy;
        const float d = sqrtf(dx * dx + dy * dy);
        // The angle relative to the body's direction: with r = 30, a mass seen at 75 degrees has t
        // = 45, and Rotate(90) places it at 135.
        const float t = atan2f(dy, dx) * kDegreesPerRadian - r;
        const float u = (t + degrees) * kRadiansPerDegree;
        m->Position(cx + cosf(u) * d, cy + sinf(u) * d);
    }
    return 0;
}

float TAdvBody::GetRotation() {
    TConstraint* first = First(cIndex, cArray);
    return first ? first->GetAngle() : 0.0f;
}

namespace {

// Where a turn by `degrees` about (cx, cy) takes each mass, as a displacement handed to `shift`.
template <class Shift>
void TurnMasses(const sets::Array<TMass>& masses, int32_t count, float degrees, Shift shift) {
    // The zero centre is harmless: without a first mass the loop below finds nothing to turn.
    float cx = 0.0f, cy = 0.0f;
    if (const TMass* first = First(count, masses)) {
        cx = first->posX;
        cy = first->posY;
    }
    for (int32_t j = 0; j < sets::Span(count, masses); ++j) {
        TMass* m = masses[static_cast<size_t>(j)].get();
        if (!m) continue;
        const float dx = m->posX - cx, dy = m->posY - cy;
        const float d = sqrtf(dx * dx + dy * dy);
        const float u = (atan2f(dy, dx) * kDegreesPerRadian + degrees) * kRadiansPerDegree;
        // Passes the difference between new and old offset. An offset of (2, 0) turned by 90
        // degrees becomes (0, 2), so the shift is (-2, 2). The first mass has offset zero and
        // stays put.
        shift(*m, cosf(u) * d - dx, sinf(u) * d - dy);
    }
}

}  // namespace

int TAdvBody::Spin(float degrees) {
    TurnMasses(mArray, mIndex, degrees, [](TMass& m, float dx, float dy) { m.Move(dx, dy); });
    return 0;
}

// Same geometry as Spin, but the displacement goes through Translate instead of Move.
int TAdvBody::Turn(float degrees) {
    TurnMasses(mArray, mIndex, degrees, [](TMass& m, float dx, float dy) { m.Translate(dx, dy); });
    return 0;
}

int TAdvBody::Freeze() {
    for (int32_t i = 0; i < sets::Span(mIndex, mArray); ++i)
        if (mArray[static_cast<size_t>(i)]) MassFreeze(i);
    return 0;
}

int TAdvBody::Thaw() {
    for (int32_t i = 0; i < sets::Span(mIndex, mArray); ++i)
        if (mArray[static_cast<size_t>(i)]) MassThaw(i);
    return 0;
}

namespace {

// The list is created with the first event, so a query without contacts returns a null list, not
// an empty one.
void Collect(ColEventList& list, ColEventPtr event) {
    if (!event) return;
    if (!list) list = std::make_shared<std::vector<ColEventPtr>>();
    list->push_back(std::move(event));
}

}  // namespace

// Tests every mass of this body against every mass of the other: 3 and 4 masses mean 12 calls to
// Seek.
ColEventList TAdvBody::CollideAdvBody(const std::shared_ptr<TAdvBody>& other) {
    ColEventList found;
    if (!other) return found;
    for (int32_t a = 0; a < sets::Span(mIndex, mArray); ++a) {
        const MassPtr& ma = mArray[static_cast<size_t>(a)];
        if (!ma) continue;
        for (int32_t b = 0; b < sets::Span(other->mIndex, other->mArray); ++b) {
            const MassPtr& mb = other->mArray[static_cast<size_t>(b)];
            if (mb) Collect(found, TColEvent::Seek(ma, mb));
        }
    }
    return found;
}

ColEventList TAdvBody::CollideZone(const std::shared_ptr<TZone>& zone) {
    ColEventList found;
    // Seek would read a missing zone as the world and report bounds contacts instead.
    if (!zone) return found;
    for (int32_t a = 0; a < sets::Span(mIndex, mArray); ++a)
        if (const MassPtr& ma = mArray[static_cast<size_t>(a)]) Collect(found, TColEvent::Seek(ma, zone));
    return found;
}

// The null partner is intended here and asks Seek for contacts with the world bounds.
ColEventList TAdvBody::CollideBounds() {
    ColEventList found;
    for (int32_t a = 0; a < sets::Span(mIndex, mArray); ++a)
        if (const MassPtr& ma = mArray[static_cast<size_t>(a)]) Collect(found, TColEvent::Seek(ma, nullptr));
    return found;
}

}  // namespace kinemo
