#pragma once
// The sled and its rider: a soft body read once from the embedded body file and kept as an
// inactive template; the simulation runs a fresh copy of it, and starting over swaps the copy
// for a new one.

#include <memory>

#include "physics/bodies/advbody.h"
#include "platform/object.h"

namespace rundel {

class TSled : public kinemo::TObject {
  public:
    /// Index of the first constraint that ties the rider to the sled; every constraint from here
    /// up is cut when the head strikes a line.
    static constexpr int32_t kFirstRiderLink = 16;

    kinemo::AdvBodyPtr temp;  ///< the template body from media/sled.kmb, never activated
    kinemo::AdvBodyPtr ab;    ///< the live copy, active in the world; none before Create

    /// Reads the template (inactive) from the embedded sled file; ab stays none.
    TSled();

    /// A new sled whose live body is an active copy of the template with its first mass at the
    /// world origin.
    static std::shared_ptr<TSled> Create();

    /// Throws the live body away and takes a fresh copy at the origin; the view centre (camX,
    /// camY) returns to the origin too. Returns 0.
    virtual int reset();
    /// Position of the live body's first mass in world units; 0 without a live body.
    virtual float GetX();
    virtual float GetY();
    /// Draws the live body's rigs. Returns 0.
    virtual int Draw();

  private:
    // Replaces ab with an active copy of the template placed at the origin.
    void TakeFreshCopy();
};

using SledPtr = std::shared_ptr<TSled>;

/// Calls visit(mass) for every mass of `body` in index order: the order in which the game keeps
/// a sled's masses in its moments, poses and ghost.
template <class Visit>
void ForEachBodyMass(kinemo::TAdvBody& body, Visit&& visit) {
    for (int32_t i = 0; i <= body.MassMaxIndex(); ++i)
        if (body.MassExists(i))
            if (const kinemo::MassPtr mass = body.MassGet(i)) visit(*mass);
}

/// Whether the rider is still tied to the sled: any of his links from kFirstRiderLink up is left.
/// False without a live body.
bool RiderAttached(TSled& sled);

/// The sled's crash check, a hook on the step's records: a MASS_ZONE record whose mass is named
/// "head" cuts every constraint of the live body from kFirstRiderLink up, so the rider comes
/// loose from the next step on. Every record is passed on unchanged. Acts on the game's `sled`.
kinemo::ObjectPtr CollisionHook(int id, const kinemo::ObjectPtr& data, const kinemo::ObjectPtr& context);

/// Adds CollisionHook to the hooks that read each step's records (colRecordHookId), with
/// priority 0 (once; a second call replaces the first registration). Read after the step, the
/// records leave the step free to keep its answers between steps.
void InstallCollisionHook();

}  // namespace rundel
