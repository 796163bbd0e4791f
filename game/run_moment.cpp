#include "game/run_moment.h"

#include <cmath>
#include <cstddef>

#include "game/game_state.h"
#include "game/sled.h"
#include "physics/core/mass.h"

namespace rundel {

namespace {

constexpr size_t kPerMass = 4;

// Calls visit(mass) for every mass of the sled's body in index order.
template <class Visit>
void ForEachMass(TSled& sled, Visit&& visit) {
    if (sled.ab) ForEachBodyMass(*sled.ab, visit);
}

size_t MassCount(TSled& sled) {
    size_t count = 0;
    ForEachMass(sled, [&](kinemo::TMass&) { ++count; });
    return count;
}

}  // namespace

RunMoment CaptureMoment() {
    RunMoment moment;
    moment.run = Game().run;
    moment.camX = camX;
    moment.camY = camY;
    if (!sled) return moment;
    moment.riderOn = RiderAttached(*sled) ? 1 : 0;
    ForEachMass(*sled, [&](kinemo::TMass& mass) {
        moment.masses.insert(moment.masses.end(), {mass.posX, mass.posY, mass.oldPosX, mass.oldPosY});
    });
    return moment;
}

bool MomentFitsSled(const RunMoment& moment, TSled& sled) {
    if (moment.masses.size() != MassCount(sled) * kPerMass) return false;
    for (const float v : moment.masses)
        if (!std::isfinite(v)) return false;
    return true;
}

void CutRiderLoose(TSled& sled) {
    const kinemo::AdvBodyPtr body = sled.ab;
    if (!body) return;
    for (int32_t i = TSled::kFirstRiderLink; i <= body->ConMaxIndex(); ++i)
        if (body->ConExists(i)) body->ConRemove(i);
}

bool ApplyMoment(const RunMoment& moment) {
    if (!sled || !MomentFitsSled(moment, *sled)) return false;
    const bool riderOn = RiderAttached(*sled);
    // A fresh body takes the same slots as the first one did (the registries start afresh once
    // every slot is given back), so the steps after it run in the same order as the run's.
    if (moment.riderOn && !riderOn) sled->reset();
    if (!moment.riderOn && RiderAttached(*sled)) CutRiderLoose(*sled);
    size_t k = 0;
    ForEachMass(*sled, [&](kinemo::TMass& mass) {
        mass.posX = moment.masses[k];
        mass.posY = moment.masses[k + 1];
        mass.oldPosX = moment.masses[k + 2];
        mass.oldPosY = moment.masses[k + 3];
        // Queries between steps find the mass where it now is.
        mass.AddToGrid();
        k += kPerMass;
    });
    Game().run = moment.run;
    camX = moment.camX;
    camY = moment.camY;
    return true;
}

}  // namespace rundel
