/*
 * Brings the tree of stored files into line with the folders on disk in small steps. GfmRefreshJob
 * visits the roots one at a time, and a GfmFolderRefresh takes its folder through phases: 0 tests
 * a root's own entry, 1 compares the listing with the known children, 2 removes children that were
 * not listed and then sorts, and 3 is the end. A pending entry update runs before the phase goes
 * on, and a known subfolder gets a nested GfmFolderRefresh. Step is to be called until it returns
 * false.
 */
#include "GfmFolderRefresh.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GfmSortStrategy.h"
#include "GfmSortingInfo.h"

namespace {

bool FolderRefreshIsCollection(const GfmFileRef& entry) {
    return entry && entry->GetKind() == GfmFileBase::kCollection;
}

}  // namespace

GfmFolderRefresh::GfmFolderRefresh(GfmFileDatabase& database, GfmFileNode* node, GfmSideRecords& sideRecords)
    : fDatabase(database),
      fNode(node),
      fSideRecords(sideRecords),
      fItem(-1),
      fChildPosition(-1),
      fPhase(0) {
    database.fTree->GetIndexPath(node, fIndexPath);
    // A root tests its own entry first; any other folder was tested by its parent.
    if (fIndexPath.Count() != 1) StartListing();
}

GfmFolderRefresh::~GfmFolderRefresh() {}

bool GfmFolderRefresh::Step() {
    // While an update is pending no phase code runs, so there is at most one update at a time and
    // its tree change is applied before the next item is looked at.
    if (fUpdate) {
        if (!fUpdate->Step()) FinishEntryUpdate();
        return fPhase != 3;
    }
    switch (fPhase) {
        case 0: {
            const GfmFileRef& entry = fNode->GetEntry();
            if (entry && entry->IsOutdated()) {
                GfmFileRef fresh = GfmFileBaseFactory::Instance().CreateCollection(
                    entry->GetPathName(), entry->GetFileType(), true, true);
                fUpdate.reset(new GfmEntryUpdate(fDatabase, fIndexPath, entry, fresh));
            } else {
                StartListing();
            }
            break;
        }
        case 1:
            ListingStep();
            break;
        case 2:
            VanishedStep();
            break;
    }
    return fPhase != 3;
}

void GfmFolderRefresh::FinishEntryUpdate() {
    // The member is emptied first so that the next Step goes on with the phase, while the local
    // pointer keeps the entry and path alive until the change is applied.
    std::unique_ptr<GfmEntryUpdate> update(fUpdate.release());
    // An update concerns either this folder or a direct child, so the path length tells them
    // apart: for a folder at a path of 2 indexes, 2 means the folder itself and 3 a child.
    const bool own = update->GetIndexPath().Count() == fIndexPath.Count();
    if (update->GetNewEntry()) {
        GfmTreeChange change(GfmFileTree::kReplaceEntry);
        change.path = update->GetIndexPath();
        change.node.reset(new GfmFileNode(update->GetNewEntry()));
        fDatabase.ApplyChange(change);
        if (own) {
            // The entry was replaced, so the node is fetched again by its path; if none is found
            // there, the refresh ends.
            fNode = fDatabase.fTree->NodeAt(fIndexPath);
            if (!fNode) {
                fPhase = 3;
                return;
            }
            StartListing();
        }
    } else if (update->GetIndexPath().Count() > 0) {
        GfmTreeChange change(GfmFileTree::kDetachNode);
        change.path = update->GetIndexPath();
        fDatabase.ApplyChange(change);
        if (own) fPhase = 3;
    }
}

