// A missing object where a flat function needs one: every function of the table that takes a
// required object is called with none for all of its objects, and must return the neutral result
// of its type, leave its out-parameters alone and change nothing in the scene.

#include <gtest/gtest.h>

#include <functional>

#include "physics/kinemo.h"
#include "tests/flat/flat_scene.h"

namespace kinemo::testing {
namespace {

float floatOut = -7.5f;
int32_t intOut = -75;
TQueryResult queryOut;
TRayHit hitOut;
std::vector<TRayHit> hitsOut;
std::string unusedPath;  // in the scene's folder: a call that wrongly went through shows as a file

// The argument of a call with nothing to work on: none for objects, plain values otherwise.
template <class Code>
decltype(auto) NoObject() {
    if constexpr (requires { typename Code::Class; }) {
        return std::shared_ptr<typename Code::Class>();
    } else if constexpr (std::is_same_v<Code, flat::FloatOut>) {
        return (floatOut);
    } else if constexpr (std::is_same_v<Code, flat::IntOut>) {
        return (intOut);
    } else if constexpr (std::is_same_v<Code, flat::Text> || std::is_same_v<Code, flat::Source> ||
                         std::is_same_v<Code, flat::ImageSource>) {
        return unusedPath;
    } else if constexpr (std::is_same_v<Code, flat::Floats>) {
        return std::vector<float>{0, 0, 10, 0};
    } else if constexpr (std::is_same_v<Code, flat::Response>) {
        return &TestResponse;
    } else if constexpr (std::is_same_v<Code, flat::QueryOut>) {
        return (queryOut);
    } else if constexpr (std::is_same_v<Code, flat::RayHitOut>) {
        return (hitOut);
    } else if constexpr (std::is_same_v<Code, flat::RayHitsOut>) {
        return (hitsOut);
    } else {
        return typename Code::Param{1};
    }
}

struct NeutralCase {
    const char* function;
    std::function<bool()> returnsNeutral;
};

#define KM_NO_OBJECT(code, name) NoObject<flat::code>()
#define KM_REQUIRED(code, name) || flat::code::kRequired
#define KM_FUNCTION(Name, Ret, Args, ...)                                                            \
    NeutralCase{#Name, (false KM_MAP(KM_REQUIRED, , KM_NOTHING, Args))                               \
                           ? std::function<bool()>([] {                                              \
                                 return Name(KM_MAP(KM_NO_OBJECT, , KM_COMMA, Args)) == flat::Ret::Result{}; \
                             })                                                                      \
                           : nullptr},
const NeutralCase kCases[] = {
#include "physics/flat/flat_table.h"
};
#undef KM_FUNCTION

TEST(FlatNeutralTest, MissingObjectsGiveTheNeutralResultAndChangeNothing) {
    Scene scene = BuildScene();
    unusedPath = scene.File("written");
    const std::string before = Snapshot(scene);
    int checked = 0;
    for (const NeutralCase& c : kCases) {
        if (!c.returnsNeutral) continue;
        SCOPED_TRACE(c.function);
        EXPECT_TRUE(c.returnsNeutral());
        EXPECT_EQ(floatOut, -7.5f);
        EXPECT_EQ(intOut, -75);
        EXPECT_EQ(Snapshot(scene), before);
        ++checked;
    }
    // All but the 49 class functions that take no object: the world's (its queries among them),
    // the queue's and the makers.
    EXPECT_EQ(checked, 306 - 49);
}

}  // namespace
}  // namespace kinemo::testing
