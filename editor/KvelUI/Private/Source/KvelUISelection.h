#pragma once
// Selections of list and tree views, kept apart from the views: a set of
// item indices (list) or tree paths (tree) with an anchor and the last
// selected item, one change message ('lslc', 'tslc'), nested batches that
// fold many changes into at most one message, and the shifts that follow
// the model's insertions and removals.
#include <cstdint>
#include <memory>
#include <set>

#include "ApplicationFolders.h"
#include "Broadcaster.h"
#include "KvelUITreePath.h"

namespace KvelUI {

constexpr uint32_t kListSelectionChanged = KvelSys::Core::FourCharCode("lslc");
constexpr uint32_t kTreeSelectionChanged = KvelSys::Core::FourCharCode("tslc");

// What the list and tree forms share; Traits names the message, the
// marker that stands for none and which keys name an item at all.
template <class Key, class Traits>
class KvelUISelectionOf : public KvelSys::Broadcaster {
public:
    using const_iterator = typename std::set<Key>::const_iterator;

    KvelUISelectionOf() = default;

    bool IsEmpty() const { return fSelected.empty(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(fSelected.size()); }
    // In order (for paths: a node directly before its selected descendants).
    const_iterator Begin() const { return fSelected.begin(); }
    const_iterator End() const { return fSelected.end(); }
    bool IsSelected(const Key& key) const { return fSelected.count(key) != 0; }

    // Selecting moves both markers to the key; selecting it again does
    // nothing at all. Deselecting the anchor clears it; deselecting the
    // last selected moves it to the anchor. A key that names no item
    // changes nothing, and a marker that is none never matches a key.
    void SetSelected(const Key& key, bool selected);
    // Broadcasts outside a batch even when nothing was selected.
    void DeselectAll();

    // The setters broadcast nothing.
    const Key& GetAnchor() const { return fAnchor; }
    void SetAnchor(const Key& key) { fAnchor = key; }
    const Key& GetLastSelected() const { return fLastSelected; }
    void SetLastSelected(const Key& key) { fLastSelected = key; }

    void BeginChanges();
    // The outermost end broadcasts when the set differs from the one at the
    // batch's start. An end without a begin is ignored.
    void EndChanges();
    void NotifyChanged();

protected:
    int32_t fDepth = 0;
    std::set<Key> fSnapshot;
    Key fAnchor = Traits::None();
    Key fLastSelected = Traits::None();
    std::set<Key> fSelected;
};

struct KvelUIListSelectionTraits {
    static constexpr uint32_t kMessage = kListSelectionChanged;
    static int32_t None() { return -1; }
    static bool Names(int32_t) { return true; }
};

struct KvelUITreeSelectionTraits {
    static constexpr uint32_t kMessage = kTreeSelectionChanged;
    static KvelUITreePath None() {
        KvelUITreePath path;
        path.Invalidate();
        return path;
    }
    // An invalid path names no node; by its indices alone it would pass
    // for the root.
    static bool Names(const KvelUITreePath& path) { return path.IsValid(); }
};

extern template class KvelUISelectionOf<int32_t, KvelUIListSelectionTraits>;
extern template class KvelUISelectionOf<KvelUITreePath, KvelUITreeSelectionTraits>;

// Anchor and last selected are -1 when none.
class KvelUIListSelection : public KvelUISelectionOf<int32_t, KvelUIListSelectionTraits> {
public:
    KvelUIListSelection() = default;
    ~KvelUIListSelection() override;

    // The model's items first..last (inclusive) were inserted or removed.
    void ItemsInserted(int32_t first, int32_t last);
    void ItemsRemoved(int32_t first, int32_t last);
};

// Anchor and last selected are invalid paths when none; the setters copy
// the valid flag too.
class KvelUITreeSelection : public KvelUISelectionOf<KvelUITreePath, KvelUITreeSelectionTraits> {
public:
    KvelUITreeSelection() = default;
    ~KvelUITreeSelection() override;

    // Children first..last of the node at parent were inserted or removed.
    void NodesInserted(const KvelUITreePath& parent, int32_t first, int32_t last);
    void NodesRemoved(const KvelUITreePath& parent, int32_t first, int32_t last);

    // The selected paths none of whose ancestors is selected.
    std::unique_ptr<KvelUITreeSelection> TopLevelCopy() const;

private:
    // The end of the parent's subtree in path order: its next sibling, or
    // the end of the set for the root.
    std::set<KvelUITreePath>::iterator SubtreeEnd(const KvelUITreePath& parent);
};

}  // namespace KvelUI
