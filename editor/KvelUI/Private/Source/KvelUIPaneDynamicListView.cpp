/*
 * Shows an editable list through a pool of row panes that are bound to other items as the list
 * scrolls. Refresh is the centre: changes of model, renderer, factory, layout or scroll position
 * lead there, and it measures a row, grows the pool, fills the row cache and binds the visible
 * slots. A button hit travels from the button to its item pane and on to the frame, which asks the
 * model again before changing it. The frame then relies on the client's change message to drop the
 * cached rows. It owns the renderer and the factories but only listens to the client list.
 */
#include "KvelUIPaneDynamicListView.h"

#include <algorithm>
#include <stdexcept>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIApplication.h"
#include "KvelUIBoxLayout.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPaneLayout.h"
#include "KvelUIPaneListView.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// The adaptor.

DynamicListModelAdaptor::DynamicListModelAdaptor(KvelUIListModel* client)
    : fClient(client), fMutable(dynamic_cast<KvelUIMutableListModel*>(client)) {}

// A client that is not mutable ignores a replacement silently, whereas InsertItem and RemoveItem
// throw, so callers of those two ask CanInsert or CanRemove first.
void DynamicListModelAdaptor::ReplaceItem(uint32_t index, KvelUIModel* model) {
    if (fMutable) fMutable->ReplaceItem(index, model);
}

void DynamicListModelAdaptor::InsertItem(uint32_t index, KvelUIModel* model) {
    if (!fMutable) throw std::logic_error("DynamicListModelAdaptor: the list cannot change");
    fMutable->InsertItem(index, model);
}

KvelUIModel* DynamicListModelAdaptor::RemoveItem(uint32_t index) {
    if (!fMutable) throw std::logic_error("DynamicListModelAdaptor: the list cannot change");
    return fMutable->RemoveItem(index);
}

// The row pane.

namespace {
constexpr const char* kButtonPictureGroup = "KvelUI";
}  // namespace

// Starts at a token size, as Refresh or UpdatePlaceholder gives the real frame later. The content
// cell begins empty because the content needs this item as its parent and so can only be made
// afterwards.
KvelUIPaneDynamicListViewItem::KvelUIPaneDynamicListViewItem(KvelUIPane* parent)
    : KvelUIPaneContaining(parent, MakeRect(0, 0, 1, 1)) {
    fAddButton = new KvelUIPaneImagePushButton(this, 0, "AddItem", kButtonPictureGroup);
    fRemoveButton = new KvelUIPaneImagePushButton(this, 0, "RemoveItem", kButtonPictureGroup);
    auto* buttons = new KvelUIBoxLayout(0, 5, 5);
    buttons->AddPane(fRemoveButton, 0, kSizePolicyMinimum, kSizePolicyMinimum);
    buttons->AddPane(fAddButton, 0, kSizePolicyMinimum, kSizePolicyMinimum);
    fContentLayout = new KvelUIPaneLayout(nullptr, kSizePolicyFill, kSizePolicyFill);
    auto* layout = new KvelUIBorderLayout(0, 0);
    layout->SetCenterLayout(fContentLayout);
    layout->SetRightLayout(buttons);
    SetLayout(layout);
    // The item listens to its own buttons so that the frame hears one sender per row and can find
    // the slot from it.
    fAddButton->AddListener(this);
    fRemoveButton->AddListener(this);
}

uint32_t KvelUIPaneDynamicListViewItem::GetKind() { return FourCharCode("dlvi"); }

void KvelUIPaneDynamicListViewItem::SetContent(KvelUIPane* pane) {
    // Setting the same pane again must stop here, or the delete below would destroy the pane being
    // set.
    if (pane == fContent) return;
    // The layout lets go of the old pane before it is deleted, so it never holds a dead pointer.
    fContentLayout->SetPane(nullptr);
    delete fContent;
    fContent = pane;
    fContentLayout->SetPane(pane);
    Layout();
}

