/*
 * Manages lists of database folders, each folder being a root of the file database with an
 * optional cache file in the list's cache folder. fPaths and fCacheBases run in parallel, one
 * cache base for each path, while display names and read-only marks live in the program-wide
 * lists. Insert picks or makes the cache and adds the root, and Remove undoes both. The built-in
 * list only remembers stored caches on loading and uses them when its folders are inserted; the
 * additional list inserts its stored folders itself. Loading also clears the cache folder of files
 * that belong to no known base.
 */
#include "GfmtDatabases.h"

#include <string>

#include "GException.h"
#include "GFileSystem.h"
#include "GFileSystemIterator.h"
#include "GPrefModule.h"
#include "GUTF8Encoding.h"
#include "GfmFileDatabase.h"
#include "GfmReadOnlyFiles.h"
#include "GfmRenamedFiles.h"

namespace {

// The last cache number tried before a folder goes without a cache.
constexpr int32_t kGfmtDatabasesLastCacheNumber = 1000;

std::string GfmtDatabasesLeaf(const GPathName& path) {
    return path.GetLeafName().ToStdString(GUTF8Encoding::Instance());
}

GPathName GfmtDatabasesChild(const GPathName& folder, const std::string& name) {
    GPathName child(folder);
    child.AppendText(GString(name.c_str(), GUTF8Encoding::Instance()));
    return child;
}

bool GfmtDatabasesExists(const GPathName& path) {
    return GFileSystem::FileExistsNoThrow(path) || GFileSystem::FolderExistsNoThrow(path);
}

void GfmtDatabasesDeleteEntries(const GTable<GPathName>& entries) {
    for (int32_t i = entries.Count() - 1; i >= 0; --i) {
        const GPathName& entry = entries[i];
        if (GFileSystem::FolderExistsNoThrow(entry))
            GFileSystem::DeleteFolderNoThrow(entry, GFileSystemIterator::kAll, GFileSystemIterator::kAll);
        else
            GFileSystem::DeleteNoThrow(entry);
    }
}

// An error midway leaves the entries found so far in the table.
void GfmtDatabasesListFolder(const GPathName& folder, GTable<GPathName>& out) {
    out.RemoveAll();
    try {
        for (GFileSystemIterator it(folder, GFileSystemIterator::kAll, 0); it != GFileSystemIterator::End();
             it.Advance())
            out.Append(*it.Current());
    } catch (const GException&) {
        // An unreadable cache folder has nothing to delete.
    }
}

}  // namespace

GfmtDatabases::GfmtDatabases(GfmFileDatabase* database, GFileType* fileType, const GPathName& cacheRoot)
    : fDatabase(database), fFileType(fileType), fCacheRoot(cacheRoot), fCacheSuffix("_all") {}

GfmtDatabases::~GfmtDatabases() {}

GPathName GfmtDatabases::GetPath(int32_t index) const {
    GPathName path;
    GetPath(index, path);
    return path;
}

// An index out of range gives an empty path, whereas GetName leaves its output as it was.
void GfmtDatabases::GetPath(int32_t index, GPathName& out) const {
    out = index >= 0 && index < fPaths.Count() ? fPaths[index] : GPathName();
}

GPathName GfmtDatabases::GetCache(int32_t index) const {
    return index >= 0 && index < fCacheBases.Count() ? fCacheBases[index] : GPathName();
}

void GfmtDatabases::GetName(int32_t index, GString& out) const {
    if (index < 0 || index >= fPaths.Count()) return;
    GfmRenamedFiles::Instance().GetDisplayName(fPaths[index], out);
}

void GfmtDatabases::SetName(int32_t index, const GString& name) {
    if (index < 0 || index >= fPaths.Count()) return;
    GString current;
    const bool known = GfmRenamedFiles::Instance().GetDisplayName(fPaths[index], current);
    if (known && current == name) return;
    GfmRenamedFiles::Instance().SetDisplayName(fPaths[index], name);
    SetModified();
}

bool GfmtDatabases::IsReadOnly(int32_t index) const {
    return index >= 0 && index < fPaths.Count() && GfmReadOnlyFiles::Instance().Contains(fPaths[index]);
}

void GfmtDatabases::SetReadOnly(int32_t index, bool readOnly) {
    // IsReadOnly also sees listed parent folders, so asking for read-only inside one adds no entry
    // of its own.
    if (index < 0 || index >= fPaths.Count() || IsReadOnly(index) == readOnly) return;
    GfmReadOnlyFiles::Instance().SetReadOnly(fPaths[index], readOnly);
    SetModified();
}

