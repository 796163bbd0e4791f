// The world's queries (TPhysics::RayCast, RayCastAll, QueryPoint) among 10,000 masses and 100
// zones, each against the same answers found by brute force (every active object asked with the
// same exact tests, as tests/core/query_test.cpp does), so that the ratio can be read off:
//
//   Queries/RayCast/indexed        10,000 first-hit ray casts through the library
//   Queries/RayCast/brute          the same 10,000 by asking every mass and zone
//   Queries/RayCastAll/...         every hit of each ray
//   Queries/QueryPoint/...         10,000 point queries with a radius of 5
//   Queries/RayCastAfterStep/...   one step (which makes the index stale) and then the 10,000
//                                  ray casts: what a program that casts after every step pays
//   Queries/IndexRebuild/...       making the index anew for one cast, without the step
//
// Rays start anywhere in the world and run 50 to 400 units in any direction; a time is for all
// 10,000 queries.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/core/detail/query_geometry.h"
#include "physics/core/detail/query_marks.h"
#include "physics/kinemo.h"

namespace kinemo {
namespace {

constexpr int kMasses = 10000;
constexpr int kZones = 100;
constexpr int kQueries = 10000;
constexpr float kWorld = 2000;

struct QueryScene {
    std::vector<MassPtr> masses;
    std::vector<ZonePtr> zones;
    struct Ray {
        float x1, y1, x2, y2;
    };
    std::vector<Ray> rays;

