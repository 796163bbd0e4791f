// The chain scene of the Python test, built with the classes: a body of eight masses joined in a
// row drops onto a sloping line. Prints every mass's position and velocity after 300 steps, one
// mass per line in hex floats, for the Python test to compare bit for bit.

#include <cstdio>

#include "physics/kinemo.h"

using namespace kinemo;

int main() {
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    auto body = TAdvBody::New();
    for (int i = 0; i < 8; ++i) body->MassAdd(100.0f + 10.0f * static_cast<float>(i), 100, 1, 3, 0.5f, 1);
    for (int i = 1; i < 8; ++i) body->ConAdd(i - 1, i, 0, 0.75f);
    body->Activate();
    TZone::Create({50, 300, 400, 350}, TZone::LINE, 0.25f, 2, 1);
    for (int step = 0; step < 300; ++step) TPhysics::Update();
    for (int i = 0; i < 8; ++i) {
        const MassPtr m = body->MassGet(i);
        std::printf("%a %a %a %a\n", m->GetX(), m->GetY(), m->GetVX(), m->GetVY());
    }
    return 0;
}
