#include <gtest/gtest.h>

#include <algorithm>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

namespace kinemo {
namespace {

ObjectPtr PassEventOn(int, const ObjectPtr& data, const ObjectPtr&) { return data; }

class ColEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        detail::ResetLibrary();
        TPhysics::Create(800, 600, 0.1f, 0, 2);
    }
    void TearDown() override {
        RemoveHook(colHookId, &Drop);
        RemoveHook(colHookId, &Swap);
        RemoveHook(colHookId, &Count);
        TColEvent::SetMode(TColEvent::MODE_UPDATE);
    }
    static ObjectPtr Drop(int, const ObjectPtr&, const ObjectPtr&) { return nullptr; }
    static ObjectPtr Swap(int, const ObjectPtr& data, const ObjectPtr&) {
        auto e = std::static_pointer_cast<TColEvent>(data);
        return TColEvent::Create(e->obj1, e->obj2, 99, 99, 42);
    }
    static inline int seen = 0;
    static ObjectPtr Count(int, const ObjectPtr& data, const ObjectPtr&) {
        ++seen;
        return data;
    }

    MassPtr a = TMass::Create(0, 0, 1, 1, 0, 1);
    MassPtr b = TMass::Create(1, 0, 1, 1, 0, 2);
};

TEST_F(ColEventTest, KindFollowsThePartner) {
    auto zone = std::make_shared<TZone>();
    EXPECT_EQ(TColEvent::Create(a, b, 0, 0, 0)->GetID(), TColEvent::MASS_MASS);
    EXPECT_EQ(TColEvent::Create(a, zone, 0, 0, 0)->GetID(), TColEvent::MASS_ZONE);
    EXPECT_EQ(TColEvent::Create(a, currentWorld, 0, 0, 0)->GetID(), TColEvent::MASS_BOUNDS);
    EXPECT_EQ(TColEvent::Create(a, nullptr, 0, 0, 0)->GetID(), TColEvent::MASS_CUSTOM);
    EXPECT_EQ(TColEvent::Create(a, zone, 0, 0, 0)->GetZone(), zone);
    EXPECT_EQ(TColEvent::Create(a, zone, 0, 0, 0)->GetMass2(), nullptr);
}

TEST_F(ColEventTest, RepeatedPairsMergeByMode) {
    const struct {
        int32_t mode;
        float force;
    } cases[] = {{TColEvent::MODE_UPDATE, 0.75f}, {TColEvent::MODE_REPLACE, 0.25f}, {17, 0.75f}};
    for (auto c : cases) {
        TColEvent::Flush();
        TColEvent::SetMode(c.mode);
        TColEvent::Emit(TColEvent::Create(a, b, 1, 1, 0.5f));
        TColEvent::Emit(TColEvent::Create(b, a, 2, 3, 0.25f));  // (B, A) is the pair (A, B)
        auto e = TColEvent::Poll();
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->GetForce(), c.force) << c.mode;
        EXPECT_FLOAT_EQ(e->GetX(), 2);
        EXPECT_FLOAT_EQ(e->GetY(), 3);
        EXPECT_EQ(e->GetMass1(), a);  // the record keeps its objects
        EXPECT_EQ(TColEvent::Poll(), nullptr);
        EXPECT_EQ(TColEvent::GetCurrent(), nullptr);
    }
}

TEST_F(ColEventTest, DiscardModeStillRunsTheHooks) {
    seen = 0;
    AddHook(colHookId, &Count);
    TColEvent::SetMode(TColEvent::MODE_DISCARD);
    TColEvent::Emit(TColEvent::Create(a, b, 0, 0, 1));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(TColEvent::Peek(), nullptr);
    EXPECT_EQ(TColEvent::Poll(), nullptr);
    EXPECT_EQ(TColEvent::Seek(a, b), nullptr);
}

