/*
 * Keeps a tree of entries that mirrors several root folders on disk, and tells its observers when
 * the tree changes. A root is queued when added and loaded on demand: its cache file supplies
 * entries that are still current, the disk supplies the others, and the finished subtree enters
 * the tree in one change. Each change is followed by a repair of the links that point at what was
 * inserted, replaced or removed. Refreshing runs either at once or in idle steps. Side records and
 * cache paths are held in tables parallel to the tree's top-level nodes, so all three must change
 * together.
 */
#include "GfmFileDatabase.h"

#include <vector>

#include "GBin2TextStream.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GMemoryInStream.h"
#include "GSignal.h"
#include "GUnicodeEncoding.h"
#include "GfmEntryUpdate.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GfmFileLink.h"
#include "GfmFileSingle.h"
#include "GfmFolderRefresh.h"
#include "GfmReadOnlyFiles.h"
#include "GfmSortStrategy.h"
#include "GfmSortingInfo.h"

namespace {

// The null test matters because the tree's own root node is made without an entry, and walks over
// the whole tree begin there.
bool FileDatabaseIsCollection(const GfmFileRef& entry) { return entry && entry->GetKind() == GfmFileBase::kCollection; }

bool FileDatabaseIsLink(const GfmFileRef& entry) { return entry && entry->GetKind() == GfmFileBase::kLink; }

// Pre-order walk without recursion, so that no folder depth reaches the stack.
template <class F>
void FileDatabaseWalk(GfmFileNode* start, F visit) {
    // Children are pushed from last to first, so the first child is popped first: for children A
    // and B, A and all below it come before B. They are read after visit returns, so a visitor may
    // reorder the children of the node it gets. It must not delete nodes still waiting on the
    // stack, and start must not be null.
    std::vector<GfmFileNode*> stack(1, start);
    while (!stack.empty()) {
        GfmFileNode* node = stack.back();
        stack.pop_back();
        visit(node);
        for (int32_t i = node->ChildCount() - 1; i >= 0; --i) stack.push_back(node->ChildAt(i));
    }
}

// The word a cache file may use in place of a fixed value. As a modification date it is replaced
// by the file's date on disk, and as a version it is accepted.
const GString& FileDatabaseCurrentWord() {
    static const GString word("<CURRENT>");
    return word;
}

}  // namespace

// ---------------------------------------------------------------------------
// Model, roots and life cycle

GfmFileDatabase::GfmFileDatabase(GStopwatch::Clock clock)
    : fLoading(false),
      fTree(new GfmFileTree(new GfmFileNode())),
      fSortMode(kModeManual),
      fSortModeOverrides(7),
      fStopwatch(clock),
      fInterval(0),
      fTickConnected(false),
      fStopwatchRunning(false) {
    GfmFileTree::Change root(GfmFileTree::kSetRoot);
    root.node.reset(new GfmFileNode());
    fTree->Apply(root);
    // Attached after the root is set, so that this first change isn't passed on as a notification.
    fTree->Attach(static_cast<GObserver*>(this));
}

GfmFileDatabase::~GfmFileDatabase() {
    // Detaching first keeps the tree from calling back into an object that is being destroyed.
    fTree->Detach(static_cast<GObserver*>(this));
    if (fTickConnected) {
        Disconnect(kIdleTickSignal);
        fTickConnected = false;
    }
    Unregister();
    fJob.reset();
    // SaveAllCaches would first load the roots still pending, which means scanning folders during
    // destruction, so it runs only when none is left. The side records are deleted after it
    // because they are written into the caches.
    if (fPending.Count() == 0) SaveAllCaches();
    for (int32_t i = 0; i < fSideRecords.Count(); ++i) delete fSideRecords[i];
    fSideRecords.RemoveAll();
}

void GfmFileDatabase::AddRoot(int32_t index, const GPathName& path, GFileType* fileType, const GPathName& cachePath,
                              bool writeCache) {
    Root root{path, fileType, cachePath, writeCache};
    // The index is clamped to the list: with three roots, -1 becomes 0 and 10 becomes 3.
    if (index < 0) index = 0;
    if (index > fRoots.Count()) index = fRoots.Count();
    fPending.Append(root);
    fRoots.InsertAt(index, root);
    // Without observers nobody is looking at the tree, so loading waits until something asks for
    // it.
    if (Observers().Count() > 0) ProcessPendingRoots();
}

void GfmFileDatabase::RemoveRoot(const GPathName& path, GFileType* fileType) {
    // A root that is still pending has nothing in the tree yet, so taking it off the list spares
    // loading it.
    for (int32_t i = 0; i < fPending.Count(); ++i) {
        if (fPending[i].path == path && fPending[i].fileType == fileType) {
            fPending.RemoveAt(i);
            break;
        }
    }
    // The root leaves the list before its node leaves the tree, so IsInsideRoots no longer counts
    // it while its links are being repaired.
    const int32_t index = IndexOfRoot(path, fileType);
    if (index >= 0) fRoots.RemoveAt(index);
    // The other pending roots load first, so that the position found is the
    // one the root still has when it goes.
    ProcessPendingRoots();
    const int32_t position = RootPosition(path, fileType);
    if (position >= 0) UnloadRoot(position);
}

void GfmFileDatabase::UnloadRoot(int32_t position) {
    ProcessPendingRoots();
    if (position < 0 || position >= fSideRecords.Count()) return;
    // The cache is written while the nodes are still in the tree and the side records still exist;
    // neither can be recovered once the node is detached.
    WriteCache(fCachePaths[position], GetRootNode(position), *fSideRecords[position]);
    GfmTreeChange change(GfmFileTree::kDetachNode);
    change.path.Append(position);
    // The side records stay until the follow-up has walked the removed root.
    if (ApplyChange(change)) FollowUp(change);
    fCachePaths.RemoveAt(position);
    delete fSideRecords[position];
    fSideRecords.RemoveAt(position);
}

