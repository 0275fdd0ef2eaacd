/*
 * Switches the database's sorting mode and moves the selected entries by one place. The mode
 * itself lives in the database; this tool reads it there, changes it through ChangeMode and stores
 * it as a word in the settings. The CanMove checks and the moves both read the selection afresh,
 * and MoveAll does not repeat the checks, so callers ask CanMoveUp or CanMoveDown first.
 */
#include "GfmtOrdering.h"

#include <algorithm>
#include <vector>

#include "GPrefModule.h"
#include "GfmtMounting.h"
#include "GfmtSelection.h"

namespace {

// Orders index paths as the tree reads from top to bottom: 1,2 comes before 1,3, and a folder 1
// before its child 1,2.
bool GfmtOrderingLess(const GfmIndexPath& a, const GfmIndexPath& b) {
    const int32_t n = std::min(a.Count(), b.Count());
    for (int32_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
    return a.Count() < b.Count();
}

}  // namespace

// The database and selection are used without a null test and must be given; the mounting may be
// null.
GfmtOrdering::GfmtOrdering(GfmFileDatabase* database, GfmtSelection* selection, GfmtMounting* mounting)
    : fDatabase(database), fSelection(selection), fMounting(mounting), fFixed(7) {}

int32_t GfmtOrdering::GetMode() const { return fDatabase->GetSortingMode(GfmIndexPath()); }

// The first notification must come before the database changes, so that observers can still see
// the old order.
void GfmtOrdering::ChangeMode(int32_t mode) {
    Notify(kModeWillChange);
    fDatabase->SetSortingMode(mode);
    SetModified();
    Notify(kModeChanged);
    Notify(kSettingsChanged);
}

void GfmtOrdering::ToggleMode() {
    ChangeMode(GetMode() == GfmFileDatabase::kModeAlphabetic ? GfmFileDatabase::kModeManual
                                                             : GfmFileDatabase::kModeAlphabetic);
}

void GfmtOrdering::AddFixedDatabase(int32_t position) { fFixed.Set(position, true); }

bool GfmtOrdering::IsFixedDatabase(int32_t position) const { return fFixed.Lookup(position) != nullptr; }

bool GfmtOrdering::CanMove(const GfmIndexPath& indexPath, int32_t step) {
    if (indexPath.Count() == 0 || IsFixedDatabase(indexPath[0])) return false;
    GfmIndexPath parent = indexPath;
    parent.RemoveAt(parent.Count() - 1);
    // A single index names a top-level entry, and those are not moved.
    if (parent.Count() == 0) return false;
    if (fDatabase->GetSortingMode(parent) != GfmFileDatabase::kModeManual) return false;
    if (fDatabase->IsReadOnly(parent)) return false;
    if (fMounting) {
        const GfmFileRef entry = fDatabase->GetEntry(indexPath, false);
        if (entry.Get() && fMounting->IsMounted(entry->GetPathName())) return false;
    }
    GfmFileNode* folder = fDatabase->GetTree().NodeAt(parent);
    if (!folder) return false;
    // In a folder of 4 children, moving entry 2 down gives 4, the place after the last child, and
    // is allowed. Entry 3 would give 5 and entry 0 moved up gives -1, so both are refused.
    const int32_t to = indexPath[indexPath.Count() - 1] + step;
    return to >= 0 && to <= folder->ChildCount();
}

bool GfmtOrdering::CanMoveAll(int32_t step) {
    GTable<GfmIndexPath> indexPaths;
    fSelection->GetSelectedIndexPaths(indexPaths);
    if (indexPaths.Count() == 0) return false;
    // One entry that cannot move blocks the whole selection.
    for (int32_t i = indexPaths.Count() - 1; i >= 0; --i)
        if (!CanMove(indexPaths[i], step)) return false;
    return true;
}

bool GfmtOrdering::CanMoveUp() { return CanMoveAll(kStepUp); }
bool GfmtOrdering::CanMoveDown() { return CanMoveAll(kStepDown); }

void GfmtOrdering::MoveAll(int32_t step) {
    GTable<GfmIndexPath> selected;
    fSelection->GetSelectedIndexPaths(selected);
    std::vector<GfmIndexPath> sorted;
    for (int32_t i = 0; i < selected.Count(); ++i) sorted.push_back(selected[i]);
    // Walked from the end: up moves the topmost first and down the
    // bottommost first, so the others' index paths stay valid.
    if (step < 0)
        std::sort(sorted.begin(), sorted.end(),
                  [](const GfmIndexPath& a, const GfmIndexPath& b) { return GfmtOrderingLess(b, a); });
    else
        std::sort(sorted.begin(), sorted.end(), GfmtOrderingLess);
    for (size_t k = sorted.size(); k-- > 0;) {
        const GfmIndexPath& from = sorted[k];
        // An empty index path has no last index to add the step to.
        if (from.Count() == 0) continue;
        GfmIndexPath to = from;
        to[to.Count() - 1] += step;
        GPathName outPath;
        fDatabase->MoveItem(from, to, outPath, true);
    }
}

void GfmtOrdering::MoveUp() { MoveAll(kStepUp); }
void GfmtOrdering::MoveDown() { MoveAll(kStepDown); }

// A missing or unknown stored word means manual order. ChangeMode runs only when the mode differs,
// so loading the present mode neither notifies observers nor marks the settings as modified.
void GfmtOrdering::LoadSettings() {
    int32_t target = GfmFileDatabase::kModeManual;
    if (GPrefModule::HasAnywhere(Group(), Key("SortingMode")) &&
        GPrefModule::GetString(Group(), Key("SortingMode")) == GString("Alphabetic"))
        target = GfmFileDatabase::kModeAlphabetic;
    if (GetMode() != target) ChangeMode(target);
}

void GfmtOrdering::SaveSettings() {
    GPrefModule::SetString(ModuleId(), Group(), Key("SortingMode"),
                           GetMode() == GfmFileDatabase::kModeAlphabetic ? "Alphabetic" : "Manual");
}
