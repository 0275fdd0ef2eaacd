#pragma once
// The file database of one stored file type: the files, folders and link
// files in an ordered list of root folders as one observed tree of entries.
// Roots load lazily (helped by one cache file per root), the tree is brought
// in line with the disk when asked and, with a refresh interval, at idle
// time; links are kept pointing at their originals; and the user's file
// operations change the disk first and the tree after.
//
// Observers hear code 10 for every change of the tree, 12 before and 11
// after a change of the sort mode, and 13 while an import places a file.
//
// Folders, caches, sorting and link files on disk are untrusted: folder
// nesting is bounded and never follows a folder into itself, links that lead
// round in a ring count as broken, and cache records are bounded and kept
// to their root.
#include <cstdint>
#include <memory>

#include "GDict.h"
#include "GEmptyMessage.h"
#include "GIdleTimeClient.h"
#include "GNonCopyable.h"
#include "GObserver.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GStopwatch.h"
#include "GSubject.h"
#include "GTable.h"
#include "GfmFileBase.h"
#include "GfmFileInfo.h"

class GFileType;
class GfmAcquiredFile;
class GfmFileCollection;
class GfmFileLink;
class GfmFileSingle;
class GfmRefreshJob;
class GfmSortStrategy;
class GfmSortingInfoFile;
class GmMutator;

typedef GfmFileTree::IndexPath GfmIndexPath;
typedef GfmFileTree::Change GfmTreeChange;
// Unknown files and sorting files of one root, by path.
typedef GDict<GPathName, GSharedObject<GfmFileInfo>> GfmSideRecords;
// Entries read from a cache, by path.
typedef GDict<GPathName, GfmFileRef> GfmEntryMap;

