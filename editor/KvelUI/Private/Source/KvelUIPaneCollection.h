#pragma once
// Collections of full item panes that the client builds itself, one pane
// per item: the collection owns them, filters and sorts them through
// client objects, lets a selector select them, and its list form stacks
// the visible ones top to bottom.
#include <cstdint>
#include <memory>
#include <vector>

#include "KvelUIPaneContaining.h"
#include "KvelUISelectorCollection.h"

namespace KvelUI {

class KvelUIPaneCollection;
class KvelUIPaneCollectionItem;

constexpr uint32_t kCollectionItemAdded = KvelSys::Core::FourCharCode("cadd");
constexpr uint32_t kCollectionItemClicked = KvelSys::Core::FourCharCode("cclc");
// The alternate-row flag of an item's pane state.
constexpr uint32_t kPaneStateAlternate = 8;

class CollectionItemFilter {
public:
    virtual ~CollectionItemFilter() = default;
    virtual bool Accept(KvelUIPaneCollectionItem* item) = 0;
};

class CollectionItemComparator {
public:
    virtual ~CollectionItemComparator() = default;
    virtual bool Equal(KvelUIPaneCollectionItem* a, KvelUIPaneCollectionItem* b) = 0;
    virtual bool Less(KvelUIPaneCollectionItem* a, KvelUIPaneCollectionItem* b) = 0;
    virtual bool Greater(KvelUIPaneCollectionItem* a, KvelUIPaneCollectionItem* b) = 0;

    // The collection sorts with the comparator only while this is on; the
    // items still compare through it when it is off.
    bool fSorts = true;
};

class KvelUIPaneCollectionItem : public KvelUIPaneContaining, public KvelUISelectableItem {
public:
    KvelUIPaneCollectionItem(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    // Leaves the collection that lists it.
    ~KvelUIPaneCollectionItem() override;

    uint32_t GetKind() override;
    void ClickAction(const KvelUIClickRecord& click) override;

    virtual bool IsEqualTo(KvelUIPaneCollectionItem* item);
    virtual bool IsNotEqualTo(KvelUIPaneCollectionItem* item);
    virtual bool IsLessThan(KvelUIPaneCollectionItem* item);
    virtual bool IsGreaterThan(KvelUIPaneCollectionItem* item);
    virtual bool IsAccepted();
    // Whether a press at the point (the collection's coordinates) selects
    // the item.
    virtual bool AcceptsSelectionClick(const KvelUIPointD& point);

    KvelUIPaneCollection* GetCollection() const { return fCollection; }

    // What the selector sees.
    uint32_t GetDrawState() const override { return GetPaneState(); }
    void SetDrawState(uint32_t state) override { SetPaneState(state); }
    KvelUIPixelRect GetFrame() const override { return KvelUIPane::GetFrame(); }
    using KvelUIPane::GetFrame;
    bool IsVisible() const override { return KvelUIPane::IsVisible(); }
    bool IsShown() const override { return IsEffectivelyVisible(); }
    bool SelectsAt(double vertical, double horizontal) const override;

private:
    friend class KvelUIPaneCollection;
    KvelUIPaneCollection* fCollection = nullptr;
    CollectionItemFilter* fFilter = nullptr;
    CollectionItemComparator* fComparator = nullptr;
};

class KvelUIPaneCollection : public KvelUIPaneContaining, public KvelUISelectableCollection {
public:
    // A "sele" record of the pane makes it selectable.
    KvelUIPaneCollection(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneCollection() override;

    uint32_t GetKind() override;
    void LayoutChildren() override;
    void ClickAction(const KvelUIClickRecord& click) override;
    void HandleEvent(KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUIMenuItem& item) override;

    // A new item, child of the collection, or null when none was made.
    virtual KvelUIPaneCollectionItem* CreateItem(uint32_t paneID) = 0;
    // Told each new item before it is listed.
    virtual void ItemAdded(KvelUIPaneCollectionItem* item) {}
    // Places the visible items.
    virtual void LayoutItems() {}

    KvelUIPaneCollectionItem* AddItem();
    // Index in adding order; out of range does nothing. The item is
    // deleted later, by the application's posted events.
    void RemoveItemAt(uint32_t index);
    // Only unlists the item (what an item's destructor calls).
    void RemoveItem(KvelUIPaneCollectionItem* item);
    void RemoveAllItems();
    // Adds or removes items at the end; one layout for the whole change.
    void SetItemCount(uint32_t count);
    uint32_t GetItemCount() const { return uint32_t(fItems.size()); }
    // Null when the index is not below the count.
    KvelUIPaneCollectionItem* GetItem(uint32_t index) const;

    // Owned; the next update uses them.
    void SetItemFilter(CollectionItemFilter* filter);
    void SetItemComparator(CollectionItemComparator* comparator);
    // Owned; null makes the collection unselectable.
    void SetSelector(KvelUIPlatformDefaultSelectorCollection* selector);
    KvelUIPlatformDefaultSelectorCollection* GetSelector() const { return fSelector.get(); }

    // Filters and sorts again now (resort) or with the present order.
    void UpdateItems(bool resort);

    // What the selector sees.
    std::vector<KvelUISelectableItem*>& GetItems() override { return fItems; }
    std::vector<KvelUISelectableItem*>& GetSortedItems() override { return fSorted; }
    std::vector<KvelUISelectableItem*>& GetNavigationItems() override { return fVisible; }
    void ConvertToCollection(double&, double&) const override {}
    KvelUIPixelRect GetBounds() const override;
    KvelUIPixelRect GetVisibleRect() const override;
    void ScrollVertically(int32_t pixels) override { ScrollBy(0, pixels); }
    void BroadcastSelectionChanged() override;

private:
    static KvelUIPaneCollectionItem* ItemOf(KvelUISelectableItem* item) {
        return static_cast<KvelUIPaneCollectionItem*>(item);
    }
    // Takes the item out of the three lists.
    void Unlist(KvelUIPaneCollectionItem* item);
    void EndBatch();

    std::vector<KvelUISelectableItem*> fVisible;
    std::vector<KvelUISelectableItem*> fSorted;
    std::vector<KvelUISelectableItem*> fItems;
    std::unique_ptr<CollectionItemFilter> fFilter;
    std::unique_ptr<CollectionItemComparator> fComparator;
    std::unique_ptr<KvelUIPlatformDefaultSelectorCollection> fSelector;
    int32_t fBatchDepth = 0;
    bool fUpdatePending = false;
    bool fResortPending = false;
};

// Sizes each item to the list's width and stacks the visible ones.
class KvelUIPaneCollectionList : public KvelUIPaneCollection {
public:
    KvelUIPaneCollectionList(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    void ItemAdded(KvelUIPaneCollectionItem* item) override;
    void LayoutItems() override;
};

}  // namespace KvelUI