bool GfmtDatabases::Find(const GPathName& path, int32_t& outIndex) const {
    for (int32_t i = 0; i < fPaths.Count(); ++i) {
        if (fPaths[i] == path) {
            outIndex = i;
            return true;
        }
    }
    return false;
}

bool GfmtDatabases::IsInsideCacheRoot(const GPathName& path) const {
    // Caches are made directly in the root; a base anywhere else (the root
    // itself, a sub-folder that may lead elsewhere) is never ours.
    return !fCacheRoot.GetString().IsEmpty() && !path.GetString().IsEmpty() && path.GetParent() == fCacheRoot;
}

// A base is a path without the suffix, which need not exist itself: the base "Photos" has the
// cache file "Photos_all" beside it.
GPathName GfmtDatabases::CacheFileOf(const GPathName& cacheBase) const {
    return GfmtDatabasesChild(cacheBase.GetParent(),
                              GfmtDatabasesLeaf(cacheBase) + fCacheSuffix.ToStdString(GUTF8Encoding::Instance()));
}

// Brings the index into range and does not mark the settings as modified; Add, InsertPath and
// ChangePath do that themselves. With no cache root, or when no cache can be made, base and file
// stay empty and the root is added without a cache.
void GfmtDatabases::Insert(int32_t index, const GPathName& path, const GString& name, bool readOnly,
                           const GPathName& cacheBase) {
    if (index < 0) index = 0;
    if (index > fPaths.Count()) index = fPaths.Count();
    GPathName base;
    GPathName file;
    if (!fCacheRoot.GetString().IsEmpty()) {
        if (IsInsideCacheRoot(cacheBase)) {
            base = cacheBase;
            file = CacheFileOf(cacheBase);
        } else {
            // A base from elsewhere (settings can name any folder) is not
            // ours to use or delete: the folder gets a new cache.
            MakeCache(path, base, file);
        }
    }
    GfmReadOnlyFiles::Instance().SetReadOnly(path, readOnly);
    GfmRenamedFiles::Instance().SetDisplayName(path, name);
    fCacheBases.InsertAt(index, base);
    // The root must be added before the path enters fPaths. The additional list's GetRootOffset
    // looks up the root of fPaths[0], and with a new path already at position 0 it would look for
    // a root that is not there yet. The read-only mark and the name are set earlier, so they are
    // in place when the root appears.
    fDatabase->AddRoot(GetRootOffset() + index, path, fFileType, file, true);
    fPaths.InsertAt(index, path);
}

void GfmtDatabases::Add(const GPathName& path, const GString& name, bool readOnly) {
    Insert(fPaths.Count(), path, name, readOnly, GPathName());
    SetModified();
}

void GfmtDatabases::InsertPath(int32_t index, const GPathName& path) {
    // Passing the file name as display name means that none is stored, and false removes a
    // read-only entry the path may have had.
    Insert(index, path, path.GetLeafName(), false, GPathName());
    SetModified();
}

void GfmtDatabases::Remove(int32_t index) {
    if (index < 0 || index >= fPaths.Count()) return;
    fDatabase->RemoveRoot(fPaths[index], fFileType);
    // Comes after the root has left the database. The bases of both lists are needed until here,
    // so the entries are removed last.
    DeleteCache(fCacheBases[index]);
    fPaths.RemoveAt(index);
    fCacheBases.RemoveAt(index);
    SetModified();
}

void GfmtDatabases::ChangePath(int32_t index, const GPathName& path) {
    if (index < 0 || index >= fPaths.Count() || fPaths[index] == path) return;
    // Mark and name are looked up through fPaths[index], so they must be read before Remove. A
    // folder without a display name yields its file name, and after a change from "A" to "B" it is
    // still shown as "A".
    const bool readOnly = IsReadOnly(index);
    GString name;
    GetName(index, name);
    Remove(index);
    // The old cache went with the old path, and the empty base asks for a new one.
    Insert(index, path, name, readOnly, GPathName());
    SetModified();
}

