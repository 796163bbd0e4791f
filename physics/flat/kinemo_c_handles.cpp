#include "physics/flat/kinemo_c_handles.h"

#include <string_view>

#include "physics/core/col_event.h"
#include "physics/flat/flat_types.h"
#include "physics/zones/zone.h"
#include "platform/draw.h"
#include "platform/assert.h"

namespace kinemo::capi {

// A handle carries its slot's generation in the bits above 32, which a 32-bit pointer has not.
static_assert(sizeof(kmHandle) >= 8, "the C interface needs 64-bit pointers: handles carry a generation in bits 32 and up");

// The numbers the header gives C programs are the library's own.
static_assert(KM_LINE == TZone::LINE && KM_LOOP == TZone::LOOP && KM_FILL == TZone::FILL && KM_HOLE == TZone::HOLE);
static_assert(KM_MASS_CUSTOM == TColEvent::MASS_CUSTOM && KM_MASS_MASS == TColEvent::MASS_MASS &&
              KM_MASS_ZONE == TColEvent::MASS_ZONE && KM_MASS_BOUNDS == TColEvent::MASS_BOUNDS);
static_assert(KM_MODE_DISCARD == TColEvent::MODE_DISCARD && KM_MODE_UPDATE == TColEvent::MODE_UPDATE &&
              KM_MODE_REPLACE == TColEvent::MODE_REPLACE);
constexpr int32_t Blend(gfx::BlendMode mode) { return mode; }
static_assert(KM_BLEND_MASK == Blend(gfx::BLEND_MASK) && KM_BLEND_SOLID == Blend(gfx::BLEND_SOLID) &&
              KM_BLEND_ALPHA == Blend(gfx::BLEND_ALPHA) && KM_BLEND_LIGHT == Blend(gfx::BLEND_LIGHT) &&
              KM_BLEND_SHADE == Blend(gfx::BLEND_SHADE));

namespace {

// A handle is (generation << 32) | (slot + 1), so that 0 is never a live handle.
kmHandle Encode(uint32_t slot, uint32_t generation) {
    const uint64_t bits = (static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(slot) + 1);
    return reinterpret_cast<kmHandle>(static_cast<uintptr_t>(bits));
}

}  // namespace

kmHandle HandleTable::Add(ObjectPtr object) {
    if (!object) return nullptr;
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot].object = std::move(object);
    ++live;
    return Encode(slot, slots[slot].generation);
}

HandleTable::Slot* HandleTable::Live(kmHandle handle) {
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    const uint64_t slot = (bits & 0xffffffffu) - 1;
    if (slot >= slots.size()) return nullptr;
    Slot& s = slots[slot];
    if (s.generation != static_cast<uint32_t>(bits >> 32) || !s.object) return nullptr;
    return &s;
}

const ObjectPtr* HandleTable::Find(kmHandle handle) const {
    const Slot* s = const_cast<HandleTable*>(this)->Live(handle);
    return s ? &s->object : nullptr;
}

const char* HandleTable::KeepText(kmHandle handle, std::string text) {
    Slot* s = Live(handle);
    if (!s) return nullptr;
    s->text = std::move(text);
    return s->text.c_str();
}

bool HandleTable::Release(kmHandle handle) {
    Slot* s = Live(handle);
    if (!s) return false;
    const auto slot = static_cast<uint32_t>(s - slots.data());
    // Move the object out first: its destructor may call back into the interface.
    ObjectPtr dropped = std::move(s->object);
    std::string().swap(s->text);
    // Generation 0 is skipped so that no handle value is ever 0 or repeats within 2^32 reuses.
    if (++s->generation == 0) s->generation = 1;
    freeSlots.push_back(slot);
    --live;
    return true;
}

namespace {

// The library's own checks (an index that names no element, ...) are misuse of a C call like a
// wrong handle: they are reported through kmLastError, and the call answers as documented
// instead of stopping the program that loaded the library. A check states its rule in words
// (`i < count && "the index must ..."`); the message gives those words, not the code.
std::string CheckWords(std::string_view condition) {
    const size_t open = condition.find('"');
    const size_t close = open == std::string_view::npos ? open : condition.find('"', open + 1);
    if (close == std::string_view::npos) return "the library refused the arguments (" + std::string(condition) + ")";
    return std::string(condition.substr(open + 1, close - open - 1));
}

void ReportCheck(const char* condition, const char*, int) {
    const ThreadErrors& errors = Errors();
    Report(KM_ERROR_CHECK, std::string(errors.function ? errors.function : "kinemo") + ": " + CheckWords(condition));
}

}  // namespace

State& Shared() {
    static State* state = [] {
        SetAssertHandler(&ReportCheck);
        return new State;
    }();
    return *state;
}

ThreadErrors& Errors() {
    // Goes with its thread, so that threads coming and going leave nothing behind.
    static thread_local ThreadErrors errors;
    return errors;
}

void Report(int32_t code, const std::string& message) {
    ThreadErrors& errors = Errors();
    if (errors.code != KM_OK) return;  // the first problem of a call is the one reported
    errors.code = code;
    errors.message = message;
    const State& state = Shared();
    if (state.errorHandler) state.errorHandler(code, errors.message.c_str(), state.errorContext);
}

void Call::Fail(int32_t code, const char* argument, const std::string& problem) {
    if (failed) return;
    failed = true;
    Report(code, std::string(function) + ": argument " + argument + " " + problem);
}

const char* ClassName(const TObject* object) {
    // Most derived first: a TAdvBody is a TBody too.
    if (dynamic_cast<const TAdvBody*>(object)) return "TAdvBody";
    if (dynamic_cast<const TBody*>(object)) return "TBody";
    if (dynamic_cast<const TMass*>(object)) return "TMass";
    if (dynamic_cast<const TConstraint*>(object)) return "TConstraint";
    if (dynamic_cast<const TRig*>(object)) return "TRig";
    if (dynamic_cast<const TZone*>(object)) return "TZone";
    if (dynamic_cast<const TColEvent*>(object)) return "TColEvent";
    if (dynamic_cast<const TPhysics*>(object)) return "TPhysics";
    if (dynamic_cast<const TImage*>(object)) return "TImage";
    if (dynamic_cast<const THandleList*>(object)) return "list";
    if (dynamic_cast<const THandleSnapshot*>(object)) return "snapshot";
    return "object of another class";
}

}  // namespace kinemo::capi
