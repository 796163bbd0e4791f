// An index that names no element: operations on it report one failed check and give their
// documented neutral answer; the queries that only ask whether something is there, the renumbering
// and the whole-body operations that walk over empty positions report nothing.

#include <functional>

#include "tests/bodies/body_fixture.h"
#include "tests/support/check_failures.h"

namespace kinemo::testing {
namespace {

// Runs body and zone operations with indices that hold no element, and compares both the answer
// and the number of failed checks with a table. For bodies, each table row gets its own gappy body
// from the helper, and the runner counts checks only while that row's operation runs. One table
// expects a single report per row, the other none, so together they fix which calls treat a gap as
// misuse. The zone test keeps a loop of its own, in which the rows share one zone and therefore
// depend on their order.
class IndexMisuseTest : public BodyTest {
  protected:
    // Masses 0 and 2 (1 removed), constraint 0 between them, image 0, rig 0 on mass 0 along
    // constraint 0. Index 99 lies outside every family.
    AdvBodyPtr Gappy() {
        // Square registers the body with the fixture, so TearDown frees it even when a case has
        // already called Free on it.
        auto body = Square(3);
        // Removal leaves a hole instead of renumbering: masses 0 and 2 keep their indices and the
        // highest stays 2. That gives the cases an empty position inside the range as well as
        // indices beyond it.
        body->MassRemove(1);
        body->ConAdd(0, 2, 0, 1);
        body->ImageAdd(SolidImage(2, 2, 255, 0, 0));
        // Added last because it refers to image 0, mass 0 and constraint 0; RigAdd answers -1 when
        // the image or mass is missing.
        body->RigAdd(0, 0, 0, 0);
        return body;
    }

    struct Case {
        const char* what;
        // Stays 1 even when a call names two missing elements, as in ConAdd(1, 99, 0, 1).
        int checks;                               // failed checks the operation reports
        // The misused call comes first and valid queries follow after &&, showing that
        // neighbouring elements kept their state. Those queries must not fail a check themselves,
        // or they would add to the count.
        std::function<bool(TAdvBody&)> neutral;   // performs it; true when the answer is as documented
    };

    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // A new body per case, since many operations change it: CleanIndex renumbers the
            // masses and Free empties the body.
            auto body = Gappy();
            // Created after the body, so that the set-up lies outside the counted span.
            CheckFailures failures;
            EXPECT_TRUE(c.neutral(*body)) << c.what;
            EXPECT_EQ(failures.Count(), c.checks) << c.what;
        }
    }
};

