#pragma once
// The UI's pictures from the application's PNG resources, decoded once and
// kept by key ("App_" + name, or group + "_" + name).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "KvelUIDrawingImage.h"
#include "FileSpec.h"

namespace KvelUI {

class KvelUIResourceManager {
public:
    // Pictures with more pixels than this are refused (4096 × 4096).
    static constexpr uint64_t kMaxPixels = uint64_t(4096) * 4096;

    static KvelUIResourceManager& Instance();
    KvelUIResourceManager() = default;
    ~KvelUIResourceManager();
    KvelUIResourceManager(const KvelUIResourceManager&) = delete;
    KvelUIResourceManager& operator=(const KvelUIResourceManager&) = delete;

    // Cached, or the resource file key + ".png" exists.
    bool HasImage(const std::string& name, const char* group = nullptr);
    // The cached picture (its use count goes up) or the resource decoded
    // and cached; null when there is none or it cannot be decoded.
    KvelUIDrawingImage* GetImage(const std::string& name, const char* group = nullptr);
    // Owned from now on; null does nothing.
    void AddImage(KvelUIDrawingImage* image, const std::string& name, const char* group = nullptr);
    int32_t GetUseCount(const std::string& name, const char* group = nullptr) const;

    // A PNG file as a format-1 picture (alpha, red, green, blue, 8 bits
    // each), null for a file that cannot be read or passes the budget.
    static KvelUIDrawingImage* DecodePng(const KvelSys::FileSpec& file);

private:
    struct Entry {
        std::unique_ptr<KvelUIDrawingImage> image;
        int32_t uses = 0;
    };
    std::map<std::string, Entry> fCache;
};

}  // namespace KvelUI
