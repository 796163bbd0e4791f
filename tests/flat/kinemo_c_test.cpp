// The C interface of libkinemo_c.so: handles, strings, arrays, lists, responses, and a table of
// wrong-class, released and missing handles made from the function table, every one of which
// must give the neutral result and a message. Everything here goes through the km functions,
// which use the shared library's own copy of the library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "physics/flat/flat_macros.h"
#include "physics/flat/flat_types.h"
#include "physics/flat/kinemo_c.h"

namespace {

namespace flat = kinemo::flat;

// Turns the null of a call without error into an empty string, so that results can be compared and
// printed directly.
std::string LastError() {
    const char* error = kmLastError();
    return error ? error : "";
}

// One live handle of every class, all made through the C interface.
struct Pool {
    // Members are initialised in the order they are declared, so the world comes first and the
    // masses come before the constraint and the rig that use them.
    kmWorld world = kmPhysicsCreate(800, 600, 0.1f, 0, 2);
    kmMass mass = kmMassCreate(100, 100, 1, 4, 0, 1);
    kmMass mass2 = kmMassCreate(120, 100, 1, 4, 0, 1);
    kmConstraint constraint = kmConstraintCreate(mass, mass2, 0, 1);
    kmBody plain = kmBodyCreate();
    kmAdvBody body = kmAdvBodyCreate();
    // The image of a rig may be missing, which is why null is passed here without an error.
    kmRig rig = kmRigCreate(nullptr, mass, constraint, 0);
    // Stays null until the constructor body, which has the coordinates a zone needs. The image
    // waits for the same reason: it comes out of the body.
    kmZone zone = nullptr;
    kmColEvent event = kmColEventCreate(mass, nullptr, 1, 2, 3);
    kmImage image = nullptr;
    // A list is a handle too, but of no class that the table's functions take, so it doubles as a
    // wrong handle in the tests.
    kmList list = kmBodyGetConstraints(plain);

