#pragma once
// What one input's run of calls shares: the bytes still to read, the handles, and the limits
// that keep one input's work bounded (a few steps, a few hundred calls, callbacks nested at most
// twice). Callbacks reach it through Current(), since the library gives them no room for it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "handle_pool.h"
#include "input_reader.h"
#include "physics/core/detail/library_state.h"
#include "physics/core/physics.h"

namespace cfuzz {

struct Session {
    explicit Session(InputReader& in) : in(in) {}

    InputReader& in;
    HandlePool pool;
    int calls = 0;        ///< calls made so far, callbacks' included
    int steps = 0;        ///< kmPhysicsUpdate and kmWorldUpdate calls so far, nested ones included
    double stepWork = 0;  ///< what the steps so far cost, in the units of StepCost
    int callbackDepth = 0;

    static constexpr int kMaxCalls = 400;
    static constexpr int kMaxSteps = 12;
    static constexpr double kMaxStepWork = 2e7;
    static constexpr int kMaxCallbackDepth = 2;

    bool CanCall() const { return calls < kMaxCalls; }

    /// Whether one more step fits the input's budget, and if so counts it. A step costs about
    /// iterations x (pairs of masses + constraints + masses x zones); what an input may build
    /// (thousands of masses from copies of a loaded body) would otherwise make the steps of one
    /// input run for minutes, which is the work asked for, not a fault.
    bool TakeStep() {
        if (steps >= kMaxSteps) return false;
        const double work = StepCost();
        if (stepWork + work > kMaxStepWork) return false;
        ++steps;
        stepWork += work;
        return true;
    }
    static double StepCost() {
        const kinemo::TPhysics* world = kinemo::detail::State().currentWorld.get();
        if (!world) return 1;
        const double masses = kinemo::massRegistry.Limit();
        const double perIteration = masses * masses + kinemo::constraintRegistry.Limit() +
                                    masses * kinemo::zoneRegistry.Limit();
        return 1 + masses + std::max(1, world->StepIterations()) * perIteration;
    }

    static Session*& Current() {
        static Session* current = nullptr;
        return current;
    }
};

[[noreturn]] inline void HandlePool::Fail(const char* what) {
    std::fprintf(stderr, "c_calls_fuzz: %s\n", what);
    std::abort();
}

/// Stops the run: the library broke one of its promises.
[[noreturn]] inline void Fail(const char* what) { HandlePool::Fail(what); }

}  // namespace cfuzz
