#include "GFFileManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <memory>
#include <set>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include "GBuffer.h"
#include "GOutStream.h"

namespace {

int32_t GFFMKindOf(FT_Face face) {
    const char* format = FT_Get_Font_Format(face);
    if (!format) return GFFileManager::kKindUnknown;
    if (std::strcmp(format, "TrueType") == 0) return GFFileManager::kKindTrueType;
    if (std::strcmp(format, "Type 1") == 0) return GFFileManager::kKindType1;
    if (std::strcmp(format, "CFF") == 0) {
        // An OpenType file starts with its table directory ("OTTO").
        return FT_IS_SFNT(face) ? GFFileManager::kKindOpenTypeCFF : GFFileManager::kKindCFF;
    }
    if (std::strcmp(format, "BDF") == 0 || std::strcmp(format, "PCF") == 0 || std::strcmp(format, "Windows FNT") == 0)
        return GFFileManager::kKindBitmap;
    return GFFileManager::kKindUnknown;
}

// The font files of the system's font configuration, sorted and without
// repeats.
std::vector<std::string> GFFMSystemFiles() {
    std::vector<std::string> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* set = (pattern && objects) ? FcFontList(config, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                files.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// The regular files directly inside a folder, sorted; none when the folder
// cannot be read.
std::vector<std::string> GFFMFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        if (it->is_regular_file(kindError)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

GFFileManager& GFFileManager::Instance() {
    static GFFileManager manager;
    return manager;
}

bool GFFileManager::ReadEntry(const std::string& path, Entry& out) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> libraryGuard(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || !face) return false;
    std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> faceGuard(face, FT_Done_Face);
    out = Entry();
    out.path = path;
    out.kind = GFFMKindOf(face);
    if (face->family_name) out.family = face->family_name;
    if (face->style_name) out.style = face->style_name;
    const char* postscript = FT_Get_Postscript_Name(face);
    out.name = postscript ? postscript : out.family;
    return true;
}

std::vector<std::string>* GFFileManager::FolderList(int32_t list) {
    if (list == kLibraryList) return &fLibraryFolders;
    if (list == kUserList) return &fUserFolders;
    return nullptr;
}

void GFFileManager::AddFolder(int32_t list, const std::string& folder) {
    std::vector<std::string>* folders = FolderList(list);
    if (folders && std::find(folders->begin(), folders->end(), folder) == folders->end()) folders->push_back(folder);
}

void GFFileManager::RemoveAllFolders(int32_t list) {
    if (std::vector<std::string>* folders = FolderList(list)) folders->clear();
}

const std::vector<std::string>& GFFileManager::GetFolders(int32_t list) const {
    static const std::vector<std::string> none;
    if (list == kLibraryList) return fLibraryFolders;
    if (list == kUserList) return fUserFolders;
    return none;
}

void GFFileManager::Scan() {
    fAll.clear();
    fUnique.clear();
    for (const std::string& path : GFFMSystemFiles()) {
        Entry entry;
        if (ReadEntry(path, entry)) fAll.push_back(entry);
    }
    for (const std::vector<std::string>* folders : {&fLibraryFolders, &fUserFolders}) {
        for (const std::string& folder : *folders) {
            for (const std::string& path : GFFMFilesIn(folder)) {
                Entry entry;
                if (ReadEntry(path, entry)) fAll.push_back(entry);
            }
        }
    }
    // The first usable file of a name stands for it; a name without one
    // keeps its first file.
    std::set<std::string> seen;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Entry& entry : fAll) {
            if (pass == 0 && !IsKindUsableForText(entry.kind)) continue;
            if (seen.insert(entry.name).second) fUnique.push_back(entry);
        }
    }
    std::stable_sort(fUnique.begin(), fUnique.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    fScanned = true;
}

const std::vector<GFFileManager::Entry>& GFFileManager::GetAllFiles() {
    if (!fScanned) Scan();
    return fAll;
}

const std::vector<GFFileManager::Entry>& GFFileManager::GetUniqueFonts() {
    if (!fScanned) Scan();
    return fUnique;
}

bool GFFileManager::IsKindUsableForText(int32_t kind) {
    return kind == kKindTrueType || kind == kKindOpenTypeCFF || kind == kKindType1 || kind == kKindCFF;
}

void GFFileManager::Rescan() {
    fScanned = false;
    fAll.clear();
    fUnique.clear();
}

bool GFFileManager::FindFont(const std::string& name, int32_t kind, Entry& out) {
    for (const Entry& entry : GetAllFiles()) {
        if (entry.kind == kind && entry.name == name) {
            out = entry;
            return true;
        }
    }
    return false;
}

bool GFFileManager::LoadFontProgram(const std::string& name, int32_t kind, GOutStream& out) {
    Entry entry;
    if (!FindFont(name, kind, entry)) return false;
    std::ifstream in(entry.path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that went away or shrank to nothing since the scan holds no program.
    if (in.bad() || bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    out.Write(GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
    return true;
}