bool KvelUIPaneDynamicListViewItem::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code,
                                                   KvelSys::BroadcastParameter* payload) {
    if (code == FourCharCode("phit")) {
        if (sender == fAddButton) BroadcastMessage(kDynamicListAddItem);
        else if (sender == fRemoveButton) BroadcastMessage(kDynamicListRemoveItem);
    }
    return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
}

// The frame.

KvelUIPaneDynamicListViewFrame::KvelUIPaneDynamicListViewFrame(KvelUIPane* parent)
    : KvelUIPaneContaining(parent, 0, nullptr) {}

KvelUIPaneDynamicListViewFrame::~KvelUIPaneDynamicListViewFrame() {
    // No adaptor means no list was set or the list has already announced its end; in both cases
    // there is nothing to stop listening to.
    if (fAdaptor) fAdaptor->GetClient()->RemoveListener(this);
}

uint32_t KvelUIPaneDynamicListViewFrame::GetKind() { return FourCharCode("dlsf"); }

void KvelUIPaneDynamicListViewFrame::SetModel(KvelUIListModel* model) {
    // The same client keeps its adaptor and its listener registration, so this frame is not added
    // to it a second time.
    if (!fAdaptor || fAdaptor->GetClient() != model) {
        if (fAdaptor) fAdaptor->GetClient()->RemoveListener(this);
        fAdaptor.reset(model ? new DynamicListModelAdaptor(model) : nullptr);
        if (model) model->AddListener(this);
    }
    // Also for the same model: after a change of the whole list the rows
    // cached from it may name items it no longer holds.
    fRows.clear();
    Refresh();
}

void KvelUIPaneDynamicListViewFrame::SetRenderer(KvelUIModelRenderer* renderer) {
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep it,
    // hence the early return here and in the factory setters.
    if (renderer == fRenderer.get()) return;
    // The pool's contents came from the old renderer and go first.
    DestroyItemPanes();
    fRenderer.reset(renderer);
    Refresh();
}

void KvelUIPaneDynamicListViewFrame::SetModelFactory(KvelUIModelFactory* factory) {
    if (factory == fModelFactory.get()) return;
    fModelFactory.reset(factory);
    // The add buttons depend on what the factory can create, so their states are worked out again.
    Refresh();
}

void KvelUIPaneDynamicListViewFrame::SetEmptyPaneFactory(KvelUIPaneFactory* factory) {
    if (factory == fEmptyPaneFactory.get()) return;
    fEmptyPaneFactory.reset(factory);
    // The placeholder's content came from the old factory. Dropping the pane and its sizes makes
    // UpdatePlaceholder build and measure a new one the next time the list is empty.
    delete fPlaceholder;
    fPlaceholder = nullptr;
    fPlaceholderWidth = fPlaceholderHeight = 0;
    Refresh();
}

void KvelUIPaneDynamicListViewFrame::SetVerticalScrollBar(KvelUIPaneScrollBar* bar) {
    if (fVerticalBar) fVerticalBar->RemoveListener(this);
    fVerticalBar = bar;
    if (bar) bar->AddListener(this);
    SetWheelScrolls(bar != nullptr);
}

// Also forgets the measured row size, which makes the next Refresh measure a sample from the
// current renderer.
void KvelUIPaneDynamicListViewFrame::DestroyItemPanes() {
    for (KvelUIPaneDynamicListViewItem* item : fPool) delete item;
    fPool.clear();
    fRowHeight = fRowWidth = 0;
}

KvelUIPaneDynamicListViewItem* KvelUIPaneDynamicListViewFrame::MakeItem(KvelUIPane* content) {
    auto* item = new KvelUIPaneDynamicListViewItem(this);
    if (content) item->SetContent(content);
    return item;
}

// The index is the position the new item would take, not the row it follows: for the row of model
// index 2 callers pass 3. The item is what the factory creates from, null for an empty list.
bool KvelUIPaneDynamicListViewFrame::CanAddAfter(uint32_t index, KvelUIModel* item) {
    return fAdaptor && fAdaptor->CanInsert(index) && fModelFactory && fModelFactory->CanCreate(item);
}