// Finds a free name in the cache root and creates the empty file at once, so that the next search
// finds the name taken. For a folder "Photos" it tries "Photos_all", then "Photos2_all",
// "Photos3_all" and so on; with the second name the base is "Photos2". Both outputs stay empty on
// failure.
void GfmtDatabases::MakeCache(const GPathName& folder, GPathName& outBase, GPathName& outFile) const {
    outBase = GPathName();
    outFile = GPathName();
    if (fCacheRoot.GetString().IsEmpty()) return;
    try {
        const std::string leaf = GfmtDatabasesLeaf(folder);
        const std::string suffix = fCacheSuffix.ToStdString(GUTF8Encoding::Instance());
        std::string baseName = leaf;
        GPathName candidate = GfmtDatabasesChild(fCacheRoot, leaf + suffix);
        if (GfmtDatabasesExists(candidate)) {
            bool found = false;
            for (int32_t n = 2; n <= kGfmtDatabasesLastCacheNumber && !found; ++n) {
                baseName = leaf + std::to_string(n);
                candidate = GfmtDatabasesChild(fCacheRoot, baseName + suffix);
                found = !GfmtDatabasesExists(candidate);
            }
            if (!found) return;
        }
        if (!GFileSystem::CreateEmptyFile(candidate)) return;
        outBase = GfmtDatabasesChild(fCacheRoot, baseName);
        outFile = candidate;
    } catch (const GException&) {
        outBase = GPathName();
        outFile = GPathName();
    }
}

bool GfmtDatabases::BelongsTo(const GPathName& entry, const GPathName& cacheBase) {
    if (entry == cacheBase) return true;
    if (entry.GetParent() != cacheBase.GetParent()) return false;
    const std::string name = GfmtDatabasesLeaf(entry);
    const std::string base = GfmtDatabasesLeaf(cacheBase);
    // The character after the base must be "_". For the base "Photos" this takes in "Photos_all"
    // but not "Photos2_all", which is the cache of another folder with the same name. An empty
    // base matches nothing by its beginning.
    return !base.empty() && name.size() > base.size() && name.compare(0, base.size(), base) == 0 &&
           name[base.size()] == '_';
}

void GfmtDatabases::DeleteCache(const GPathName& cacheBase) const {
    // An empty base, which stands for a folder without a cache, ends here too.
    if (!IsInsideCacheRoot(cacheBase)) return;
    GTable<GPathName> entries;
    // The folder is listed completely before anything is deleted, so the iterator never walks a
    // folder that is changing.
    GfmtDatabasesListFolder(cacheBase.GetParent(), entries);
    GTable<GPathName> doomed;
    for (int32_t i = 0; i < entries.Count(); ++i)
        if (BelongsTo(entries[i], cacheBase)) doomed.Append(entries[i]);
    GfmtDatabasesDeleteEntries(doomed);
}

// Deletes everything in the cache root, sub-folders included, that belongs to none of the given
// bases. The caller must pass every base still wanted: an empty table empties the folder.
void GfmtDatabases::PurgeCacheRoot(const GTable<GPathName>& cacheBases) const {
    if (fCacheRoot.GetString().IsEmpty()) return;
    GTable<GPathName> entries;
    GfmtDatabasesListFolder(fCacheRoot, entries);
    GTable<GPathName> doomed;
    for (int32_t i = 0; i < entries.Count(); ++i) {
        bool kept = false;
        for (int32_t j = 0; j < cacheBases.Count() && !kept; ++j) kept = BelongsTo(entries[i], cacheBases[j]);
        if (!kept) doomed.Append(entries[i]);
    }
    GfmtDatabasesDeleteEntries(doomed);
}

// --- Built-in databases ---------------------------------------------------

namespace {

GPathName GfmtDatabasesListRoot(const GPathName& toolCacheFolder, const char* name) {
    // Without a tool cache folder the root stays empty, which turns caches off for the list.
    // Otherwise each list has its own sub-folder, so that purging one does not touch the caches of
    // the other.
    if (toolCacheFolder.GetString().IsEmpty()) return GPathName();
    return GfmtDatabasesChild(toolCacheFolder, name);
}

}  // namespace

GfmtBuiltInDatabases::GfmtBuiltInDatabases(GfmFileDatabase* database, GFileType* fileType,
                                           const GPathName& toolCacheFolder)
    : GfmtDatabases(database, fileType, GfmtDatabasesListRoot(toolCacheFolder, "BuiltIn")), fRemembered(7) {}

void GfmtBuiltInDatabases::Insert(int32_t index, const GPathName& path, const GString& name, bool readOnly,
                                  const GPathName& cacheBase) {
    // A remembered cache takes precedence over the one passed in, but the base class still checks
    // that it lies in the cache root. LoadSettings must therefore run before the folders are
    // inserted, or they get new caches.
    const GPathName* remembered = fRemembered.Lookup(path);
    GfmtDatabases::Insert(index, path, name, readOnly, remembered ? *remembered : cacheBase);
}

