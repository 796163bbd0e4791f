/*
 * Expands each table line into a function that takes the session, and gathers these functions in
 * an array that the fuzz loop indexes with a number from the input. Inside a runner the order is
 * fixed: arguments are drawn from the session's bytes, the km call is made, and an Outcome reads
 * the library's last error before anything else can change it. Output arguments then hand over
 * what they received, and the result is checked or put in the session's pool. The macro families
 * before the runners translate a type code into the C++ needed at each of those stages, so a code
 * needs an entry in each family that its use reaches.
 */
#pragma once
// One runner per line of flat_table.h, made from the table itself so that every function the
// table gains is driven too: each draws its arguments, makes the call and checks the answer
// against the interface's promises before keeping any handle it returned.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "arguments.h"
#include "physics/flat/flat_macros.h"
#include "physics/flat/kinemo_c.h"

namespace cfuzz {

/// Checks what every call promises and keeps the handles it returns.
class Outcome {
  public:
    // Must be built straight after the call under test, because it reads the library's last error.
    // By then the caller has already worked out knownBad and outsUntouched from the arguments.
    Outcome(const char* function, bool knownBad, bool outsUntouched)
        : function(function), code(kmLastErrorCode()) {
        const char* message = kmLastError();
        if ((message != nullptr) != (code != KM_OK)) Fail("kmLastError and kmLastErrorCode disagree");
        if (code < KM_OK || code > KM_ERROR_CHECK) Fail("an unknown error code");
        // This works in one direction only: an argument known to be bad must be reported, but a
        // call with none may still be refused for other reasons.
        if (knownBad && (code < KM_ERROR_MISSING_HANDLE || code > KM_ERROR_NULL_ARGUMENT))
            Report("a bad argument was not reported");
        if (Refused() && !outsUntouched) Report("a refused call wrote an output");
    }
    /// The arguments were refused: the answer must be the neutral one and nothing written.
    bool Refused() const { return code >= KM_ERROR_MISSING_HANDLE && code <= KM_ERROR_LIMIT; }

    // The overloads let the runner macro write Check(result) for every non-handle result and leave
    // the choice to the result's C type.
    void Check(int32_t result) const {
        if (Refused() && result != 0) Report("a refused call returned a number other than 0");
    }
    // Compares bits rather than values, since -0.0f == 0.0f is true. A refused call that returns
    // -0.0f has the bits 0x80000000 and is reported.
    void Check(float result) const {
        uint32_t bits;
        std::memcpy(&bits, &result, sizeof bits);
        if (Refused() && bits != 0) Report("a refused call returned a float other than 0.0f");
    }
    // Null is wrong even for a refused call, whose neutral string is the empty one. Report does
    // not return, so strlen is never reached with null.
    void Check(const char* result) const {
        if (!result) Report("a string result was null");
        const size_t length = std::strlen(result);  // ASan sees a dangling or unterminated one
        if (Refused() && length != 0) Report("a refused call returned a string other than \"\"");
    }
    // An accepted call may still return 0, which the pool ignores. When the pool is full it
    // releases the handle at once.
    void Keep(Session& s, kmHandle result, Cls cls) const {
        if (Refused() && result) Report("a refused call returned a handle");
        s.pool.Keep(result, cls);
    }

