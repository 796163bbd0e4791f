/*
 * Checks how a zone keeps its derived state in step with its settings: the transformed vertices,
 * the quadtree built over them and its slot in the zone registry. The tests change a zone through
 * its public calls and then compare the vertices as supplied, the transformed area and the tree
 * pointer, where a changed pointer means the tree was rebuilt. The fixture resets the library and
 * creates a new world before each test, so registry slots and the group counter do not carry over.
 * Calls with an index out of range are made on purpose and counted through CheckFailures.
 */
#include "physics/zones/zone.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/check_failures.h"
#include "tests/zones/zone_fixture.h"

namespace kinemo {
namespace {

using testing::ActiveZones;
using ZoneShape = testing::ZoneWorld;

// Covers no vertices, a single vertex, and odd counts both below and above the four floats that
// two vertices need. The unchanged zone count shows that a refused creation leaves nothing behind
// in the registry.
TEST_F(ZoneShape, CreateRefusesOddOrShortArrays) {
    const int32_t before = ActiveZones();
    for (const std::vector<float>& bad :
         std::vector<std::vector<float>>{{}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4, 5}})
        EXPECT_FALSE(TZone::Create(bad, TZone::LINE, 0, 2, 1)) << bad.size();
    EXPECT_EQ(ActiveZones(), before);
}

// Two equal points span no area, so the root shows the margin of one unit on each side: x runs
// from 30 - 1 = 29 to 31 and y from 39 to 41, a 2x2 box. The friction of 1.5 comes back as 1.
TEST_F(ZoneShape, CreateOfTwoCoincidentVerticesIsActiveWithA2x2Root) {
    auto zone = TZone::Create({30, 40, 30, 40}, TZone::LINE, 1.5f, 2, 1);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->GetName(), "Zone");
    EXPECT_EQ(zone->VertCount(), 2);
    EXPECT_EQ(zone->GetArea(), (std::vector<float>{30, 40, 30, 40}));
    EXPECT_EQ(zone->GetFriction(), 1.0f);
    EXPECT_EQ(zone->GetColGroup(), 2);
    EXPECT_EQ(zone->GetQTLevel(), 1);
    ASSERT_GE(zone->aIndex, 0);
    EXPECT_EQ(zoneRegistry.At(zone->aIndex), zone.get());
    ASSERT_TRUE(zone->quadTree);
    EXPECT_EQ(zone->quadTree->posX, 29);
    EXPECT_EQ(zone->quadTree->posY, 39);
    EXPECT_EQ(zone->quadTree->sizeX, 2);
    EXPECT_EQ(zone->quadTree->sizeY, 2);
    // Style is stored unchecked; friction is clamped both ways.
    auto odd = TZone::Create({0, 0, 1, 1}, 9, -2, 2, 1);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetStyle(), 9);
    EXPECT_EQ(odd->GetFriction(), 0.0f);
    // A style outside the known ones still gives an active zone, but one without a tree, so code
    // that reads quadTree has to allow for null.
    EXPECT_FALSE(odd->quadTree);
}

TEST_F(ZoneShape, ActivationIsIdempotentBothWays) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    const int32_t slot = zone->aIndex;
    const int32_t count = ActiveZones();
    zone->Activate();
    EXPECT_EQ(zone->aIndex, slot);
    EXPECT_EQ(ActiveZones(), count);
    // Free gives up the registry slot, but the shared pointer held here keeps the object alive,
    // which is why it can be activated again below.
    zone->Free();
    EXPECT_EQ(zone->aIndex, -1);
    EXPECT_EQ(ActiveZones(), count - 1);
    zone->DeActivate();
    EXPECT_EQ(ActiveZones(), count - 1);
    zone->Activate();
    // Only a valid slot is required, not the earlier one.
    EXPECT_GE(zone->aIndex, 0);
    EXPECT_EQ(zoneRegistry.At(zone->aIndex), zone.get());
    // A plain zone on the stack cannot be held by the registry and stays inactive.
    TZone plain;
    plain.Activate();
    EXPECT_EQ(plain.aIndex, -1);
}