    Pool() {
        const float xy[] = {0, 200, 400, 200};
        zone = kmZoneCreate(xy, 4, 0, 0.5f, 2, 1);
        kmAdvBodyImageAdd(body, "embedded::media/kinemologo.png");
        image = kmAdvBodyImageGet(body, 0);
    }
    // kmRelease accepts null, so a member that could not be made does no harm here.
    ~Pool() {
        for (kmHandle h : {world, mass, mass2, constraint, plain, body, rig, zone, event, image, list}) kmRelease(h);
    }
    // Picks the good handle for a class at compile time. TObject stands for an argument that takes
    // any object, so the mass will do. A class that is new to the table needs a branch here, or
    // the function ends without a value.
    template <class T>
    kmHandle Of() const {
        if constexpr (std::is_same_v<T, kinemo::TPhysics>) return world;
        if constexpr (std::is_same_v<T, kinemo::TMass>) return mass;
        if constexpr (std::is_same_v<T, kinemo::TConstraint>) return constraint;
        if constexpr (std::is_same_v<T, kinemo::TBody>) return plain;
        if constexpr (std::is_same_v<T, kinemo::TAdvBody>) return body;
        if constexpr (std::is_same_v<T, kinemo::TRig>) return rig;
        if constexpr (std::is_same_v<T, kinemo::TZone>) return zone;
        if constexpr (std::is_same_v<T, kinemo::TColEvent>) return event;
        if constexpr (std::is_same_v<T, kinemo::TImage>) return image;
        if constexpr (std::is_same_v<T, kinemo::TObject>) return mass;
    }
};

// The C arguments for one argument of the table: a good value, or `bad` when it is the argument
// named `target`.
struct BadArgument {
    std::string target;
    // Null is a value in its own right: it makes the call with a missing handle.
    kmHandle bad = nullptr;
};
// Targets for output arguments. They live at namespace scope because CArguments returns their
// addresses and the call happens later.
float floatOut = 0;
int32_t intOut = 0;
const float kCoordinates[] = {0, 0, 10, 0};

// Returns a tuple because one argument of the table can become two in C: floats become a pointer
// and a count, a response becomes a function and its context. The caller joins the tuples with
// tuple_cat. A handle argument is swapped for the bad one when its name equals the target, so one
// call carries one wrong handle and good values elsewhere.
template <class Code>
auto CArguments(const Pool& pool, const BadArgument& bad, const char* name) {
    if constexpr (requires { typename Code::Class; }) {
        return std::make_tuple(bad.target == name ? bad.bad : pool.Of<typename Code::Class>());
    } else if constexpr (std::is_same_v<Code, flat::Floats>) {
        // Four floats make two points, so the count is 4 and not 2.
        return std::make_tuple(kCoordinates, int32_t{4});
    } else if constexpr (std::is_same_v<Code, flat::FloatOut>) {
        return std::make_tuple(&floatOut);
    } else if constexpr (std::is_same_v<Code, flat::IntOut>) {
        return std::make_tuple(&intOut);
    } else if constexpr (std::is_same_v<Code, flat::Text> || std::is_same_v<Code, flat::Source> ||
                         std::is_same_v<Code, flat::ImageSource>) {
        return std::make_tuple("unused");
    } else if constexpr (std::is_same_v<Code, flat::Response>) {
        return std::make_tuple(kmZoneResponse{nullptr}, nullptr);
    } else if constexpr (std::is_same_v<Code, flat::QueryOut>) {
        return std::make_tuple(static_cast<kmList*>(nullptr), static_cast<kmList*>(nullptr));
    } else if constexpr (std::is_same_v<Code, flat::RayHitOut>) {
        return std::make_tuple(static_cast<kmRayHit*>(nullptr));
    } else if constexpr (std::is_same_v<Code, flat::RayHitsOut>) {
        return std::make_tuple(static_cast<kmRayHit*>(nullptr), int32_t{0});
    } else {
        return std::make_tuple(typename Code::Param{0});
    }
}
// Functions that give back floats take the caller's buffer and its capacity after their other
// arguments; the rest add nothing. The buffer is static because its address is used after this
// function has returned.
template <class Ret>
auto ResultArguments() {
    static float area[8];
    if constexpr (std::is_same_v<Ret, flat::Floats>) {
        return std::make_tuple(area, int32_t{8});
    } else {
        return std::tuple<>();
    }
}

// One overload for each kind of C return value, chosen by the type the km function returns.
bool IsNeutral(int32_t v) { return v == 0; }
bool IsNeutral(float v) { return v == 0; }
// The neutral string is empty, not null, so that a caller can print it without a check.
bool IsNeutral(const char* v) { return v && !*v; }
bool IsNeutral(kmHandle v) { return v == nullptr; }

struct Argument {
    const char* name;
    bool handle;
    bool required;
    // An argument that takes any object has no wrong class to try, so those two cases are left out
    // for it.
    bool anyClass;
    // Tells which wrong handle to use: a zone is wrong for other arguments, but a zone argument
    // needs a mass instead.
    bool zone;
};
// Turns one argument of the table into data that the test can loop over. An argument that is no
// handle gets false throughout and is skipped there.
template <class Code>
Argument Describe(const char* name) {
    if constexpr (requires { typename Code::Class; }) {
        using T = typename Code::Class;
        return {name, true, Code::kRequired, std::is_same_v<T, kinemo::TObject>, std::is_same_v<T, kinemo::TZone>};
    } else {
        return {name, false, false, false, false};
    }
}

struct CFunction {
    const char* name;
    std::vector<Argument> arguments;
    // Makes the call with one bad argument and tells whether the result was neutral.
    std::function<bool(const Pool&, const BadArgument&)> callIsNeutral;
};

#define KM_DESCRIBE(code, name) Describe<flat::code>(#name)
// The comma leads so that it can follow the empty tuple in KM_FUNCTION. A function without
// arguments then leaves just that empty tuple, which is still a valid call to tuple_cat.
#define KM_C_ARGUMENTS(code, name) , CArguments<flat::code>(pool, bad, #name)
// Turns a row of the table into a name, the descriptions of its arguments and a lambda that builds
// the C arguments and calls the km function through std::apply. Rows without arguments use neither
// pool nor bad, hence the casts to void.
#define KM_FUNCTION(Name, Ret, Args, ...)                                                               \
    CFunction{"km" #Name, {KM_MAP(KM_DESCRIBE, , KM_COMMA, Args)}, [](const Pool& pool, const BadArgument& bad) { \
                  (void)pool;                                                                         \
                  (void)bad;                                                                          \
                  auto arguments = std::tuple_cat(std::tuple<>() KM_MAP(KM_C_ARGUMENTS, , KM_NOTHING, Args), \
                                                  ResultArguments<flat::Ret>());                      \
                  return IsNeutral(std::apply(km##Name, arguments));                                  \
              }},
// The table expands through the KM_FUNCTION above into one entry for each function, so a function
// added to the table is tested without a change here, provided its argument codes are known to
// CArguments.
const CFunction kFunctions[] = {
#include "physics/flat/flat_table.h"
};
#undef KM_FUNCTION

// Runs through the handle arguments of the whole table and tries up to four bad handles on each.
// Since the other arguments are good, the message has to name exactly the bad one.
TEST(KinemoCTest, WrongReleasedAndMissingHandlesAreRefused) {
    Pool pool;
    // A second handle of the mass is released at once. The mass itself lives on through pool.mass,
    // so the refusal must come from the handle and not from a dead object.
    kmHandle released = kmRetain(pool.mass);
    kmRelease(released);
    int refused = 0;
    for (const CFunction& f : kFunctions) {
        for (const Argument& a : f.arguments) {
            if (!a.handle) continue;
            std::vector<std::tuple<const char*, kmHandle, int32_t>> bad = {
                {"released", released, KM_ERROR_STALE_HANDLE}};
            if (a.required) bad.push_back({"missing", nullptr, KM_ERROR_MISSING_HANDLE});
            if (!a.anyClass) bad.push_back({"of the wrong class", a.zone ? pool.mass : pool.zone, KM_ERROR_WRONG_CLASS});
            if (!a.anyClass) bad.push_back({"a list", pool.list, KM_ERROR_WRONG_CLASS});
            for (const auto& [what, handle, code] : bad) {
                SCOPED_TRACE(std::string(f.name) + " with " + a.name + " " + what);
                EXPECT_TRUE(f.callIsNeutral(pool, {a.name, handle}));
                const std::string error = LastError();
                // rfind with position 0 tests for a prefix, for instance "kmMassSetRadius:
                // argument mass ".
                EXPECT_EQ(error.rfind(std::string(f.name) + ": argument " + a.name + " ", 0), 0u) << error;
                EXPECT_EQ(kmLastErrorCode(), code);
                ++refused;
            }
        }
    }
    // Guards against a loop that ran over nothing, in which case the checks above would pass
    // unseen.
    EXPECT_GT(refused, 1000);
    // The pool took no harm: the mass is where it was made.
    EXPECT_EQ(kmMassGetX(pool.mass), 100);
    EXPECT_EQ(kmLastError(), nullptr);
}

TEST(KinemoCTest, MessagesNameTheClassThatCame) {
    Pool pool;
    // A zone where a mass belongs. The message carries the class that came, and the radius read
    // afterwards must still be the 4 the pool gave.
    EXPECT_EQ(kmMassSetRadius(pool.zone, 5), 0);
    EXPECT_EQ(LastError(), "kmMassSetRadius: argument mass is a TZone, which this function does not take");
    EXPECT_EQ(kmMassGetRadius(pool.mass), 4);
    EXPECT_EQ(kmLastError(), nullptr) << "a good call clears the message";
    // A TAdvBody is a TBody.
    EXPECT_STREQ(kmBodyGetName(pool.body), "Body");
    EXPECT_EQ(kmLastError(), nullptr);
}

struct Seen {
    int calls = 0;
    int32_t code = KM_OK;
    // A copy, so that the comparison after the call does not depend on how long the library keeps
    // its text.
    std::string message;
};

// The context is the pointer given to kmSetErrorHandler, here the Seen of the test.
void Remember(int32_t code, const char* message, void* context) {
    auto* seen = static_cast<Seen*>(context);
    ++seen->calls;
    seen->code = code;
    seen->message = message;
}

TEST(KinemoCTest, ErrorsHaveCodesAHandlerAndAreKeptForEachThread) {
    Pool pool;
    const float xy[] = {0, 0};
    struct Case {
        std::function<void()> call;
        int32_t code;
    };
    // Each call comes with the code it must leave. A negative count is treated like a missing
    // array, and index 7 fails in the library's own check because the body has no masses. The last
    // case is a good call, which must clear the error and leave the handler alone.
    const Case cases[] = {
        {[&] { kmMassSetName(pool.mass, nullptr); }, KM_ERROR_NULL_ARGUMENT},
        {[&] { kmZoneCreate(nullptr, 4, 0, 0, 2, 1); }, KM_ERROR_NULL_ARGUMENT},
        {[&] { kmZoneCreate(xy, -2, 0, 0, 2, 1); }, KM_ERROR_NULL_ARGUMENT},
        {[&] { EXPECT_EQ(kmListGet(pool.list, 5), nullptr); }, KM_ERROR_OUT_OF_RANGE},
        {[&] { kmFunctionSignature(-1); }, KM_ERROR_OUT_OF_RANGE},
        {[&] { kmAdvBodyMassGetX(pool.body, 7); }, KM_ERROR_CHECK},
        {[&] { kmMassGetX(pool.mass); }, KM_OK},
    };
    Seen seen;
    kmSetErrorHandler(&Remember, &seen);
    int expectedCalls = 0;
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(kmLastErrorCode(), c.code) << LastError();
        // Code and message go together: there is a message exactly when the code is not KM_OK.
        EXPECT_EQ(kmLastErrorCode() == KM_OK, kmLastError() == nullptr);
        if (c.code == KM_OK) continue;
        ++expectedCalls;
        EXPECT_EQ(seen.calls, expectedCalls) << "once, at the first problem";
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.message, LastError());
    }
    // A null handler takes the old one away, so seen must not count any further.
    kmSetErrorHandler(nullptr, nullptr);
    // The library's own checks speak in words, not in the code of the check.
    kmAdvBodyMassGetX(pool.body, 7);
    EXPECT_EQ(LastError().rfind("kmAdvBodyMassGetX: the index must name", 0), 0u) << LastError();
    // These characters would appear if the source text of a C++ condition had got into the
    // message.
    EXPECT_EQ(LastError().find_first_of("&\""), std::string::npos) << LastError();
    kmMassGetX(nullptr);
    EXPECT_EQ(seen.calls, expectedCalls) << "no handler any more";

