#include "GLanguageInfoCache.h"

#include <algorithm>
#include <memory>

#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GBufferedInStreamDecorator.h"
#include "GDictText.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GMemoryOutStream.h"
#include "GStringFileReader.h"
#include "GStringTable.h"
#include "GText2BinStream.h"
#include "GUnicodeEncoding.h"
#include "PWin32FileImp.h"
#include "platform/PlatformFiles.h"

namespace {

GLanguageInfoCache* gLanguageInfoCache = nullptr;

const char kBeginDict[] = "#BEGINDICT";
const char kEndDict[] = "#ENDDICT";
const char kPathNameKey[] = "PathName";
const char kLanguageIDKey[] = "LanguageID";
const char kRomanNameKey[] = "LanguageNameRomanScript";
const char kJapaneseNameKey[] = "LanguageNameJapaneseScript";

// The cache file is small: reading it needs little read-ahead.
constexpr int32_t kCacheReadAhead = 1024;

GString CacheASCII(const char* text) { return GString(text, GASCIIEncoding::Instance()); }

const GString& CacheEmptyString() {
    static const GString* empty = new GString();
    return *empty;
}

// A text of the language's own table. An empty code names no table; asking
// the tables for it would read every string file of the folder to no avail.
const GString& LanguageText(const GString& languageId, int32_t id) {
    if (languageId.IsEmpty()) return CacheEmptyString();
    return GStringTable::GetLanguageString(languageId, id);
}

bool IsEmptyPath(const GPathName& path) { return path.GetString().IsEmpty(); }

// The latest of the modification and creation times of a file (through a
// shortcut), in seconds since 1970; false when the file cannot be asked.
bool LatestFileTime(const GPathName& path, int64_t& out) {
    GPathName target;
    try {
        target = GFileSystem::ResolveIfShortcut(path);
    } catch (const GException&) {
        return false;
    }
    ovplatform::FileInfo info;
    if (ovplatform::GetFileInfo(PWin32FileImp::PlatformText(target), true, info) != 0) return false;
    out = std::max(info.modifiedSeconds, info.createdSeconds);
    return true;
}

void WriteBlock(GText2BinStream& text, const GLanguageInfo& entry) {
    GDict<GString, GString> dict;
    dict.Set(CacheASCII(kPathNameKey), entry.path.GetPlatformString());
    dict.Set(CacheASCII(kLanguageIDKey), entry.languageId);
    dict.Set(CacheASCII(kRomanNameKey), entry.romanName);
    dict.Set(CacheASCII(kJapaneseNameKey), entry.japaneseName);
    GDictTextWriteBlock(text, dict);
}

// Puts `bytes` in the file's place as one step: they go into a new file in
// the same folder, which is then renamed over the old file. A failure leaves
// the old file as it was.
void ReplaceCacheFile(const GPathName& file, const GBuffer& bytes) {
    const GPathName parent = file.GetParent();
    if (!GFileSystem::FolderExists(parent)) GFileSystem::CreateFolder(parent);
    GPathName pattern(parent);
    pattern.AppendText(CacheASCII(".languageinfocache_XXXXX.new"));
    GPathName newFile;
    GFileSystem::MakeUniqueFileName(pattern, newFile, nullptr, false);
    try {
        {
            GFileOutStream out(newFile, true);
            if (!bytes.IsEmpty()) out.Write(bytes);
        }
        PWin32FileImp::ThrowIfError(
            ovplatform::MoveItem(PWin32FileImp::PlatformText(newFile), PWin32FileImp::PlatformText(file), true));
    } catch (...) {
        GFileSystem::DeleteNoThrow(newFile);
        throw;
    }
}

}  // namespace

GLanguageInfoCache::GLanguageInfoCache() : fLoadedFileTime(-1) {}

GLanguageInfoCache::~GLanguageInfoCache() {}

GLanguageInfoCache* GLanguageInfoCache::Instance() { return gLanguageInfoCache; }

void GLanguageInfoCache::SetInstance(GLanguageInfoCache* cache) {
    if (cache == gLanguageInfoCache) return;
    std::unique_ptr<GLanguageInfoCache> old(gLanguageInfoCache);
    gLanguageInfoCache = cache;
    if (old) old->Save();
}

void GLanguageInfoCache::SetFile(const GPathName& file) {
    fFile = file;
    Load();
}

void GLanguageInfoCache::Load() {
    if (IsEmptyPath(fFile)) return;
    GExceptionContextScope context(fFile);
    if (!GFileSystem::FileExists(fFile) || GFileSystem::IsInUse(fFile)) return;
    // Other runs of the user look at, read and replace the file meanwhile:
    // their look whether it is in use holds it for a moment, so the open
    // can still find it held. The cache only saves reading string files
    // again: a file that cannot be opened or read now counts as in use, and
    // the run goes on without its entries.
    const int32_t before = fEntries.Count();
    int64_t fileTime = 0;
    try {
        // The time before the open: a file replaced in between is newer
        // than it, which only has more string files read again.
        ovplatform::FileInfo info;
        PWin32FileImp::ThrowIfError(ovplatform::GetFileInfo(PWin32FileImp::PlatformText(fFile), true, info));
        fileTime = info.modifiedSeconds;
        GFileInStream file(fFile);
        GBufferedInStreamDecorator buffered(file, kCacheReadAhead);
        GBin2TextStream text(buffered, nullptr);
        GDict<GString, GString> dict;
        while (ReadBlock(text, dict)) AddFromDictionary(dict);
    } catch (const GException&) {
        fEntries.SetCount(before);
        fChecked.SetCount(before);
        return;
    }

    if (fLoadedFileTime < 0 || fileTime < fLoadedFileTime) fLoadedFileTime = fileTime;
}