TEST_F(ZoneShape, SettingsStoreAndClamp) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    int32_t r, g, b;
    // Channels are clamped to 0..255 and stored as fractions of 255, so 300 becomes 1.0 and -5
    // becomes 0.
    zone->SetColor(300, -5, 128);
    EXPECT_EQ(zone->red, 1.0f);
    EXPECT_EQ(zone->green, 0.0f);
    EXPECT_EQ(zone->blue, 128.0f / 255.0f);
    zone->GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
    // Channels from a file are not clamped; reading them back stays defined.
    zone->red = 1e30f;
    zone->green = -1e30f;
    zone->blue = 2;
    // Reading multiplies by 255 and saturates: 2 gives 510, while 1e30 stops at the int32 limit. A
    // bare cast of such a float to an integer would be undefined behaviour.
    zone->GetColor(r, g, b);
    EXPECT_EQ(r, INT32_MAX);
    EXPECT_EQ(g, INT32_MIN);
    EXPECT_EQ(b, 510);

    zone->SetFriction(1.5f);
    EXPECT_EQ(zone->GetFriction(), 1.0f);
    zone->SetFriction(-2);
    EXPECT_EQ(zone->GetFriction(), 0.0f);
    zone->SetAlpha(3);
    EXPECT_EQ(zone->GetAlpha(), 3.0f);
    zone->SetBlend(42);
    EXPECT_EQ(zone->GetBlend(), 42);
    zone->Position(5, 6);
    zone->Move(1, -1);
    EXPECT_EQ(zone->GetPositionX(), 6);
    EXPECT_EQ(zone->GetX(), 6);
    EXPECT_EQ(zone->GetPositionY(), 5);
    EXPECT_EQ(zone->GetY(), 5);
    zone->ImageSetScale(2, 3);
    float x, y;
    zone->ImageGetScale(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
}

TEST_F(ZoneShape, SetStyleKeepsTheOldTreeUntilTheNextRebuild) {
    auto zone = TZone::Create({0, 0, 100, 0, 100, 100, 0, 100}, TZone::LINE, 0, 2, 3);
    // Holding the old tree keeps its address from being reused, so the pointer comparisons below
    // cannot match by accident.
    const QuadTreePtr lineTree = zone->quadTree;
    ASSERT_FALSE(lineTree->childList.empty());
    zone->SetStyle(TZone::FILL);
    EXPECT_EQ(zone->quadTree, lineTree);
    zone->CalcQuadTree(3);
    EXPECT_NE(zone->quadTree, lineTree);
    EXPECT_TRUE(zone->quadTree->childList.empty()) << "a filled square collapses to one leaf";
}

// The counter runs downwards: the first -1 takes next, the second next - 1, and the new zone next
// - 2. Only -1 asks for a fresh group; another negative number such as -9 is stored as given.
TEST_F(ZoneShape, FreshGroupsAreTakenFromTheSharedCounter) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    const int32_t next = nextUniqueGroup;
    zone->SetColGroup(-1);
    EXPECT_EQ(zone->GetColGroup(), next);
    zone->SetColGroup(-1);
    EXPECT_EQ(zone->GetColGroup(), next - 1);
    EXPECT_EQ(nextUniqueGroup, next - 2);
    auto created = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, -1, 1);
    EXPECT_EQ(created->GetColGroup(), next - 2);
    zone->SetColGroup(-9);
    EXPECT_EQ(zone->GetColGroup(), -9);
}

