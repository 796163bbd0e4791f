// What one call costs through each interface: reading a mass's x directly through the class, through
// the flat function, and through the C interface of libkinemo_c.so (a handle looked up and checked,
// the misuse message reset). bench/flat_bench.py measures the same call from Python.

#include <benchmark/benchmark.h>

#include "physics/flat/kinemo_c.h"
#include "physics/kinemo.h"

namespace kinemo {
namespace {

void BM_GetX_Direct(benchmark::State& state) {
    MassPtr mass = TMass::Create(12.5f, 3, 1, 1, 0, 1);
    TMass* m = mass.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(m->GetX());
    }
}
BENCHMARK(BM_GetX_Direct);

void BM_GetX_Flat(benchmark::State& state) {
    MassPtr mass = TMass::Create(12.5f, 3, 1, 1, 0, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mass);
        benchmark::DoNotOptimize(MassGetX(mass));
    }
}
BENCHMARK(BM_GetX_Flat);

// libkinemo_c.so holds a library of its own: its mass is made through it.
void BM_GetX_C(benchmark::State& state) {
    kmMass mass = kmMassCreate(12.5f, 3, 1, 1, 0, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mass);
        benchmark::DoNotOptimize(kmMassGetX(mass));
    }
    kmRelease(mass);
}
BENCHMARK(BM_GetX_C);

}  // namespace
}  // namespace kinemo
