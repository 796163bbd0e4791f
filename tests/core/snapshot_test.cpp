// Snapshots: a busy world taken, run on, restored and run again gives the same bits in every way a
// step can run; through memory, a file and a world built anew; the grid's lists and the event
// queue come back as they were; a world of another structure is refused and left alone; a bad
// file is refused whole.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "platform/hooks.h"
#include "tests/support/scenes.h"
#include "tests/support/temp_dir.h"

namespace kinemo {
namespace {

ObjectPtr PassHook(int, const ObjectPtr& data, const ObjectPtr&) { return data; }

// Chains over slanted lines, a rain of discs among them, a loop zone and the sled body with its
// rigs, run until everything is in motion and contacts are pending.
scenes::Scene BusyScene() {
    scenes::Scene scene = scenes::ChainsOnLines(6, 10);
    TPhysics::SetBounds(0, 0, 400, 400);
    TPhysics::SetGridSize(40);
    for (int k = 0; k < 150; ++k) {
        MassPtr m = TMass::Create(20.0f + static_cast<float>(k % 30) * 12, 20.0f + static_cast<float>(k / 30) * 12, 1,
                                  3, 0.3f, -1);
        m->AddRef();
        scene.masses.push_back(m);
    }
    ZonePtr loop = TZone::Create({250, 300, 350, 300, 350, 380, 250, 380}, 1, 0.5f, -1, 4);
    EXPECT_NE(loop, nullptr);
    scene.zones.push_back(loop);
    std::shared_ptr<TAdvBody> sled = TAdvBody::Load(std::string("embedded::media/sled.kmb"), 1);
    EXPECT_NE(sled, nullptr);
    if (sled) sled->Position(300, 100);
    for (int n = 0; n < 60; ++n) TPhysics::Update();
    return scene;
}

struct Event {
    int32_t kind, mass, partner;
    uint32_t x, y, force;
    bool operator==(const Event&) const = default;
};

int32_t SlotOf(const TObject* object) {
    if (const auto* m = dynamic_cast<const TMass*>(object)) return m->aIndex;
    if (const auto* z = dynamic_cast<const TZone*>(object)) return 100000 + z->aIndex;
    return object ? -2 : -1;
}

// What Poll hands out from here on, by slots and bits.
std::vector<Event> PollAll() {
    std::vector<Event> events;
    for (ColEventPtr e = TColEvent::Poll(); e; e = TColEvent::Poll())
        events.push_back({e->id, SlotOf(e->obj1.get()), SlotOf(e->obj2.get()), std::bit_cast<uint32_t>(e->x),
                          std::bit_cast<uint32_t>(e->y), std::bit_cast<uint32_t>(e->force)});
    return events;
}

// The position hash after each of n steps.
std::vector<uint64_t> RunSteps(int n) {
    std::vector<uint64_t> hashes;
    for (int k = 0; k < n; ++k) {
        TPhysics::Update();
        hashes.push_back(scenes::PositionHash());
    }
    return hashes;
}

// Every list of the grid by slots, and every mass's cell numbers.
std::vector<int32_t> Lists() {
    std::vector<int32_t> out;
    TPhysics& w = *currentWorld;
    for (size_t c = 0; c < w.shiftgrid.size(); ++c) {
        if (!w.shiftgrid[c].head) continue;
        out.push_back(static_cast<int32_t>(c));
        for (const TMass* m = w.shiftgrid[c].head; m; m = m->internal.gridNext) out.push_back(m->aIndex);
        out.push_back(-1);
    }
    for (int32_t k = 0; k < massRegistry.Limit(); ++k) {
        if (const TMass* m = massRegistry.At(k)) {
            out.push_back(m->gridx);
            out.push_back(m->gridy);
        }
    }
    return out;
}

struct StepWay {
    const char* name;
    int32_t reorder, threads;
    bool hook;
};

class SnapshotTest : public ::testing::TestWithParam<StepWay> {
protected:
    void SetUp() override { detail::ResetLibrary(); }
    void TearDown() override {
        RemoveHook(colHookId, &PassHook);
        TPhysics::Free();
        detail::ResetLibrary();
    }
    void Configure() {
        TPhysics::UseReorderedStep(GetParam().reorder);
        TPhysics::SetThreadCount(GetParam().threads);
        if (GetParam().hook) AddHook(colHookId, &PassHook);
    }
};

TEST_P(SnapshotTest, StepsAfterRestoreGiveTheSameBits) {
    scenes::Scene scene = BusyScene();
    Configure();
    RunSteps(5);
    TColEvent::Poll();  // one event taken: the queue's head and current event are part of the state
    const TSnapshot snapshot = TPhysics::Snapshot();
    ASSERT_FALSE(snapshot.IsEmpty());
    const ColEventPtr current = TColEvent::GetCurrent();
    const std::vector<int32_t> lists = Lists();
    const std::vector<Event> pending = PollAll();
    ASSERT_FALSE(pending.empty());
    const std::vector<uint64_t> first = RunSteps(500);

    ASSERT_EQ(TPhysics::Restore(snapshot), 0) << TPhysics::RestoreRefusal(snapshot);
    EXPECT_EQ(Lists(), lists);
    ASSERT_NE(TColEvent::GetCurrent(), nullptr);
    EXPECT_EQ(SlotOf(TColEvent::GetCurrent()->obj1.get()), SlotOf(current->obj1.get()));
    EXPECT_EQ(PollAll(), pending);
    EXPECT_EQ(RunSteps(500), first);

    // Restoring again, through the file layout in memory.
    auto bytes = std::make_shared<TMemoryStream>();
    ASSERT_EQ(snapshot.Write(bytes), 0);
    TSnapshot read;
    bytes->Seek(0);
    ASSERT_EQ(read.Read(bytes), 0);
    ASSERT_EQ(TPhysics::Restore(read), 0) << TPhysics::RestoreRefusal(read);
    EXPECT_EQ(Lists(), lists);
    EXPECT_EQ(PollAll(), pending);
    EXPECT_EQ(RunSteps(500), first);
}

// A world built anew the same way (in another program, say) takes the snapshot file of the
// first and goes on as the first did: nothing the steps keep outside the snapshot matters.
TEST_P(SnapshotTest, AWorldBuiltAnewGoesOnFromTheFile) {
    testing::TempDir dir;
    std::vector<uint64_t> first;
    {
        scenes::Scene scene = BusyScene();
        Configure();
        RunSteps(30);
        ASSERT_EQ(TPhysics::Snapshot().Save(dir.File("busy")), 0);
        first = RunSteps(300);
        RemoveHook(colHookId, &PassHook);
        TPhysics::Free();
    }
    detail::ResetLibrary();
    scenes::Scene scene = BusyScene();
    Configure();
    RunSteps(7);  // somewhere else entirely
    TSnapshot snapshot;
    ASSERT_EQ(snapshot.Load(dir.File("busy.kms")), 0);
    ASSERT_EQ(TPhysics::Restore(snapshot), 0) << TPhysics::RestoreRefusal(snapshot);
    EXPECT_EQ(RunSteps(300), first);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfStepping, SnapshotTest,
                         ::testing::Values(StepWay{"guarded", 0, 1, false}, StepWay{"open", 0, 1, true},
                                           StepWay{"reordered", 1, 1, false},
                                           StepWay{"reordered_two_threads", 1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class SnapshotRulesTest : public ::testing::Test {
protected:
    void SetUp() override { detail::ResetLibrary(); }
    void TearDown() override {
        TPhysics::Free();
        detail::ResetLibrary();
    }
};

// Lists a program ordered by hand, and a mass listed apart from its position, come back as they
// were.
TEST_F(SnapshotRulesTest, HandOrderedListsComeBack) {
    scenes::Scene scene = scenes::DiscRain(300, true);
    for (int n = 0; n < 40; ++n) TPhysics::Update();
    scene.masses[5]->posX += 40;  // listed where it was
    for (const int k : {200, 3, 150, 7}) scene.masses[static_cast<size_t>(k)]->AddToGrid();
    scene.masses[9]->RemoveFromGrid();
    const std::vector<int32_t> lists = Lists();
    const uint64_t positions = scenes::PositionHash();
    const TSnapshot snapshot = TPhysics::Snapshot();
    for (int n = 0; n < 20; ++n) TPhysics::Update();
    ASSERT_EQ(TPhysics::Restore(snapshot), 0);
    EXPECT_EQ(Lists(), lists);
    EXPECT_EQ(scenes::PositionHash(), positions);
}

// After a plain step a snapshot holds the positions, and names only the masses listed apart from
// the cell of their position.
TEST_F(SnapshotRulesTest, SettledWorldTakesSixteenBytesPerMass) {
    scenes::Scene scene = scenes::DiscRain(2000, true);
    TColEvent::SetMode(TColEvent::MODE_DISCARD);
    for (int n = 0; n < 300; ++n) TPhysics::Update();
    const TSnapshot snapshot = TPhysics::Snapshot();
    TColEvent::SetMode(TColEvent::MODE_UPDATE);
    // The last iteration binned each mass before its last contacts moved it: a few are listed in
    // a cell next to the one of their position.
    size_t apart = 0;
    TPhysics& w = *currentWorld;
    for (const MassPtr& m : scene.masses) {
        int32_t gx, gy;
        detail::GridCellOf(w, w.gridsize, m->posX, m->posY, gx, gy);
        apart += m->gridlink != &w.Cell(gx, gy) ? 1 : 0;
    }
    EXPECT_LT(apart, 2000u / 5);
    EXPECT_LE(snapshot.ByteSize(), 16u * 2000 + 16u * apart + sizeof(TSnapshot));
}

int PlainResponse(TZone&, TMass&, float, float, float) { return 0; }

TEST_F(SnapshotRulesTest, AWorldOfAnotherStructureIsRefusedAndLeftAlone) {
    struct Change {
        const char* name;
        void (*apply)(scenes::Scene&);
    };
    const Change changes[] = {
        {"a mass added", [](scenes::Scene& s) { TMass::Create(1, 1, 1, 1, 0, -1)->AddRef(); (void)s; }},
        {"a mass removed",
         [](scenes::Scene& s) {
             while (s.masses[3]->refCounter > 0) s.masses[3]->SubRef();
         }},
        {"a constraint removed", [](scenes::Scene& s) { s.constraints[2]->SubRef(); }},
        {"a zone removed", [](scenes::Scene& s) { s.zones[0]->DeActivate(); }},
        {"a constraint joined otherwise", [](scenes::Scene& s) { s.constraints[2]->m[1] = s.masses[30]; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        scenes::Scene scene = scenes::ChainsOnLines(3, 12);
        for (int n = 0; n < 10; ++n) TPhysics::Update();
        const TSnapshot snapshot = TPhysics::Snapshot();
        change.apply(scene);
        const uint64_t positions = scenes::PositionHash();
        EXPECT_EQ(TPhysics::Restore(snapshot), -1);
        EXPECT_NE(TPhysics::RestoreRefusal(snapshot), "");
        EXPECT_EQ(scenes::PositionHash(), positions);
        TPhysics::Free();
    }
    // A zone's own response changes nothing the snapshot names.
    scenes::Scene scene = scenes::ChainsOnLines(3, 12);
    const TSnapshot snapshot = TPhysics::Snapshot();
    scene.zones[0]->OverrideCollision(&PlainResponse);
    EXPECT_EQ(TPhysics::RestoreRefusal(snapshot), "");
}

int32_t restoreInHook = 0;
ObjectPtr RestoringHook(int, const ObjectPtr& data, const ObjectPtr&) {
    restoreInHook = TPhysics::Restore(TPhysics::Snapshot());
    return data;
}

TEST_F(SnapshotRulesTest, NothingIsTakenOrRestoredWithoutAWorldOrInsideAStep) {
    EXPECT_TRUE(TPhysics::Snapshot().IsEmpty());
    EXPECT_EQ(TPhysics::Restore(TSnapshot()), -1);
    EXPECT_EQ(TPhysics::RestoreRefusal(TSnapshot()), "the snapshot holds no world");
    scenes::Scene scene = scenes::ChainsOnLines(2, 8);
    EXPECT_EQ(TPhysics::Restore(TSnapshot()), -1);
    const TSnapshot snapshot = TPhysics::Snapshot();
    TPhysics::Free();
    EXPECT_EQ(TPhysics::Restore(snapshot), -1);
    EXPECT_NE(TPhysics::RestoreRefusal(snapshot), "");

    scenes::Scene again = scenes::ChainsOnLines(2, 8);
    restoreInHook = 0;
    AddHook(colHookId, &RestoringHook);
    for (int n = 0; n < 40 && restoreInHook == 0; ++n) TPhysics::Update();
    RemoveHook(colHookId, &RestoringHook);
    EXPECT_EQ(restoreInHook, -1);
}

// Every cut of a good file, and files that claim what cannot be, are refused and leave the
// snapshot read into as it was.
TEST_F(SnapshotRulesTest, BadFilesAreRefusedWhole) {
    scenes::Scene scene = scenes::ChainsOnLines(2, 8);
    for (int n = 0; n < 20; ++n) TPhysics::Update();
    auto stream = std::make_shared<TMemoryStream>();
    ASSERT_EQ(TPhysics::Snapshot().Write(stream), 0);
    const std::vector<uint8_t> good = stream->Bytes();

    TSnapshot kept = TPhysics::Snapshot();
    const TWorldStructure structure = kept.Structure();
    for (size_t cut = 0; cut < good.size(); ++cut) {
        auto shorter = std::make_shared<TMemoryStream>(std::vector<uint8_t>(good.begin(), good.begin() + cut));
        ASSERT_EQ(kept.Read(shorter), -1) << cut;
    }
    struct Damage {
        const char* name;
        size_t at;
        int32_t value;
    };
    const Damage damages[] = {
        {"magic", 0, 0x41414141},      {"version", 8, 2},           {"negative mass slots", 12, -1},
        {"more masses than slots", 16, 1 << 20}, {"slots beyond reason", 12, 1 << 30},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bad = good;
        for (int b = 0; b < 4; ++b) bad[d.at + static_cast<size_t>(b)] = static_cast<uint8_t>(d.value >> (8 * b));
        EXPECT_EQ(kept.Read(std::make_shared<TMemoryStream>(bad)), -1);
    }
    EXPECT_EQ(kept.Structure(), structure);
    EXPECT_EQ(kept.Read(nullptr), -1);
    EXPECT_EQ(kept.Load("/nonexistent/folder/x.kms"), -1);
    EXPECT_EQ(TSnapshot().Save(testing::TempDir().File("empty")), -1);
}

// An event whose partner is a program's own object holds it in memory; a file cannot name it.
TEST_F(SnapshotRulesTest, EventsOfOwnObjectsStayInMemory) {
    scenes::Scene scene = scenes::ChainsOnLines(2, 8);
    auto partner = std::make_shared<TObject>();
    TColEvent::Post(TColEvent::Create(scene.masses[0], partner, 1, 2, 3), TColEvent::MODE_UPDATE);
    const TSnapshot snapshot = TPhysics::Snapshot();
    EXPECT_EQ(snapshot.Write(std::make_shared<TMemoryStream>()), -1);
    TColEvent::Flush();
    ASSERT_EQ(TPhysics::Restore(snapshot), 0);
    const ColEventPtr e = TColEvent::Poll();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->obj2, partner);
    EXPECT_EQ(e->force, 3);
}

}  // namespace
}  // namespace kinemo
