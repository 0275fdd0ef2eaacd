/*
 * Keeps a list of selected paths and resolves them against the file database whenever a caller
 * needs nodes, entries or index paths. Changes asked for by callers run through AskAndApply, which
 * lets observers veto before the list is replaced. Changes of the tree arrive in Update and adjust
 * the list without a question, since they have already happened. A path that the tree does not
 * hold stays in the list but drops out of the queries that need its node.
 */
#include "GfmtSelection.h"

#include "GfmFileCollection.h"
#include "GfmFileSingle.h"
#include "GfmReadOnlyFiles.h"
#include "GfmtMounting.h"

namespace {

constexpr int32_t kGfmtSelectionCollection = 1;

// Restores the earlier value rather than false, so a question asked inside another leaves the
// outer one's flag set. The destructor also does this when an observer throws.
class GfmtSelectionAskingScope {
public:
    explicit GfmtSelectionAskingScope(bool& flag) : fFlag(flag), fSaved(flag) { fFlag = true; }
    ~GfmtSelectionAskingScope() { fFlag = fSaved; }

private:
    bool& fFlag;
    bool fSaved;
};

// Walks depth first and appends the paths of entries that are not collections. A node without an
// entry adds nothing itself, but its children are still visited.
void GfmtSelectionCollectFiles(GfmFileNode* node, GTable<GPathName>& out) {
    if (!node) return;
    const GfmFileRef& entry = node->GetEntry();
    if (entry.Get() && entry->GetKind() != kGfmtSelectionCollection) out.Append(entry->GetPathName());
    for (int32_t i = 0; i < node->ChildCount(); ++i) GfmtSelectionCollectFiles(node->ChildAt(i), out);
}

GPathName GfmtSelectionEntryPath(GfmFileNode* node) {
    if (!node || !node->GetEntry().Get()) return GPathName();
    return node->GetEntry()->GetPathName();
}

}  // namespace

GfmtSelection::GfmtSelection(GfmFileDatabase* database, GfmtMounting* mounting)
    : fDatabase(database), fMounting(mounting), fVetoed(false), fAsking(false) {}

GfmtSelection::~GfmtSelection() {}

