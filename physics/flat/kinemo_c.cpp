// The C functions, made from the lines of flat_table.h: each converts its arguments, calls the
// flat function of the same name and converts the result back.

#include "physics/flat/kinemo_c.h"

#include "physics/flat/flat.h"
#include "physics/flat/kinemo_c_args.h"
#include "physics/flat/kinemo_c_macros.h"

using kinemo::capi::Call;
using kinemo::capi::Shared;

// Per argument: take it from C, hand it to the flat function, write an output back.
#define KM_C_NAMES(code, name) KM_C_NAMES_##code(name)
// A table argument such as World world becomes a local worldIn, built from the call, the text
// "world" for error reports, and the C parameters that KM_C_NAMES lists. The local lives to the
// end of the function, so what it converted is still there while the flat function runs.
#define KM_C_TAKE(code, name) kinemo::capi::In<kinemo::flat::code> name##In(call, #name, KM_C_NAMES(code, name));
#define KM_C_USE(code, name) name##In.Get()
// Runs for every argument, inputs included, so each In type needs a Give().
#define KM_C_GIVE(code, name) name##In.Give();
// One flat argument can span several C parameters: Floats named values is read from values and
// valuesCount. A code used as an argument without a line here fails to compile.
#define KM_C_NAMES_Floats(n) n, n##Count
#define KM_C_NAMES_Int(n) n
#define KM_C_NAMES_Float(n) n
#define KM_C_NAMES_Text(n) n
#define KM_C_NAMES_Source(n) n
#define KM_C_NAMES_ImageSource(n) n
#define KM_C_NAMES_FloatOut(n) n
#define KM_C_NAMES_IntOut(n) n
#define KM_C_NAMES_Response(n) n, n##Context
#define KM_C_NAMES_World(n) n
#define KM_C_NAMES_Mass(n) n
#define KM_C_NAMES_MassOrNone(n) n
#define KM_C_NAMES_Constraint(n) n
#define KM_C_NAMES_ConstraintOrNone(n) n
#define KM_C_NAMES_Body(n) n
#define KM_C_NAMES_AdvBody(n) n
#define KM_C_NAMES_Rig(n) n
#define KM_C_NAMES_Zone(n) n
#define KM_C_NAMES_ColEvent(n) n
#define KM_C_NAMES_Image(n) n
#define KM_C_NAMES_ImageOrNone(n) n
#define KM_C_NAMES_Object(n) n
#define KM_C_NAMES_ObjectOrNone(n) n
// The plain name is no parameter here; hits stands for hitsMasses and hitsZones.
#define KM_C_NAMES_QueryOut(n) n##Masses, n##Zones
#define KM_C_NAMES_RayHitOut(n) n
#define KM_C_NAMES_RayHitsOut(n) n, n##Capacity
// Per result: the parameters a result adds, passed on to its conversion. A name goes with the
// handle it was asked of, always the first argument.
#define KM_C_FIRST_NAME(code, name, ...) name
// The leading comma belongs to the expansion, because it is pasted straight after the result in
// the ToC call. Codes that add nothing expand to nothing.
#define KM_C_RESULT_ARGS_Floats(Args) , out, capacity
#define KM_C_RESULT_ARGS_Int(Args)
#define KM_C_RESULT_ARGS_Float(Args)
// Args is a parenthesised list, so setting it after the macro name makes a macro call: (Mass,
// mass, Int, i) yields mass.
#define KM_C_RESULT_ARGS_Text(Args) , KM_C_FIRST_NAME Args
#define KM_C_RESULT_ARGS_World(Args)
#define KM_C_RESULT_ARGS_Mass(Args)
#define KM_C_RESULT_ARGS_Constraint(Args)
#define KM_C_RESULT_ARGS_Body(Args)
#define KM_C_RESULT_ARGS_AdvBody(Args)
#define KM_C_RESULT_ARGS_Rig(Args)
#define KM_C_RESULT_ARGS_Zone(Args)
#define KM_C_RESULT_ARGS_ColEvent(Args)
#define KM_C_RESULT_ARGS_Image(Args)
#define KM_C_RESULT_ARGS_EventList(Args)
#define KM_C_RESULT_ARGS_ConstraintList(Args)