TEST_F(ZoneShape, RotateScaleAndTurnTransformInPolarForm) {
    auto zone = TZone::Create({10, 0, 20, 0}, TZone::LINE, 0, 2, 1);
    // A positive angle turns the x axis towards the y axis, so (10, 0) becomes (0, 10). The tree
    // follows with its margin of one: x from 0 - 1 = -1, y from 10 - 1 = 9.
    zone->Rotate(90);
    const auto area = zone->GetArea();
    ASSERT_EQ(area.size(), 4u);
    EXPECT_NEAR(area[0], 0, 1e-5);
    EXPECT_NEAR(area[1], 10, 1e-5);
    EXPECT_NEAR(area[2], 0, 1e-5);
    EXPECT_NEAR(area[3], 20, 1e-5);
    EXPECT_EQ(zone->VertGetX(1), 20) << "local vertices stay as supplied";
    EXPECT_NEAR(zone->quadTree->posX, -1, 1e-5);
    EXPECT_NEAR(zone->quadTree->posY, 9, 1e-5);

    // Turn adds to the current angle, 90 + 90 = 180, whereas Rotate sets it outright, which is why
    // Rotate(0) below undoes both.
    zone->Turn(90);
    EXPECT_EQ(zone->GetRotation(), 180);
    EXPECT_NEAR(zone->GetArea()[2], -20, 1e-5);

    zone->Rotate(0);
    zone->SetScale(2, 3);
    // The new position is in local coordinates and is scaled afterwards: (1, 1) at scale (2, 3)
    // lands on (2, 3), and the untouched x of 20 becomes 40.
    zone->VertPosition(0, 1, 1);
    float sx, sy;
    zone->GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 3);
    EXPECT_NEAR(zone->GetArea()[0], 2, 1e-5);
    EXPECT_NEAR(zone->GetArea()[1], 3, 1e-5);
    EXPECT_NEAR(zone->GetArea()[2], 40, 1e-5);
    // GetArea hands out a copy.
    auto copy = zone->GetArea();
    copy[0] = 999;
    EXPECT_NE(zone->GetArea()[0], 999);
}

TEST_F(ZoneShape, CopySharesTreeAndImageUntilItChanges) {
    auto source = TZone::Create({10, 0, 20, 0}, TZone::LOOP, 0.5f, -1, 2);
    source->SetName("hill");
    source->Position(3, 4);
    source->SetColor(1, 2, 3);
    source->ImageSet(std::make_shared<TImage>());
    auto response = [](TZone&, TMass&, float, float, float) { return 0; };
    source->OverrideCollision(response);

    auto copy = source->Copy();
    ASSERT_TRUE(copy);
    EXPECT_GE(copy->aIndex, 0);
    EXPECT_NE(copy->aIndex, source->aIndex);
    EXPECT_EQ(copy->GetName(), "hill");
    EXPECT_EQ(copy->GetColGroup(), source->GetColGroup()) << "the same group, not a fresh one";
    EXPECT_EQ(copy->GetStyle(), TZone::LOOP);
    EXPECT_EQ(copy->GetFriction(), 0.5f);
    EXPECT_EQ(copy->GetX(), 3);
    EXPECT_EQ(copy->blue, source->blue);
    EXPECT_EQ(copy->GetQTLevel(), 2);
    EXPECT_EQ(copy->ColResponse, source->ColResponse);
    EXPECT_EQ(copy->quadTree, source->quadTree);
    EXPECT_EQ(copy->ImageGet(), source->ImageGet());

    const auto sourceArea = source->GetArea();
    const QuadTreePtr sourceTree = source->quadTree;
    // Changing the copy must give it a tree of its own instead of altering the shared one. The
    // check of posX, 10 - 1 = 9, would reveal an edit in place, which the pointer comparison alone
    // would miss.
    copy->Rotate(90);
    EXPECT_EQ(source->GetArea(), sourceArea);
    EXPECT_EQ(source->quadTree, sourceTree);
    EXPECT_EQ(source->quadTree->posX, 9);
    EXPECT_NE(copy->quadTree, sourceTree);
}

// One vertex operation and its expected outcome. The lambdas in the tables must capture nothing,
// because op is a plain function pointer.
struct VertexCase {
    const char* what;
    int (*op)(TZone&);
    std::vector<float> expected;  // local vertices afterwards
};

