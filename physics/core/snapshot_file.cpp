// The snapshot file layout, version 1, in the stream encoding of the other files (int and float
// little-endian, 4 bytes each):
//
//   magic          8 bytes "KMSNAP\r\n"
//   version        int, 1
//   structure      int massSlots, masses, constraintSlots, constraints, zoneSlots, zones;
//                  int print low 32 bits, print high 32 bits
//   settings       float boundsMinX, boundsMinY, boundsMaxX, boundsMaxY, friction, gravityX,
//                  gravityY; int iterations, gridon, gridsize; float ratiox, ratioy
//   positions      masses x float posX, posY, oldPosX, oldPosY, in slot order
//   grid           int listsInSlotOrder (0 or 1);
//                  int n, then n x (int slot, cell or -1, gridx, gridy);
//                  int m, then m ints: per cell, its index, its count c, c slots
//   events         int count, queueHead, current (-1 for none);
//                  count x (int kind, massParty, massSlot, partnerParty, partnerSlot;
//                  float x, y, force); a party is 0 none, 1 the world, 2 a mass, 3 a zone
//
// A reader trusts no count: each is checked against the structure it belongs to and against the
// bytes left, and a file that is cut short or names what cannot be is refused whole.

#include <algorithm>
#include <cstring>

#include "physics/core/detail/grid_cells.h"
#include "physics/core/detail/snapshot_access.h"
#include "platform/record_reader.h"
#include "platform/save_file.h"