void GfmFolderRefresh::StartListing() {
    // The maps hold the children known before the listing. ListingStep takes out each one it
    // meets, so what remains afterwards has vanished from the folder.
    fOthers.RemoveAll();
    fCollections.RemoveAll();
    fListing.RemoveAll();
    fChild.reset();
    for (int32_t i = 0; i < fNode->ChildCount(); ++i) {
        const GfmFileRef& child = fNode->ChildAt(i)->GetEntry();
        if (!child) continue;
        (FolderRefreshIsCollection(child) ? fCollections : fOthers).Set(child->GetPathName(), Listed{child, i});
    }
    fItem = 0;
    const GfmFileRef& entry = fNode->GetEntry();
    // A folder met again below itself, or too deep, lists nothing.
    if (FolderRefreshIsCollection(entry) &&
        fDatabase.MayEnterFolder(fNode->GetParent(), entry->GetPathName())) {
        static_cast<GfmFileCollection*>(entry.Get())->ListFolder(fListing);
        fPhase = 1;
    }
    // With nothing listed there is nothing to compare, and phase 2 treats all children recorded in
    // the maps as vanished.
    if (fListing.Count() == 0) {
        fItem = -1;
        fChildPosition = fNode->ChildCount() - 1;
        fPhase = 2;
    }
}

void GfmFolderRefresh::ListingStep() {
    // A subfolder is refreshed to its end before the next item of this folder is taken, one step
    // of it per call.
    if (fChild) {
        if (!fChild->Step()) fChild.reset();
        return;
    }
    if (fItem < 0 || fItem >= fListing.Count()) {
        fItem = -1;
        fChildPosition = fNode->ChildCount() - 1;
        fPhase = 2;
        return;
    }
    const GPathName item = fListing[fItem++];
    GFileType* type = fNode->GetEntry()->GetFileType();
    Listed listed;
    if (fCollections.Get(item, listed)) {
        fCollections.Remove(item);
        GfmIndexPath childPath(fIndexPath);
        // The child's position may have moved since the listing began.
        GfmFileNode* childNode = nullptr;
        for (int32_t i = 0; i < fNode->ChildCount(); ++i)
            if (fNode->ChildAt(i)->GetEntry() == listed.entry) childNode = fNode->ChildAt(i);
        // The child has left the tree since the listing began, so the item is passed over.
        if (!childNode) return;
        childPath.Append(fNode->IndexOf(childNode));
        if (listed.entry->IsOutdated())
            fUpdate.reset(new GfmEntryUpdate(fDatabase, childPath, listed.entry,
                                             fDatabase.MakeEntry(item, type, fSideRecords)));
        fChild.reset(new GfmFolderRefresh(fDatabase, childNode, fSideRecords));
    } else if (fOthers.Get(item, listed)) {
        fOthers.Remove(item);
        if (listed.entry->IsOutdated()) {
            GfmIndexPath childPath(fIndexPath);
            for (int32_t i = 0; i < fNode->ChildCount(); ++i)
                if (fNode->ChildAt(i)->GetEntry() == listed.entry) childPath.Append(i);
            // The length is right only if the entry was found exactly once. From a folder path of
            // 2 indexes, one match gives 3; no match leaves 2, and no update is started.
            if (childPath.Count() == fIndexPath.Count() + 1)
                fUpdate.reset(new GfmEntryUpdate(fDatabase, childPath, listed.entry,
                                                 fDatabase.MakeEntry(item, type, fSideRecords)));
        }
    } else {
        GfmFileRef entry = fDatabase.MakeEntry(item, type, fSideRecords);
        if (entry) {
            std::unique_ptr<GfmFileNode> node(new GfmFileNode(entry));
            // The contents of a new folder are built before its node is inserted, so the whole
            // subtree enters the tree with one change.
            if (FolderRefreshIsCollection(entry) && fDatabase.MayEnterFolder(fNode, item))
                fDatabase.BuildSubtree(GfmEntryMap(), fSideRecords, node.get());
            GfmIndexPath childPath(fIndexPath);
            // The new node goes behind the present children: with 5 of them, at 0 to 4, it is
            // inserted at position 5.
            const int32_t position = fNode->ChildCount();
            childPath.Append(position);
            GfmTreeChange change(GfmFileTree::kInsertNode);
            change.path = childPath;
            change.node.reset(node.release());
            if (fDatabase.ApplyChange(change)) {
                fDatabase.TellFolder(fIndexPath, 0, position, 0);
                GfmIndexPath placed;
                // The entry is searched for again instead of relying on the insert position, so
                // the update gets the place where the node now is.
                for (int32_t i = 0; i < fNode->ChildCount(); ++i)
                    if (fNode->ChildAt(i)->GetEntry() == entry) {
                        placed = fIndexPath;
                        placed.Append(i);
                    }
                fUpdate.reset(new GfmEntryUpdate(fDatabase, placed, GfmFileRef(), entry));
            }
        }
    }
}

