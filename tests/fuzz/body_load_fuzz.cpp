// Feeds arbitrary bytes to TAdvBody::Load through a memory stream. A body that loads must save
// and load again; everything loaded is freed so that nothing piles up between inputs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"

namespace {

kinemo::AdvBodyPtr LoadFrom(std::vector<uint8_t> bytes) {
    auto stream = std::make_shared<kinemo::TMemoryStream>(std::move(bytes));
    return kinemo::TAdvBody::Load(kinemo::StreamPtr(stream), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto world = kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
    (void)world;

    kinemo::AdvBodyPtr body = LoadFrom(std::vector<uint8_t>(data, data + size));
    if (!body) {
        if (kinemo::bodyRegistry.highWater != 0) std::abort();  // a refused file left a body behind
        return 0;
    }
    body->Activate();
    body->CleanIndex();

    auto saved = std::make_shared<kinemo::TMemoryStream>();
    body->Save(kinemo::StreamPtr(saved), 0, 1);
    kinemo::AdvBodyPtr again = LoadFrom(saved->Bytes());
    if (!again || again->MassMaxIndex() != body->MassMaxIndex() ||
        again->RigMaxIndex() != body->RigMaxIndex())
        std::abort();  // what Save wrote must load again

    again->Free();
    body->DeActivate();
    body->Free();
    if (kinemo::bodyRegistry.highWater != 0 || kinemo::massRegistry.highWater != 0 ||
        kinemo::constraintRegistry.highWater != 0)
        std::abort();
    return 0;
}
