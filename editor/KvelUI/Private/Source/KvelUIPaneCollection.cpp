#include "KvelUIPaneCollection.h"

#include <algorithm>
#include <functional>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneListView.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// Items.

KvelUIPaneCollectionItem::KvelUIPaneCollectionItem(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description) {
    SetPaneState(kPaneStateFocused | kPaneStateEnabled);
}

KvelUIPaneCollectionItem::~KvelUIPaneCollectionItem() {
    if (fCollection) fCollection->RemoveItem(this);
}

uint32_t KvelUIPaneCollectionItem::GetKind() { return FourCharCode("coli"); }

void KvelUIPaneCollectionItem::ClickAction(const KvelUIClickRecord&) {
    if (auto* collection = dynamic_cast<KvelUIPaneCollection*>(GetParent()))
        collection->BroadcastMessage(kCollectionItemClicked);
}

bool KvelUIPaneCollectionItem::IsEqualTo(KvelUIPaneCollectionItem* item) {
    return fComparator ? fComparator->Equal(this, item) : item == this;
}

bool KvelUIPaneCollectionItem::IsNotEqualTo(KvelUIPaneCollectionItem* item) { return !IsEqualTo(item); }

bool KvelUIPaneCollectionItem::IsLessThan(KvelUIPaneCollectionItem* item) {
    return fComparator ? fComparator->Less(this, item) : std::less<const void*>()(this, item);
}

bool KvelUIPaneCollectionItem::IsGreaterThan(KvelUIPaneCollectionItem* item) {
    return fComparator ? fComparator->Greater(this, item) : std::less<const void*>()(item, this);
}

bool KvelUIPaneCollectionItem::IsAccepted() { return fFilter ? fFilter->Accept(this) : true; }

bool KvelUIPaneCollectionItem::AcceptsSelectionClick(const KvelUIPointD&) { return true; }

bool KvelUIPaneCollectionItem::SelectsAt(double vertical, double horizontal) const {
    KvelUIPointD point;
    point.v = vertical;
    point.h = horizontal;
    return const_cast<KvelUIPaneCollectionItem*>(this)->AcceptsSelectionClick(point);
}

// The collection.

KvelUIPaneCollection::KvelUIPaneCollection(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description) {
    SetFocusOptions(1);
    if (description && HasDescriptionRecord(description, id, FourCharCode("sele")))
        fSelector = std::make_unique<KvelUIPlatformDefaultSelectorCollection>(this, false);
}

KvelUIPaneCollection::~KvelUIPaneCollection() {
    fFilter.reset();
    fComparator.reset();
    fSelector.reset();
    for (KvelUISelectableItem* item : fItems) {
        ItemOf(item)->fFilter = nullptr;
        ItemOf(item)->fComparator = nullptr;
    }
    RemoveAllItems();
}

uint32_t KvelUIPaneCollection::GetKind() { return FourCharCode("coll"); }

KvelUIPaneCollectionItem* KvelUIPaneCollection::GetItem(uint32_t index) const {
    return index < fItems.size() ? ItemOf(fItems[index]) : nullptr;
}

KvelUIPaneCollectionItem* KvelUIPaneCollection::AddItem() {
    KvelUIPaneCollectionItem* item = CreateItem(NextFreeID(kFirstGeneratedPaneID));
    if (!item) return nullptr;
    // Listed twice, it would stay in the lists after its deletion.
    if (item->fCollection == this) return item;
    if (item->fCollection) item->fCollection->RemoveItem(item);
    item->fCollection = this;
    item->fFilter = fFilter.get();
    item->fComparator = fComparator.get();
    ItemAdded(item);
    fItems.push_back(item);
    KvelSys::BroadcastSingleParameter<KvelUIPaneCollectionItem*> parameter(item);
    BroadcastMessage(kCollectionItemAdded, &parameter);
    UpdateItems(true);
    return item;
}

void KvelUIPaneCollection::Unlist(KvelUIPaneCollectionItem* item) {
    for (auto* list : {&fVisible, &fSorted, &fItems}) list->erase(std::remove(list->begin(), list->end(), item), list->end());
    item->fCollection = nullptr;
}

void KvelUIPaneCollection::RemoveItemAt(uint32_t index) {
    if (index >= fItems.size()) return;
    KvelUIPaneCollectionItem* item = ItemOf(fItems[index]);
    if (fSelector) fSelector->DeselectInBatch(item);
    Unlist(item);
    item->DeleteLater();
    UpdateItems(true);
}

void KvelUIPaneCollection::RemoveItem(KvelUIPaneCollectionItem* item) {
    if (!item || std::find(fItems.begin(), fItems.end(), item) == fItems.end()) return;
    // The item may be on its way out: the selector forgets it, and the
    // lists no longer hold it, before anyone hears of the selection.
    if (fSelector) {
        fSelector->BeginBatch();
        fSelector->Deselect(item);
        Unlist(item);
        fSelector->EndBatch();
    } else {
        Unlist(item);
    }
    UpdateItems(true);
}

void KvelUIPaneCollection::EndBatch() {
    fBatchDepth = std::max(0, fBatchDepth - 1);
    if (fBatchDepth == 0 && fUpdatePending) UpdateItems(false);
}

void KvelUIPaneCollection::RemoveAllItems() {
    ++fBatchDepth;
    for (uint32_t index = GetItemCount(); index-- > 0;) RemoveItemAt(index);
    EndBatch();
}

void KvelUIPaneCollection::SetItemCount(uint32_t count) {
    ++fBatchDepth;
    fItems.reserve(count);
    while (GetItemCount() < count)
        if (!AddItem()) break;
    while (GetItemCount() > count) RemoveItemAt(GetItemCount() - 1);
    EndBatch();
}