int32_t GfmFileDatabase::IndexOfRoot(const GPathName& path, GFileType* fileType) const {
    // Path and type together identify a root, so one folder can be listed twice for two file
    // types.
    for (int32_t i = 0; i < fRoots.Count(); ++i)
        if (fRoots[i].path == path && fRoots[i].fileType == fileType) return i;
    return -1;
}

bool GfmFileDatabase::IsRootPath(const GPathName& path) const {
    for (int32_t i = 0; i < fRoots.Count(); ++i)
        if (fRoots[i].path == path) return true;
    return false;
}

bool GfmFileDatabase::IsInsideRoots(const GPathName& path) const {
    GPathName root;
    return FindRootOf(path, root);
}

bool GfmFileDatabase::FindRootOf(const GPathName& path, GPathName& outRoot) const {
    if (path.GetString().IsEmpty()) return false;
    // Roots are tried in list order and the first that fits wins. With /a listed before /a/b, the
    // path /a/b/c gives /a, not the closer root.
    for (int32_t i = 0; i < fRoots.Count(); ++i) {
        if (GPathName::IsSameOrInside(path, fRoots[i].path)) {
            outRoot = fRoots[i].path;
            return true;
        }
    }
    return false;
}

void GfmFileDatabase::GetRootPaths(GTable<GPathName>& out) const {
    out.RemoveAll();
    for (int32_t i = 0; i < fRoots.Count(); ++i) out.Append(fRoots[i].path);
}

void GfmFileDatabase::ProcessPendingRoots() {
    // The flag stops re-entry: an observer that reads the tree during loading comes back here and
    // must not start the same roots again.
    if (fLoading || fPending.Count() == 0) return;
    fLoading = true;
    try {
        // Roots added while loading wait for the next request.
        const GTable<Root> pending(fPending);
        for (int32_t i = 0; i < pending.Count(); ++i)
            LoadRoot(pending[i].path, pending[i].fileType, pending[i].cachePath, pending[i].writeCache);
        fPending.RemoveAll();
    } catch (...) {
        fPending.RemoveAll();
        // Without this reset one failed load would block the loading of all later roots.
        fLoading = false;
        throw;
    }
    fLoading = false;
}

GfmFileNode* GfmFileDatabase::GetTreeRoot() {
    ProcessPendingRoots();
    return fTree->GetRoot();
}

GfmFileTree& GfmFileDatabase::GetTree() {
    ProcessPendingRoots();
    return *fTree;
}

// Does not load pending roots, unlike GetTreeRoot and GetTree, and so can be used while roots are
// loading. A position out of range gives null.
GfmFileNode* GfmFileDatabase::GetRootNode(int32_t position) {
    GfmFileNode* root = fTree->GetRoot();
    if (position < 0 || position >= root->ChildCount()) return nullptr;
    return root->ChildAt(position);
}

int32_t GfmFileDatabase::RootPosition(const GPathName& path, GFileType* fileType) {
    GfmFileNode* root = fTree->GetRoot();
    for (int32_t i = 0; i < root->ChildCount(); ++i) {
        const GfmFileRef& entry = root->ChildAt(i)->GetEntry();
        if (entry && entry->GetPathName() == path && entry->GetFileType() == fileType) return i;
    }
    return -1;
}

int32_t GfmFileDatabase::RootPosition(const GPathName& path) {
    GfmFileNode* root = fTree->GetRoot();
    for (int32_t i = 0; i < root->ChildCount(); ++i) {
        const GfmFileRef& entry = root->ChildAt(i)->GetEntry();
        if (entry && entry->GetPathName() == path) return i;
    }
    return -1;
}

void GfmFileDatabase::Update(GSubject* subject) {
    if (subject == fTree.get()) Notify(kTreeChanged);
}

void GfmFileDatabase::Attach(GObserver* observer) {
    // The first observer finds an up-to-date tree. The refresh runs before the observer is
    // attached, so it isn't notified of the changes that the refresh makes.
    if (Observers().Count() == 0) RefreshAll(true);
    GSubject::Attach(observer);
    UpdateTickConnection();
}

void GfmFileDatabase::Detach(GObserver* observer) {
    GSubject::Detach(observer);
    UpdateTickConnection();
}

void GfmFileDatabase::SetRefreshInterval(uint32_t seconds) {
    fInterval = seconds;
    // A running stopwatch is not restarted by a new interval. If 30 seconds have passed and the
    // interval drops from 60 to 10, the next tick already starts a refresh.
    UpdateTickConnection();
}

void GfmFileDatabase::UpdateTickConnection() {
    // Ticks are wanted only between refreshes, with an interval other than 0 and somebody
    // observing. Comparing this with fTickConnected makes repeated calls harmless: the signal
    // isn't connected twice and the stopwatch keeps its time. When a job ends the signal is
    // connected again and the stopwatch starts from zero, so the interval counts from the end of a
    // refresh.
    const bool wanted = !fJob && fInterval != 0 && Observers().Count() > 0;
    if (!wanted && fTickConnected) {
        Disconnect(kIdleTickSignal);
        fTickConnected = false;
        fStopwatch.Stop();
        fStopwatchRunning = false;
    } else if (wanted && !fTickConnected) {
        fStopwatch.Restart();
        fStopwatchRunning = true;
        Connect(kIdleTickSignal);
        fTickConnected = true;
    }
}