// Walks up from the focused pane; if the chain reaches this frame, the frame takes the focus
// itself. It runs before slots are bound again or the model is changed, so the focus does not stay
// in a pane that is about to show another item.
void KvelUIPaneDynamicListViewFrame::TakeFocusFromInside() {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    for (KvelUIPane* pane = application ? application->GetFocusPane() : nullptr; pane; pane = pane->GetParent())
        if (pane == this) {
            GiveFocus();
            return;
        }
}

void KvelUIPaneDynamicListViewFrame::UpdatePlaceholder() {
    // Having no model counts as an empty list, so the placeholder shows then too, with its add
    // button disabled by CanAddAfter.
    if (fAdaptor && fAdaptor->GetSize() > 0) {
        if (fPlaceholder) fPlaceholder->Hide();
        return;
    }
    if (!fPlaceholder) {
        fPlaceholder = new KvelUIPaneDynamicListViewItem(this);
        if (fEmptyPaneFactory) fPlaceholder->SetContent(fEmptyPaneFactory->CreatePane(fPlaceholder));
        fPlaceholder->AddListener(this);
        fPlaceholder->GetPreferredSize(fPlaceholderWidth, fPlaceholderHeight);
    }
    fPlaceholder->SetPaneState(0);
    fPlaceholder->SetFrame(MakeRect(0, 0, fPlaceholderHeight, RectWidth(GetFrame())));
    fPlaceholder->GetAddButton()->SetEnabled(CanAddAfter(0, nullptr));
    fPlaceholder->GetRemoveButton()->Disable();
    fPlaceholder->Show();
}

// Safe to call repeatedly, since it rebuilds only what is missing. Without a renderer it stops
// after the placeholder, as no row content can be made.
void KvelUIPaneDynamicListViewFrame::Refresh() {
    UpdatePlaceholder();
    if (!fRenderer) return;
    TakeFocusFromInside();
    // One unbound sample sets the height for every row. If it prefers a height of 0, the field
    // stays 0 and the next Refresh measures again.
    if (fRowHeight == 0) {
        KvelUIPaneDynamicListViewItem* sample = MakeItem(nullptr);
        sample->SetContent(fRenderer->CreatePane(sample));
        sample->GetPreferredSize(fRowWidth, fRowHeight);
        delete sample;
    }
    const int32_t height = RectHeight(GetFrame()), width = RectWidth(GetFrame());
    // Contents without a preferred height make no rows at all.
    const int32_t visibleRows = fRowHeight > 0 ? int32_t((int64_t(height) + fRowHeight - 1) / fRowHeight) : 0;
    // The pool grows but does not shrink here; when the frame gets lower, the surplus slots are
    // hidden below. Rounding up gives the partly visible last row a pane too: height 100 with rows
    // of 30 makes 129 / 30 = 4 slots.
    while (int32_t(fPool.size()) < visibleRows) {
        KvelUIPaneDynamicListViewItem* item = MakeItem(nullptr);
        item->SetContent(fRenderer->CreatePane(item));
        item->AddListener(this);
        fPool.push_back(item);
    }
    // An empty cache is the sign to rebuild it, so clearing fRows before Refresh is how other
    // methods ask for a fresh read of the list.
    if (fRows.empty() && fAdaptor) {
        const uint32_t count = fAdaptor->GetSize();
        fRows.reserve(count);
        for (uint32_t i = 0; i < count; ++i) fRows.push_back({fAdaptor->GetItem(i), int32_t(i)});
    }
    const uint32_t baseState =
        kPaneStateFocused * uint32_t(HasFocusFlag()) + kPaneStateEnabled * uint32_t(IsEffectivelyEnabled());
    // The outer max covers a first row beyond the end: with 3 rows and fFirstRow 5 the difference
    // is -2, and no slot is shown.
    const int32_t shown = std::max(0, std::min(visibleRows, int32_t(fRows.size()) - fFirstRow));
    int32_t top = 0;
    for (int32_t slot = 0; slot < int32_t(fPool.size()); ++slot) {
        KvelUIPaneDynamicListViewItem* pane = fPool[size_t(slot)];
        if (slot >= shown) {
            pane->Hide();
            // A hidden slot is updated with a null model, so a renderer used here must accept
            // null.
            fRenderer->Update(pane->GetContent(), nullptr, 0);
            continue;
        }
        const int32_t row = fFirstRow + slot;
        const uint32_t m = uint32_t(fRows[size_t(row)].modelIndex);
        KvelUIModel* item = fAdaptor->GetItem(m);
        // Striping goes by the row and not the slot, so a row keeps its shade while scrolling:
        // with fFirstRow 3, slot 0 is row 3 and odd.
        pane->SetPaneState(baseState | (row % 2 ? kPaneStateOddRow : 0));
        pane->SetFrame(MakeRect(top, 0, top + fRowHeight, width));
        top += fRowHeight;
        fRenderer->Update(pane->GetContent(), item, 0);
        pane->GetAddButton()->SetEnabled(CanAddAfter(m + 1, item));
        pane->GetRemoveButton()->SetEnabled(fAdaptor->CanRemove(m));
        pane->Show();
    }
    if (fVerticalBar) {
        // The page counts whole rows only, unlike visibleRows: height 100 with rows of 30 gives a
        // page of 3, though 4 slots are in use.
        const int32_t page = fRowHeight > 0 ? height / fRowHeight : 0;
        fVerticalBar->SetLineStep(1);
        fVerticalBar->SetPageStep(page);
        fVerticalBar->SetValues({int32_t(fRows.size()), page, fFirstRow});
    }
}

