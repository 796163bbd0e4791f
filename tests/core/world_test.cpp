/*
 * Checks what a new world holds, how the setters order or limit their arguments, and what is left
 * after Free. The static calls act on currentWorld, which Create sets and Free clears, so each
 * test creates its own world first and reads the results through the pointer Create returned.
 */
#include <gtest/gtest.h>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

namespace kinemo {
namespace {

TEST(WorldTest, CreateTakesVerticalGravityBeforeHorizontal) {
    auto w = TPhysics::Create(800, 600, 0.1f, 0, 2);
    EXPECT_EQ(currentWorld, w);
    EXPECT_FLOAT_EQ(w->gravityX, 0);
    EXPECT_FLOAT_EQ(w->gravityY, 0.1f);
    float x1, y1, x2, y2;
    TPhysics::GetBounds(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({0, 0, 800, 600}));
    EXPECT_EQ(w->gridsize, 8);
    // Grid size over world width: 8 / 800 = 0.01.
    EXPECT_FLOAT_EQ(w->ratiox, 0.01f);
    EXPECT_FLOAT_EQ(w->ratioy, 8.0f / 600);
    EXPECT_EQ(w->i, 2);
    EXPECT_EQ(w->gridon, 0);
    EXPECT_FLOAT_EQ(w->friction, 1);
}

TEST(WorldTest, SetBoundsAcceptsCornersInAnyOrder) {
    auto w = TPhysics::Create(800, 600, 0.1f, 0, 2);
    // The larger corner comes first here, so both axes have to be swapped.
    TPhysics::SetBounds(10, 20, -10, -20);
    EXPECT_FLOAT_EQ(w->boundsMinX, -10);
    EXPECT_FLOAT_EQ(w->boundsMinY, -20);
    EXPECT_FLOAT_EQ(w->boundsMaxX, 10);
    EXPECT_FLOAT_EQ(w->boundsMaxY, 20);
    // The new width is 20, so a recomputed ratio would be 8 / 20 = 0.4.
    EXPECT_FLOAT_EQ(w->ratiox, 0.01f);  // the grid ratios are not recomputed
}

TEST(WorldTest, GridSizeIsClampedAndRecomputesRatios) {
    auto w = TPhysics::Create(800, 600, 0.1f, 0, 2);
    // Sizes are kept within 8 to 128, and the ratios must follow the kept size, not the one asked
    // for.
    const struct {
        int32_t asked, kept;
    } cases[] = {{1, 8}, {8, 8}, {50, 50}, {128, 128}, {1000, 128}, {-5, 8}};
    for (auto c : cases) {
        TPhysics::SetGridSize(c.asked);
        EXPECT_EQ(w->gridsize, c.kept) << c.asked;
        EXPECT_FLOAT_EQ(w->ratiox, c.kept / 800.0f);
        EXPECT_FLOAT_EQ(w->ratioy, c.kept / 600.0f);
    }
}

// Returns the event data unchanged, so adding it selects the other way of stepping without
// altering the event.
ObjectPtr PassEventOn(int, const ObjectPtr& data, const ObjectPtr&) { return data; }

TEST(WorldTest, IterationsAreBoundedSoThatNoCountHangsAStep) {
    auto w = TPhysics::Create(800, 600, 0.1f, 0, INT32_MAX);
    EXPECT_EQ(w->i, TPhysics::MAX_ITERATIONS);
    // Only the top is bounded: zero and negative counts are stored as given.
    const struct {
        int32_t asked, kept;
    } cases[] = {{5, 5}, {TPhysics::MAX_ITERATIONS, TPhysics::MAX_ITERATIONS},
                 {INT32_MAX, TPhysics::MAX_ITERATIONS}, {0, 0}, {-3, -3}};
    for (auto c : cases) {
        TPhysics::SetIterations(c.asked);
        EXPECT_EQ(w->i, c.kept) << c.asked;
    }
    // A count set on the field itself is bounded where the step reads it: both ways of stepping
    // (the guarded one without hooks, the one that checks everything with a hook) end at once.
    auto body = TAdvBody::New();
    body->MassAdd(100, 100, 1, 5, 0, 1);
    body->MassAdd(110, 100, 1, 5, 0, 1);
    body->ConAdd(0, 1, 10, 1);
    body->Activate();
    w->i = INT32_MAX;
    TPhysics::Update();
    AddHook(colHookId, &PassEventOn);
    TPhysics::Update();
    // Hooks do not belong to the world, so one left here would still be called in later tests of
    // the same process.
    RemoveHookIf(colHookId, &PassEventOn, [](const ObjectPtr&) { return true; });
    // Gravity points towards larger y, so a mass that really was stepped has moved beyond its
    // starting 100.
    EXPECT_GT(body->MassGetY(0), 100.0f);
}

TEST(WorldTest, FreeClearsTheWorldAndItsRegistries) {
    auto w = TPhysics::Create(800, 600, 0.1f, 0, 2);
    auto body = std::make_shared<TBody>();
    TPhysics::Free();
    EXPECT_EQ(currentWorld, nullptr);
    // The pointer still reaches the freed world, whose fields must now read zero.
    EXPECT_FLOAT_EQ(w->boundsMaxX, 0);
    EXPECT_FLOAT_EQ(w->gravityY, 0);
    EXPECT_EQ(w->i, 0);
    EXPECT_FLOAT_EQ(w->friction, 0);
    EXPECT_TRUE(massRegistry.slots.empty());
    EXPECT_TRUE(constraintRegistry.slots.empty());
    EXPECT_TRUE(zoneRegistry.slots.empty());
    // This is the size of the slot array, not the number of bodies.
    EXPECT_EQ(bodyRegistry.slots.size(), 1024u);  // bodies are left alone
    // Without a world, world operations do nothing.
    EXPECT_EQ(TPhysics::SetGravity(1, 1), 0);
    EXPECT_EQ(TPhysics::Update(), 0);
}

}  // namespace
}  // namespace kinemo