void GfmFileDatabase::Receive(int32_t id, const GEmptyMessage&) {
    if (id != kIdleTickSignal) return;
    if (fStopwatch.Elapsed() > static_cast<double>(fInterval) && Observers().Count() > 0) StartIdleRefresh();
}

void GfmFileDatabase::StartIdleRefresh() {
    // A job already under way is dropped and the refresh begins again from the start. Afterwards
    // UpdateTickConnection sees the job and disconnects the tick, so no second refresh is
    // triggered meanwhile.
    fJob.reset(new GfmRefreshJob(*this));
    Register();
    UpdateTickConnection();
}

void GfmFileDatabase::FinishIdleRefresh() {
    fJob.reset();
    Unregister();
    UpdateTickConnection();
}

void GfmFileDatabase::CancelIdleRefresh() {
    if (!fJob) return;
    FinishIdleRefresh();
}

bool GfmFileDatabase::DoIdle() {
    // One step is taken per call, which keeps each call short. The last step clears the job, and
    // the result then turns false.
    if (fJob && !fJob->Step()) FinishIdleRefresh();
    return fJob != nullptr;
}

void GfmFileDatabase::RefreshAll(bool synchronously) {
    if (!synchronously) {
        StartIdleRefresh();
        return;
    }
    // An idle job is given up first, because the full refresh below covers its work and the two
    // must not change the tree in turn.
    fJob.reset();
    Unregister();
    UpdateTickConnection();
    {
        GfmRefreshJob job(*this);
        while (job.Step()) {
        }
    }
    // A refresh made by hand counts too: the next automatic one is due a full interval from now.
    if (fStopwatchRunning) fStopwatch.Restart();
}

void GfmFileDatabase::SetSortingMode(int32_t mode) {
    if (mode == fSortMode) return;
    Notify(kSortModeWillChange);
    // The batch brackets the sorting of all folders, so both ways out must end it; the outer
    // handler does so before it throws on.
    fTree->BeginBatch();
    try {
        fSortMode = mode;
        FileDatabaseWalk(fTree->GetRoot(), [&](GfmFileNode* node) {
            if (!FileDatabaseIsCollection(node->GetEntry())) return;
            // A folder that can't be sorted or written is skipped, so that one failure doesn't
            // leave the remaining folders in the old order.
            try {
                GfmIndexPath path;
                fTree->GetIndexPath(node, path);
                std::unique_ptr<GfmSortStrategy> strategy = GetSortStrategy(path);
                strategy->Sort();
                WriteSortingFile(path);
            } catch (const GException&) {
            }
        });
    } catch (...) {
        fTree->EndBatch();
        throw;
    }
    fTree->EndBatch();
    Notify(kSortModeChanged);
}

int32_t GfmFileDatabase::SortModeOf(int32_t rootPosition) const {
    int32_t mode = fSortMode;
    // The mode of the whole database is the starting value and stands unless this root has an
    // override. A position of -1, used for nodes outside the tree, skips the lookup.
    if (rootPosition >= 0) fSortModeOverrides.Get(rootPosition, mode);
    return mode;
}

int32_t GfmFileDatabase::GetSortingMode(const GfmIndexPath& indexPath) const {
    return SortModeOf(indexPath.Count() > 0 ? indexPath[0] : -1);
}

std::unique_ptr<GfmSortStrategy> GfmFileDatabase::GetSortStrategy(const GfmIndexPath& indexPath) {
    GfmFileNode* node = fTree->NodeAt(indexPath);
    // Manual sorting needs all of these: the mode, a folder node, side records and a usable
    // sorting file. When one is lacking, as in a folder that can't be written and has no sorting
    // file, the folder is sorted alphabetically. That also covers a path without a node, so
    // callers such as TellFolder have to test the strategy's node.
    if (GetSortingMode(indexPath) == kModeManual && node) {
        GfmSideRecords* side = SideRecordsOf(indexPath);
        if (side && FileDatabaseIsCollection(node->GetEntry())) {
            GfmSortingInfoFile* file =
                FindSortingFile(*static_cast<GfmFileCollection*>(node->GetEntry().Get()), *side);
            if (file && file->GetSortMode() == GfmSortingInfo::kManual)
                return std::unique_ptr<GfmSortStrategy>(new GfmManualSortStrategy(node, fTree.get(), file));
        }
    }
    return std::unique_ptr<GfmSortStrategy>(new GfmAlphabeticSortStrategy(node, fTree.get()));
}

bool GfmFileDatabase::ApplyChange(GfmTreeChange& change) { return fTree->Apply(change); }

GfmSideRecords* GfmFileDatabase::SideRecordsOf(const GfmIndexPath& indexPath) {
    // The first index of a path names the root: [2, 0, 5] belongs to the side records at position
    // 2. The empty path means the tree's own root, which has none.
    if (indexPath.Count() == 0) return nullptr;
    const int32_t position = indexPath[0];
    if (position < 0 || position >= fSideRecords.Count()) return nullptr;
    return fSideRecords[position];
}

GfmSideRecords* GfmFileDatabase::SideRecordsOfPath(const GPathName& path) {
    GfmFileNode* root = fTree->GetRoot();
    // Both counts bound the loop because the tables differ briefly: LoadRoot adds side records
    // before the node, and UnloadRoot removes them after it.
    for (int32_t i = 0; i < root->ChildCount() && i < fSideRecords.Count(); ++i) {
        const GfmFileRef& entry = root->ChildAt(i)->GetEntry();
        if (entry && GPathName::IsSameOrInside(path, entry->GetPathName())) return fSideRecords[i];
    }
    return nullptr;
}

