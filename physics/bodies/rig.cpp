/*
 * Stores a picture's attachment and appearance, and draws it from them. The setters only store
 * values, clamping colour and alpha, so a change shows at the next Draw. Draw reads position from
 * the mass and direction from the constraint at that moment, so the picture follows their motion
 * without any update call.
 */
#include "physics/bodies/rig.h"

#include <algorithm>

#include "physics/bodies/advbody.h"
#include "physics/core/physics.h"
#include "physics/core/detail/library_state.h"
#include "platform/draw.h"

namespace kinemo {

// The new rig belongs to no body: abID and index stay -1, and GetAdvBody returns none, until an
// owner fills them in as body loading does.
std::shared_ptr<TRig> TRig::Create(const ImagePtr& image, const MassPtr& mass,
                                   const ConstraintPtr& constraint, float angle) {
    auto rig = std::make_shared<TRig>();
    rig->name = "Rig";
    rig->image = image;
    rig->mass = mass;
    rig->con = constraint;
    rig->angle = angle;
    return rig;
}

int TRig::SetName(const std::string& text) {
    name = text;
    return 0;
}

std::string TRig::GetName() {
    return name;
}

int TRig::SetImage(const ImagePtr& picture) {
    image = picture;
    return 0;
}

ImagePtr TRig::GetImage() {
    return image;
}

int TRig::SetMass(const MassPtr& m) {
    mass = m;
    return 0;
}

MassPtr TRig::GetMass() {
    return mass;
}

int TRig::SetConstraint(const ConstraintPtr& constraint) {
    con = constraint;
    return 0;
}

ConstraintPtr TRig::GetConstraint() {
    return con;
}

int TRig::SetAngle(float degrees) {
    angle = degrees;
    return 0;
}

float TRig::GetAngle() {
    return angle;
}

int TRig::SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
    return 0;
}

int TRig::GetScale(float& x, float& y) {
    x = scaleX;
    y = scaleY;
    return 0;
}

int TRig::SetColor(int32_t r, int32_t g, int32_t b) {
    red = static_cast<float>(std::clamp(r, 0, 255)) / 255.0f;
    green = static_cast<float>(std::clamp(g, 0, 255)) / 255.0f;
    blue = static_cast<float>(std::clamp(b, 0, 255)) / 255.0f;
    return 0;
}

int TRig::GetColor(int32_t& r, int32_t& g, int32_t& b) {
    r = static_cast<int32_t>(red * 255.0f);
    g = static_cast<int32_t>(green * 255.0f);
    b = static_cast<int32_t>(blue * 255.0f);
    return 0;
}

int TRig::SetAlpha(float value) {
    // Written so that a NaN ends up as 0 rather than slipping through both comparisons.
    alpha = value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f);
    return 0;
}

float TRig::GetAlpha() {
    return alpha;
}

int TRig::SetBlend(int32_t mode) {
    blend = mode;
    return 0;
}

int32_t TRig::GetBlend() {
    return blend;
}

int32_t TRig::GetIndex() {
    return index;
}

std::shared_ptr<TAdvBody> TRig::GetAdvBody() {
    // The range test comes first, so -1 or a stale number never reaches the registry lookup.
    if (abID < 0 || abID >= bodyRegistry.Limit() || !bodyRegistry.At(abID)) return nullptr;
    std::shared_ptr<TAdvBody> body = bodyRegistry.slots[static_cast<size_t>(abID)];
    // As for a mass: after a new world the number may name another body.
    return body->RigExists(index) && body->RigGet(index).get() == this ? body : nullptr;
}

int TRig::Draw() {
    if (!image || !mass) return 0;

    // Taken before any setter runs, since the tint and alpha below are computed from these saved
    // values.
    const gfx::SavedState saved = gfx::SavedState::Current();
    gfx::SetBlend(blend);
    // With a constraint at 90 degrees and an angle of 15, the picture is turned by 105.
    gfx::SetRotation(con ? con->GetAngle() + angle : angle);
    // The rig's colour tints the current one: a saved red of 200 with a rig red of 128 gives 200 *
    // 128 / 255, truncated to 100.
    gfx::SetColor(static_cast<int>(static_cast<float>(saved.red) * red),
                  static_cast<int>(static_cast<float>(saved.green) * green),
                  static_cast<int>(static_cast<float>(saved.blue) * blue));
    gfx::SetAlpha(saved.alpha * alpha);
    // The rig's scale replaces the current one; DrawImage multiplies in the view's zoom.
    gfx::SetScale(scaleX, scaleY);
    TPhysics::DrawImage(image, mass->posX, mass->posY, 0);
    // Without this the factors would pile up from rig to rig: two rigs of alpha 0.5 drawn in turn
    // from full opacity would come out at 0.5 and 0.25.
    saved.Restore();
    return 0;
}

}  // namespace kinemo