// All arguments are converted before the single Failed() check, so the flat function never runs
// with a partly converted set, and a failure returns the neutral result without the Give step.
// Outputs are written back before the result is converted.
#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed)                                        \
    KM_C_DECLARATION(Name, Ret, Args) {                                                          \
        Call call("km" #Name);                                                                  \
        KM_MAP(KM_C_TAKE, , KM_NOTHING, Args)                                                   \
        if (call.Failed()) return kinemo::capi::Neutral<KM_C_RESULT_##Ret>();                  \
        auto result = kinemo::Name(KM_MAP(KM_C_USE, , KM_COMMA, Args));                         \
        KM_MAP(KM_C_GIVE, , KM_NOTHING, Args)                                                   \
        return kinemo::capi::ToC(std::move(result) KM_C_RESULT_ARGS_##Ret(Args));              \
    }
// extern "C": a definition whose parameters differ from its prototype in kinemo_c.h is then an
// error, not an overload of its own.
extern "C" {
#include "physics/flat/flat_table.h"
}
#undef KM_FUNCTION

// --- handles and lists ----------------------------------------------------------------------------

int32_t kmRelease(kmHandle handle) {
    Call call("kmRelease");
    // A null handle is accepted and does nothing. The return value is 0 even for a stale handle,
    // which is reported through Fail alone.
    if (handle && !Shared().handles.Release(handle)) call.Fail(KM_ERROR_STALE_HANDLE, "handle", "is a released or unknown handle");
    return 0;
}

// Finds the object behind the handle and adds it to the handle table again.
kmHandle kmRetain(kmHandle handle) {
    Call call("kmRetain");
    kinemo::capi::In<kinemo::flat::Object> object(call, "handle", handle);
    return call.Failed() ? nullptr : Shared().handles.Add(object.Get());
}

// Compares the objects, not the handle values, so two different handles to one object give 1. The
// Failed() test comes first so that two failed lookups cannot count as equal.
int32_t kmSame(kmHandle a, kmHandle b) {
    Call call("kmSame");
    kinemo::capi::In<kinemo::flat::Object> first(call, "a", a);
    kinemo::capi::In<kinemo::flat::Object> second(call, "b", b);
    return !call.Failed() && first.Get() == second.Get();
}

// The number is derived from the object's address; 0 means the lookup failed.
uint64_t kmIdentity(kmHandle handle) {
    Call call("kmIdentity");
    kinemo::capi::In<kinemo::flat::Object> object(call, "handle", handle);
    return call.Failed() ? 0 : kinemo::capi::Identity(object.Get().get());
}

int32_t kmHandleCount(void) {
    Call call("kmHandleCount");
    return Shared().handles.LiveCount();
}

namespace {
using ListIn = kinemo::capi::HandleIn<kinemo::capi::THandleList, false>;
}

int32_t kmListCount(kmList list) {
    Call call("kmListCount");
    ListIn in(call, "list", list);
    // A list handle without a list behind it counts as empty.
    return in.Get() ? static_cast<int32_t>(in.Get()->items.size()) : 0;
}

kmHandle kmListGet(kmList list, int32_t i) {
    Call call("kmListGet");
    ListIn in(call, "list", list);
    if (call.Failed()) return nullptr;
    const size_t count = in.Get() ? in.Get()->items.size() : 0;
    // With 3 entries, 0 to 2 are accepted, while -1 and 3 fail. An empty or absent list has a
    // count of 0, so every index fails.
    if (i < 0 || static_cast<size_t>(i) >= count) {
        call.Fail(KM_ERROR_OUT_OF_RANGE, "i", "is outside the list (" + std::to_string(count) + " entries)");
        return nullptr;
    }
    // The entry is added to the handle table, so each successful call hands out a handle to pass
    // to kmRelease.
    return Shared().handles.Add(in.Get()->items[static_cast<size_t>(i)]);
}

// --- version, misuse and the function table -------------------------------------------------------

int32_t kmGetVersion(void) {
    Call call("kmGetVersion");
    return KINEMO_C_VERSION;
}

int32_t kmSetErrorHandler(kmErrorHandler handler, void* context) {
    Call call("kmSetErrorHandler");
    // Handler and context replace the previous pair. Only the pointers are kept, so the context
    // must stay valid while it is installed.
    Shared().errorHandler = handler;
    Shared().errorContext = context;
    return 0;
}

int32_t kmLastErrorCode(void) {
    return kinemo::capi::Errors().code;
}

// The pointer leads into the stored message, so copy the text before that message can change. No
// message gives null, not an empty string.
const char* kmLastError(void) {
    const std::string& error = kinemo::capi::Errors().message;
    return error.empty() ? nullptr : error.c_str();
}

namespace {
#define KM_SIGNATURE_ARG(code, name) " " #code ":" #name
// Adjacent literals merge into one string per table line: a Foo returning Float with Mass mass and
// Int i gives "kmFoo Float Mass:mass Int:i".
#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed) "km" #Name " " #Ret KM_MAP(KM_SIGNATURE_ARG, , KM_NOTHING, Args),
// The table is included a second time under another KM_FUNCTION, so it must not have an include
// guard. Entries follow the table's order, and the hand-written functions here are not among them.
constexpr const char* kSignatures[] = {
#include "physics/flat/flat_table.h"
};
#undef KM_FUNCTION
}  // namespace

int32_t kmFunctionCount(void) {
    Call call("kmFunctionCount");
    return static_cast<int32_t>(std::size(kSignatures));
}

const char* kmFunctionSignature(int32_t i) {
    Call call("kmFunctionSignature");
    // Valid indexes run from 0 to kmFunctionCount() - 1.
    if (i < 0 || static_cast<size_t>(i) >= std::size(kSignatures)) {
        call.Fail(KM_ERROR_OUT_OF_RANGE, "i", "is outside the table");
        return nullptr;
    }
    return kSignatures[i];
}
