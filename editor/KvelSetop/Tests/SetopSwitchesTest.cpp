/*
 * Checks the tree of debug switches: each accessor must give a switch with the expected short
 * name, description and parent, and give the same object on later calls.
 */
#include <gtest/gtest.h>

#include "SetopSwitches.h"

namespace {

using namespace KvelSetop;

// Only the event queue and the three logging switches hang below Recombine. RecombineTrace,
// despite its name, is its sibling directly below KvelSetop.
TEST(SetopSwitchesTest, BranchBelowTheRoot) {
    struct Case {
        KvelSys::DebugSwitch& trace;
        const char* name;
        const char* description;
        KvelSys::DebugSwitch* parent;
    } const cases[] = {
        {KvelSetopSwitch(), "KvelSetop", "KvelSetop", &KvelSys::GetRootSwitch()},
        {BoxClipSwitch(), "BoxClip", "BoxClip", &KvelSetopSwitch()},
        {RecombineSwitch(), "Recombine", "Recombine", &KvelSetopSwitch()},
        {RecombineTraceSwitch(), "RecombineTrace", "RecombineTrace", &KvelSetopSwitch()},
        {EventQueueSwitch(), "EventQueue", "EventQueue", &RecombineSwitch()},
        {RecLogSwitch(), "RecLog", "Get a logging of all recombine actions", &RecombineSwitch()},
        {PatLogSwitch(), "PatLog", "Log the output path before the post-processing", &RecombineSwitch()},
        {DumpInputSwitch(), "DumpInput", "Log the input paths for the recombine operation", &RecombineSwitch()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.trace.GetShortName(), c.name);
        EXPECT_EQ(c.trace.GetDescription(), c.description);
        // Parents are compared by address, so a different switch with the same name would not
        // pass.
        EXPECT_EQ(c.trace.GetParent(), c.parent) << c.name;
    }
    // Later calls give the same switch.
    EXPECT_EQ(&RecLogSwitch(), &RecLogSwitch());
    EXPECT_EQ(KvelSys::GetRootSwitch().GetShortName(), "Root");
}

}  // namespace
