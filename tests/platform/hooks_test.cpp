/*
 * Exercises the hook registry by registering small probe functions and watching what a run does
 * with them. Record appends its context's name to the Trace passed as data, so the order of calls
 * can be read back from the trace, while Replace and Drop alter the data that flows to the next
 * hook. Each test allocates its own ids, so registrations left behind by one test do not reach
 * another. The last test uses hooks that edit the lists in the middle of a run, including a nested
 * run of a second list.
 */
#include "platform/hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kinemo {
namespace {

// A data object that records which hooks saw it.
struct Trace : TObject {
    std::vector<std::string> seen;
};

struct Tag : TObject {
    explicit Tag(std::string name) : name(std::move(name)) {}
    std::string name;
};

// Both casts give null for a null or differently typed object, so Record can run after Drop or on
// a Tag: it then notes nothing and passes the data on unchanged.
ObjectPtr Record(int, const ObjectPtr& data, const ObjectPtr& context) {
    auto trace = std::dynamic_pointer_cast<Trace>(data);
    auto tag = std::dynamic_pointer_cast<Tag>(context);
    if (trace && tag) trace->seen.push_back(tag->name);
    return data;
}

ObjectPtr Replace(int, const ObjectPtr&, const ObjectPtr& context) {
    return context;
}
ObjectPtr Drop(int, const ObjectPtr&, const ObjectPtr&) {
    return nullptr;
}

TEST(Hooks, HigherPriorityFirstAndEqualPrioritiesInOrderOfAdding) {
    const int id = AllocHookId();
    EXPECT_EQ(HasHooks(id), 0);
    AddHook(id, Record, std::make_shared<Tag>("low"), -5);
    AddHook(id, Record, std::make_shared<Tag>("a0"), 0);
    AddHook(id, Record, std::make_shared<Tag>("high"), 10);
    AddHook(id, Record, std::make_shared<Tag>("b0"), 0);
    AddHook(id, Record, std::make_shared<Tag>("c0"), 0);
    EXPECT_EQ(HasHooks(id), 1);
    auto trace = std::make_shared<Trace>();
    EXPECT_EQ(RunHooks(id, trace), trace);
    EXPECT_EQ(trace->seen, (std::vector<std::string>{"high", "a0", "b0", "c0", "low"}));
}

TEST(Hooks, EachResultIsTheNextHooksDataAndTheLastIsReturned) {
    const int id = AllocHookId();
    auto data = std::make_shared<Tag>("data");
    EXPECT_EQ(RunHooks(id, data), data);  // no hook: the data itself

    auto replacement = std::make_shared<Trace>();
    // Priority 2 runs before 1, so Record receives the Trace that Replace returned and not the Tag
    // given to RunHooks.
    AddHook(id, Replace, replacement, 2);
    AddHook(id, Record, std::make_shared<Tag>("after"), 1);
    EXPECT_EQ(RunHooks(id, data), replacement);
    EXPECT_EQ(replacement->seen, std::vector<std::string>{"after"});

    AddHook(id, Drop, nullptr, 3);               // runs first: everything after sees none
    EXPECT_EQ(RunHooks(id, data), replacement);  // Replace ignores its data
    // Priority 0 comes after Record at 1, so this null is the last result and becomes the result
    // of the run.
    AddHook(id, Drop, nullptr, 0);
    EXPECT_EQ(RunHooks(id, data), nullptr);
}

TEST(Hooks, AnOfferGivesEveryHookTheSameDataWhateverTheyReturn) {
    const int id = AllocHookId();
    auto trace = std::make_shared<Trace>();
    OfferToHooks(id, trace);  // no hook: nothing happens
    AddHook(id, Drop, nullptr, 3);
    AddHook(id, Record, std::make_shared<Tag>("first"), 2);
    AddHook(id, Replace, std::make_shared<Tag>("other"), 1);
    AddHook(id, Record, std::make_shared<Tag>("last"), 0);
    // Drop returns null before "first" runs and Replace returns a Tag before "last" runs. In a
    // chained run neither Record would see the trace; here both do.
    OfferToHooks(id, trace);
    EXPECT_EQ(trace->seen, (std::vector<std::string>{"first", "last"}));
}

TEST(Hooks, IdsAreFreshAndIndependent) {
    const int a = AllocHookId();
    const int b = AllocHookId();
    EXPECT_NE(a, b);
    AddHook(a, Drop);
    auto data = std::make_shared<Trace>();
    EXPECT_EQ(RunHooks(b, data), data);
    EXPECT_EQ(HasHooks(b), 0);
}

TEST(Hooks, RemoveTakesEveryRegistrationOfTheFunction) {
    const int id = AllocHookId();
    AddHook(id, Drop, nullptr, 1);
    AddHook(id, Record, std::make_shared<Tag>("r"), 0);
    AddHook(id, Drop, nullptr, -1);
    // The result counts the registrations removed, whatever their priority; when none is left it
    // is 0.
    EXPECT_EQ(RemoveHook(id, Drop), 2);
    EXPECT_EQ(RemoveHook(id, Drop), 0);
    EXPECT_EQ(RemoveHook(AllocHookId(), Record), 0);
    auto trace = std::make_shared<Trace>();
    EXPECT_EQ(RunHooks(id, trace), trace);
    EXPECT_EQ(trace->seen, std::vector<std::string>{"r"});
    EXPECT_EQ(RemoveHook(id, Record), 1);
    EXPECT_EQ(HasHooks(id), 0);
}

// Hooks that change the registry while it runs, as the game's collision hook does when it calls
// back into the library.
int selfRemovingId = 0;
int selfRemovingCalls = 0;
ObjectPtr RemoveSelf(int id, const ObjectPtr& data, const ObjectPtr&) {
    ++selfRemovingCalls;
    // This removes both registrations made by the test, so the second one is gone before its turn
    // comes.
    RemoveHook(id, RemoveSelf);
    return data;
}
ObjectPtr AddAnother(int id, const ObjectPtr& data, const ObjectPtr&) {
    RemoveHook(id, AddAnother);
    AddHook(id, Record, std::make_shared<Tag>("added during run"), 100);
    auto trace = std::dynamic_pointer_cast<Trace>(data);
    if (trace) trace->seen.push_back("adder");
    // By now RemoveSelf has emptied that list, so the nested run hands the data straight back.
    return RunHooks(selfRemovingId, data);  // nested run of another list
}

TEST(Hooks, ChangesDuringARunTakeEffectSafely) {
    selfRemovingId = AllocHookId();
    AddHook(selfRemovingId, RemoveSelf);
    AddHook(selfRemovingId, RemoveSelf);
    auto trace = std::make_shared<Trace>();
    RunHooks(selfRemovingId, trace);
    EXPECT_EQ(selfRemovingCalls, 1);  // the second registration was removed by the first
    EXPECT_EQ(HasHooks(selfRemovingId), 0);

    const int id = AllocHookId();
    AddHook(id, AddAnother, nullptr, 0);
    AddHook(id, Record, std::make_shared<Tag>("second"), -1);
    RunHooks(id, trace);
    // The hook added at priority 100 is absent because this run had already started, and "second"
    // still gets its turn although the list changed under the run.
    EXPECT_EQ(trace->seen, (std::vector<std::string>{"adder", "second"}));
    trace->seen.clear();
    RunHooks(id, trace);  // the hook added during the run is there from the next run on
    EXPECT_EQ(trace->seen, (std::vector<std::string>{"added during run", "second"}));
}

}  // namespace
}  // namespace kinemo