// Order counts: the same paths in another order are a different list.
bool GfmtSelection::SameList(const GTable<GPathName>& a, const GTable<GPathName>& b) {
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 0; i < a.Count(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool GfmtSelection::IsSelected(const GPathName& path) const {
    for (int32_t i = 0; i < fSelected.Count(); ++i)
        if (fSelected[i] == path) return true;
    return false;
}

void GfmtSelection::Unselect(const GPathName& path) {
    // Runs backwards because RemoveAt shifts the later elements down; a forward loop would skip
    // the one after each hit. Repeated paths all go.
    for (int32_t i = fSelected.Count() - 1; i >= 0; --i)
        if (fSelected[i] == path) fSelected.RemoveAt(i);
}

// The one way in for changes that may be refused. An observer calls SetVetoed during the kAsking
// notice, and the flag is tested as soon as that notice returns. A refused change leaves the list,
// the modified mark and the observers of kChanged alone.
bool GfmtSelection::AskAndApply(const GTable<GPathName>& selection) {
    {
        GfmtSelectionAskingScope scope(fAsking);
        Notify(kAsking);
    }
    if (fVetoed) {
        // The veto is used up here, so it refuses this change and not the next one as well.
        fVetoed = false;
        return false;
    }
    fSelected = selection;
    SetModified();
    Notify(kChanged);
    return true;
}

bool GfmtSelection::SelectSingle(const GPathName& path) {
    if (fSelected.Count() == 1 && fSelected[0] == path) return false;
    GTable<GPathName> selection;
    selection.Append(path);
    return AskAndApply(selection);
}

bool GfmtSelection::Add(const GPathName& path) {
    if (IsSelected(path)) return false;
    GTable<GPathName> selection(fSelected);
    selection.Append(path);
    return AskAndApply(selection);
}

// With force, observers are asked and told even when the list stays the same. Without it an equal
// list returns false before any question.
bool GfmtSelection::SetSelection(const GTable<GPathName>& paths, bool force) {
    if (!force && SameList(paths, fSelected)) return false;
    return AskAndApply(paths);
}

bool GfmtSelection::SetSelectionByIndexPaths(const GTable<GfmIndexPath>& indexPaths) {
    GTable<GPathName> selection;
    for (int32_t i = 0; i < indexPaths.Count(); ++i) {
        // An index path that names no node selects nothing rather than
        // reading through a null node.
        GfmFileNode* node = fDatabase->GetNode(indexPaths[i], false);
        if (node && node->GetEntry().Get()) selection.Append(node->GetEntry()->GetPathName());
    }
    if (SameList(selection, fSelected)) return false;
    return AskAndApply(selection);
}

void GfmtSelection::GetSelection(GTable<GPathName>& out, bool expand) {
    if (!expand) {
        out = fSelected;
        return;
    }
    out.RemoveAll();
    // A path inside another selected path is skipped, because the walk from the outer one already
    // yields its files: with "/a" and "/a/b" selected, only "/a" is walked. The test for unequal
    // paths keeps two equal entries from ruling each other out, which would lose both.
    for (int32_t i = 0; i < fSelected.Count(); ++i) {
        bool inside = false;
        for (int32_t j = 0; j < fSelected.Count() && !inside; ++j)
            inside = j != i && fSelected[j] != fSelected[i] && GPathName::IsSameOrInside(fSelected[i], fSelected[j]);
        if (inside) continue;
        GfmtSelectionCollectFiles(fDatabase->FindNode(fSelected[i], false), out);
    }
}

// Paths unknown to the tree are left out, so the result can be shorter than the selection and its
// positions need not match those of fSelected.
void GfmtSelection::GetSelectedIndexPaths(GTable<GfmIndexPath>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < fSelected.Count(); ++i) {
        GfmIndexPath indexPath;
        if (fDatabase->FindIndexPath(fSelected[i], indexPath)) out.Append(indexPath);
    }
}

bool GfmtSelection::GetSelectedFiles(GTable<GfmFileSingle*>& out) {
    out.RemoveAll();
    GTable<GfmIndexPath> indexPaths;
    GetSelectedIndexPaths(indexPaths);
    for (int32_t i = 0; i < indexPaths.Count(); ++i)
        if (GfmFileSingle* single = fDatabase->GetSingle(indexPaths[i])) out.Append(single);
    return out.Count() > 0;
}

bool GfmtSelection::GetSelectedCollections(GTable<GfmFileCollection*>& out) {
    out.RemoveAll();
    GTable<GfmIndexPath> indexPaths;
    GetSelectedIndexPaths(indexPaths);
    for (int32_t i = 0; i < indexPaths.Count(); ++i)
        if (GfmFileCollection* collection = fDatabase->GetCollection(indexPaths[i])) out.Append(collection);
    return out.Count() > 0;
}

// Without several, exactly one entry must be selected and it must be a collection itself. With
// several, a selected file stands for the collection around it, and all selected entries must lead
// to the same collection.
bool GfmtSelection::GetTargetCollection(GfmIndexPath& out, bool several) {
    GTable<GfmIndexPath> indexPaths;
    GetSelectedIndexPaths(indexPaths);
    if (!several) {
        if (fSelected.Count() != 1 || indexPaths.Count() != 1 || !fDatabase->GetCollection(indexPaths[0]))
            return false;
        out = indexPaths[0];
        return true;
    }
    GTable<GfmFileCollection*> found;
    for (int32_t i = 0; i < indexPaths.Count(); ++i) {
        GfmIndexPath indexPath = indexPaths[i];
        GfmFileCollection* collection = fDatabase->GetCollection(indexPath);
        // Dropping the last index gives the parent: a file at [0,2] leads to [0]. If [0] is
        // selected too, both lead to one collection and the answer is true. A path of one index
        // has no parent to try.
        if (!collection && indexPath.Count() > 1) {
            indexPath.RemoveAt(indexPath.Count() - 1);
            collection = fDatabase->GetCollection(indexPath);
        }
        if (!collection) continue;
        bool known = false;
        for (int32_t j = 0; j < found.Count() && !known; ++j) known = found[j] == collection;
        if (!known) found.Append(collection);
        // Written for each hit, so it may hold a path even when the answer is false; callers may
        // use it only on true. Then all hits are the same collection, and the last path serves as
        // well as the first.
        out = indexPath;
    }
    return found.Count() == 1;
}

GfmFileCollection* GfmtSelection::GetTargetCollection(bool several) {
    GfmIndexPath indexPath;
    return GetTargetCollection(indexPath, several) ? fDatabase->GetCollection(indexPath) : nullptr;
}

// Leaves out as it was unless exactly one entry is selected.
bool GfmtSelection::GetSingle(GPathName& out) const {
    if (fSelected.Count() != 1) return false;
    out = fSelected[0];
    return true;
}

bool GfmtSelection::GetSingleIndexPath(GfmIndexPath& out) {
    return fSelected.Count() == 1 && fDatabase->FindIndexPath(fSelected[0], out);
}

GfmFileRef GfmtSelection::GetSingleEntry(bool followLinks) {
    if (fSelected.Count() != 1) return GfmFileRef();
    return fDatabase->FindEntry(fSelected[0], followLinks);
}

GfmFileSingle* GfmtSelection::GetSingleFile() {
    GfmIndexPath indexPath;
    return GetSingleIndexPath(indexPath) ? fDatabase->GetSingle(indexPath) : nullptr;
}

bool GfmtSelection::HasCollection() {
    for (int32_t i = fSelected.Count() - 1; i >= 0; --i) {
        const GfmFileRef entry = fDatabase->FindEntry(fSelected[i], false);
        if (entry.Get() && entry->GetKind() == kGfmtSelectionCollection) return true;
    }
    return false;
}

bool GfmtSelection::HasReadOnly() const {
    for (int32_t i = 0; i < fSelected.Count(); ++i)
        if (GfmReadOnlyFiles::Instance().Contains(fSelected[i])) return true;
    return false;
}

// The mounting component may be null; then only root paths count.
bool GfmtSelection::HasRootOrMounted() const {
    for (int32_t i = 0; i < fSelected.Count(); ++i)
        if (fDatabase->IsRootPath(fSelected[i]) || (fMounting && fMounting->IsMounted(fSelected[i]))) return true;
    return false;
}

void GfmtSelection::Update(GSubject* subject, int32_t code) {
    // The cast yields the address of the database's GSubject base, which is what a notification
    // carries and which can differ from the address of the whole object.
    if (subject != static_cast<GSubject*>(fDatabase) || code != GfmFileDatabase::kTreeChanged) return;
    const GfmTreeChange* change = fDatabase->GetTree().GetCurrentChange();
    if (!change) return;
    switch (change->kind) {
        case GfmFileTree::kNoChange:
        case GfmFileTree::kReplaceEntry: {
            // The record's node holds the entry that was replaced.
            const GPathName old = GfmtSelectionEntryPath(change->GetNode());
            if (old.GetString().IsEmpty() || !IsSelected(old)) return;
            Unselect(old);
            // NodeAt reads the tree after the change, so it gives the entry that took the old
            // one's place. The new path goes to the end: [x, old, y] becomes [x, y, new]. If it
            // was selected already, it is not added twice.
            const GPathName now = GfmtSelectionEntryPath(fDatabase->GetTree().NodeAt(change->path));
            if (!now.GetString().IsEmpty() && !IsSelected(now)) fSelected.Append(now);
            SetModified();
            Notify(kChanged);
            return;
        }
        case GfmFileTree::kMoveNode: {
            // The target counts positions before the node left its place.
            GfmIndexPath destination = change->target;
            const int32_t depth = destination.Count();
            // Example: a node moves from [0,1] to target [0,3]. Both have the parent [0], and 1 <
            // 3, so taking the node out shifts the target down to [0,2], where the node now
            // stands. For a move from [0,3] to [0,1] nothing shifts.
            if (depth > 0 && change->path.Count() == depth) {
                bool sameParent = true;
                for (int32_t i = 0; i + 1 < depth && sameParent; ++i) sameParent = change->path[i] == destination[i];
                if (sameParent && change->path[depth - 1] < destination[depth - 1]) --destination[depth - 1];
            }
            const GPathName moved = GfmtSelectionEntryPath(fDatabase->GetTree().NodeAt(destination));
            // The paths stay the same, so the list is not touched or marked modified; observers
            // are told because the index path of a selected entry is now another one.
            if (!moved.GetString().IsEmpty() && IsSelected(moved)) Notify(kChanged);
            return;
        }
        case GfmFileTree::kDetachNode: {
            // The path comes from the record's node, as the entry can no longer be looked up in
            // the tree.
            const GPathName removed = GfmtSelectionEntryPath(change->GetNode());
            if (removed.GetString().IsEmpty() || !IsSelected(removed)) return;
            Unselect(removed);
            SetModified();
            Notify(kChanged);
            return;
        }
        // After a new root, only paths that still resolve are kept. This does not mark the
        // selection modified, so dropping them does not by itself cause a save. Observers are told
        // even when nothing was dropped, since the nodes behind the paths may be new.
        case GfmFileTree::kSetRoot: {
            GTable<GPathName> kept;
            for (int32_t i = 0; i < fSelected.Count(); ++i)
                if (fDatabase->FindNode(fSelected[i], false)) kept.Append(fSelected[i]);
            fSelected = kept;
            Notify(kChanged);
            return;
        }
        default:
            return;
    }
}

// Replaces the list without asking, so a load cannot be vetoed.
void GfmtSelection::LoadSettings() {
    ReadList("Path", fSelected);
    Notify(kChanged);
}

void GfmtSelection::SaveSettings() { WriteList("Path", fSelected); }