// Post in MODE_DISCARD records nothing, as Emit in that mode: neither a new pair nor a change to
// a pair recorded before; the other modes record as they always did.
TEST_F(ColEventTest, PostInDiscardModeRecordsNothing) {
    TColEvent::Post(TColEvent::Create(a, b, 1, 1, 0.5f), TColEvent::MODE_DISCARD);
    EXPECT_EQ(TColEvent::Peek(), nullptr);
    EXPECT_EQ(TColEvent::Seek(a, b), nullptr);

    TColEvent::Post(TColEvent::Create(a, b, 1, 1, 0.5f), TColEvent::MODE_UPDATE);
    TColEvent::Post(TColEvent::Create(a, b, 7, 7, 4), TColEvent::MODE_DISCARD);
    auto record = TColEvent::Seek(a, b);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->GetForce(), 0.5f);
    EXPECT_FLOAT_EQ(record->GetX(), 1);
    TColEvent::Post(TColEvent::Create(a, b, 2, 2, 0.25f), 17);  // an unknown mode adds, as before
    EXPECT_FLOAT_EQ(record->GetForce(), 0.75f);
    TColEvent::Poll();
    EXPECT_EQ(TColEvent::Poll(), nullptr) << "one record for the pair";
}

TEST_F(ColEventTest, HooksMayDropOrReplaceEvents) {
    AddHook(colHookId, &Drop);
    TColEvent::Emit(TColEvent::Create(a, b, 0, 0, 1));
    EXPECT_EQ(TColEvent::Peek(), nullptr);
    RemoveHook(colHookId, &Drop);
    AddHook(colHookId, &Swap);
    TColEvent::Emit(TColEvent::Create(a, b, 0, 0, 1));
    auto e = TColEvent::Peek();
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->GetForce(), 42);
    EXPECT_FLOAT_EQ(e->GetX(), 99);
}

TEST_F(ColEventTest, PolledRecordsStaySeekableAndUpdateInPlace) {
    TColEvent::Emit(TColEvent::Create(a, b, 0, 0, 1));
    auto taken = TColEvent::Poll();
    EXPECT_EQ(TColEvent::GetCurrent(), taken);
    EXPECT_EQ(TColEvent::Seek(b, a), taken);
    TColEvent::Emit(TColEvent::Create(a, b, 5, 5, 2));
    EXPECT_EQ(TColEvent::Peek(), nullptr);  // not queued again
    EXPECT_FLOAT_EQ(taken->GetForce(), 3);
    TColEvent::Post(TColEvent::Create(a, b, 0, 0, 7), TColEvent::MODE_REPLACE);
    EXPECT_FLOAT_EQ(taken->GetForce(), 7);
    TColEvent::Flush();
    EXPECT_EQ(TColEvent::Seek(a, b), nullptr);
    EXPECT_EQ(TColEvent::GetCurrent(), nullptr);
}

TEST_F(ColEventTest, SeekWithoutPartnerFindsTheBoundsRecord) {
    a->AddRef();
    a->Position(0.5f, 300);  // radius 1: half a unit inside the left wall
    TPhysics::SetGravity(0, 0);
    TPhysics::Update();
    auto e = TColEvent::Seek(a, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetID(), TColEvent::MASS_BOUNDS);
    EXPECT_FLOAT_EQ(e->GetX(), 0);
    EXPECT_FLOAT_EQ(e->GetY(), 300);
    EXPECT_FLOAT_EQ(e->GetForce(), 0.5f);  // second iteration found it resolved
}

TEST_F(ColEventTest, QueueKeepsOrderOfFirstContact) {
    auto c = TMass::Create(2, 0, 1, 1, 0, 3);
    TColEvent::Emit(TColEvent::Create(b, c, 0, 0, 1));
    TColEvent::Emit(TColEvent::Create(a, b, 0, 0, 1));
    TColEvent::Emit(TColEvent::Create(c, b, 0, 0, 1));
    EXPECT_EQ(TColEvent::Poll()->GetMass1(), b);
    EXPECT_EQ(TColEvent::Poll()->GetMass1(), a);
    EXPECT_EQ(TColEvent::Poll(), nullptr);
}

