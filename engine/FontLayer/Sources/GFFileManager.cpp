#include "GFFileManager.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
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
#include "GFFontNames.h"
#include "GOutStream.h"
#include "platform/PlatformFiles.h"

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
// repeats. The process's first scan takes the configuration that the
// matching of font names shares, since loading one costs several
// milliseconds; a later scan loads it afresh, to see fonts installed since.
std::vector<std::string> GFFMSystemFiles(bool fresh) {
    std::vector<std::string> files;
    GFWithFontConfig(
        [&files](FcConfig* config) {
            if (!config) return;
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
        },
        fresh);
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

// The cache file: a signature, the version, the number of records, then
// per record the file's size and time, kind, face count, symbol flag and
// four strings (path, name, family, style), each a length and its bytes.
// Numbers are little-endian.
const char kGFFMSignature[8] = {'O', 'V', 'F', 'O', 'N', 'T', 'S', 'C'};
constexpr uint32_t kGFFMVersion = 1;
constexpr size_t kGFFMHeaderSize = sizeof kGFFMSignature + 8;
// The fixed part of a record: two 64-bit numbers, two 32-bit numbers, the
// flag byte and four string lengths.
constexpr size_t kGFFMRecordMinimum = 8 + 8 + 4 + 4 + 1 + 4 * 4;
// No font file needs a path or name longer than this.
constexpr uint32_t kGFFMStringMaximum = 1 << 16;

void GFFMPut(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void GFFMPutString(std::string& out, const std::string& text) {
    GFFMPut(out, text.size(), 4);
    out += text;
}

class GFFMReader {
public:
    explicit GFFMReader(const std::string& bytes) : fBytes(bytes) {}
    bool Take(uint64_t& value, int bytes) {
        if (fBytes.size() - fAt < static_cast<size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(fBytes[fAt + i])) << (8 * i);
        fAt += static_cast<size_t>(bytes);
        return true;
    }
    bool TakeString(std::string& text) {
        uint64_t length = 0;
        if (!Take(length, 4) || length > kGFFMStringMaximum || fBytes.size() - fAt < length) return false;
        text.assign(fBytes, fAt, static_cast<size_t>(length));
        fAt += static_cast<size_t>(length);
        return true;
    }
    size_t Left() const { return fBytes.size() - fAt; }

private:
    const std::string& fBytes;
    size_t fAt = 0;
};

bool GFFMFileFacts(const std::string& path, int64_t& size, int64_t& modified) {
    ovplatform::FileInfo info;
    if (ovplatform::GetFileInfo(path, true, info) != 0 || !info.isRegular) return false;
    size = info.size;
    modified = info.modifiedSeconds * 1000000000LL + info.modifiedNanoseconds;
    return true;
}

// The whole content of an open file, read from its start; false when it
// cannot be read or is larger than any cache of installed fonts.
bool GFFMReadAll(int handle, std::string& out) {
    constexpr int64_t kLargest = 64 << 20;
    int64_t size = 0;
    if (ovplatform::GetFileSize(handle, size) != 0 || size < 0 || size > kLargest) return false;
    out.assign(static_cast<size_t>(size), '\0');
    size_t done = 0;
    if (ovplatform::ReadFileAt(handle, 0, &out[0], out.size(), done) != 0) return false;
    out.resize(done);
    return true;
}

// The folder and the folders above it that are missing, mode 0700; false
// when one cannot be made.
bool GFFMMakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    ovplatform::FileInfo info;
    if (ovplatform::GetFileInfo(folder, true, info) == 0) return info.isDirectory;
    const size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !GFFMMakeFolders(folder.substr(0, slash))) return false;
    const int made = ovplatform::MakeFolder(folder, 0700);
    // Another process may have made it meanwhile.
    return made == 0 || (made == EEXIST && ovplatform::GetFileInfo(folder, true, info) == 0 && info.isDirectory);
}

// The bytes as a new file beside `file`, renamed over it: readers of the
// file see it whole before or after, and writers at once leave one of
// theirs. False, with `file` as it was and no new file left, when any step
// fails.
bool GFFMReplaceFile(const std::string& file, const std::string& bytes) {
    const size_t slash = file.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !GFFMMakeFolders(file.substr(0, slash))) return false;
    std::string fresh;
    int created = EEXIST;
    for (int attempt = 0; attempt < 16 && created == EEXIST; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.new", static_cast<unsigned>(ovplatform::RandomSeed()));
        fresh = file + suffix;
        created = ovplatform::CreateNewFile(fresh, 0600);
    }
    if (created != 0) return false;
    ovplatform::FileOpenRequest request;
    request.access = ovplatform::kFileAccessWrite;
    request.sharing = ovplatform::FileSharing::ReadWrite;
    int handle = ovplatform::kInvalidFileHandle;
    bool written = false;
    if (ovplatform::OpenFile(fresh, request, handle) == 0) {
        size_t done = 0;
        written = ovplatform::WriteFileAt(handle, 0, bytes.data(), bytes.size(), done) == 0 && done == bytes.size();
        written = ovplatform::CloseFile(handle) == 0 && written;
    }
    if (written && ovplatform::MoveItem(fresh, file, true) == 0) return true;
    ovplatform::RemoveFile(fresh);
    return false;
}

