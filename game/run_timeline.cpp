#include "game/run_timeline.h"

#include <algorithm>
#include <cstring>

#include "game/game_state.h"
#include "game/line_kind.h"
#include "game/simulation.h"
#include "game/sled.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"

namespace rundel {

namespace {

// FNV-1a over 64-bit words.
class Print {
  public:
    void Add(uint64_t v) { hash = (hash ^ v) * 0x100000001b3ull; }
    void Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    uint64_t hash = 0xcbf29ce484222325ull;
};

// Keeps every other element from the first on.
template <class T>
void KeepEveryOther(std::vector<T>& items) {
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); i += 2) items[kept++] = std::move(items[i]);
    items.resize(kept);
}

}  // namespace

uint64_t LinesPrint() {
    Print print;
    print.Add(static_cast<uint64_t>(lines.size()));
    for (const kinemo::ZonePtr& line : lines) {
        print.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(line.get())));
        if (!line) continue;
        // The game changes a line only at its end (a vertex added, moved or taken back), so its
        // vertex count and its first and last vertex tell every change, at a cost per line.
        print.Add(static_cast<uint64_t>(line->area.size()));
        if (line->area.size() >= 2)
            for (const size_t k : {size_t{0}, size_t{1}, line->area.size() - 2, line->area.size() - 1})
                print.Add(line->area[k]);
        for (const float v : {line->offsetX, line->offsetY, line->friction}) print.Add(v);
        print.Add(static_cast<uint64_t>(static_cast<uint32_t>(line->colGroup)));
        print.Add(static_cast<uint64_t>(static_cast<uint32_t>(line->style)));
        print.Add(static_cast<uint64_t>(static_cast<uint32_t>(line->aIndex)));
        print.Add(static_cast<uint64_t>(KindOf(*line)));
    }
    return print.hash;
}

namespace {

// Calls visit(mass) for every mass of the sled's body in index order.
template <class Visit>
void ForEachSledMass(Visit&& visit) {
    if (sled && sled->ab) ForEachBodyMass(*sled->ab, visit);
}

}  // namespace

SledPose CurrentPose() {
    SledPose pose;
    ForEachSledMass([&](const kinemo::TMass& mass) { pose.insert(pose.end(), {mass.posX, mass.posY}); });
    return pose;
}

const float* PoseTrack::At(int32_t step) const {
    const size_t count = Count();
    if (count == 0 || step < first || step > last) return nullptr;
    const size_t index = std::min(static_cast<size_t>((step - first) / stride), count - 1);
    return data.data() + index * poseSize;
}

void PoseTrack::Append(const float* pose, size_t size) {
    if (Count() == 0) poseSize = size;
    if (size != poseSize || size == 0) return;
    data.insert(data.end(), pose, pose + size);
}

void PoseTrack::Thin() {
    const size_t count = Count();
    size_t kept = 0;
    for (size_t i = 0; i < count; i += 2, ++kept)
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(i * poseSize), poseSize,
                    data.begin() + static_cast<std::ptrdiff_t>(kept * poseSize));
    data.resize(kept * poseSize);
    stride *= 2;
}

void PoseTrack::Truncate(int32_t step) {
    if (step >= last) return;
    const size_t keep = step < first ? 0 : static_cast<size_t>((step - first) / stride) + 1;
    if (Count() > keep) data.resize(keep * poseSize);
    last = step;
}

void RunTimeline::Clear() {
    keyframes.clear();
    last = -1;
    interval = kFirstInterval;
    poses = PoseTrack{};
}

void RunTimeline::Start() {
    Clear();
    const int32_t step = Game().run.steps;
    poses.first = step;
    linesPrint = LinesPrint();
    last = step;
    Keep(step);
    RecordPose(step);
}

void RunTimeline::Stepped() {
    const int32_t step = Game().run.steps;
    // A step the timeline holds is the same step again: the lines have not changed since it was
    // taken, or CheckLines would have dropped it.
    if (Empty() || step <= last) return;
    last = step;
    if ((step - FirstStep()) % interval == 0) Keep(step);
    RecordPose(step);
}

void RunTimeline::Keep(int32_t step) {
    Keyframe& keyframe = keyframes.emplace_back();
    keyframe.step = step;
    kinemo::TPhysics::TakeSnapshot(keyframe.world);
    keyframe.moment = CaptureMoment();
    if (keyframes.size() > kMaxKeyframes) {
        KeepEveryOther(keyframes);
        interval *= 2;
    }
}

void RunTimeline::RecordPose(int32_t step) {
    poses.last = step;
    if ((step - poses.first) % poses.stride != 0) return;
    // The track grows by doubling up to the most poses it keeps, and no further: thinning keeps
    // it below that.
    const size_t most = (kMaxPoses + 1) * poses.poseSize;
    if (poses.poseSize && poses.data.size() + poses.poseSize > poses.data.capacity())
        poses.data.reserve(
            std::max(poses.data.size() + poses.poseSize, std::min(2 * poses.data.capacity(), most)));
    // Straight into the track: no pose of its own is made.
    const size_t start = poses.data.size();
    ForEachSledMass([&](const kinemo::TMass& mass) {
        poses.data.insert(poses.data.end(), {mass.posX, mass.posY});
    });
    const size_t size = poses.data.size() - start;
    if (poses.poseSize == 0) poses.poseSize = size;
    if (size != poses.poseSize) poses.data.resize(start);  // not the sled the track began with
    if (poses.Count() > kMaxPoses) poses.Thin();
}

void RunTimeline::Truncate(int32_t step) {
    if (Empty() || step >= last) return;
    step = std::max(step, FirstStep());
    while (keyframes.size() > 1 && keyframes.back().step > step) keyframes.pop_back();
    last = step;
    poses.Truncate(step);
}

void RunTimeline::CheckLines() {
    if (Empty()) return;
    const uint64_t now = LinesPrint();
    if (now == linesPrint) return;
    linesPrint = now;
    Truncate(Game().run.steps);
}

int32_t RunTimeline::Seek(int32_t step) {
    CheckLines();
    if (Empty()) return Game().run.steps;
    step = std::clamp(step, FirstStep(), last);
    // The last keyframe at or before the step.
    auto after = std::upper_bound(keyframes.begin(), keyframes.end(), step,
                                  [](int32_t s, const Keyframe& k) { return s < k.step; });
    const Keyframe& from = *(after - 1);
    // The moment first: it gives the sled the links it had then, which the snapshot names. The
    // snapshot then puts back the rest of the world (bounds, contacts, the grid's lists); it no
    // longer fits once lines were drawn or taken away since, and the moment alone goes on the same.
    if (!ApplyMoment(from.moment)) return Game().run.steps;
    kinemo::TPhysics::Restore(from.world);
    for (int32_t now = Game().run.steps; now < step; ++now) StepGame();
    return step;
}

size_t RunTimeline::ByteSize() const {
    size_t bytes = keyframes.capacity() * sizeof(Keyframe) + poses.ByteSize();
    for (const Keyframe& keyframe : keyframes)
        bytes += keyframe.world.ByteSize() + keyframe.moment.masses.capacity() * sizeof(float);
    return bytes;
}

}  // namespace rundel
