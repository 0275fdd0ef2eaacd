#include "GFInitialize.h"

#include <mutex>

#include "GFException.h"
#include "GFFileManager.h"
#include "GFFontSystem.h"
#include "GFFreeType.h"
#include "GStringTable.h"

namespace {

const GStringTableItem kGFInitStrings[] = {
    {kGFErrFontUnreadable, "The font program could not be read"},
    {kGFErrCMapUnreadable, "The CMap could not be read"},
    {kGFErrFontFileMissing, "The font file could not be opened"},
    {kGFErrNotStarted, "The font layer is not started"},
    {kGFErrNoSuchGlyph, "The font program has no such glyph"},
};

std::mutex gGFInitMutex;
int32_t gGFInitCount = 0;
GFFreeTypeLibrary gGFInitLibrary;

}  // namespace

GFFreeTypeLibrary GFGetFreeTypeLibrary() {
    std::lock_guard<std::mutex> lock(gGFInitMutex);
    if (!gGFInitLibrary) throw GFException(kGFErrNotStarted);
    return gGFInitLibrary;
}

void GFSetFreeTypeLibrary(const GFFreeTypeLibrary& library) {
    std::lock_guard<std::mutex> lock(gGFInitMutex);
    gGFInitLibrary = library;
}

// The first start makes the FreeType library that new font programs use and
// registers the layer's texts; the last stop lets go of the library (programs
// still alive keep their own share of it).
bool GFInitialize() {
    std::lock_guard<std::mutex> lock(gGFInitMutex);
    if (gGFInitCount > 0) {
        ++gGFInitCount;
        return true;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    ++gGFInitCount;
    gGFInitLibrary = GFFreeTypeLibrary(library, [](FT_Library l) { FT_Done_FreeType(l); });
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGFInitStrings,
                             static_cast<int32_t>(sizeof(kGFInitStrings) / sizeof(kGFInitStrings[0])));
    GFFontSystem::Reset();
    return true;
}

void GFTerminate() {
    // Every stop writes the caches of the font-file managers taken out of
    // the registry, also one that leaves the layer running.
    GFFileManagerRegistry::WriteRemoved();
    std::lock_guard<std::mutex> lock(gGFInitMutex);
    if (gGFInitCount == 0) return;
    if (--gGFInitCount > 0) return;
    gGFInitLibrary.reset();
    GFFontSystem::Reset();
}

int32_t GFInitializeCount() {
    std::lock_guard<std::mutex> lock(gGFInitMutex);
    return gGFInitCount;
}