class GfmFileDatabase : public GNonCopyable,
                        public GReceiver<GEmptyMessage>,
                        public GIdleTimeClient,
                        public GSubject,
                        public GObserver {
public:
    // Notification codes.
    static constexpr int32_t kTreeChanged = 10;
    static constexpr int32_t kSortModeChanged = 11;
    static constexpr int32_t kSortModeWillChange = 12;
    static constexpr int32_t kImporting = 13;
    // The engine's idle tick.
    static constexpr int32_t kIdleTickSignal = 100;
    // Folders nested deeper than this below a root are not entered.
    static constexpr int32_t kMaxFolderDepth = 64;
    static constexpr int64_t kMaxCacheFileBytes = int64_t(64) << 20;
    static constexpr int32_t kMaxPathHints = 1 << 17;
    static constexpr int32_t kModeManual = 0;
    static constexpr int32_t kModeAlphabetic = 1;

    // `clock` drives the refresh stopwatch (null: the platform's clock).
    explicit GfmFileDatabase(GStopwatch::Clock clock = nullptr);
    ~GfmFileDatabase() override;

    // Roots.
    void AddRoot(int32_t index, const GPathName& path, GFileType* fileType, const GPathName& cachePath,
                 bool writeCache);
    void RemoveRoot(const GPathName& path, GFileType* fileType);
    int32_t IndexOfRoot(const GPathName& path, GFileType* fileType) const;
    bool IsRootPath(const GPathName& path) const;
    bool IsInsideRoots(const GPathName& path) const;
    bool FindRootOf(const GPathName& path, GPathName& outRoot) const;
    void GetRootPaths(GTable<GPathName>& out) const;
    void ProcessPendingRoots();
    GfmFileNode* GetTreeRoot();
    GfmFileTree& GetTree();
    GfmFileNode* GetRootNode(int32_t position);
    int32_t RootPosition(const GPathName& path, GFileType* fileType);
    int32_t RootPosition(const GPathName& path);
    int32_t PendingRootCount() const { return fPending.Count(); }

    // Refreshing.
    void RefreshAll(bool synchronously);
    // Seconds between idle refreshes; 0 (the default) refreshes only on request.
    void SetRefreshInterval(uint32_t seconds);
    uint32_t GetRefreshInterval() const { return fInterval; }
    bool IsTickConnected() const { return fTickConnected; }
    bool IsRefreshing() const { return fJob != nullptr; }

    // Sorting.
    void SetSortingMode(int32_t mode);
    int32_t GetSortingMode(const GfmIndexPath& indexPath) const;
    std::unique_ptr<GfmSortStrategy> GetSortStrategy(const GfmIndexPath& indexPath);

    // Observers: the first one attached brings the database up to date.
    void Attach(GObserver* observer) override;
    void Detach(GObserver* observer) override;
    using GObserver::Update;
    void Update(GSubject* subject) override;
    void Receive(int32_t id, const GEmptyMessage& message) override;
    // One step of the idle refresh; whether more idle time is wanted.
    bool DoIdle() override;

    // Loading, caches, refresh and links.
    void LoadRoot(const GPathName& path, GFileType* fileType, const GPathName& cachePath, bool writeCache);
    void ReadCache(const GPathName& cachePath, const GPathName& rootPath, GFileType* fileType, GfmEntryMap& entryMap,
                   GfmSideRecords& sideRecords);
    void WriteCache(const GPathName& cachePath, GfmFileNode* rootNode, const GfmSideRecords& sideRecords);
    void SaveAllCaches();
    void BuildSubtree(const GfmEntryMap& entryMap, GfmSideRecords& sideRecords, GfmFileNode* node);
    GfmFileRef MakeEntry(const GPathName& path, GFileType* fileType, GfmSideRecords& sideRecords);
    GSharedObject<GfmFileInfo> MakeSideRecord(const GPathName& path);
    GfmSortingInfoFile* FindSortingFile(GfmFileCollection& collection, GfmSideRecords& sideRecords);
    GfmSortingInfoFile* GetSortingFile(const GfmIndexPath& indexPath);
    void WriteSortingFile(const GfmIndexPath& indexPath);
    std::unique_ptr<GfmSortStrategy> MakeSortStrategy(GfmFileNode* node, GfmSideRecords& sideRecords);
    void RefreshPath(const GPathName& path);
    void RefreshSubtree(const GfmIndexPath& indexPath);
    void FollowUp(const GfmTreeChange& change);
    void ResolveLinks(const GPathName& path);
    bool RetargetLink(const GPathName& linkPath, const GPathName& originalPath);
    // The link nodes whose original is the path, or lies inside it with `inside`.
    void FindLinksTo(const GPathName& path, bool inside, GTable<GfmFileNode*>& out);

    // Queries.
    bool FindIndexPath(const GPathName& path, GfmIndexPath& out);
    void FindIndexPaths(const GTable<GString>& pathTexts, GTable<GfmIndexPath>& out);
    GfmFileNode* GetNode(const GfmIndexPath& indexPath, bool followLinks);
    GfmFileNode* FindNode(const GPathName& path, bool followLinks);
    GfmFileRef GetEntry(const GfmIndexPath& indexPath, bool followLinks);
    GfmFileRef FindEntry(const GPathName& path, bool followLinks);
    GfmFileSingle* GetSingle(const GfmIndexPath& indexPath);
    GfmFileCollection* GetCollection(const GfmIndexPath& indexPath);
    GfmFileLink* GetLink(const GfmIndexPath& indexPath);
    GfmFileSingle* FindSingle(const GPathName& path);
    GfmFileCollection* FindCollection(const GPathName& path);
    GfmFileLink* FindLink(const GPathName& path);
    bool IsReadOnly(const GfmIndexPath& indexPath);
    // The stored object an import is placing; error 2450 outside an import.
    GmMutator* GetCurrentImport();

    // Operations. Each changes the disk first, then the tree.
    static constexpr int32_t kAdded = 0;
    static constexpr int32_t kNotTaken = 1;
    static constexpr int32_t kRefused = 2;
    bool Add(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath, int32_t& outStatus);
    bool Add(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath);
    bool AddFile(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath, int32_t& outStatus);
    bool AddFolder(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath);
    GfmFileNode* ImportFolder(const GPathName& sourcePath, GfmFileCollection& collection);
    bool NewFile(const GfmIndexPath& indexPath, const GString& name, GPathName& outPath);
    bool NewFolder(const GfmIndexPath& indexPath, const GString& name, GPathName& outPath);
    bool Delete(const GfmIndexPath& indexPath, bool withLinks);
    bool Delete(const GPathName& path, bool withLinks);
    bool DeleteLink(const GfmIndexPath& indexPath);
    bool DeleteLink(const GPathName& path);
    bool Rename(const GfmIndexPath& indexPath, const GString& newName, GPathName& outPath);
    bool Rename(const GPathName& path, const GString& newName, GPathName& outPath);
    bool Rename(const GPathName& path, const GString& newName);
    GPathName SyncFileName(const GPathName& path);
    bool CreateLink(const GfmIndexPath& indexPath, const GfmIndexPath& targetIndexPath, GPathName& outLinkPath);
    bool CreateLink(const GfmIndexPath& indexPath, const GPathName& targetPath, GPathName& outLinkPath);
    bool CreateLink(const GPathName& folderPath, const GfmIndexPath& targetIndexPath, GPathName& outLinkPath);
    bool CreateLink(const GPathName& folderPath, const GPathName& targetPath, GPathName& outLinkPath);
    bool CreateLink(const GPathName& folderPath, const GPathName& targetPath);
    bool MoveItem(const GfmIndexPath& sourceIndexPath, const GfmIndexPath& targetIndexPath, GPathName& outPath,
                  bool move);
    bool MoveItem(const GPathName& sourcePath, const GfmIndexPath& targetIndexPath, GPathName& outPath);
    bool Export(const GPathName& path, const GPathName& targetPath, bool overwrite);
    bool ExportFile(const GfmIndexPath& indexPath, const GPathName& targetPath, bool overwrite);
    void ExportFolder(const GPathName& folderPath, const GPathName& targetParentFolder, GFileType* fileType);
    bool ExportFolder(const GfmIndexPath& indexPath, const GPathName& targetParentFolder);
    void MakeUniqueFilePath(GPathName& path, int32_t maxLength);
    void MakeUniqueFolderPath(GPathName& path, int32_t maxLength);
    bool TransferOnDisk(const GPathName& sourcePath, GPathName& targetPath, bool move);
    GfmFileRef PrepareCopiedEntry(const GPathName& path, GFileType* fileType, int32_t kind,
                                  const GfmIndexPath& indexPath);

private:
    friend class GfmRefreshJob;
    friend class GfmFolderRefresh;
    friend class GfmEntryUpdate;

    struct Root {
        GPathName path;
        GFileType* fileType;
        GPathName cachePath;
        bool writeCache;
    };

    void UnloadRoot(int32_t position);
    void UpdateTickConnection();
    void StartIdleRefresh();
    void FinishIdleRefresh();
    void CancelIdleRefresh();
    // Hands a change to the tree; false when the tree refused it.
    bool ApplyChange(GfmTreeChange& change);
    // The folder's strategy is told of a changed child, then its sorting
    // file is written when dirty.
    void TellFolder(const GfmIndexPath& folderPath, int32_t kind, int32_t from, int32_t to);
    GfmSideRecords* SideRecordsOf(const GfmIndexPath& indexPath);
    GfmSideRecords* SideRecordsOfPath(const GPathName& path);
    int32_t SortModeOf(int32_t rootPosition) const;
    bool IsReadOnlyPath(const GPathName& path) const;
    // Whether the folder at the path may be entered below the node: not too
    // deep, and not a folder already on the way down to it.
    bool MayEnterFolder(const GfmFileNode* parent, const GPathName& folder) const;
    GfmIndexPath ParentPath(const GfmIndexPath& indexPath) const;
    void InsertEntry(const GfmIndexPath& indexPath, const GfmFileRef& entry, GfmFileNode* node);
    bool UniqueStoredName(GfmFileNode* folder, GString& name) const;
    void RunEntryUpdate(const GfmIndexPath& indexPath, const GfmFileRef& oldEntry, const GfmFileRef& newEntry);
    void ReplaceLink(GfmFileNode* linkNode, const GfmFileRef& link);
    void CollectStoredFiles(GfmFileNode* node, GTable<GfmFileRef>& out) const;

    bool fLoading;
    GTable<Root> fPending;
    std::unique_ptr<GfmAcquiredFile> fCurrentImport;
    // The source folders an import is inside, outermost first.
    GTable<GPathName> fImportSources;
    GTable<Root> fRoots;
    std::unique_ptr<GfmFileTree> fTree;
    int32_t fSortMode;
    GDict<int32_t, int32_t> fSortModeOverrides;
    GTable<GPathName> fCachePaths;
    GTable<GfmSideRecords*> fSideRecords;
    GStopwatch fStopwatch;
    uint32_t fInterval;
    std::unique_ptr<GfmRefreshJob> fJob;
    // Index paths of paths found before. A hint only: a hit counts when the
    // node at the index path still holds the path; anything else walks the tree.
    GDict<GPathName, GfmIndexPath> fPathHints;
    bool fTickConnected;
    bool fStopwatchRunning;
};
