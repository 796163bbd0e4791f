/*
 * Creates, copies, registers and edits zones, and keeps their derived data in step with their
 * settings. Edits go to the local vertices in `origArea`; `Transform` turns these into `area`, and
 * `CalcQuadTree` builds the filter tree from `area`, so the order is vertices, then transformed
 * vertices, then tree. Moving a zone changes only its offsets, because both `area` and the tree
 * are relative to them. Changes to placement, shape or style are reported through
 * `detail::ZoneChanged`, and replaced responses through a counter in the library state.
 */
#include "physics/zones/zone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "physics/core/detail/library_state.h"
#include "physics/zones/zone_bounds.h"
#include "platform/assert.h"
#include "physics/zones/detail/zone_broad_phase.h"

namespace kinemo {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Truncation toward zero that stays defined for the unchecked channels a file may hold: NaN
// gives 0 and values beyond the int range saturate.
int32_t TruncateChannel(float value) {
    const float v = value * 255.0f;
    if (!(v == v)) return 0;
    // 2147483648 is exact as a float but INT32_MAX is not, so the upper test uses >= against the
    // first value that no longer fits. The lower limit itself fits, hence the strict comparison
    // there.
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

// Bumps one counter shared by all zones. Only assignments reach it; constructing a ZoneResponse
// does not count as a change.
void ZoneResponse::Changed() noexcept {
    ++detail::State().zoneResponseChanges;
}

TZone::TZone() : ColResponse(&TZone::ColDefault) {}

TZone::~TZone() = default;

// --- creation and registration --------------------------------------------------------------------

std::shared_ptr<TZone> TZone::Create(std::vector<float> coordinates, int32_t style, float friction,
                                     int32_t colGroup, int32_t qtLevel) {
    // Four floats are two vertices, the least that form an edge; an odd count would leave an x
    // without its y.
    if (coordinates.size() < 4 || coordinates.size() % 2 != 0) return nullptr;
    // Shared ownership has to exist before `Activate` below, which registers the zone through its
    // own shared handle.
    auto zone = std::make_shared<TZone>();
    zone->name = "Zone";
    zone->origArea = std::move(coordinates);
    // Offset 0, angle 0 and scale 1 leave every vertex where it is.
    zone->area = zone->origArea;
    zone->style = style;
    zone->friction = Clamp01(friction);
    zone->SetColGroup(colGroup);
    zone->Activate();
    zone->CalcQuadTree(qtLevel);
    return zone;
}

std::shared_ptr<TZone> TZone::Copy() {
    auto zone = std::make_shared<TZone>();
    zone->name = name;
    zone->origArea = origArea;
    zone->area = area;
    zone->style = style;
    zone->friction = friction;
    zone->offsetX = offsetX;
    zone->offsetY = offsetY;
    zone->angle = angle;
    zone->scaleX = scaleX;
    zone->scaleY = scaleY;
    zone->red = red;
    zone->green = green;
    zone->blue = blue;
    zone->alpha = alpha;
    zone->blend = blend;
    // Assigned directly rather than through `SetColGroup`, so the copy stays in the same group and
    // a stored -1 does not draw a fresh one.
    zone->colGroup = colGroup;
    zone->ColResponse = ColResponse;
    // A tree never changes after it is built, so sharing it is safe.
    zone->quadTree = quadTree;
    // Kept along with the shared tree so that a later edit of the copy rebuilds at the same level.
    // That rebuild replaces only the copy's pointer, and the original keeps its tree.
    zone->qtLevel = qtLevel;
    zone->image = image;
    zone->imgScaleX = imgScaleX;
    zone->imgScaleY = imgScaleY;
    // `aIndex` is deliberately not among the copied fields: the copy still has -1 here, so it
    // takes a slot of its own.
    zone->Activate();
    return zone;
}

int TZone::Activate() {
    if (aIndex != -1) return 0;
    if (auto self = SelfAs<TZone>()) zoneRegistry.TakeSlot(self);
    detail::ZoneChanged(*this);
    return 0;
}

int TZone::DeActivate() {
    // Reported while the zone still holds its slot, the reverse of `Activate`, which reports after
    // taking one.
    detail::ZoneChanged(*this);
    if (aIndex >= 0) zoneRegistry.ReleaseSlot(*this);
    return 0;
}

int TZone::Free() {
    return DeActivate();
}

// --- settings ---------------------------------------------------------------------------------------

int TZone::SetName(const std::string& text) {
    name = text;
    return 0;
}
std::string TZone::GetName() {
    return name;
}

int TZone::SetFriction(float value) {
    friction = Clamp01(value);
    return 0;
}
float TZone::GetFriction() {
    return friction;
}

int TZone::SetStyle(int32_t value) {
    // Does not rebuild the tree. After a switch from LOOP to FILL, for example, the tree still
    // holds only cells that touch the outline until `CalcQuadTree` runs.
    style = value;
    detail::ZoneChanged(*this);
    return 0;
}
int32_t TZone::GetStyle() {
    return style;
}

int TZone::Position(float x, float y) {
    offsetX = x;
    offsetY = y;
    detail::ZoneChanged(*this);
    return 0;
}
int TZone::Move(float dx, float dy) {
    offsetX += dx;
    offsetY += dy;
    detail::ZoneChanged(*this);
    return 0;
}
float TZone::GetPositionX() {
    return offsetX;
}
float TZone::GetPositionY() {
    return offsetY;
}
float TZone::GetX() {
    return offsetX;
}
float TZone::GetY() {
    return offsetY;
}

int TZone::Rotate(float degrees) {
    angle = degrees;
    // Must precede `CalcQuadTree`, which reads `area`. Starting again from `origArea` keeps
    // rounding errors from building up over repeated rotations.
    UpdateArea();
    CalcQuadTree(qtLevel);
    return 0;
}
int TZone::Turn(float degrees) {
    // The sum is not wrapped: turning by 20 from 350 stores 370.
    return Rotate(angle + degrees);
}
float TZone::GetRotation() {
    return angle;
}

int TZone::SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
    UpdateArea();
    CalcQuadTree(qtLevel);
    return 0;
}
int TZone::GetScale(float& x, float& y) {
    x = scaleX;
    y = scaleY;
    return 0;
}

int TZone::SetColor(int32_t r, int32_t g, int32_t b) {
    red = static_cast<float>(std::clamp(r, 0, 255)) / 255.0f;
    green = static_cast<float>(std::clamp(g, 0, 255)) / 255.0f;
    blue = static_cast<float>(std::clamp(b, 0, 255)) / 255.0f;
    return 0;
}
int TZone::GetColor(int32_t& r, int32_t& g, int32_t& b) {
    // Channels written directly to the fields are not clamped here: 1.5 reads back as 382.
    r = TruncateChannel(red);
    g = TruncateChannel(green);
    b = TruncateChannel(blue);
    return 0;
}

int TZone::SetAlpha(float value) {
    alpha = value;
    return 0;
}
float TZone::GetAlpha() {
    return alpha;
}

int TZone::SetBlend(int32_t mode) {
    blend = mode;
    return 0;
}
int32_t TZone::GetBlend() {
    return blend;
}

// --- vertices ---------------------------------------------------------------------------------------

int32_t TZone::VertCount() {
    return static_cast<int32_t>(origArea.size() / 2);
}

int TZone::VertAddLast(float x, float y) {
    return VertInsert(VertCount(), x, y);
}

int TZone::VertAddFirst(float x, float y) {
    return VertInsert(0, x, y);
}

// Inserts at the same place in `origArea` and `area`, which must stay parallel. An index equal to
// the count appends; index 2 starts at float 4. Only the new vertex needs transforming, since the
// others keep their scale and angle.
int TZone::VertInsert(int32_t i, float x, float y) {
    KINEMO_ASSERT(i >= 0 && i <= VertCount() && "the vertex index must lie between 0 and the vertex count");
    if (i < 0 || i > VertCount()) return 0;
    float tx, ty;
    Transform(x, y, tx, ty);
    const auto at = static_cast<std::ptrdiff_t>(i) * 2;
    const float local[2] = {x, y};
    const float moved[2] = {tx, ty};
    origArea.insert(origArea.begin() + at, local, local + 2);
    area.insert(area.begin() + at, moved, moved + 2);
    CalcQuadTree(qtLevel);
    return 0;
}

int TZone::VertRemoveLast() {
    // With no vertices this passes -1, which is harmless because `VertRemove` checks the count
    // before the index.
    return VertRemove(VertCount() - 1);
}

int TZone::VertRemoveFirst() {
    return VertRemove(0);
}

int TZone::VertRemove(int32_t i) {
    // Too few vertices to remove one is no misuse: the zone keeps its two (the count may be
    // anything by then, so the index is not looked at).
    if (VertCount() < 3) return 0;
    KINEMO_ASSERT(i >= 0 && i < VertCount() && "the vertex index must name a vertex of the zone");
    if (i < 0 || i >= VertCount()) return 0;
    const auto at = static_cast<std::ptrdiff_t>(i) * 2;
    origArea.erase(origArea.begin() + at, origArea.begin() + at + 2);
    area.erase(area.begin() + at, area.begin() + at + 2);
    CalcQuadTree(qtLevel);
    return 0;
}

int TZone::VertPosition(int32_t i, float x, float y) {
    KINEMO_ASSERT(i >= 0 && i < VertCount() && "the vertex index must name a vertex of the zone");
    if (i < 0 || i >= VertCount()) return 0;
    const auto at = static_cast<size_t>(i) * 2;
    origArea[at] = x;
    origArea[at + 1] = y;
    Transform(x, y, area[at], area[at + 1]);
    CalcQuadTree(qtLevel);
    return 0;
}

int TZone::VertGetPosition(int32_t i, float& x, float& y) {
    KINEMO_ASSERT(i >= 0 && i < VertCount() && "the vertex index must name a vertex of the zone");
    if (i < 0 || i >= VertCount()) return 0;
    x = origArea[static_cast<size_t>(i) * 2];
    y = origArea[static_cast<size_t>(i) * 2 + 1];
    return 0;
}

float TZone::VertGetX(int32_t i) {
    KINEMO_ASSERT(i >= 0 && i < VertCount() && "the vertex index must name a vertex of the zone");
    if (i < 0 || i >= VertCount()) return 0;
    return origArea[static_cast<size_t>(i) * 2];
}

float TZone::VertGetY(int32_t i) {
    KINEMO_ASSERT(i >= 0 && i < VertCount() && "the vertex index must name a vertex of the zone");
    if (i < 0 || i >= VertCount()) return 0;
    return origArea[static_cast<size_t>(i) * 2 + 1];
}

// --- derived data -------------------------------------------------------------------------------------

void TZone::Transform(float x, float y, float& tx, float& ty) const {
    // Polar form: the scaled point's distance and direction, turned by the zone's angle.
    const float sx = x * scaleX, sy = y * scaleY;
    // With scale 2 and angle 90, vertex (3, 4) becomes (6, 8), so r is 10, and the turned result
    // is about (-8, 6). A vertex at the origin has r 0 and stays there.
    const float r = sqrtf(sx * sx + sy * sy);
    const float theta = atan2f(sy, sx) + angle * kDegToRad;
    tx = cosf(theta) * r;
    ty = sinf(theta) * r;
}

int TZone::UpdateArea() {
    area.resize(origArea.size());
    // The bound k + 1 skips a trailing x without a y.
    for (size_t k = 0; k + 1 < origArea.size(); k += 2)
        Transform(origArea[k], origArea[k + 1], area[k], area[k + 1]);
    detail::ZoneChanged(*this);
    return 0;
}

int TZone::CalcQuadTree(int32_t level) {
    // Stored before the early return below, so a zone without bounds still remembers its level for
    // the next rebuild.
    qtLevel = level;
    // Every change of the vertices ends here (and so do rotation and scale).
    detail::ZoneChanged(*this);
    TBox box;
    if (!AreaBounds(area, box)) {
        quadTree = nullptr;
        return 0;
    }
    // The margin of 1 puts vertices on the edge of the bounds strictly inside the root cell and
    // gives flat shapes some area. Bounds from (0, 0) to (10, 20) give a cell at (-1, -1)
    // measuring 12 by 22.
    quadTree = TQuadTree::Create(area, style, box.minX - 1, box.minY - 1, (box.maxX - box.minX) + 2,
                                 (box.maxY - box.minY) + 2, level);
    return 0;
}

int32_t TZone::GetQTLevel() {
    return qtLevel;
}

std::vector<float> TZone::GetArea() {
    return area;
}

int TZone::SetColGroup(int32_t group) {
    // -1 is a request, not a group: the number drawn is what gets stored and what `GetColGroup`
    // returns.
    colGroup = group == -1 ? detail::TakeUniqueGroup() : group;
    return 0;
}
int32_t TZone::GetColGroup() {
    return colGroup;
}

int TZone::ImageSet(const ImagePtr& img) {
    image = img;
    return 0;
}
ImagePtr TZone::ImageGet() {
    return image;
}

int TZone::ImageSetScale(float x, float y) {
    imgScaleX = x;
    imgScaleY = y;
    return 0;
}
int TZone::ImageGetScale(float& x, float& y) {
    x = imgScaleX;
    y = imgScaleY;
    return 0;
}

int TZone::OverrideCollision(TZoneResponse response) {
    // Null is replaced here, so the stored pointer stays callable. The assignment counts as a
    // response change even when the function is the same as before.
    ColResponse = response ? response : &TZone::ColDefault;
    return 0;
}

}  // namespace kinemo
