/*
 * Keeps the selection of a pane collection as a bit in each item's draw state and changes it on
 * presses, arrow keys and menu commands. The collection enters through HandleKey or the batch
 * wrappers, and the flag changes end in SetPaneSelected, which marks the open batch as changed.
 * When the outermost batch closes, the state is recounted and the collection broadcasts once. The
 * current item and the key anchor carry the keyboard's position from one event to the next, and
 * presses reset them.
 */
#include "KvelUISelectorCollection.h"

#include <algorithm>

#include "KvelUICommander.h"
#include "KvelUIEvent.h"
#include "KvelUISelector.h"

namespace KvelUI {

namespace {

constexpr uint32_t kKeyDownEvent = KvelSys::Core::FourCharCode("keyd");
constexpr uint32_t kUpArrowKey = 38;
constexpr uint32_t kDownArrowKey = 40;
// Control, shift, alt, the further bit and the space flag: any other
// combination than none or shift alone leaves arrow keys alone.
constexpr uint32_t kArrowModifierMask = 0x1 | 0x2 | 0x8 | 0x10 | 0x80000000u;

// All four edges count as inside, so a point on an edge shared by two items lies in both.
bool Contains(const KvelUIPixelRect& rect, double vertical, double horizontal) {
    return vertical >= rect.top && vertical <= rect.bottom && horizontal >= rect.left && horizontal <= rect.right;
}

// Rectangles that merely touch also meet; ExtendByRect shrinks its rectangle for this reason.
bool Meets(const KvelUIPixelRect& a, const KvelUIPixelRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One axis of the extension: the span from the selected items' near edge
// to the pane's far edge, or from the pane's near edge to their far edge.
// U is the item with the smaller near edge, L the other.
void ExtendAxis(int32_t paneNear, int32_t paneFar, int32_t uNear, int32_t lNear, int32_t lFar, int32_t& outNear,
                int32_t& outFar) {
    bool fromSelection;
    // With selected tops at 0 and 100, a pane at 80 is nearer the lower one, so the span runs from
    // 0 to the pane's far edge; a pane at 40 gives 40 to the lower item's far edge. A tie starts
    // from the pane. The distances are taken in 64 bits so that they cannot overflow.
    if (paneNear > uNear && paneNear > lNear)
        fromSelection = true;
    else if (paneNear < uNear && paneNear < lNear)
        fromSelection = false;
    else
        fromSelection = int64_t{lNear} - paneNear < int64_t{paneNear} - uNear;
    if (fromSelection) {
        outNear = uNear;
        outFar = paneFar;
    } else {
        outNear = paneNear;
        outFar = lFar;
    }
}

}  // namespace

KvelUISelectorBase::~KvelUISelectorBase() = default;

void KvelUISelectorBase::BeginBatch() {
    // Clears any mark made outside a batch, so a flag change is announced only when it is made
    // inside one.
    if (fDepth++ == 0) fChanged = false;
}

void KvelUISelectorBase::EndBatch() {
    // An end without a begin must not take the depth below zero.
    if (fDepth == 0) return;
    if (--fDepth > 0 || !fChanged) return;
    // Mark, depth and state are all settled before the broadcast, so a listener reads the new
    // state and may open a batch of its own. The mark records that a flag was touched, not a net
    // difference: clearing an item and selecting it again in one batch still broadcasts.
    fChanged = false;
    fState = ComputeState();
    if (fOwner) fOwner->BroadcastSelectionChanged();
}

uint32_t KvelUISelectorBase::ComputeState() {
    const uint32_t count = GetItemCount();
    uint32_t selected = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (KvelUIPlatformDefaultSelectorCollection::IsSelected(GetItem(i))) ++selected;
    if (selected == 0) return 0;
    // A sole selected item counts as all, not as one of several. With 4 items, 0, 1, 2 and 4
    // selected give 0, 1, 2 and 3.
    if (selected == 1) return count == 1 ? 3 : 1;
    return selected == count ? 3 : 2;
}

// The three vectors are held by reference, so later insertions and removals are seen without any
// call. The collection must not be null, and its vectors must outlive the selector.
KvelUIPlatformDefaultSelectorCollection::KvelUIPlatformDefaultSelectorCollection(KvelUISelectableCollection* collection,
                                                                                 bool shiftToggles)
    : KvelUIPlatformDefaultSelectorBase(collection),
      fShiftToggles(shiftToggles),
      fItems(collection->GetItems()),
      fSortedItems(collection->GetSortedItems()),
      fNavigation(collection->GetNavigationItems()) {}

bool KvelUIPlatformDefaultSelectorCollection::IsSelected(const KvelUISelectableItem* pane) {
    return pane && (pane->GetDrawState() & kDrawStateSelected) != 0;
}

void KvelUIPlatformDefaultSelectorCollection::SetPaneSelected(KvelUISelectableItem* pane, bool selected) {
    // An unchanged flag returns here, which spares the redraw and keeps the batch from
    // broadcasting for nothing.
    if (!pane || IsSelected(pane) == selected) return;
    const uint32_t state = pane->GetDrawState();
    // The other draw state bits are kept: 0x5 deselected becomes 0x4.
    pane->SetDrawState(selected ? state | kDrawStateSelected : state & ~kDrawStateSelected);
    MarkChanged();
}

// Has to be called while the pane is still in the item vector; for a pane not found there, nothing
// is cleared.
void KvelUIPlatformDefaultSelectorCollection::Deselect(KvelUISelectableItem* pane) {
    if (std::find(fItems.begin(), fItems.end(), pane) == fItems.end()) return;
    // The collection is taking the item out: the keyboard must not move
    // from it afterwards.
    if (fCurrent == pane) fCurrent = nullptr;
    if (fKeyAnchor == pane) fKeyAnchor = nullptr;
    SetPaneSelected(pane, false);
}

KvelUISelectableItem* KvelUIPlatformDefaultSelectorCollection::GetNeighbour(KvelUISelectableItem* pane,
                                                                            uint32_t direction) {
    if (direction != kNeighbourPrevious && direction != kNeighbourNext) return nullptr;
    auto it = std::find(fNavigation.begin(), fNavigation.end(), pane);
    if (it == fNavigation.end()) return nullptr;
    // Returning the pane itself at an end keeps a plain arrow on the end item; null would make
    // HandleKey clear the selection.
    if (direction == kNeighbourPrevious) return it == fNavigation.begin() ? pane : *(it - 1);
    return it + 1 == fNavigation.end() ? pane : *(it + 1);
}

// Walks all items, hidden ones included, not just those the keyboard can reach.
void KvelUIPlatformDefaultSelectorCollection::SelectAll(bool selected) {
    BeginBatch();
    for (size_t i = 0; i < fItems.size(); ++i) SetPaneSelected(fItems[i], selected);
    EndBatch();
}

void KvelUIPlatformDefaultSelectorCollection::DeselectHidden() {
    BeginBatch();
    // Tests the item's own flag, so an item hidden only through an ancestor stays selected.
    for (size_t i = 0; i < fItems.size(); ++i)
        if (!fItems[i]->IsVisible()) SetPaneSelected(fItems[i], false);
    EndBatch();
}

void KvelUIPlatformDefaultSelectorCollection::SelectInRect(const KvelUIPixelRect& rect, bool exclusive) {
    BeginBatch();
    for (size_t i = 0; i < fItems.size(); ++i) {
        KvelUISelectableItem* item = fItems[i];
        // Items hidden by their own flag keep their selection, even in exclusive mode.
        if (!item->IsVisible()) continue;
        if (Meets(item->GetFrame(), rect))
            SetPaneSelected(item, true);
        else if (exclusive)
            SetPaneSelected(item, false);
    }
    EndBatch();
}

// Goes by insertion order, unlike the two searches below, which follow display order.
KvelUISelectableItem* KvelUIPlatformDefaultSelectorCollection::FirstSelected() {
    for (KvelUISelectableItem* item : fItems)
        if (IsSelected(item)) return item;
    return nullptr;
}

KvelUISelectableItem* KvelUIPlatformDefaultSelectorCollection::FirstSelectedShown() {
    for (KvelUISelectableItem* item : fNavigation)
        if (IsSelected(item)) return item;
    return nullptr;
}

KvelUISelectableItem* KvelUIPlatformDefaultSelectorCollection::LastSelectedShown() {
    for (auto it = fNavigation.rbegin(); it != fNavigation.rend(); ++it)
        if (IsSelected(*it)) return *it;
    return nullptr;
}

bool KvelUIPlatformDefaultSelectorCollection::DoMenuCommand(KvelUIMenuItem& item) {
    if (item.GetCommand() == kDeselectAllCommand) {
        SelectAll(false);
        return true;
    }
    if (item.GetCommand() == kSelectAllCommand) {
        SelectAll(true);
        return true;
    }
    return false;
}

bool KvelUIPlatformDefaultSelectorCollection::UpdateMenuItem(KvelUIMenuItem& item) {
    bool enabled;
    if (item.GetCommand() == kDeselectAllCommand)
        enabled = GetState() != 0;
    else if (item.GetCommand() == kSelectAllCommand)
        enabled = GetState() != 3 && !fItems.empty();
    else
        return false;
    SetMenuItemEnabled(item, enabled);
    return true;
}

void KvelUIPlatformDefaultSelectorCollection::HandlePointerDown(const KvelUIPanePointerRecord& record) {
    KvelUISelectableCollection* owner = GetOwner();
    double vertical = record.vertical;
    double horizontal = record.horizontal;
    owner->ConvertToCollection(vertical, horizontal);
    // A press outside the bounds leaves the selection alone, while one inside that hits no item
    // clears it, whatever the modifiers.
    if (!Contains(owner->GetBounds(), vertical, horizontal)) return;
    KvelUISelectableItem* hit = nullptr;
    // Where frames overlap, the item inserted first wins.
    for (size_t i = 0; i < fItems.size() && !hit; ++i) {
        KvelUISelectableItem* item = fItems[i];
        if (item->IsShown() && Contains(item->GetFrame(), vertical, horizontal)) hit = item;
    }
    if (!hit) {
        SelectAll(false);
        return;
    }
    if (!hit->SelectsAt(vertical, horizontal)) return;
    HandleClick(hit, record);
}

void KvelUIPlatformDefaultSelectorCollection::HandleClick(KvelUISelectableItem* pane,
                                                          const KvelUIPanePointerRecord& record) {
    const uint32_t modifiers = record.modifiers;
    const bool wasSelected = IsSelected(pane);
    fKeyAnchor = nullptr;
    // Pressing an item that is already selected leaves no current item, so the next arrow key
    // starts from the selected items at the edge of the selection. This also keeps a command-press
    // from leaving the item it deselects as current.
    fCurrent = wasSelected ? nullptr : pane;
    BeginBatch();
    const bool shift = (modifiers & kSelectorShift) != 0;
    // Command wins over shift. Shift with the further bit, when shift does not toggle, falls
    // through to the plain press.
    if ((modifiers & kSelectorCommand) || (shift && fShiftToggles)) {
        SetPaneSelected(pane, !wasSelected);
    } else if (shift && !(modifiers & kSelectorFurther)) {
        ExtendByRect(pane);
    } else if (!wasSelected) {
        // A plain press on a selected item changes nothing, so a multiple selection survives it.
        // Otherwise one pass sets each flag straight to its final value.
        for (size_t i = 0; i < fItems.size(); ++i) SetPaneSelected(fItems[i], fItems[i] == pane);
    }
    EndBatch();
}

void KvelUIPlatformDefaultSelectorCollection::ExtendByRect(KvelUISelectableItem* pane) {
    KvelUISelectableItem* first = FirstSelectedShown();
    if (!first) {
        SetPaneSelected(pane, true);
        return;
    }
    const KvelUIPixelRect a = first->GetFrame();
    // Cannot be null here, since a first selected item was found in the same vector.
    const KvelUIPixelRect b = LastSelectedShown()->GetFrame();
    const KvelUIPixelRect p = pane->GetFrame();
    // Vertical and horizontal order are settled separately, as the upper item need not be the
    // leftmost.
    const KvelUIPixelRect& upper = a.top <= b.top ? a : b;
    const KvelUIPixelRect& lower = a.top <= b.top ? b : a;
    const KvelUIPixelRect& leftmost = a.left <= b.left ? a : b;
    const KvelUIPixelRect& rightmost = a.left <= b.left ? b : a;
    KvelUIPixelRect rect;
    ExtendAxis(p.top, p.bottom, upper.top, lower.top, lower.bottom, rect.top, rect.bottom);
    ExtendAxis(p.left, p.right, leftmost.left, rightmost.left, rightmost.right, rect.left, rect.right);
    // Shrinking by one keeps out neighbours that only share an edge. With rows 20 high, the row at
    // 20 selected and the one at 60 pressed, the span 20 to 80 becomes 21 to 79 and misses the row
    // that ends at 20.
    rect.top += 1;
    rect.left += 1;
    rect.bottom -= 1;
    rect.right -= 1;
    SelectInRect(rect, true);
}

void KvelUIPlatformDefaultSelectorCollection::HandleKey(KvelUIEvent& event) {
    if (event.GetCode() != kKeyDownEvent) return;
    auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event);
    if (!key) return;
    const uint32_t code = key->GetKeyCode();
    if (code != kDownArrowKey && code != kUpArrowKey) return;
    const uint32_t modifiers = key->GetModifiers() & kArrowModifierMask;
    // Returning before SetHandled leaves the event unhandled by this selector.
    if (modifiers != 0 && modifiers != kSelectorShift) return;
    const bool down = code == kDownArrowKey;
    // Where the keyboard starts without a current item.
    auto start = [&]() -> KvelUISelectableItem* {
        // Down continues from the last selected item and up from the first; with nothing selected,
        // down starts at the top and up at the bottom. The result is null only when no item is
        // shown.
        KvelUISelectableItem* selected = down ? LastSelectedShown() : FirstSelectedShown();
        if (selected || fNavigation.empty()) return selected;
        return down ? fNavigation.front() : fNavigation.back();
    };
    BeginBatch();
    if (modifiers == 0) {
        fKeyAnchor = nullptr;
        // Must be found before SelectAll, because start reads the selected flags. Without a
        // current item the arrow lands on the start item itself instead of stepping past it.
        KvelUISelectableItem* next = fCurrent ? GetNeighbour(fCurrent, down ? kNeighbourNext : kNeighbourPrevious)
                                              : start();
        SelectAll(false);
        if (next) SetPaneSelected(next, true);
        fCurrent = next;
    } else {
        if (!fCurrent) fCurrent = start();
        // Set by the first shift-arrow and kept through the following ones, until a plain arrow, a
        // press or the item's removal clears it.
        if (!fKeyAnchor) fKeyAnchor = fCurrent;
        if (fCurrent) {
            const int32_t anchorTop = fKeyAnchor->GetFrame().top;
            const int32_t oldTop = fCurrent->GetFrame().top;
            // Moving away from the anchor selects; moving back towards it
            // deselects the item left behind.
            const bool towardsAnchor = down ? oldTop < anchorTop : oldTop > anchorTop;
            // With the anchor at top 0 and the current item at 40, shift-up deselects the item at
            // 40 and moves to the one at 20, which is still selected from the way out.
            if (towardsAnchor) SetPaneSelected(fCurrent, false);
            KvelUISelectableItem* next = GetNeighbour(fCurrent, down ? kNeighbourNext : kNeighbourPrevious);
            if (next) {
                fCurrent = next;
                if (!towardsAnchor) SetPaneSelected(next, true);
            }
        }
    }
    EndBatch();
    // Runs after the broadcast and reads the current item afresh.
    if (fCurrent) ScrollToCurrent();
    event.SetHandled();
}

// Needs a current item. Scrolls by the least distance: a frame bottom of 120 against a visible
// bottom of 110 scrolls by 10. The top is tested first, so it wins when the item sticks out at
// both ends.
void KvelUIPlatformDefaultSelectorCollection::ScrollToCurrent() {
    KvelUISelectableCollection* owner = GetOwner();
    const KvelUIPixelRect frame = fCurrent->GetFrame();
    const KvelUIPixelRect visible = owner->GetVisibleRect();
    if (frame.top < visible.top)
        owner->ScrollVertically(frame.top - visible.top);
    else if (frame.bottom > visible.bottom)
        owner->ScrollVertically(frame.bottom - visible.bottom);
}

void KvelUIPlatformDefaultSelectorCollection::HandlePointer(const KvelUIPanePointerRecord& record) {
    if (record.phase != kPointerPress) return;
    // The batches inside HandlePointerDown nest in this one, so a press gives one broadcast at
    // most.
    BeginBatch();
    HandlePointerDown(record);
    EndBatch();
}

bool KvelUIPlatformDefaultSelectorCollection::DoMenuCommandInBatch(KvelUIMenuItem& item) {
    BeginBatch();
    const bool handled = DoMenuCommand(item);
    EndBatch();
    return handled;
}

bool KvelUIPlatformDefaultSelectorCollection::UpdateMenuItemInBatch(KvelUIMenuItem& item) {
    BeginBatch();
    const bool handled = UpdateMenuItem(item);
    EndBatch();
    return handled;
}

void KvelUIPlatformDefaultSelectorCollection::DeselectInBatch(KvelUISelectableItem* pane) {
    // Deselect opens no batch itself; without this one the change would go unannounced and the
    // state would stay old.
    BeginBatch();
    Deselect(pane);
    EndBatch();
}

}  // namespace KvelUI