TEST_F(ColEventTest, AStepsRecordsAreFoundAndMergedAfterIt) {
    // Without hooks the step gathers its contacts and makes the records when it ends; the pair
    // table learns them only when asked. Every way in must still find them.
    TPhysics::SetGravity(0, 0);
    a->AddRef();
    b->AddRef();
    a->Position(400, 300);
    b->Position(401.5f, 300);
    TPhysics::Update();
    const auto record = TColEvent::Peek();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetID(), TColEvent::MASS_MASS);
    EXPECT_EQ(TColEvent::Seek(b, a), record);
    TColEvent::Post(TColEvent::Create(a, b, 1, 2, 7), TColEvent::MODE_REPLACE);
    EXPECT_FLOAT_EQ(record->GetForce(), 7);
    // A contact reported outside the step merges into the same record.
    a->Position(400, 300);
    b->Position(401, 300);
    a->Collide(*b);
    EXPECT_FLOAT_EQ(record->GetForce(), 7 + 1);
    EXPECT_EQ(TColEvent::Poll(), record);
    EXPECT_EQ(TColEvent::Poll(), nullptr);
    // The next step starts afresh, and the record someone holds is not reused for it.
    a->Position(400, 300);
    b->Position(401.5f, 300);
    TPhysics::Update();
    ASSERT_NE(TColEvent::Peek(), nullptr);
    EXPECT_NE(TColEvent::Peek(), record);
    EXPECT_FLOAT_EQ(record->GetForce(), 8);
    EXPECT_EQ(TColEvent::Seek(a, b), TColEvent::Peek());
}

// Hooks that read a step's records after it: what they saw, and what they do to the queue.
struct RecordReading {
    std::vector<ColEventPtr> seen;
    bool flushAfterFirst = false;
    bool postEach = false;
};
RecordReading* reading = nullptr;

// Returns none, which would drop an event on colHookId: here it is ignored, and the next hook
// still sees the record.
ObjectPtr ReadRecord(int, const ObjectPtr& data, const ObjectPtr&) {
    auto event = std::static_pointer_cast<TColEvent>(data);
    reading->seen.push_back(event);
    // Inside the hook the step is over: the queue is there to read.
    EXPECT_EQ(TColEvent::Seek(event->obj1, event->obj2), event);
    // A pair of its own for each: the record's mass with the record's event.
    if (reading->postEach) TColEvent::Post(TColEvent::Create(event->obj1, event, 0, 0, 1), TColEvent::MODE_UPDATE);
    if (reading->flushAfterFirst) TColEvent::Flush();
    return nullptr;  // ignored: the record stays
}

class RecordHookTest : public ::testing::Test {
protected:
    // Three discs side by side, each touching the next: two pairs in contact, and the first
    // against the left wall.
    void SetUp() override {
        detail::ResetLibrary();
        TPhysics::Create(800, 600, 0, 0, 2);
        for (int k = 0; k < 3; ++k) {
            discs.push_back(TMass::Create(4.5f + 9.5f * static_cast<float>(k), 300, 1, 5, 0.2f, -1));
            discs.back()->AddRef();
        }
        reading = &record;
        AddHook(colRecordHookId, &ReadRecord);
    }
    void TearDown() override {
        RemoveHook(colRecordHookId, &ReadRecord);
        reading = nullptr;
        TColEvent::SetMode(TColEvent::MODE_UPDATE);
        TPhysics::UseReorderedStep(0);
    }
    std::vector<MassPtr> discs;
    RecordReading record;
};

TEST_F(RecordHookTest, EachRecordIsReadOnceAfterTheStepWhichStaysFree) {
    for (const int32_t reordered : {0, 1}) {
        SCOPED_TRACE(reordered);
        TPhysics::UseReorderedStep(reordered);
        record.seen.clear();
        const uint64_t guarded = detail::State().step.guardedSteps;
        TPhysics::Update();
        // The step kept its answers (and its reordering): no code of ours ran during it.
        EXPECT_EQ(detail::State().step.guardedSteps, guarded + 1);
        EXPECT_STREQ(TPhysics::StepFallback(), "");
        std::vector<ColEventPtr> queued;
        while (auto e = TColEvent::Poll()) queued.push_back(e);
        EXPECT_GE(queued.size(), 2u);
        EXPECT_EQ(record.seen, queued) << "the hook sees the queue's events, in its order";
    }
}