  private:
    [[noreturn]] void Report(const char* what) const {
        std::fprintf(stderr, "c_calls_fuzz: %s: %s (code %d)\n", function, what, code);
        std::abort();
    }
    const char* function;
    // Copied at construction, because taking handles into the pool can call kmRelease and so
    // replace the library's last error while this outcome is still in use.
    int32_t code;
};

// The argument type of each type code.
#define CF_ARG_Int IntArg
#define CF_ARG_Float FloatArg
#define CF_ARG_Text TextArg
#define CF_ARG_Source PathArg
#define CF_ARG_ImageSource PathArg
#define CF_ARG_Floats FloatsArg
#define CF_ARG_FloatOut OutArg<float>
#define CF_ARG_IntOut OutArg<int32_t>
#define CF_ARG_Response ResponseArg
// The second template argument is true for codes that need a handle and false for the OrNone
// codes.
#define CF_ARG_World HandleArg<Cls::World, true>
#define CF_ARG_Mass HandleArg<Cls::Mass, true>
#define CF_ARG_MassOrNone HandleArg<Cls::Mass, false>
#define CF_ARG_Constraint HandleArg<Cls::Constraint, true>
#define CF_ARG_ConstraintOrNone HandleArg<Cls::Constraint, false>
#define CF_ARG_Body HandleArg<Cls::Body, true>
#define CF_ARG_AdvBody HandleArg<Cls::AdvBody, true>
#define CF_ARG_Rig HandleArg<Cls::Rig, true>
#define CF_ARG_Zone HandleArg<Cls::Zone, true>
#define CF_ARG_ColEvent HandleArg<Cls::ColEvent, true>
#define CF_ARG_Image HandleArg<Cls::Image, true>
#define CF_ARG_ImageOrNone HandleArg<Cls::Image, false>
// The two Object codes name no single class: they pass Cls::Count, which ends the enum, and set
// the third template argument.
#define CF_ARG_Object HandleArg<Cls::Count, true, true>
#define CF_ARG_ObjectOrNone HandleArg<Cls::Count, false, true>
#define CF_ARG_QueryOut QueryOutArg
#define CF_ARG_RayHitOut RayHitOutArg
#define CF_ARG_RayHitsOut RayHitsOutArg

// How each argument is passed: a Floats is two C arguments, everything else one.
#define CF_PASS(code, name) CF_PASS_##code(name)
#define CF_PASS_Floats(n) n.data, n.count
#define CF_PASS_ONE(n) n.value
// Names a macro without calling it, and the parentheses left by CF_PASS complete the call on
// rescanning: CF_PASS(Int, a) becomes CF_PASS_Int(a), then CF_PASS_ONE(a), then a.value.
#define CF_PASS_Int CF_PASS_ONE
#define CF_PASS_Float CF_PASS_ONE
#define CF_PASS_Text CF_PASS_ONE
#define CF_PASS_Source CF_PASS_ONE
#define CF_PASS_ImageSource CF_PASS_ONE
#define CF_PASS_FloatOut CF_PASS_ONE
#define CF_PASS_IntOut CF_PASS_ONE
// Expands to two C arguments, as QueryOut and RayHitsOut do below.
#define CF_PASS_Response(n) n.value, n.context
#define CF_PASS_World CF_PASS_ONE
#define CF_PASS_Mass CF_PASS_ONE
#define CF_PASS_MassOrNone CF_PASS_ONE
#define CF_PASS_Constraint CF_PASS_ONE
#define CF_PASS_ConstraintOrNone CF_PASS_ONE
#define CF_PASS_Body CF_PASS_ONE
#define CF_PASS_AdvBody CF_PASS_ONE
#define CF_PASS_Rig CF_PASS_ONE
#define CF_PASS_Zone CF_PASS_ONE
#define CF_PASS_ColEvent CF_PASS_ONE
#define CF_PASS_Image CF_PASS_ONE
#define CF_PASS_ImageOrNone CF_PASS_ONE
#define CF_PASS_Object CF_PASS_ONE
#define CF_PASS_ObjectOrNone CF_PASS_ONE
#define CF_PASS_QueryOut(n) n.masses, n.zones
#define CF_PASS_RayHitOut CF_PASS_ONE
#define CF_PASS_RayHitsOut(n) n.data, n.capacity

// What an argument takes back after the call: the handles a query's outputs hold.
#define CF_AFTER(code, name) CF_AFTER_##code(name)
#define CF_AFTER_NOTHING(n)
// Uses the runner's own s and outcome, so it can only expand after both are declared. It carries
// its own semicolon because the mapped pieces are joined with nothing.
#define CF_AFTER_TAKE(n) n.Take(s, outcome.Refused());
#define CF_AFTER_Int CF_AFTER_NOTHING
#define CF_AFTER_Float CF_AFTER_NOTHING
#define CF_AFTER_Text CF_AFTER_NOTHING
#define CF_AFTER_Source CF_AFTER_NOTHING
#define CF_AFTER_ImageSource CF_AFTER_NOTHING
#define CF_AFTER_Floats CF_AFTER_NOTHING
#define CF_AFTER_FloatOut CF_AFTER_NOTHING
#define CF_AFTER_IntOut CF_AFTER_NOTHING
#define CF_AFTER_Response CF_AFTER_NOTHING
#define CF_AFTER_World CF_AFTER_NOTHING
#define CF_AFTER_Mass CF_AFTER_NOTHING
#define CF_AFTER_MassOrNone CF_AFTER_NOTHING
#define CF_AFTER_Constraint CF_AFTER_NOTHING
#define CF_AFTER_ConstraintOrNone CF_AFTER_NOTHING
#define CF_AFTER_Body CF_AFTER_NOTHING
#define CF_AFTER_AdvBody CF_AFTER_NOTHING
#define CF_AFTER_Rig CF_AFTER_NOTHING
#define CF_AFTER_Zone CF_AFTER_NOTHING
#define CF_AFTER_ColEvent CF_AFTER_NOTHING
#define CF_AFTER_Image CF_AFTER_NOTHING
#define CF_AFTER_ImageOrNone CF_AFTER_NOTHING
#define CF_AFTER_Object CF_AFTER_NOTHING
#define CF_AFTER_ObjectOrNone CF_AFTER_NOTHING
#define CF_AFTER_QueryOut CF_AFTER_TAKE
#define CF_AFTER_RayHitOut CF_AFTER_TAKE
#define CF_AFTER_RayHitsOut CF_AFTER_TAKE

// What a result needs: Floats results come with an array; handle results go to the pool.
#define CF_RESULT_ARRAY_Floats ResultArray resultArray(s);
// The leading comma attaches the array and its capacity after the mapped arguments.
#define CF_RESULT_PASS_Floats , resultArray.data, resultArray.capacity
#define CF_RESULT_UNTOUCHED_Floats &&resultArray.Untouched()
#define CF_TAKE_NUMBER(outcome, result) outcome.Check(result);
#define CF_TAKE_HANDLE(cls, outcome, result) outcome.Keep(s, result, Cls::cls);
#define CF_RESULT_ARRAY_ONE
#define CF_RESULT_PASS_ONE
#define CF_RESULT_UNTOUCHED_ONE
// The kind must expand before the paste: CF_RESULT(Floats, PASS) gives CF_RESULT_PASS_Floats,
// while CF_RESULT(Int, PASS) gives CF_RESULT_PASS_ONE, which is empty.
#define CF_RESULT(Ret, part) KM_CAT(CF_RESULT_##part##_, CF_RESULT_KIND_##Ret)
#define CF_RESULT_KIND_Floats Floats
#define CF_RESULT_KIND_Int ONE
#define CF_RESULT_KIND_Float ONE
#define CF_RESULT_KIND_Text ONE
#define CF_RESULT_KIND_World ONE
#define CF_RESULT_KIND_Mass ONE
#define CF_RESULT_KIND_Constraint ONE
#define CF_RESULT_KIND_Body ONE
#define CF_RESULT_KIND_AdvBody ONE
#define CF_RESULT_KIND_Rig ONE
#define CF_RESULT_KIND_Zone ONE
#define CF_RESULT_KIND_ColEvent ONE
#define CF_RESULT_KIND_Image ONE
#define CF_RESULT_KIND_EventList ONE
#define CF_RESULT_KIND_ConstraintList ONE
#define CF_TAKE_Int CF_TAKE_NUMBER
#define CF_TAKE_Float CF_TAKE_NUMBER
#define CF_TAKE_Text CF_TAKE_NUMBER
#define CF_TAKE_Floats CF_TAKE_NUMBER
#define CF_TAKE_World(o, r) CF_TAKE_HANDLE(World, o, r)
#define CF_TAKE_Mass(o, r) CF_TAKE_HANDLE(Mass, o, r)
#define CF_TAKE_Constraint(o, r) CF_TAKE_HANDLE(Constraint, o, r)
#define CF_TAKE_Body(o, r) CF_TAKE_HANDLE(Body, o, r)
#define CF_TAKE_AdvBody(o, r) CF_TAKE_HANDLE(AdvBody, o, r)
#define CF_TAKE_Rig(o, r) CF_TAKE_HANDLE(Rig, o, r)
#define CF_TAKE_Zone(o, r) CF_TAKE_HANDLE(Zone, o, r)
#define CF_TAKE_ColEvent(o, r) CF_TAKE_HANDLE(ColEvent, o, r)
#define CF_TAKE_Image(o, r) CF_TAKE_HANDLE(Image, o, r)
// Both list codes are pooled as Cls::List, a class that no argument code above asks for by name.
#define CF_TAKE_EventList(o, r) CF_TAKE_HANDLE(List, o, r)
#define CF_TAKE_ConstraintList(o, r) CF_TAKE_HANDLE(List, o, r)

// Each argument is a separate declaration, so the input bytes are consumed in table order. Drawing
// inside the call itself would leave the order to the compiler.
#define CF_DECLARE(code, name) CF_ARG_##code name(s, info);
// Continues an expression that starts with false, so a function without arguments is never known
// bad. CF_UNTOUCHED continues one that starts with true in the same way.
#define CF_BAD(code, name) || name.knownBad
#define CF_UNTOUCHED(code, name) &&name.Untouched()

// Compares text, not pointers, and only a whole match counts. An Update without budget returns
// before drawing arguments, so the following bytes decode as the next call.
constexpr bool Is(const char* op, std::string_view what) { return std::string_view(op) == what; }

// Steps count against the input's budget, nested ones included.
#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed)                                         \
    inline void Run##Name(Session& s) {                                                                \
        if (Is(#Op, "Update") && !s.TakeStep()) return;                                                \
        [[maybe_unused]] const ArgInfo info{Is(#Op, "Save")};                                          \
        KM_MAP(CF_DECLARE, , KM_NOTHING, Args)                                                         \
        CF_RESULT(Ret, ARRAY)                                                                          \
        const auto result = km##Name(KM_MAP(CF_PASS, , KM_COMMA, Args) CF_RESULT(Ret, PASS));          \
        const Outcome outcome("km" #Name, false KM_MAP(CF_BAD, , KM_NOTHING, Args),                     \
                              true KM_MAP(CF_UNTOUCHED, , KM_NOTHING, Args) CF_RESULT(Ret, UNTOUCHED)); \
        KM_MAP(CF_AFTER, , KM_NOTHING, Args)                                                           \
        CF_TAKE_##Ret(outcome, result)                                                                 \
    }
#include "physics/flat/flat_table.h"
#undef KM_FUNCTION

using Runner = void (*)(Session&);
#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed) &Run##Name,
// The table is included again for each expansion, so it must not have an include guard. The
// array's length is what the fuzz loop compares with kmFunctionCount.
inline constexpr Runner kTableRunners[] = {
#include "physics/flat/flat_table.h"
};
#undef KM_FUNCTION

#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed) "km" #Name,
// Shares its index with kTableRunners, since both follow the table's order; the trace output
// relies on that to name the function that ran.
inline constexpr const char* kTableNames[] = {
#include "physics/flat/flat_table.h"
};
#undef KM_FUNCTION

}  // namespace cfuzz
