/*
 * Answers the version, flag and beep queries with constants and hands only positive sleep times on
 * to the platform layer.
 */
#include "SystemServices.h"

#include "platform/PlatformSystem.h"

namespace KvelSys {

uint32_t GetSystemVersion() { return 0x0F; }

bool GetPlatformFlagA() { return false; }

bool GetPlatformFlagB() { return false; }

void SleepMilliseconds(int32_t milliseconds) {
    if (milliseconds > 0) ovplatform::SleepMilliseconds(static_cast<uint32_t>(milliseconds));
}

bool Beep(int32_t) { return false; }

}  // namespace KvelSys
