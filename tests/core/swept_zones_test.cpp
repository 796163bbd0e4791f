// Swept zones (TPhysics::SetSweptZones, TMass::SetSwept): a mass's centre path through a step is
// followed, and the first zone edge it crosses is a contact, so that no speed takes a mass
// through a zone, in every way a step runs.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "platform/hooks.h"
#include "tests/support/scenes.h"

namespace kinemo {
namespace {

ObjectPtr PassHook(int, const ObjectPtr& data, const ObjectPtr&) { return data; }

// The three ways a step runs: in order with the answers it keeps, in order checking everything
// (a collision hook may run), and reordered on two threads.
enum class Way { Guarded, Open, Reordered };
const Way kWays[] = {Way::Guarded, Way::Open, Way::Reordered};
const char* Name(Way way) {
    return way == Way::Guarded ? "guarded" : way == Way::Open ? "open" : "reordered";
}

class SweptZonesTest : public ::testing::Test {
protected:
    void SetUp() override { detail::ResetLibrary(); }
    void TearDown() override { RemoveHook(colHookId, &PassHook); }

    // A world without gravity or bounds in the way, run the given way.
    static void MakeWorld(Way way, float gravity = 0) {
        RemoveHook(colHookId, &PassHook);
        TPhysics::Create(1, 1, gravity, 0, 2);
        TPhysics::SetBounds(-100000, -100000, 100000, 100000);
        TPhysics::UseShiftedGrid(1);
        TPhysics::SetGridSize(64);
        if (way == Way::Open) AddHook(colHookId, &PassHook);
        if (way == Way::Reordered) {
            TPhysics::UseReorderedStep(1);
            TPhysics::SetThreadCount(2);
        }
    }
    static MassPtr Active(float x, float y, float radius, int32_t group) {
        auto m = TMass::Create(x, y, 1, radius, 0, group);
        m->AddRef();
        return m;
    }
};

TEST_F(SweptZonesTest, OffAfterCreateAndEitherSettingSweepsAMass) {
    MakeWorld(Way::Guarded);
    EXPECT_EQ(TPhysics::GetSweptZones(), 0);
    EXPECT_EQ(TMass::Create(0, 0, 1, 5, 0, 1)->GetSwept(), 0);
    const struct {
        int32_t world, mass;
        bool held;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
    for (auto c : cases) {
        MakeWorld(Way::Guarded);
        TPhysics::SetSweptZones(c.world ? 7 : 0);
        EXPECT_EQ(TPhysics::GetSweptZones(), c.world);
        auto line = TZone::Create({-1000, 0, 1000, 0}, TZone::LINE, 0, 2, 6);
        auto m = Active(0, -10, 5, 1);
        m->SetSwept(c.mass ? -3 : 0);
        EXPECT_EQ(m->GetSwept(), c.mass);
        EXPECT_EQ(m->Copy()->GetSwept(), c.mass);
        m->SetVelocity(0, 100);
        TPhysics::Update();
        EXPECT_EQ(m->posY < 0, c.held) << "world " << c.world << ", mass " << c.mass << ": y " << m->posY;
    }
}

// The shapes a mass is fired at. Each is placed along a line through the origin at `tilt`
// degrees; `side(p)` is the signed distance from that line towards where the mass starts.
enum class Shape { Line, Fill, LoopOutside, LoopInside, HoleInside };
const char* Name(Shape s) {
    switch (s) {
        case Shape::Line: return "LINE";
        case Shape::Fill: return "FILL";
        case Shape::LoopOutside: return "LOOP from outside";
        case Shape::LoopInside: return "LOOP from inside";
        case Shape::HoleInside: return "HOLE from inside";
    }
    return "?";
}

struct Frame {
    float ax, ay;  // along the line
    float ux, uy;  // unit normal, towards the start
    float Side(float x, float y) const { return x * ux + y * uy; }
};

Frame FrameAt(float tiltDegrees) {
    const float t = tiltDegrees * 3.14159265f / 180;
    return {std::cos(t), std::sin(t), std::sin(t), -std::cos(t)};
}

// Makes the shape and says where its allowed side lies: `low` < side(p) < `high`. The strips are
// 40,000 units long with quadtrees of one cell: deeper trees of such a long slanted edge leave
// out parts of it (at level 5 and 6 a 45-degree strip loses its edge some 5,000 units out), where
// no contact is found, swept or not. The rope and the agreement below filter through deeper trees.
ZonePtr MakeShape(Shape shape, const Frame& f, float& low, float& high) {
    const float l = 20000, thick = 40;
    // A long strip: its near edge on the line, `thick` deep on the far side.
    const std::vector<float> strip = {-l * f.ax, -l * f.ay, l * f.ax, l * f.ay, l * f.ax - thick * f.ux,
                                      l * f.ay - thick * f.uy, -l * f.ax - thick * f.ux, -l * f.ay - thick * f.uy};
    low = 0;
    high = 1e30f;
    switch (shape) {
        case Shape::Line: return TZone::Create({-l * f.ax, -l * f.ay, l * f.ax, l * f.ay}, TZone::LINE, 0, 2, 1);
        case Shape::Fill: return TZone::Create(strip, TZone::FILL, 0, 2, 1);
        case Shape::LoopOutside: return TZone::Create(strip, TZone::LOOP, 0, 2, 1);
        case Shape::LoopInside:
        case Shape::HoleInside:
            low = -thick;
            high = 0;
            return TZone::Create(strip, shape == Shape::LoopInside ? TZone::LOOP : TZone::HOLE, 0, 2, 1);
    }
    return nullptr;
}

// Masses of radius 5 fired at zones at 5 to 500 units a step, from many angles, at zones at many
// tilts: never a step ends with a centre on the far side of the edge it was fired at.
TEST_F(SweptZonesTest, FiredMassesNeverEndOnTheFarSide) {
    const float speeds[] = {5, 20, 60, 150, 500};
    const float angles[] = {-80, -55, -30, 0, 20, 45, 70};  // from straight at the edge
    const float tilts[] = {0, 17, 45, 90, 133};
    const Shape shapes[] = {Shape::Line, Shape::Fill, Shape::LoopOutside, Shape::LoopInside, Shape::HoleInside};
    int failures = 0;
    for (const Way way : kWays) {
        for (const Shape shape : shapes) {
            for (const float tilt : tilts) {
                const Frame f = FrameAt(tilt);
                for (const float speed : speeds) {
                    MakeWorld(way);
                    TPhysics::SetSweptZones(1);
                    float low, high;
                    ZonePtr zone = MakeShape(shape, f, low, high);
                    // Starts 5 units clear of the edge it is fired at (the middle of an inside).
                    const float start = high < 1e30f ? -20 : 10;
                    std::vector<MassPtr> masses;
                    for (const float angle : angles) {
                        const float a = angle * 3.14159265f / 180;
                        // Towards the edge: -u, turned by the angle (towards +along).
                        const float toward = high < 1e30f ? 1.0f : -1.0f;
                        const float dx = toward * f.ux * std::cos(a) + f.ax * std::sin(a);
                        const float dy = toward * f.uy * std::cos(a) + f.ay * std::sin(a);
                        // Each mass of a group of its own, spread along the edge so they never meet.
                        const float along = static_cast<float>(masses.size()) * 15000.0f / 7 - 7000;
                        auto m = Active(start * f.ux + along * f.ax, start * f.uy + along * f.ay, 5, -1);
                        m->SetVelocity(speed * dx, speed * dy);
                        masses.push_back(m);
                    }
                    for (int step = 0; step < 24; ++step) {
                        TPhysics::Update();
                        for (size_t k = 0; k < masses.size(); ++k) {
                            const float side = f.Side(masses[k]->posX, masses[k]->posY);
                            if (side > low && side < high) continue;
                            if (++failures <= 10) {
                                ADD_FAILURE() << Name(way) << ", " << Name(shape) << " at " << tilt << " degrees, "
                                              << speed << " units a step at " << angles[k] << " degrees: step "
                                              << step << " ends at side " << side;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Without the setting the same shots go through: the test above can fail.
TEST_F(SweptZonesTest, WithoutItFastMassesGoThrough) {
    MakeWorld(Way::Guarded);
    auto line = TZone::Create({-1000, 0, 1000, 0}, TZone::LINE, 0, 2, 6);
    auto fill = TZone::Create({-1000, 100, 1000, 100, 1000, 140, -1000, 140}, TZone::FILL, 0, 2, 6);
    auto m = Active(0, -10, 5, 1);
    auto n = Active(50, 90, 5, 1);
    m->SetVelocity(0, 60);
    n->SetVelocity(0, 60);
    TPhysics::Update();
    EXPECT_GT(m->posY, 0);
    EXPECT_GT(n->posY, 140);
}

// The crossing is the contact: the centre goes back to where it crossed, the response takes it on
// by the radius along the normal, and one MASS_ZONE event at the crossing point has the radius as
// its force.
TEST_F(SweptZonesTest, TheCrossingIsTheContactWithItsEvent) {
    for (const Way way : kWays) {
        SCOPED_TRACE(Name(way));
        MakeWorld(way);
        TPhysics::SetIterations(1);
        auto line = TZone::Create({0, 0, 100, 100}, TZone::LINE, 0, 2, 6);
        auto m = Active(60, 20, 5, 1);  // above the diagonal y = x
        m->SetSwept(1);
        m->SetVelocity(-40, 40);         // straight across it
        TPhysics::Update();
        // Crossed at (40, 40); back out along (1, -1) / sqrt 2 by 5.
        EXPECT_NEAR(m->posX, 40 + 5 / std::sqrt(2.0f), 1e-3);
        EXPECT_NEAR(m->posY, 40 - 5 / std::sqrt(2.0f), 1e-3);
        auto event = TColEvent::Seek(m, line);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->GetID(), TColEvent::MASS_ZONE);
        EXPECT_NEAR(event->GetX(), 40, 1e-3);
        EXPECT_NEAR(event->GetY(), 40, 1e-3);
        EXPECT_NEAR(event->GetForce(), 5, 1e-3);
    }
}

// A mass touching the edge (its radius from it) is held like any other; one whose centre lies on
// the edge's line leaves it: it crosses nothing, whichever way it goes.
TEST_F(SweptZonesTest, AMassTouchingIsHeldAndOneOnTheEdgeLeavesIt) {
    for (const Way way : kWays) {
        SCOPED_TRACE(Name(way));
        MakeWorld(way);
        TPhysics::SetSweptZones(1);
        auto line = TZone::Create({-1000, 0, 1000, 0}, TZone::LINE, 0, 2, 6);
        auto touching = Active(0, -5, 5, -1);
        auto on = Active(500, 0, 5, -1);
        touching->SetVelocity(3, 300);
        on->SetVelocity(0, 300);
        TPhysics::Update();
        EXPECT_NEAR(touching->posY, -5, 1e-3);
        EXPECT_NEAR(on->posY, 300, 1e-3);
        EXPECT_EQ(TColEvent::Seek(on, line), nullptr);
    }
}

// The rope of the game's scale: six masses of radius 5 joined in a row, dropped onto a line. At
// more than 10 units a step (twice the radius) it falls through the line; swept, it lands on it.
TEST_F(SweptZonesTest, ADroppedRopeLandsOnTheLine) {
    for (const float drop : {200.0f, 400.0f}) {
        for (const Way way : kWays) {
            for (const bool swept : {false, true}) {
                SCOPED_TRACE(std::string(Name(way)) + (swept ? ", swept" : ", not swept") + ", drop " +
                             std::to_string(drop));
                TPhysics::Create(800, 600, 0.25f, 0, 2);
                if (way == Way::Open) AddHook(colHookId, &PassHook);
                if (way == Way::Reordered) TPhysics::UseReorderedStep(1);
                TPhysics::SetSweptZones(swept);
                const float lineY = 500;
                auto line = TZone::Create({0, lineY, 800, lineY + 10}, TZone::LINE, 0.2f, 2, 6);
                std::vector<MassPtr> rope;
                std::vector<ConstraintPtr> links;
                for (int k = 0; k < 6; ++k) {
                    rope.push_back(TMass::Create(300 + 10.0f * k, lineY - drop, 1, 5, 0.2f, 1));
                    if (k > 0) {
                        links.push_back(TConstraint::Create(rope[k - 1], rope[k], 10, 1));
                        links.back()->AddRef();
                    }
                }
                float fastest = 0;
                for (int step = 0; step < 200; ++step) {
                    TPhysics::Update();
                    fastest = std::max(fastest, rope[0]->GetVY());
                }
                // Under the line: below it where the mass is (the line falls 10 over 800).
                int below = 0;
                for (const MassPtr& m : rope) below += m->posY > lineY + m->posX / 80;
                if (swept) {
                    EXPECT_EQ(below, 0);
                } else if (drop == 400) {
                    EXPECT_GT(fastest, 10);
                    EXPECT_GT(below, 0) << "the rope falls through without the setting";
                }
                RemoveHook(colHookId, &PassHook);
            }
        }
    }
}

uint64_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// With the setting on, the ordered step gives the same bits whether it keeps its answers or
// checks everything after every contact: positions and records, step by step.
TEST_F(SweptZonesTest, TheOrderedStepsAgreeBitForBit) {
    std::vector<std::vector<uint64_t>> runs;
    for (const Way way : {Way::Guarded, Way::Open}) {
        MakeWorld(way, 0.2f);
        TPhysics::SetBounds(0, 0, 1000, 1000);
        TPhysics::SetGridSize(64);
        TPhysics::SetSweptZones(1);
        std::vector<ZonePtr> zones = {
            TZone::Create({100, 400, 900, 450}, TZone::LINE, 0.3f, 2, 6),
            TZone::Create({100, 600, 500, 650, 900, 600}, TZone::LINE, 0.1f, 2, 6),
            TZone::Create({300, 800, 700, 800, 700, 830, 300, 830}, TZone::FILL, 0.2f, 2, 6),
            TZone::Create({150, 150, 250, 150, 250, 250, 150, 250}, TZone::LOOP, 0.2f, 2, 6),
        };
        std::vector<MassPtr> masses;
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int k = 0; k < 80; ++k) {
            auto m = Active(100 + 800 * next(), 50 + 300 * next(), 3 + 4 * next(), -1);
            m->SetVelocity(60 * next() - 30, 80 * next());
            masses.push_back(m);
        }
        std::vector<uint64_t> seen;
        for (int step = 0; step < 120; ++step) {
            TPhysics::Update();
            seen.push_back(scenes::PositionHash());
            for (auto e = TColEvent::Poll(); e; e = TColEvent::Poll()) {
                seen.push_back(static_cast<uint64_t>(e->GetID()));
                seen.push_back(Bits(e->GetX()) << 32 | Bits(e->GetY()));
                seen.push_back(Bits(e->GetForce()));
            }
        }
        runs.push_back(std::move(seen));
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    EXPECT_TRUE(runs[0] == runs[1]);
}

}  // namespace
}  // namespace kinemo
