#pragma once
// The process-wide catalogue of the fonts the PDF engine finds on the
// machine, each under its names with a small identifier. Creating it starts
// the engine's font support over the font cache file of the user's
// application folder; destroying it stops that support and puts the cache
// file, which the engine rewrites on the way down, back under its name.
// Progress goes to the log (the standard error stream).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Uni16String.h"

namespace KvelFont {

struct FontInfo {
    KvelSys::Core::uni16string firstName;
    std::string narrowName;  // the first name in UTF-8
    int32_t identifier = 0;
    // 0 a TrueType font; else 2 when the font is symbolic, 1 otherwise.
    int32_t kind = 1;
    std::vector<KvelSys::Core::uni16string> otherNames;

    bool operator<(const FontInfo& o) const { return firstName < o.firstName; }
};

class FontInfoManager {
public:
    // Makes the instance when there is none; Destroy shuts it down.
    static void Create();
    static void Destroy();
    // The instance; null before Create and after Destroy.
    static FontInfoManager* Get();

    // The identifier of the record carrying the name (case counts), or 0.
    // A name ending in "-Normal" that nothing carries is tried without it.
    int32_t FindFont(const std::string& name);
    // The UTF-8 name of the identifier's record; empty when none has it.
    const std::string& GetFontName(int32_t identifier);
    const std::set<FontInfo>& GetFonts();

    // The file names in the cache folder.
    static std::string CacheFileName();
    static std::string WorkingFileName();

    class Impl;

private:
    FontInfoManager();
    ~FontInfoManager();
    FontInfoManager(const FontInfoManager&) = delete;
    FontInfoManager& operator=(const FontInfoManager&) = delete;

    Impl* fImpl;
};

}  // namespace KvelFont
