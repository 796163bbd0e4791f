/*
 * Keeps one inactive template body and plays on copies of it, so starting over reads no file. The
 * collision hook cuts the rider's links, and RiderAttached judges by the links left. Without a
 * template ab stays null, which the methods here allow for.
 */
#include "game/sled.h"

#include "game/game_state.h"
#include "game/run_moment.h"
#include "physics/core/col_event.h"
#include "platform/embedded.h"
#include "platform/hooks.h"

namespace rundel {

TSled::TSled() {
    temp = kinemo::TAdvBody::Load(std::string(kinemo::kEmbeddedPrefix) + "media/sled.kmb", 0);
}

std::shared_ptr<TSled> TSled::Create() {
    auto created = std::make_shared<TSled>();
    created->TakeFreshCopy();
    return created;
}

void TSled::TakeFreshCopy() {
    ab = temp ? temp->Copy(0) : nullptr;
    if (!ab) return;
    ab->Activate();
    ab->Position(0, 0);
}

int TSled::reset() {
    if (ab) {
        // The old copy has to leave the world before TakeFreshCopy overwrites ab, the handle used
        // to remove it.
        ab->DeActivate();
        ab->Free();
    }
    TakeFreshCopy();
    camX = 0;
    camY = 0;
    return 0;
}

float TSled::GetX() {
    return ab ? ab->GetX() : 0.0f;
}

float TSled::GetY() {
    return ab ? ab->GetY() : 0.0f;
}

int TSled::Draw() {
    if (ab) ab->Draw();
    return 0;
}

bool RiderAttached(TSled& sled) {
    if (!sled.ab) return false;
    // Indices can have gaps, so each is tested; one link left is enough.
    for (int32_t i = TSled::kFirstRiderLink; i <= sled.ab->ConMaxIndex(); ++i)
        if (sled.ab->ConExists(i)) return true;
    return false;
}

kinemo::ObjectPtr CollisionHook(int, const kinemo::ObjectPtr& data, const kinemo::ObjectPtr&) {
    auto* event = dynamic_cast<kinemo::TColEvent*>(data.get());
    // Null data fails the cast too and is passed on as it came.
    if (!event || event->GetID() != kinemo::TColEvent::MASS_ZONE) return data;
    const kinemo::MassPtr mass = event->GetMass1();
    if (!mass || mass->GetName() != "head") return data;
    if (sled) CutRiderLoose(*sled);
    return data;
}

void InstallCollisionHook() {
    kinemo::RemoveHook(kinemo::colRecordHookId, CollisionHook);
    kinemo::AddHook(kinemo::colRecordHookId, CollisionHook, nullptr, 0);
}

}  // namespace rundel