    // Another thread's misuse is its own: this thread still sees its last call's answer.
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_MISSING_HANDLE);
    int32_t otherCode = -1;
    // The handles are shared between threads while the error state is not. join comes before
    // otherCode is read, so the write in the thread has finished by then.
    std::thread([&] {
        EXPECT_EQ(kmLastErrorCode(), KM_OK) << "a new thread has made no call";
        kmMassGetX(pool.zone);
        otherCode = kmLastErrorCode();
    }).join();
    EXPECT_EQ(otherCode, KM_ERROR_WRONG_CLASS);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_MISSING_HANDLE);
}

TEST(KinemoCTest, NamesOfTwoObjectsStandSideBySide) {
    Pool pool;
    kmMassSetName(pool.mass, "left");
    kmMassSetName(pool.mass2, "right");
    // The second read must not overwrite the first: with one buffer for all strings, left would
    // now read "right".
    const char* left = kmMassGetName(pool.mass);
    const char* right = kmMassGetName(pool.mass2);
    EXPECT_STREQ(left, "left");
    EXPECT_STREQ(right, "right");
    // Another handle of the same mass keeps a name of its own too; a name lasts while its handle.
    kmMass again = kmRetain(pool.mass);
    kmMassSetName(again, "renamed");
    const char* renamed = kmMassGetName(again);
    // The mass has a new name by now, but this handle has not been asked again, so its text is
    // still the one from the earlier read.
    EXPECT_STREQ(left, "left");
    EXPECT_STREQ(renamed, "renamed");
    kmRelease(again);
    EXPECT_STREQ(right, "right");
}

TEST(KinemoCTest, BulkReadsCopyEveryRecordAndPosition) {
    kmWorld world = kmPhysicsCreate(800, 600, 0.1f, 0, 2);
    kmAdvBody body = kmAdvBodyCreate();
    // The masses stand 12 apart with radius 5, so they do not touch each other, and at y 197 they
    // reach 2 past the line at 200. The records are therefore all contacts with the zone.
    for (int i = 0; i < 4; ++i) kmAdvBodyMassAdd(body, 100.0f + 12 * i, 197, 1, 5, 0, 1);
    // Removing a mass leaves its index empty and does not move the later ones, so the last mass is
    // still 3 in the constraint below.
    kmAdvBodyMassRemove(body, 2);
    kmAdvBodyConAdd(body, 0, 1, 0, 1);
    kmAdvBodyConAdd(body, 1, 3, 0, 1);
    kmAdvBodyActivate(body);  // switches the constraints on, and through them their masses
    const float xy[] = {0, 200, 400, 200};
    kmZone zone = kmZoneCreate(xy, 4, 0, 0.5f, 2, 1);
    kmWorldUpdate();  // the masses start within their radius of the line

    // Records: the count alone, then all of them, and as many as fit.
    const int32_t count = kmWorldGetEvents(nullptr, 0);
    ASSERT_GT(count, 0);
    // Two places more than needed show that the answer is the number of records, not the size of
    // the array.
    std::vector<kmEventRecord> records(static_cast<size_t>(count) + 2);
    EXPECT_EQ(kmWorldGetEvents(records.data(), static_cast<int32_t>(records.size())), count);
    kmMass first = kmAdvBodyMassGet(body, 0);
    // Records hold identities instead of handles, so reading them leaves nothing to release.
    const uint64_t zoneId = kmIdentity(zone), firstId = kmIdentity(first);
    bool firstOnZone = false;
    for (int32_t k = 0; k < count; ++k) {
        const kmEventRecord& r = records[static_cast<size_t>(k)];
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.partner, zoneId);
        firstOnZone = firstOnZone || r.mass == firstId;
    }
    EXPECT_TRUE(firstOnZone);
    kmColEvent polled = kmColEventPoll();
    kmMass polledMass = kmColEventGetMass1(polled);
    EXPECT_EQ(kmIdentity(polledMass), records[0].mass) << "the queue's order";
    // With room for a single record the full count still comes back, so a caller can see that its
    // array was too small.
    EXPECT_EQ(kmWorldGetEvents(records.data(), 1), count) << "polled records are still the step's";

    // Positions by index: the removed mass's index holds NaN.
    float now[8], old[8];
    // The answer counts indexes, the removed one included. Each takes two floats, x then y, so
    // index 2 is found at 4 and 5.
    EXPECT_EQ(kmAdvBodyGetPositions(body, now, old, 4), 4);
    EXPECT_EQ(now[0], kmMassGetX(first));
    EXPECT_EQ(now[1], kmMassGetY(first));
    // Velocity is the difference between the two positions, so the old y is the present y less the
    // velocity.
    EXPECT_NEAR(old[1], now[1] - kmMassGetVY(first), 1e-4f);
    EXPECT_TRUE(std::isnan(now[4]) && std::isnan(old[5]));
    EXPECT_EQ(kmAdvBodyGetPositions(body, nullptr, old, 2), 4) << "either array may be left out";
    EXPECT_EQ(kmAdvBodyGetPositions(body, nullptr, nullptr, 0), 4);

    // Null is allowed with capacity 0, as a question for the count, but not with room promised.
    EXPECT_EQ(kmWorldGetEvents(nullptr, 3), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(kmAdvBodyGetPositions(zone, now, old, 4), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_WRONG_CLASS);
    for (kmHandle h : {polledMass, polled, first, zone, body, world}) kmRelease(h);
}

// A C collision hook's context: how many events it saw, whether it keeps them, and an event kept
// beyond the call.
struct HookLog {
    int seen = 0;
    // Returned to the library as the hook's answer: 0 drops the event, 1 lets it be recorded.
    int32_t keep = 1;
    // A handle of the test's own, which the test has to release.
    kmColEvent kept = nullptr;
};

// The event handle is lent for the length of the call, so it must be retained to be used later.
// Just the first event is kept, which leaves one handle for each log to release.
int32_t LogEvent(kmColEvent event, void* context) {
    auto* log = static_cast<HookLog*>(context);
    ++log->seen;
    EXPECT_EQ(kmColEventGetID(event), 2) << "a mass on the line";
    if (!log->kept) log->kept = kmRetain(event);
    return log->keep;
}

// A chain of three masses resting on a line, in a world of its own.
struct ChainOnLine {
    kmWorld world;
    kmAdvBody body;
    kmZone zone;
};

// The masses reach 2 past the line, so the first step already finds contacts. The handles belong
// to the caller, who releases them.
ChainOnLine MakeChainOnLine() {
    ChainOnLine scene;
    scene.world = kmPhysicsCreate(800, 600, 0.1f, 0, 2);
    scene.body = kmAdvBodyCreate();
    for (int i = 0; i < 3; ++i) kmAdvBodyMassAdd(scene.body, 100.0f + 12 * i, 197, 1, 5, 0, 1);
    // Links each pair of masses: three masses give three constraints.
    kmAdvBodyConAddAll(scene.body);
    kmAdvBodyActivate(scene.body);
    const float xy[] = {0, 200, 400, 200};
    scene.zone = kmZoneCreate(xy, 4, 0, 0.5f, 2, 1);
    return scene;
}