    QueryScene() {
        TPhysics::Create(kWorld, kWorld, 0.1f, 0, 2);
        TPhysics::UseShiftedGrid(1);
        TPhysics::SetGridSize(128);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> place(0, kWorld), radius(2, 6), unit(0, 1);
        for (int k = 0; k < kMasses; ++k) {
            MassPtr m = TMass::Create(place(rng), place(rng), 1, radius(rng), 0.2f, 1 + k % 3);
            m->AddRef();
            masses.push_back(m);
        }
        // Lines, loops and filled shapes of 20 vertices, 40 to 160 units across.
        for (int k = 0; k < kZones; ++k) {
            std::vector<float> xy;
            const float size = 20 + 60 * unit(rng);
            for (int v = 0; v < 20; ++v) {
                const float a = 6.2831853f * static_cast<float>(v) / 20;
                const float d = size * (0.6f + 0.4f * unit(rng));
                xy.push_back(k % 3 == 0 ? static_cast<float>(v) * size / 10 : std::cos(a) * d);
                xy.push_back(k % 3 == 0 ? size * 0.3f * std::sin(static_cast<float>(v)) : std::sin(a) * d);
            }
            ZonePtr z = TZone::Create(xy, k % 3 == 0 ? TZone::LINE : (k % 3 == 1 ? TZone::LOOP : TZone::FILL),
                                      0.2f, 4, 3);
            z->Position(place(rng), place(rng));
            zones.push_back(z);
        }
        for (int k = 0; k < kQueries; ++k) {
            const float x = place(rng), y = place(rng), a = 6.2831853f * unit(rng),
                        length = 50 + 350 * unit(rng);
            rays.push_back({x, y, x + std::cos(a) * length, y + std::sin(a) * length});
        }
    }
    ~QueryScene() {
        for (MassPtr& m : masses) m->SubRef();
        TPhysics::Free();
    }
};

// Brute force: every active object, in slot order.
void BruteRay(const QueryScene::Ray& r, bool first, std::vector<detail::QueryContact>& hits) {
    hits.clear();
    const detail::QueryRay ray(r.x1, r.y1, r.x2, r.y2);
    double best = INFINITY;
    const auto keep = [&](const detail::QueryContact& c) {
        if (!first) {
            hits.push_back(c);
        } else if (c.t < best) {
            best = c.t;
            hits.assign(1, c);
        }
    };
    for (int32_t k = 0; k < massRegistry.Limit(); ++k) {
        const TMass* m = massRegistry.At(k);
        detail::QueryContact c;
        if (m && detail::RayMeetsDisc(ray, m->posX, m->posY, m->radius, c)) keep(c);
    }
    for (int32_t k = 0; k < zoneRegistry.Limit(); ++k) {
        const TZone* z = zoneRegistry.At(k);
        detail::QueryContact c;
        if (z && detail::RayMeetsZone(*z, ray, c)) keep(c);
    }
    if (!first) std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
}

void BM_RayCastIndexed(benchmark::State& state) {
    QueryScene scene;
    int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        TRayHit hit;
        for (const auto& r : scene.rays) hits += TPhysics::RayCast(r.x1, r.y1, r.x2, r.y2, 0, hit);
        benchmark::DoNotOptimize(hit.fraction);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RayCastIndexed)->Name("Queries/RayCast/indexed")->Unit(benchmark::kMillisecond);

void BM_RayCastBrute(benchmark::State& state) {
    QueryScene scene;
    int64_t hits = 0;
    std::vector<detail::QueryContact> found;
    for (auto _ : state) {
        hits = 0;
        for (const auto& r : scene.rays) {
            BruteRay(r, true, found);
            hits += !found.empty();
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RayCastBrute)->Name("Queries/RayCast/brute")->Unit(benchmark::kMillisecond);

void BM_RayCastAllIndexed(benchmark::State& state) {
    QueryScene scene;
    int64_t hits = 0;
    std::vector<TRayHit> found;
    for (auto _ : state) {
        hits = 0;
        for (const auto& r : scene.rays) hits += TPhysics::RayCastAll(r.x1, r.y1, r.x2, r.y2, 0, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RayCastAllIndexed)->Name("Queries/RayCastAll/indexed")->Unit(benchmark::kMillisecond);

void BM_RayCastAllBrute(benchmark::State& state) {
    QueryScene scene;
    int64_t hits = 0;
    std::vector<detail::QueryContact> found;
    for (auto _ : state) {
        hits = 0;
        for (const auto& r : scene.rays) {
            BruteRay(r, false, found);
            hits += static_cast<int64_t>(found.size());
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RayCastAllBrute)->Name("Queries/RayCastAll/brute")->Unit(benchmark::kMillisecond);

void BM_QueryPointIndexed(benchmark::State& state) {
    QueryScene scene;
    int64_t found = 0;
    TQueryResult result;
    for (auto _ : state) {
        found = 0;
        for (const auto& r : scene.rays) found += TPhysics::QueryPoint(r.x1, r.y1, 5, 0, result);
        benchmark::DoNotOptimize(result.masses.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_QueryPointIndexed)->Name("Queries/QueryPoint/indexed")->Unit(benchmark::kMillisecond);

void BM_QueryPointBrute(benchmark::State& state) {
    QueryScene scene;
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& r : scene.rays) {
            for (int32_t k = 0; k < massRegistry.Limit(); ++k) {
                const TMass* m = massRegistry.At(k);
                found += m && detail::DiscMeetsDisc(m->posX, m->posY, m->radius, r.x1, r.y1, 5);
            }
            for (int32_t k = 0; k < zoneRegistry.Limit(); ++k) {
                const TZone* z = zoneRegistry.At(k);
                found += z && detail::ZoneMeetsDisc(*z, r.x1, r.y1, 5);
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_QueryPointBrute)->Name("Queries/QueryPoint/brute")->Unit(benchmark::kMillisecond);

// A step between batches: the index is made anew at the first cast after it.
void BM_RayCastAfterStep(benchmark::State& state) {
    QueryScene scene;
    TPhysics::SetGravity(0, 0);
    for (auto _ : state) {
        TPhysics::Update();
        TRayHit hit;
        for (const auto& r : scene.rays) TPhysics::RayCast(r.x1, r.y1, r.x2, r.y2, 0, hit);
        benchmark::DoNotOptimize(hit.fraction);
    }
}
BENCHMARK(BM_RayCastAfterStep)->Name("Queries/RayCastAfterStep/indexed")->Unit(benchmark::kMillisecond);

// What making the index anew costs: the first query after every step pays it once.
void BM_IndexRebuild(benchmark::State& state) {
    QueryScene scene;
    TRayHit hit;
    const auto& r = scene.rays[0];
    for (auto _ : state) {
        detail::MassesMayAllMove();  // as a step does when it starts
        benchmark::DoNotOptimize(TPhysics::RayCast(r.x1, r.y1, r.x2, r.y2, 0, hit));
    }
}
BENCHMARK(BM_IndexRebuild)->Name("Queries/IndexRebuild/10000 masses")->Unit(benchmark::kMicrosecond);

void BM_StepAlone(benchmark::State& state) {
    QueryScene scene;
    TPhysics::SetGravity(0, 0);
    for (auto _ : state) TPhysics::Update();
}
BENCHMARK(BM_StepAlone)->Name("Queries/RayCastAfterStep/step alone")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinemo
