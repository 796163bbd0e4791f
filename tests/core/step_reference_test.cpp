// The step against the reference step kept in the test tree: one mixed scene run twice from the
// same start, once through each, must give the same positions after every step and the same
// events in the same order, bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "physics/kinemo.h"
#include "physics/core/detail/library_state.h"
#include "tests/core/reference_step.h"

namespace kinemo {
namespace {

constexpr int kSteps = 2000;

// The mixed scene has elements of classes of their own and a zone with its own response, so its
// steps always run on the masses themselves. The plain one has only the library's own classes
// and hooks in one stretch: outside it no outside code can reach the step, which then keeps its
// answers between steps.
enum class Variant { kMixed, kPlain };
constexpr int kPlainSteps = 1200;

struct EventRecord {
    int32_t kind, first, second;  // scene indices; -1 none, -2 the world, -3 not of the scene
    uint32_t x, y, force;
    bool operator==(const EventRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EventRecord& e) {
    return out << std::setprecision(9) << "{kind " << e.kind << ", " << e.first << " / " << e.second << ", x " << std::bit_cast<float>(e.x)
               << ", y " << std::bit_cast<float>(e.y) << ", force " << std::bit_cast<float>(e.force) << "}";
}

// What one step left: every mass's position and previous position, the events the hooks saw in
// the order they were emitted, and the queue of recorded events after the step.
struct StepTrace {
    std::vector<uint32_t> positions;
    std::vector<EventRecord> emitted;
    std::vector<EventRecord> queued;
    std::vector<EventRecord> kept;  // events held since the step before, as they read now
};

// A rope: pulls its masses together when stretched, never pushes them apart.
class TRope : public TConstraint {
  public:
    int Satisfy() override { return GetLength() > restLength ? TConstraint::Satisfy() : 0; }
};

// A disc of a class of its own that counts its contacts and then collides the plain way.
class TCountingMass : public TMass {
  public:
    int Collide(TMass& other) override {
        ++contacts;
        return TMass::Collide(other);
    }
    int contacts = 0;
};

// Throws the mass twice as far as it went in.
int OvershootResponse(TZone&, TMass& mass, float nx, float ny, float depth) {
    mass.posX += nx * depth * 2;
    mass.posY += ny * depth * 2;
    return 0;
}

// Discs of many sizes, weights and groups (group 0 and frozen ones among them), chains of varied
// stiffness, zones of every style and group, all disturbed between steps; hooks that free masses,
// constraints and zones and create masses and zones in the middle of the step; the grid, the
// zones' broad phase, the hooks and the event mode switched on and off in phases.
class MixedScene {
  public:
    MixedScene(int (*step)(), Variant variant) : step(step), plain(variant == Variant::kPlain) {}

    std::vector<StepTrace> Run() {
        // A clean start: no events left from before, the default mode and broad phase; creating
        // the world empties the registries (the caller restores the automatic group counter).
        seed = 12345;
        TColEvent::Flush();
        TColEvent::SetMode(TColEvent::MODE_UPDATE);
        zoneBroadPhase.enabled = 1;
        Build();
        running = this;
        for (int n = 0, steps = plain ? kPlainSteps : kSteps; n < steps; ++n) {
            Phase(n);
            Disturb(n);
            trace.emplace_back();
            step();
            Record(trace.back());
        }
        RemoveHook(colHookId, &Hook);
        running = nullptr;
        zoneBroadPhase.enabled = 1;
        TColEvent::SetMode(TColEvent::MODE_UPDATE);
        TColEvent::Flush();
        TPhysics::Free();
        return std::move(trace);
    }

