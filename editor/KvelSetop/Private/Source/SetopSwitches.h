#pragma once
// The set-operation module's branch of the program's trace switches: the
// module, the box clipper, the recombine engine and the engine's logs.
// Tracing is compiled out, so nothing consults them; each is built on first
// use below its parent and lives until the program exits.
#include "ApplicationFolders.h"

namespace KvelSetop {

KvelSys::DebugSwitch& KvelSetopSwitch();
KvelSys::DebugSwitch& BoxClipSwitch();
KvelSys::DebugSwitch& RecombineSwitch();
KvelSys::DebugSwitch& RecombineTraceSwitch();
KvelSys::DebugSwitch& EventQueueSwitch();
KvelSys::DebugSwitch& RecLogSwitch();
KvelSys::DebugSwitch& PatLogSwitch();
KvelSys::DebugSwitch& DumpInputSwitch();

}  // namespace KvelSetop
