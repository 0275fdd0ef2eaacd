/*
 * Keeps a set of mounted paths as dictionary keys and connects them with the database's nodes.
 * Mounting is silent, while removing a mounted path notifies observers after it has left the set.
 */
#include "GfmtMounting.h"

GfmtMounting::GfmtMounting(GfmFileDatabase* database) : fDatabase(database), fMounted(7) {}

bool GfmtMounting::IsMounted(const GPathName& path) const { return fMounted.Contains(path); }

bool GfmtMounting::IsEntryMounted(const GfmIndexPath& indexPath) const {
    if (!fDatabase) return false;
    const GfmFileRef entry = fDatabase->GetEntry(indexPath, false);
    return entry && IsMounted(entry->GetPathName());
}

void GfmtMounting::Mount(const GPathName& path) { fMounted.Set(path, true); }

void GfmtMounting::Unmount(const GPathName& path) {
    if (!fMounted.Remove(path)) return;
    Notify(kUnmounted, path);
}

GfmFileNode* GfmtMounting::FindMountedNode(int32_t topLevelIndex) const {
    if (!fDatabase) return nullptr;
    GfmIndexPath indexPath;
    // A path of one index names a child of the root, that is, a top-level entry.
    indexPath.Append(topLevelIndex);
    GfmFileNode* top = fDatabase->GetNode(indexPath, false);
    if (!top || !top->GetEntry()) return nullptr;
    const GPathName topPath = top->GetEntry()->GetPathName();
    for (int32_t i = fMounted.FirstEntry(); i >= 0; i = fMounted.NextEntry(i)) {
        // The search ends at the first fitting folder, even if the database has no node for it.
        if (GPathName::IsSameOrInside(fMounted.KeyAt(i), topPath)) return fDatabase->FindNode(fMounted.KeyAt(i), false);
    }
    return nullptr;
}
