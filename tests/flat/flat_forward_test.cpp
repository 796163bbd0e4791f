// Every flat function against the class operation it forwards to: each case runs the flat call on
// one scene and the class call on a second scene built alike, and the results and the scenes
// afterwards (objects, world, events, files, pixels) must be the same.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "physics/kinemo.h"
#include "platform/draw.h"
#include "platform/gl_context.h"
#include "tests/flat/flat_scene.h"
#include "tests/support/check_failures.h"

namespace kinemo::testing {
namespace {

// Runs flat functions and their class operations on separate, equally built scenes and compares
// what comes out as text. The table in Cases holds one ForwardCase per comparison: two functions
// that take a Scene, act on it and return the result as a string. The main test passes each side
// through RunOnNewScene, which builds a scene, runs that side and takes a Snapshot, with one scene
// alive at a time. Two more tests back this up: one that two builds give the same snapshot, so
// that a difference means something, and one that no name in the function table lacks a case.
struct ForwardCase {
    // CASE stringifies its first argument into this name. Nothing ties it to the call beside it,
    // so the two must be spelled alike, or the coverage test would tick off one function while the
    // case exercises another. It is a string literal and so outlives the table. Several cases may
    // carry one name, as the four for AdvBodyImageAdd do.
    const char* function;
    // The call through the flat function. The lambda captures nothing and its arguments are
    // evaluated when it runs, so s.mass or s.body->MassGet(1) is looked up in the scene of that
    // run. Where a case needs a setup, a comma expression in parentheses does it first, without
    // the flat functions, and only the last value is shown. Some getter cases store an unusual
    // value this way, such as alpha 0.25, so that a getter that reads another field or returns a
    // default does not match.
    std::function<std::string(Scene&)> flat;
    // The class operation that sets the expected answer. Arguments the flat call leaves to its
    // defaults are written out here: AdvBodySave(s.body, file) stands against Save(file, 1, 1),
    // AdvBodyCopy(s.body) against Copy(0) and ZoneDrawQuadTree(s.zone) against DrawQuadTree(1). A
    // case thereby pins the flat default as well. The setup steps must match those of the flat
    // side exactly, since their effects are part of the scene that is compared.
    std::function<std::string(Scene&)> direct;
};

// The call's result as text, for both sides of a case.
#define CASE(function, flatCall, classCall)                                  \
    ForwardCase {                                                            \
        #function, [](Scene& s) { return Show(s)(flatCall); },              \
            [](Scene& s) { return Show(s)(classCall); }                     \
    }

// A step after the call, so that a setting that only the step reads shows in the scene.
template <class T>
T ThenStep(T result) {
    // The argument is evaluated before the body runs, so the setting is already in place when this
    // step is taken. Both sides of a case must use ThenStep or neither, because a step can move
    // masses and record contacts, and a scene stepped once more than the other could differ for
    // that reason alone.
    TPhysics::Update();
    // This is what the forwarded call returned, not what the step returned, so a wrong return
    // value is still caught.
    return result;
}

// A query's count and what it found, as text.
std::string Found(Scene& s, int32_t count, const TQueryResult& found) {
    // The count is written on its own, before the objects, so a count that disagrees with the
    // lists shows. A query that finds nothing still leaves its answer in the text, which matters
    // for the case with a NAN coordinate.
    std::string text = Show(s)(count);
    // Comparing pointers would not do, since the two runs work on different objects; each object
    // is turned into text by the Show of its own scene. The order the query gave is kept, without
    // sorting, so the same masses in another order do not match.
    for (const MassPtr& m : found.masses) text += " " + Show(s)(m);
    for (const ZonePtr& z : found.zones) text += " " + Show(s)(z);
    return text;
}
// Serves both ray calls: the PhysicsRayCastAll cases pass their vector, while the PhysicsRayCast
// case wraps its single TRayHit in braces. That single hit is written out whatever the count says,
// so the text always has to be read together with the count in front of it.
std::string Hits(Scene& s, int32_t count, const std::vector<TRayHit>& hits) {
    std::string text = Show(s)(count);
    // Position, normal and fraction are all written, next to both object pointers, so a forward
    // that swaps x with y or leaves one of them unset is caught. The hits keep the order of the
    // vector, which makes the order of PhysicsRayCastAll part of the comparison.
    for (const TRayHit& h : hits)
        text += " " + Show(s)(h.mass) + Show(s)(h.zone) + Show(s)(h.x) + Show(s)(h.y) + Show(s)(h.normalX) +
                Show(s)(h.normalY) + Show(s)(h.fraction);
    return text;
}

const std::string kLogo = "embedded::media/kinemologo.png";
// For the cases that need two images in a body, such as a swap of index 0 and 1, or a replacement
// for the one it has. It can stand at namespace scope and be used by case lambdas that capture
// nothing. The image cases pass it by name and also through ReadStream, so both ways of loading
// are compared on the same picture.
const std::string kToolbar = "embedded::media/toolbar.png";

// clang-format off
const std::vector<ForwardCase>& Cases() {
    // Built on the first call and shared by the two tests that read it. Building it only stores
    // lambdas; no scene is made until a test runs a case. The commas of a new case must be inside
    // parentheses, because the preprocessor splits macro arguments at the others and braces do not
    // protect them. That is why a setup is wrapped as (s.zone->Rotate(30),
    // ZoneGetRotation(s.zone)), and why the query cases declare their variables in separate
    // statements, inside a lambda called on the spot.
    static const std::vector<ForwardCase> cases = {
        // Physics
        CASE(PhysicsCreate, PhysicsCreate(640, 480, 0.2f, 0.1f, 3), TPhysics::Create(640, 480, 0.2f, 0.1f, 3)),
        CASE(PhysicsUpdate, PhysicsUpdate(), TPhysics::Update()),
        CASE(PhysicsFree, PhysicsFree(), TPhysics::Free()),
        CASE(PhysicsSetGravity, PhysicsSetGravity(0.25f, -0.5f), TPhysics::SetGravity(0.25f, -0.5f)),
        CASE(PhysicsSetIterations, PhysicsSetIterations(5), TPhysics::SetIterations(5)),
        CASE(PhysicsSetBounds, PhysicsSetBounds(700, 20, 10, 500), TPhysics::SetBounds(700, 20, 10, 500)),
        CASE(PhysicsGetBounds, PhysicsGetBounds(s.f[0], s.f[1], s.f[2], s.f[3]), TPhysics::GetBounds(s.f[0], s.f[1], s.f[2], s.f[3])),
        CASE(PhysicsSetFriction, PhysicsSetFriction(0.25f), TPhysics::SetFriction(0.25f)),
        CASE(PhysicsUseShiftedGrid, ThenStep(PhysicsUseShiftedGrid(1)), ThenStep(TPhysics::UseShiftedGrid(1))),
        CASE(PhysicsSetGridSize, PhysicsSetGridSize(20), TPhysics::SetGridSize(20)),
        CASE(PhysicsSetDrawCoords, PhysicsSetDrawCoords(30, 40), TPhysics::SetDrawCoords(30, 40)),
        CASE(PhysicsSetDrawZoom, PhysicsSetDrawZoom(2), TPhysics::SetDrawZoom(2)),
        CASE(PhysicsSetDrawRotation, PhysicsSetDrawRotation(30), TPhysics::SetDrawRotation(30)),
        CASE(PhysicsUpdateTransform, (s.world->drawRot = 45, PhysicsUpdateTransform()), (s.world->drawRot = 45, TPhysics::UpdateTransform())),
        CASE(PhysicsMouseX, PhysicsMouseX(), TPhysics::MouseX()),
        CASE(PhysicsMouseY, PhysicsMouseY(), TPhysics::MouseY()),
        CASE(PhysicsSimX, PhysicsSimX(10, 20), TPhysics::SimX(10, 20)),
        CASE(PhysicsSimY, PhysicsSimY(10, 20), TPhysics::SimY(10, 20)),
        CASE(PhysicsDrawImage, PhysicsDrawImage(s.image, 150, 200, 0), TPhysics::DrawImage(s.image, 150, 200, 0)),
        CASE(PhysicsDrawPoly, PhysicsDrawPoly({0, 0, 40, 0, 20, 30}, 140, 190), TPhysics::DrawPoly({0, 0, 40, 0, 20, 30}, 140, 190)),
        CASE(PhysicsDrawLine, PhysicsDrawLine(100, 180, 220, 230), TPhysics::DrawLine(100, 180, 220, 230)),
        CASE(PhysicsDrawOval, PhysicsDrawOval(100, 180, 60, 30), TPhysics::DrawOval(100, 180, 60, 30)),
        CASE(PhysicsDrawRect, PhysicsDrawRect(100, 180, 60, 30), TPhysics::DrawRect(100, 180, 60, 30)),
        CASE(PhysicsScreenX, PhysicsScreenX(120, 210), TPhysics::ScreenX(120, 210)),
        CASE(PhysicsScreenY, PhysicsScreenY(120, 210), TPhysics::ScreenY(120, 210)),

        // Mass
        CASE(MassCreate, MassCreate(10, 20, 1, 5, 0.5f, -1), TMass::Create(10, 20, 1, 5, 0.5f, -1)),
        CASE(MassCopy, MassCopy(s.body->MassGet(1)), s.body->MassGet(1)->Copy()),
        CASE(MassSetName, MassSetName(s.mass, "renamed"), s.mass->SetName("renamed")),
        CASE(MassGetName, MassGetName(s.mass), s.mass->GetName()),
        CASE(MassMove, MassMove(s.mass, 3, -2), s.mass->Move(3, -2)),
        CASE(MassTranslate, MassTranslate(s.mass, 3, -2), s.mass->Translate(3, -2)),
        CASE(MassPosition, MassPosition(s.mass, 30, 40), s.mass->Position(30, 40)),
        CASE(MassGetPositionX, MassGetPositionX(s.mass), s.mass->GetPositionX()),
        CASE(MassGetPositionY, MassGetPositionY(s.mass), s.mass->GetPositionY()),
        CASE(MassGetPosition, MassGetPosition(s.mass, s.f[0], s.f[1]), s.mass->GetPosition(s.f[0], s.f[1])),
        CASE(MassGetX, MassGetX(s.mass), s.mass->GetX()),
        CASE(MassGetY, MassGetY(s.mass), s.mass->GetY()),
        CASE(MassSetMass, MassSetMass(s.mass, 7), s.mass->SetMass(7)),
        CASE(MassGetMass, MassGetMass(s.mass), s.mass->GetMass()),
        CASE(MassSetRadius, MassSetRadius(s.mass, 6), s.mass->SetRadius(6)),
        CASE(MassGetRadius, MassGetRadius(s.mass), s.mass->GetRadius()),
        CASE(MassSetFriction, MassSetFriction(s.mass, 1.5f), s.mass->SetFriction(1.5f)),
        CASE(MassGetFriction, MassGetFriction(s.mass), s.mass->GetFriction()),
        CASE(MassFreeze, MassFreeze(s.mass), s.mass->Freeze()),
        CASE(MassThaw, MassThaw(s.body->MassGet(2)), s.body->MassGet(2)->Thaw()),
        CASE(MassIsFrozen, MassIsFrozen(s.body->MassGet(2)), s.body->MassGet(2)->IsFrozen()),
        CASE(MassSetVelocity, MassSetVelocity(s.mass, 1.5f, -2), s.mass->SetVelocity(1.5f, -2)),
        CASE(MassAddVelocity, MassAddVelocity(s.mass, 1.5f, -2), s.mass->AddVelocity(1.5f, -2)),
        CASE(MassGetVelocityX, MassGetVelocityX(s.mass), s.mass->GetVelocityX()),
        CASE(MassGetVelocityY, MassGetVelocityY(s.mass), s.mass->GetVelocityY()),
        CASE(MassGetVX, MassGetVX(s.mass), s.mass->GetVX()),
        CASE(MassGetVY, MassGetVY(s.mass), s.mass->GetVY()),
        CASE(MassGetVelocity, MassGetVelocity(s.mass), s.mass->GetVelocity()),
        CASE(MassGetColGroup, MassGetColGroup(s.mass), s.mass->GetColGroup()),
        CASE(MassSetColGroup, MassSetColGroup(s.mass, -1), s.mass->SetColGroup(-1)),
        CASE(MassIsActive, MassIsActive(s.mass), s.mass->IsActive()),
        CASE(MassGetIndex, MassGetIndex(s.body->MassGet(3)), s.body->MassGet(3)->GetIndex()),
        CASE(MassGetAdvBody, MassGetAdvBody(s.body->MassGet(1)), s.body->MassGet(1)->GetAdvBody()),
        CASE(MassDraw, MassDraw(s.mass), s.mass->Draw()),

        // Constraint
        CASE(ConstraintCreate, ConstraintCreate(s.mass, s.body->MassGet(0), 0, 0.5f), TConstraint::Create(s.mass, s.body->MassGet(0), 0, 0.5f)),
        CASE(ConstraintSetName, ConstraintSetName(s.con, "rope"), s.con->SetName("rope")),
        CASE(ConstraintGetName, ConstraintGetName(s.body->ConGet(1)), s.body->ConGet(1)->GetName()),
        CASE(ConstraintAssign, ConstraintAssign(s.body->ConGet(1), s.plain), s.body->ConGet(1)->Assign(s.plain)),
        CASE(ConstraintFree, ConstraintFree(s.con, s.plain), s.con->Free(s.plain)),
        CASE(ConstraintGetMass1, ConstraintGetMass1(s.con), s.con->GetMass1()),
        CASE(ConstraintGetMass2, ConstraintGetMass2(s.con), s.con->GetMass2()),
        CASE(ConstraintSetRestLength, ConstraintSetRestLength(s.con, 12), s.con->SetRestLength(12)),
        CASE(ConstraintGetRestLength, ConstraintGetRestLength(s.con), s.con->GetRestLength()),
        CASE(ConstraintSetStiffness, ConstraintSetStiffness(s.con, 2), s.con->SetStiffness(2)),
        CASE(ConstraintGetStiffness, ConstraintGetStiffness(s.con), s.con->GetStiffness()),
        CASE(ConstraintGetAngle, ConstraintGetAngle(s.con), s.con->GetAngle()),
        CASE(ConstraintGetLength, ConstraintGetLength(s.body->ConGet(2)), s.body->ConGet(2)->GetLength()),
        CASE(ConstraintGetStress, ConstraintGetStress(s.body->ConGet(2)), s.body->ConGet(2)->GetStress()),
        CASE(ConstraintIsActive, ConstraintIsActive(s.con), s.con->IsActive()),
        CASE(ConstraintGetIndex, ConstraintGetIndex(s.body->ConGet(2)), s.body->ConGet(2)->GetIndex()),
        CASE(ConstraintGetAdvBody, ConstraintGetAdvBody(s.body->ConGet(0)), s.body->ConGet(0)->GetAdvBody()),
        CASE(ConstraintDraw, ConstraintDraw(s.con), s.con->Draw()),

        // Body, also with a TAdvBody where a TBody is asked for
        CASE(BodyCreate, BodyCreate(), std::make_shared<TBody>()),
        CASE(BodySetName, BodySetName(s.plain, "P2"), s.plain->SetName("P2")),
        CASE(BodyGetName, BodyGetName(s.body), s.body->GetName()),
        CASE(BodyGetConstraints, BodyGetConstraints(s.body), s.body->GetConstraints()),
        CASE(BodyGetConstraints, BodyGetConstraints(s.plain), s.plain->GetConstraints()),
        CASE(BodyFree, BodyFree(s.plain), s.plain->Free()),
        CASE(BodyFree, BodyFree(s.body), s.body->Free()),
        CASE(BodyClear, BodyClear(s.plain), s.plain->Clear()),

        // AdvBody: whole body
        CASE(AdvBodyCreate, AdvBodyCreate(), TAdvBody::New()),
        CASE(AdvBodyLoad, AdvBodyLoad(s.File("saved.kmb"), 1), TAdvBody::Load(s.File("saved.kmb"), 1)),
        CASE(AdvBodyLoad, AdvBodyLoad(ReadStream(s.File("saved.kmb")), 0), TAdvBody::Load(ReadStream(s.File("saved.kmb")), 0)),
        CASE(AdvBodySave, AdvBodySave(s.body, s.File("body.kmb")), s.body->Save(s.File("body.kmb"), 1, 1)),
        CASE(AdvBodySave, AdvBodySave(s.body, WriteStream(s.File("stream.bin"))), s.body->Save(WriteStream(s.File("stream.bin")), 1, 1)),
        CASE(AdvBodyCopy, AdvBodyCopy(s.body), s.body->Copy(0)),
        CASE(AdvBodyCleanIndex, (s.body->MassRemove(1), AdvBodyCleanIndex(s.body)), (s.body->MassRemove(1), s.body->CleanIndex())),
        CASE(AdvBodyActivate, (s.body->DeActivate(), AdvBodyActivate(s.body)), (s.body->DeActivate(), s.body->Activate())),
        CASE(AdvBodyDeActivate, AdvBodyDeActivate(s.body), s.body->DeActivate()),
        CASE(AdvBodyFree, AdvBodyFree(s.body), s.body->Free()),
        CASE(AdvBodyDraw, AdvBodyDraw(s.body), s.body->Draw()),
        CASE(AdvBodyMove, AdvBodyMove(s.body, 3, -1), s.body->Move(3, -1)),
        CASE(AdvBodyTranslate, AdvBodyTranslate(s.body, 3, -1), s.body->Translate(3, -1)),
        CASE(AdvBodyPosition, AdvBodyPosition(s.body, 50, 60), s.body->Position(50, 60)),
        CASE(AdvBodyGetPosition, AdvBodyGetPosition(s.body, s.f[0], s.f[1]), s.body->GetPosition(s.f[0], s.f[1])),
        CASE(AdvBodyGetX, AdvBodyGetX(s.body), s.body->GetX()),
        CASE(AdvBodyGetY, AdvBodyGetY(s.body), s.body->GetY()),
        CASE(AdvBodyRotate, AdvBodyRotate(s.body, 30), s.body->Rotate(30)),
        CASE(AdvBodyGetRotation, AdvBodyGetRotation(s.body), s.body->GetRotation()),
        CASE(AdvBodySpin, AdvBodySpin(s.body, 10), s.body->Spin(10)),
        CASE(AdvBodyTurn, AdvBodyTurn(s.body, 10), s.body->Turn(10)),
        CASE(AdvBodyFreeze, AdvBodyFreeze(s.body), s.body->Freeze()),
        CASE(AdvBodyThaw, AdvBodyThaw(s.body), s.body->Thaw()),
        CASE(AdvBodyCollideAdvBody, AdvBodyCollideAdvBody(s.body, s.other), s.body->CollideAdvBody(s.other)),
        CASE(AdvBodyCollideZone, AdvBodyCollideZone(s.body, s.zone), s.body->CollideZone(s.zone)),
        CASE(AdvBodyCollideBounds, AdvBodyCollideBounds(s.body), s.body->CollideBounds()),
        CASE(AdvBodyCollideBounds, (s.body->Position(3, 3), TPhysics::Update(), AdvBodyCollideBounds(s.body)), (s.body->Position(3, 3), TPhysics::Update(), s.body->CollideBounds())),

        // AdvBody: masses
        CASE(AdvBodyMassAdd, AdvBodyMassAdd(s.body, 1, 2, 3, 4, 0.5f, -1), s.body->MassAdd(1, 2, 3, 4, 0.5f, -1)),
        CASE(AdvBodyMassRemove, AdvBodyMassRemove(s.body, 1), s.body->MassRemove(1)),
        CASE(AdvBodyMassMaxIndex, AdvBodyMassMaxIndex(s.body), s.body->MassMaxIndex()),
        CASE(AdvBodyMassSwapIndex, AdvBodyMassSwapIndex(s.body, 0, 3), s.body->MassSwapIndex(0, 3)),
        CASE(AdvBodyMassCleanIndex, (s.body->MassRemove(1), AdvBodyMassCleanIndex(s.body)), (s.body->MassRemove(1), s.body->MassCleanIndex())),
        CASE(AdvBodyMassExists, AdvBodyMassExists(s.body, 1), s.body->MassExists(1)),
        CASE(AdvBodyMassGet, AdvBodyMassGet(s.body, 2), s.body->MassGet(2)),
        CASE(AdvBodyMassSetName, AdvBodyMassSetName(s.body, 1, "knee"), s.body->MassSetName(1, "knee")),
        CASE(AdvBodyMassGetName, AdvBodyMassGetName(s.body, 0), s.body->MassGetName(0)),
        CASE(AdvBodyMassMove, AdvBodyMassMove(s.body, 1, 2, 3), s.body->MassMove(1, 2, 3)),
        CASE(AdvBodyMassTranslate, AdvBodyMassTranslate(s.body, 1, 2, 3), s.body->MassTranslate(1, 2, 3)),
        CASE(AdvBodyMassPosition, AdvBodyMassPosition(s.body, 1, 20, 30), s.body->MassPosition(1, 20, 30)),
        CASE(AdvBodyMassGetPositionX, AdvBodyMassGetPositionX(s.body, 1), s.body->MassGetPositionX(1)),
        CASE(AdvBodyMassGetPositionY, AdvBodyMassGetPositionY(s.body, 1), s.body->MassGetPositionY(1)),
        CASE(AdvBodyMassGetPosition, AdvBodyMassGetPosition(s.body, 1, s.f[0], s.f[1]), s.body->MassGetPosition(1, s.f[0], s.f[1])),
        CASE(AdvBodyMassGetX, AdvBodyMassGetX(s.body, 1), s.body->MassGetX(1)),
        CASE(AdvBodyMassGetY, AdvBodyMassGetY(s.body, 1), s.body->MassGetY(1)),
        CASE(AdvBodyMassSetMass, AdvBodyMassSetMass(s.body, 1, 9), s.body->MassSetMass(1, 9)),
        CASE(AdvBodyMassGetMass, AdvBodyMassGetMass(s.body, 1), s.body->MassGetMass(1)),
        CASE(AdvBodyMassSetRadius, AdvBodyMassSetRadius(s.body, 1, 9), s.body->MassSetRadius(1, 9)),
        CASE(AdvBodyMassGetRadius, AdvBodyMassGetRadius(s.body, 1), s.body->MassGetRadius(1)),
        CASE(AdvBodyMassSetFriction, AdvBodyMassSetFriction(s.body, 1, 0.75f), s.body->MassSetFriction(1, 0.75f)),
        CASE(AdvBodyMassGetFriction, AdvBodyMassGetFriction(s.body, 1), s.body->MassGetFriction(1)),
        CASE(AdvBodyMassFreeze, AdvBodyMassFreeze(s.body, 1), s.body->MassFreeze(1)),
        CASE(AdvBodyMassThaw, AdvBodyMassThaw(s.body, 2), s.body->MassThaw(2)),
        CASE(AdvBodyMassIsFrozen, AdvBodyMassIsFrozen(s.body, 2), s.body->MassIsFrozen(2)),
        CASE(AdvBodyMassSetVelocity, AdvBodyMassSetVelocity(s.body, 1, 2, 3), s.body->MassSetVelocity(1, 2, 3)),
        CASE(AdvBodyMassAddVelocity, AdvBodyMassAddVelocity(s.body, 1, 2, 3), s.body->MassAddVelocity(1, 2, 3)),
        CASE(AdvBodyMassGetVelocityX, AdvBodyMassGetVelocityX(s.body, 1), s.body->MassGetVelocityX(1)),
        CASE(AdvBodyMassGetVelocityY, AdvBodyMassGetVelocityY(s.body, 1), s.body->MassGetVelocityY(1)),
        CASE(AdvBodyMassGetVX, AdvBodyMassGetVX(s.body, 1), s.body->MassGetVX(1)),
        CASE(AdvBodyMassGetVY, AdvBodyMassGetVY(s.body, 1), s.body->MassGetVY(1)),
        CASE(AdvBodyMassGetVelocity, AdvBodyMassGetVelocity(s.body, 1), s.body->MassGetVelocity(1)),
        CASE(AdvBodyMassGetColGroup, AdvBodyMassGetColGroup(s.body, 1), s.body->MassGetColGroup(1)),
        CASE(AdvBodyMassSetColGroup, AdvBodyMassSetColGroup(s.body, 1, 5), s.body->MassSetColGroup(1, 5)),
        CASE(AdvBodyMassIsActive, AdvBodyMassIsActive(s.body, 1), s.body->MassIsActive(1)),
        CASE(AdvBodyMassDraw, AdvBodyMassDraw(s.body, 1), s.body->MassDraw(1)),
        CASE(AdvBodyMassDrawAll, AdvBodyMassDrawAll(s.body), s.body->MassDrawAll()),

        // AdvBody: constraints
        CASE(AdvBodyConAddAll, AdvBodyConAddAll(s.body), s.body->ConAddAll(1.0f)),
        CASE(AdvBodyConAdd, AdvBodyConAdd(s.body, 0, 3, 0, 0.5f), s.body->ConAdd(0, 3, 0, 0.5f)),
        CASE(AdvBodyConRemove, AdvBodyConRemove(s.body, 1), s.body->ConRemove(1)),
        CASE(AdvBodyConMaxIndex, AdvBodyConMaxIndex(s.body), s.body->ConMaxIndex()),
        CASE(AdvBodyConSwapIndex, AdvBodyConSwapIndex(s.body, 0, 2), s.body->ConSwapIndex(0, 2)),
        CASE(AdvBodyConCleanIndex, (s.body->ConRemove(1), AdvBodyConCleanIndex(s.body)), (s.body->ConRemove(1), s.body->ConCleanIndex())),
        CASE(AdvBodyConExists, AdvBodyConExists(s.body, 1), s.body->ConExists(1)),
        CASE(AdvBodyConGet, AdvBodyConGet(s.body, 1), s.body->ConGet(1)),
        CASE(AdvBodyConSetName, AdvBodyConSetName(s.body, 2, "leg"), s.body->ConSetName(2, "leg")),
        CASE(AdvBodyConGetName, AdvBodyConGetName(s.body, 1), s.body->ConGetName(1)),
        CASE(AdvBodyConAssign, (s.body->ConFree(1), AdvBodyConAssign(s.body, 1)), (s.body->ConFree(1), s.body->ConAssign(1))),
        CASE(AdvBodyConFree, AdvBodyConFree(s.body, 1), s.body->ConFree(1)),
        CASE(AdvBodyConGetMass1, AdvBodyConGetMass1(s.body, 2), s.body->ConGetMass1(2)),
        CASE(AdvBodyConGetMass2, AdvBodyConGetMass2(s.body, 2), s.body->ConGetMass2(2)),
        CASE(AdvBodyConSetRestLength, AdvBodyConSetRestLength(s.body, 1, 30), s.body->ConSetRestLength(1, 30)),
        CASE(AdvBodyConGetRestLength, AdvBodyConGetRestLength(s.body, 2), s.body->ConGetRestLength(2)),
        CASE(AdvBodyConSetStiffness, AdvBodyConSetStiffness(s.body, 1, 0.3f), s.body->ConSetStiffness(1, 0.3f)),
        CASE(AdvBodyConGetStiffness, AdvBodyConGetStiffness(s.body, 2), s.body->ConGetStiffness(2)),
        CASE(AdvBodyConGetAngle, AdvBodyConGetAngle(s.body, 1), s.body->ConGetAngle(1)),
        CASE(AdvBodyConGetLength, AdvBodyConGetLength(s.body, 2), s.body->ConGetLength(2)),
        CASE(AdvBodyConGetStress, AdvBodyConGetStress(s.body, 2), s.body->ConGetStress(2)),
        CASE(AdvBodyConDraw, AdvBodyConDraw(s.body, 1), s.body->ConDraw(1)),
        CASE(AdvBodyConDrawAll, AdvBodyConDrawAll(s.body), s.body->ConDrawAll()),

        // AdvBody: rigs (a second rig and a second image where the case needs them)
        CASE(AdvBodyRigAdd, AdvBodyRigAdd(s.body, 0, 2, 1, 45), s.body->RigAdd(0, 2, 1, 45)),
        CASE(AdvBodyRigRemove, AdvBodyRigRemove(s.body, 0), s.body->RigRemove(0)),
        CASE(AdvBodyRigMaxIndex, AdvBodyRigMaxIndex(s.body), s.body->RigMaxIndex()),
        CASE(AdvBodyRigSwapIndex, (s.body->RigAdd(0, 2, 1, 5), AdvBodyRigSwapIndex(s.body, 0, 1)), (s.body->RigAdd(0, 2, 1, 5), s.body->RigSwapIndex(0, 1))),
        CASE(AdvBodyRigCleanIndex, (s.body->RigAdd(0, 2, 1, 5), s.body->RigRemove(0), AdvBodyRigCleanIndex(s.body)), (s.body->RigAdd(0, 2, 1, 5), s.body->RigRemove(0), s.body->RigCleanIndex())),
        CASE(AdvBodyRigExists, AdvBodyRigExists(s.body, 0), s.body->RigExists(0)),
        CASE(AdvBodyRigGet, AdvBodyRigGet(s.body, 0), s.body->RigGet(0)),
        CASE(AdvBodyRigSetName, AdvBodyRigSetName(s.body, 0, "hat"), s.body->RigSetName(0, "hat")),
        CASE(AdvBodyRigGetName, AdvBodyRigGetName(s.body, 0), s.body->RigGetName(0)),
        CASE(AdvBodyRigSetImage, (s.body->ImageAdd(kToolbar), AdvBodyRigSetImage(s.body, 0, 1)), (s.body->ImageAdd(kToolbar), s.body->RigSetImage(0, 1))),
        CASE(AdvBodyRigGetImage, (s.body->ImageSwapIndex(0, 1), AdvBodyRigGetImage(s.body, 0)), (s.body->ImageSwapIndex(0, 1), s.body->RigGetImage(0))),
        CASE(AdvBodyRigSetMass, AdvBodyRigSetMass(s.body, 0, 3), s.body->RigSetMass(0, 3)),
        CASE(AdvBodyRigGetMass, AdvBodyRigGetMass(s.body, 0), s.body->RigGetMass(0)),
        CASE(AdvBodyRigSetConstraint, AdvBodyRigSetConstraint(s.body, 0, 2), s.body->RigSetConstraint(0, 2)),
        CASE(AdvBodyRigGetConstraint, AdvBodyRigGetConstraint(s.body, 0), s.body->RigGetConstraint(0)),
        CASE(AdvBodyRigSetAngle, AdvBodyRigSetAngle(s.body, 0, 60), s.body->RigSetAngle(0, 60)),
        CASE(AdvBodyRigGetAngle, AdvBodyRigGetAngle(s.body, 0), s.body->RigGetAngle(0)),
        CASE(AdvBodyRigSetScale, AdvBodyRigSetScale(s.body, 0, 2, 3), s.body->RigSetScale(0, 2, 3)),
        CASE(AdvBodyRigGetScale, (s.body->RigSetScale(0, 2, 3), AdvBodyRigGetScale(s.body, 0, s.f[0], s.f[1])), (s.body->RigSetScale(0, 2, 3), s.body->RigGetScale(0, s.f[0], s.f[1]))),
        CASE(AdvBodyRigSetColor, AdvBodyRigSetColor(s.body, 0, 10, 300, -5), s.body->RigSetColor(0, 10, 300, -5)),
        CASE(AdvBodyRigGetColor, (s.body->RigSetColor(0, 10, 20, 30), AdvBodyRigGetColor(s.body, 0, s.n[0], s.n[1], s.n[2])), (s.body->RigSetColor(0, 10, 20, 30), s.body->RigGetColor(0, s.n[0], s.n[1], s.n[2]))),
        CASE(AdvBodyRigSetAlpha, AdvBodyRigSetAlpha(s.body, 0, 0.5f), s.body->RigSetAlpha(0, 0.5f)),
        CASE(AdvBodyRigGetAlpha, (s.body->RigSetAlpha(0, 0.25f), AdvBodyRigGetAlpha(s.body, 0)), (s.body->RigSetAlpha(0, 0.25f), s.body->RigGetAlpha(0))),
        CASE(AdvBodyRigSetBlend, AdvBodyRigSetBlend(s.body, 0, 3), s.body->RigSetBlend(0, 3)),
        CASE(AdvBodyRigGetBlend, (s.body->RigSetBlend(0, 4), AdvBodyRigGetBlend(s.body, 0)), (s.body->RigSetBlend(0, 4), s.body->RigGetBlend(0))),
        CASE(AdvBodyRigDraw, AdvBodyRigDraw(s.body, 0), s.body->RigDraw(0)),

        // AdvBody: images, from an image, a name and a stream
        CASE(AdvBodyImageAdd, AdvBodyImageAdd(s.body, s.image), s.body->ImageAdd(s.image)),
        CASE(AdvBodyImageAdd, AdvBodyImageAdd(s.body, kToolbar), s.body->ImageAdd(kToolbar)),
        CASE(AdvBodyImageAdd, AdvBodyImageAdd(s.body, ReadStream(kToolbar)), s.body->ImageAdd(ReadStream(kToolbar))),
        CASE(AdvBodyImageAdd, AdvBodyImageAdd(s.body, "no/such/image.png"), s.body->ImageAdd(std::string("no/such/image.png"))),
        CASE(AdvBodyImageRemove, AdvBodyImageRemove(s.body, 0), s.body->ImageRemove(0)),
        CASE(AdvBodyImageMaxIndex, AdvBodyImageMaxIndex(s.body), s.body->ImageMaxIndex()),
        CASE(AdvBodyImageSwapIndex, (s.body->ImageAdd(kToolbar), AdvBodyImageSwapIndex(s.body, 0, 1)), (s.body->ImageAdd(kToolbar), s.body->ImageSwapIndex(0, 1))),
        CASE(AdvBodyImageReplace, AdvBodyImageReplace(s.body, 0, kToolbar), s.body->ImageReplace(0, kToolbar)),
        CASE(AdvBodyImageReplace, AdvBodyImageReplace(s.body, 0, ReadStream(kToolbar)), s.body->ImageReplace(0, ReadStream(kToolbar))),
        CASE(AdvBodyImageCleanIndex, (s.body->ImageAdd(kToolbar), s.body->ImageRemove(0), AdvBodyImageCleanIndex(s.body)), (s.body->ImageAdd(kToolbar), s.body->ImageRemove(0), s.body->ImageCleanIndex())),
        CASE(AdvBodyImageExists, AdvBodyImageExists(s.body, 0), s.body->ImageExists(0)),
        CASE(AdvBodyImageGet, AdvBodyImageGet(s.body, 0), s.body->ImageGet(0)),

        // Rig
        CASE(RigCreate, RigCreate(s.image, s.partner, nullptr, 10), TRig::Create(s.image, s.partner, nullptr, 10)),
        CASE(RigSetName, RigSetName(s.rig, "badge"), s.rig->SetName("badge")),
        CASE(RigGetName, RigGetName(s.rig), s.rig->GetName()),
        CASE(RigSetImage, RigSetImage(s.rig, nullptr), s.rig->SetImage(nullptr)),
        CASE(RigGetImage, RigGetImage(s.rig), s.rig->GetImage()),
        CASE(RigSetMass, RigSetMass(s.rig, s.partner), s.rig->SetMass(s.partner)),
        CASE(RigGetMass, RigGetMass(s.rig), s.rig->GetMass()),
        CASE(RigSetConstraint, RigSetConstraint(s.rig, nullptr), s.rig->SetConstraint(nullptr)),
        CASE(RigGetConstraint, RigGetConstraint(s.rig), s.rig->GetConstraint()),
        CASE(RigSetAngle, RigSetAngle(s.rig, 60), s.rig->SetAngle(60)),
        CASE(RigGetAngle, RigGetAngle(s.rig), s.rig->GetAngle()),
        CASE(RigSetScale, RigSetScale(s.rig, 2, 3), s.rig->SetScale(2, 3)),
        CASE(RigGetScale, (s.rig->SetScale(2, 3), RigGetScale(s.rig, s.f[0], s.f[1])), (s.rig->SetScale(2, 3), s.rig->GetScale(s.f[0], s.f[1]))),
        CASE(RigSetColor, RigSetColor(s.rig, 10, 300, -5), s.rig->SetColor(10, 300, -5)),
        CASE(RigGetColor, (s.rig->SetColor(10, 20, 30), RigGetColor(s.rig, s.n[0], s.n[1], s.n[2])), (s.rig->SetColor(10, 20, 30), s.rig->GetColor(s.n[0], s.n[1], s.n[2]))),
        CASE(RigSetAlpha, RigSetAlpha(s.rig, 0.5f), s.rig->SetAlpha(0.5f)),
        CASE(RigGetAlpha, (s.rig->SetAlpha(0.25f), RigGetAlpha(s.rig)), (s.rig->SetAlpha(0.25f), s.rig->GetAlpha())),
        CASE(RigSetBlend, RigSetBlend(s.rig, 3), s.rig->SetBlend(3)),
        CASE(RigGetBlend, (s.rig->SetBlend(4), RigGetBlend(s.rig)), (s.rig->SetBlend(4), s.rig->GetBlend())),
        CASE(RigGetIndex, RigGetIndex(s.body->RigGet(0)), s.body->RigGet(0)->GetIndex()),
        CASE(RigGetAdvBody, RigGetAdvBody(s.body->RigGet(0)), s.body->RigGet(0)->GetAdvBody()),
        CASE(RigDraw, RigDraw(s.rig), s.rig->Draw()),

        // Zone
        CASE(ZoneCreate, ZoneCreate({0, 0, 50, 0, 50, 50}, TZone::FILL, 0.5f, -1, 3), TZone::Create({0, 0, 50, 0, 50, 50}, TZone::FILL, 0.5f, -1, 3)),
        CASE(ZoneLoad, ZoneLoad(s.File("saved.kzn")), TZone::Load(s.File("saved.kzn"), 1)),
        CASE(ZoneLoad, ZoneLoad(ReadStream(s.File("saved.kzn"))), TZone::Load(ReadStream(s.File("saved.kzn")), 1)),
        CASE(ZoneSave, (s.zone->ImageSet(s.image), ZoneSave(s.zone, s.File("zone.kzn"), 1, 0)), (s.zone->ImageSet(s.image), s.zone->Save(s.File("zone.kzn"), 1, 0))),
        CASE(ZoneSave, ZoneSave(s.zone, WriteStream(s.File("stream.bin")), 0, 1), s.zone->Save(WriteStream(s.File("stream.bin")), 0, 1)),
        CASE(ZoneCopy, ZoneCopy(s.zone), s.zone->Copy()),
        CASE(ZoneActivate, (s.zone->DeActivate(), ZoneActivate(s.zone)), (s.zone->DeActivate(), s.zone->Activate())),
        CASE(ZoneDeActivate, ZoneDeActivate(s.zone), s.zone->DeActivate()),
        CASE(ZoneFree, ZoneFree(s.zone), s.zone->Free()),
        CASE(ZoneSetName, ZoneSetName(s.zone, "Hill"), s.zone->SetName("Hill")),
        CASE(ZoneGetName, ZoneGetName(s.zone), s.zone->GetName()),
        CASE(ZoneSetFriction, ZoneSetFriction(s.zone, 2), s.zone->SetFriction(2)),
        CASE(ZoneGetFriction, ZoneGetFriction(s.zone), s.zone->GetFriction()),
        CASE(ZoneSetStyle, ZoneSetStyle(s.zone, TZone::LOOP), s.zone->SetStyle(TZone::LOOP)),
        CASE(ZoneGetStyle, (s.zone->SetStyle(TZone::HOLE), ZoneGetStyle(s.zone)), (s.zone->SetStyle(TZone::HOLE), s.zone->GetStyle())),
        CASE(ZonePosition, ZonePosition(s.zone, 10, 20), s.zone->Position(10, 20)),
        CASE(ZoneMove, ZoneMove(s.zone, 5, 6), s.zone->Move(5, 6)),
        CASE(ZoneGetPositionX, (s.zone->Position(12.5f, -3), ZoneGetPositionX(s.zone)), (s.zone->Position(12.5f, -3), s.zone->GetPositionX())),
        CASE(ZoneGetPositionY, (s.zone->Position(12.5f, -3), ZoneGetPositionY(s.zone)), (s.zone->Position(12.5f, -3), s.zone->GetPositionY())),
        CASE(ZoneGetX, (s.zone->Position(12.5f, -3), ZoneGetX(s.zone)), (s.zone->Position(12.5f, -3), s.zone->GetX())),
        CASE(ZoneGetY, (s.zone->Position(12.5f, -3), ZoneGetY(s.zone)), (s.zone->Position(12.5f, -3), s.zone->GetY())),
        CASE(ZoneRotate, ZoneRotate(s.zone, 30), s.zone->Rotate(30)),
        CASE(ZoneTurn, ZoneTurn(s.zone, 15), s.zone->Turn(15)),
        CASE(ZoneGetRotation, (s.zone->Rotate(30), ZoneGetRotation(s.zone)), (s.zone->Rotate(30), s.zone->GetRotation())),
        CASE(ZoneSetScale, ZoneSetScale(s.zone, 2, 0.5f), s.zone->SetScale(2, 0.5f)),
        CASE(ZoneGetScale, (s.zone->SetScale(2, 0.5f), ZoneGetScale(s.zone, s.f[0], s.f[1])), (s.zone->SetScale(2, 0.5f), s.zone->GetScale(s.f[0], s.f[1]))),
        CASE(ZoneSetColor, ZoneSetColor(s.zone, 10, 20, 300), s.zone->SetColor(10, 20, 300)),
        CASE(ZoneGetColor, (s.zone->SetColor(10, 20, 30), ZoneGetColor(s.zone, s.n[0], s.n[1], s.n[2])), (s.zone->SetColor(10, 20, 30), s.zone->GetColor(s.n[0], s.n[1], s.n[2]))),
        CASE(ZoneSetAlpha, ZoneSetAlpha(s.zone, 0.5f), s.zone->SetAlpha(0.5f)),
        CASE(ZoneGetAlpha, (s.zone->SetAlpha(0.25f), ZoneGetAlpha(s.zone)), (s.zone->SetAlpha(0.25f), s.zone->GetAlpha())),
        CASE(ZoneSetBlend, ZoneSetBlend(s.zone, 4), s.zone->SetBlend(4)),
        CASE(ZoneGetBlend, (s.zone->SetBlend(4), ZoneGetBlend(s.zone)), (s.zone->SetBlend(4), s.zone->GetBlend())),
        CASE(ZoneVertCount, ZoneVertCount(s.zone), s.zone->VertCount()),
        CASE(ZoneVertAddLast, ZoneVertAddLast(s.zone, 450, 190), s.zone->VertAddLast(450, 190)),
        CASE(ZoneVertAddFirst, ZoneVertAddFirst(s.zone, -50, 220), s.zone->VertAddFirst(-50, 220)),
        CASE(ZoneVertInsert, ZoneVertInsert(s.zone, 1, 200, 230), s.zone->VertInsert(1, 200, 230)),
        CASE(ZoneVertRemoveLast, (s.zone->VertAddLast(450, 190), ZoneVertRemoveLast(s.zone)), (s.zone->VertAddLast(450, 190), s.zone->VertRemoveLast())),
        CASE(ZoneVertRemoveFirst, (s.zone->VertAddLast(450, 190), ZoneVertRemoveFirst(s.zone)), (s.zone->VertAddLast(450, 190), s.zone->VertRemoveFirst())),
        CASE(ZoneVertRemove, (s.zone->VertAddLast(450, 190), ZoneVertRemove(s.zone, 1)), (s.zone->VertAddLast(450, 190), s.zone->VertRemove(1))),
        CASE(ZoneVertPosition, ZoneVertPosition(s.zone, 1, 300, 180), s.zone->VertPosition(1, 300, 180)),
        CASE(ZoneVertGetPosition, ZoneVertGetPosition(s.zone, 1, s.f[0], s.f[1]), s.zone->VertGetPosition(1, s.f[0], s.f[1])),
        CASE(ZoneVertGetX, ZoneVertGetX(s.zone, 1), s.zone->VertGetX(1)),
        CASE(ZoneVertGetY, ZoneVertGetY(s.zone, 1), s.zone->VertGetY(1)),
        CASE(ZoneCalcQuadTree, ZoneCalcQuadTree(s.zone, 4), s.zone->CalcQuadTree(4)),
        CASE(ZoneGetQTLevel, ZoneGetQTLevel(s.zone), s.zone->GetQTLevel()),
        CASE(ZoneGetArea, (s.zone->Rotate(10), ZoneGetArea(s.zone)), (s.zone->Rotate(10), s.zone->GetArea())),
        CASE(ZoneSetColGroup, ZoneSetColGroup(s.zone, -1), s.zone->SetColGroup(-1)),
        CASE(ZoneGetColGroup, ZoneGetColGroup(s.zone), s.zone->GetColGroup()),
        CASE(ZoneImageSet, ZoneImageSet(s.zone, s.image), s.zone->ImageSet(s.image)),
        CASE(ZoneImageGet, (s.zone->ImageSet(s.image), ZoneImageGet(s.zone)), (s.zone->ImageSet(s.image), s.zone->ImageGet())),
        CASE(ZoneImageSetScale, ZoneImageSetScale(s.zone, 2, 3), s.zone->ImageSetScale(2, 3)),
        CASE(ZoneImageGetScale, (s.zone->ImageSetScale(2, 3), ZoneImageGetScale(s.zone, s.f[0], s.f[1])), (s.zone->ImageSetScale(2, 3), s.zone->ImageGetScale(s.f[0], s.f[1]))),
        CASE(ZoneDraw, ZoneDraw(s.zone), s.zone->Draw()),
        CASE(ZoneDrawQuadTree, (s.zone->CalcQuadTree(3), ZoneDrawQuadTree(s.zone)), (s.zone->CalcQuadTree(3), s.zone->DrawQuadTree(1))),
        CASE(ZoneOverrideCollision, ThenStep(ZoneOverrideCollision(s.zone, &TestResponse)), ThenStep(s.zone->OverrideCollision(&TestResponse))),

        // ColEvent
        CASE(ColEventCreate, ColEventCreate(s.mass, s.zone, 1, 2, 3), TColEvent::Create(s.mass, s.zone, 1, 2, 3)),
        CASE(ColEventCreate, ColEventCreate(s.mass, nullptr, 1, 2, 3), TColEvent::Create(s.mass, nullptr, 1, 2, 3)),
        CASE(ColEventSetMode, ThenStep(ColEventSetMode(TColEvent::MODE_REPLACE)), ThenStep(TColEvent::SetMode(TColEvent::MODE_REPLACE))),
        CASE(ColEventEmit, ColEventEmit(TColEvent::Create(s.mass, nullptr, 5, 6, 7)), TColEvent::Emit(TColEvent::Create(s.mass, nullptr, 5, 6, 7))),
        CASE(ColEventPost, ColEventPost(s.event, TColEvent::MODE_UPDATE), TColEvent::Post(s.event, TColEvent::MODE_UPDATE)),
        CASE(ColEventPoll, ColEventPoll(), TColEvent::Poll()),
        CASE(ColEventPeek, ColEventPeek(), TColEvent::Peek()),
        CASE(ColEventSeek, ColEventSeek(s.body->MassGet(3), s.other->MassGet(0)), TColEvent::Seek(s.body->MassGet(3), s.other->MassGet(0))),
        CASE(ColEventSeek, ColEventSeek(s.body->MassGet(0), s.zone), TColEvent::Seek(s.body->MassGet(0), s.zone)),
        CASE(ColEventFlush, ColEventFlush(), TColEvent::Flush()),
        CASE(ColEventGetCurrent, ColEventGetCurrent(), TColEvent::GetCurrent()),
        CASE(ColEventGetID, ColEventGetID(s.event), s.event->GetID()),
        CASE(ColEventGetMass1, ColEventGetMass1(s.event), s.event->GetMass1()),
        CASE(ColEventGetMass2, ColEventGetMass2(TColEvent::Seek(s.body->MassGet(3), s.other->MassGet(0))), TColEvent::Seek(s.body->MassGet(3), s.other->MassGet(0))->GetMass2()),
        CASE(ColEventGetZone, ColEventGetZone(TColEvent::Seek(s.body->MassGet(0), s.zone)), TColEvent::Seek(s.body->MassGet(0), s.zone)->GetZone()),
        CASE(ColEventGetX, ColEventGetX(s.event), s.event->GetX()),
        CASE(ColEventGetY, ColEventGetY(s.event), s.event->GetY()),
        CASE(ColEventGetForce, ColEventGetForce(s.event), s.event->GetForce()),

        // World: the Physics operations under the shorter name
        CASE(WorldCreate, WorldCreate(640, 480, 0.2f, 0.1f, 3), TPhysics::Create(640, 480, 0.2f, 0.1f, 3)),
        CASE(WorldUpdate, WorldUpdate(), TPhysics::Update()),
        CASE(WorldFree, WorldFree(), TPhysics::Free()),
        CASE(WorldSetGravity, WorldSetGravity(0, 0.1f), TPhysics::SetGravity(0, 0.1f)),
        CASE(WorldSetIterations, WorldSetIterations(5), TPhysics::SetIterations(5)),
        CASE(WorldSetBounds, WorldSetBounds(700, 20, 10, 500), TPhysics::SetBounds(700, 20, 10, 500)),
        CASE(WorldSetFriction, WorldSetFriction(0.25f), TPhysics::SetFriction(0.25f)),
        CASE(WorldUseShiftedGrid, ThenStep(WorldUseShiftedGrid(1)), ThenStep(TPhysics::UseShiftedGrid(1))),
        CASE(WorldSetGridSize, WorldSetGridSize(20), TPhysics::SetGridSize(20)),

        // Queries on the world
        CASE(PhysicsQueryPoint, [&] { TQueryResult r; const int32_t n = PhysicsQueryPoint(140, 206, 30, 0, r); return Found(s, n, r); }(),
                                [&] { TQueryResult r; const int32_t n = TPhysics::QueryPoint(140, 206, 30, 0, r); return Found(s, n, r); }()),
        CASE(PhysicsQueryPoint, [&] { TQueryResult r; const int32_t n = PhysicsQueryPoint(140, 206, 30, 9, r); return Found(s, n, r); }(),
                                [&] { TQueryResult r; const int32_t n = TPhysics::QueryPoint(140, 206, 30, 9, r); return Found(s, n, r); }()),
        CASE(PhysicsQueryPoint, [&] { TQueryResult r; const int32_t n = PhysicsQueryPoint(NAN, 206, 30, 0, r); return Found(s, n, r); }(),
                                [&] { TQueryResult r; const int32_t n = TPhysics::QueryPoint(NAN, 206, 30, 0, r); return Found(s, n, r); }()),
        CASE(PhysicsQueryBox, [&] { TQueryResult r; const int32_t n = PhysicsQueryBox(90, 190, 100, 30, 1, r); return Found(s, n, r); }(),
                              [&] { TQueryResult r; const int32_t n = TPhysics::QueryBox(90, 190, 100, 30, 1, r); return Found(s, n, r); }()),
        CASE(PhysicsRayCast, [&] { TRayHit h; const int32_t n = PhysicsRayCast(0, 150, 400, 260, 0, h); return Hits(s, n, {h}); }(),
                             [&] { TRayHit h; const int32_t n = TPhysics::RayCast(0, 150, 400, 260, 0, h); return Hits(s, n, {h}); }()),
        CASE(PhysicsRayCastAll, [&] { std::vector<TRayHit> h; const int32_t n = PhysicsRayCastAll(0, 206, 400, 200, 0, h); return Hits(s, n, h); }(),
                                [&] { std::vector<TRayHit> h; const int32_t n = TPhysics::RayCastAll(0, 206, 400, 200, 0, h); return Hits(s, n, h); }()),
    };
    // The vector is static, so the reference stays good until the program ends, and the callers
    // can loop over it without copying the stored functions.
    return cases;
}
// clang-format on

class FlatForwardTest : public ::testing::Test {
  protected:
    // Drawing cases compare pixels when the machine offers a GL context, and results alone when not.
    void SetUp() override {
        // GoogleTest makes a new fixture for each test and calls this before the test body, so the
        // context exists before a scene is built. Both sides of a case draw to the same 128 by 96
        // target, which is what makes their pixels comparable.
        context = std::make_unique<gfx::OffscreenContext>(128, 96);
        // An unusable context is dropped, not reported as a failure: the tests run on and still
        // compare the results and the rest of the snapshot.
        if (!context->Valid()) context.reset();
    }
    // Held by the fixture so that it outlives the scenes, which are temporaries of a test body or
    // locals of RunOnNewScene. Made inside RunOnNewScene instead, it would be set up twice for
    // every case. It is null when there is no usable context.
    std::unique_ptr<gfx::OffscreenContext> context;
};

// The ground for the large comparison below. If two builds gave different snapshots, through
// leftover global state or an unset field, a difference between a flat call and its class call
// would prove nothing. When both tests fail, start with this one.
TEST_F(FlatForwardTest, ScenesBuiltAlikeAreAlike) {
    // The Scene is a temporary and is destroyed at the end of this statement, so only its text is
    // left when the next line builds the second one. Keeping it in a variable would let two scenes
    // live at once, which RunOnNewScene avoids as well.
    const std::string first = Snapshot(BuildScene());
    EXPECT_EQ(first, Snapshot(BuildScene()));
    // The scene is busy enough for the cases to mean something: contacts with the zone and between
    // the two bodies were recorded.
    EXPECT_NE(first.find("records of body.m0: event"), std::string::npos) << first;
    // These searches match the wording of Snapshot literally, names and event numbers included, so
    // a change of that format has to be followed here. The whole snapshot is printed on failure,
    // to show which contacts did happen.
    EXPECT_NE(first.find("new event 2 body.m3 zone"), std::string::npos) << first;
    // The ColEvent cases build on such contacts: ColEventGetMass2 calls GetMass2 straight on the
    // event that Seek finds for mass 3 of the body and mass 0 of the other, and ColEventGetZone
    // does the same with GetZone for mass 0 and the zone. A change to the scene that loses one of
    // these contacts leaves those cases without the event they work on.
    EXPECT_NE(first.find("new event 1 body.m3 other.m0"), std::string::npos) << first;
}

// The call's result and the scene after it. The scene is gone before the next one is built: its
// objects must leave the registries of their own world, not of the next.
std::pair<std::string, std::string> RunOnNewScene(const std::function<std::string(Scene&)>& call) {
    // Each side starts from a newly built scene, so what the first side did, such as removing a
    // mass or freeing the body, is not carried into the objects the second side works on.
    Scene scene = BuildScene();
    // The call must come before the snapshot, because its changes to the scene are half of what is
    // compared. Getters with out-parameters write into the scene's own arrays, s.f and s.n, so the
    // values outlast the call. Cases such as ZoneGetScale store a different value for each
    // parameter, 2 and 0.5, so that swapped parameters do not match by chance.
    std::string result = call(scene);
    // Snapshot runs while the scene is still alive; the local is destroyed only after the returned
    // pair is complete. The pair holds text alone, so the caller can compare it after the objects
    // are gone.
    return {result, Snapshot(scene)};
}

// For each case the flat side runs first and the class side second, and three things must agree:
// the text of the result, the snapshot and the number of failed checks that were reported. The
// class side is the measure, so the test shows that a forward agrees with it, not that the class
// operation itself is right.
TEST_F(FlatForwardTest, EveryFunctionDoesWhatItsClassOperationDoes) {
    // The comparisons in this loop are EXPECTs, so a case that differs does not stop the loop, and
    // one run also reports the cases after it.
    for (const ForwardCase& c : Cases()) {
        // Adds the function's name to the failure messages of this round. Functions with more than
        // one case give the same name for each, and the two printed texts then help to tell which
        // one it was.
        SCOPED_TRACE(c.function);
        // Some cases ask for an element that is not there on purpose: the library reports it,
        // and a forward must report it just as the class operation does.
        kinemo::testing::CheckFailures checks;
        // The flat scene is destroyed when RunOnNewScene returns, before the class side builds its
        // own; what is kept are two strings. The order of the two runs matters to the counting
        // below, which takes the first reading as belonging to the flat side.
        const auto [flatResult, flatScene] = RunOnNewScene(c.flat);
        // Must be read before the class side runs, since both sides report to the same counter.
        // The counter is made anew in each round and this reading is used as it stands, so it
        // relies on a count that begins at 0.
        const int flatChecks = checks.Count();
        const auto [classResult, classScene] = RunOnNewScene(c.direct);
        // Catches wrong returns: a getter that reads another field, a value changed on its way
        // through the forward, or a missing element answered differently.
        EXPECT_EQ(flatResult, classResult);
        // Catches wrong effects: a setter that drops or swaps an argument, does nothing, or acts
        // on another object can return the right value and still leave a different scene.
        EXPECT_EQ(flatScene, classScene);
        // The difference on the left is the class side's share. If a case reports 1 failure on
        // each side, the first reading is 1 and the last is 2, and 2 - 1 equals 1. A forward that
        // swallowed a failure or reported it twice would break the equality even when result and
        // scene agree.
        EXPECT_EQ(checks.Count() - flatChecks, flatChecks);
    }
}

// Covers what the comparison cannot see: a function with no case would simply not be run. The
// names come from the function table itself, so a function added there without a case fails here.
// The check goes one way; a case whose name is not in the table is not reported.
TEST_F(FlatForwardTest, EveryFunctionOfTheTableHasACase) {
    // The table header is included inside this initialiser, with KM_FUNCTION defined to turn an
    // entry into its name as a string followed by a comma and to drop the other arguments. The
    // comma after the last entry is allowed in a braced list. The macro is undefined right after,
    // so that the header can be included elsewhere with another definition.
    std::vector<std::string> table = {
#define KM_FUNCTION(Name, ...) #Name,
#include "physics/flat/flat_table.h"
#undef KM_FUNCTION
    };
    // The number is written out so that a change in the size of the table is noticed: whoever adds
    // or removes a function must change it along with the cases. It is an EXPECT, so names without
    // a case are still listed below.
    EXPECT_EQ(table.size(), 306u);
    // A set keeps one copy of a name, so it is smaller than the vector when a name occurs twice.
    // Without this, the count could come out at 306 with one function listed twice and another
    // left out, and the loop below would not notice.
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size()) << "a name twice";
    // A set, since functions can appear in several cases: BodyFree has two, for s.plain and for
    // s.body, and counts once. Only the names are read here; no case is run.
    std::set<std::string> covered;
    for (const ForwardCase& c : Cases()) covered.insert(c.function);
    // Names are matched by exact spelling. The loop goes on after a miss, so several new functions
    // without a case are named in one run.
    for (const std::string& name : table) EXPECT_TRUE(covered.count(name)) << name << " has no case";
}

}  // namespace
}  // namespace kinemo::testing
