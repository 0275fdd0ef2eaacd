/*
 * Starts the engine's font support over a cache file, collects its fonts into a catalogue and
 * answers lookups by name or identifier. Construction moves the cache to a working name, opens the
 * file manager on it, adds the resource, system and user fonts, and only then builds the
 * catalogue. Destruction stops the engine's font support before the working file goes back to its
 * cache name. One instance holds all this, reached through Create, Get and Destroy. A public
 * lookup that meets an empty catalogue builds it again first.
 */
#include "FontInfoManager.h"

#include <iostream>

#include "ApplicationFolders.h"
#include "FileSpec.h"
#include "GAFileLayer.h"
#include "GBaseInitialize.h"
#include "GFFileManager.h"
#include "GFInitialize.h"
#include "GFileSystem.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace KvelFont {

namespace {

using KvelSys::Core::uni16string;

FontInfoManager* gInstance = nullptr;
// Counts up across rebuilds and instances, so an old identifier is not handed out again for
// another font. The first one issued is 1, which leaves 0 free to mean "not found".
int32_t gLastIdentifier = 0;

std::ostream& Log() { return std::cerr; }

bool Exists(const std::string& path) {
    ovplatform::FileInfo info;
    return ovplatform::GetFileInfo(path, false, info) == 0;
}

bool IsFolder(const std::string& path) {
    ovplatform::FileInfo info;
    return ovplatform::GetFileInfo(path, true, info) == 0 && info.isDirectory;
}

bool IsInUse(const std::string& path) {
    try {
        return GFileSystem::IsInUse(GPathName(GString(path.c_str(), GUTF8Encoding::Instance())));
    } catch (...) {
        // A file whose state cannot be determined counts as in use, so the callers neither delete
        // nor move it.
        return true;
    }
}

std::string PathOf(const KvelSys::FileSpec& spec) {
    std::string path;
    spec.GetPath(path);
    return path;
}

std::string Child(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Up to 256 characters of one-, two- and three-byte sequences, up to the
// first byte that does not start a complete one.
uni16string NameToUni16(const std::string& name) {
    uni16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const size_t n = name.size();
    for (size_t i = 0; i < n && out.size() < 256;) {
        const unsigned char c = p[i];
        // The bound is tested before the byte is read, so a sequence cut off at the end of the
        // name stops the loop.
        auto follows = [&](size_t at) { return at < n && (p[at] & 0xC0) == 0x80; };
        if (c < 0x80) {
            out.push_back(c);
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && follows(i + 1)) {
            out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && follows(i + 1) && follows(i + 2)) {
            // The bytes E2 82 AC give 0x2000 | 0x0080 | 0x002C = 0x20AC.
            out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
            i += 3;
        } else {
            break;
        }
    }
    return out;
}

uni16string Widen(const std::string& utf8) {
    uni16string out;
    // When the strict conversion fails, the readable start of the name is kept instead of nothing.
    if (!KvelSys::Core::Utf8ToUni16String(utf8, out)) out = NameToUni16(utf8);
    return out;
}

bool IsCatalogued(const std::string& type) {
    return type == "Font" || type == "FontType1" || type == "FontOTFCFF" || type == "FontTrueType" ||
           type == "FontCFF";
}

}  // namespace

class FontInfoManager::Impl {
public:
    Impl();
    virtual ~Impl();

    void Build();
    const FontInfo* Find(const uni16string& name) const;