TEST(KinemoCTest, CollisionHooksSeeEveryContactWithTheirOwnContext) {
    const ChainOnLine scene = MakeChainOnLine();
    kmWorld world = scene.world;
    kmAdvBody body = scene.body;
    kmZone zone = scene.zone;

    // One function, two contexts: the one that drops runs first and the other sees nothing.
    HookLog dropping{0, 0}, keeping;
    EXPECT_EQ(kmAddCollisionHook(&LogEvent, &keeping, 0), 0);
    // Added second but with the higher priority of 5, so it runs first.
    EXPECT_EQ(kmAddCollisionHook(&LogEvent, &dropping, 5), 0);
    kmWorldUpdate();
    EXPECT_GT(dropping.seen, 0);
    EXPECT_EQ(keeping.seen, 0);
    EXPECT_EQ(kmWorldGetEvents(nullptr, 0), 0) << "dropped events are not recorded";

    // Removed by function and context: the other stays.
    EXPECT_EQ(kmRemoveCollisionHook(&LogEvent, &dropping), 1);
    EXPECT_EQ(kmRemoveCollisionHook(&LogEvent, &dropping), 0);
    const int droppingSaw = dropping.seen;
    // The first contacts may have thrown the chain off the line, so it gets time to fall back. The
    // limit of 100 steps ends the loop if it does not.
    for (int step = 0; step < 100 && keeping.seen == 0; ++step) kmWorldUpdate();  // back on the line
    EXPECT_EQ(dropping.seen, droppingSaw);
    EXPECT_GT(keeping.seen, 0);
    EXPECT_GT(kmWorldGetEvents(nullptr, 0), 0);
    ASSERT_NE(keeping.kept, nullptr);
    EXPECT_EQ(kmColEventGetID(keeping.kept), 2) << "an event kept with kmRetain outlives the call";
    EXPECT_EQ(kmRemoveCollisionHook(&LogEvent, &keeping), 1);

    // Adding a hook returns 0 for good and bad calls alike, so the code is what shows the refusal.
    EXPECT_EQ(kmAddCollisionHook(nullptr, nullptr, 0), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_NULL_ARGUMENT);
    for (kmHandle h : {keeping.kept, dropping.kept, zone, body, world}) kmRelease(h);
}

TEST(KinemoCTest, RecordHooksReadEachRecordAfterTheStep) {
    const ChainOnLine scene = MakeChainOnLine();
    kmWorld world = scene.world;
    kmAdvBody body = scene.body;
    kmZone zone = scene.zone;

    // Its answer is ignored: the records stay, and the step has no code of ours to wait for.
    HookLog log{0, 0};
    EXPECT_EQ(kmAddRecordHook(&LogEvent, &log, 0), 0);
    kmWorldUpdate();
    // The hook runs after the step, so it gives no reason to fall back.
    EXPECT_STREQ(kmWorldStepFallback(), "");
    EXPECT_EQ(log.seen, 3) << "each mass on the line once";
    EXPECT_EQ(kmWorldGetEvents(nullptr, 0), 3);
    ASSERT_NE(log.kept, nullptr);
    kmColEvent first = kmColEventPeek();
    // The two handles are different, but both stand for one event object, and that is what the
    // identity compares.
    EXPECT_EQ(kmIdentity(first), kmIdentity(log.kept)) << "the hook saw the queue's own event";
    kmRelease(first);

    EXPECT_EQ(kmRemoveRecordHook(&LogEvent, &log), 1);
    EXPECT_EQ(kmRemoveRecordHook(&LogEvent, &log), 0);
    // Another step after the removal must leave the count at 3.
    kmWorldUpdate();
    EXPECT_EQ(log.seen, 3);
    EXPECT_EQ(kmAddRecordHook(nullptr, nullptr, 0), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_NULL_ARGUMENT);
    for (kmHandle h : {log.kept, zone, body, world}) kmRelease(h);
}

// The identities of a list's entries, releasing the list and every handle read from it.
std::vector<uint64_t> Identities(kmList list) {
    std::vector<uint64_t> ids;
    // A null list counts as empty, so the result is then an empty vector and not a crash.
    for (int32_t i = 0; i < kmListCount(list); ++i) {
        kmHandle entry = kmListGet(list, i);
        // An identity is a plain number that needs no release and can still be compared after the
        // handle has gone, as long as the object lives.
        ids.push_back(kmIdentity(entry));
        kmRelease(entry);
    }
    kmRelease(list);
    return ids;
}

TEST(KinemoCTest, TheWorldListsItsActiveObjects) {
    kmWorld world = kmPhysicsCreate(800, 600, 0.1f, 0, 2);
    kmAdvBody body = kmAdvBodyCreate();
    for (int i = 0; i < 3; ++i) kmAdvBodyMassAdd(body, 100.0f + 12 * i, 100, 1, 5, 0, 1);
    kmAdvBodyConAddAll(body);
    kmAdvBodyActivate(body);
    kmMass loose = kmMassCreate(300, 100, 1, 5, 0, 1);  // active only once a constraint holds it
    const float xy[] = {0, 200, 400, 200};
    kmZone zone = kmZoneCreate(xy, 4, 0, 0.5f, 2, 1);

    std::vector<uint64_t> masses = Identities(kmWorldGetMasses());
    EXPECT_EQ(masses.size(), 3u);
    // The loose mass exists in the same world but is not active, so it must not be listed.
    EXPECT_EQ(std::find(masses.begin(), masses.end(), kmIdentity(loose)), masses.end());
    kmMass first = kmAdvBodyMassGet(body, 0);
    EXPECT_EQ(masses.front(), kmIdentity(first)) << "in the order of activation";
    // Three masses make the pairs 0-1, 0-2 and 1-2.
    EXPECT_EQ(Identities(kmWorldGetConstraints()).size(), 3u);
    EXPECT_EQ(Identities(kmWorldGetZones()), std::vector<uint64_t>{kmIdentity(zone)});
    EXPECT_EQ(Identities(kmWorldGetBodies()), std::vector<uint64_t>{kmIdentity(body)});

    // The objects leave the world's lists but live on, since their handles are still held.
    kmAdvBodyDeActivate(body);
    kmZoneDeActivate(zone);
    EXPECT_EQ(Identities(kmWorldGetMasses()), std::vector<uint64_t>{});
    kmList none = kmWorldGetZones();
    EXPECT_NE(none, nullptr) << "an empty list, not none";
    EXPECT_EQ(kmListCount(none), 0);
    for (kmHandle h : {none, zone, first, loose, body, world}) kmRelease(h);
}

// The reason must not be null, even when there is none to give. If it is, the check fails and the
// returned text is not empty, so a comparison with "" fails as well.
std::string StepFallback() {
    const char* reason = kmWorldStepFallback();
    EXPECT_NE(reason, nullptr);
    return reason ? reason : "(null)";
}

