#pragma once
// The ordered lists of database folders that feed the roots of a file
// database: the built-in list (installed and local databases, roots first)
// and the additional list (further folders, roots after the built-in ones).
// Each listed folder gets a cache file under the list's cache root, named
// after the folder (Local_all, Local2_all, ...). Display names and read-only
// flags live in the process-wide GfmRenamedFiles and GfmReadOnlyFiles.
//
// Caches are only ever created or deleted directly in the list's own cache
// root: a cache base read from the settings that lies elsewhere is dropped
// and replaced, and nothing outside the root is deleted.
#include <cstdint>

#include "GDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GfmtToolBase.h"

class GFileType;
class GfmFileDatabase;

class GfmtDatabases : public GfmtToolBase {
public:
    GfmtDatabases(GfmFileDatabase* database, GFileType* fileType, const GPathName& cacheRoot);
    ~GfmtDatabases() override;

    int32_t GetCount() const { return fPaths.Count(); }
    GPathName GetPath(int32_t index) const;
    void GetPath(int32_t index, GPathName& out) const;
    GPathName GetCache(int32_t index) const;
    void GetName(int32_t index, GString& out) const;
    void SetName(int32_t index, const GString& name);
    bool IsReadOnly(int32_t index) const;
    void SetReadOnly(int32_t index, bool readOnly);
    bool Find(const GPathName& path, int32_t& outIndex) const;

    // Lists the folder at the index (clamped) and adds it as a root; does
    // not mark the list modified.
    virtual void Insert(int32_t index, const GPathName& path, const GString& name, bool readOnly,
                        const GPathName& cacheBase);
    void Add(const GPathName& path, const GString& name, bool readOnly);
    void InsertPath(int32_t index, const GPathName& path);
    void Remove(int32_t index);
    void ChangePath(int32_t index, const GPathName& path);

    // Position of the list's first root among the file database's roots.
    virtual int32_t GetRootOffset() const = 0;

    const GPathName& GetCacheRoot() const { return fCacheRoot; }
    const GString& GetCacheSuffix() const { return fCacheSuffix; }

    // Whether the entry is the cache base itself or a sibling named after it
    // and "_" (Local_all and Local_enUS belong to Local; Local2_all does not).
    static bool BelongsTo(const GPathName& entry, const GPathName& cacheBase);

protected:
    // A new cache base and cache file for the folder, both empty when caches
    // are not kept or none could be made.
    void MakeCache(const GPathName& folder, GPathName& outBase, GPathName& outFile) const;
    // Deletes the cache files of the base; nothing unless the base lies
    // directly in the cache root.
    void DeleteCache(const GPathName& cacheBase) const;
    // Deletes every entry of the cache root that belongs to none of the bases.
    void PurgeCacheRoot(const GTable<GPathName>& cacheBases) const;
    bool IsInsideCacheRoot(const GPathName& path) const;
    GPathName CacheFileOf(const GPathName& cacheBase) const;

    GfmFileDatabase* fDatabase;
    GTable<GPathName> fPaths;
    GTable<GPathName> fCacheBases;
    GFileType* fFileType;
    GPathName fCacheRoot;
    GString fCacheSuffix;
};

class GfmtBuiltInDatabases : public GfmtDatabases {
public:
    GfmtBuiltInDatabases(GfmFileDatabase* database, GFileType* fileType, const GPathName& toolCacheFolder);

    void Insert(int32_t index, const GPathName& path, const GString& name, bool readOnly,
                const GPathName& cacheBase) override;
    int32_t GetRootOffset() const override { return 0; }
    bool Contains(const GPathName& path) const;

protected:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    GDict<GPathName, GPathName> fRemembered;
};

class GfmtAdditionalDatabases : public GfmtDatabases {
public:
    GfmtAdditionalDatabases(GfmFileDatabase* database, GFileType* fileType, const GPathName& toolCacheFolder);

    int32_t GetRootOffset() const override;

protected:
    void LoadSettings() override;
    void SaveSettings() override;
};
