#include "PWin32Startup.h"

#include <cstdint>
#include <mutex>

#include "GBuffer.h"
#include "GClipboard.h"
#include "GPlatformEncodingFactory.h"
#include "GProcessInfo.h"
#include "GSystemInfo.h"
#include "PWin32Clipboard.h"
#include "PWin32SystemInfo.h"
#include "PWinPlatformEncodingFactory.h"
#include "PWinProcessInfo.h"

namespace {

std::mutex gStartupLock;
int32_t gStartupCount = 0;

}  // namespace

bool PWin32Startup() {
    std::lock_guard<std::mutex> guard(gStartupLock);
    if (gStartupCount == 0) {
        GPlatformEncodingFactory::SetInstance(new PWinPlatformEncodingFactory());
        GProcessInfo::SetInstance(new PWinProcessInfo());
        GClipboard::SetInstance(new PWin32Clipboard());
        GSystemInfo::SetInstance(new PWin32SystemInfo());
        // Lines on this platform end with LF alone.
        GBufferSetLineEnds(false, true);
    }
    ++gStartupCount;
    return true;
}

void PWin32Shutdown() {
    std::lock_guard<std::mutex> guard(gStartupLock);
    if (gStartupCount == 0) return;
    if (--gStartupCount > 0) return;
    GSystemInfo::SetInstance(nullptr);
    GClipboard::SetInstance(nullptr);
    GProcessInfo::SetInstance(nullptr);
    GPlatformEncodingFactory::SetInstance(nullptr);
}