TEST(KinemoCTest, TheStepModeIsAWorldSettingThatClampsItsThreads) {
    // Later tests and this one share the library's current world, so any that is left is removed
    // first.
    kmWorldFree();
    EXPECT_EQ(kmWorldUseReorderedStep(1), 0);
    EXPECT_EQ(kmWorldSetThreadCount(8), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_OK) << "no world is not misuse, as for the table's world functions";
    EXPECT_EQ(kmWorldGetThreadCount(), 1) << "without a world";
    EXPECT_EQ(StepFallback(), "");

    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 2);
    EXPECT_EQ(kmWorldGetThreadCount(), 1) << "after create";
    const struct {
        int32_t given, kept;
    } cases[] = {{2, 2}, {0, 1}, {-3, 1}, {INT32_MIN, 1}, {64, 64}, {1000, 64}, {INT32_MAX, 64}, {1, 1}};
    // Counts are held between 1 and 64: 0 and negative values become 1, 1000 becomes 64.
    for (const auto& c : cases) {
        EXPECT_EQ(kmWorldSetThreadCount(c.given), 0);
        EXPECT_EQ(kmWorldGetThreadCount(), c.kept) << "given " << c.given;
    }
    // A value other than the default, so that the next world would show it if settings were
    // carried over.
    kmWorldSetThreadCount(5);
    kmRelease(world);
    world = kmWorldCreate(800, 600, 0.1f, 0, 2);
    EXPECT_EQ(kmWorldGetThreadCount(), 1) << "a new world starts from the default";
    kmRelease(world);
    kmWorldFree();
}

TEST(KinemoCTest, AStepThatKeepsItsOrderSaysWhy) {
    // The two masses stand 12 apart with radius 5 and there is no zone, so nothing touches. It is
    // enough that a hook is registered for the step to fall back; it need not be called.
    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 2);
    kmMass ball = kmMassCreate(100, 100, 1, 5, 0, 1);
    kmBody holder = kmBodyCreate();
    kmMass other = kmMassCreate(112, 100, 1, 5, 0, 1);
    kmConstraint link = kmConstraintCreate(ball, other, 0, 1);
    kmConstraintAssign(link, holder);
    // Any hook at all keeps the step in order, since it runs in the middle of the contacts.
    const kmCollisionHook keepAll = [](kmColEvent, void*) -> int32_t { return 1; };
    kmAddCollisionHook(keepAll, nullptr, 0);

    kmWorldUpdate();
    EXPECT_EQ(StepFallback(), "") << "reordering is off after create";
    kmWorldUseReorderedStep(1);
    kmWorldUpdate();
    EXPECT_NE(StepFallback().find("collision hook"), std::string::npos) << StepFallback();
    kmWorldUseReorderedStep(0);
    kmWorldUpdate();
    EXPECT_EQ(StepFallback(), "") << "not allowed, so nothing fell back";
    kmWorldUseReorderedStep(1);
    // This step falls back because of the hook. The next one, without it, must clear the reason,
    // which shows that the text speaks of the last step.
    kmWorldUpdate();
    kmRemoveCollisionHook(keepAll, nullptr);
    kmWorldUpdate();
    EXPECT_EQ(StepFallback(), "") << "without the hook nothing keeps the step from reordering";

    kmAddCollisionHook(keepAll, nullptr, 0);
    kmWorldUpdate();
    ASSERT_NE(StepFallback(), "");
    kmRelease(world);
    world = kmWorldCreate(800, 600, 0.1f, 0, 2);
    EXPECT_EQ(StepFallback(), "") << "a new world has taken no step";
    kmWorldUseReorderedStep(1);
    // The hook was registered before this world was made and still makes it fall back, so hooks
    // are not tied to a world.
    kmWorldUpdate();
    ASSERT_NE(StepFallback(), "");
    kmWorldFree();
    EXPECT_EQ(StepFallback(), "") << "without a world";
    // Left registered, the hook would make the steps of later tests fall back.
    kmRemoveCollisionHook(keepAll, nullptr);
    for (kmHandle h : {link, other, holder, ball, world}) kmRelease(h);
}

// A chain dropped onto a line, stepped with the given mode; the masses' positions after the steps.
std::vector<float> ChainAfterSteps(int32_t reordered, int32_t threads, int steps) {
    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 4);
    kmWorldUseReorderedStep(reordered);
    kmWorldSetThreadCount(threads);
    kmAdvBody chain = kmAdvBodyCreate();
    // Twelve masses in a row from x 100 to 232, all at y 150, well above the line.
    for (int i = 0; i < 12; ++i) kmAdvBodyMassAdd(chain, 100.0f + 12 * i, 150, 1, 5, 0.3f, 1);
    for (int i = 1; i < 12; ++i) kmAdvBodyConAdd(chain, i - 1, i, 0, 1);
    kmAdvBodyActivate(chain);
    // The line slopes from y 200 to 260. Under the chain it lies at about 215 on the left and 235
    // on the right.
    const float xy[] = {0, 200, 400, 260};
    kmZone line = kmZoneCreate(xy, 4, 0, 0.4f, 2, 1);
    for (int step = 0; step < steps; ++step) kmWorldUpdate();
    // An empty reason proves that the requested mode was really used. Without this check a step
    // that fell back would also give equal results for all thread counts.
    EXPECT_EQ(StepFallback(), "");
    // Two floats for each of the 12 masses.
    std::vector<float> xy2(24);
    EXPECT_EQ(kmAdvBodyGetPositions(chain, xy2.data(), nullptr, 12), 12);
    for (kmHandle h : {line, chain, world}) kmRelease(h);
    // Frees the world too, so that the next run starts with nothing left over.
    kmWorldFree();
    return xy2;
}

TEST(KinemoCTest, AReorderedStepOnTwoThreadsMovesTheMasses) {
    const std::vector<float> onTwo = ChainAfterSteps(1, 2, 60);
    for (int i = 0; i < 12; ++i) {
        // The chain starts at y 150, so 160 means it fell by at least 10. The line goes no lower
        // than 260, so a mass past 270 has gone through it.
        EXPECT_GT(onTwo[2 * i + 1], 160.0f) << "mass " << i << " fell";
        EXPECT_LT(onTwo[2 * i + 1], 270.0f) << "mass " << i << " is held by the line";
    }
    // Reordered results depend on no thread count.
    for (int32_t threads : {1, 3}) {
        const std::vector<float> other = ChainAfterSteps(1, threads, 60);
        // Compares bits and not values within a tolerance, so a difference in the last place
        // counts as a failure.
        EXPECT_EQ(std::memcmp(other.data(), onTwo.data(), onTwo.size() * sizeof(float)), 0) << threads << " threads";
    }
}

TEST(KinemoCTest, UserDataGoesWithTheObjectNotTheHandle) {
    // The number of live handles before the test; it must be the same at the end, which shows that
    // none was left behind.
    const int32_t live = kmHandleCount();
    int tag = 0, other = 0;
    kmMass mass = kmMassCreate(1, 2, 1, 1, 0, 1);
    EXPECT_EQ(kmGetUserData(mass), nullptr);
    EXPECT_EQ(kmSetUserData(mass, &tag), 0);
    kmMass again = kmRetain(mass);
    EXPECT_EQ(kmGetUserData(again), &tag) << "every handle of the object sees it";
    // Written through one handle and read through the other, which shows that there is one value
    // for the object.
    kmSetUserData(again, &other);
    EXPECT_EQ(kmGetUserData(mass), &other);
    kmSetUserData(mass, nullptr);
    EXPECT_EQ(kmGetUserData(again), nullptr);
    // Data is set again before the last release, so the object dies with an entry that has to go
    // with it.
    kmSetUserData(mass, &tag);
    kmRelease(mass);
    kmRelease(again);

    // Objects that die take their data with them: new objects (which may reuse the memory) start
    // with none, and many short-lived objects do not pile up entries.
    for (int round = 0; round < 1000; ++round) {
        kmBody fresh = kmBodyCreate();
        EXPECT_EQ(kmGetUserData(fresh), nullptr);
        // Sets data just before the object dies. If the entry stayed behind, a later body at the
        // same address would not start with null.
        kmSetUserData(fresh, &tag);
        kmRelease(fresh);
    }
    EXPECT_EQ(kmSetUserData(nullptr, &tag), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_MISSING_HANDLE);
    EXPECT_EQ(kmGetUserData(nullptr), nullptr);
    EXPECT_EQ(kmHandleCount(), live);
}

