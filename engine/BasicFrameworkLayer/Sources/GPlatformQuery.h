#pragma once
// Which platform family this build runs on. Stored documents name files per
// platform (file specifications with "Mac", "DOS" and "Unix" entries); code
// that picks one of them asks here which to prefer.
#include <cstdint>

enum GPlatformKind : int32_t { kGPlatformMac = 0, kGPlatformUnix = 1, kGPlatformWindows = 2 };

inline int32_t GGetRunningPlatform() { return kGPlatformUnix; }
