#pragma once
// Bodies with indexed sets of masses, constraints, rigs and images. Every element keeps its
// index while others come and go; indices change only through the SwapIndex and CleanIndex
// operations. The operations are spread over advbody*.cpp, one file per concern.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/bodies/body.h"
#include "physics/bodies/rig.h"
#include "physics/core/col_event.h"
#include "physics/core/constraint.h"
#include "physics/core/mass.h"
#include "platform/image.h"
#include "platform/save_file.h"
#include "platform/stream.h"

namespace kinemo {

class TZone;

/// Events found by a collision query, in the order they were looked up. Queries return none
/// instead of an empty list.
using ColEventList = std::shared_ptr<std::vector<ColEventPtr>>;

/// A body with four indexed sets: masses, constraints, images and rigs. An operation on an index
/// that names no element (an empty position, or one outside 0 .. count - 1) is misuse: it is
/// reported through KINEMO_ASSERT and then answers as documented (nothing, none, 0, "" or -1).
/// The Exists queries, MaxIndex and CleanIndex never report.
class TAdvBody : public TBody {
  public:
    /// An empty body without a body number. Use New(), which also takes the number: the
    /// registry needs the body's shared_ptr, which a constructor cannot hand out.
    TAdvBody() = default;

    int32_t mIndex = 0;                 ///< mass positions handed out; every mass has an index below it
    std::vector<MassPtr> mArray;        ///< position i holds the mass with index i, or is empty
    int32_t cIndex = 0;                 ///< constraint positions handed out
    std::vector<ConstraintPtr> cArray;  ///< position i holds the constraint with index i, or is empty
    int32_t iIndex = 0;                 ///< image positions handed out
    std::vector<ImagePtr> iArray;       ///< position i holds an image, or is empty
    int32_t rIndex = 0;                 ///< rig positions handed out
    std::vector<RigPtr> rArray;         ///< position i holds the rig with index i, or is empty
    int32_t aIndex = -1;                ///< body number (slot in bodyRegistry); -1 before New and after Free

    /// A new empty body named "Body", holding a body number (a slot in bodyRegistry) from now
    /// until Free.
    static std::shared_ptr<TAdvBody> New();

    // --- whole body --------------------------------------------------------------------------
    /// Removes every element (rigs, images, constraints, masses), switches the body off and
    /// gives the body number back. Counts keep their values. A freed body stays freed.
    int Free() override;
    /// Reads a body file from a path or an embedded-file name ("embedded::media/sled.kmb").
    /// None when the name cannot be opened, is not a body file, or its content is damaged (see
    /// body_file_load.cpp); a damaged file leaves nothing behind. activate != 0 switches it on.
    static std::shared_ptr<TAdvBody> Load(const std::string& name, int32_t activate);
    /// Reads a body from an open stream at its current position and leaves the stream open,
    /// right after the body's final -1. Images kept in separate files count as missing.
    static std::shared_ptr<TAdvBody> Load(const StreamPtr& stream, int32_t activate);
    /// Writes the body file `name` (".kmb" appended when it has no extension). backup != 0 first
    /// copies an existing file to name + ".bak"; embed != 0 puts the images inside, otherwise they
    /// go beside it as <name without extension>_imgN.png. Nothing is written for an empty name, a
    /// directory, or a target that cannot be written; the previous file survives a failed save.
    virtual int Save(const std::string& name, int32_t backup, int32_t embed);
    /// Writes the body into an open stream at its position (images always embedded) and leaves
    /// the stream open after the final -1.
    virtual int Save(const StreamPtr& stream, int32_t backup, int32_t embed);
    /// A new body with copies of the masses, constraints and rigs under the same indices,
    /// sharing the images; negative groups become fresh groups. activate != 0 switches it on.
    virtual std::shared_ptr<TAdvBody> Copy(int32_t activate);
    /// Closes up all four families (masses, constraints, rigs, images), keeping their order.
    virtual int CleanIndex();
    /// Switches every constraint (and through it its masses) into the simulation, once.
    virtual int Activate();
    /// Switches every constraint of the body out of the simulation.
    virtual int DeActivate();
    /// Draws every rig in index order.
    virtual int Draw();