namespace kinemo {

namespace detail {

namespace {

constexpr char kMagic[] = "KMSNAP\r\n";
constexpr size_t kMagicSize = 8;
constexpr int32_t kVersion = 1;
// Most slots a file may declare per registry: far beyond any world a step runs in memory.
constexpr int32_t kMostSlots = 1 << 26;
constexpr int32_t kEventBytes = 32;

bool IsParty(int32_t how) {
    return how >= TSnapshotEvent::NONE && how <= TSnapshotEvent::ZONE;
}

// Whether `count` records of `bytes` each can still be in the stream (always, when its size is
// unknown: then the reading stops at the end instead).
bool Fits(const TRecordReader& in, int64_t count, int64_t bytes) {
    const int64_t left = in.Remaining();
    return count >= 0 && (left < 0 || count <= left / bytes);
}

}  // namespace

bool SnapshotAccess::Write(const TSnapshot& s, TStream& out) {
    if (!s.taken || !s.others.empty()) return false;
    out.WriteString(std::string(kMagic, kMagicSize));
    out.WriteInt(kVersion);
    const TWorldStructure& t = s.structure;
    for (const int32_t v : {t.massSlots, t.masses, t.constraintSlots, t.constraints, t.zoneSlots, t.zones})
        out.WriteInt(v);
    out.WriteInt(static_cast<int32_t>(static_cast<uint32_t>(t.print)));
    out.WriteInt(static_cast<int32_t>(static_cast<uint32_t>(t.print >> 32)));
    for (const float v : {s.boundsMinX, s.boundsMinY, s.boundsMaxX, s.boundsMaxY, s.friction, s.gravityX, s.gravityY})
        out.WriteFloat(v);
    for (const int32_t v : {s.iterations, s.gridon, s.gridsize}) out.WriteInt(v);
    out.WriteFloat(s.ratiox);
    out.WriteFloat(s.ratioy);
    for (const float v : s.positions) out.WriteFloat(v);
    out.WriteInt(s.listsInSlotOrder ? 1 : 0);
    out.WriteInt(static_cast<int32_t>(s.cellsApart.size() / 4));
    for (const int32_t v : s.cellsApart) out.WriteInt(v);
    out.WriteInt(static_cast<int32_t>(s.lists.size()));
    for (const int32_t v : s.lists) out.WriteInt(v);
    out.WriteInt(static_cast<int32_t>(s.events.size()));
    out.WriteInt(s.queueHead);
    out.WriteInt(s.current);
    for (const TSnapshotEvent& e : s.events) {
        for (const int32_t v : {e.kind, e.massParty, e.massSlot, e.partnerParty, e.partnerSlot}) out.WriteInt(v);
        out.WriteFloat(e.x);
        out.WriteFloat(e.y);
        out.WriteFloat(e.force);
    }
    return !out.Failed();
}

bool SnapshotAccess::Read(TSnapshot& into, TStream& source) {
    TRecordReader in(source);
    if (in.String(kMagicSize) != std::string(kMagic, kMagicSize) || in.Int() != kVersion) return false;
    TSnapshot s;
    TWorldStructure& t = s.structure;
    for (int32_t* v : {&t.massSlots, &t.masses, &t.constraintSlots, &t.constraints, &t.zoneSlots, &t.zones}) {
        *v = in.Int();
    }
    const auto low = static_cast<uint32_t>(in.Int());
    const auto high = static_cast<uint32_t>(in.Int());
    t.print = static_cast<uint64_t>(high) << 32 | low;
    for (const auto& [slots, taken] : {std::pair{t.massSlots, t.masses}, std::pair{t.constraintSlots, t.constraints},
                                       std::pair{t.zoneSlots, t.zones}}) {
        if (slots < 0 || slots > kMostSlots || taken < 0 || taken > slots) return false;
    }
    for (float* v : {&s.boundsMinX, &s.boundsMinY, &s.boundsMaxX, &s.boundsMaxY, &s.friction, &s.gravityX,
                     &s.gravityY})
        *v = in.Float();
    s.iterations = in.Int();
    s.gridon = in.Int();
    s.gridsize = in.Int();
    s.ratiox = in.Float();
    s.ratioy = in.Float();
    if (!in.Complete() || !Fits(in, t.masses, 16)) return false;
    s.positions.resize(static_cast<size_t>(t.masses) * 4);
    for (float& v : s.positions) v = in.Float();

    const int32_t inSlotOrder = in.Int();
    const int32_t apart = in.Int();
    if (inSlotOrder != 0 && inSlotOrder != 1) return false;
    s.listsInSlotOrder = inSlotOrder == 1;
    if (apart < 0 || apart > t.masses || !Fits(in, apart, 16)) return false;
    s.cellsApart.resize(static_cast<size_t>(apart) * 4);
    for (size_t k = 0; k < s.cellsApart.size(); k += 4) {
        for (size_t f = 0; f < 4; ++f) s.cellsApart[k + f] = in.Int();
        const int32_t slot = s.cellsApart[k], cell = s.cellsApart[k + 1];
        const bool inOrder = k == 0 || slot > s.cellsApart[k - 4];
        if (slot < 0 || slot >= t.massSlots || !inOrder || cell < -1 || cell >= static_cast<int32_t>(kGridCells))
            return false;
    }
    const int32_t listInts = in.Int();
    if (listInts < 0 || listInts > t.masses + 2 * static_cast<int32_t>(kGridCells) || !Fits(in, listInts, 4))
        return false;
    s.lists.resize(static_cast<size_t>(listInts));
    for (int32_t& v : s.lists) v = in.Int();
    for (size_t at = 0; at < s.lists.size();) {
        if (at + 2 > s.lists.size()) return false;
        const int32_t cell = s.lists[at], n = s.lists[at + 1];
        if (cell < 0 || cell >= static_cast<int32_t>(kGridCells) || n < 0 ||
            static_cast<size_t>(n) > s.lists.size() - at - 2)
            return false;
        at += 2;
        for (int32_t i = 0; i < n; ++i, ++at)
            if (s.lists[at] < 0 || s.lists[at] >= t.massSlots) return false;
    }

    const int32_t events = in.Int();
    s.queueHead = in.Int();
    s.current = in.Int();
    if (!in.Complete() || !Fits(in, events, kEventBytes) || s.queueHead < 0 || s.queueHead > events ||
        s.current < -1 || s.current >= events)
        return false;
    s.events.resize(static_cast<size_t>(events));
    for (TSnapshotEvent& e : s.events) {
        e.kind = in.Int();
        e.massParty = in.Int();
        e.massSlot = in.Int();
        e.partnerParty = in.Int();
        e.partnerSlot = in.Int();
        e.x = in.Float();
        e.y = in.Float();
        e.force = in.Float();
        if (!IsParty(e.massParty) || !IsParty(e.partnerParty)) return false;
    }
    if (!in.Complete()) return false;
    s.taken = true;
    into = std::move(s);
    return true;
}

}  // namespace detail

int TSnapshot::Write(const StreamPtr& target) const {
    return target && detail::SnapshotAccess::Write(*this, *target) ? 0 : -1;
}

int TSnapshot::Read(const StreamPtr& source) {
    return source && detail::SnapshotAccess::Read(*this, *source) ? 0 : -1;
}

int TSnapshot::Save(const std::string& path) const {
    if (!taken || !others.empty()) return -1;
    const TSaveResult result = SaveNamedFile(path, {false, ".kms"}, [&](TSaveTarget& target) {
        return detail::SnapshotAccess::Write(*this, *target.Stream());
    });
    return result ? 0 : -1;
}

int TSnapshot::Load(const std::string& path) {
    const StreamPtr source = ReadStream(path);
    const int result = Read(source);
    if (source) source->Close();
    return result;
}

}  // namespace kinemo
