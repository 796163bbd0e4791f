#pragma once
// The run as an animated picture: the canvas's run played again from the start offscreen, each
// frame drawn by the game's own scene drawing as the playing window draws it, encoded as an
// animated WebP and written so that a failure leaves any old file as it was.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/run_record.h"

namespace rundel {

struct AnimationSettings {
    int32_t width = 640, height = 480;  ///< frame size in pixels
    int32_t fps = 30;       ///< frames per second; divides 60, so a frame is a whole number of steps
    int32_t steps =
        600;  ///< steps of the run to show (it ends earlier two seconds after a crash or at a fall)
    bool lossless = false;  ///< exact frames, about ten times larger
};

/// Whether fps gives every frame a whole number of steps (1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60).
bool FpsFitsSteps(int32_t fps);

/// The most frames the settings' run can have: the start, one every 60 / fps steps, and the last
/// step when it falls between two; a run that ends early (after a crash, at a fall) has fewer.
/// 0 for settings RenderRunAnimation refuses.
int32_t FramesAtMost(const AnimationSettings& settings);

/// Told after each frame is drawn and encoded, with its number counted from 1.
using FrameDrawn = std::function<void(int32_t frame)>;

/// Plays the run of the lines in the world again (see ReplayRun) in an offscreen context of the
/// settings' size and encodes a frame every 60 / fps steps (the encoder joins frames that show
/// the same, a sled at rest, into one longer frame), telling `drawn`, when given, of each frame.
/// Fills `bytes` with the file and returns "" on success, or plain words why there is no animation. The
/// drawing layer serves one context at a time: a context it serves must release it first
/// (gfx::ReleaseContext, as the window's canvas does), and be made current again afterwards (RenderScene does
/// so).
std::string RenderRunAnimation(const AnimationSettings& settings, std::vector<unsigned char>& bytes,
                               int32_t* frames = nullptr, const FrameDrawn& drawn = {});

/// Writes an animation's bytes to exactly `path` through the safe save (nothing on disk changes
/// unless every byte is written). Returns "" on success, or plain words why not.
std::string WriteRunAnimation(const std::string& path, const std::vector<unsigned char>& bytes);

/// RenderRunAnimation, then WriteRunAnimation. Returns "" on success, or plain words why not.
std::string SaveRunAnimation(const std::string& path, const AnimationSettings& settings,
                             int32_t* frames = nullptr, const FrameDrawn& drawn = {});

}  // namespace rundel