    // --- whole-body motion and queries ---------------------------------------------------------
    /// Moves every free mass by (dx, dy); the shift becomes velocity.
    virtual int Move(float dx, float dy);
    /// Shifts every mass, frozen or not, keeping velocities.
    virtual int Translate(float dx, float dy);
    /// Puts the first mass at (x, y), the others at their offsets from it, all at rest.
    virtual int Position(float x, float y);
    /// Position of the first mass; outputs untouched without masses.
    virtual int GetPosition(float& x, float& y);
    /// x of the first mass, 0 without masses.
    virtual float GetX();
    /// y of the first mass, 0 without masses.
    virtual float GetY();
    /// Turns the body rigidly about its first mass so that GetRotation() returns `degrees`; every
    /// mass ends at rest.
    virtual int Rotate(float degrees);
    /// Direction of the first constraint in degrees (-180..180), 0 without constraints.
    virtual float GetRotation();
    /// Turns the body by `degrees` about its first mass through TMass::Move, so the turn carries on.
    virtual int Spin(float degrees);
    /// Turns the body by `degrees` about its first mass through TMass::Translate: velocities keep.
    virtual int Turn(float degrees);
    /// Freezes every mass (at rest, unmoved by the step).
    virtual int Freeze();
    /// Thaws every mass; each starts from rest.
    virtual int Thaw();
    /// The last step's events between a mass of this body and a mass of `other`, or none.
    virtual ColEventList CollideAdvBody(const std::shared_ptr<TAdvBody>& other);
    /// The last step's events between a mass of this body and the zone, or none.
    virtual ColEventList CollideZone(const std::shared_ptr<TZone>& zone);
    /// The last step's bounds contacts of this body's masses, or none.
    virtual ColEventList CollideBounds();