    std::set<FontInfo> catalogue;
    GFFileManager* fileManager = nullptr;
    std::string workingFile;  // empty once shut down
    std::string cacheFile;
};

std::string FontInfoManager::CacheFileName() { return std::string(KvelSys::GetBuildCode()) + ".fontscache"; }
std::string FontInfoManager::WorkingFileName() { return std::string(KvelSys::GetBuildCode()) + ".etemp1"; }

FontInfoManager::Impl::Impl() {
    GBaseInitialize();
    GFInitialize();
    Log() << "palvenne font support initialized" << std::endl;
    RegisterFileLayer();
    GOInitialize();

    KvelSys::FileSpec folderSpec;
    KvelSys::FindFolder(folderSpec, KvelSys::Core::FourCharCode("UsAp"), true);
    folderSpec.MoveDown(KvelSys::GetApplicationName(), true);
    const std::string folder = PathOf(folderSpec);
    cacheFile = Child(folder, CacheFileName());

    // A working copy left by a run that ended without shutting down goes;
    // one that a running process holds cannot be freed.
    std::string candidate = Child(folder, WorkingFileName());
    bool freed = false;
    for (int32_t attempt = 0; attempt < 1000 && !freed; ++attempt) {
        // With no leftover present one pass is enough; otherwise the same path is tried again
        // until it is gone or the attempts run out.
        if (Exists(candidate) && !IsInUse(candidate)) ovplatform::RemoveFile(candidate);
        freed = !Exists(candidate);
    }
    // With the working name still taken, the engine runs directly on the cache file. The
    // destructor then sees equal paths and moves nothing.
    if (!freed) candidate = cacheFile;
    std::string working = candidate;
    if (Exists(cacheFile) && candidate != cacheFile) {
        // A cache file another process holds stays where it is, as the
        // system's rename of an open file would leave it.
        const bool moved = !IsInUse(cacheFile) && ovplatform::MoveItem(cacheFile, candidate, false) == 0;
        // If the move fails, the engine opens the cache file where it is. When there was no cache
        // file at all, working stays the candidate path, and shutdown gives that file the cache
        // name.
        working = moved ? candidate : cacheFile;
    }

    // Both states are taken before the file manager opens the path, so the log tells how the file
    // was found.
    const bool exists = Exists(working);
    const bool inUse = exists && IsInUse(working);
    fileManager = new GFFileManager(working);
    GFFileManagerRegistry::Register(fileManager);
    workingFile = working;
    Log() << (inUse ? "font cachefile exists but is in use" : exists ? "font cachefile found and used"
                                                                     : "font cachefile not found")
          << std::endl;

    KvelSys::FileSpec resources;
    if (KvelSys::FindApplicationFolder(resources, KvelSys::Core::FourCharCode("rsrc"), false) && resources.IsSet() &&
        IsFolder(PathOf(resources))) {
        const std::string cmap = Child(PathOf(resources), "CMap");
        // Both resource folders are added whether or not they exist; the check below only chooses
        // the log line.
        fileManager->AddFolder(GFFileManager::kLibraryList, cmap);
        Log() << (IsFolder(cmap) ? "font cmap folder loaded" : "font cmap folder does not exist!") << std::endl;
        const std::string metrics = Child(PathOf(resources), "FontMetrics");
        fileManager->AddFolder(GFFileManager::kLibraryList, metrics);
        Log() << (IsFolder(metrics) ? "font base14 folder loaded" : "font base14 folder does not exist!")
              << std::endl;
    }

    fileManager->LoadSystemFonts();
    Log() << "system fonts loaded" << std::endl;

    KvelSys::FileSpec preferences;
    if (KvelSys::FindFolder(preferences, KvelSys::Core::FourCharCode("pref"), false) && preferences.IsSet() &&
        preferences.MoveUp()) {
        // The user's fonts lie beside the preferences folder, not in it: for "/u/Prefs" this is
        // "/u/Fonts".
        const std::string userFonts = Child(PathOf(preferences), "Fonts");
        if (IsFolder(userFonts)) {
            fileManager->AddFolder(GFFileManager::kUserList, userFonts);
            Log() << "user fonts loaded" << std::endl;
        }
    }

    Build();
}

FontInfoManager::Impl::~Impl() {
    GFFileManagerRegistry::RemoveLast();
    fileManager = nullptr;
    GOTerminate();
    GFTerminate();
    // The font support has ended by now, so what it wrote on the way down moves along with the
    // file. If the move fails, the working file is removed rather than left for the next start to
    // clear.
    if (!workingFile.empty() && workingFile != cacheFile) {
        if (ovplatform::MoveItem(workingFile, cacheFile, false) == 0) {
            Log() << "written font cache" << std::endl;
        } else {
            ovplatform::RemoveFile(workingFile);
            Log() << "could not write proper font cache" << std::endl;
        }
    }
    workingFile.clear();
    GBaseTerminate();
}

void FontInfoManager::Impl::Build() {
    catalogue.clear();
    int32_t seen = 0;
    for (const GFFileManager::Entry& entry : fileManager->GetUniqueFonts()) {
        ++seen;
        const std::string type = entry.GetTypeName();
        if (!IsCatalogued(type)) continue;
        FontInfo info;
        // The number is taken before the insert below, so a record the set rejects leaves a gap in
        // the sequence.
        info.identifier = ++gLastIdentifier;
        const std::vector<std::string> names = entry.GetNames();
        info.firstName = Widen(names.front());
        info.narrowName = KvelSys::Core::Uni16ToUtf8String(info.firstName);
        for (size_t i = 1; i < names.size(); ++i) info.otherNames.push_back(Widen(names[i]));
        // TrueType is decided first, so a symbolic TrueType font still gets 0.
        info.kind = type == "FontTrueType" ? 0 : entry.symbolic ? 2 : 1;
        // The set compares first names only: of two entries sharing one, the earlier stays and the
        // later is dropped with its other names.
        catalogue.insert(std::move(info));
    }
    Log() << "cached " << catalogue.size() << " of " << seen << " fonts" << std::endl;
}

const FontInfo* FontInfoManager::Impl::Find(const uni16string& name) const {
    // Each record is checked in full before the next, in order of first name, so another name of
    // an earlier record wins over the first name of a later one.
    for (const FontInfo& info : catalogue) {
        if (info.firstName == name) return &info;
        for (const uni16string& other : info.otherNames)
            if (other == name) return &info;
    }
    return nullptr;
}

FontInfoManager::FontInfoManager() : fImpl(new Impl) {}
FontInfoManager::~FontInfoManager() { delete fImpl; }

void FontInfoManager::Create() {
    if (!gInstance) gInstance = new FontInfoManager;
}

void FontInfoManager::Destroy() {
    FontInfoManager* instance = gInstance;
    // The pointer is cleared before the deletion, so Get already returns null while the engine
    // shuts down.
    gInstance = nullptr;
    delete instance;
}

FontInfoManager* FontInfoManager::Get() { return gInstance; }

int32_t FontInfoManager::FindFont(const std::string& name) {
    if (fImpl->catalogue.empty()) fImpl->Build();
    if (const FontInfo* info = fImpl->Find(NameToUni16(name))) return info->identifier;
    static const std::string kSuffix = "-Normal";
    // The strict size test keeps the shortened name from being empty. The call repeats for each
    // suffix: "Abc-Normal-Normal" is tried as "Abc-Normal", then as "Abc".
    if (name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        return FindFont(name.substr(0, name.size() - kSuffix.size()));
    return 0;
}

// The reference points into the catalogue, or at the static empty string, so a caller that
// outlives a rebuild or Destroy must copy the name.
const std::string& FontInfoManager::GetFontName(int32_t identifier) {
    static const std::string kNone;
    if (fImpl->catalogue.empty()) fImpl->Build();
    for (const FontInfo& info : fImpl->catalogue)
        if (info.identifier == identifier) return info.narrowName;
    return kNone;
}

const std::set<FontInfo>& FontInfoManager::GetFonts() {
    if (fImpl->catalogue.empty()) fImpl->Build();
    return fImpl->catalogue;
}

}  // namespace KvelFont