TEST(KinemoCTest, AReleasedHandleStaysInvalidWhenItsSlotIsUsedAgain) {
    const int32_t live = kmHandleCount();
    // The slot of the first handle may be used again for the second, but the two handle values
    // must differ, so the old one can be told apart.
    kmMass first = kmMassCreate(1, 2, 1, 1, 0, 1);
    kmRelease(first);
    kmMass second = kmMassCreate(3, 4, 1, 1, 0, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(kmMassGetX(first), 0);
    EXPECT_NE(kmLastError(), nullptr);
    EXPECT_EQ(kmMassGetX(second), 3);
    // A second release of the same handle is refused with a message and must not touch the mass
    // that came after it.
    kmRelease(first);
    EXPECT_NE(LastError().find("released"), std::string::npos);
    EXPECT_EQ(kmMassGetX(second), 3) << "releasing a stale handle released nothing";
    // Null is no error for kmRelease, unlike a stale handle.
    EXPECT_EQ(kmRelease(nullptr), 0);
    EXPECT_EQ(kmLastError(), nullptr);
    kmRelease(second);
    EXPECT_EQ(kmHandleCount(), live);
}

TEST(KinemoCTest, HandlesKeepTheirObjectsAlive) {
    kmMass a = kmMassCreate(5, 6, 1, 1, 0, 1);
    kmMass b = kmMassCreate(15, 6, 1, 1, 0, 1);
    kmConstraint c = kmConstraintCreate(a, b, 0, 1);
    // From here the constraint alone holds the masses. Reading one back gives a new handle, and x
    // is still 5.
    kmRelease(a);
    kmRelease(b);
    kmMass again = kmConstraintGetMass1(c);
    EXPECT_EQ(kmMassGetX(again), 5);
    kmMass copy = kmRetain(again);
    // Compares the objects and not the handle values, which differ here.
    EXPECT_TRUE(kmSame(again, copy));
    EXPECT_EQ(kmIdentity(again), kmIdentity(copy));
    kmMass other = kmConstraintGetMass2(c);
    EXPECT_FALSE(kmSame(again, other));
    for (kmHandle h : {again, copy, other, c}) kmRelease(h);
}

TEST(KinemoCTest, StringsArraysAndOutputs) {
    kmMass m = kmMassCreate(7, 8, 1, 1, 0, 1);
    const char* name = kmMassGetName(m);
    EXPECT_STREQ(name, "Mass");
    // A null name is refused and the old name stays.
    EXPECT_EQ(kmMassSetName(m, nullptr), 0);
    EXPECT_NE(kmLastError(), nullptr);
    EXPECT_STREQ(kmMassGetName(m), "Mass");
    kmMassSetName(m, "Sled");
    EXPECT_STREQ(kmMassGetName(m), "Sled");

    float x = -1, y = -1;
    kmMassGetPosition(m, &x, nullptr);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(kmLastError(), nullptr) << "an output not wanted is no misuse";
    kmAdvBody body = kmAdvBodyCreate();
    // The body has no masses, so index 3 names nothing and neither output is written: x is still 7
    // from the call before.
    kmAdvBodyMassGetPosition(body, 3, &x, &y);
    EXPECT_EQ(x, 7) << "an output the operation leaves alone keeps the caller's value";

    const float xy[] = {0, 0, 10, 0, 10, 10};
    EXPECT_EQ(kmZoneCreate(nullptr, 6, 1, 0, 1, 1), nullptr);
    EXPECT_NE(kmLastError(), nullptr);
    EXPECT_EQ(kmZoneCreate(xy, -2, 1, 0, 1, 1), nullptr);
    EXPECT_NE(kmLastError(), nullptr);
    kmZone zone = kmZoneCreate(xy, 6, 1, 0, 1, 1);
    ASSERT_NE(zone, nullptr);
    // The zone is moved by 100, yet area[2] is still 10 below, so the area is given in the zone's
    // own coordinates.
    kmZonePosition(zone, 100, 0);
    float area[4] = {-1, -1, -1, -1};
    // Null with capacity 0 asks for the length: three points are 6 floats.
    EXPECT_EQ(kmZoneGetArea(zone, nullptr, 0), 6);
    // Capacity 3 lets three floats through and the answer is still 6. The fourth place keeps its
    // -1.
    EXPECT_EQ(kmZoneGetArea(zone, area, 3), 6);
    EXPECT_EQ(area[2], 10);
    EXPECT_EQ(area[3], -1) << "nothing past the capacity";
    for (kmHandle h : {m, body, zone}) kmRelease(h);
}

TEST(KinemoCTest, QueriesReturnListsOfEvents) {
    kmWorld world = kmPhysicsCreate(800, 600, 0.5f, 0, 2);
    kmAdvBody body = kmAdvBodyCreate();
    kmAdvBodyMassAdd(body, 100, 195, 1, 4, 0, 1);
    kmAdvBodyMassAdd(body, 120, 195, 1, 4, 0, 1);
    kmAdvBodyConAdd(body, 0, 1, 0, 1);
    kmAdvBodyActivate(body);
    const float xy[] = {0, 200, 400, 200};
    kmZone zone = kmZoneCreate(xy, 4, 0, 0.5f, 2, 1);
    // A query that finds nothing gives null instead of an empty list, and kmListCount takes null
    // as 0 without an error, so the result can be counted directly.
    EXPECT_EQ(kmAdvBodyCollideZone(body, zone), nullptr) << "no step yet, nothing found";
    EXPECT_EQ(kmListCount(nullptr), 0);
    EXPECT_EQ(kmLastError(), nullptr);
    // The masses start 1 above contact, at 195 + 4 against the line at 200, and need a few steps
    // to fall onto it.
    for (int i = 0; i < 5; ++i) kmPhysicsUpdate();

    kmList events = kmAdvBodyCollideZone(body, zone);
    ASSERT_EQ(kmListCount(events), 2);
    kmColEvent first = kmListGet(events, 0);
    EXPECT_EQ(kmColEventGetID(first), 2);
    kmZone partner = kmColEventGetZone(first);
    EXPECT_TRUE(kmSame(partner, zone));
    EXPECT_EQ(kmListGet(events, 2), nullptr);
    EXPECT_EQ(LastError(), "kmListGet: argument i is outside the list (2 entries)");
    // A handle that is no list also counts 0, but unlike null it leaves an error.
    EXPECT_EQ(kmListCount(zone), 0);
    EXPECT_NE(kmLastError(), nullptr);
    for (kmHandle h : {events, first, partner, zone, body, world}) kmRelease(h);
}

// Two linked masses just above a flat line (kLine, which the test makes), in a world of their
// own; they reach the line in the first step.
struct PairOverLine {
    // The tests pass this array to kmZoneCreate together with the count 4.
    static constexpr float kLine[] = {0, 200, 400, 200};
    kmWorld world = kmPhysicsCreate(800, 600, 0.5f, 0, 2);
    kmMass a = kmMassCreate(100, 196, 1, 5, 0, 1);
    kmMass b = kmMassCreate(110, 196, 1, 5, 0, 1);
    kmBody body = kmBodyCreate();
    kmConstraint c = kmConstraintCreate(a, b, 0, 1);

    // Assigning the constraint to a body switches it on, and its masses with it. Without that the
    // masses would take no part in the step.
    PairOverLine() { kmConstraintAssign(c, body); }
    ~PairOverLine() {
        for (kmHandle h : {c, body, b, a, world}) kmRelease(h);
    }
};

struct ResponseLog {
    int calls = 0;
    bool zoneMatched = true;
    // The zone the response expects. The test sets it before each step, because the log is shared
    // by the whole file.
    kmZone zone = nullptr;
} responseLog;

// The zone comes as a lent handle, so it is compared with kmSame and not by value. zoneMatched
// stays false once a call has brought another zone.
int32_t CountingResponse(kmZone zone, kmMass mass, float normalX, float normalY, float depth, void* context) {
    EXPECT_EQ(context, &responseLog);
    ++responseLog.calls;
    responseLog.zoneMatched = responseLog.zoneMatched && kmSame(zone, responseLog.zone);
    // Push the mass out twice as far as asked, through the interface it was called from.
    kmMassTranslate(mass, normalX * depth * 2, normalY * depth * 2);
    return 0;
}

TEST(KinemoCTest, ACResponseRunsWithLentHandles) {
    PairOverLine pair;
    kmMass a = pair.a;
    const float* xy = PairOverLine::kLine;
    kmZone zone = kmZoneCreate(xy, 4, 0, 0, 2, 1);
    responseLog = {0, true, zone};
    EXPECT_EQ(kmZoneOverrideCollision(zone, &CountingResponse, &responseLog), 0);
    // Copied after the response was set, so that the copy has it too. It is switched off at once,
    // or both zones would act on the masses in the next step.
    kmZone copy = kmZoneCopy(zone);
    kmZoneDeActivate(copy);

    // Counted after all the objects have been made, so that a difference after the step can come
    // from nothing but the calls of the response.
    const int32_t live = kmHandleCount();
    kmPhysicsUpdate();
    EXPECT_GT(responseLog.calls, 0);
    EXPECT_TRUE(responseLog.zoneMatched);
    EXPECT_EQ(kmHandleCount(), live) << "the lent handles are released after each call";
    EXPECT_EQ(kmLastError(), nullptr);
    // The standard response would leave the mass resting at 200 - 5 = 195. Pushed twice as far, it
    // ends above that, which is a smaller y.
    EXPECT_LT(kmMassGetY(a), 195.0f) << "the mass went out twice as far as the standard response takes it";

    // The copy carries the response over; none restores the standard one.
    responseLog = {0, true, copy};
    kmZoneDeActivate(zone);
    kmZoneActivate(copy);
    // Puts the mass back 2 deep in the line, so that the next step is sure to find a contact.
    kmMassPosition(a, 100, 197);
    kmPhysicsUpdate();
    EXPECT_GT(responseLog.calls, 0);
    EXPECT_TRUE(responseLog.zoneMatched);
    kmZoneOverrideCollision(copy, nullptr, nullptr);
    // The counter is reset after the response has been taken away, so one call in the next step is
    // enough to fail.
    responseLog.calls = 0;
    kmPhysicsUpdate();
    EXPECT_EQ(responseLog.calls, 0);
    for (kmHandle h : {copy, zone}) kmRelease(h);
}

// Counts the calls of the response in the int its context points to.
int32_t CountInContext(kmZone, kmMass, float, float, float, void* context) {
    // Keeps its count in the caller's int, so many zones can share this one function and still be
    // told apart.
    ++*static_cast<int*>(context);
    return 0;
}

TEST(KinemoCTest, ResponsesTakeAContextAndGiveTheirPlacesBack) {
    PairOverLine pair;
    kmMass a = pair.a;
    const float* xy = PairOverLine::kLine;

    // Thousands of zones, each with a context of its own, made and freed one after the other, as a
    // binding that makes a closure per zone does: the places of freed ones are used again.
    std::vector<int> calls(3000, 0);
    for (size_t i = 0; i < calls.size(); ++i) {
        kmZone zone = kmZoneCreate(xy, 4, 0, 0, 2, 1);
        ASSERT_EQ(kmZoneOverrideCollision(zone, &CountInContext, &calls[i]), 0);
        ASSERT_EQ(kmLastErrorCode(), KM_OK) << "zone " << i << ": " << LastError();
        // The count of the zone before, which is freed by now. It must not rise during this step,
        // or an old context would still be in use.
        const int before = i > 0 ? calls[i - 1] : 0;
        kmMassPosition(a, 100, 197);
        kmPhysicsUpdate();
        // Takes the zone out of the world; the release then gives up the last handle. Both are
        // needed before its place can be used again, because a zone that is still held keeps its
        // pair.
        kmZoneFree(zone);
        kmRelease(zone);
        ASSERT_GT(calls[i], 0) << "zone " << i << " called its own context";
        ASSERT_EQ(i > 0 ? calls[i - 1] : 0, before) << "and no other";
    }

    // Zones alive at once each hold their pair, up to the limit; a zone that is only held by a
    // handle keeps its pair too, since it may be activated again.
    std::vector<kmZone> zones;
    int sink = 0;
    // Stops at the first refusal, so the last zone in the vector is the one that got no place.
    // That is why up to 1025 zones fit a limit of 1024 pairs.
    for (size_t i = 0; i < calls.size(); ++i) {
        zones.push_back(kmZoneCreate(xy, 4, 0, 0, 2, 1));
        kmZoneDeActivate(zones.back());
        kmZoneOverrideCollision(zones.back(), &CountInContext, &calls[i]);
        if (kmLastErrorCode() != KM_OK) break;
    }
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_LIMIT);
    EXPECT_GE(zones.size(), 1000u) << "about 1024 pairs at once";
    EXPECT_LE(zones.size(), 1025u);
    // This zone held no pair, so letting it go frees no place and the next new pair is still
    // refused.
    kmRelease(zones.back());
    zones.pop_back();
    kmZone extra = kmZoneCreate(xy, 4, 0, 0, 2, 1);
    kmZoneOverrideCollision(extra, &CountInContext, &sink);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_LIMIT);
    // The pair of this function and calls[7] already has a place, held by one of the zones, so no
    // new one is needed.
    kmZoneOverrideCollision(extra, &CountInContext, &calls[7]);
    EXPECT_EQ(kmLastErrorCode(), KM_OK) << "a pair in use is shared";
    // The last zone with a place of its own goes, which makes room for exactly one new pair.
    kmRelease(zones.back());
    zones.pop_back();
    kmZoneOverrideCollision(extra, &CountInContext, &sink);
    EXPECT_EQ(kmLastErrorCode(), KM_OK) << "a released zone gave its place back";
    EXPECT_TRUE(kmZoneResponseInUse(&CountInContext, &calls[3]));
    for (kmZone zone : zones) kmRelease(zone);
    EXPECT_FALSE(kmZoneResponseInUse(&CountInContext, &calls[3])) << "its zones are gone";
    EXPECT_TRUE(kmZoneResponseInUse(&CountInContext, &sink)) << "extra is in the world";
    kmRelease(extra);
}