void GfmFolderRefresh::VanishedStep() {
    if (fChildPosition >= 0) {
        // Going from the last child to the first keeps the open positions valid when a child is
        // detached. If children 1 and 3 of 4 have vanished, removing 3 leaves 0 to 2 where they
        // were.
        const int32_t position = fChildPosition--;
        if (position >= fNode->ChildCount()) return;
        const GfmFileRef child = fNode->ChildAt(position)->GetEntry();
        if (!child) return;
        GDict<GPathName, Listed>& map = FolderRefreshIsCollection(child) ? fCollections : fOthers;
        // Children met in the listing were taken out of the maps, and those inserted during it
        // were never in them, so both are kept.
        if (!map.Contains(child->GetPathName())) return;
        map.Remove(child->GetPathName());
        GfmIndexPath childPath(fIndexPath);
        childPath.Append(position);
        fUpdate.reset(new GfmEntryUpdate(fDatabase, childPath, child, GfmFileRef()));
        return;
    }
    try {
        const GfmFileRef& entry = fNode->GetEntry();
        if (FolderRefreshIsCollection(entry)) {
            GfmFileCollection* collection = static_cast<GfmFileCollection*>(entry.Get());
            GfmSortingInfoFile* file = fDatabase.FindSortingFile(*collection, fSideRecords);
            // The record of a sorting file that no longer exists is dropped before the sort
            // strategy is requested.
            if (file && !GFileSystem::FileExistsNoThrow(file->GetPathName())) fSideRecords.Remove(file->GetPathName());
        }
        std::unique_ptr<GfmSortStrategy> strategy = fDatabase.GetSortStrategy(fIndexPath);
        strategy->Sort();
        fDatabase.WriteSortingFile(fIndexPath);
    } catch (const GException&) {
    }
    // Reached after an exception as well, so a folder that cannot be sorted or written still ends
    // its refresh.
    fPhase = 3;
}

GfmRefreshJob::GfmRefreshJob(GfmFileDatabase& database) : fState(0), fDatabase(database), fPosition(-1) {}

GfmRefreshJob::~GfmRefreshJob() {}

bool GfmRefreshJob::Step() {
    if (fState == 0) {
        fDatabase.ProcessPendingRoots();
        // Roots are visited from last to first because a refresh may detach its own root, which
        // moves only the roots behind it. With 3 roots the positions are 2, 1, 0, and -1 then ends
        // the job.
        fPosition = fDatabase.fTree->GetRoot()->ChildCount() - 1;
        fState = 1;
    } else if (fState == 1) {
        if (!fFolder && fPosition >= 0 && fPosition < fDatabase.fSideRecords.Count()) {
            GfmFileNode* root = fDatabase.GetRootNode(fPosition);
            // The side records are passed by reference and belong to the root at the same
            // position, so they must stay in place until this folder refresh is done.
            if (root) fFolder.reset(new GfmFolderRefresh(fDatabase, root, *fDatabase.fSideRecords[fPosition]));
        }
        if (!fFolder) {
            fState = 2;
        } else if (!fFolder->Step()) {
            fFolder.reset();
            --fPosition;
        }
    }
    return fState != 2;
}
