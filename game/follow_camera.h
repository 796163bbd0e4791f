#pragma once
// The view while playing: centred on the sled, or on the rider when the player chose so. What the
// view follows never touches the run: the world's bounds follow the sled's first mass either way.

namespace rundel {

/// Sets the world bounds to a 20000 x 20000 square around the sled's first mass, so that the sled
/// never meets them in practice, and moves the view centre (camX, camY) to what the camera
/// follows: the sled's first mass, or the rider (FollowedPoint) while followRider is on. Called
/// once per step.
void FollowCamera();

/// What the camera follows, in world units: the rider's hips while followRider is on and the
/// sled has its rider's masses, wherever a crash threw him; the sled's first mass otherwise.
/// False (and x, y untouched) when there is no sled.
bool FollowedPoint(float& x, float& y);

/// Switches the camera between the sled and the rider in every mode, says which it follows now
/// on the window's message line, and draws the frame (whose read-out says "CAMERA ON THE RIDER"
/// while it follows him). While playing the next step centres the view on it.
void ToggleFollowRider();

}  // namespace rundel
