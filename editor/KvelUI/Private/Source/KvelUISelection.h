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

class KvelUIListSelection : public KvelSys::Broadcaster {
public:
    using const_iterator = std::set<int32_t>::const_iterator;

    KvelUIListSelection() = default;
    ~KvelUIListSelection() override;

    bool IsEmpty() const { return fSelected.empty(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(fSelected.size()); }
    const_iterator Begin() const { return fSelected.begin(); }
    const_iterator End() const { return fSelected.end(); }
    bool IsSelected(int32_t index) const { return fSelected.count(index) != 0; }

    // Selecting moves both markers to the index; selecting it again does
    // nothing at all. Deselecting the anchor clears it; deselecting the
    // last selected moves it to the anchor.
    void SetSelected(int32_t index, bool selected);
    // Broadcasts outside a batch even when nothing was selected.
    void DeselectAll();

    // -1 when none; the setters broadcast nothing.
    int32_t GetAnchor() const { return fAnchor; }
    void SetAnchor(int32_t index) { fAnchor = index; }
    int32_t GetLastSelected() const { return fLastSelected; }
    void SetLastSelected(int32_t index) { fLastSelected = index; }

    void BeginChanges();
    // The outermost end broadcasts when the set differs from the one at the
    // batch's start. An end without a begin is ignored.
    void EndChanges();
    void NotifyChanged();

    // The model's items first..last (inclusive) were inserted or removed.
    void ItemsInserted(int32_t first, int32_t last);
    void ItemsRemoved(int32_t first, int32_t last);

private:
    int32_t fDepth = 0;
    std::set<int32_t> fSnapshot;
    int32_t fAnchor = -1;
    int32_t fLastSelected = -1;
    std::set<int32_t> fSelected;
};

class KvelUITreeSelection : public KvelSys::Broadcaster {
public:
    using const_iterator = std::set<KvelUITreePath>::const_iterator;

    KvelUITreeSelection();
    ~KvelUITreeSelection() override;

    bool IsEmpty() const { return fSelected.empty(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(fSelected.size()); }
    // In path order: a node directly before its selected descendants.
    const_iterator Begin() const { return fSelected.begin(); }
    const_iterator End() const { return fSelected.end(); }
    bool IsSelected(const KvelUITreePath& path) const { return fSelected.count(path) != 0; }

    // As the list's; an invalid path changes nothing, and an unset marker
    // never counts as the root's path.
    void SetSelected(const KvelUITreePath& path, bool selected);
    void DeselectAll();

    // Invalid when none; the setters copy the valid flag too.
    const KvelUITreePath& GetAnchor() const { return fAnchor; }
    void SetAnchor(const KvelUITreePath& path) { fAnchor = path; }
    const KvelUITreePath& GetLastSelected() const { return fLastSelected; }
    void SetLastSelected(const KvelUITreePath& path) { fLastSelected = path; }

    void BeginChanges();
    void EndChanges();
    void NotifyChanged();

    // Children first..last of the node at parent were inserted or removed.
    void NodesInserted(const KvelUITreePath& parent, int32_t first, int32_t last);
    void NodesRemoved(const KvelUITreePath& parent, int32_t first, int32_t last);

    // The selected paths none of whose ancestors is selected.
    std::unique_ptr<KvelUITreeSelection> TopLevelCopy() const;

private:
    // The end of the parent's subtree in path order: its next sibling, or
    // the end of the set for the root.
    std::set<KvelUITreePath>::iterator SubtreeEnd(const KvelUITreePath& parent);

    int32_t fDepth = 0;
    std::set<KvelUITreePath> fSnapshot;
    KvelUITreePath fAnchor;
    KvelUITreePath fLastSelected;
    std::set<KvelUITreePath> fSelected;
};

}  // namespace KvelUI
