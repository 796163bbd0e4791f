#include <gtest/gtest.h>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/support/check_failures.h"

namespace kinemo {
namespace {

// A library that has been used: a world with a body, active masses in contact, recorded and
// polled events, another mode, automatic groups handed out, a zone, the broad phase switched off.
struct DirtyLibrary {
    AdvBodyPtr body;
    MassPtr a, b;
    ZonePtr zone;

    DirtyLibrary() {
        TPhysics::Create(800, 600, 0.1f, 0, 2);
        body = TAdvBody::New();
        body->MassAdd(100, 100, 1, 5, 0, -1);
        body->MassAdd(104, 100, 1, 5, 0, -1);
        body->ConAdd(0, 1, 20, 0.5f);
        body->Activate();
        a = TMass::Create(300, 595, 1, 10, 0, -1);  // on the floor: a bounds contact every step
        b = TMass::Create(305, 595, 1, 10, 0, -1);
        a->AddRef();
        b->AddRef();
        zone = TZone::Create({0, 300, 800, 300}, TZone::LINE, 0, -1, 1);
        zoneBroadPhase.enabled = 0;
        TPhysics::Update();
        TColEvent::Poll();
        TColEvent::SetMode(TColEvent::MODE_REPLACE);
    }
};

TEST(LibraryStateTest, ResetLibraryBringsADirtyLibraryBackClean) {
    DirtyLibrary dirty;
    ASSERT_NE(TColEvent::GetCurrent(), nullptr);
    ASSERT_NE(TColEvent::Peek(), nullptr);
    ASSERT_LT(nextUniqueGroup, -5);

    detail::ResetLibrary();

    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_TRUE(massRegistry.slots.empty());
    EXPECT_TRUE(constraintRegistry.slots.empty());
    EXPECT_TRUE(zoneRegistry.slots.empty());
    EXPECT_TRUE(bodyRegistry.slots.empty());
    EXPECT_EQ(massRegistry.highWater + constraintRegistry.highWater + zoneRegistry.highWater, 0);
    EXPECT_EQ(bodyRegistry.highWater, 0);
    EXPECT_EQ(TColEvent::Peek(), nullptr);
    EXPECT_EQ(TColEvent::Poll(), nullptr);
    EXPECT_EQ(TColEvent::GetCurrent(), nullptr);
    EXPECT_EQ(TColEvent::Seek(dirty.a, dirty.b), nullptr);
    EXPECT_EQ(detail::State().events.pairMap.Count(), 0u);
    EXPECT_EQ(eventMode, TColEvent::MODE_UPDATE);
    EXPECT_EQ(zoneBroadPhase.enabled, 1);
    EXPECT_EQ(nextUniqueGroup, -2);
    EXPECT_EQ(detail::State().step.depth, 0);
    // The forgotten elements live on, detached from every table.
    EXPECT_EQ(dirty.a->aIndex, -1);
    EXPECT_EQ(dirty.zone->aIndex, -1);
    EXPECT_EQ(dirty.body->aIndex, -1);
    EXPECT_EQ(dirty.body->MassGet(0)->GetAdvBody(), nullptr);
}

TEST(LibraryStateTest, ElementsOfTheOldLibraryLetGoWithoutTouchingTheNewOne) {
    auto dirty = std::make_unique<DirtyLibrary>();
    detail::ResetLibrary();
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    // Fresh elements take the slots the old ones had.
    auto fresh = TMass::Create(400, 497, 1, 5, 0, -1);  // touching the fresh zone
    fresh->AddRef();
    auto freshZone = TZone::Create({0, 500, 800, 500}, TZone::LINE, 0, 1, 1);
    auto freshBody = TAdvBody::New();
    EXPECT_EQ(fresh->aIndex, 0);
    EXPECT_EQ(fresh->GetColGroup(), -2);
    EXPECT_EQ(freshBody->aIndex, 0);

    testing::CheckFailures misuse;
    dirty->a->SubRef();
    dirty->zone->Free();
    dirty->body->Free();
    dirty.reset();
    EXPECT_EQ(misuse.Count(), 0);
    EXPECT_EQ(massRegistry.At(0), fresh.get());
    EXPECT_EQ(zoneRegistry.At(0), freshZone.get());
    EXPECT_EQ(bodyRegistry.At(0), freshBody.get());
    // The new library steps and records as ever.
    TPhysics::Update();
    EXPECT_NE(TColEvent::Seek(fresh, freshZone), nullptr);
    freshBody->Free();
}

ObjectPtr ResetFromAHook(int, const ObjectPtr& data, const ObjectPtr&) {
    detail::ResetLibrary();
    return data;
}

TEST(LibraryStateTest, ResetInsideAStepIsReportedAndChangesNothing) {
    detail::ResetLibrary();
    auto world = TPhysics::Create(800, 600, 0.1f, 0, 2);
    auto m = TMass::Create(400, 599, 1, 5, 0, 1);  // touches the floor in the first step
    m->AddRef();
    testing::CheckFailures misuse;
    AddHook(colHookId, &ResetFromAHook);
    TPhysics::Update();
    RemoveHook(colHookId, &ResetFromAHook);
    EXPECT_GE(misuse.Count(), 1);
    EXPECT_EQ(currentWorld, world);
    EXPECT_EQ(massRegistry.At(m->aIndex), m.get());
    EXPECT_NE(TColEvent::Seek(m, nullptr), nullptr);
    detail::ResetLibrary();
}

}  // namespace
}  // namespace kinemo
