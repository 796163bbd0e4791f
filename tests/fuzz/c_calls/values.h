#pragma once
// Plain values drawn from the input: floats and ints with the edges a caller can hand the
// library (NaN, infinities, huge, denormal, INT_MIN, ...) mixed with ordinary ones, so that
// scenes still form between the edge cases.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "input_reader.h"

namespace cfuzz {

inline float DrawFloat(InputReader& in) {
    const uint8_t kind = in.Byte();
    switch (kind % 24) {
        case 0: return 0.0f;
        case 1: return std::numeric_limits<float>::quiet_NaN();
        case 2: return std::numeric_limits<float>::infinity();
        case 3: return -std::numeric_limits<float>::infinity();
        case 4: return 1e30f;
        case 5: return -1e38f;
        case 6: return 1e-40f;  // denormal
        case 7: return -0.0f;
        case 8: return FLT_MAX;
        case 9: return in.RawFloat();
        case 10: return static_cast<float>(static_cast<int8_t>(in.Byte())) / 16.0f;  // around 0
        case 11: return 1.0f;
        default: return static_cast<float>(in.Byte()) * 4.0f;  // a coordinate in a small world
    }
}

inline int32_t DrawInt(InputReader& in) {
    const uint8_t kind = in.Byte();
    switch (kind % 16) {
        case 0: return 0;
        case 1: return 1;
        case 2: return -1;
        case 3: return INT_MIN;
        case 4: return INT_MAX;
        case 5: return static_cast<int32_t>(in.U32());
        case 6: return 1 << 20;
        case 7: return -static_cast<int32_t>(in.Byte());
        default: return in.Byte() % 24;  // a small index, level, count or flag
    }
}

}  // namespace cfuzz
