#pragma once
// The selector of a pane collection: the selected flag lives in each item
// pane's draw state (bit 0); presses, shift-presses that extend by
// rectangle, arrow keys and 'sela'/'dsla' change it inside batches, and
// the end of a batch that changed a flag broadcasts 'selc' on the
// collection once.
//
// The selector sees the collection and its item panes through the two
// interfaces below, which the collection pane and its item panes provide.
#include <cstdint>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIPanePointerRecord.h"
#include "Rectangles.h"

namespace KvelUI {

class KvelUIEvent;
class KvelUIMenuItem;

using KvelUIPixelRect = KvelSys::TemplateRectangle<int32_t>;

constexpr uint32_t kCollectionSelectionChanged = KvelSys::Core::FourCharCode("selc");
constexpr uint32_t kDrawStateSelected = 0x1;

// Modifier bits of a press as the collection reads them.
constexpr uint32_t kSelectorCommand = 0x1;
constexpr uint32_t kSelectorShift = 0x2;
constexpr uint32_t kSelectorFurther = 0x10;

// Neighbour directions.
constexpr uint32_t kNeighbourPrevious = 2;
constexpr uint32_t kNeighbourNext = 3;

// An item pane of a collection.
class KvelUISelectableItem {
public:
    virtual ~KvelUISelectableItem() = default;
    virtual uint32_t GetDrawState() const = 0;
    // Stores the state in the pane and its children and redraws them.
    virtual void SetDrawState(uint32_t state) = 0;
    // Top, left, bottom, right in the collection's coordinates.
    virtual KvelUIPixelRect GetFrame() const = 0;
    // The pane's own visible flag.
    virtual bool IsVisible() const = 0;
    // Visible with all its ancestors.
    virtual bool IsShown() const = 0;
    // Whether a press at the point, inside the frame, selects the item.
    virtual bool SelectsAt(double vertical, double horizontal) const { return true; }
};

// The collection pane: its item vectors, its coordinates, its scrolling
// and its broadcast.
class KvelUISelectableCollection {
public:
    virtual ~KvelUISelectableCollection() = default;
    // All items in insertion order, a sorted copy, and the shown items in
    // display order; the selector keeps references to the three vectors.
    virtual std::vector<KvelUISelectableItem*>& GetItems() = 0;
    virtual std::vector<KvelUISelectableItem*>& GetSortedItems() = 0;
    virtual std::vector<KvelUISelectableItem*>& GetNavigationItems() = 0;
    // From the coordinates of the record into the collection's own.
    virtual void ConvertToCollection(double& vertical, double& horizontal) const = 0;
    virtual KvelUIPixelRect GetBounds() const = 0;
    // The part of the content now visible.
    virtual KvelUIPixelRect GetVisibleRect() const = 0;
    // Negative scrolls up.
    virtual void ScrollVertically(int32_t pixels) = 0;
    virtual void BroadcastSelectionChanged() = 0;
};

class KvelUISelectorBase {
public:
    explicit KvelUISelectorBase(KvelUISelectableCollection* owner) : fOwner(owner) {}
    virtual ~KvelUISelectorBase();
    KvelUISelectorBase(const KvelUISelectorBase&) = delete;
    KvelUISelectorBase& operator=(const KvelUISelectorBase&) = delete;

    virtual void HandleKey(KvelUIEvent& event) {}
    virtual bool DoMenuCommand(KvelUIMenuItem& item) = 0;
    virtual bool UpdateMenuItem(KvelUIMenuItem& item) = 0;
    virtual void HandlePointerDown(const KvelUIPanePointerRecord& record) = 0;
    virtual void HandleClick(KvelUISelectableItem* pane, const KvelUIPanePointerRecord& record) = 0;
    virtual void Deselect(KvelUISelectableItem* pane) = 0;
    virtual KvelUISelectableItem* GetItem(uint32_t i) = 0;
    virtual uint32_t GetItemCount() = 0;
    virtual KvelUISelectableItem* GetNavigationItem(uint32_t i) = 0;
    virtual uint32_t GetNavigationCount() = 0;
    virtual KvelUISelectableItem* GetNeighbour(KvelUISelectableItem* pane, uint32_t direction) = 0;

