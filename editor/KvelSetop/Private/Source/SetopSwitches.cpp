/*
 * Builds a three-level tree of trace switches under the root switch. Each accessor keeps its
 * switch in a local static and calls its parent's accessor for the pointer, so asking for a leaf
 * first builds its ancestors. A namespace-scope object calls them all during static
 * initialisation.
 */
#include "SetopSwitches.h"

namespace KvelSetop {

KvelSys::DebugSwitch& KvelSetopSwitch() {
    static KvelSys::DebugSwitch trace("KvelSetop", "KvelSetop", &KvelSys::GetRootSwitch());
    return trace;
}

KvelSys::DebugSwitch& BoxClipSwitch() {
    // The parent's construction completes first, so at exit this switch is destroyed before the
    // parent it points to.
    static KvelSys::DebugSwitch trace("BoxClip", "BoxClip", &KvelSetopSwitch());
    return trace;
}

KvelSys::DebugSwitch& RecombineSwitch() {
    static KvelSys::DebugSwitch trace("Recombine", "Recombine", &KvelSetopSwitch());
    return trace;
}

KvelSys::DebugSwitch& RecombineTraceSwitch() {
    // Sits directly under the module switch, beside Recombine and not below it.
    static KvelSys::DebugSwitch trace("RecombineTrace", "RecombineTrace", &KvelSetopSwitch());
    return trace;
}

KvelSys::DebugSwitch& EventQueueSwitch() {
    static KvelSys::DebugSwitch trace("EventQueue", "EventQueue", &RecombineSwitch());
    return trace;
}

KvelSys::DebugSwitch& RecLogSwitch() {
    static KvelSys::DebugSwitch trace("RecLog", "Get a logging of all recombine actions", &RecombineSwitch());
    return trace;
}

KvelSys::DebugSwitch& PatLogSwitch() {
    static KvelSys::DebugSwitch trace("PatLog", "Log the output path before the post-processing", &RecombineSwitch());
    return trace;
}

KvelSys::DebugSwitch& DumpInputSwitch() {
    static KvelSys::DebugSwitch trace("DumpInput", "Log the input paths for the recombine operation", &RecombineSwitch());
    return trace;
}

namespace {

// The whole branch exists before any set operation runs.
struct BuildSwitches {
    // Call order sets only the order of siblings; parents come first regardless.
    BuildSwitches() {
        KvelSetopSwitch();
        BoxClipSwitch();
        RecombineSwitch();
        RecombineTraceSwitch();
        EventQueueSwitch();
        RecLogSwitch();
        PatLogSwitch();
        DumpInputSwitch();
    }
} const kBuildSwitches;

}  // namespace

}  // namespace KvelSetop
