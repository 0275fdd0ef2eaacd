#include "PWin32Startup.h"

#include <cstdint>
#include <mutex>

#include "GBuffer.h"
#include "GClipboard.h"
#include "GFileSystem.h"
#include "GPlatformEncodingFactory.h"
#include "GProcessInfo.h"
#include "GSystemInfo.h"
#include "PWin32Clipboard.h"
#include "PWin32SystemInfo.h"
#include "PWinFileTypeImp.h"
#include "PWinPlatformEncodingFactory.h"
#include "PWinProcessInfo.h"

namespace {

std::mutex gPlatformStartupLock;
int32_t gPlatformStartupCount = 0;

}  // namespace

// There is no component-object apartment to enter on this platform: the
// platform layer's services need no per-thread initialisation.
bool PWin32Startup() {
    std::lock_guard<std::mutex> guard(gPlatformStartupLock);
    if (gPlatformStartupCount == 0) {
        GPlatformEncodingFactory::SetInstance(new PWinPlatformEncodingFactory());
        GFileSystem::SetFileTypeImp(new PWinFileTypeImp());
        GProcessInfo::SetInstance(new PWinProcessInfo());
        GClipboard::SetInstance(new PWin32Clipboard());
        GSystemInfo::SetInstance(new PWin32SystemInfo());
        // Lines of text made for this platform (built-in texts, the
        // clipboard, line breaks in preference values) end with LF alone;
        // the engine's own file formats write their line ends explicitly.
        GBufferSetLineEnds(false, true);
    }
    ++gPlatformStartupCount;
    return true;
}

void PWin32Shutdown() {
    std::lock_guard<std::mutex> guard(gPlatformStartupLock);
    if (gPlatformStartupCount == 0) return;
    if (--gPlatformStartupCount > 0) return;
    GSystemInfo::SetInstance(nullptr);
    GClipboard::SetInstance(nullptr);
    GProcessInfo::SetInstance(nullptr);
    GPlatformEncodingFactory::SetInstance(nullptr);
    GFileSystem::SetFileTypeImp(nullptr);
}
