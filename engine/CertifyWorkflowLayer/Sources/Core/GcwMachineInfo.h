#pragma once
// The workstation that recorded sessions name: the user's log-on name, the
// computer's host name and the address of the first Ethernet adapter
// ("xx:xx:xx:xx:xx:xx", lower-case). Each text is empty when the platform
// cannot tell it.
#include "GString.h"

struct GcwMachineInfo {
    GString userName;
    GString hostName;
    GString address;

    // Gathered once, at the first call, and kept until Forget.
    static const GcwMachineInfo& Get();
    static void Forget();
    // The platform's answer, gathered anew.
    static GcwMachineInfo Gather();
};