  private:
    float Random(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    MassPtr AddMass(float x, float y, float weight, float radius, float friction, int32_t group) {
        return Activate(TMass::Create(x, y, weight, radius, friction, group));
    }

    MassPtr AddCountingMass(float x, float y, float radius, int32_t group) {
        auto m = plain ? std::make_shared<TMass>() : std::make_shared<TCountingMass>();
        m->Position(x, y);
        m->mass = 1;
        m->radius = radius;
        m->friction = 0.4f;
        m->SetColGroup(group);
        return Activate(m);
    }

    MassPtr Activate(MassPtr m) {
        masses.push_back(std::move(m));
        masses.back()->AddRef();
        index[masses.back().get()] = static_cast<int32_t>(masses.size()) - 1;
        return masses.back();
    }

    ZonePtr AddZone(std::vector<float> xy, int32_t style, int32_t group) {
        zones.push_back(
            TZone::Create(std::move(xy), style, Random(0, 0.6f), group, static_cast<int32_t>(Random(1, 5))));
        index[zones.back().get()] = 1000 + static_cast<int32_t>(zones.size()) - 1;
        return zones.back();
    }

    void AddLink(const MassPtr& a, const MassPtr& b, float stiffness) {
        links.push_back(TConstraint::Create(a, b, 0, stiffness));
        links.back()->AddRef();
    }

    void AddRope(const MassPtr& a, const MassPtr& b, float length) {
        auto rope = plain ? std::make_shared<TConstraint>() : std::make_shared<TRope>();
        rope->m = {a, b};
        rope->restLength = length;
        rope->stiffness = 0.8f;
        links.push_back(rope);
        rope->AddRef();
    }

    std::vector<float> Ring(float cx, float cy, float radius, int n) {
        std::vector<float> xy;
        for (int k = 0; k < n; ++k) {
            const float a = static_cast<float>(k) * 6.2831853f / static_cast<float>(n);
            xy.insert(xy.end(), {cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        return xy;
    }

    void Build() {
        TPhysics::Create(640, 480, 0.08f, 0, 2);
        TPhysics::SetGridSize(16);
        // The HOLE keeps most masses off the walls; group 3 passes through it and meets the bounds.
        AddZone({20, 20, 620, 20, 620, 460, 20, 460}, TZone::HOLE, 3);
        for (int k = 0; k < 3; ++k)
            AddZone(Ring(Random(100, 540), Random(150, 380), Random(25, 50), 7), TZone::LOOP, 2);
        for (int k = 0; k < 4; ++k)
            AddZone(Ring(Random(100, 540), Random(150, 400), Random(15, 35), 5), TZone::FILL, 2);
        AddZone(Ring(320, 260, 60, 6), 9, 2);             // a style without meaning: never collides
        AddZone(Ring(160, 340, 30, 6), TZone::FILL, 0);   // group 0: never collides
        AddZone(Ring(480, 340, 30, 6), TZone::FILL, 1);   // the group of most discs
        const ZonePtr overshooting = AddZone(Ring(320, 160, 25, 7), TZone::FILL, -1);
        if (!plain) overshooting->OverrideCollision(&OvershootResponse);
        for (int k = 0; k < 16; ++k) {
            std::vector<float> xy;
            float x = Random(30, 540), y = Random(100, 450);
            for (int v = static_cast<int>(Random(2, 7)); v > 0; --v) {
                xy.insert(xy.end(), {x, y});
                x += Random(15, 60);
                y += Random(-25, 25);
            }
            AddZone(std::move(xy), TZone::LINE, k % 4 == 0 ? 3 : 2);
        }

        for (int k = 0; k < 70; ++k) {
            const int32_t groups[] = {-1, 3, 1, 1, 1, 0};
            // Two weightless discs: a pair of them has no weight ratio and shares corrections.
            AddMass(Random(40, 600), Random(40, 300), k < 2 ? 0.0f : Random(0.5f, 3), Random(2, 8), Random(0, 0.8f),
                    groups[k % 6])
                ->SetVelocity(Random(-3, 3), Random(-3, 3));
        }
        for (int k = 10; k < 13; ++k) masses[static_cast<size_t>(k)]->Freeze();
        // Chains of varied stiffness, two hanging from a frozen end, each a group of its own.
        const float stiffness[] = {1, 0.5f, 0.2f, 0.05f};
        for (int c = 0; c < 4; ++c) {
            const float x = 100 + 120 * static_cast<float>(c), y = 60;
            const size_t first = masses.size();
            for (int k = 0; k < 8; ++k) AddMass(x + 9 * static_cast<float>(k), y, 1, 3, 0.3f, 10 + c);
            if (c % 2 == 0) masses[first]->Freeze();
            for (size_t k = first; k + 1 < masses.size(); ++k) AddLink(masses[k], masses[k + 1], stiffness[c]);
        }
        // A small cloth hung by its top corners: each of its masses is held by up to four links.
        const size_t cloth = masses.size();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                AddMass(560 + 8 * static_cast<float>(x), 120 + 8 * static_cast<float>(y), 1, 3, 0.3f, 14);
        masses[cloth]->Freeze();
        masses[cloth + 3]->Freeze();
        for (size_t k = 0; k < 16; ++k) {
            if (k % 4 != 3) AddLink(masses[cloth + k], masses[cloth + k + 1], 0.8f);
            if (k < 12) AddLink(masses[cloth + k], masses[cloth + k + 4], 0.8f);
        }
        // Links between discs, one to a frozen disc, and one between two frozen discs (never acts).
        AddLink(masses[20], masses[21], 0.3f);
        AddLink(masses[22], masses[10], 0.6f);
        AddLink(masses[11], masses[12], 1);
        // Constraints and masses of classes of their own among the plain ones.
        AddRope(masses[30], masses[31], 40);
        AddRope(masses[32], masses[40], 25);
        for (int k = 0; k < 6; ++k)
            AddCountingMass(Random(60, 580), Random(40, 200), Random(3, 7), k % 2 == 0 ? 1 : -1)
                ->SetVelocity(Random(-2, 2), Random(-2, 2));
    }

    void Phase(int n) {
        if (plain) {
            // Hooks in one stretch only; later a chain's mass lets go of its slot for a while,
            // so that its constraints hold a mass the step does not integrate.
            if (n == 400) AddHook(colHookId, &Hook);
            if (n == 550) RemoveHook(colHookId, &Hook);
            if (n == 700 && masses[75]->refCounter == 1) {
                masses[75]->SubRef();
                letGo = masses[75];
            }
            if (n == 760 && letGo) letGo->AddRef();
        } else {
            // Hooks on, except for a stretch in which contacts go the way taken without any hook.
            if (n == 0 || n == 1300) AddHook(colHookId, &Hook);
            if (n == 800) RemoveHook(colHookId, &Hook);
        }
        TPhysics::UseShiftedGrid((n / 200) % 2 == 0);
        zoneBroadPhase.enabled = n < 1750;
        int32_t mode = TColEvent::MODE_UPDATE;
        if ((n >= 500 && n < 650) || (n >= 1100 && n < 1250)) mode = TColEvent::MODE_REPLACE;
        if (n >= 1600 && n < 1700) mode = TColEvent::MODE_DISCARD;
        TColEvent::SetMode(mode);
    }

    // Between steps: zones moved, turned, scaled, edited, switched off and on, restyled; masses
    // kicked now and then.
    void Disturb(int n) {
        TZone& z = *zones[static_cast<size_t>(n) % zones.size()];
        switch (n % 8) {
            case 0:
                z.Move(Random(-6, 6), Random(-6, 6));
                break;
            case 1:
                z.Turn(Random(-8, 8));
                break;
            case 2:
                z.SetScale(Random(0.9f, 1.1f), Random(0.9f, 1.1f));
                break;
            case 3:
                z.VertPosition(0, z.VertGetX(0) + Random(-8, 8), z.VertGetY(0) + Random(-8, 8));
                break;
            case 4:
                if (z.aIndex < 0 || Random(0, 1) < 0.3f) z.aIndex >= 0 ? z.DeActivate() : z.Activate();
                break;
            case 5:
                if (z.style != TZone::HOLE) {
                    const int32_t styles[] = {TZone::LINE, TZone::LOOP, TZone::FILL, 9};
                    z.SetStyle(styles[static_cast<size_t>(Random(0, 3.99f))]);
                    z.CalcQuadTree(2);
                }
                break;
            case 6:
                z.Rotate(Random(-30, 30));
                break;
            default:
                break;
        }
        if (n % 100 == 99)
            for (auto& m : masses) m->AddVelocity(Random(-2, 2), Random(-5, 0));
    }

    int32_t Index(const TObject* object) const {
        if (!object) return -1;
        if (object == currentWorld.get()) return -2;
        const auto it = index.find(object);
        return it == index.end() ? -3 : it->second;
    }

    EventRecord Describe(const TColEvent& e) const {
        return {e.id, Index(e.obj1.get()), Index(e.obj2.get()), std::bit_cast<uint32_t>(e.x),
                std::bit_cast<uint32_t>(e.y), std::bit_cast<uint32_t>(e.force)};
    }

    void Record(StepTrace& t) {
        // Events held from the step before must read as they did in the reference's run: a
        // record that the library reused while someone held it would not.
        for (const ColEventPtr& e : kept) t.kept.push_back(Describe(*e));
        kept.clear();
        for (const auto& m : masses)
            t.positions.insert(t.positions.end(),
                               {std::bit_cast<uint32_t>(m->posX), std::bit_cast<uint32_t>(m->posY),
                                std::bit_cast<uint32_t>(m->oldPosX), std::bit_cast<uint32_t>(m->oldPosY)});
        while (ColEventPtr e = TColEvent::Poll()) {
            t.queued.push_back(Describe(*e));
            if (t.queued.size() % 5 == 0) kept.push_back(e);
        }
    }

    // Records the event, then changes the world in the middle of the step: frees the partner
    // mass, the next constraint or the zone hit, creates a mass (and now and then a line under
    // it) at the contact, and drops some events before they are recorded.
    static ObjectPtr Hook(int, const ObjectPtr& data, const ObjectPtr&) {
        MixedScene& s = *running;
        const auto* e = dynamic_cast<const TColEvent*>(data.get());
        if (!e) return data;
        s.trace.back().emitted.push_back(s.Describe(*e));
        const int count = ++s.events;
        if (count % 13 == 0) s.kept.push_back(std::static_pointer_cast<TColEvent>(data));
        if (e->id == TColEvent::MASS_MASS && count % 37 == 0) {
            auto partner = std::dynamic_pointer_cast<TMass>(e->obj2);
            if (partner && partner->refCounter == 1) partner->SubRef();
        }
        if (count % 53 == 0 && !s.links.empty()) {
            TConstraint& c = *s.links[static_cast<size_t>(count / 53) % s.links.size()];
            if (c.refCounter > 0) c.SubRef();
        }
        if (e->id == TColEvent::MASS_ZONE && count % 23 == 0) {
            if (auto* zone = dynamic_cast<TZone*>(e->obj2.get())) zone->Free();
        }
        if ((e->id == TColEvent::MASS_ZONE || e->id == TColEvent::MASS_BOUNDS) && count % 31 == 0 &&
            s.created < 40) {
            ++s.created;
            const float x = e->x, y = e->y;
            s.AddMass(x, y - 12, 1, 3, 0.2f, 1);
            if (s.created % 3 == 0) s.AddZone({x - 25, y + 6, x + 25, y + 10}, TZone::LINE, 2);
        }
        return count % 7 == 0 ? nullptr : data;
    }

    int (*step)();
    bool plain;
    MassPtr letGo;
    uint32_t seed = 0;
    std::vector<MassPtr> masses;
    std::vector<ZonePtr> zones;
    std::vector<ConstraintPtr> links;
    std::unordered_map<const TObject*, int32_t> index;
    std::vector<StepTrace> trace;
    std::vector<ColEventPtr> kept;
    int events = 0;
    int created = 0;
    static inline MixedScene* running = nullptr;
};

// Where two traces first part, in words; empty when they agree.
std::string FirstDifference(const std::vector<StepTrace>& expected, const std::vector<StepTrace>& actual) {
    std::ostringstream out;
    out << std::setprecision(9);
    for (size_t n = 0; n < expected.size() && n < actual.size(); ++n) {
        const StepTrace &e = expected[n], &a = actual[n];
        if (e.positions != a.positions) {
            size_t k = 0;
            while (k < e.positions.size() && k < a.positions.size() && e.positions[k] == a.positions[k]) ++k;
            const char* fields[] = {"posX", "posY", "oldPosX", "oldPosY"};
            out << "step " << n << ": mass " << k / 4 << " " << fields[k % 4];
            if (k < e.positions.size() && k < a.positions.size())
                out << " is " << std::bit_cast<float>(a.positions[k]) << ", reference "
                    << std::bit_cast<float>(e.positions[k]);
            return out.str();
        }
        const auto events = [&out, n](const std::vector<EventRecord>& le, const std::vector<EventRecord>& la,
                                      const char* name) {
            size_t k = 0;
            while (k < le.size() && k < la.size() && le[k] == la[k]) ++k;
            out << "step " << n << ": " << name << " event " << k << " is ";
            if (k < la.size()) {
                out << la[k];
            } else {
                out << "missing";
            }
            out << ", reference ";
            if (k < le.size()) {
                out << le[k];
            } else {
                out << "none";
            }
            return out.str();
        };
        if (e.emitted != a.emitted) return events(e.emitted, a.emitted, "emitted");
        if (e.queued != a.queued) return events(e.queued, a.queued, "queued");
        if (e.kept != a.kept) return events(e.kept, a.kept, "kept");
    }
    if (expected.size() != actual.size()) out << "steps: " << actual.size() << ", reference " << expected.size();
    return out.str();
}

TEST(StepReference, TheStepGivesTheReferenceResultsBitForBit) {
    // Fresh automatic groups for both runs alike.
    const int32_t groups = nextUniqueGroup;
    const std::vector<StepTrace> reference = MixedScene(&kinemo::testing::ReferenceUpdate, Variant::kMixed).Run();
    nextUniqueGroup = groups;
    const std::vector<StepTrace> actual = MixedScene(&TPhysics::Update, Variant::kMixed).Run();

    EXPECT_EQ(FirstDifference(reference, actual), "");
    // The scene does what it is for: contacts of every kind, through the hooks and without.
    size_t kinds[4] = {}, queued = 0;
    for (const StepTrace& t : reference) {
        for (const EventRecord& e : t.emitted)
            if (e.kind >= 1 && e.kind <= 3) ++kinds[e.kind];
        queued += t.queued.size();
    }
    EXPECT_GT(kinds[TColEvent::MASS_MASS], 1000u);
    EXPECT_GT(kinds[TColEvent::MASS_ZONE], 1000u);
    EXPECT_GT(kinds[TColEvent::MASS_BOUNDS], 1000u);
    EXPECT_GT(queued, 10000u);
}

TEST(StepReference, TheGuardedStepGivesTheReferenceResultsBitForBit) {
    const int32_t groups = nextUniqueGroup;
    const std::vector<StepTrace> reference = MixedScene(&kinemo::testing::ReferenceUpdate, Variant::kPlain).Run();
    nextUniqueGroup = groups;
    const uint64_t guardedStepsBefore = detail::State().step.guardedSteps;
    const std::vector<StepTrace> actual = MixedScene(&TPhysics::Update, Variant::kPlain).Run();
    const uint64_t guarded = detail::State().step.guardedSteps - guardedStepsBefore;

    EXPECT_EQ(FirstDifference(reference, actual), "");
    // The steps with hooks checked everything as they went; all others were guarded.
    EXPECT_EQ(guarded, static_cast<uint64_t>(kPlainSteps - 150));
    size_t kinds[4] = {};
    for (const StepTrace& t : reference)
        for (const EventRecord& e : t.queued)
            if (e.kind >= 1 && e.kind <= 3) ++kinds[e.kind];
    EXPECT_GT(kinds[TColEvent::MASS_MASS], 1000u);
    EXPECT_GT(kinds[TColEvent::MASS_ZONE], 1000u);
    EXPECT_GT(kinds[TColEvent::MASS_BOUNDS], 1000u);
}

}  // namespace
}  // namespace kinemo
