#include "KvelUISelection.h"

#include <vector>

namespace KvelUI {

namespace {

KvelUITreePath NoPath() {
    KvelUITreePath path;
    path.Invalidate();
    return path;
}

KvelUITreePath Child(const KvelUITreePath& parent, int32_t index) {
    KvelUITreePath path(parent);
    path.Append(index);
    return path;
}

}  // namespace

KvelUIListSelection::~KvelUIListSelection() = default;

void KvelUIListSelection::SetSelected(int32_t index, bool selected) {
    if (selected) {
        if (!fSelected.insert(index).second) return;
        fAnchor = index;
        fLastSelected = index;
    } else {
        if (fSelected.erase(index) == 0) return;
        if (fAnchor == index) fAnchor = -1;
        if (fLastSelected == index) fLastSelected = fAnchor;
    }
    NotifyChanged();
}

void KvelUIListSelection::DeselectAll() {
    fSelected.clear();
    fAnchor = -1;
    fLastSelected = -1;
    NotifyChanged();
}

void KvelUIListSelection::BeginChanges() {
    if (fDepth == 0) fSnapshot = fSelected;
    ++fDepth;
}

void KvelUIListSelection::EndChanges() {
    if (fDepth == 0) return;
    if (--fDepth > 0) return;
    const bool changed = fSnapshot != fSelected;
    fSnapshot.clear();
    if (changed) BroadcastMessage(kListSelectionChanged);
}

void KvelUIListSelection::NotifyChanged() {
    if (fDepth == 0) BroadcastMessage(kListSelectionChanged);
}

void KvelUIListSelection::ItemsInserted(int32_t first, int32_t last) {
    if (last < first) return;
    const int32_t count = last - first + 1;
    BeginChanges();
    auto from = fSelected.lower_bound(first);
    std::vector<int32_t> shifted(from, fSelected.end());
    fSelected.erase(from, fSelected.end());
    for (int32_t index : shifted) fSelected.insert(fSelected.end(), index + count);
    if (fAnchor != -1 && fAnchor >= first) fAnchor += count;
    if (fLastSelected != -1 && fLastSelected >= first) fLastSelected += count;
    EndChanges();
}

void KvelUIListSelection::ItemsRemoved(int32_t first, int32_t last) {
    if (last < first) return;
    const int32_t count = last - first + 1;
    BeginChanges();
    auto from = fSelected.lower_bound(first);
    auto after = fSelected.upper_bound(last);
    std::vector<int32_t> shifted(after, fSelected.end());
    fSelected.erase(from, fSelected.end());
    for (int32_t index : shifted) fSelected.insert(fSelected.end(), index - count);
    if (fAnchor > last)
        fAnchor -= count;
    else if (fAnchor >= first)
        fAnchor = -1;
    if (fLastSelected > last)
        fLastSelected -= count;
    else if (fLastSelected >= first)
        fLastSelected = fAnchor;
    EndChanges();
}

KvelUITreeSelection::KvelUITreeSelection() : fAnchor(NoPath()), fLastSelected(NoPath()) {}

KvelUITreeSelection::~KvelUITreeSelection() = default;

void KvelUITreeSelection::SetSelected(const KvelUITreePath& path, bool selected) {
    // An invalid path names no node; by its indices alone it would pass
    // for the root.
    if (!path.IsValid()) return;
    if (selected) {
        if (!fSelected.insert(path).second) return;
        fAnchor = path;
        fLastSelected = path;
    } else {
        if (fSelected.erase(path) == 0) return;
        // A marker that is unset names no node, not the root.
        if (fAnchor.IsValid() && fAnchor == path) fAnchor = NoPath();
        if (fLastSelected.IsValid() && fLastSelected == path) fLastSelected = fAnchor;
    }
    NotifyChanged();
}

void KvelUITreeSelection::DeselectAll() {
    fSelected.clear();
    fAnchor = NoPath();
    fLastSelected = NoPath();
    NotifyChanged();
}

void KvelUITreeSelection::BeginChanges() {
    if (fDepth == 0) fSnapshot = fSelected;
    ++fDepth;
}

void KvelUITreeSelection::EndChanges() {
    if (fDepth == 0) return;
    if (--fDepth > 0) return;
    const bool changed = fSnapshot != fSelected;
    fSnapshot.clear();
    if (changed) BroadcastMessage(kTreeSelectionChanged);
}

void KvelUITreeSelection::NotifyChanged() {
    if (fDepth == 0) BroadcastMessage(kTreeSelectionChanged);
}

std::set<KvelUITreePath>::iterator KvelUITreeSelection::SubtreeEnd(const KvelUITreePath& parent) {
    if (parent.GetLength() == 0) return fSelected.end();
    KvelUITreePath next(parent);
    ++next.Back();
    return fSelected.lower_bound(next);
}

void KvelUITreeSelection::NodesInserted(const KvelUITreePath& parent, int32_t first, int32_t last) {
    // No node has the parent of the root as its parent.
    if (!parent.IsValid() || last < first) return;
    const int32_t count = last - first + 1;
    const uint32_t depth = parent.GetLength();
    BeginChanges();
    auto from = fSelected.lower_bound(Child(parent, first));
    auto to = SubtreeEnd(parent);
    std::vector<KvelUITreePath> shifted(from, to);
    fSelected.erase(from, to);
    for (KvelUITreePath& path : shifted) {
        path.At(depth) += count;
        fSelected.insert(path);
    }
    for (KvelUITreePath* marker : {&fAnchor, &fLastSelected}) {
        if (parent.IsProperPrefixOf(*marker) && marker->At(depth) >= first) marker->At(depth) += count;
    }
    EndChanges();
}

void KvelUITreeSelection::NodesRemoved(const KvelUITreePath& parent, int32_t first, int32_t last) {
    if (!parent.IsValid() || last < first) return;
    const int32_t count = last - first + 1;
    const uint32_t depth = parent.GetLength();
    BeginChanges();
    auto from = fSelected.lower_bound(Child(parent, first));
    auto after = fSelected.lower_bound(Child(parent, last + 1));
    auto to = SubtreeEnd(parent);
    std::vector<KvelUITreePath> shifted(after, to);
    fSelected.erase(from, to);
    for (KvelUITreePath& path : shifted) {
        path.At(depth) -= count;
        fSelected.insert(path);
    }
    if (parent.IsProperPrefixOf(fAnchor)) {
        const int32_t index = fAnchor.At(depth);
        if (index > last)
            fAnchor.At(depth) -= count;
        else if (index >= first)
            fAnchor = NoPath();
    }
    if (parent.IsProperPrefixOf(fLastSelected)) {
        const int32_t index = fLastSelected.At(depth);
        if (index > last)
            fLastSelected.At(depth) -= count;
        else if (index >= first)
            fLastSelected = fAnchor;
    }
    EndChanges();
}

std::unique_ptr<KvelUITreeSelection> KvelUITreeSelection::TopLevelCopy() const {
    auto copy = std::make_unique<KvelUITreeSelection>();
    for (const KvelUITreePath& path : fSelected) {
        bool covered = false;
        KvelUITreePath ancestor(path);
        while (!covered && ancestor.GetLength() > 0) {
            ancestor.RemoveLast();
            covered = fSelected.count(ancestor) != 0;
        }
        if (!covered) copy->SetSelected(path, true);
    }
    return copy;
}

}  // namespace KvelUI