    // --- masses --------------------------------------------------------------------------------
    /// Adds an inactive mass (TMass::Create) and returns its index.
    virtual int32_t MassAdd(float x, float y, float mass, float radius, float friction, int32_t colGroup);
    /// Removes the mass, the rigs riding on it and the constraints using it (with their rigs).
    virtual int MassRemove(int32_t i);
    /// mIndex - 1; -1 for a body that never had a mass.
    virtual int32_t MassMaxIndex();
    /// Exchanges positions i and j (0 <= i, j < mIndex), renumbering the masses in them.
    virtual int MassSwapIndex(int32_t i, int32_t j);
    /// Closes the gaps, keeping the order; mIndex becomes the number of masses.
    virtual int MassCleanIndex();
    /// 1 when 0 <= i < mIndex and position i holds a mass, else 0.
    virtual int MassExists(int32_t i);
    /// The mass at i, or none for an index that names no mass.
    virtual MassPtr MassGet(int32_t i);
    // Per-mass operations: the TMass operation of the same name on the mass at index i; on an
    // empty position setters do nothing and getters return "" / 0.
    /// Names the mass at i.
    virtual int MassSetName(int32_t i, const std::string& text);
    /// Name of the mass at i; "" for an empty position.
    virtual std::string MassGetName(int32_t i);
    /// Shifts the mass at i unless frozen; the shift becomes velocity.
    virtual int MassMove(int32_t i, float dx, float dy);
    /// Shifts position and previous position of the mass at i (frozen or not).
    virtual int MassTranslate(int32_t i, float dx, float dy);
    /// Places the mass at i at (x, y), at rest.
    virtual int MassPosition(int32_t i, float x, float y);
    /// x of the mass at i; 0 for an empty position.
    virtual float MassGetPositionX(int32_t i);
    /// y of the mass at i; 0 for an empty position.
    virtual float MassGetPositionY(int32_t i);
    /// Outputs untouched on an empty position.
    virtual int MassGetPosition(int32_t i, float& x, float& y);
    /// x of the mass at i; 0 for an empty position.
    virtual float MassGetX(int32_t i);
    /// y of the mass at i; 0 for an empty position.
    virtual float MassGetY(int32_t i);
    /// Sets the weight of the mass at i.
    virtual int MassSetMass(int32_t i, float value);
    /// Weight of the mass at i; 0 for an empty position.
    virtual float MassGetMass(int32_t i);
    /// Sets the collision radius of the mass at i, world units.
    virtual int MassSetRadius(int32_t i, float value);
    /// Collision radius of the mass at i; 0 for an empty position.
    virtual float MassGetRadius(int32_t i);
    /// Sets the friction of the mass at i, clamped to 0..1.
    virtual int MassSetFriction(int32_t i, float value);
    /// Friction of the mass at i; 0 for an empty position.
    virtual float MassGetFriction(int32_t i);
    /// Freezes the mass at i.
    virtual int MassFreeze(int32_t i);
    /// Thaws the mass at i.
    virtual int MassThaw(int32_t i);
    /// 1 when the mass at i is frozen; 0 also for an empty position.
    virtual int MassIsFrozen(int32_t i);
    /// Sets the velocity of the mass at i (units per step) unless frozen.
    virtual int MassSetVelocity(int32_t i, float vx, float vy);
    /// Adds to the velocity of the mass at i unless frozen.
    virtual int MassAddVelocity(int32_t i, float vx, float vy);
    /// x velocity of the mass at i, units per step; 0 for an empty position.
    virtual float MassGetVelocityX(int32_t i);
    /// y velocity of the mass at i, units per step; 0 for an empty position.
    virtual float MassGetVelocityY(int32_t i);
    /// x velocity of the mass at i; 0 for an empty position.
    virtual float MassGetVX(int32_t i);
    /// y velocity of the mass at i; 0 for an empty position.
    virtual float MassGetVY(int32_t i);
    /// Speed of the mass at i, units per step; 0 for an empty position.
    virtual float MassGetVelocity(int32_t i);
    /// Collision group of the mass at i; 0 for an empty position.
    virtual int32_t MassGetColGroup(int32_t i);
    /// Sets the collision group of the mass at i; -1 takes a fresh group.
    virtual int MassSetColGroup(int32_t i, int32_t group);
    /// 1 when the mass at i takes part in the simulation, else 0.
    virtual int MassIsActive(int32_t i);
    /// Draws the mass at i as a disc in world space.
    virtual int MassDraw(int32_t i);
    /// Draws every mass in index order.
    virtual int MassDrawAll();

