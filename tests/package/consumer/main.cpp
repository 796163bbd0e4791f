// Drops one mass in a new world and checks that it fell.
#include <cstdio>

#include "physics/kinemo.h"

int main() {
    kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
    auto mass = kinemo::TMass::Create(400, 100, 1, 5, 0.5f, -1);
    mass->AddRef();
    for (int step = 0; step < 10; ++step) kinemo::TPhysics::Update();
    const float y = mass->GetY();
    kinemo::TPhysics::Free();
    std::printf("the mass fell from 100 to %g\n", y);
    return y > 100 ? 0 : 1;
}