bool GfmtBuiltInDatabases::Contains(const GPathName& path) const {
    int32_t index;
    return Find(path, index);
}

void GfmtBuiltInDatabases::LoadSettings() {
    GTable<GPathName> paths;
    GTable<GPathName> caches;
    ReadList("Path", paths);
    ReadList("Cache", caches);
    // Nothing is added to the database here. A path without a stored cache is remembered with an
    // empty base, which leads to a new cache on insertion.
    for (int32_t i = 0; i < paths.Count(); ++i) fRemembered.Set(paths[i], i < caches.Count() ? caches[i] : GPathName());
    PurgeCacheRoot(caches);
}

void GfmtBuiltInDatabases::SaveSettings() {
    GTable<GPathName> paths(fPaths);
    GTable<GPathName> caches(fCacheBases);
    // Remembered folders that were not inserted this time keep their cache as long as they exist
    // on disk. For a folder that is gone, the cache is deleted and the pair is not written.
    for (int32_t i = fRemembered.FirstEntry(); i >= 0; i = fRemembered.NextEntry(i)) {
        const GPathName& folder = fRemembered.KeyAt(i);
        // The folder is in the copied lists already, with the cache it uses now, which may differ
        // from the remembered one.
        if (Contains(folder)) continue;
        if (GFileSystem::FolderExistsNoThrow(folder)) {
            paths.Append(folder);
            caches.Append(fRemembered.ValueAt(i));
        } else {
            DeleteCache(fRemembered.ValueAt(i));
        }
    }
    WriteList("Path", paths);
    WriteList("Cache", caches);
}

// --- Additional databases -------------------------------------------------

GfmtAdditionalDatabases::GfmtAdditionalDatabases(GfmFileDatabase* database, GFileType* fileType,
                                                 const GPathName& toolCacheFolder)
    : GfmtDatabases(database, fileType, GfmtDatabasesListRoot(toolCacheFolder, "Additional")) {}

int32_t GfmtAdditionalDatabases::GetRootOffset() const {
    // An empty list starts behind all present roots. With 3 roots there, the first folder becomes
    // root 3; from then on that folder's own root gives the offset, and the folder at index 1
    // becomes root 4.
    if (fPaths.Count() == 0) {
        GTable<GPathName> roots;
        fDatabase->GetRootPaths(roots);
        return roots.Count();
    }
    return fDatabase->IndexOfRoot(fPaths[0], fFileType);
}

void GfmtAdditionalDatabases::LoadSettings() {
    GTable<GPathName> paths;
    GTable<GPathName> caches;
    GTable<GString> names;
    GTable<bool> readOnly;
    ReadList("Path", paths);
    ReadList("Cache", caches);
    ReadList("Name", names);
    ReadList("ReadOnly", readOnly);
    // The four lists belong together by index, so shorter ones are filled up to the number of
    // paths. With 3 paths and 1 cache, entries 1 and 2 get an empty base, for which Insert makes a
    // cache. Each filled entry marks the settings as modified.
    for (int32_t i = caches.Count(); i < paths.Count(); ++i) {
        caches.Append(GPathName());
        SetModified();
    }
    for (int32_t i = names.Count(); i < paths.Count(); ++i) {
        names.Append(paths[i].GetLeafName());
        SetModified();
    }
    for (int32_t i = readOnly.Count(); i < paths.Count(); ++i) {
        readOnly.Append(false);
        SetModified();
    }
    for (int32_t i = 0; i < paths.Count(); ++i) Insert(i, paths[i], names[i], readOnly[i], caches[i]);
    // The caches in use now, not the ones read: a database whose stored cache
    // was missing or unusable has just been given a new one.
    PurgeCacheRoot(fCacheBases);
}

void GfmtAdditionalDatabases::SaveSettings() {
    GTable<GString> names;
    GTable<bool> readOnly;
    for (int32_t i = 0; i < fPaths.Count(); ++i) {
        GString name;
        // Without a display name this is the file name, which Insert recognises on loading and
        // does not store.
        GetName(i, name);
        names.Append(name);
        readOnly.Append(IsReadOnly(i));
    }
    WriteList("Path", fPaths);
    WriteList("Cache", fCacheBases);
    WriteList("Name", names);
    WriteList("ReadOnly", readOnly);
}