TEST_F(RecordHookTest, DiscardedRecordsAreReadAndThenGo) {
    TColEvent::SetMode(TColEvent::MODE_DISCARD);
    TPhysics::Update();
    EXPECT_EQ(record.seen.size(), 3u) << "the wall and two pairs";
    EXPECT_EQ(TColEvent::Peek(), nullptr);
    EXPECT_EQ(TColEvent::Seek(discs[0], discs[1]), nullptr);
}

TEST_F(RecordHookTest, AHookThatFlushesEndsTheOfferAndPostsAreNotOffered) {
    record.flushAfterFirst = true;
    TPhysics::Update();
    EXPECT_EQ(record.seen.size(), 1u);
    EXPECT_EQ(TColEvent::Peek(), nullptr);
    // Pushed apart once, the discs are put back where they touch.
    for (int k = 0; k < 3; ++k) discs[static_cast<size_t>(k)]->Position(4.5f + 9.5f * static_cast<float>(k), 300);
    record = RecordReading{};
    record.postEach = true;
    TPhysics::Update();
    EXPECT_EQ(record.seen.size(), 3u) << "the events the hook posted are its own";
    size_t queued = 0;
    while (TColEvent::Poll()) ++queued;
    EXPECT_EQ(queued, 6u);
}

TEST_F(RecordHookTest, RecordsOfAStepWithOutsideCodeAreReadToo) {
    // A collision hook keeps the step in order; the records come the other way and are read alike.
    AddHook(colHookId, &PassEventOn);
    TPhysics::Update();
    RemoveHook(colHookId, &PassEventOn);
    EXPECT_EQ(detail::State().step.lastOutsideCode, detail::OutsideCode::CollisionHook);
    EXPECT_EQ(record.seen.size(), 3u);
}

// A chain resting on a line touches it in every step, so a long run makes the same records over
// and over. However the hooks treat them, the events alive must stay within what a step or two
// make, and never grow with the number of steps.
struct SoakHook {
    const char* what;
    THookFunction hook;  // none: no hook registered
    int32_t mode;
    bool readsRecords = false;  // on colRecordHookId, after the step, instead of colHookId
};

int offeredThisStep = 0;
ColEventPtr keptByHook;

ObjectPtr PassOn(int, const ObjectPtr& data, const ObjectPtr&) {
    ++offeredThisStep;
    return data;
}
ObjectPtr DropAll(int, const ObjectPtr&, const ObjectPtr&) {
    ++offeredThisStep;
    return nullptr;
}
ObjectPtr ReplaceByNew(int, const ObjectPtr& data, const ObjectPtr&) {
    ++offeredThisStep;
    auto e = std::static_pointer_cast<TColEvent>(data);
    return TColEvent::Create(e->obj1, e->obj2, e->x, e->y, e->force);
}
ObjectPtr KeepLatest(int, const ObjectPtr& data, const ObjectPtr&) {
    ++offeredThisStep;
    keptByHook = std::static_pointer_cast<TColEvent>(data);
    return data;
}

class EventSoak : public ::testing::TestWithParam<SoakHook> {
  protected:
    void SetUp() override { detail::ResetLibrary(); }
    void TearDown() override {
        if (GetParam().hook) RemoveHook(GetParam().readsRecords ? colRecordHookId : colHookId, GetParam().hook);
        keptByHook.reset();
        TColEvent::SetMode(TColEvent::MODE_UPDATE);
        TPhysics::Free();
    }
};