    // --- constraints ---------------------------------------------------------------------------
    /// Joins every pair of masses (i < j) at its current distance: (0,1), (0,2), ..., (1,2), ...
    virtual int ConAddAll(float stiffness);
    /// Adds an inactive constraint between masses m1 and m2 and returns its index; -1 (nothing
    /// added) when either position is empty or m1 == m2. restLength <= 0 takes the distance.
    virtual int32_t ConAdd(int32_t m1, int32_t m2, float restLength, float stiffness);
    /// Removes the constraint (switching it off for this body) and the rigs that use it.
    virtual int ConRemove(int32_t i);
    /// cIndex - 1; -1 for a body that never had a constraint.
    virtual int32_t ConMaxIndex();
    /// Exchanges positions i and j (0 <= i, j < cIndex), renumbering the constraints in them.
    virtual int ConSwapIndex(int32_t i, int32_t j);
    /// Closes the gaps, keeping the order; cIndex becomes the number of constraints.
    virtual int ConCleanIndex();
    /// 1 when 0 <= i < cIndex and position i holds a constraint, else 0.
    virtual int ConExists(int32_t i);
    /// The constraint at i, or none for an index that names no constraint.
    virtual ConstraintPtr ConGet(int32_t i);
    // Per-constraint operations on the constraint at index i; empty position: "" / 0.
    /// Names the constraint at i.
    virtual int ConSetName(int32_t i, const std::string& text);
    /// Name of the constraint at i; "" for an empty position.
    virtual std::string ConGetName(int32_t i);
    /// Switches the constraint on for this body (once).
    virtual int ConAssign(int32_t i);
    /// Switches the constraint off for this body.
    virtual int ConFree(int32_t i);
    /// Index of the constraint's first mass (-1 for none); 0 for an index that names no constraint.
    virtual int32_t ConGetMass1(int32_t i);
    /// Index of the constraint's second mass (-1 for none); 0 for an index that names no constraint.
    virtual int32_t ConGetMass2(int32_t i);
    /// Sets the rest length of the constraint at i; 0 or less takes the current distance.
    virtual int ConSetRestLength(int32_t i, float length);
    /// Rest length of the constraint at i; 0 for an empty position.
    virtual float ConGetRestLength(int32_t i);
    /// Sets the stiffness of the constraint at i, clamped to 0..1.
    virtual int ConSetStiffness(int32_t i, float value);
    /// Stiffness of the constraint at i; 0 for an empty position.
    virtual float ConGetStiffness(int32_t i);
    /// Direction of the constraint at i in degrees; 0 for an empty position.
    virtual float ConGetAngle(int32_t i);
    /// Current length of the constraint at i; 0 for an empty position.
    virtual float ConGetLength(int32_t i);
    /// Length / rest length of the constraint at i; 0 for an empty position.
    virtual float ConGetStress(int32_t i);
    /// Draws the constraint at i as a world-space line.
    virtual int ConDraw(int32_t i);
    /// Draws every constraint in index order.
    virtual int ConDrawAll();

    // --- rigs ----------------------------------------------------------------------------------
    /// Adds a rig showing image `image` on mass `mass`, turned along constraint `con` (below 0 or
    /// an empty position: none) plus `angle` degrees; -1 when the image or mass position is empty.
    virtual int32_t RigAdd(int32_t image, int32_t mass, int32_t con, float angle);
    /// Removes the rig at i; nothing else is touched.
    virtual int RigRemove(int32_t i);
    /// rIndex - 1; -1 for a body that never had a rig.
    virtual int32_t RigMaxIndex();
    /// Exchanges positions i and j (0 <= i, j < rIndex), renumbering the rigs in them.
    virtual int RigSwapIndex(int32_t i, int32_t j);
    /// Closes the gaps, keeping the order; rIndex becomes the number of rigs.
    virtual int RigCleanIndex();
    /// 1 when 0 <= i < rIndex and position i holds a rig, else 0.
    virtual int RigExists(int32_t i);
    /// The rig at i, or none for an index that names no rig.
    virtual RigPtr RigGet(int32_t i);
    // Per-rig operations on the rig at index i; empty position: setters nothing, getters "" / 0.
    /// Names the rig at i.
    virtual int RigSetName(int32_t i, const std::string& text);
    /// Name of the rig at i; "" for an empty position.
    virtual std::string RigGetName(int32_t i);
    /// Shows the body's image at position `image`; nothing when that position is empty.
    virtual int RigSetImage(int32_t i, int32_t image);
    /// Lowest image index holding the rig's picture; -1 when the picture is not in this body;
    /// 0 for an index that names no rig.
    virtual int32_t RigGetImage(int32_t i);
    /// Rides on the body's mass at position `mass`; nothing when that position is empty.
    virtual int RigSetMass(int32_t i, int32_t mass);
    /// Index of the rig's mass; -1 when it has none; 0 for an index that names no rig.
    virtual int32_t RigGetMass(int32_t i);
    /// Follows constraint `con`; below 0 (or an empty position) the rig follows none.
    virtual int RigSetConstraint(int32_t i, int32_t con);
    /// Index of the rig's constraint, -1 when it has none; 0 for an index that names no rig.
    virtual int32_t RigGetConstraint(int32_t i);
    /// Sets the angle of the rig at i, degrees.
    virtual int RigSetAngle(int32_t i, float degrees);
    /// Angle of the rig at i, degrees; 0 for an empty position.
    virtual float RigGetAngle(int32_t i);
    /// Sets the drawing scale of the rig at i.
    virtual int RigSetScale(int32_t i, float x, float y);
    /// Outputs untouched on an empty position.
    virtual int RigGetScale(int32_t i, float& x, float& y);
    /// Sets the colour of the rig at i, components clamped to 0..255.
    virtual int RigSetColor(int32_t i, int32_t r, int32_t g, int32_t b);
    /// Outputs untouched on an empty position.
    virtual int RigGetColor(int32_t i, int32_t& r, int32_t& g, int32_t& b);
    /// Sets the opacity of the rig at i, clamped to 0..1.
    virtual int RigSetAlpha(int32_t i, float value);
    /// Opacity of the rig at i; 0 for an empty position.
    virtual float RigGetAlpha(int32_t i);
    /// Sets the blend mode of the rig at i, unchecked.
    virtual int RigSetBlend(int32_t i, int32_t mode);
    /// Blend mode of the rig at i; 0 for an empty position.
    virtual int32_t RigGetBlend(int32_t i);
    /// Draws the rig at i.
    virtual int RigDraw(int32_t i);

