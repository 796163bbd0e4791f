#pragma once
// The run so far, kept so that the player can go back to any of its steps, look, and play on
// from there. Every `interval` steps a keyframe holds the world's snapshot and the run's moment
// (run_moment.h); a step between two keyframes is reached by putting the earlier one back and
// stepping on, which gives the same bits as the run gave. The keyframes are bounded: when they
// fill up, every other one goes and the interval doubles, so memory stays flat however long the
// run (a ten-minute run keeps 600 keyframes a second apart).
//
// The steps the timeline holds follow from the lines as they were. A change of the lines (drawn,
// taken back, erased) makes what it holds beyond the step the run stands at no longer what Play
// would give: that part is dropped when the change is seen, at the next Play, step or seek.
// Going back before such a change and playing on plays with the lines as they are now.
//
// The sled's pose (where each mass is) is kept for every step too, thinned the same way, so
// that a finished run can be drawn again beside the next as its ghost (ghost_run.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/run_moment.h"
#include "physics/core/snapshot.h"

namespace rundel {

/// Where the sled's masses were at one step: x, y of each mass of its body in index order.
using SledPose = std::vector<float>;

/// Poses kept at every `stride`-th step from a run's first step on, one after the other in one
/// array, so that keeping one costs no allocation of its own.
struct PoseTrack {
    int32_t first = 0;    ///< the step of the first pose
    int32_t stride = 1;   ///< steps between two poses
    int32_t last = -1;    ///< the last step the track covers; -1 while empty
    size_t poseSize = 0;  ///< floats of one pose
    std::vector<float> data;

    /// Poses kept.
    size_t Count() const { return poseSize ? data.size() / poseSize : 0; }
    /// The pose at `step`, or the last one before it that was kept (poseSize floats); none
    /// outside [first, last].
    const float* At(int32_t step) const;
    /// Adds a pose of `size` floats after the last one; a pose of another size than the first
    /// one's is not kept.
    void Append(const float* pose, size_t size);
    /// Keeps every other pose from the first on, and doubles the stride.
    void Thin();
    /// Keeps the poses up to `step` only.
    void Truncate(int32_t step);
    /// Bytes held by the poses.
    size_t ByteSize() const { return data.capacity() * sizeof(float); }
};

class RunTimeline {
  public:
    /// Steps between keyframes at first: one second.
    static constexpr int32_t kFirstInterval = 60;
    /// Keyframes kept at most before every other one goes and the interval doubles.
    static constexpr size_t kMaxKeyframes = 600;
    /// Poses kept at most before every other one goes and their stride doubles (about 4.5
    /// minutes at one pose a step, 1.4 MB for the sled's 11 masses).
    static constexpr size_t kMaxPoses = 16384;

    /// Forgets the run.
    void Clear();
    /// Starts the timeline at the game's moment now: the start of a run, or a flag.
    void Start();
    /// Books the step the game just took: the timeline grows when it is past its end (a step
    /// it already holds is the same step again). Nothing before Start.
    void Stepped();

    /// True before Start and after Clear.
    bool Empty() const { return keyframes.empty(); }
    int32_t FirstStep() const { return Empty() ? 0 : keyframes.front().step; }
    int32_t LastStep() const { return last; }
    /// Steps between keyframes now.
    int32_t Interval() const { return interval; }
    /// The sled's poses of the run so far.
    const PoseTrack& Poses() const { return poses; }

    /// Looks whether the lines changed since the timeline last looked; if so, drops every step
    /// past the one the run stands at (Game().run.steps). Play, a single step and Seek do this.
    void CheckLines();
    /// Puts the game at `step`, clamped into [FirstStep, LastStep]: the keyframe at or before it
    /// is put back and the game steps on to it. Returns the step reached (the current one for an
    /// empty timeline).
    int32_t Seek(int32_t step);

    /// Bytes held: keyframes and poses (for the memory the timeline costs).
    size_t ByteSize() const;
    size_t KeyframeCount() const { return keyframes.size(); }

  private:
    struct Keyframe {
        int32_t step = 0;
        kinemo::TSnapshot world;
        RunMoment moment;
    };

    void Truncate(int32_t step);
    void Keep(int32_t step);
    void RecordPose(int32_t step);

    std::vector<Keyframe> keyframes;  // in step order; the first is where the run started
    int32_t last = -1;
    int32_t interval = kFirstInterval;
    uint64_t linesPrint = 0;
    PoseTrack poses;
};

/// A 64-bit hash of what the game's edits change about the lines: which lines, in what order,
/// their vertex counts and end vertices, position, group and kind. The game edits a line only at
/// its end, so equal prints play the same.
uint64_t LinesPrint();

/// The pose of the game's sled now.
SledPose CurrentPose();

}  // namespace rundel
