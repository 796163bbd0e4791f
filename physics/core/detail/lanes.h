#ifndef KINEMO_PHYSICS_CORE_DETAIL_LANES_H
#define KINEMO_PHYSICS_CORE_DETAIL_LANES_H
// Several floats per instruction for the reordered step, through the compiler's vector
// extensions (internal to the library).
//
// The width is fixed here, not picked by the machine a build runs on: four lanes, what every
// x86-64 and ARM64 processor has. Each lane runs exactly the operations the scalar code runs
// (additions, products, quotients and square roots, all correctly rounded, and no fused
// multiply-add: the build turns contraction off), so a lane's result is the scalar result, and
// the width changes speed, never bits.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kinemo::detail {

inline constexpr int32_t kLanes = 4;
typedef float Floats __attribute__((vector_size(kLanes * sizeof(float))));
typedef int32_t Ints __attribute__((vector_size(kLanes * sizeof(int32_t))));

inline Floats LoadLanes(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Floats Splat(float x) {
    return Floats{x, x, x, x};
}

/// Bit l set where lane l is true (all bits set).
inline uint32_t LaneMask(Ints v) {
#if defined(__SSE__)
    return static_cast<uint32_t>(__builtin_ia32_movmskps(reinterpret_cast<Floats>(v)));
#else
    uint32_t bits = 0;
    for (int32_t l = 0; l < kLanes; ++l) bits |= (v[l] != 0 ? 1u : 0u) << l;
    return bits;
#endif
}

inline Floats SquareRoot(Floats v) {
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    for (int32_t l = 0; l < kLanes; ++l) v[l] = std::sqrt(v[l]);
    return v;
#endif
}

}  // namespace kinemo::detail

#endif  // KINEMO_PHYSICS_CORE_DETAIL_LANES_H
