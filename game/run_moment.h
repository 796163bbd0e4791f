#pragma once
// One moment of a run, as the game needs it to go on from there: where each of the sled's masses
// is and was a step before (its speed), whether the rider still sits on the sled, the run's
// figures and the view. The step keeps nothing else that changes what follows (the world's bounds
// follow the sled, and the contacts of a step are flushed by the next), so a moment put back goes
// on exactly as the run did, whatever lines were drawn or taken away since: a flag keeps one, and
// the run's timeline falls back on it where the world's snapshot no longer fits the lines.

#include <cstdint>
#include <vector>

#include "game/run_record.h"

namespace rundel {

class TSled;

struct RunMoment {
    int32_t riderOn = 1;  ///< 1 while the rider is tied to the sled
    /// posX, posY, oldPosX, oldPosY of each mass of the sled's body, in index order.
    std::vector<float> masses;
    RunRecord run;             ///< the run's figures at the moment
    float camX = 0, camY = 0;  ///< the view centre at the moment

    bool operator==(const RunMoment&) const = default;
};

/// The most masses a moment read from a file may hold (the sled has 11).
inline constexpr int32_t kMaxMomentMasses = 64;

/// The game's sled, run and view as they are now. Empty masses without a sled.
RunMoment CaptureMoment();

/// Whether `moment` fits the sled: one set of four finite numbers per mass of its body.
bool MomentFitsSled(const RunMoment& moment, TSled& sled);

/// Puts the game's sled, run and view at `moment`: a sled whose rider is off while the moment
/// has him on is taken afresh, a sled whose rider is on while the moment has him off comes apart
/// as a crash parts it, then every mass takes its place and speed. Returns false, and changes
/// nothing, when the moment does not fit the sled.
bool ApplyMoment(const RunMoment& moment);

/// Cuts the rider loose from the sled as the head's strike does (every link from
/// TSled::kFirstRiderLink up).
void CutRiderLoose(TSled& sled);

}  // namespace rundel
