// Named, typed properties of document objects, their deep copies and the
// program-wide copy hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scriptable.h"

using KvelDoc::Scriptable;
using KvelSys::Core::uni16string;

namespace {

// The hooks stay registered for the whole program: they write only while a
// test gives them somewhere to write.
std::vector<std::string>* gCalls = nullptr;

Scriptable::CopyHook Logging(const char* name) {
    return [name](const Scriptable&, Scriptable&) {
        if (gCalls) gCalls->push_back(name);
    };
}

class ScriptableTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(ScriptableTest, ACopyOwnsItsOwnValues) {
    Scriptable guide;
    guide.SetBool(u"IsGuide", true);
    guide.Set<double>(u"Content::UserScaling", 2.5);
    guide.SetName(u"Guides");
    Scriptable copy(guide);
    EXPECT_TRUE(copy.GetBool(u"IsGuide"));
    EXPECT_EQ(copy.GetName(), u"Guides");
    copy.Get<bool>(u"IsGuide") = false;
    copy.Get<double>(u"Content::UserScaling") = 1.0;
    EXPECT_TRUE(guide.GetBool(u"IsGuide"));
    EXPECT_EQ(guide.Get<double>(u"Content::UserScaling"), 2.5);

    // An absent flag reads false and is stored so.
    Scriptable plain;
    EXPECT_FALSE(plain.Has(u"IsGuide"));
    EXPECT_FALSE(plain.GetBool(u"IsGuide"));
    EXPECT_TRUE(plain.Has<bool>(u"IsGuide"));
}

TEST_F(ScriptableTest, SetNameStoresOnlyADifferentName) {
    Scriptable object;
    EXPECT_EQ(object.GetName(), u"");
    object.SetName(u"Layer 1");
    object.SetName(u"Layer 1");
    EXPECT_EQ(object.GetName(), u"Layer 1");
    object.SetName(u"");
    EXPECT_EQ(object.GetName(), u"");
}

TEST_F(ScriptableTest, HooksRunInOrderFromTheCopyAfterTheirRegistration) {
    Scriptable source;
    Scriptable before(source);
    EXPECT_TRUE(calls.empty());
    Scriptable::RegisterCopyHook(Logging("A"));
    Scriptable::RegisterCopyHook(Logging("B"));
    Scriptable first(source);
    Scriptable second(first);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A", "B"}));

    calls.clear();
    Scriptable target;
    Scriptable::RunCopyHooks(source, target);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ScriptableTest, AHookThatRegistersHooksDuringACopy) {
    // Enough new hooks that the list must move while the copy's hooks run.
    bool registered = false;
    Scriptable::RegisterCopyHook([&registered](const Scriptable&, Scriptable&) {
        if (!gCalls || registered) return;
        registered = true;
        gCalls->push_back("registering");
        for (int index = 0; index < 64; ++index) Scriptable::RegisterCopyHook(Logging("new"));
    });
    // A hook after it, still to run in the same copy.
    Scriptable::RegisterCopyHook(Logging("after"));
    Scriptable source;
    calls.clear();
    Scriptable first(source);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "registering"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "new"), 0);
    EXPECT_EQ(calls.back(), "after");
    calls.clear();
    Scriptable second(source);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "new"), 64);
}

// Its own process: the empty hook stays registered.
TEST(ScriptableDeathTest, AnEmptyHookLeavesTheCopyConstructor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct Counted : Scriptable {
                Counted() = default;
                Counted(const Counted& other) : Scriptable(other) { ++made; }
                int made = 0;
            };
            static int copies = 0;
            Scriptable::RegisterCopyHook(Scriptable::CopyHook());
            Counted source;
            try {
                Counted copy(source);
                copies += 1 + copy.made;
            } catch (const boost::bad_function_call& error) {
                std::exit(copies == 0 && std::string(error.what()) == "call to empty boost::function" ? 0 : 2);
            }
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
