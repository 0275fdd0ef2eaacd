#pragma once
// For one file type (preflight profiles or action lists), the file database
// and the component tools that its browser works with: the built-in and
// additional database lists, the selection, the ordering and renaming, the
// filter, favourites, recents, mounted folders, item images and callbacks. The tool loads the components' settings when it is
// made and saves the changed ones when it goes; a base group that a live
// tool already uses is not used again, so two tools never write one group.
//
// A tool made with an empty base group keeps no settings and no caches
// (the configuration of the engine's start-up). It listens to signal 1701,
// paths that changed on disk, and has the database rescan them.
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GSmartPtr.h"
#include "GTable.h"
#include "GfmFileBase.h"

class GFileType;
class GfmFileDatabase;
class GfmtAdditionalDatabases;
class GfmtBuiltInDatabases;
class GfmtCallBacks;
class GfmtFavorites;
class GfmtFilter;
class GfmtImageManager;
class GfmtMounting;
class GfmtOrdering;
class GfmtRecents;
class GfmtRename;
class GfmtSelection;

class GfmtFileDatabaseTool : public GNonCopyable, public GReceiver<GPathName> {
public:
    static constexpr int32_t kPathChangedSignal = 1701;

    GfmtFileDatabaseTool(GFileType* fileType, int32_t moduleId, const GBuffer& baseGroup);
    // Shares the database and every component; keeps no settings and
    // listens to nothing.
    GfmtFileDatabaseTool(const GfmtFileDatabaseTool& other);
    ~GfmtFileDatabaseTool() override;

    GfmFileDatabase* GetFileDatabase() const { return fDatabase.Get(); }
    GfmtAdditionalDatabases* GetAdditionalDatabases() const { return fAdditional.Get(); }
    GfmtBuiltInDatabases* GetBuiltInDatabases() const { return fBuiltIn.Get(); }
    GfmtCallBacks* GetCallBacks() const { return fCallBacks.Get(); }
    GfmtFavorites* GetFavorites() const { return fFavorites.Get(); }
    GfmtFilter* GetFilter() const { return fFilter.Get(); }
    GfmtImageManager* GetImageManager() const { return fImageManager.Get(); }
    GfmtMounting* GetMounting() const { return fMounting.Get(); }
    GfmtOrdering* GetOrdering() const { return fOrdering.Get(); }
    GfmtRecents* GetRecents() const { return fRecents.Get(); }
    GfmtRename* GetRename() const { return fRename.Get(); }
    GfmtSelection* GetSelection() const { return fSelection.Get(); }
    GFileType* GetFileType() const { return fFileType; }

    // Out of line: replacing a part deletes the old one, whose type this
    // header only names.
    void SetCallBacks(const GSmartPtr<GfmtCallBacks>& callBacks);
    void SetFilter(const GSmartPtr<GfmtFilter>& filter);
    void SetOrdering(const GSmartPtr<GfmtOrdering>& ordering);
    void SetRename(const GSmartPtr<GfmtRename>& rename);
    void SetSelection(const GSmartPtr<GfmtSelection>& selection);

    // False when settings are not kept; otherwise the module and base group.
    bool GetSettingsLocation(int32_t& outModuleId, GBuffer& outGroup) const;
    // The folder that holds this tool's database caches; empty when none.
    const GPathName& GetCacheFolder() const { return fCacheFolder; }

    void Receive(int32_t id, const GPathName& path) override;

    // The process-wide registry: one tool per file type.
    static void Register(GFileType* fileType, GfmtFileDatabaseTool* tool);
    static GfmtFileDatabaseTool* FindForFileType(GFileType* fileType);

private:
    void Initialize(int32_t moduleId, const GBuffer& baseGroup, const GPathName& cacheRoot);
    void SaveAll();

    GSmartPtr<GfmFileDatabase> fDatabase;
    GSmartPtr<GfmtAdditionalDatabases> fAdditional;
    GSmartPtr<GfmtBuiltInDatabases> fBuiltIn;
    GSmartPtr<GfmtCallBacks> fCallBacks;
    GSmartPtr<GfmtFavorites> fFavorites;
    GSmartPtr<GfmtFilter> fFilter;
    GSmartPtr<GfmtImageManager> fImageManager;
    GSmartPtr<GfmtMounting> fMounting;
    GSmartPtr<GfmtOrdering> fOrdering;
    GSmartPtr<GfmtRecents> fRecents;
    GSmartPtr<GfmtRename> fRename;
    GSmartPtr<GfmtSelection> fSelection;
    GFileType* fFileType;
    int32_t fModuleId;
    GBuffer fBaseGroup;
    GPathName fCacheFolder;
    bool fConnected;
    bool fReserved;
};


// The link walk of the tool's database: links whose original is the path.
void FindLinksTo(GfmtFileDatabaseTool& tool, const GPathName& path, GTable<GfmFileNode*>& out);