// Missing references are not all handled alike. RigSetImage and RigSetMass keep the old value,
// while RigSetConstraint(0, 5) detaches the rig, taking its constraint from 0 to -1. Likewise
// RigAdd refuses an empty image or mass with -1, but with constraint 7 it still creates rig 1,
// without a constraint.
TEST_F(IndexMisuseTest, OperationsOnAMissingElementReportOnceAndAnswerNeutrally) {
    // A neutral 0 can equal a real index: RigGetMass(4) answers 0, just as it does for rig 0,
    // which sits on mass 0. Only the failed check tells the two apart.
    Run({
        {"MassGet outside", 1, [](TAdvBody& b) { return b.MassGet(99) == nullptr; }},
        {"MassGet empty", 1, [](TAdvBody& b) { return b.MassGet(1) == nullptr; }},
        {"MassGet negative", 1, [](TAdvBody& b) { return b.MassGet(-1) == nullptr; }},
        {"MassSetRadius", 1, [](TAdvBody& b) { return b.MassSetRadius(1, 9) == 0 && b.MassGetRadius(0) == 2; }},
        {"MassGetRadius", 1, [](TAdvBody& b) { return b.MassGetRadius(99) == 0.0f; }},
        {"MassGetName", 1, [](TAdvBody& b) { return b.MassGetName(1).empty(); }},
        {"MassGetPosition", 1,
         [](TAdvBody& b) {
             // Preset to values that differ from 0 and from each other, so the test notices if the
             // call writes to its outputs or swaps them.
             float x = 7, y = 8;
             b.MassGetPosition(99, x, y);
             return x == 7 && y == 8;
         }},
        {"MassIsActive", 1, [](TAdvBody& b) { return b.MassIsActive(1) == 0; }},
        {"MassRemove", 1, [](TAdvBody& b) { return b.MassRemove(1) == 0 && b.ConExists(0) == 1; }},
        {"MassSwapIndex", 1,
         [](TAdvBody& b) { return b.MassSwapIndex(0, 3) == 0 && b.MassGet(0)->index == 0; }},
        {"ConGet", 1, [](TAdvBody& b) { return b.ConGet(99) == nullptr; }},
        {"ConGetMass1", 1, [](TAdvBody& b) { return b.ConGetMass1(1) == 0; }},
        {"ConSetStiffness", 1,
         [](TAdvBody& b) { return b.ConSetStiffness(5, 0.5f) == 0 && b.ConGetStiffness(0) == 1; }},
        {"ConAssign", 1, [](TAdvBody& b) { return b.ConAssign(3) == 0 && b.GetConstraints().empty(); }},
        {"ConRemove", 1, [](TAdvBody& b) { return b.ConRemove(-2) == 0 && b.RigExists(0) == 1; }},
        {"ConAdd empty mass", 1, [](TAdvBody& b) { return b.ConAdd(0, 1, 0, 1) == -1 && b.ConMaxIndex() == 0; }},
        {"ConAdd both missing", 1, [](TAdvBody& b) { return b.ConAdd(1, 99, 0, 1) == -1; }},
        {"ConSwapIndex", 1, [](TAdvBody& b) { return b.ConSwapIndex(-1, 0) == 0 && b.ConGet(0)->index == 0; }},
        {"RigGet", 1, [](TAdvBody& b) { return b.RigGet(99) == nullptr; }},
        {"RigGetMass", 1, [](TAdvBody& b) { return b.RigGetMass(4) == 0; }},
        {"RigGetConstraint", 1, [](TAdvBody& b) { return b.RigGetConstraint(4) == 0; }},
        {"RigGetScale", 1,
         [](TAdvBody& b) {
             // Neither value is 0 or the scale 1 that a new rig starts with, so a default written
             // here would show.
             float x = 7, y = 8;
             b.RigGetScale(4, x, y);
             return x == 7 && y == 8;
         }},
        {"RigSetImage to an empty image", 1,
         [](TAdvBody& b) { return b.RigSetImage(0, 5) == 0 && b.RigGetImage(0) == 0; }},
        {"RigSetMass to an empty mass", 1,
         [](TAdvBody& b) { return b.RigSetMass(0, 1) == 0 && b.RigGetMass(0) == 0; }},
        {"RigSetConstraint to an empty constraint", 1,
         [](TAdvBody& b) { return b.RigSetConstraint(0, 5) == 0 && b.RigGetConstraint(0) == -1; }},
        {"RigRemove", 1, [](TAdvBody& b) { return b.RigRemove(99) == 0 && b.RigExists(0) == 1; }},
        {"RigSwapIndex", 1, [](TAdvBody& b) { return b.RigSwapIndex(0, 1) == 0; }},
        {"RigAdd empty image", 1, [](TAdvBody& b) { return b.RigAdd(3, 0, -1, 0) == -1 && b.RigMaxIndex() == 0; }},
        {"RigAdd empty mass", 1, [](TAdvBody& b) { return b.RigAdd(0, 1, -1, 0) == -1; }},
        {"RigAdd empty constraint", 1, [](TAdvBody& b) { return b.RigAdd(0, 0, 7, 0) == 1 && b.RigGetConstraint(1) == -1; }},
        {"ImageGet", 1, [](TAdvBody& b) { return b.ImageGet(99) == nullptr; }},
        {"ImageRemove", 1, [](TAdvBody& b) { return b.ImageRemove(1) == 0 && b.RigExists(0) == 1; }},
        {"ImageSwapIndex", 1, [](TAdvBody& b) { return b.ImageSwapIndex(0, 1) == 0 && b.ImageExists(0) == 1; }},
        {"ImageReplace outside", 1,
         [](TAdvBody& b) { return b.ImageReplace(1, SolidImage(1, 1, 0, 0, 255)) == 0 && b.ImageMaxIndex() == 0; }},
    });
}