TEST_P(EventSoak, EventsAliveStayWithinAStepsContacts) {
    const SoakHook& c = GetParam();
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    TColEvent::SetMode(c.mode);
    if (c.hook) AddHook(c.readsRecords ? colRecordHookId : colHookId, c.hook);
    auto body = std::make_shared<TAdvBody>();
    for (int i = 0; i < 5; ++i) body->MassAdd(100 + 12 * i, 240, 1, 5, 0.3f, 1);
    for (int i = 1; i < 5; ++i) body->ConAdd(i - 1, i, 0, 1);
    body->Activate();
    auto ground = TZone::Create({0, 250, 800, 250}, TZone::LINE, 0.4f, 2, 1);

    const int64_t before = detail::LiveCount<TColEvent>::Live();
    int mostContacts = 0;
    for (int step = 0; step < 4000; ++step) {
        offeredThisStep = 0;
        TPhysics::Update();
        int records = 0;
        while (TColEvent::Poll()) ++records;
        mostContacts = std::max({mostContacts, offeredThisStep, records});
        // The records of this step, the spares kept from the last two and the one a hook holds.
        const int64_t alive = detail::LiveCount<TColEvent>::Live() - before;
        ASSERT_LE(alive, 3 * mostContacts + 1) << "step " << step;
    }
    if (c.hook || c.mode != TColEvent::MODE_DISCARD) {
        EXPECT_GT(mostContacts, 0) << "the chain rests on the line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, EventSoak,
    ::testing::Values(SoakHook{"NoHookUpdate", nullptr, TColEvent::MODE_UPDATE},
                      SoakHook{"NoHookDiscard", nullptr, TColEvent::MODE_DISCARD},
                      SoakHook{"PassUpdate", &PassOn, TColEvent::MODE_UPDATE},
                      SoakHook{"PassReplace", &PassOn, TColEvent::MODE_REPLACE},
                      SoakHook{"PassDiscard", &PassOn, TColEvent::MODE_DISCARD},
                      SoakHook{"Drop", &DropAll, TColEvent::MODE_UPDATE},
                      SoakHook{"ReplaceByNew", &ReplaceByNew, TColEvent::MODE_UPDATE},
                      SoakHook{"KeepLatest", &KeepLatest, TColEvent::MODE_UPDATE},
                      SoakHook{"RecordsUpdate", &PassOn, TColEvent::MODE_UPDATE, true},
                      SoakHook{"RecordsDiscard", &PassOn, TColEvent::MODE_DISCARD, true},
                      SoakHook{"RecordsKeepLatest", &KeepLatest, TColEvent::MODE_REPLACE, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ColEventTest, EventsPostedByAProgramDoNotPileUpAsSpares) {
    // Events a program posts between steps of a world without contacts are recycled at each
    // Flush; the spares must not grow with the steps.
    a->Position(400, 300);
    const int64_t before = detail::LiveCount<TColEvent>::Live();
    for (int step = 0; step < 2000; ++step) {
        for (int k = 0; k < 10; ++k) TColEvent::Post(TColEvent::Create(a, nullptr, 0, 0, 1), TColEvent::MODE_UPDATE);
        TColEvent::Post(TColEvent::Create(a, b, 0, 0, 1), TColEvent::MODE_UPDATE);
        TPhysics::Update();
    }
    EXPECT_LE(detail::LiveCount<TColEvent>::Live() - before, 2 * 11);
}

int startupHookCalls = 0;

ObjectPtr CountStartupHook(int, const ObjectPtr& data, const ObjectPtr&) {
    ++startupHookCalls;
    return data;
}

// ctest runs every test in a process of its own, so here the library has seen no world yet: a hook
// added and a mode set before the first world must be the ones that world's contacts meet.
TEST(LibraryStartup, AHookAndAModeSetBeforeTheFirstWorldTakeEffect) {
    EXPECT_NE(colHookId, 0) << "the collision hook id exists before any world";
    AddHook(colHookId, &CountStartupHook);
    TColEvent::SetMode(TColEvent::MODE_REPLACE);

    TPhysics::Create(800, 600, 0, 0, 1);
    auto a = TMass::Create(100, 100, 1, 5, 0, 1);
    auto b = TMass::Create(104, 100, 1, 5, 0, 2);
    a->AddRef();
    b->AddRef();
    TPhysics::Update();

    EXPECT_GT(startupHookCalls, 0);
    EXPECT_EQ(eventMode, TColEvent::MODE_REPLACE);
    RemoveHook(colHookId, &CountStartupHook);
    TColEvent::SetMode(TColEvent::MODE_UPDATE);
    TPhysics::Free();
}

}  // namespace
}  // namespace kinemo
