/*
 * Keeps a sorted set of selected keys with two markers, the anchor and the last selected key, and
 * broadcasts when the set changes. Outside a bracket of BeginChanges and EndChanges each change is
 * announced at once; inside, one message at most follows at the outermost end. When the model
 * gains or loses items, the list and tree forms renumber keys and markers within such a bracket,
 * so that they go on naming the same items.
 */
#include "KvelUISelection.h"

#include <vector>

namespace KvelUI {

namespace {

KvelUITreePath Child(const KvelUITreePath& parent, int32_t index) {
    KvelUITreePath path(parent);
    path.Append(index);
    return path;
}

}  // namespace

template <class Key, class Traits>
void KvelUISelectionOf<Key, Traits>::SetSelected(const Key& key, bool selected) {
    if (!Traits::Names(key)) return;
    if (selected) {
        // Selecting a key that is already in the set moves no marker and sends no message.
        if (!fSelected.insert(key).second) return;
        fAnchor = key;
        fLastSelected = key;
    } else {
        if (fSelected.erase(key) == 0) return;
        // The anchor is settled first, because the last selected key falls back to it. In the
        // other order it could take over the key just removed.
        if (Traits::Names(fAnchor) && fAnchor == key) fAnchor = Traits::None();
        if (Traits::Names(fLastSelected) && fLastSelected == key) fLastSelected = fAnchor;
    }
    NotifyChanged();
}

template <class Key, class Traits>
void KvelUISelectionOf<Key, Traits>::DeselectAll() {
    fSelected.clear();
    fAnchor = Traits::None();
    fLastSelected = Traits::None();
    NotifyChanged();
}

template <class Key, class Traits>
void KvelUISelectionOf<Key, Traits>::BeginChanges() {
    // Only the outermost bracket takes the snapshot; inner ones just count.
    if (fDepth == 0) fSnapshot = fSelected;
    ++fDepth;
}

template <class Key, class Traits>
void KvelUISelectionOf<Key, Traits>::EndChanges() {
    // An end without a beginning is ignored.
    if (fDepth == 0) return;
    if (--fDepth > 0) return;
    // The sets are compared, not the steps, so selecting and then deselecting a key sends nothing.
    // Neither does a change of the markers alone.
    const bool changed = fSnapshot != fSelected;
    fSnapshot.clear();
    if (changed) BroadcastMessage(Traits::kMessage);
}

template <class Key, class Traits>
void KvelUISelectionOf<Key, Traits>::NotifyChanged() {
    if (fDepth == 0) BroadcastMessage(Traits::kMessage);
}

// The template bodies are in this source file, so a further key type needs its own line here to
// link.
template class KvelUISelectionOf<int32_t, KvelUIListSelectionTraits>;
template class KvelUISelectionOf<KvelUITreePath, KvelUITreeSelectionTraits>;

KvelUIListSelection::~KvelUIListSelection() = default;

void KvelUIListSelection::ItemsInserted(int32_t first, int32_t last) {
    if (last < first) return;
    const int32_t count = last - first + 1;
    BeginChanges();
    // Selected {2, 5} with rows 3 to 4 inserted becomes {2, 7}. The moved indexes leave the set
    // before any is put back; otherwise 3 moving to 4 could meet a 4 not yet moved.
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
    // Selected {1, 3, 6} with rows 2 to 4 removed becomes {1, 3}: the old 3 is dropped and 6 moves
    // down by 3.
    auto from = fSelected.lower_bound(first);
    auto after = fSelected.upper_bound(last);
    std::vector<int32_t> shifted(after, fSelected.end());
    fSelected.erase(from, fSelected.end());
    for (int32_t index : shifted) fSelected.insert(fSelected.end(), index - count);
    if (fAnchor > last)
        fAnchor -= count;
    else if (fAnchor >= first)
        fAnchor = -1;
    // Runs after the anchor is adjusted, since a removed last selected row takes the anchor's new
    // value.
    if (fLastSelected > last)
        fLastSelected -= count;
    else if (fLastSelected >= first)
        fLastSelected = fAnchor;
    EndChanges();
}

KvelUITreeSelection::~KvelUITreeSelection() = default;

std::set<KvelUITreePath>::iterator KvelUITreeSelection::SubtreeEnd(const KvelUITreePath& parent) {
    if (parent.GetLength() == 0) return fSelected.end();
    // The subtree of {0, 2} ends before {0, 3}. This relies on paths sorting element by element,
    // with a parent ahead of its descendants.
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
        // Only the index directly below the parent changes. With two nodes inserted at 1 under
        // {0}, {0, 1, 4} becomes {0, 3, 4}.
        path.At(depth) += count;
        fSelected.insert(path);
    }
    for (KvelUITreePath* marker : {&fAnchor, &fLastSelected}) {
        // The prefix test comes first because it ensures that the marker has an element at this
        // depth.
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
    // Paths from here on survive; those before it go with their whole subtrees. Removing 1 to 2
    // under {0} drops {0, 1, 4} and turns {0, 3, 5} into {0, 1, 5}.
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
            fAnchor = KvelUITreeSelectionTraits::None();
    }
    // Follows the anchor's adjustment for the same reason as in the list form.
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
        // Tests every ancestor, not just the parent: {0}, {0, 2, 1} and {1, 3} give {0} and {1,
        // 3}, although {0, 2} is not selected.
        while (!covered && ancestor.GetLength() > 0) {
            ancestor.RemoveLast();
            covered = fSelected.count(ancestor) != 0;
        }
        // The copy's markers come from these calls, so both name the last path kept, not this
        // selection's own markers.
        if (!covered) copy->SetSelected(path, true);
    }
    return copy;
}

}  // namespace KvelUI