    // --- images --------------------------------------------------------------------------------
    /// Adds the image itself (shared, not copied) and returns its index; -1 for none.
    virtual int32_t ImageAdd(const ImagePtr& image);
    /// Loads a PNG from a path or embedded-file name with the default flags; -1 when it fails.
    virtual int32_t ImageAdd(const std::string& name);
    /// Loads one PNG from the stream's position with the default flags; -1 when it fails.
    virtual int32_t ImageAdd(const StreamPtr& stream);
    /// Removes the image and every rig that shows it.
    virtual int ImageRemove(int32_t i);
    /// iIndex - 1; -1 for a body that never had an image.
    virtual int32_t ImageMaxIndex();
    /// Exchanges positions i and j (0 <= i, j < iIndex).
    virtual int ImageSwapIndex(int32_t i, int32_t j);
    /// Puts the new image at position i (0 <= i < iIndex), handing it to every rig that showed
    /// the old one. 1 on success, 0 (nothing changed) when i is out of range or there is no image.
    virtual int ImageReplace(int32_t i, const ImagePtr& image);
    /// ImageReplace with a PNG loaded from a path or embedded-file name (default flags).
    virtual int ImageReplace(int32_t i, const std::string& name);
    /// ImageReplace with one PNG loaded from the stream's position (default flags).
    virtual int ImageReplace(int32_t i, const StreamPtr& stream);
    /// Closes the gaps, keeping the order; iIndex becomes the number of images.
    virtual int ImageCleanIndex();
    /// 1 when 0 <= i < iIndex and position i holds an image, else 0.
    virtual int ImageExists(int32_t i);
    /// The image at i, or none for an index that names no image.
    virtual ImagePtr ImageGet(int32_t i);

    /// Largest number of positions a list of a body file may declare, whatever its size. Larger
    /// lists are accepted only when the file has at least as many bytes (see body_file_load.cpp).
    static constexpr int32_t kMaxFilePositions = 1 << 20;

  private:
    // The body as a shared_ptr for TConstraint::Assign / Free; none for a body not made by New.
    std::shared_ptr<TBody> Self();
    int32_t ImageIndexOf(const TImage* image) const;
    // The last step of MassRemove and ConRemove, once nothing depends on the element any more.
    void ReleaseMassAt(int32_t i);
    void ReleaseConstraintAt(int32_t i);
};

/// Writes the body file `name` as TAdvBody::Save does and tells whether it was written: the step
/// that failed and its errno. A separate image that cannot be committed after the body file is
/// reported too, although the body file itself is then in place.
TSaveResult SaveBodyFile(TAdvBody& body, const std::string& name, int32_t backup, int32_t embed);

/// Shared handle to a body with element sets; empty for none.
using AdvBodyPtr = std::shared_ptr<TAdvBody>;

}  // namespace kinemo
