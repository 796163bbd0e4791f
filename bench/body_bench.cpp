// Bodies: loading and copying the sled template, and building, saving, loading, copying and
// switching on a large body (10,000 masses and 30,000 constraints).

#include <benchmark/benchmark.h>

#include "physics/kinemo.h"

namespace kinemo {
namespace {

// Times the life of a body, from creation to Free, with the World guard holding the physics
// library up around each benchmark. The large cases share one generated lattice, and the save and
// load cases pass it through memory streams, so no disk time enters their figures. What a figure
// includes depends on where timing is paused: the sled cases time Free along with the rest, while
// the large build, load and copy cases pause around it.
constexpr const char* kSled = "embedded::media/sled.kmb";
constexpr int kLargeMasses = 10000;
constexpr int kLargeConstraints = 30000;

// A 100 x 100 lattice of masses; each joined to its right, lower and lower-right neighbour
// (30,000 constraints less the border, topped up with longer links to reach 30,000).
AdvBodyPtr BuildLarge() {
    auto body = TAdvBody::New();
    const int side = 100;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) body->MassAdd(x * 5.0f, y * 5.0f, 1, 2, 0.1f, 1);
    // Counts only the calls that returned an index of 0 or more, since each comparison adds 1 or
    // 0. With all accepted, the lattice gives 9,900 right, 9,900 lower and 9,801 diagonal links,
    // 29,601 in total.
    int cons = 0;
    for (int y = 0; y < side && cons < kLargeConstraints; ++y)
        for (int x = 0; x < side && cons < kLargeConstraints; ++x) {
            const int i = y * side + x;
            if (x + 1 < side) cons += body->ConAdd(i, i + 1, -1, 1) >= 0;
            if (y + 1 < side) cons += body->ConAdd(i, i + side, -1, 1) >= 0;
            if (x + 1 < side && y + 1 < side) cons += body->ConAdd(i, i + side + 1, -1, 1) >= 0;
        }
    // Makes up the missing 399 when every call succeeds: i runs from 0 to 398, joining each mass
    // to the one two rows below, such as 0 to 200, a pair the lattice never links.
    for (int i = 0; cons < kLargeConstraints; ++i)
        cons += body->ConAdd(i, (i + 2 * side) % kLargeMasses, -1, 1) >= 0;
    return body;
}

std::vector<uint8_t> SaveToMemory(TAdvBody& body) {
    auto stream = std::make_shared<TMemoryStream>();
    // The local pointer shares ownership of the stream, so the bytes can still be read after Save
    // returns.
    body.Save(StreamPtr(stream), 0, 1);
    return stream->Bytes();
}

AdvBodyPtr LoadFromMemory(const std::vector<uint8_t>& bytes) {
    return TAdvBody::Load(StreamPtr(std::make_shared<TMemoryStream>(bytes)), 0);
}

// Declare it first in a benchmark: locals are destroyed in reverse order, so body handles declared
// later go before TPhysics::Free runs.
class World {
  public:
    World() { TPhysics::Create(1000, 1000, 0.1f, 0, 2); }
    ~World() { TPhysics::Free(); }
};

void BM_SledLoad(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        auto sled = TAdvBody::Load(kSled, 0);
        benchmark::DoNotOptimize(sled.get());
        sled->Free();
    }
}
BENCHMARK(BM_SledLoad)->Unit(benchmark::kMicrosecond);

void BM_SledCopyActivate(benchmark::State& state) {
    World world;
    auto sled = TAdvBody::Load(kSled, 0);
    for (auto _ : state) {
        auto copy = sled->Copy(1);
        copy->Position(0, 0);
        copy->DeActivate();
        copy->Free();
    }
    sled->Free();
}
BENCHMARK(BM_SledCopyActivate)->Unit(benchmark::kMicrosecond);

void BM_LargeBuild(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        auto body = BuildLarge();
        state.PauseTiming();
        body->Free();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeBuild)->Unit(benchmark::kMillisecond);

void BM_LargeSave(benchmark::State& state) {
    World world;
    auto body = BuildLarge();
    size_t bytes = 0;
    for (auto _ : state) bytes = SaveToMemory(*body).size();
    state.counters["file bytes"] = static_cast<double>(bytes);
    body->Free();
}
BENCHMARK(BM_LargeSave)->Unit(benchmark::kMillisecond);

void BM_LargeLoad(benchmark::State& state) {
    World world;
    auto body = BuildLarge();
    const auto bytes = SaveToMemory(*body);
    // The source goes before timing starts; the loop needs only its saved bytes.
    body->Free();
    for (auto _ : state) {
        auto loaded = LoadFromMemory(bytes);
        state.PauseTiming();
        loaded->Free();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_LargeLoad)->Unit(benchmark::kMillisecond);

void BM_LargeCopy(benchmark::State& state) {
    World world;
    auto body = BuildLarge();
    for (auto _ : state) {
        auto copy = body->Copy(0);
        state.PauseTiming();
        copy->Free();
        state.ResumeTiming();
    }
    body->Free();
}
BENCHMARK(BM_LargeCopy)->Unit(benchmark::kMillisecond);

void BM_LargeActivateDeActivate(benchmark::State& state) {
    World world;
    auto body = BuildLarge();
    for (auto _ : state) {
        // Switching off again in the same pass lets every iteration start from a switched-off
        // body.
        body->Activate();
        body->DeActivate();
    }
    body->Free();
}
BENCHMARK(BM_LargeActivateDeActivate)->Unit(benchmark::kMillisecond);

void BM_LargeFree(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        auto body = BuildLarge();
        // Done while timing is paused, so the figure covers freeing a body that has been
        // activated, not the activation.
        body->Activate();
        state.ResumeTiming();
        body->Free();
    }
}
BENCHMARK(BM_LargeFree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinemo
