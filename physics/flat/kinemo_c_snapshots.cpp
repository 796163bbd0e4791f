// Snapshots of the current world for C: taken into a handle, restored from one, written to and
// read from files and memory. World functions outside the function table, like the step's mode.

#include <cstring>

#include "physics/core/physics.h"
#include "physics/flat/kinemo_c_args.h"
#include "platform/stream.h"

using kinemo::capi::Call;

namespace {

using SnapshotIn = kinemo::capi::HandleIn<kinemo::capi::THandleSnapshot, true>;

// Moves the snapshot into a shared holder instead of copying it; the handle returned to C stands
// for that holder.
kmSnapshot Hand(kinemo::TSnapshot snapshot) {
    auto held = std::make_shared<kinemo::capi::THandleSnapshot>();
    held->snapshot = std::move(snapshot);
    return kinemo::capi::Shared().handles.Add(std::move(held));
}

}  // namespace

kmSnapshot kmWorldSnapshot(void) {
    Call call("kmWorldSnapshot");
    kinemo::TSnapshot snapshot = kinemo::TPhysics::Snapshot();
    // An empty snapshot gets no handle, so C sees null rather than a handle to nothing.
    return snapshot.IsEmpty() ? nullptr : Hand(std::move(snapshot));
}

int32_t kmWorldRestore(kmSnapshot snapshot) {
    Call call("kmWorldRestore");
    SnapshotIn in(call, "snapshot", snapshot);
    if (call.Failed()) return 0;  // misuse gives the neutral answer, as everywhere in the interface
    return kinemo::TPhysics::Restore(in.Get()->snapshot);
}

const char* kmWorldRestoreRefusal(kmSnapshot snapshot) {
    Call call("kmWorldRestoreRefusal");
    SnapshotIn in(call, "snapshot", snapshot);
    if (call.Failed()) return "";
    // The text goes in together with the snapshot's handle, so the pointer given to C does not
    // hang on a temporary of this call.
    return kinemo::capi::Shared().handles.KeepText(snapshot, kinemo::TPhysics::RestoreRefusal(in.Get()->snapshot));
}

int32_t kmSnapshotMassCount(kmSnapshot snapshot) {
    Call call("kmSnapshotMassCount");
    SnapshotIn in(call, "snapshot", snapshot);
    return call.Failed() ? 0 : in.Get()->snapshot.MassCount();
}

int32_t kmSnapshotSave(kmSnapshot snapshot, const char* path) {
    Call call("kmSnapshotSave");
    SnapshotIn in(call, "snapshot", snapshot);
    kinemo::capi::TextIn<std::string> name(call, "path", path);
    if (call.Failed()) return 0;
    return in.Get()->snapshot.Save(name.Get());
}

kmSnapshot kmSnapshotLoad(const char* path) {
    Call call("kmSnapshotLoad");
    kinemo::capi::TextIn<std::string> name(call, "path", path);
    if (call.Failed()) return nullptr;
    kinemo::TSnapshot snapshot;
    // Load answers 0 on success; after any other answer the local snapshot is dropped and no
    // handle is made.
    return snapshot.Load(name.Get()) == 0 ? Hand(std::move(snapshot)) : nullptr;
}

// Returns the full size whether or not anything was copied, so a call with a null buffer and
// capacity 0 asks for the size and a second call fetches the bytes. Misuse gives 0, a failed write
// -1.
int32_t kmSnapshotToBytes(kmSnapshot snapshot, uint8_t* buffer, int32_t capacity) {
    Call call("kmSnapshotToBytes");
    SnapshotIn in(call, "snapshot", snapshot);
    // Testing Failed first keeps an error already reported for the handle from being followed by a
    // second one for the buffer.
    if (!call.Failed() && (capacity < 0 || (capacity > 0 && !buffer)))
        call.Fail(KM_ERROR_NULL_ARGUMENT, "buffer", "is a null array or a negative capacity");
    if (call.Failed()) return 0;
    auto bytes = std::make_shared<kinemo::TMemoryStream>();
    if (in.Get()->snapshot.Write(bytes) != 0) return -1;
    const std::vector<uint8_t>& data = bytes->Bytes();
    // The size is returned as an int32_t, so a larger snapshot must be refused before the cast
    // below.
    if (data.size() > static_cast<size_t>(INT32_MAX)) return -1;
    const auto size = static_cast<int32_t>(data.size());
    // All or nothing: 500 bytes with a capacity of 100 leave the buffer untouched and return 500.
    if (size <= capacity) std::memcpy(buffer, data.data(), data.size());
    return size;
}

kmSnapshot kmSnapshotFromBytes(const uint8_t* bytes, int32_t size) {
    Call call("kmSnapshotFromBytes");
    if (size < 0 || (size > 0 && !bytes)) call.Fail(KM_ERROR_NULL_ARGUMENT, "bytes", "is a null array or a negative size");
    if (call.Failed()) return nullptr;
    // The stream gets its own copy of the bytes. A null pointer with size 0 passes the check above
    // and gives an empty stream.
    auto stream = std::make_shared<kinemo::TMemoryStream>(std::vector<uint8_t>(bytes, bytes + size));
    kinemo::TSnapshot snapshot;
    return snapshot.Read(stream) == 0 ? Hand(std::move(snapshot)) : nullptr;
}