// For swaps the range decides: MassSwapIndex(1, 2) silently moves mass 2 into the hole at 1,
// whereas index 3, beyond the highest, is reported in the other table. ConAddAll skips the hole
// and links the one remaining pair, 0 and 2, again, so the highest constraint index goes from 0 to
// 1.
TEST_F(IndexMisuseTest, QueriesRenumberingAndWholeBodyOperationsStaySilent) {
    // Rows that add up return values run all their calls, where && would stop at the first false;
    // C++ leaves the order of those calls open.
    Run({
        {"MassExists", 0, [](TAdvBody& b) { return b.MassExists(1) == 0 && b.MassExists(99) == 0; }},
        {"ConExists", 0, [](TAdvBody& b) { return b.ConExists(-1) == 0; }},
        {"RigExists", 0, [](TAdvBody& b) { return b.RigExists(99) == 0; }},
        {"ImageExists", 0, [](TAdvBody& b) { return b.ImageExists(99) == 0; }},
        {"MaxIndex", 0, [](TAdvBody& b) { return b.MassMaxIndex() == 2 && b.ImageMaxIndex() == 0; }},
        {"MassSwapIndex with an empty position", 0,
         [](TAdvBody& b) { return b.MassSwapIndex(1, 2) == 0 && b.MassGet(1)->index == 1; }},
        {"CleanIndex", 0, [](TAdvBody& b) { return b.CleanIndex() == 0 && b.MassMaxIndex() == 1; }},
        {"ConAdd of one mass twice", 0, [](TAdvBody& b) { return b.ConAdd(0, 0, 0, 1) == -1; }},
        {"ConAddAll over a gap", 0, [](TAdvBody& b) { return b.ConAddAll(1) == 0 && b.ConMaxIndex() == 1; }},
        {"ImageReplace with no image", 0, [](TAdvBody& b) { return b.ImageReplace(0, ImagePtr()) == 0; }},
        {"RigSetConstraint(-1)", 0, [](TAdvBody& b) { return b.RigSetConstraint(0, -1) == 0 && b.RigGetConstraint(0) == -1; }},
        {"Move, Translate, Freeze, Thaw", 0,
         [](TAdvBody& b) { return b.Move(1, 0) + b.Translate(1, 0) + b.Freeze() + b.Thaw() == 0; }},
        {"Activate, DeActivate", 0, [](TAdvBody& b) { return b.Activate() + b.DeActivate() == 0; }},
        {"Free", 0, [](TAdvBody& b) { return b.Free() == 0 && b.MassExists(0) == 0; }},
    });
}

TEST_F(IndexMisuseTest, ZoneVerticesFollowTheSameRule) {
    // The list holds x, y pairs, giving vertices (0, 0), (10, 0) and (20, 0) with valid indices 0
    // to 2.
    auto zone = TZone::Create({0, 0, 10, 0, 20, 0}, TZone::LINE, 0, 1, 1);
    const struct {
        const char* what;
        int checks;
        // Captures the shared zone by reference and runs only when the loop calls it. The reported
        // misuses leave three vertices, the insert at index 3 makes four, and the removals need
        // those four, so rows cannot be reordered freely.
        std::function<bool()> neutral;
    } cases[] = {
        {"VertPosition", 1, [&] { return zone->VertPosition(3, 5, 5) == 0 && zone->VertGetX(2) == 20; }},
        {"VertGetX", 1, [&] { return zone->VertGetX(3) == 0.0f; }},
        {"VertGetY", 1, [&] { return zone->VertGetY(-1) == 0.0f; }},
        {"VertGetPosition", 1,
         [&] {
             // No vertex has the coordinate 7 or 8, so unchanged values mean that nothing was
             // copied out.
             float x = 7, y = 8;
             zone->VertGetPosition(3, x, y);
             return x == 7 && y == 8;
         }},
        {"VertInsert", 1, [&] { return zone->VertInsert(4, 1, 1) == 0 && zone->VertCount() == 3; }},
        {"VertRemove", 1, [&] { return zone->VertRemove(3) == 0 && zone->VertCount() == 3; }},
        {"VertCount", 0, [&] { return zone->VertCount() == 3; }},
        {"VertInsert at the end", 0, [&] { return zone->VertInsert(3, 30, 0) == 0 && zone->VertCount() == 4; }},
        {"removals down to two vertices", 0,
         [&] {
             // Two of these calls take the count from 4 to 2; the other two change nothing,
             // because the zone keeps at least two vertices.
             for (int k = 0; k < 4; ++k) zone->VertRemoveLast();
             zone->VertRemoveFirst();
             // Index 7 is out of range, yet no check fails: at two vertices the call does nothing,
             // unlike VertRemove(3) on three vertices above, which reports.
             zone->VertRemove(7);
             return zone->VertCount() == 2;
         }},
    };
    for (const auto& c : cases) {
        // Counts afresh for each row, although the zone itself carries over.
        CheckFailures failures;
        EXPECT_TRUE(c.neutral()) << c.what;
        EXPECT_EQ(failures.Count(), c.checks) << c.what;
    }
}

}  // namespace
}  // namespace kinemo::testing