TEST(KinemoCTest, TheTableReadsBack) {
    // The interface's first 302 functions, then the world's queries.
    ASSERT_EQ(kmFunctionCount(), 306);
    // A signature is the name, the return code and then each argument as code:name, in the order
    // of the call.
    EXPECT_STREQ(kmFunctionSignature(0),
                 "kmPhysicsCreate World Float:width Float:height Float:gravityY Float:gravityX Int:iterations");
    EXPECT_STREQ(kmFunctionSignature(301), "kmWorldSetGridSize Int Int:n");
    EXPECT_STREQ(kmFunctionSignature(305), "kmPhysicsRayCastAll Int Float:x1 Float:y1 Float:x2 Float:y2 Int:group "
                                           "RayHitsOut:hits");
    // Indexes run from 0 to 305, so 306 is the first one outside.
    EXPECT_EQ(kmFunctionSignature(306), nullptr);
    EXPECT_NE(kmLastError(), nullptr);
}

// A hash of the positions of the masses of the world's list, in slot order.
uint64_t WorldPositionHash() {
    // Works on the bits of each coordinate, so two worlds that differ in the last place of one
    // float get different hashes. The order of the list counts as well.
    uint64_t h = 1469598103934665603ull;
    kmList masses = kmWorldGetMasses();
    for (int32_t k = 0; k < kmListCount(masses); ++k) {
        kmMass m = kmListGet(masses, k);
        float xy[2];
        kmMassGetPosition(m, &xy[0], &xy[1]);
        for (const float v : xy) {
            uint32_t bits;
            // Copies the float's bits into an integer; reading it through a cast pointer would
            // break the aliasing rules.
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        kmRelease(m);
    }
    kmRelease(masses);
    return h;
}

// Keeps a hash after each step and not just at the end, so runs that part and meet again do not
// pass as equal, and the index shows where they part.
std::vector<uint64_t> RunSteps(int n) {
    std::vector<uint64_t> hashes;
    for (int k = 0; k < n; ++k) {
        kmWorldUpdate();
        hashes.push_back(WorldPositionHash());
    }
    return hashes;
}

TEST(KinemoCTest, SnapshotsRestoreTheSameBitsFromMemoryFilesAndBytes) {
    kmWorld world = kmWorldCreate(400, 400, 0.1f, 0, 3);
    kmWorldUseShiftedGrid(1);
    kmWorldSetGridSize(32);
    kmAdvBody body = kmAdvBodyCreate();
    // Two rows of 20: mass 25 is number 5 of the second row, at x 30 + 40 = 70 and y 259.
    for (int i = 0; i < 40; ++i) kmAdvBodyMassAdd(body, 30.0f + 8 * static_cast<float>(i % 20), 250.0f + 9 * static_cast<float>(i / 20), 1, 3, 0.2f, -1);
    for (int i = 0; i + 1 < 40; ++i)
        if (i != 19) kmAdvBodyConAdd(body, i, i + 1, 0, 1);  // two chains
    kmAdvBodyActivate(body);
    const float xy[] = {0, 300, 400, 360};
    kmZone line = kmZoneCreate(xy, 4, 0, 0.3f, -1, 4);
    // Lets the chains fall and settle first, so that the snapshot is taken with contacts and
    // pending events in it.
    RunSteps(40);

    kmSnapshot snapshot = kmWorldSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(kmSnapshotMassCount(snapshot), 40);
    ASSERT_GT(kmWorldGetEvents(nullptr, 0), 0) << "events are pending";
    // The reference run. Each restore below goes back to the same moment and must repeat these 500
    // hashes bit by bit.
    const std::vector<uint64_t> first = RunSteps(500);
    ASSERT_EQ(kmWorldRestore(snapshot), 0) << kmWorldRestoreRefusal(snapshot);
    // The events that were pending when the snapshot was taken have to come back with it.
    EXPECT_GT(kmWorldGetEvents(nullptr, 0), 0);
    EXPECT_EQ(RunSteps(500), first);

    // Through bytes, and through a file.
    const int32_t size = kmSnapshotToBytes(snapshot, nullptr, 0);
    ASSERT_GT(size, 40 * 16);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    EXPECT_EQ(kmSnapshotToBytes(snapshot, bytes.data(), size), size);
    kmSnapshot fromBytes = kmSnapshotFromBytes(bytes.data(), size);
    ASSERT_NE(fromBytes, nullptr);
    ASSERT_EQ(kmWorldRestore(fromBytes), 0);
    EXPECT_EQ(RunSteps(500), first);
    // An array and not a pointer to a literal, because mkdtemp writes the real name over the X
    // characters.
    char folder[] = "/tmp/kinemo_c_snapshot_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/run";
    // The extension .kms is added on saving, so the load and the removal below have to name it.
    ASSERT_EQ(kmSnapshotSave(snapshot, path.c_str()), 0);
    kmSnapshot fromFile = kmSnapshotLoad((path + ".kms").c_str());
    ASSERT_NE(fromFile, nullptr);
    ASSERT_EQ(kmWorldRestore(fromFile), 0);
    EXPECT_EQ(RunSteps(500), first);
    // The file goes first, since rmdir removes only empty folders.
    std::remove((path + ".kms").c_str());
    rmdir(folder);

    // Refusals: another structure, bad bytes, misuse.
    kmMass extra = kmMassCreate(5, 5, 1, 1, 0, -1);
    kmAdvBodyMassAdd(body, 5, 5, 1, 1, 0, -1);
    // Mass 40 is the one just added. With it and the new link, the world no longer has the
    // structure that the snapshot describes.
    kmAdvBodyConAdd(body, 0, 40, 0, 1);
    kmAdvBodyDeActivate(body);
    kmAdvBodyActivate(body);  // now with the new mass and constraint
    const uint64_t before = WorldPositionHash();
    // A refusal is -1, with a reason to read. The hash compared below shows that the world was not
    // half restored.
    EXPECT_EQ(kmWorldRestore(snapshot), -1);
    EXPECT_NE(std::string(kmWorldRestoreRefusal(snapshot)), "");
    EXPECT_EQ(WorldPositionHash(), before);
    // Changes a byte near the start of the copy; the snapshot already made from these bytes is
    // used no more except to be released.
    bytes[9] ^= 0x55;
    EXPECT_EQ(kmSnapshotFromBytes(bytes.data(), size), nullptr);
    EXPECT_EQ(kmSnapshotFromBytes(nullptr, 4), nullptr);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_NULL_ARGUMENT);
    // Misuse returns 0 just as success does, so a caller has to look at the error code as well. A
    // refusal is different and gives -1.
    EXPECT_EQ(kmWorldRestore(nullptr), 0);  // misuse: the neutral answer and an error
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_MISSING_HANDLE);
    EXPECT_EQ(kmWorldRestore(line), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_WRONG_CLASS);
    EXPECT_EQ(kmSnapshotLoad("/nonexistent/none.kms"), nullptr);
    for (kmHandle h : {snapshot, fromBytes, fromFile, extra, line, body, world}) kmRelease(h);
    kmWorldFree();
}

}  // namespace