    // 0 none selected, 1 one of several, 2 several but not all, 3 all.
    uint32_t GetState() const { return fState; }
    KvelUISelectableCollection* GetOwner() const { return fOwner; }

    // Batches nest; the end of the outermost one recomputes the state and
    // broadcasts 'selc' when some flag changed in it.
    void BeginBatch();
    void EndBatch();

protected:
    void MarkChanged() { fChanged = true; }

private:
    uint32_t ComputeState();

    KvelUISelectableCollection* fOwner;
    uint32_t fState = 0;
    bool fChanged = false;
    int32_t fDepth = 0;
};

class KvelUIPlatformDefaultSelectorBase : public KvelUISelectorBase {
public:
    using KvelUISelectorBase::KvelUISelectorBase;
};

class KvelUIPlatformDefaultSelectorCollection : public KvelUIPlatformDefaultSelectorBase {
public:
    // Shift toggles: a shift-press toggles like a command-press.
    KvelUIPlatformDefaultSelectorCollection(KvelUISelectableCollection* collection, bool shiftToggles);

    // Up and down arrows of 'keyd' events, plain or with shift.
    void HandleKey(KvelUIEvent& event) override;
    bool DoMenuCommand(KvelUIMenuItem& item) override;
    bool UpdateMenuItem(KvelUIMenuItem& item) override;
    void HandlePointerDown(const KvelUIPanePointerRecord& record) override;
    void HandleClick(KvelUISelectableItem* pane, const KvelUIPanePointerRecord& record) override;
    // For an item the collection takes out: it also stops being the
    // keyboard's current item or key anchor.
    void Deselect(KvelUISelectableItem* pane) override;
    KvelUISelectableItem* GetItem(uint32_t i) override { return fItems.at(i); }
    uint32_t GetItemCount() override { return static_cast<uint32_t>(fItems.size()); }
    KvelUISelectableItem* GetNavigationItem(uint32_t i) override { return fNavigation.at(i); }
    uint32_t GetNavigationCount() override { return static_cast<uint32_t>(fNavigation.size()); }
    // The pane itself at either end; null when it is not shown or for
    // another direction.
    KvelUISelectableItem* GetNeighbour(KvelUISelectableItem* pane, uint32_t direction) override;

    static bool IsSelected(const KvelUISelectableItem* pane);
    void SetPaneSelected(KvelUISelectableItem* pane, bool selected);
    void SelectAll(bool selected);
    void DeselectHidden();
    // Edges count; exclusive also deselects every other visible item.
    void SelectInRect(const KvelUIPixelRect& rect, bool exclusive);
    KvelUISelectableItem* FirstSelected();
    KvelUISelectableItem* FirstSelectedShown();
    KvelUISelectableItem* LastSelectedShown();

    // Kept for the collection; the selector itself never reads it.
    const std::vector<KvelUISelectableItem*>& GetSortedItems() const { return fSortedItems; }
    KvelUISelectableItem* GetCurrent() const { return fCurrent; }
    KvelUISelectableItem* GetKeyAnchor() const { return fKeyAnchor; }

    // What the collection calls, each inside a batch; only a press record
    // reaches HandlePointerDown.
    void HandlePointer(const KvelUIPanePointerRecord& record);
    bool DoMenuCommandInBatch(KvelUIMenuItem& item);
    bool UpdateMenuItemInBatch(KvelUIMenuItem& item);
    void DeselectInBatch(KvelUISelectableItem* pane);

private:
    void ExtendByRect(KvelUISelectableItem* pane);
    void ScrollToCurrent();

    bool fShiftToggles;
    KvelUISelectableItem* fCurrent = nullptr;
    KvelUISelectableItem* fKeyAnchor = nullptr;
    std::vector<KvelUISelectableItem*>& fItems;
    std::vector<KvelUISelectableItem*>& fSortedItems;
    std::vector<KvelUISelectableItem*>& fNavigation;
};

}  // namespace KvelUI
