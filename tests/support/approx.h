/*
 * Allows an absolute difference of 1e-4; EXPECT_XY evaluates its mass argument twice, so pass one
 * without side effects.
 */
#pragma once
// Approximate comparisons for single-precision results.

#include <gtest/gtest.h>

#define EXPECT_NEAR_F(actual, expected) EXPECT_NEAR((actual), (expected), 1e-4)
#define EXPECT_XY(mass, x, y)              \
    do {                                   \
        EXPECT_NEAR((mass)->posX, (x), 1e-4); \
        EXPECT_NEAR((mass)->posY, (y), 1e-4); \
    } while (0)
