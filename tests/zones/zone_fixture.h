#pragma once
// A small world for zone tests: created fresh for every test, with helpers to make active
// masses and to read the collision records of the current step.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

namespace kinemo::testing {

/// Number of zones currently in zoneRegistry.
inline int32_t ActiveZones() {
    int32_t n = 0;
    for (int32_t k = 0; k < zoneRegistry.Limit(); ++k)
        if (zoneRegistry.At(k)) ++n;
    return n;
}

/// Every record of the event queue, in order, taken with Poll.
inline std::vector<ColEventPtr> PollAll() {
    std::vector<ColEventPtr> events;
    while (auto e = TColEvent::Poll()) events.push_back(e);
    return events;
}

class ZoneWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        detail::ResetLibrary();
        world = TPhysics::Create(1000, 1000, 0, 0, 1);
    }
    void TearDown() override {
        TColEvent::Flush();
        TPhysics::Free();
    }

    /// A mass at rest (previous position = position), group 1, weight 1.
    static MassPtr MakeMass(float x, float y, float radius, float friction = 0) {
        return TMass::Create(x, y, 1, radius, friction, 1);
    }

    std::shared_ptr<TPhysics> world;
};

}  // namespace kinemo::testing
