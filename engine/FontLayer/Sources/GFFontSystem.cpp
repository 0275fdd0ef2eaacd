#include "GFFontSystem.h"

#include <memory>
#include <mutex>

#include "GADict.h"
#include "GFException.h"

namespace {

std::mutex gGFSystemMutex;
std::unique_ptr<GFParsedStreamManager> gGFSystemManager;

}  // namespace

GFParsedStreamManager::~GFParsedStreamManager() = default;

bool GFParsedStreamManager::ParseFontFile(const std::string& path, int32_t, GFParsedStream& out) {
    try {
        out = GFFont::FromPath(path).GetParsedStream();
        return true;
    } catch (const GFException&) {
        return false;
    }
}

bool GFParsedStreamManager::FindFont(const std::string&, const char*, bool, GFFont&) { return false; }

bool GFParsedStreamManager::FindMMType1Font(const std::string&, GFFont&) { return false; }

bool GFParsedStreamManager::LoadPredefinedCMap(const std::string& name, GFCMapCID& out) {
    GFCMapCID cmap = GFCMapCID::Predefined(name);
    if (!cmap.IsLoaded()) return false;
    out = cmap;
    return true;
}

GFParsedStreamManager* GFFontSystem::GetManager() {
    std::lock_guard<std::mutex> lock(gGFSystemMutex);
    if (!gGFSystemManager) gGFSystemManager.reset(new GFParsedStreamManager());
    return gGFSystemManager.get();
}

void GFFontSystem::SetManager(GFParsedStreamManager* manager) {
    std::lock_guard<std::mutex> lock(gGFSystemMutex);
    gGFSystemManager.reset(manager);
}

void GFFontSystem::Reset() { SetManager(nullptr); }

GAObject GFCreateFontDictFromDescription(const GString&, int32_t, const GADoc&) { return GADict(); }

GAObject GFCreateFontDictForEncoding(const GFEncoding&, const GBuffer&, int32_t, const GADoc&) { return GADict(); }

GAObject GFCreateFontDict(const GFFont&, const GADoc&, bool, int32_t, const GString&,
                          const std::map<std::string, double>*, int32_t, bool) {
    return GADict();
}