// Moves the view as little as needed. With 3 rows fitting and fFirstRow 0, row 5 gives 5 - 3 + 1 =
// 3, so rows 3 to 5 show. An index not in the cache changes nothing.
void KvelUIPaneDynamicListViewFrame::ScrollToItem(int32_t modelIndex) {
    auto found = std::find_if(fRows.begin(), fRows.end(), [&](const Row& row) { return row.modelIndex == modelIndex; });
    if (found == fRows.end()) return;
    const int32_t row = int32_t(found - fRows.begin());
    const int32_t fit = std::max(fRowHeight > 0 ? RectHeight(GetFrame()) / fRowHeight : 0, 1);
    if (row < fFirstRow) fFirstRow = row;
    else if (row >= fFirstRow + fit) fFirstRow = row - fit + 1;
    Refresh();
}

void KvelUIPaneDynamicListViewFrame::GetMinimumSize(int32_t& width, int32_t& height) {
    width = std::max(fPlaceholderWidth, fRowWidth);
    // Multiplied in 64 bits and capped at INT32_MAX, since a long list times its row height can
    // exceed 32 bits. The sizes are 0 until a row or the placeholder has been measured.
    const int64_t rows = int64_t(fRows.size()) * fRowHeight;
    height = int32_t(std::min<int64_t>(std::max<int64_t>(fPlaceholderHeight, rows), INT32_MAX));
}

// Rows are placed by Refresh rather than by a layout, and a new frame height may need more slots.
void KvelUIPaneDynamicListViewFrame::LayoutChildren() { Refresh(); }

int32_t KvelUIPaneDynamicListViewFrame::SlotOf(KvelSys::Broadcaster* sender) const {
    for (size_t slot = 0; slot < fPool.size(); ++slot)
        if (static_cast<KvelSys::Broadcaster*>(fPool[slot]) == sender) return int32_t(slot);
    return -1;
}

