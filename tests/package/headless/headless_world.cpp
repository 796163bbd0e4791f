// A program built from the simulation library alone, with no OpenGL library: it makes a world,
// loads the sled body from the embedded media with its images, steps it and runs every kind of
// Draw operation, which with no renderer installed draw nothing. The no-GL test runs it and
// reads its dynamic section.
#include <cstdio>

#include "physics/kinemo.h"

int main() {
    using namespace kinemo;
    TPhysics::Create(800, 600, 0.1f, 0, 2);
    std::shared_ptr<TAdvBody> body = TAdvBody::Load("embedded::media/sled.kmb", 1);
    if (!body || body->MassMaxIndex() < 0) {
        std::fprintf(stderr, "the sled body did not load\n");
        return 1;
    }
    auto line = TZone::Create({0, 500, 800, 520}, TZone::LINE, 0, 2, 1);
    const float startY = body->MassGetY(0);
    for (int step = 0; step < 30; ++step) TPhysics::Update();
    body->Draw();
    body->MassDrawAll();
    for (int32_t i = 0; i <= body->ConMaxIndex(); ++i) body->ConDraw(i);
    line->Draw();
    gfx::Flip();
    const float endY = body->MassGetY(0);
    line->DeActivate();
    TPhysics::Free();
    std::printf("the sled fell from %g to %g with nothing drawn\n", startY, endY);
    return endY > startY ? 0 : 1;
}