void GLanguageInfoCache::Save() {
    if (IsEmptyPath(fFile)) return;
    GExceptionContextScope context(fFile);
    if (GFileSystem::FileExists(fFile) && GFileSystem::IsInUse(fFile)) return;
    GBuffer bytes;
    {
        GMemoryOutStream out(bytes);
        GText2BinStream text(out, GUnicodeEncoding::Instance());
        for (int32_t i = 0; i < fEntries.Count(); ++i) WriteBlock(text, fEntries[i]);
    }
    ReplaceCacheFile(fFile, bytes);
}

bool GLanguageInfoCache::ReadBlock(GBin2TextStream& text, GDict<GString, GString>& dict) {
    dict.RemoveAll();
    GString word;
    GString rest;
    if (!text.ReadWord(word) || word != CacheASCII(kBeginDict)) return false;
    text.ReadLine(rest);
    GString key;
    GString value;
    for (;;) {
        text.SkipWhiteSpace(true);
        if (text.ReadQuotedString(key)) {
            text.SkipWhiteSpace(false);
            if (!text.ReadQuotedString(value)) return false;
            // Whatever follows the value on its line is ignored.
            text.ReadLine(rest);
            dict.Set(key, value);
            continue;
        }
        // Not a quoted key: the end of the block, or damage (a text cut off
        // by the end of the file has consumed everything, so no word follows).
        if (!text.ReadWord(word) || word != CacheASCII(kEndDict)) return false;
        text.ReadLine(rest);
        return true;
    }
}

void GLanguageInfoCache::AddFromDictionary(const GDict<GString, GString>& dict) {
    const GString* path = dict.Lookup(CacheASCII(kPathNameKey));
    const GString* languageId = dict.Lookup(CacheASCII(kLanguageIDKey));
    const GString* romanName = dict.Lookup(CacheASCII(kRomanNameKey));
    const GString* japaneseName = dict.Lookup(CacheASCII(kJapaneseNameKey));
    if (!path || !languageId || !romanName || !japaneseName) return;
    GLanguageInfo entry;
    entry.path.SetFromPlatform(*path);
    entry.languageId = *languageId;
    entry.romanName = *romanName;
    entry.japaneseName = *japaneseName;
    Append(entry, false);
}

void GLanguageInfoCache::Append(const GLanguageInfo& entry, bool checked) {
    fEntries.Append(entry);
    fChecked.Append(checked ? 1 : 0);
}

void GLanguageInfoCache::ReadLanguageOf(GLanguageInfo& entry) {
    GStringFileReader reader(entry.path);
    reader.ReadFile();
    entry.languageId = reader.Language();
    entry.romanName = LanguageText(entry.languageId, kRomanNameID);
    entry.japaneseName = LanguageText(entry.languageId, kJapaneseNameID);
}

void GLanguageInfoCache::Verify(int32_t index) {
    if (fChecked[index]) return;
    // A file copied in with its old modification time still shows a new
    // creation time where the file system records one. A file whose times
    // cannot be had keeps its entry as it is.
    int64_t fileTime = 0;
    if (fLoadedFileTime >= 0 && LatestFileTime(fEntries[index].path, fileTime) && fileTime >= fLoadedFileTime) {
        GLanguageInfo fresh;
        fresh.path = fEntries[index].path;
        ReadLanguageOf(fresh);
        fEntries[index] = fresh;
    }
    fChecked[index] = 1;
}

GLanguageInfo& GLanguageInfoCache::GetEntry(const GPathName& path) {
    for (int32_t i = 0; i < fEntries.Count(); ++i) {
        if (fEntries[i].path == path) {
            Verify(i);
            return fEntries[i];
        }
    }
    GLanguageInfo entry;
    entry.path = path;
    ReadLanguageOf(entry);
    Append(entry, true);
    return fEntries[fEntries.Count() - 1];
}

GLanguageInfo* GLanguageInfoCache::FindByLanguage(const GString& languageId) {
    for (int32_t i = 0; i < fEntries.Count(); ++i)
        if (fEntries[i].languageId == languageId) return &fEntries[i];
    return nullptr;
}

const GString& GLanguageInfoCache::GetRomanName(const GString& languageId) {
    if (const GLanguageInfo* entry = FindByLanguage(languageId)) return entry->romanName;
    return LanguageText(languageId, kRomanNameID);
}

const GString& GLanguageInfoCache::GetJapaneseName(const GString& languageId) {
    if (const GLanguageInfo* entry = FindByLanguage(languageId)) return entry->japaneseName;
    return LanguageText(languageId, kJapaneseNameID);
}