struct GFFMRegistryState {
    std::vector<std::unique_ptr<GFFileManager>> registered;
    std::vector<std::unique_ptr<GFFileManager>> removed;
};

GFFMRegistryState& GFFMRegistry() {
    static GFFMRegistryState state;
    return state;
}

}  // namespace

GFFileManager& GFFileManager::ProcessManager() {
    static GFFileManager manager;
    return manager;
}

GFFileManager& GFFileManager::Instance() {
    if (GFFileManager* current = GFFileManagerRegistry::Current()) return *current;
    return ProcessManager();
}

GFFileManager::GFFileManager(const std::string& cacheFile) : fCacheFile(cacheFile) {
    if (cacheFile.empty()) return;
    // Held exclusively while the manager lives, so that another process
    // sees the file in use; a file another process holds is read as it is
    // and never written.
    ovplatform::FileOpenRequest request;
    request.access = ovplatform::kFileAccessRead | ovplatform::kFileAccessWrite;
    request.creation = ovplatform::FileCreation::OpenAlways;
    request.sharing = ovplatform::FileSharing::None;
    request.createMode = 0600;
    int handle = ovplatform::kInvalidFileHandle;
    std::string bytes;
    if (ovplatform::OpenFile(cacheFile, request, handle) == 0) {
        fCacheHandle = handle;
        if (!GFFMReadAll(handle, bytes)) bytes.clear();
    } else {
        ovplatform::FileOpenRequest shared;
        shared.sharing = ovplatform::FileSharing::ReadWrite;
        if (ovplatform::OpenFile(cacheFile, shared, handle) == 0) {
            if (!GFFMReadAll(handle, bytes)) bytes.clear();
            ovplatform::CloseFile(handle);
        }
    }
    std::vector<Entry> entries;
    if (DecodeCache(bytes, entries))
        for (Entry& entry : entries) fCache[entry.path] = std::move(entry);
}

GFFileManager::~GFFileManager() {
    if (fCacheHandle >= 0) ovplatform::CloseFile(fCacheHandle);
}

std::string GFFileManager::EncodeCache(const std::vector<Entry>& entries) {
    std::string out(kGFFMSignature, sizeof kGFFMSignature);
    GFFMPut(out, kGFFMVersion, 4);
    GFFMPut(out, entries.size(), 4);
    for (const Entry& entry : entries) {
        GFFMPut(out, static_cast<uint64_t>(entry.size), 8);
        GFFMPut(out, static_cast<uint64_t>(entry.modified), 8);
        GFFMPut(out, static_cast<uint32_t>(entry.kind), 4);
        GFFMPut(out, static_cast<uint32_t>(entry.faceCount), 4);
        GFFMPut(out, entry.symbolic ? 1 : 0, 1);
        for (const std::string* text : {&entry.path, &entry.name, &entry.family, &entry.style})
            GFFMPutString(out, *text);
    }
    return out;
}

bool GFFileManager::DecodeCache(const std::string& bytes, std::vector<Entry>& out) {
    if (bytes.size() < kGFFMHeaderSize || std::memcmp(bytes.data(), kGFFMSignature, sizeof kGFFMSignature) != 0)
        return false;
    GFFMReader reader(bytes);
    uint64_t skip = 0, version = 0, count = 0;
    if (!reader.Take(skip, 8) || !reader.Take(version, 4) || version != kGFFMVersion || !reader.Take(count, 4))
        return false;
    // A count the bytes cannot hold is a damaged file, not a reason to
    // reserve memory for it.
    if (count > reader.Left() / kGFFMRecordMinimum) return false;
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        Entry entry;
        uint64_t size = 0, modified = 0, kind = 0, faces = 0, symbolic = 0;
        if (!reader.Take(size, 8) || !reader.Take(modified, 8) || !reader.Take(kind, 4) || !reader.Take(faces, 4) ||
            !reader.Take(symbolic, 1))
            return false;
        for (std::string* text : {&entry.path, &entry.name, &entry.family, &entry.style})
            if (!reader.TakeString(*text)) return false;
        if (entry.path.empty() || kind > kKindBitmap || faces < 1 || faces > INT32_MAX || symbolic > 1 ||
            static_cast<int64_t>(size) < 0)
            return false;
        entry.size = static_cast<int64_t>(size);
        entry.modified = static_cast<int64_t>(modified);
        entry.kind = static_cast<int32_t>(kind);
        entry.faceCount = static_cast<int32_t>(faces);
        entry.symbolic = symbolic != 0;
        entries.push_back(std::move(entry));
    }
    if (reader.Left() != 0) return false;
    out = std::move(entries);
    return true;
}