GfmIndexPath GfmFileDatabase::ParentPath(const GfmIndexPath& indexPath) const {
    GfmIndexPath parent(indexPath);
    // [1, 4, 2] becomes [1, 4], and an empty path stays empty.
    if (parent.Count() > 0) parent.RemoveAt(parent.Count() - 1);
    return parent;
}

void GfmFileDatabase::TellFolder(const GfmIndexPath& folderPath, int32_t kind, int32_t from, int32_t to) {
    std::unique_ptr<GfmSortStrategy> strategy = GetSortStrategy(folderPath);
    if (!strategy->GetNode()) return;
    // Kind 0 is a changed child, 1 a renamed one, and other values a move, the one case that uses
    // `to`.
    switch (kind) {
        case 0:
            strategy->ChildChanged(from);
            break;
        case 1:
            strategy->ChildRenamed(from);
            break;
        default:
            strategy->ChildMoved(from, to);
            break;
    }
    // The strategy may have altered the sorting information, so it is written once the strategy
    // has been told.
    WriteSortingFile(folderPath);
}

// Keeps BuildSubtree from recursing for ever when a folder leads back to one of its own ancestors.
// Each ancestor is compared by path and also as a file-system object, since the same folder can be
// reached under two paths. Too great a depth and any error in the comparison count as a refusal.
bool GfmFileDatabase::MayEnterFolder(const GfmFileNode* parent, const GPathName& folder) const {
    int32_t depth = 0;
    for (const GfmFileNode* n = parent; n; n = n->GetParent()) {
        if (++depth > kMaxFolderDepth) return false;
        const GfmFileRef& entry = n->GetEntry();
        if (!entry) continue;
        try {
            if (entry->GetPathName() == folder || GFileSystem::IsSameFile(entry->GetPathName(), folder)) return false;
        } catch (const GException&) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading and the cache file

void GfmFileDatabase::LoadRoot(const GPathName& path, GFileType* fileType, const GPathName& cachePath,
                               bool writeCache) {
    int32_t position = 0;
    const int32_t index = IndexOfRoot(path, fileType);
    // The position counts the earlier roots that are really in the tree. With roots A, B, C of
    // which A and C are loaded, B has index 1 and one predecessor, so it goes in at position 1,
    // between them.
    for (int32_t i = 0; i < index; ++i)
        if (RootPosition(fRoots[i].path, fRoots[i].fileType) >= 0) ++position;
    if (position > fTree->GetRoot()->ChildCount()) position = fTree->GetRoot()->ChildCount();
    GfmFileRef collection = GfmFileBaseFactory::Instance().CreateCollection(path, fileType, true, true);
    if (!collection) return;
    std::unique_ptr<GfmFileNode> node(new GfmFileNode(collection));
    GfmEntryMap entryMap;
    std::unique_ptr<GfmSideRecords> side(new GfmSideRecords());
    // Without a cache file the map stays empty, and BuildSubtree then makes every entry from disk.
    if (!cachePath.GetString().IsEmpty() && GFileSystem::FileExistsNoThrow(cachePath))
        ReadCache(cachePath, path, fileType, entryMap, *side);
    // The subtree is completed before it is inserted, so observers see the whole root arrive in
    // one change.
    BuildSubtree(entryMap, *side, node.get());
    GfmTreeChange change(GfmFileTree::kInsertNode);
    change.path.Append(position);
    change.node.reset(node.release());
    // Side records and cache path go in before the change is applied, because whoever is notified
    // of it may already look them up by position. If the tree refuses the change, both are taken
    // out again to keep the tables parallel.
    fSideRecords.InsertAt(position, side.release());
    // An empty cache path makes WriteCache return at once, so a root added without writeCache
    // reads its cache but doesn't overwrite it.
    fCachePaths.InsertAt(position, writeCache ? cachePath : GPathName());
    if (!ApplyChange(change)) {
        delete fSideRecords[position];
        fSideRecords.RemoveAt(position);
        fCachePaths.RemoveAt(position);
        return;
    }
    FollowUp(change);
}

void GfmFileDatabase::ReadCache(const GPathName& cachePath, const GPathName& rootPath, GFileType* fileType,
                                GfmEntryMap& entryMap, GfmSideRecords& sideRecords) {
    entryMap.RemoveAll();
    sideRecords.RemoveAll();
    GBuffer bytes;
    if (!GfmReadSmallFile(cachePath, kMaxCacheFileBytes, bytes)) return;
    const GPathName folder = cachePath.GetParent();
    bool stop = false;
    try {
        GMemoryInStream in(bytes);
        GBin2TextStream reader(in, GUnicodeEncoding::Instance());
        GfmInfoRecord record;
        while (!stop && ReadInfoText(record, reader)) {
            GString text;
            if (GfmGetInfo(record, "PathName", text)) {
                GPathName path(text);
                // Relative paths count from the cache file's own folder, so a folder can be moved
                // together with its cache. The full path is put back into the record, because the
                // entry reads it from there. The word for the current date is looked at in this
                // branch alone and has no effect in records with absolute paths.
                if (path.IsRelative()) {
                    path = GPathName(folder, path);
                    GfmSetInfo(record, "PathName", path.GetString());
                    GString date;
                    GDate current;
                    if (GfmGetInfo(record, "ModificationDate", date) && date == FileDatabaseCurrentWord() &&
                        GfmReadModificationDate(path, current))
                        GfmSetInfo(record, "ModificationDate", GfmDateText(current));
                }
                // A record never speaks for anything outside its root.
                if (!GPathName::IsSameOrInside(path, rootPath)) continue;
            }
            // Entries are tried first; a record that makes none may still be a side record or the
            // configuration record.
            GfmFileRef entry = GfmFileBaseFactory::Instance().CreateFromInfo(record, fileType);
            if (entry) {
                entryMap.Set(entry->GetPathName(), entry);
                continue;
            }
            GString infoType;
            GfmGetInfo(record, "InfoType", infoType);
            GSharedObject<GfmFileInfo> side;
            if (infoType == GString("SortingInfoFile"))
                side = new GfmSortingInfoFile();
            else if (infoType == GString("UnknownFile"))
                side = new GfmUnknownFile();
            if (side) {
                if (side->ReadInfo(record)) sideRecords.Set(side->GetPathName(), side);
            } else if (infoType == GString("ConfigurationInfo")) {
                GString version;
                GfmGetInfo(record, "Version", version);
                // Any version but 3 or the word for the current one stops the reading.
                if (version.ParseInt() != 3 && version != FileDatabaseCurrentWord()) stop = true;
            }
        }
    } catch (const GException&) {
        stop = true;
    }
    // Entries read before the stop are discarded too, so the tree is then built from disk. Side
    // records stay, because MakeEntry and FindSortingFile check whether each is outdated before
    // relying on it.
    if (stop) entryMap.RemoveAll();
}

void GfmFileDatabase::WriteCache(const GPathName& cachePath, GfmFileNode* rootNode, const GfmSideRecords& sideRecords) {
    if (cachePath.GetString().IsEmpty() || !rootNode) return;
    try {
        GTable<GfmInfoRecord> records;
        GfmInfoRecord configuration;
        GfmSetInfo(configuration, "InfoType", GString("ConfigurationInfo"));
        GfmSetInfo(configuration, "Version", GString("3"));
        // The configuration record goes first, so a reader that doesn't know the version stops
        // before it has made any entry.
        records.Append(configuration);
        FileDatabaseWalk(rootNode, [&](GfmFileNode* node) {
            if (!node->GetEntry()) return;
            GfmInfoRecord record;
            node->GetEntry()->WriteInfo(record);
            records.Append(record);
        });
        for (int32_t i = sideRecords.FirstEntry(); i >= 0; i = sideRecords.NextEntry(i)) {
            GfmInfoRecord record;
            sideRecords.ValueAt(i)->WriteInfo(record);
            records.Append(record);
        }
        GFileSystem::CreateFolder(cachePath.GetParent());
        // A failure to write is ignored, since the cache merely saves time: whatever it lacks is
        // read from disk at the next load.
        GfmWriteRecordFile(cachePath, GUnicodeEncoding::Instance(), records.Data(), records.Count());
    } catch (const GException&) {
    }
}

void GfmFileDatabase::SaveAllCaches() {
    ProcessPendingRoots();
    for (int32_t i = 0; i < fCachePaths.Count() && i < fSideRecords.Count(); ++i)
        WriteCache(fCachePaths[i], GetRootNode(i), *fSideRecords[i]);
}

void GfmFileDatabase::BuildSubtree(const GfmEntryMap& entryMap, GfmSideRecords& sideRecords, GfmFileNode* node) {
    if (!FileDatabaseIsCollection(node->GetEntry())) return;
    GfmFileCollection* collection = static_cast<GfmFileCollection*>(node->GetEntry().Get());
    GTable<GPathName> paths;
    collection->ListFolder(paths);
    for (int32_t i = 0; i < paths.Count(); ++i) {
        GfmFileRef entry;
        // A cached entry is taken only while it matches the disk; an outdated or unknown one is
        // made anew, which may mean opening the file.
        if (!(entryMap.Get(paths[i], entry) && !entry->IsOutdated()))
            entry = MakeEntry(paths[i], collection->GetFileType(), sideRecords);
        // Files that are no entries, such as sorting files, end here. MakeEntry has put them among
        // the side records.
        if (!entry) continue;
        GfmFileNode* child = new GfmFileNode(entry);
        node->InsertChild(node->ChildCount(), child);
        if (FileDatabaseIsCollection(entry)) {
            // The parent is passed, not the child: the child already carries this path, and the
            // check would refuse every folder. A refused folder stays in the tree without
            // children.
            if (MayEnterFolder(node, paths[i])) BuildSubtree(entryMap, sideRecords, child);
        } else if (FileDatabaseIsLink(entry)) {
            GfmFileLink* link = static_cast<GfmFileLink*>(entry.Get());
            // Whether the original lies under a root depends on the roots listed now, so it is
            // decided at each load and not taken from the cache.
            if (!IsInsideRoots(link->GetOriginal())) link->SetOutside(true);
        }
    }
    // Sorting comes last, when all the children are in place.
    MakeSortStrategy(node, sideRecords)->Sort();
}

GfmFileRef GfmFileDatabase::MakeEntry(const GPathName& path, GFileType* fileType, GfmSideRecords& sideRecords) {
    GSharedObject<GfmFileInfo> side;
    if (sideRecords.Get(path, side)) {
        // A current side record says that this path was examined before and is no entry, which
        // spares opening the file again. Once outdated, the record is dropped and the path gets a
        // new chance to become an entry.
        if (!side->IsOutdated()) return GfmFileRef();
        sideRecords.Remove(path);
    }
    GfmFileRef entry = GfmFileBaseFactory::Instance().CreateForPath(path, fileType);
    if (entry) return entry;
    side = MakeSideRecord(path);
    if (side) sideRecords.Set(path, side);
    return GfmFileRef();
}

GSharedObject<GfmFileInfo> GfmFileDatabase::MakeSideRecord(const GPathName& path) {
    // Folders and missing paths get no side record.
    if (!GFileSystem::FileExistsNoThrow(path)) return GSharedObject<GfmFileInfo>();
    GString leaf = path.GetLeafName();
    leaf.ConvertToUnicode();
    const GString suffix(".infofile");
    // The suffix has 9 characters. For "notes.infofile" with 14, the test starts at 5 and matches;
    // for ".infofile" alone it starts at 0; for "a.txt" the start is -4 and the test is skipped.
    const int32_t at = leaf.UnitLength() - 9;
    if (at >= 0 && leaf.Mid(at, 9) == suffix) {
        GSharedObject<GfmSortingInfoFile> file(new GfmSortingInfoFile(path));
        // A file that has the suffix but can't be read as a sorting file falls through and is
        // recorded as an unknown file.
        if (file->Reload()) return GSharedObject<GfmFileInfo>(file.Get());
    }
    return GSharedObject<GfmFileInfo>(new GfmUnknownFile(path));
}

GfmSortingInfoFile* GfmFileDatabase::FindSortingFile(GfmFileCollection& collection, GfmSideRecords& sideRecords) {
    GPathName path;
    collection.GetInfoFilePath(path);
    GSharedObject<GfmFileInfo> side;
    GfmSortingInfoFile* file = nullptr;
    // The record in memory is used when there is one, after a reload if the disk has changed. Kind
    // 1 marks a sorting file, and without that test the cast would be wrong for an unknown file at
    // the same path.
    if (sideRecords.Get(path, side)) {
        if (side->IsOutdated()) side->Reload();
        if (side->GetKind() == 1) file = static_cast<GfmSortingInfoFile*>(side.Get());
    }
    if (!file) {
        try {
            const GPathName& folder = collection.GetPathName();
            // A sorting file is created only where it can be written. Null makes the callers fall
            // back to alphabetical order.
            if (!GFileSystem::FolderExistsNoThrow(folder) || !GFileSystem::IsWritable(folder)) return nullptr;
            side = MakeSideRecord(path);
            if (!side || side->GetKind() != 1) {
                GfmSortingInfoFile* fresh = new GfmSortingInfoFile(path);
                side = fresh;
                // A new file is marked dirty so that WriteIfDirty puts it on disk even though
                // nothing has been sorted yet. The record is stored after the write, so a write
                // that throws leaves no record behind.
                fresh->MarkDirty();
                fresh->WriteIfDirty();
            }
            sideRecords.Set(path, side);
            // The pointer handed out stays owned by the side records and must not be kept beyond
            // the removal of its record.
            file = static_cast<GfmSortingInfoFile*>(side.Get());
        } catch (const GException&) {
            return nullptr;
        }
    }
    if (file->GetSortMode() != GfmSortingInfo::kManual) file->SetSortMode(GfmSortingInfo::kManual);
    return file;
}

GfmSortingInfoFile* GfmFileDatabase::GetSortingFile(const GfmIndexPath& indexPath) {
    GfmFileNode* node = fTree->NodeAt(indexPath);
    GfmSideRecords* side = SideRecordsOf(indexPath);
    if (!node || !side || !FileDatabaseIsCollection(node->GetEntry())) return nullptr;
    return FindSortingFile(*static_cast<GfmFileCollection*>(node->GetEntry().Get()), *side);
}

void GfmFileDatabase::WriteSortingFile(const GfmIndexPath& indexPath) {
    if (GfmSortingInfoFile* file = GetSortingFile(indexPath)) file->WriteIfDirty();
}

std::unique_ptr<GfmSortStrategy> GfmFileDatabase::MakeSortStrategy(GfmFileNode* node, GfmSideRecords& sideRecords) {
    // The root position of a node not yet in the tree is unknown: the mode of
    // the whole database applies, as it does to every root without override.
    GfmIndexPath path;
    const int32_t position = fTree->GetIndexPath(node, path) && path.Count() > 0 ? path[0] : -1;
    if (SortModeOf(position) == kModeManual && FileDatabaseIsCollection(node->GetEntry())) {
        GfmSortingInfoFile* file =
            FindSortingFile(*static_cast<GfmFileCollection*>(node->GetEntry().Get()), sideRecords);
        // The strategy gets no tree here, because BuildSubtree sorts nodes that are not part of it
        // yet; GetSortStrategy passes the tree for nodes that are.
        if (file && file->GetSortMode() == GfmSortingInfo::kManual)
            return std::unique_ptr<GfmSortStrategy>(new GfmManualSortStrategy(node, nullptr, file));
    }
    return std::unique_ptr<GfmSortStrategy>(new GfmAlphabeticSortStrategy(node, nullptr));
}

// ---------------------------------------------------------------------------
// Refresh and links

void GfmFileDatabase::RefreshPath(const GPathName& path) {
    // Climbs to the nearest folder that the tree knows. A new file /r/a/new.pdf has no node yet,
    // so /r/a is refreshed and finds it. The climb ends when the path leaves the roots, or when a
    // path is its own parent, which would otherwise loop for ever.
    GPathName current(path);
    while (!current.GetString().IsEmpty()) {
        if (!IsInsideRoots(current)) return;
        ProcessPendingRoots();
        GfmIndexPath indexPath;
        if (FindIndexPath(current, indexPath)) {
            RefreshSubtree(indexPath);
            return;
        }
        const GPathName parent = current.GetParent();
        if (parent == current) return;
        current = parent;
    }
}

void GfmFileDatabase::RefreshSubtree(const GfmIndexPath& indexPath) {
    // The idle job is given up before the tree is changed here, so that two refreshes don't work
    // on it by turns.
    CancelIdleRefresh();
    ProcessPendingRoots();
    GfmFileNode* node = fTree->NodeAt(indexPath);
    if (!node) return;
    GTable<GPathName> collected;
    // Finds the folder to refresh for a node: the nearest folder at or above it, then further up
    // while that folder is itself outdated, since a vanished folder can be dealt with only from
    // its parent. The climb stops at the database root folder.
    auto collect = [&](GfmFileNode* from) {
        GfmFileNode* folder = from;
        while (folder && folder != fTree->GetRoot() && !FileDatabaseIsCollection(folder->GetEntry()))
            folder = folder->GetParent();
        if (!folder || folder == fTree->GetRoot()) return;
        while (folder->GetEntry()->IsOutdated() && folder->GetParent() && folder->GetParent() != fTree->GetRoot() &&
               FileDatabaseIsCollection(folder->GetParent()->GetEntry()))
            folder = folder->GetParent();
        const GPathName& path = folder->GetEntry()->GetPathName();
        // The list keeps outermost folders only. If /r/a/b is listed and /r/a arrives, /r/a/b is
        // removed; if /r/a is listed, /r/a/b is not added. No folder is thus refreshed twice.
        for (int32_t i = 0; i < collected.Count(); ++i)
            if (GPathName::IsSameOrInside(path, collected[i])) return;
        for (int32_t i = collected.Count() - 1; i >= 0; --i)
            if (GPathName::IsSameOrInside(collected[i], path)) collected.RemoveAt(i);
        collected.Append(path);
    };
    collect(node);
    // Folders whose files the links below point at are refreshed too.
    GTable<GPathName> originals;
    FileDatabaseWalk(node, [&](GfmFileNode* n) {
        if (FileDatabaseIsLink(n->GetEntry()))
            originals.Append(static_cast<GfmFileLink*>(n->GetEntry().Get())->GetOriginal());
    });
    for (int32_t i = 0; i < originals.Count(); ++i) {
        GfmIndexPath originalPath;
        if (FindIndexPath(originals[i], originalPath)) collect(fTree->NodeAt(originalPath));
    }
    // Going backwards refreshes the folders of the originals before the folder of the node itself,
    // so its links meet current originals. Each path is looked up again because an earlier refresh
    // may have moved or removed its node.
    for (int32_t i = collected.Count() - 1; i >= 0; --i) {
        GfmIndexPath path;
        if (!FindIndexPath(collected[i], path)) continue;
        GfmSideRecords* side = SideRecordsOf(path);
        GfmFileNode* folder = fTree->NodeAt(path);
        if (!side || !folder) continue;
        GfmFolderRefresh refresh(*this, folder, *side);
        while (refresh.Step()) {
        }
    }
    if (fStopwatchRunning) fStopwatch.Restart();
}

void GfmFileDatabase::RunEntryUpdate(const GfmIndexPath& indexPath, const GfmFileRef& oldEntry,
                                     const GfmFileRef& newEntry) {
    // The steps run to the end at once, with no idle time between them.
    GfmEntryUpdate update(*this, indexPath, oldEntry, newEntry);
    while (update.Step()) {
    }
}

void GfmFileDatabase::CollectStoredFiles(GfmFileNode* node, GTable<GfmFileRef>& out) const {
    FileDatabaseWalk(node, [&](GfmFileNode* n) {
        if (n->GetEntry() && n->GetEntry()->GetKind() == GfmFileBase::kSingle) out.Append(n->GetEntry());
    });
}

// Repairs links after a change has been applied. By then the tree holds the new state and
// change.node holds what it replaced or removed, so the change must be passed on as Apply left it.
void GfmFileDatabase::FollowUp(const GfmTreeChange& change) {
    switch (change.kind) {
        case GfmFileTree::kReplaceEntry: {
            GfmFileNode* node = fTree->NodeAt(change.path);
            if (!node || !node->GetEntry() || !change.node) return;
            const GfmFileRef& now = node->GetEntry();
            const GfmFileRef& before = change.node->GetEntry();
            if (now->GetKind() == GfmFileBase::kSingle) {
                RunEntryUpdate(change.path, before, now);
            } else if (now->GetKind() == GfmFileBase::kCollection && before &&
                       before->GetPathName() != now->GetPathName()) {
                // A folder with a new path takes its files along, so links into the old folder are
                // pointed at the same place in the new one. With /r/old renamed to /r/new, a link
                // to /r/old/x.pdf leads to /r/new/x.pdf, and a link to the folder itself leads to
                // /r/new.
                const GPathName oldFolder = before->GetPathName();
                const GPathName newFolder = now->GetPathName();
                GTable<GfmFileNode*> links;
                FindLinksTo(oldFolder, true, links);
                GTable<GPathName> linkPaths, targets;
                for (int32_t i = 0; i < links.Count(); ++i) {
                    try {
                        const GPathName original =
                            static_cast<GfmFileLink*>(links[i]->GetEntry().Get())->GetOriginal();
                        GfmIndexPath unused;
                        // An original that the tree still finds at its old path needs no new
                        // target.
                        if (FindIndexPath(original, unused)) continue;
                        GPathName target(newFolder);
                        if (original != oldFolder) target.Append(original.MakeRelative(oldFolder));
                        linkPaths.Append(links[i]->GetEntry()->GetPathName());
                        targets.Append(target);
                    } catch (const GException&) {
                    }
                }
                // Retargeting starts after all the paths are gathered, because it replaces entries
                // in the tree that the loop above reads.
                for (int32_t i = 0; i < linkPaths.Count(); ++i) RetargetLink(linkPaths[i], targets[i]);
            }
            return;
        }
        case GfmFileTree::kInsertNode: {
            GfmFileNode* node = fTree->NodeAt(change.path);
            // Links that were waiting for this path, or for something inside it, can be mended
            // now.
            if (node && node->GetEntry()) ResolveLinks(node->GetEntry()->GetPathName());
            return;
        }
        case GfmFileTree::kDetachNode: {
            if (!change.node) return;
            GTable<GfmFileRef> files;
            CollectStoredFiles(change.node.get(), files);
            // The removed subtree is no longer in the tree, so the index path is left empty.
            // Passing no new entry has the links to each file read again as pointing outside.
            for (int32_t i = 0; i < files.Count(); ++i) RunEntryUpdate(GfmIndexPath(), files[i], GfmFileRef());
            return;
        }
    }
}

// Walks the whole tree, so its cost grows with the number of entries. The nodes returned are valid
// only until the tree changes, which is why callers turn them into paths before they repair
// anything.
void GfmFileDatabase::FindLinksTo(const GPathName& path, bool inside, GTable<GfmFileNode*>& out) {
    out.RemoveAll();
    FileDatabaseWalk(fTree->GetRoot(), [&](GfmFileNode* n) {
        if (!FileDatabaseIsLink(n->GetEntry())) return;
        const GPathName& original = static_cast<GfmFileLink*>(n->GetEntry().Get())->GetOriginal();
        if (inside ? GPathName::IsSameOrInside(original, path) : original == path) out.Append(n);
    });
}

void GfmFileDatabase::ReplaceLink(GfmFileNode* linkNode, const GfmFileRef& link) {
    GfmIndexPath path;
    // An empty path would mean the tree's own root, which can't be a link.
    if (!fTree->GetIndexPath(linkNode, path) || path.Count() == 0) return;
    GfmTreeChange change(GfmFileTree::kReplaceEntry);
    change.path = path;
    change.node.reset(new GfmFileNode(link));
    if (!ApplyChange(change)) return;
    // The folder is told because the new entry may sort differently. FollowUp is not called, so
    // links that point at this link are left to the caller; ResolveLinks queues them itself.
    TellFolder(ParentPath(path), 0, path[path.Count() - 1], 0);
}

void GfmFileDatabase::ResolveLinks(const GPathName& path) {
    GTable<GfmFileNode*> nodes;
    FindLinksTo(path, true, nodes);
    GTable<GPathName> pass;
    // Works in passes. The first holds the links to the path itself, and each later one holds the
    // links to links replaced in the pass before. If L1 points at the file and L2 at L1, then L1
    // is handled first and L2 follows only if L1 was really replaced.
    for (int32_t i = 0; i < nodes.Count(); ++i) pass.Append(nodes[i]->GetEntry()->GetPathName());
    // Links that lead round in a ring would rewrite each other for ever:
    // each link is rewritten at most once, and a link due a second time is
    // in a ring and counts as broken.
    GDict<GPathName, bool> rewritten;
    while (pass.Count() > 0) {
        GTable<GPathName> next;
        for (int32_t i = 0; i < pass.Count(); ++i) {
            GfmFileNode* linkNode = FindNode(pass[i], false);
            if (!linkNode || !FileDatabaseIsLink(linkNode->GetEntry())) continue;
            GfmFileLink* link = static_cast<GfmFileLink*>(linkNode->GetEntry().Get());
            GFileType* type = link->GetFileType();
            GfmFileRef fresh;
            try {
                // A link that comes round again is read as pointing outside, and its file isn't
                // written a second time. If it is broken already nothing fresh results, and the
                // ring ends there.
                if (rewritten.Contains(pass[i])) {
                    if (!link->IsBroken()) fresh = GfmFileBaseFactory::Instance().ReadLinkFile(pass[i], type, true);
                } else {
                    GfmFileRef original = FindEntry(link->GetOriginal(), false);
                    // There are three cases. If the original is found and matches, only a broken
                    // link is read again. If a different file stands at the path, the link file is
                    // rewritten to fit it. If there is no original, a link not yet broken is read
                    // again as pointing outside.
                    if (original && link->IsOriginalOf(*original)) {
                        if (link->IsBroken()) fresh = GfmFileBaseFactory::Instance().ReadLinkFile(pass[i], type, false);
                    } else if (original) {
                        fresh = GfmFileBaseFactory::Instance().CreateLinkFile(pass[i], *original);
                    } else if (!link->IsBroken()) {
                        fresh = GfmFileBaseFactory::Instance().ReadLinkFile(pass[i], type, true);
                    }
                }
            } catch (const GException&) {
                fresh = GfmFileRef();
            }
            // Unchanged links queue nothing, so a pass in which no link is replaced ends the loop.
            if (!fresh) continue;
            rewritten.Set(pass[i], true);
            ReplaceLink(linkNode, fresh);
            GTable<GfmFileNode*> dependants;
            FindLinksTo(pass[i], false, dependants);
            for (int32_t k = 0; k < dependants.Count(); ++k) next.Append(dependants[k]->GetEntry()->GetPathName());
        }
        pass = next;
    }
}

bool GfmFileDatabase::RetargetLink(const GPathName& linkPath, const GPathName& originalPath) {
    try {
        ProcessPendingRoots();
        GfmFileNode* linkNode = FindNode(linkPath, false);
        GfmFileRef original = FindEntry(originalPath, false);
        // The new original must already be an entry of the database, since the link copies its
        // properties from it.
        if (!linkNode || !original) return false;
        // The link file on disk is rewritten before the tree changes, so the node receives a link
        // that has been refreshed from its new original.
        GfmFileRef link = GfmFileBaseFactory::Instance().CreateLinkFile(linkPath, *original);
        GfmIndexPath path;
        if (!fTree->GetIndexPath(linkNode, path)) return false;
        GfmTreeChange change(GfmFileTree::kReplaceEntry);
        change.path = path;
        change.node.reset(new GfmFileNode(link));
        return ApplyChange(change);
    } catch (const GException&) {
        return false;
    }
}
