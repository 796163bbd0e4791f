#pragma once
// Rigs: an image pinned to a point mass and, optionally, turned along a distance constraint.

#include <cstdint>
#include <memory>
#include <string>

#include "physics/core/constraint.h"
#include "physics/core/mass.h"
#include "platform/image.h"
#include "platform/object.h"

namespace kinemo {

class TAdvBody;

/// An image pinned to a point mass and, optionally, turned along a distance constraint.
class TRig : public TObject {
  public:
    std::string name;              ///< free text; "" on plain construction, "Rig" after Create
    ImagePtr image;                ///< the picture, or none (then nothing is drawn); its handle sits on the mass
    MassPtr mass;                  ///< gives the position, or none (then nothing is drawn)
    ConstraintPtr con;             ///< gives the orientation, or none
    float angle = 0;               ///< degrees, added to the constraint's direction (or the whole rotation)
    float scaleX = 1, scaleY = 1;  ///< drawing scale factors, unchecked
    float red = 1, green = 1, blue = 1;  ///< colour factors, 0..1
    float alpha = 1;                     ///< opacity factor, 0..1
    int32_t blend = 1;                   ///< blend mode of the drawing layer (1 mask .. 5 shade)
    int32_t abID = -1;                   ///< bodyRegistry slot of the owning body, -1 for none
    int32_t index = -1;                  ///< number within the owning body, -1 for none

    /// New rig named "Rig" showing `image` on `mass`, turned along `constraint` (may be none) plus
    /// `angle` degrees; scale, colour and alpha factors 1, blend 1.
    static std::shared_ptr<TRig> Create(const ImagePtr& image, const MassPtr& mass,
                                        const ConstraintPtr& constraint, float angle);
    /// Stores the name. Returns 0.
    virtual int SetName(const std::string& text);
    /// The name; "" when none was given.
    virtual std::string GetName();
    /// Shows the picture (none draws nothing). Returns 0.
    virtual int SetImage(const ImagePtr& picture);
    /// The picture, or none.
    virtual ImagePtr GetImage();
    /// Rides on the mass (none draws nothing). Returns 0.
    virtual int SetMass(const MassPtr& m);
    /// The mass, or none.
    virtual MassPtr GetMass();
    /// Turns along the constraint; none: the rig turns by `angle` alone. Returns 0.
    virtual int SetConstraint(const ConstraintPtr& constraint);
    /// The constraint, or none.
    virtual ConstraintPtr GetConstraint();
    /// Angle in degrees. Returns 0.
    virtual int SetAngle(float degrees);
    /// Angle in degrees.
    virtual float GetAngle();
    /// Drawing scale factors, unchecked. Returns 0.
    virtual int SetScale(float x, float y);
    /// Writes the drawing scale factors. Returns 0.
    virtual int GetScale(float& x, float& y);
    /// Each component clamped to 0..255 and stored as a factor 0..1. Returns 0.
    virtual int SetColor(int32_t r, int32_t g, int32_t b);
    /// Components 0..255, truncated; every value set by SetColor comes back unchanged.
    virtual int GetColor(int32_t& r, int32_t& g, int32_t& b);
    /// Opacity clamped to 0..1. Returns 0.
    virtual int SetAlpha(float value);
    /// Opacity, 0..1.
    virtual float GetAlpha();
    /// Blend mode (1 mask .. 5 shade), stored unchecked. Returns 0.
    virtual int SetBlend(int32_t mode);
    /// Blend mode as stored.
    virtual int32_t GetBlend();
    /// Number within the owning body, -1 for none.
    virtual int32_t GetIndex();
    /// The owning body, or none.
    virtual std::shared_ptr<TAdvBody> GetAdvBody();
    /// Draws the image with its handle on the mass, in world coordinates, and leaves the drawing
    /// layer's blend, colour, alpha, scale and rotation as they were. A rig without image or mass
    /// draws nothing.
    virtual int Draw();
};

/// Shared handle to a rig; empty for none.
using RigPtr = std::shared_ptr<TRig>;

}  // namespace kinemo
