// Feeds bytes to TSnapshot::Read. Most inputs are read as edits of a good snapshot of a small
// world (pairs of a position and a byte), so that the fuzzer reaches past the header into the
// counts, the grid's lists and the events; an input that starts like a snapshot file is read as
// it is. A snapshot that reads is restored into the world (or refused), written again, read back
// to the same bytes, and the world is stepped.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "physics/kinemo.h"

using namespace kinemo;

namespace {

std::vector<uint8_t> Bytes(const TSnapshot& snapshot) {
    auto out = std::make_shared<TMemoryStream>();
    if (snapshot.Write(out) != 0) return {};
    return out->Bytes();
}

// A chain over a line, a few loose discs in a box, stepped until they touch: the world every
// input is restored into, and the snapshot the edits start from.
std::vector<uint8_t> MakeWorld() {
    TPhysics::Create(200, 200, 0.1f, 0, 2);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(16);
    static std::vector<MassPtr> masses;
    static std::vector<std::shared_ptr<TConstraint>> links;
    for (int k = 0; k < 12; ++k) {
        masses.push_back(TMass::Create(20.0f + 9 * static_cast<float>(k), 150, 1, 3, 0.5f, -1));
        if (k > 0 && k < 6) links.push_back(TConstraint::Create(masses[k - 1], masses[k], 0, 1));
    }
    for (auto& link : links) link->AddRef();
    for (size_t k = 6; k < masses.size(); ++k) masses[k]->AddRef();
    static auto line = TZone::Create({0, 170, 200, 190}, 0, 0.3f, -1, 3);
    for (int n = 0; n < 30; ++n) TPhysics::Update();
    return Bytes(TPhysics::Snapshot());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> good = MakeWorld();
    std::vector<uint8_t> bytes;
    if (size >= 6 && std::memcmp(data, "KMSNAP", 6) == 0) {
        bytes.assign(data, data + size);
    } else {
        bytes = good;
        // Each three bytes: a position (two bytes, within the snapshot) and the byte put there.
        for (size_t k = 0; k + 3 <= size && !bytes.empty(); k += 3)
            bytes[(static_cast<size_t>(data[k]) << 8 | data[k + 1]) % bytes.size()] = data[k + 2];
        // A last lone byte cuts the snapshot short, to that share of its length.
        if (size % 3 != 0) bytes.resize(bytes.size() * data[size - 1] / 256);
    }
    TSnapshot snapshot;
    if (snapshot.Read(std::make_shared<TMemoryStream>(bytes)) != 0) {
        if (!snapshot.IsEmpty()) __builtin_trap();  // a refused read leaves the snapshot as it was
        return 0;
    }
    const std::vector<uint8_t> again = Bytes(snapshot);
    if (again.empty() || again.size() > bytes.size() || std::memcmp(again.data(), bytes.data(), again.size()) != 0)
        __builtin_trap();  // what was read writes back to what was read
    const int restored = TPhysics::Restore(snapshot);
    if ((restored == 0) != TPhysics::RestoreRefusal(snapshot).empty()) __builtin_trap();
    TPhysics::Update();
    TColEvent::Poll();
    return 0;
}