TEST_F(ZoneShape, VertexOperationsAtTheirRangeLimits) {
    testing::CheckFailures misuse;  // each index out of range below is reported
    const std::vector<float> two = {0, 0, 10, 0};
    const std::vector<float> three = {0, 0, 10, 0, 20, 5};
    const VertexCase onTwo[] = {
        {"insert at the count appends", [](TZone& z) { return z.VertInsert(2, 7, 8); }, {0, 0, 10, 0, 7, 8}},
        {"insert at 0 prepends", [](TZone& z) { return z.VertInsert(0, 7, 8); }, {7, 8, 0, 0, 10, 0}},
        {"insert in the middle", [](TZone& z) { return z.VertInsert(1, 7, 8); }, {0, 0, 7, 8, 10, 0}},
        {"insert past the count", [](TZone& z) { return z.VertInsert(3, 7, 8); }, two},
        {"insert at -1", [](TZone& z) { return z.VertInsert(-1, 7, 8); }, two},
        {"add last", [](TZone& z) { return z.VertAddLast(7, 8); }, {0, 0, 10, 0, 7, 8}},
        {"add first", [](TZone& z) { return z.VertAddFirst(7, 8); }, {7, 8, 0, 0, 10, 0}},
        {"remove last keeps two", [](TZone& z) { return z.VertRemoveLast(); }, two},
        {"remove first keeps two", [](TZone& z) { return z.VertRemoveFirst(); }, two},
        {"remove keeps two", [](TZone& z) { return z.VertRemove(0); }, two},
        {"position the last", [](TZone& z) { return z.VertPosition(1, 7, 8); }, {0, 0, 7, 8}},
        {"position past the end", [](TZone& z) { return z.VertPosition(2, 7, 8); }, two},
        {"position at -1", [](TZone& z) { return z.VertPosition(-1, 7, 8); }, two},
    };
    // Removal needs a third vertex to succeed, as a zone never drops below two.
    const VertexCase onThree[] = {
        {"remove last", [](TZone& z) { return z.VertRemoveLast(); }, {0, 0, 10, 0}},
        {"remove first", [](TZone& z) { return z.VertRemoveFirst(); }, {10, 0, 20, 5}},
        {"remove the middle", [](TZone& z) { return z.VertRemove(1); }, {0, 0, 20, 5}},
        {"remove past the end", [](TZone& z) { return z.VertRemove(3); }, three},
        {"remove at -1", [](TZone& z) { return z.VertRemove(-1); }, three},
    };
    auto run = [](const std::vector<float>& start, const VertexCase& c) {
        auto zone = TZone::Create(start, TZone::LINE, 0, 2, 1);
        // A turned and scaled zone shows that both arrays are kept in step.
        zone->SetScale(2, 2);
        zone->Rotate(90);
        const QuadTreePtr before = zone->quadTree;
        // The result is 0 for refused operations too, so it does not tell a caller whether the
        // change was made.
        EXPECT_EQ(c.op(*zone), 0) << c.what;
        EXPECT_EQ(zone->origArea, c.expected) << c.what;
        // A reference zone is built directly from the expected vertices and given the same
        // transform in the same order, so the areas can be compared exactly.
        auto check = TZone::Create(c.expected, TZone::LINE, 0, 2, 1);
        check->SetScale(2, 2);
        check->Rotate(90);
        EXPECT_EQ(zone->area, check->area) << c.what;
        EXPECT_EQ(zone->VertCount(), static_cast<int32_t>(c.expected.size() / 2)) << c.what;
        // Accepted changes rebuild the tree; refused ones leave it alone.
        EXPECT_EQ(zone->quadTree == before, zone->origArea == start) << c.what;
    };
    for (const auto& c : onTwo) run(two, c);
    for (const auto& c : onThree) run(three, c);
    // Four bad indexes from the first table and two from the second. Removing from a zone of two
    // vertices is refused without a report.
    EXPECT_EQ(misuse.Count(), 6);
}

TEST_F(ZoneShape, VertexReadsOutOfRange) {
    auto zone = TZone::Create({1, 2, 3, 4}, TZone::LINE, 0, 2, 1);
    testing::CheckFailures misuse;
    // The starting values differ from the vertex coordinates, so they show whether a call wrote to
    // its output arguments; a refused read leaves them untouched.
    float x = -7, y = -8;
    zone->VertGetPosition(1, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    x = -7;
    y = -8;
    zone->VertGetPosition(2, x, y);
    zone->VertGetPosition(-1, x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -8);
    EXPECT_EQ(zone->VertGetX(0), 1);
    EXPECT_EQ(zone->VertGetY(1), 4);
    // With no output argument to leave alone, the single reads return 0 for a bad index. No vertex
    // here has a 0 coordinate, so the value cannot come from a real one.
    EXPECT_EQ(zone->VertGetX(2), 0);
    EXPECT_EQ(zone->VertGetY(-1), 0);
    // Two refused position reads and two refused single reads.
    EXPECT_EQ(misuse.Count(), 4);
}

}  // namespace
}  // namespace kinemo