void KvelUIPaneCollection::SetItemFilter(CollectionItemFilter* filter) {
    if (filter == fFilter.get()) return;
    fFilter.reset(filter);
    for (KvelUISelectableItem* item : fItems) ItemOf(item)->fFilter = filter;
}

void KvelUIPaneCollection::SetItemComparator(CollectionItemComparator* comparator) {
    if (comparator == fComparator.get()) return;
    fComparator.reset(comparator);
    for (KvelUISelectableItem* item : fItems) ItemOf(item)->fComparator = comparator;
}

void KvelUIPaneCollection::SetSelector(KvelUIPlatformDefaultSelectorCollection* selector) {
    if (selector != fSelector.get()) fSelector.reset(selector);
}

void KvelUIPaneCollection::UpdateItems(bool resort) {
    fResortPending = fResortPending || resort;
    if (fBatchDepth > 0) {
        fUpdatePending = true;
        return;
    }
    if (fResortPending) {
        fSorted = fItems;
        // A merge sort: a client comparator that is no strict order still
        // leaves every item in the list once.
        if (fComparator && fComparator->fSorts)
            std::stable_sort(fSorted.begin(), fSorted.end(), [](KvelUISelectableItem* a, KvelUISelectableItem* b) {
                return ItemOf(a)->IsLessThan(ItemOf(b));
            });
    }
    fVisible.clear();
    for (KvelUISelectableItem* item : fSorted)
        if (ItemOf(item)->IsAccepted()) fVisible.push_back(item);
    for (KvelUISelectableItem* item : fItems) ItemOf(item)->Hide();
    LayoutItems();
    Invalidate();
    for (KvelUISelectableItem* item : fVisible) ItemOf(item)->Show();
    if (fSelector) fSelector->DeselectHidden();
    fUpdatePending = false;
    fResortPending = false;
}

void KvelUIPaneCollection::LayoutChildren() {
    LayoutItems();
    Invalidate();
}

void KvelUIPaneCollection::ClickAction(const KvelUIClickRecord& click) {
    if (!fSelector || click.clickCount != 1) return;
    KvelUIPanePointerRecord record;
    record.vertical = click.v;
    record.horizontal = click.h;
    record.modifiers = uint32_t(click.modifiers);
    record.phase = kPointerPress;
    record.clickCount = 1;
    fSelector->HandlePointer(record);
}

void KvelUIPaneCollection::HandleEvent(KvelUIEvent& event) {
    if (fSelector) {
        fSelector->HandleKey(event);
        if (event.IsHandled()) return;
    }
    KvelUIPaneContaining::HandleEvent(event);
}

bool KvelUIPaneCollection::HandleCommand(uint32_t command) {
    if (fSelector) {
        KvelUIMenuItem item(command);
        if (fSelector->DoMenuCommandInBatch(item)) return true;
    }
    return KvelUIPaneContaining::HandleCommand(command);
}

bool KvelUIPaneCollection::UpdateCommandStatus(KvelUIMenuItem& item) {
    if (fSelector && fSelector->UpdateMenuItemInBatch(item)) return true;
    return KvelUIPaneContaining::UpdateCommandStatus(item);
}

KvelUIPixelRect KvelUIPaneCollection::GetBounds() const {
    // A press below the last item, inside the frame, is a press between
    // items too.
    const KvelUIRect& frame = KvelUIPane::GetFrame();
    const KvelUIRect& content = GetContentRect();
    return MakeRect(0, 0, std::max(RectHeight(frame), RectHeight(content)),
                    std::max(RectWidth(frame), RectWidth(content)));
}

KvelUIPixelRect KvelUIPaneCollection::GetVisibleRect() const {
    const KvelUIRect& frame = KvelUIPane::GetFrame();
    return MakeRect(GetScrollV(), GetScrollH(), GetScrollV() + RectHeight(frame), GetScrollH() + RectWidth(frame));
}

void KvelUIPaneCollection::BroadcastSelectionChanged() { BroadcastMessage(kCollectionSelectionChanged); }

// The list.

KvelUIPaneCollectionList::KvelUIPaneCollectionList(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneCollection(parent, id, description) {
    if (GetThemeID() == 0) SetTheme(FourCharCode("itms"), nullptr);
}

uint32_t KvelUIPaneCollectionList::GetKind() { return FourCharCode("list"); }

void KvelUIPaneCollectionList::ItemAdded(KvelUIPaneCollectionItem* item) {
    const int32_t height = RectHeight(item->KvelUIPane::GetFrame());
    item->SetSize(RectWidth(KvelUIPane::GetFrame()), height);
    const uint32_t step = uint32_t(std::max(height, 0));
    SetArrowSteps(1, step);
    SetScrollUnits(1, step);
}

void KvelUIPaneCollectionList::LayoutItems() {
    int64_t y = 0;
    uint32_t k = 0;
    for (KvelUISelectableItem* entry : GetNavigationItems()) {
        auto* item = static_cast<KvelUIPaneCollectionItem*>(entry);
        const KvelUIRect& frame = item->KvelUIPane::GetFrame();
        const int32_t top = int32_t(std::min<int64_t>(y, INT32_MAX));
        if (frame.top != top) item->MoveBy(0, int32_t(int64_t(top) - frame.top));
        const uint32_t state = item->GetPaneState();
        item->SetPaneState(k % 2 ? state | kPaneStateAlternate : state & ~kPaneStateAlternate);
        y += RectHeight(item->KvelUIPane::GetFrame());
        ++k;
    }
    SetContentSize(RectWidth(KvelUIPane::GetFrame()), int32_t(std::min<int64_t>(y, INT32_MAX)));
}

}  // namespace KvelUI