bool KvelUIPaneDynamicListViewFrame::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code,
                                                    KvelSys::BroadcastParameter* payload) {
    if (code == kDynamicListAddItem || code == kDynamicListRemoveItem) {
        const bool fromPlaceholder = fPlaceholder && sender == static_cast<KvelSys::Broadcaster*>(fPlaceholder);
        const int32_t slot = SlotOf(sender);
        // These codes are handled only when sent by the placeholder or a pooled row; from other
        // senders they go to the base class.
        if (!fromPlaceholder && slot < 0) return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
        TakeFocusFromInside();
        // The buttons' states date from the last refresh: the model is
        // asked again before it is changed.
        if (fromPlaceholder) {
            if (code == kDynamicListAddItem && CanAddAfter(0, nullptr))
                if (KvelUIModel* made = fModelFactory->Create(nullptr)) fAdaptor->InsertItem(0, made);
            return true;
        }
        const int32_t row = fFirstRow + slot;
        if (!fAdaptor || row < 0 || row >= int32_t(fRows.size())) return true;
        const Row bound = fRows[size_t(row)];
        const uint32_t m = uint32_t(bound.modelIndex);
        if (code == kDynamicListAddItem) {
            if (!CanAddAfter(m + 1, bound.item)) return true;
            if (KvelUIModel* made = fModelFactory->Create(bound.item)) {
                fAdaptor->InsertItem(m + 1, made);
                // The search runs over fRows, so an item added at the very end is found only if
                // the client's change message has already rebuilt the cache.
                ScrollToItem(int32_t(m + 1));
            }
        } else if (fAdaptor->CanRemove(m)) {
            // RemoveItem hands the model back, and the frame deletes it.
            delete fAdaptor->RemoveItem(m);
        }
        return true;
    }
    if (fAdaptor && sender == fAdaptor->GetClient()) {
        if (code == kListModelChanged) {
            auto* parameter = dynamic_cast<ListModelUpdateParameter*>(payload);
            const ListModelUpdateEvent* change = parameter ? parameter->GetValue() : nullptr;
            // An event of kind kChanged keeps the cached rows, and Refresh reads each visible item
            // from the list again.
            if (change && change->GetKind() != ListModelUpdateEvent::kChanged) fRows.clear();
            Refresh();
        } else if (code == kModelChanged) {
            SetModel(fAdaptor->GetClient());
        } else if (code == kModelDestroyed) {
            // A list deleted before the view leaves it empty rather than
            // holding the dead list.
            fAdaptor.reset();
            fRows.clear();
            Refresh();
        }
        return true;
    }
    if (fVerticalBar && sender == fVerticalBar && code == FourCharCode("scrv")) {
        if (auto* position = dynamic_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload)) {
            // The bar's position is a row number. Refresh sets the bar's values itself, so the
            // comparison ends the round if the bar reports the same position back.
            if (position->GetValue() != fFirstRow) {
                fFirstRow = position->GetValue();
                Refresh();
            }
        }
        return true;
    }
    return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
}

// The view.

KvelUIPaneDynamicListView::KvelUIPaneDynamicListView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneScrollView(parent, id, description) {
    fFrame = new KvelUIPaneDynamicListViewFrame(this);
    fFrame->SetVerticalScrollBar(GetVerticalScrollBar());
    SetContent(fFrame, false);
    SetHorizontalScrollBarMode(kScrollBarNever);
    if (!description) return;
    intptr_t value = 0;
    // The frame takes ownership of the renderer and both factories named by these records, so one
    // such address must not serve two views. The model stays with its owner.
    if (FindDescriptionValue(description, id, FourCharCode("rndr"), value))
        SetRenderer(reinterpret_cast<KvelUIModelRenderer*>(value));
    if (FindDescriptionValue(description, id, FourCharCode("modl"), value))
        SetModel(reinterpret_cast<KvelUIListModel*>(value));
    if (FindDescriptionValue(description, id, FourCharCode("mfct"), value))
        SetModelFactory(reinterpret_cast<KvelUIModelFactory*>(value));
    if (FindDescriptionValue(description, id, FourCharCode("pfct"), value))
        SetEmptyPaneFactory(reinterpret_cast<KvelUIPaneFactory*>(value));
}

uint32_t KvelUIPaneDynamicListView::GetKind() { return FourCharCode("dlsv"); }

}  // namespace KvelUI