bool GFFileManager::WriteCache() {
    if (fCacheHandle < 0) return false;
    std::vector<Entry> entries;
    if (fScanned) {
        entries = fAll;
    } else {
        for (const auto& pair : fCache) entries.push_back(pair.second);
    }
    const std::string bytes = EncodeCache(entries);
    size_t done = 0;
    const bool written = ovplatform::TruncateFile(fCacheHandle, 0) == 0 &&
                         ovplatform::WriteFileAt(fCacheHandle, 0, bytes.data(), bytes.size(), done) == 0 &&
                         done == bytes.size();
    ovplatform::CloseFile(fCacheHandle);
    fCacheHandle = -1;
    return written;
}

void GFFileManager::ShareCacheFile(const std::string& file) {
    if (!fCacheFile.empty()) return;
    fSharedFile = file;
    fSharedBytes.clear();
    if (file.empty()) return;
    // No lock: a writer never changes the file, it puts a whole new one in
    // its place.
    ovplatform::FileOpenRequest request;
    request.sharing = ovplatform::FileSharing::ReadWrite;
    int handle = ovplatform::kInvalidFileHandle;
    if (ovplatform::OpenFile(file, request, handle) != 0) return;
    std::string bytes;
    const bool read = GFFMReadAll(handle, bytes);
    ovplatform::CloseFile(handle);
    std::vector<Entry> entries;
    if (!read || !DecodeCache(bytes, entries)) return;
    for (Entry& entry : entries) fCache[entry.path] = std::move(entry);
    fSharedBytes = std::move(bytes);
}

bool GFFileManager::SaveSharedCacheFile() {
    if (fSharedFile.empty() || !fScanned) return false;
    std::string bytes = EncodeCache(fAll);
    if (bytes == fSharedBytes) return true;
    if (!GFFMReplaceFile(fSharedFile, bytes)) return false;
    fSharedBytes = std::move(bytes);
    return true;
}

const char* GFFileManager::Entry::GetTypeName() const {
    if (faceCount > 1) return "FontCollection";
    switch (kind) {
        case kKindTrueType: return "FontTrueType";
        case kKindOpenTypeCFF: return "FontOTFCFF";
        case kKindType1: return "FontType1";
        case kKindCFF: return "FontCFF";
        default: return "";
    }
}

std::vector<std::string> GFFileManager::Entry::GetNames() const {
    std::vector<std::string> names{name};
    std::string full = family;
    if (!style.empty() && style != "Regular") full += " " + style;
    if (!full.empty() && full != name) names.push_back(full);
    return names;
}

void GFFileManagerRegistry::Register(GFFileManager* manager) {
    if (manager) GFFMRegistry().registered.emplace_back(manager);
}

void GFFileManagerRegistry::RemoveLast() {
    GFFMRegistryState& state = GFFMRegistry();
    if (state.registered.empty()) return;
    state.removed.push_back(std::move(state.registered.back()));
    state.registered.pop_back();
}

GFFileManager* GFFileManagerRegistry::Current() {
    GFFMRegistryState& state = GFFMRegistry();
    return state.registered.empty() ? nullptr : state.registered.back().get();
}

void GFFileManagerRegistry::WriteRemoved() {
    GFFMRegistryState& state = GFFMRegistry();
    for (auto& manager : state.removed) manager->WriteCache();
    state.removed.clear();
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
    out.faceCount = face->num_faces > 1 ? static_cast<int32_t>(face->num_faces) : 1;
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) out.symbolic = true;
    GFFMFileFacts(path, out.size, out.modified);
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

// A file the cache knows at its present size and time is taken from the
// cache; any other is opened.
bool GFFileManager::ReadCachedOrFile(const std::string& path, Entry& out) {
    auto cached = fCache.find(path);
    int64_t size = 0, modified = 0;
    if (cached != fCache.end() && GFFMFileFacts(path, size, modified) && size == cached->second.size &&
        modified == cached->second.modified) {
        out = cached->second;
        ++fCacheHits;
        return true;
    }
    return ReadEntry(path, out);
}

void GFFileManager::Scan() {
    fAll.clear();
    fUnique.clear();
    fCacheHits = 0;
    static std::atomic<bool> scannedBefore{false};
    for (const std::string& path : GFFMSystemFiles(scannedBefore.exchange(true))) {
        Entry entry;
        if (ReadCachedOrFile(path, entry)) fAll.push_back(entry);
    }
    for (const std::vector<std::string>* folders : {&fLibraryFolders, &fUserFolders}) {
        for (const std::string& folder : *folders) {
            for (const std::string& path : GFFMFilesIn(folder)) {
                Entry entry;
                if (ReadCachedOrFile(path, entry)) fAll.push_back(entry);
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
    // Read in one block of the file's size: character by character, a
    // program of a hundred kilobytes took several milliseconds.
    std::ifstream in(entry.path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // A file that went away or shrank to nothing since the scan holds no program.
    if (size <= 0 || size > static_cast<std::streamoff>(INT32_MAX)) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(&bytes[0], static_cast<std::streamsize>(size));
    const std::streamsize got = in.gcount();
    if (in.bad() || got <= 0) return false;
    out.Write(GBuffer(bytes.data(), static_cast<int32_t>(got)));
    return true;
}
