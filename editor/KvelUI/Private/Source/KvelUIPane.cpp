/*
 * Implements the pane tree: a pane keeps its frame in its parent's content coordinates, and owns
 * its children, its layout and its imp, the part that talks to the native window. A change of
 * frame, content size or scroll position goes through UpdateGeometry, which derives the window,
 * screen, visible and native frames and passes on to the children; for a changed frame
 * FrameChanged then lets the layout place them. Whole trees can be built from a description table,
 * whose grid records are first rewritten into guide numbers before registered factories create the
 * panes. Pointer records travel down from parent to child, clicks travel up, and focus events
 * relink the command chain along the focused path. The panes share the highest id, the repaint
 * switch, the pressed pane and the set of pending deletions, none of which is locked.
 */
#include "KvelUIPane.h"

#include "KvelUIPaneLightweight.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIClickAndHold.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIEvent.h"
#include "KvelUIGuideSet.h"
#include "KvelUILayout.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneImp.h"
#include "KvelUIPaneLightweight.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUITheme.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// UI thread only, like the panes themselves.
uint32_t gHighestPaneID = 0;
// Gates Invalidate and InvalidateRect for all panes at once. Requests made while it is off are
// dropped, not stored, so whoever turns it on again must invalidate what changed in between.
bool gRepaintEnabled = true;
// Not owned. The pane's destructor clears it, so that ContainsPressedPane never starts its walk at
// a deleted pane.
KvelUIPane* gPressedPane = nullptr;
// Panes whose 'deld' waits: a 'deld' for a pane that is no longer listed
// (deleted some other way meanwhile, or deleted already) does nothing.
std::unordered_set<KvelUIPane*>& PendingDeletions() {
    // A function-local static is built on its first use, so the set does not depend on the order
    // in which static objects of other source files are set up.
    static std::unordered_set<KvelUIPane*> pending;
    return pending;
}

// The mark only rises. An id freed by a deleted pane is therefore not given out again by TakeID:
// after SetID(900) with nothing higher, NextFreeID(100) gives 901 even once pane 900 is gone.
void RaiseHighestID(uint32_t id) { gHighestPaneID = std::max(gHighestPaneID, id); }

// Without a native handle the system has nothing to paint for the pane, so DrawTree of its parent
// has to draw it.
bool IsWindowlessPane(const KvelUIPane* pane) {
    return !pane->GetImp() || pane->GetImp()->GetNativeHandle() == nullptr;
}

// The result is not put in order here: spans 0 to 10 and 20 to 30 give 20 to 10. UpdateGeometry
// tests for this reversed form to recognise a pane that is clipped away completely.
KvelUIRect Intersect(const KvelUIRect& a, const KvelUIRect& b) {
    return MakeRect(std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                    std::min(a.right, b.right));
}

// Focus delegates cannot form a loop in a sane program; a wrong one ends
// the walk rather than the program.
constexpr int32_t kMaxDelegateHops = 1000;

}  // namespace

KvelUIPaneImp::~KvelUIPaneImp() = default;

void KvelUIPaneImp::DrawTree(const KvelUIRect& update) {
    if (fPane) fPane->DrawTree(update);
}

// For a pane without a parent. The position goes into fScreenFrame alone, while the other
// rectangles start at zero: a frame of top 50, left 100, bottom 250, right 400 gives an fFrame of
// 0, 0, 200, 300. The fields are set directly, so neither the layout nor the imp hears of the
// frame here.
KvelUIPane::KvelUIPane(const KvelUIRect& frame, KvelUIPaneImp* imp) : fImp(imp) {
    TakeID(0);
    fFrame = MakeRect(0, 0, RectHeight(frame), RectWidth(frame));
    fScreenFrame = frame;
    fWindowFrame = fFrame;
    fContentRect = fFrame;
}

// The pane joins its parent before PlaceFrame, because UpdateGeometry adds the parent's window and
// screen position. The content rectangle is set first as well, since the scroll clamp there
// measures against it.
KvelUIPane::KvelUIPane(KvelUIPane* parent, const KvelUIRect& frame, KvelUIPaneImp* imp) : fImp(imp) {
    TakeID(0);
    if (parent) parent->AddChild(this);
    fContentRect = MakeRect(0, 0, RectHeight(frame), RectWidth(frame));
    PlaceFrame(frame);
}

// The order matters: ReadDescription looks up its records by fID, so the id comes first, and it
// attaches guides only when fWindow is set, which AddChild does.
KvelUIPane::KvelUIPane(KvelUIPane* parent, uint32_t id, KvelUIDescription description, KvelUIPaneImp* imp)
    : fImp(imp) {
    TakeID(id);
    fParent = nullptr;
    if (parent) parent->AddChild(this);
    ReadDescription(description);
}

// Works from the outside in. First the objects holding a bare pointer to this pane let go of it,
// then the pane is hidden and loses the focus while its parent and imp still exist, and only then
// are children, parent link, layout and imp taken apart, in that order.
KvelUIPane::~KvelUIPane() {
    PendingDeletions().erase(this);
    if (gPressedPane == this) gPressedPane = nullptr;
    KvelUIApplication::ForgetPointerPane(this);
    if (fWindow) fWindow->ForgetPane(this);
    ClickAndHoldHelper::PaneDestroyed(this);
    KvelUIDragManager::PaneDestroyed(this);
    RememberSize();
    // Runs while the fParent links are intact: SetVisible walks up from the focus pane and moves
    // the focus to the root if it lies inside this pane. A pane that is hidden already returns at
    // once from there, which is one way the focus can still be here for the check below.
    SetVisible(false);
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (application && application->GetFocusPane() == this) {
        KvelUIPointerEvent<KvelUIPane> lost(FourCharCode("foou"), this);
        // The application hands it on to this pane (as a plain pane now).
        application->HandleEvent(lost);
    }
    // The loop that follows ends because each child's destructor calls RemoveChild on this pane,
    // which erases it from fChildren. That call also reaches fImp->RemoveChild, so the imp must
    // outlive the children.
    if (fImp) fImp->PaneDestroying();
    while (!fChildren.empty()) delete fChildren.back();
    // Also takes the pane out of the window's guide table, which would otherwise keep its pointer.
    if (fParent) fParent->RemoveChild(this);
    delete fLayout;
    fLayout = nullptr;
    delete fImp;
    fImp = nullptr;
    // The system may hand the focus to this pane's window while it is being
    // destroyed (after the check above); the application must not keep it.
    if (KvelUIApplication* still = KvelUIApplication::GetApplication()) still->ForgetFocusPane(this);
}

// An id of 0 asks for a generated one. Such a pane is marked fIDGenerated, which keeps it out of
// SavePaneSettings and RestorePaneSettings: its number depends on how many panes came before it
// and cannot identify it in a later run.
void KvelUIPane::TakeID(uint32_t id) {
    if (id == 0) {
        id = std::max(gHighestPaneID + 1, kFirstGeneratedPaneID);
        fIDGenerated = true;
    }
    fID = id;
    RaiseHighestID(id);
}

// The records are those stored under this pane's id. The value of 'pntr' is the address of a pane
// pointer owned by the caller, which receives this pane, so it must still be valid now. An edge
// without a record counts as 0.
void KvelUIPane::ReadDescription(KvelUIDescription description) {
    intptr_t value = 0;
    if (FindDescriptionValue(description, fID, FourCharCode("pntr"), value) && value != 0)
        *reinterpret_cast<KvelUIPane**>(value) = this;
    auto edge = [&](const char(&tag)[5]) -> int32_t {
        intptr_t found = 0;
        return FindDescriptionValue(description, fID, FourCharCode(tag), found) ? static_cast<int32_t>(found) : 0;
    };
    KvelUIRect frame = MakeRect(edge("top "), edge("left"), edge("bott"), edge("righ"));
    if (frame.right < frame.left) frame.right = frame.left;
    if (frame.bottom < frame.top) frame.bottom = frame.top;
    // The minimum is taken before the frame is widened to 5. With left 10 and right 12 the minimum
    // width is 2 while the frame becomes 10 to 15. Reversed edges have already been collapsed to a
    // size of 0.
    fMinimumWidth = RectWidth(frame);
    fMinimumHeight = RectHeight(frame);
    if (RectWidth(frame) < 5) frame.right = frame.left + 5;
    if (RectHeight(frame) < 5) frame.bottom = frame.top + 5;
    fContentRect = MakeRect(0, 0, RectHeight(frame), RectWidth(frame));
    PlaceFrame(frame);
    // Written straight to the field, so a pane that starts hidden causes no VisibilityChanged and
    // no move of the focus. The guides below need the frame placed above, as they read its edges.
    if (FindDescriptionValue(description, fID, FourCharCode("visi"), value)) fVisible = value != 0;
    if (FindDescriptionValue(description, fID, FourCharCode("rear"), value))
        fResizeFlags = static_cast<uint32_t>(value);
    if (fWindow) AttachToGuides(description);
    if (FindDescriptionValue(description, fID, FourCharCode("tcrs"), value)) fCursorID = static_cast<uint32_t>(value);
    if (FindDescriptionValue(description, fID, FourCharCode("titu"), value) && value != 0) {
        fTooltip = reinterpret_cast<const char16_t*>(value);
        fTooltipEnabled = true;
    }
}

// Ties the edges for which the description names a guide to that guide in the window's table.
// Needs fWindow. Default offsets point inwards: with a spacing of 5 the left and top edges get 5,
// the right and bottom edges -5. The two kinds of right edge, stretching and moving, read their
// offset from the same tag 'gofr'.
void KvelUIPane::AttachToGuides(KvelUIDescription description) {
    KvelUIGuideSet& guides = fWindow->GetGuideTable();
    const int32_t spacing = fWindow->GetGuideSpacing();
    struct Edge {
        uint32_t guideTag;
        uint32_t offsetTag;
        int32_t kind;
        int32_t position;
        bool vertical;
        int32_t offset;
    };
    const Edge edges[] = {
        {FourCharCode("gidl"), FourCharCode("gofl"), kGuideLeft, fFrame.left, true, spacing},
        {FourCharCode("gidr"), FourCharCode("gofr"), kGuideRightStretches, fFrame.right, true, -spacing},
        {FourCharCode("gimr"), FourCharCode("gofr"), kGuideRightMoves, fFrame.right, true, -spacing},
        {FourCharCode("gidt"), FourCharCode("goft"), kGuideTop, fFrame.top, false, spacing},
        {FourCharCode("gidb"), FourCharCode("gofb"), kGuideBottomStretches, fFrame.bottom, false, -spacing},
    };
    for (const Edge& edge : edges) {
        // The offset starts as the default and is replaced only if its own record exists. An edge
        // without a guide record stays unattached, even if an offset record is present.
        intptr_t identifier = 0, offset = edge.offset;
        if (!FindDescriptionValue(description, fID, edge.guideTag, identifier)) continue;
        FindDescriptionValue(description, fID, edge.offsetTag, offset);
        guides.GetOrCreateGuide(static_cast<int32_t>(identifier), edge.position, edge.vertical)
            ->Attach(edge.kind, this, static_cast<int32_t>(offset));
    }
}

// Takes ownership of the new imp and deletes the old one. The early return for the same pointer is
// essential, since the imp would otherwise be deleted and then kept. The new imp is neither
// attached nor given a frame here.
void KvelUIPane::SetImp(KvelUIPaneImp* imp) {
    if (imp == fImp) return;
    delete fImp;
    fImp = imp;
}

// Attach happens here and not in the constructors, so an imp exchanged through SetImp before this
// call is the one that gets attached.
void KvelUIPane::FinishCreate() {
    if (fImp) fImp->Attach();
    fEnabled = true;
    RaiseHighestID(fID);
}

uint32_t KvelUIPane::GetKind() { return FourCharCode("pane"); }

// The tree.

void KvelUIPane::AddChild(KvelUIPane* child) {
    // The child must not be an ancestor of this pane, as the parent links would then form a ring
    // and walks such as GetRoot would not end. No frame is computed here; the caller places the
    // child afterwards.
    if (!child || child == this) return;
    // Leaving the old parent also clears the guides and the window of the whole subtree if that
    // parent had a window, so nothing of the old window is carried over.
    if (child->fParent) child->fParent->RemoveChild(child);
    if (child->fWindow != fWindow) {
        // SetWindow changes a single pane, so the child and its descendants are listed and moved
        // one by one.
        std::vector<KvelUIPane*> moving{child};
        CollectDescendants(child, moving);
        for (KvelUIPane* pane : moving) pane->SetWindow(fWindow);
    }
    child->fParent = this;
    fChildren.push_back(child);
}

// Detaches without deleting: ownership passes to the caller. A pane that is not a child here, null
// included, is ignored.
void KvelUIPane::RemoveChild(KvelUIPane* child) {
    auto place = std::find(fChildren.begin(), fChildren.end(), child);
    if (place == fChildren.end()) return;
    fChildren.erase(place);
    child->fParent = nullptr;
    if (fWindow) {
        std::vector<KvelUIPane*> leaving{child};
        CollectDescendants(child, leaving);
        for (KvelUIPane* pane : leaving) {
            // Guides go before the window pointer is cleared. A guide that kept a removed pane
            // could go on moving it, or reach it after its deletion.
            fWindow->GetGuideTable().RemovePane(pane);
            pane->SetWindow(nullptr);
        }
    }
    if (fImp) fImp->RemoveChild(child);
}

KvelUIPane* KvelUIPane::GetRoot() {
    KvelUIPane* root = this;
    while (root->fParent) root = root->fParent;
    return root;
}

KvelUIPane* KvelUIPane::GetChild(int32_t index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return fChildren[static_cast<size_t>(index)];
}

// Siblings follow the order in which they were added. AdjustFrame relies on this order for its
// sibling flags, so adding panes in another sequence changes which pane moves along.
KvelUIPane* KvelUIPane::GetNextSibling() const {
    if (!fParent) return nullptr;
    const auto& siblings = fParent->fChildren;
    auto place = std::find(siblings.begin(), siblings.end(), this);
    if (place == siblings.end() || place + 1 == siblings.end()) return nullptr;
    return *(place + 1);
}

KvelUIPane* KvelUIPane::FindChildByID(uint32_t id) const {
    for (KvelUIPane* child : fChildren)
        if (child->fID == id) return child;
    return nullptr;
}

// Tests the direct children first, then searches each child's subtree in turn. With duplicate ids
// a direct child therefore wins over a deeper pane. The pane it is called on is not tested, so
// FindPaneInTreeByID does not find the root either.
KvelUIPane* KvelUIPane::FindPaneByID(uint32_t id) const {
    if (KvelUIPane* direct = FindChildByID(id)) return direct;
    for (KvelUIPane* child : fChildren)
        if (KvelUIPane* found = child->FindPaneByID(id)) return found;
    return nullptr;
}

KvelUIPane* KvelUIPane::FindPaneInTreeByID(uint32_t id) { return GetRoot()->FindPaneByID(id); }

// IDChanged runs before the field changes, so it can still read the old id. An id set here counts
// as chosen, not generated, and from now on the pane takes part in saving and restoring settings.
void KvelUIPane::SetID(uint32_t id) {
    IDChanged(id);
    fID = id;
    fIDGenerated = false;
    RaiseHighestID(id);
}

uint32_t KvelUIPane::NextFreeID(uint32_t minimum) { return std::max(minimum, gHighestPaneID + 1); }

uint32_t KvelUIPane::GetHighestPaneID() { return gHighestPaneID; }

KvelUIPane* KvelUIPane::PaneFromBroadcaster(KvelSys::Broadcaster* broadcaster) {
    return dynamic_cast<KvelUIPane*>(broadcaster);
}

// Affects this pane alone; AddChild and RemoveChild apply it to whole subtrees. The old window is
// told to forget the pane before the pointer to it is lost.
void KvelUIPane::SetWindow(KvelUIWindow* window) {
    if (fWindow == window) return;
    if (fWindow) fWindow->ForgetPane(this);
    fWindow = window;
}

// Lets a handler get rid of the pane it is running in. The size is remembered and the pane hidden
// while it is still in the tree, so that SetVisible can move the focus to the root; then it stops
// listening and is detached. The caller may still use the pane until it returns to the event loop.
// A second call does nothing.
void KvelUIPane::DeleteLater() {
    if (fDeletionPending) return;
    fDeletionPending = true;
    RememberSize();
    SetVisible(false);
    StopListening();
    if (fParent) fParent->RemoveChild(this);
    PendingDeletions().insert(this);
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    // Without an application nothing would run the event; the pane stays
    // detached and hidden rather than being freed under its caller.
    if (!application) return;
    KvelUIPane* pane = this;
    application->PostEvent(new KvelUIEvent(FourCharCode("deld")), [pane](KvelUIEvent& event) {
        // The pointer is only looked up, not followed, until the set confirms it: the destructor
        // erases its pane from the set, so a pane deleted earlier is not found here.
        if (PendingDeletions().count(pane) == 0) return;
        pane->HandleEvent(event);
    });
}

// Descriptions.

namespace {

std::unordered_map<uint32_t, KvelUIPaneFactoryFunction>& PaneClasses() {
    // Built on first use, so RegisterPaneClass can be called while static objects of other files
    // are being initialised.
    static std::unordered_map<uint32_t, KvelUIPaneFactoryFunction> classes;
    return classes;
}

// The tags that open a block of eight records in a row, which the grid pass of
// BuildFromDescription reads as one item.
bool IsGridTag(uint32_t tag) {
    static const uint32_t tags[] = {FourCharCode("giws"), FourCharCode("gico"), FourCharCode("gifl"),
                                    FourCharCode("gibc"), FourCharCode("giel"), FourCharCode("gilg"),
                                    FourCharCode("gilf"), FourCharCode("gibl")};
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

}  // namespace

// A code taken keeps its first factory: a module cannot replace another's
// class by registering after it.
void RegisterPaneClass(uint32_t key, KvelUIPaneFactoryFunction factory) {
    if (factory) PaneClasses().emplace(key, factory);
}

KvelUIPaneFactoryFunction FindPaneClass(uint32_t key) {
    auto found = PaneClasses().find(key);
    return found == PaneClasses().end() ? nullptr : found->second;
}

// Creates the panes of a description below this one in two passes over a private copy: the first
// fills in missing ids and guide numbers, the second calls the factories. Factories receive the
// address of the copy, so the table must not grow or shrink once records are being passed around.
// An empty or null description returns before the relayout too.
void KvelUIPane::BuildFromDescription(const KvelUIBuildRequest& request) {
    if (!request.description || IsDescriptionEnd(*request.description)) return;
    std::vector<KvelUIDescriptionRecord> table = CopyDescriptionBlock(request.description);
    const int32_t s = fWindow ? fWindow->GetGuideSpacing() : 5;
    const uint32_t offset = request.idOffset;

    // The grid pass: every item's edges on guides.
    int32_t rowBottom = fWindow ? fWindow->GetNextGuideNumber() : 200000;
    // The pass keeps a cursor: itemLeft is the guide to the left of the next item, rowTop the
    // guide above the current row, rowBottom the one below it. The bottom guide's number is
    // reserved before the row's items are known. If the window's next number is 300, the row
    // bottom is 300 and the first new guide is 301.
    int32_t nextGuide = rowBottom + 1;
    int32_t itemLeft = request.leftGuide, itemLeftOffset = request.leftOffset;
    int32_t rowTop = request.topGuide, rowTopOffset = request.topOffset;
    // Ids in the table do not include the request's offset, so it is taken off here and added back
    // when a pane is made and when the counter is stored. With a next id of 120 and an offset of
    // 100, the first class gets 20 in the table and its pane 120.
    uint32_t nextClass = (fWindow ? fWindow->GetNextDescriptionID() : 1) - offset;
    uint32_t lastClass = 0;
    std::vector<size_t> rowItems;
    // Moves the items collected for the current row to another bottom guide. In a block, entry 6
    // holds the bottom guide and entry 7 its offset. Items are kept as indexes into the table.
    auto setBottom = [&](int32_t guide, bool zeroOffset) {
        for (size_t item : rowItems) {
            table[item + 6].value = guide;
            if (zeroOffset) table[item + 7].value = 0;
        }
    };
    // The last record is the end mark and is left out.
    const size_t count = table.size() - 1;
    for (size_t i = 0; i < count;) {
        KvelUIDescriptionRecord& record = table[i];
        KvelUIDescription following = NextTopLevelRecord(&table[i]);
        const size_t next = following ? static_cast<size_t>(following - table.data()) : count;
        // An 'auto' record restarts the numbering: a nonzero id becomes the next class id, and a
        // nonzero value becomes the row's bottom guide. A value of 400 means row bottom 400 and
        // next new guide 401.
        if (record.tag == FourCharCode("auto")) {
            if (record.id != 0) nextClass = record.id;
            if (record.value != 0) {
                rowBottom = static_cast<int32_t>(record.value);
                nextGuide = rowBottom + 1;
            }
        } else if (record.tag == FourCharCode("clas") || record.tag == FourCharCode("clsf")) {
            // A class without an id gets the next number. Later records with id 0 then belong to
            // the class that came last before them, so the order of the records carries meaning.
            if (record.id == 0) record.id = nextClass++;
            lastClass = record.id;
        } else if (record.id == 0) {
            record.id = lastClass;
        }
        // A block with fewer than eight records left before the end mark is not rewritten and is
        // stepped over like an ordinary record.
        if (IsGridTag(record.tag) && i + 8 <= count) {
            const uint32_t tag = record.tag;
            const int32_t own = static_cast<int32_t>(record.value);
            // The seven records after the tag are given their id here, because the loop jumps over
            // them afterwards.
            for (size_t k = i + 1; k < i + 8; ++k)
                if (table[k].id == 0) table[k].id = lastClass;
            // Writes one item's edges as pairs of guide and offset in the order left, top, right,
            // bottom. Only the first record's tag is replaced; the other seven must already carry
            // their edge tags in the description.
            auto fill = [&](int32_t right, intptr_t rightOffset, int32_t bottomOffset) {
                table[i].tag = FourCharCode("gidl");
                table[i].value = itemLeft;
                table[i + 1].value = itemLeftOffset;
                table[i + 2].value = rowTop;
                table[i + 3].value = rowTopOffset;
                table[i + 4].value = right;
                table[i + 5].value = rightOffset;
                table[i + 6].value = rowBottom;
                table[i + 7].value = bottomOffset;
                rowItems.push_back(i);
            };
            // Starts the next row at the left again. The old bottom guide becomes the new top
            // guide, so the two rows share it, and a fresh number is taken for the new bottom.
            auto endRow = [&]() {
                itemLeft = request.leftGuide;
                itemLeftOffset = request.leftOffset;
                rowTop = rowBottom;
                rowTopOffset = s;
                rowItems.clear();
                rowBottom = nextGuide++;
            };
            // An item with another one to its right. 'gico' names its right guide, the other two
            // get a new one. With a spacing of 5, left guide 1 and next number 301, a 'giws' item
            // ends at guide 301 with offset -5 and the next one starts at 301 with offset 5. After
            // 'gifl' the next item starts at offset 0, and the item keeps the right offset written
            // in the table.
            if (tag == FourCharCode("giws") || tag == FourCharCode("gico") || tag == FourCharCode("gifl")) {
                const int32_t right = tag == FourCharCode("gico") ? own : nextGuide++;
                const intptr_t rightOffset = tag == FourCharCode("gifl") ? table[i + 5].value : -s;
                fill(right, rightOffset, -s);
                itemLeft = right;
                itemLeftOffset = tag == FourCharCode("gifl") ? 0 : s;
            } else if (tag == FourCharCode("gibc")) {
                // Only moves the cursor to the named guide. The block itself is not filled in, nor
                // does it count among the row's items.
                itemLeft = own;
                itemLeftOffset = s;
            } else if (tag == FourCharCode("gibl")) {
                // The item reaches the right side and the cursor returns to the left, but the row
                // stays open: the following items keep the same top and bottom guides.
                fill(request.rightGuide, request.rightOffset, -s);
                itemLeft = request.leftGuide;
                itemLeftOffset = request.leftOffset;
            } else {
                // The remaining tags place the last item of a row. They differ in the guide that
                // separates this row from the next, and in the offsets to it.
                fill(request.rightGuide, request.rightOffset, -s);
                if (tag == FourCharCode("gilg")) {
                    setBottom(own, false);
                    // The named guide becomes the bottom of this row and the top of the next.
                    // endRow would put the reserved rowBottom there, so the top is set again after
                    // it.
                    const int32_t top = own;
                    endRow();
                    rowTop = top;
                } else if (tag == FourCharCode("gilf")) {
                    // Both the bottom offsets of this row and the top offset of the next become 0,
                    // so the rows meet at the guide without spacing.
                    setBottom(rowBottom, true);
                    endRow();
                    rowTopOffset = 0;
                } else {
                    endRow();
                }
            }
            i += 8;
            continue;
        }
        i = next;
    }
    // Items of a row that no tag has closed are tied to the bottom of the request. If the last
    // item closed its row, the list is empty and nothing is tied there.
    for (size_t item : rowItems) {
        table[item + 6].value = request.bottomGuide;
        table[item + 7].value = request.bottomOffset;
    }
    // Stored back so that the next description built in this window continues with unused guide
    // numbers and ids.
    if (fWindow) {
        fWindow->SetNextGuideNumber(nextGuide);
        fWindow->SetNextDescriptionID(nextClass + offset);
    }

    // The creation pass.
    std::vector<KvelUIPane*> created;
    for (KvelUIDescription record = table.data(); record; record = NextTopLevelRecord(record)) {
        if (record->tag != FourCharCode("clas") && record->tag != FourCharCode("clsf")) continue;
        const uint32_t id = record->id;
        KvelUIPane* parent = this;
        intptr_t parentID = 0;
        // A parent id is looked up first among the panes made in this call, which therefore win
        // over an older pane with the same id, then below this pane. A parent must stand before
        // its children in the table; if none is found, the pane stays directly under this one.
        if (FindDescriptionValue(table.data(), id, FourCharCode("prnt"), parentID)) {
            const uint32_t wanted = static_cast<uint32_t>(parentID) + offset;
            auto found = std::find_if(created.begin(), created.end(),
                                      [wanted](const KvelUIPane* pane) { return pane->GetID() == wanted; });
            if (found != created.end())
                parent = *found;
            else if (KvelUIPane* existing = FindPaneByID(wanted))
                parent = existing;
        }
        KvelUIPaneFactoryFunction factory = record->tag == FourCharCode("clsf")
                                                ? reinterpret_cast<KvelUIPaneFactoryFunction>(record->value)
                                                : FindPaneClass(static_cast<uint32_t>(record->value));
        // A class code nobody registered is skipped without an error. Panes that name it as parent
        // then fall back to this pane, unless an existing one has that id.
        if (!factory) continue;
        KvelUIPane* pane = factory(parent, id, table.data());
        if (!pane) continue;
        if (parent != this) {
            // Frames in the table are relative to this pane, but a pane's frame counts from its
            // parent. The frame origins of the panes between are summed and taken off: with a
            // parent at left 20, an item described at left 30 ends at left 10.
            int32_t dh = 0, dv = 0;
            for (KvelUIPane* above = parent; above && above != this; above = above->GetParent()) {
                dh += above->GetFrame().left;
                dv += above->GetFrame().top;
            }
            pane->MoveBy(-dh, -dv);
        }
        // Added only after the factory has returned, since the pane finds its records in the table
        // by the id without the offset.
        if (offset != 0) pane->SetID(id + offset);
        if (fWindow) {
            pane->AddListener(fWindow);
            auto* button = pane->GetID() != 0 ? dynamic_cast<KvelUIPaneButton*>(pane) : nullptr;
            if (button) {
                if (pane->GetID() == fWindow->GetDefaultButton())
                    button->SetDefault(true);
                else if (pane->GetID() == fWindow->GetCancelButton())
                    button->SetCancel(true);
            }
        }
        created.push_back(pane);
        // Sent after the window has become a listener and the pane has its final id, so the window
        // receives it and can tell which pane it is about.
        pane->BroadcastMessage(FourCharCode("pscs"));
    }
    if (request.relayout) RecomputeSizes();
}

// Geometry.

void KvelUIPane::SetFrame(const KvelUIRect& frame) {
    // Differences are counted outwards: growing to any side is positive. From left 10, right 50 to
    // left 5, right 60 gives a dLeft of 5 and a dRight of 10, so the width grows by 15. Unlike
    // PlaceFrame, this way also moves the children and the sibling by their resize flags.
    if (frame == fFrame) return;
    AdjustFrame(fFrame.left - frame.left, fFrame.top - frame.top, frame.right - fFrame.right,
                frame.bottom - fFrame.bottom);
}

// Moves the pane and runs its own layout, but leaves the resize flags of children and sibling out
// of play.
void KvelUIPane::PlaceFrame(const KvelUIRect& frame) {
    if (frame == fFrame) return;
    const KvelUIRect old = fFrame;
    fFrame = frame;
    UpdateGeometry();
    FrameChanged(old.left - frame.left, old.top - frame.top, frame.right - old.right, frame.bottom - old.bottom,
                 false);
}

// The differences on opposite sides cancel out, so FrameChanged sees a move without a change of
// size and does not run the layout.
void KvelUIPane::MoveBy(int32_t dh, int32_t dv) {
    fFrame.left += dh;
    fFrame.right += dh;
    fFrame.top += dv;
    fFrame.bottom += dv;
    UpdateGeometry();
    FrameChanged(-dh, -dv, dh, dv, false);
}

void KvelUIPane::ResizeFrameTo(int32_t width, int32_t height) {
    const int32_t dWidth = width - RectWidth(fFrame);
    const int32_t dHeight = height - RectHeight(fFrame);
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    UpdateGeometry();
    FrameChanged(0, 0, dWidth, dHeight, false);
}

// Keeps the top left corner and lets the children follow by their flags, but does not push the
// next sibling as AdjustFrame does.
void KvelUIPane::SetSize(int32_t width, int32_t height) {
    const int32_t dWidth = width - RectWidth(fFrame);
    const int32_t dHeight = height - RectHeight(fFrame);
    fAdjusting = true;
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    UpdateGeometry();
    FrameChanged(0, 0, dWidth, dHeight, true);
    ChildrenFollow(0, 0, dWidth, dHeight);
    fAdjusting = false;
}

void KvelUIPane::AdjustFrame(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom) {
    if (dLeft == 0 && dTop == 0 && dRight == 0 && dBottom == 0) return;
    fAdjusting = true;
    fFrame.left -= dLeft;
    fFrame.top -= dTop;
    fFrame.right += dRight;
    fFrame.bottom += dBottom;
    UpdateGeometry();
    FrameChanged(dLeft, dTop, dRight, dBottom, true);
    ChildrenFollow(dLeft, dTop, dRight, dBottom);
    fAdjusting = false;
    if ((fResizeFlags & (kPaneSiblingFollowsRight | kPaneSiblingFollowsBottom)) != 0) {
        if (KvelUIPane* sibling = GetNextSibling()) {
            const int32_t dh = (fResizeFlags & kPaneSiblingFollowsRight) ? dRight : 0;
            const int32_t dv = (fResizeFlags & kPaneSiblingFollowsBottom) ? dBottom : 0;
            // The sibling is moved, not resized: with a dRight of 12 both its left and right edges
            // go up by 12. It may carry the same flag itself, so a whole row can shift along; the
            // chain ends at a sibling without the flag or when the difference is 0.
            sibling->AdjustFrame(-dh, -dv, dh, dv);
        }
    }
}

// Applies a change of size to the children. When this pane gets 20 wider, a child that follows the
// width and stretches gets 20 wider too, while one that only follows moves right by 20 at its old
// width. Children with none of the lowest four flags stay put. A pure move leaves all of them
// alone, as their frames are relative to this pane.
void KvelUIPane::ChildrenFollow(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom) {
    const int32_t dWidth = dLeft + dRight;
    const int32_t dHeight = dTop + dBottom;
    if (dWidth == 0 && dHeight == 0) return;
    // A copy, because the calls below can reach code that changes the list of children.
    const std::vector<KvelUIPane*> children = fChildren;
    for (KvelUIPane* child : children) {
        const uint32_t flags = child->fResizeFlags;
        if ((flags & 0xF) == 0) continue;
        int32_t cLeft = 0, cTop = 0, cRight = 0, cBottom = 0;
        if (dWidth != 0 && (flags & kPaneFollowWidth)) {
            cRight = dWidth;
            if (!(flags & kPaneStretchRight)) cLeft = -dWidth;
        }
        if (dHeight != 0 && (flags & kPaneFollowHeight)) {
            cBottom = dHeight;
            if (!(flags & kPaneStretchBottom)) cTop = -dHeight;
        }
        child->AdjustFrame(cLeft, cTop, cRight, cBottom);
    }
}

// Recomputes what follows from fFrame and fContentRect, first for this pane and then for its
// children, who read the parent's fresh values. Call it after each direct change of either
// rectangle.
void KvelUIPane::UpdateGeometry() {
    const int32_t width = RectWidth(fFrame);
    const int32_t height = RectHeight(fFrame);
    if (fParent) {
        // The content rectangle's origin is the negative scroll position. For a parent at window
        // left 100 that is scrolled by 30, a child at left 50 lies at window left 120.
        const int32_t dv = fParent->fContentRect.top, dh = fParent->fContentRect.left;
        fWindowFrame = MakeRect(fFrame.top + dv + fParent->fWindowFrame.top, fFrame.left + dh + fParent->fWindowFrame.left,
                                fFrame.bottom + dv + fParent->fWindowFrame.top,
                                fFrame.right + dh + fParent->fWindowFrame.left);
        fScreenFrame = MakeRect(fFrame.top + dv + fParent->fScreenFrame.top, fFrame.left + dh + fParent->fScreenFrame.left,
                                fFrame.bottom + dv + fParent->fScreenFrame.top,
                                fFrame.right + dh + fParent->fScreenFrame.left);
    } else {
        // A root has no parent to count from: its frame is taken as its screen frame, and the
        // window frame keeps its origin and takes the new size.
        fScreenFrame = fFrame;
        fWindowFrame.bottom = fWindowFrame.top + height;
        fWindowFrame.right = fWindowFrame.left + width;
    }
    if (fContentFollowsFrame) {
        fContentRect.bottom = fContentRect.top + height;
        fContentRect.right = fContentRect.left + width;
    }
    const int32_t contentWidth = RectWidth(fContentRect);
    const int32_t contentHeight = RectHeight(fContentRect);
    // Pulls the scroll position back when frame or content have changed size. With content 500
    // wide, a frame of 200 and a position of 350, 550 exceeds 500 and the position becomes 300. If
    // the content fits in the frame it becomes 0.
    int32_t h = -fContentRect.left, v = -fContentRect.top;
    if (width + h > contentWidth) h = std::max(0, contentWidth - width);
    if (height + v > contentHeight) v = std::max(0, contentHeight - height);
    if (h != -fContentRect.left || v != -fContentRect.top)
        fContentRect = MakeRect(-v, -h, -v + contentHeight, -h + contentWidth);

    KvelUIRect visible = fWindowFrame;
    for (const KvelUIPane* above = fParent; above; above = above->fParent)
        visible = Intersect(visible, above->fWindowFrame);
    // Compared in window coordinates, before the visible part is made relative to the pane's own
    // frame for fVisibleRect.
    fPartlyHidden = visible != fWindowFrame;
    visible = MakeRect(visible.top - fWindowFrame.top, visible.left - fWindowFrame.left,
                       visible.bottom - fWindowFrame.top, visible.right - fWindowFrame.left);
    // The hit tests count the edges as inside, so a rectangle of width 0 would still catch points
    // on its edge. A right edge one below the left one contains no point at all.
    if (visible.right < visible.left || visible.bottom < visible.top) visible.right = visible.left - 1;
    fVisibleRect = visible;

    // Outside a window neither the imp nor the children are updated and no 'pgeo' is sent. The
    // children catch up when geometry is next computed for a pane that has a window.
    if (!fWindow) return;
    KvelUIRect native;
    GetNativeFrame(native);
    // The parent's own native frame was shifted by its adjustment, so the shift is taken off here
    // to keep the child where its frame says. With a parent adjustment of 2 at the left, the
    // child's native left is 2 smaller. The pane's own adjustment then moves all four edges
    // inwards.
    if (fParent && fParent->fImp) {
        KvelUIRect parentAdjustment;
        fParent->fImp->GetFrameAdjustment(parentAdjustment);
        native = MakeRect(native.top - parentAdjustment.top, native.left - parentAdjustment.left,
                          native.bottom - parentAdjustment.top, native.right - parentAdjustment.left);
    }
    if (fImp) {
        KvelUIRect adjustment;
        fImp->GetFrameAdjustment(adjustment);
        native = MakeRect(native.top + adjustment.top, native.left + adjustment.left, native.bottom - adjustment.bottom,
                          native.right - adjustment.right);
        fImp->SetFrame(native);
    }
    GeometryChanged();
    // The parent's native frame is set before the children's. 'pgeo' goes out last, when the
    // subtree has its new geometry.
    const std::vector<KvelUIPane*> children = fChildren;
    for (KvelUIPane* child : children) child->UpdateGeometry();
    BroadcastMessage(FourCharCode("pgeo"));
}

// The frame to use within the native parent window. A pane at top 4 in a windowless container at
// top 30, both parents unscrolled, gets a native top of 34.
void KvelUIPane::GetNativeFrame(KvelUIRect& frame) const {
    if (!fParent) {
        frame = fWindowFrame;
        return;
    }
    int32_t dv = fParent->fContentRect.top, dh = fParent->fContentRect.left;
    // A windowless container has no window to hold this pane's: it lies in
    // the window of the nearest ancestor that has one, moved by the
    // windowless containers between.
    for (const KvelUIPane* above = fParent; above->fParent && dynamic_cast<const KvelUIPaneLightweight*>(above);
         above = above->fParent) {
        dv += above->fFrame.top + above->fParent->fContentRect.top;
        dh += above->fFrame.left + above->fParent->fContentRect.left;
    }
    frame = MakeRect(fFrame.top + dv, fFrame.left + dh, fFrame.bottom + dv, fFrame.right + dh);
}

// Takes the ancestors' scrolling out of the window frame. Below one ancestor scrolled down by 30,
// whose content top is -30, the result lies 30 lower than the pane does now.
void KvelUIPane::GetUnscrolledWindowFrame(KvelUIRect& frame) const {
    frame = fWindowFrame;
    for (const KvelUIPane* above = fParent; above; above = above->fParent) {
        frame.top -= above->fContentRect.top;
        frame.bottom -= above->fContentRect.top;
        frame.left -= above->fContentRect.left;
        frame.right -= above->fContentRect.left;
    }
}

// Ends the coupling of content to frame even if the size stays the same. This also switches on the
// arrow keys in HandleEvent, which ignores them while the content follows the frame.
void KvelUIPane::SetContentSize(int32_t width, int32_t height) {
    fContentFollowsFrame = false;
    if (RectWidth(fContentRect) == width && RectHeight(fContentRect) == height) return;
    fContentRect.right = fContentRect.left + width;
    fContentRect.bottom = fContentRect.top + height;
    UpdateGeometry();
}

void KvelUIPane::ContentFollowsFrame() {
    // SetContentSize clears the flag, so it has to be set after the call.
    SetContentSize(RectWidth(fFrame), RectHeight(fFrame));
    fContentFollowsFrame = true;
}

int32_t KvelUIPane::ClampScroll(int32_t position, int32_t frameExtent, int32_t contentExtent, uint32_t unit,
                                bool vertical) {
    // Limits a position to the scroll range and rounds it to the unit. For content 500, frame 200
    // and unit 40 the largest position is 300: 130 becomes 120, 150 becomes 160, and 310 becomes
    // 300. At 290 the next step, 320, lies past the end and is returned as it is. The sums use 64
    // bits, so a position near the int limit does not overflow.
    const int32_t largest = contentExtent - frameExtent;
    const int64_t end = int64_t{frameExtent} + position;
    const bool beyond = vertical ? end > contentExtent : end >= contentExtent;
    if (beyond) return std::max(0, largest);
    if (vertical ? position < 0 : position <= 0) return 0;
    const int32_t u = static_cast<int32_t>(std::min<uint32_t>(unit, 0x7fffffff));
    if (u <= 1) return position;
    const int32_t rest = position % u;
    if (rest == 0) return position;
    const int64_t up = static_cast<int64_t>(position) - rest + u;
    // Past the largest position the geometry update clamps it back.
    if (rest > u / 2 || up > largest) return static_cast<int32_t>(std::min<int64_t>(up, 0x7fffffff));
    return position - rest;
}

bool KvelUIPane::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                 KvelSys::BroadcastParameter* payload) {
    // Follows a scroll bar this pane listens to: 'scrh' changes the horizontal position and 'scrv'
    // the vertical, each keeping the other axis. Other messages, and senders that are not scroll
    // bar panes, are ignored. It returns true in all cases.
    const bool horizontal = messageCode == FourCharCode("scrh");
    if (!horizontal && messageCode != FourCharCode("scrv")) return true;
    KvelUIPane* bar = PaneFromBroadcaster(sender);
    auto* position = dynamic_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload);
    if (!bar || !position || bar->GetKind() != FourCharCode("scrb")) return true;
    if (horizontal) ScrollTo(position->GetValue(), GetScrollV());
    else ScrollTo(GetScrollH(), position->GetValue());
    return true;
}

// Returns true only if the limited position differs from the present one. The position is stored
// as the content rectangle's negative origin, so scrolling down to 40 gives a top of -40;
// UpdateGeometry then moves the children along.
bool KvelUIPane::ScrollTo(int32_t h, int32_t v) {
    h = ClampScroll(h, RectWidth(fFrame), RectWidth(fContentRect), fScrollUnitH, false);
    v = ClampScroll(v, RectHeight(fFrame), RectHeight(fContentRect), fScrollUnitV, true);
    if (h == GetScrollH() && v == GetScrollV()) return false;
    const int32_t width = RectWidth(fContentRect), height = RectHeight(fContentRect);
    fContentRect = MakeRect(-v, -h, -v + height, -h + width);
    UpdateGeometry();
    if (gRepaintEnabled) Invalidate();
    return true;
}

bool KvelUIPane::ScrollBy(int32_t dh, int32_t dv) {
    // Far amounts (a drag far beyond the pane) scroll to the end instead of
    // overflowing the position.
    const auto moved = [](int32_t at, int32_t by) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} + by, INT32_MIN, INT32_MAX));
    };
    return ScrollTo(moved(GetScrollH(), dh), moved(GetScrollV(), dv));
}

void KvelUIPane::GetPreferredSize(int32_t& width, int32_t& height) {
    if (fResizeFlags & kPaneFixedSize) {
        width = RectWidth(fFrame);
        height = RectHeight(fFrame);
        return;
    }
    GetMinimumSize(width, height);
}

// A remembered size counts only while the pane is visible, so a pane shown again asks its layout
// for the size it had when hidden. Either value being nonzero is enough for both to be used.
void KvelUIPane::GetLayoutSize(int32_t& width, int32_t& height) {
    if (fVisible && (fRememberedWidth != 0 || fRememberedHeight != 0)) {
        width = fRememberedWidth;
        height = fRememberedHeight;
        return;
    }
    GetPreferredSize(width, height);
}

int32_t KvelUIPane::HeightForWidthOrNone(int32_t width) { return HasHeightForWidth() ? GetHeightForWidth(width) : -1; }

// Asks the layout, or without one the imp's natural frame, then applies the pane's own minimum as
// a floor. Insets are added only for a layout, since it measures just the content inside them.
void KvelUIPane::GetMinimumSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (fLayout) {
        KvelUIRect insets;
        GetInsets(insets);
        fLayout->GetMinimumSize(width, height);
        width += insets.left + insets.right;
        height += insets.top + insets.bottom;
    } else if (fImp) {
        KvelUIRect natural;
        fImp->GetNaturalFrame(natural);
        width = RectWidth(natural);
        height = RectHeight(natural);
    }
    width = std::max(width, fMinimumWidth);
    height = std::max(height, fMinimumHeight);
}

void KvelUIPane::GetInsets(KvelUIRect& insets) {
    insets = KvelUIRect();
    if (fImp) fImp->GetInsets(insets);
}

bool KvelUIPane::HasHeightForWidth() { return fLayout && fLayout->HasHeightForWidth(); }

// The insets come off the width before the question and go onto the answer: with 4 on each side, a
// width of 100 asks the layout about 92. The test for -1 must precede the addition, or insets of 8
// would turn "no answer" into a height of 7.
int32_t KvelUIPane::GetHeightForWidth(int32_t width) {
    if (!fLayout) return -1;
    KvelUIRect insets;
    GetInsets(insets);
    const int32_t height = fLayout->GetHeightForWidth(std::max(0, width - insets.left - insets.right));
    if (height < 0) return -1;
    return height + insets.top + insets.bottom;
}

// Runs the layout only if the size changed. A move by 10 arrives as -10 and 10, which add up to 0.
void KvelUIPane::FrameChanged(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, bool withFollowers) {
    if (dLeft + dRight != 0 || dTop + dBottom != 0) LayoutChildren();
}

void KvelUIPane::LayoutChildren() {
    // The layout fills the content rectangle, not the frame, so scrolled content is laid out at
    // its full size. Insets larger than the content still leave the layout a width and height of
    // 1.
    if (!fLayout) return;
    KvelUIRect insets;
    GetInsets(insets);
    const int32_t width = RectWidth(fContentRect) - insets.left - insets.right;
    const int32_t height = RectHeight(fContentRect) - insets.top - insets.bottom;
    fLayout->SetFrame(insets.left, insets.top, std::max(1, width), std::max(1, height));
}

// Takes ownership and deletes the previous layout; passing the same one again must not delete it.
// Nothing is laid out here, so the caller runs LayoutChildren or resizes the pane.
void KvelUIPane::SetLayout(KvelUILayout* layout) {
    if (layout == fLayout) return;
    delete fLayout;
    fLayout = layout;
}

// Works from the top down: a change to the preferred size runs this pane's layout through
// FrameChanged, and afterwards the children do the same for themselves.
void KvelUIPane::RecomputeSizes() {
    int32_t width = 0, height = 0;
    GetPreferredSize(width, height);
    if (width != RectWidth(fFrame) || height != RectHeight(fFrame)) ResizeFrameTo(width, height);
    BroadcastMessage(FourCharCode("pgeo"));
    const std::vector<KvelUIPane*> children = fChildren;
    for (KvelUIPane* child : children) child->RecomputeSizes();
}

void KvelUIPane::GetArrowSteps(uint32_t& h, uint32_t& v) const {
    h = fArrowStepH;
    v = fArrowStepV;
}

void KvelUIPane::SetArrowSteps(uint32_t h, uint32_t v) {
    if (h == fArrowStepH && v == fArrowStepV) return;
    fArrowStepH = h;
    fArrowStepV = v;
    BroadcastMessage(FourCharCode("pgeo"));
}

void KvelUIPane::GetScrollUnits(uint32_t& h, uint32_t& v) const {
    h = fScrollUnitH;
    v = fScrollUnitV;
}

void KvelUIPane::SetScrollUnits(uint32_t h, uint32_t v) {
    // At least 1, which ClampScroll takes as no rounding. The present position is not rounded to a
    // new unit until the next ScrollTo.
    h = std::max<uint32_t>(h, 1);
    v = std::max<uint32_t>(v, 1);
    if (h == fScrollUnitH && v == fScrollUnitV) return;
    fScrollUnitH = h;
    fScrollUnitV = v;
    BroadcastMessage(FourCharCode("pgeo"));
}

void KvelUIPane::SetMinimumSize(int32_t width, int32_t height) {
    fMinimumWidth = width;
    fMinimumHeight = height;
}

void KvelUIPane::GetRememberedSize(int32_t& width, int32_t& height) const {
    width = fRememberedWidth;
    height = fRememberedHeight;
}

// Called before hiding or detaching the pane, while its geometry is still current. GetLayoutSize
// uses the result.
void KvelUIPane::RememberSize() {
    fRememberedWidth = RectWidth(fWindowFrame);
    fRememberedHeight = RectHeight(fWindowFrame);
}

// Coordinates.

KvelUIPoint KvelUIPane::ScreenToView(const KvelUIPoint& point) const {
    // View coordinates ignore the pane's own scrolling, content coordinates include it. For a pane
    // at screen left 100 that is scrolled by 30, screen position 120 is 20 in the view and 50 in
    // the content.
    return {point.v - fScreenFrame.top, point.h - fScreenFrame.left};
}

KvelUIPoint KvelUIPane::ScreenToContent(const KvelUIPoint& point) const {
    return {point.v - fScreenFrame.top - fContentRect.top, point.h - fScreenFrame.left - fContentRect.left};
}

KvelUIPointD KvelUIPane::ScreenToContent(const KvelUIPointD& point) const {
    return {point.v - fScreenFrame.top - fContentRect.top, point.h - fScreenFrame.left - fContentRect.left};
}

KvelUIPoint KvelUIPane::ContentToScreen(const KvelUIPoint& point) const {
    return {point.v + fScreenFrame.top + fContentRect.top, point.h + fScreenFrame.left + fContentRect.left};
}

KvelUIPointD KvelUIPane::ContentToScreen(const KvelUIPointD& point) const {
    return {point.v + fScreenFrame.top + fContentRect.top, point.h + fScreenFrame.left + fContentRect.left};
}

KvelUIPointD KvelUIPane::ViewToContent(const KvelUIPointD& point) const {
    return {point.v - fContentRect.top, point.h - fContentRect.left};
}

KvelUIPoint KvelUIPane::ContentToWindow(const KvelUIPoint& point) const {
    return {point.v + fWindowFrame.top + fContentRect.top, point.h + fWindowFrame.left + fContentRect.left};
}

KvelUIPointD KvelUIPane::ContentToWindow(const KvelUIPointD& point) const {
    return {point.v + fWindowFrame.top + fContentRect.top, point.h + fWindowFrame.left + fContentRect.left};
}

KvelUIPointD KvelUIPane::WindowToParentContent(const KvelUIPointD& point) const {
    // The difference between fFrame and fWindowFrame is where the parent's content begins in the
    // window. With a frame left of 50 and a window left of 120, window position 130 becomes 60.
    return {point.v + fFrame.top - fWindowFrame.top, point.h + fFrame.left - fWindowFrame.left};
}

KvelUIRect KvelUIPane::WindowToParentContent(const KvelUIRect& rect) const {
    const int32_t dv = fFrame.top - fWindowFrame.top, dh = fFrame.left - fWindowFrame.left;
    return MakeRect(rect.top + dv, rect.left + dh, rect.bottom + dv, rect.right + dh);
}

// State and text.

void KvelUIPane::SetVisible(bool on) {
    // The flag is set before the focus is looked at, so GiveFocus already sees the new state. If
    // the focus pane is this one or lies below it, the root is asked to take the focus.
    if (on == fVisible) return;
    fVisible = on;
    if (fImp) fImp->SetVisible(on);
    VisibilityChanged(on);
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (application && application->GetFocusPane()) {
        for (const KvelUIPane* pane = application->GetFocusPane(); pane; pane = pane->fParent) {
            if (pane == this) {
                GetRoot()->GiveFocus();
                break;
            }
        }
    }
    if (gRepaintEnabled) Invalidate();
}

// The size is taken first, so that GetLayoutSize can offer it when the pane is shown again.
void KvelUIPane::Hide() {
    RememberSize();
    SetVisible(false);
}

bool KvelUIPane::IsEffectivelyVisible() const {
    for (const KvelUIPane* pane = this; pane; pane = pane->fParent)
        if (!pane->fVisible) return false;
    return true;
}

// Changes this pane's own flag and calls Enabled or Disabled for it alone. Descendants keep their
// flags and only have their native state updated.
void KvelUIPane::SetEnabled(bool on) {
    if (on == fEnabled) return;
    fEnabled = on;
    UpdateNativeEnabled();
    if (on)
        Enabled();
    else
        Disabled();
}

bool KvelUIPane::IsEffectivelyEnabled() const {
    for (const KvelUIPane* pane = this; pane; pane = pane->fParent)
        if (!pane->fEnabled) return false;
    return true;
}

// An enabled child of a disabled pane is disabled natively but keeps its own flag, so enabling the
// parent again brings back exactly the children that were enabled before.
void KvelUIPane::UpdateNativeEnabled() {
    if (fImp) fImp->SetEnabled(fEnabled && (!fParent || fParent->IsEffectivelyEnabled()));
    for (KvelUIPane* child : fChildren) child->UpdateNativeEnabled();
}

// Follows the focus delegates and gives the focus to the last one's imp. The walk ends without
// effect if a pane on the way is hidden, disabled or without a window, or if the final target
// already has the focus. fHasFocus changes only when the 'foin' event arrives.
void KvelUIPane::GiveFocus() {
    if (!fWindow) return;
    KvelUIPane* pane = this;
    for (int32_t hops = 0; pane && hops < kMaxDelegateHops; ++hops) {
        if (!pane->IsEffectivelyVisible() || !pane->IsEffectivelyEnabled() || pane->FocusTargetHasFocus()) return;
        if (!pane->fFocusDelegate) {
            if (pane->fImp) pane->fImp->SetFocus();
            return;
        }
        pane = pane->fFocusDelegate;
        if (!pane->fWindow) return;
    }
}

namespace {
KvelUIPane* LastFocusDelegate(KvelUIPane* pane) {
    for (int32_t hops = 0; pane->GetFocusDelegate() && hops < kMaxDelegateHops; ++hops)
        pane = pane->GetFocusDelegate();
    return pane;
}
}  // namespace

// The counterpart to GiveFocus, which returns when the target already has the focus: this sets the
// native focus again in just that case.
void KvelUIPane::ReassertFocus() {
    KvelUIPane* last = LastFocusDelegate(this);
    if (last->fHasFocus && last->fImp) last->fImp->SetFocus();
}

bool KvelUIPane::FocusTargetHasFocus() { return LastFocusDelegate(this)->fHasFocus; }

void KvelUIPane::Invalidate() {
    if (gRepaintEnabled && fImp) fImp->Invalidate(nullptr);
}

void KvelUIPane::InvalidateRect(const KvelUIRect& rect) {
    if (gRepaintEnabled && fImp) fImp->Invalidate(&rect);
}

void KvelUIPane::UpdateNow() {
    if (fImp) fImp->Update();
}

void KvelUIPane::GetText(KvelSys::Core::uni16string& text) {
    text.clear();
    if (fImp) fImp->GetText(text);
}

// Compares with the text the imp holds, so setting the same text again causes no repaint and no
// 'pval' from SetText. Called directly, it changes the text without either.
bool KvelUIPane::DoSetText(const KvelSys::Core::uni16string& text) {
    if (!fImp) return false;
    KvelSys::Core::uni16string current;
    fImp->GetText(current);
    if (current == text) return false;
    fImp->SetText(text);
    return true;
}

bool KvelUIPane::SetText(const KvelSys::Core::uni16string& text) {
    if (!DoSetText(text)) return false;
    Invalidate();
    BroadcastMessage(FourCharCode("pval"));
    return true;
}

void KvelUIPane::GetTooltip(KvelSys::Core::uni16string& text) {
    if (!fTooltip.empty()) {
        text = fTooltip;
        return;
    }
    GetAutomaticTooltip(text);
}

// Offers the pane's text when it does not fit: a natural width of 180 with 120 visible gives the
// full text. Panes of kind 'text' and 'valu' also show it when their left part is clipped. An
// empty result means there is no tooltip.
void KvelUIPane::GetAutomaticTooltip(KvelSys::Core::uni16string& text) {
    text.clear();
    bool show = false;
    if (fImp) {
        KvelUIRect natural;
        fImp->GetNaturalFrame(natural);
        show = RectWidth(natural) > RectWidth(fVisibleRect);
    }
    const uint32_t kind = GetKind();
    if (fVisibleRect.left != 0 && (kind == FourCharCode("text") || kind == FourCharCode("valu"))) show = true;
    if (show) GetText(text);
}

// Passes the state down the tree. The walk stops at a child that already has it, so that child's
// descendants are not visited.
void KvelUIPane::SetPaneState(uint32_t state) {
    if (state == fState) return;
    fState = state;
    for (KvelUIPane* child : fChildren) child->SetPaneState(state);
    Invalidate();
}

void KvelUIPane::SetRepaintEnabled(bool on) { gRepaintEnabled = on; }

bool KvelUIPane::IsRepaintEnabled() { return gRepaintEnabled; }

// Pointer and actions.

void KvelUIPane::SetMouseTracking(bool insideOnly) {
    fMouseTracking = true;
    fTrackInsideOnly = insideOnly;
}

bool KvelUIPane::InsideVisibleRect(double v, double h) const {
    return v >= fVisibleRect.top && v <= fVisibleRect.bottom && h >= fVisibleRect.left && h <= fVisibleRect.right;
}

// Takes a point in window coordinates and returns the deepest pane under it. Children are tried
// from last to first because DrawTree draws later ones on top. Edges count as inside, so on an
// edge shared by two siblings the later one wins.
KvelUIPane* KvelUIPane::HitTest(const KvelUIPoint& point) {
    if (!fVisible || (fParent && !fParent->IsEffectivelyVisible())) return nullptr;
    const int32_t top = fVisibleRect.top + fWindowFrame.top, left = fVisibleRect.left + fWindowFrame.left;
    const int32_t bottom = fVisibleRect.bottom + fWindowFrame.top, right = fVisibleRect.right + fWindowFrame.left;
    if (point.v < top || point.v > bottom || point.h < left || point.h > right) return nullptr;
    for (auto child = fChildren.rbegin(); child != fChildren.rend(); ++child)
        if (KvelUIPane* hit = (*child)->HitTest(point)) return hit;
    return this;
}

// The record is in view coordinates, without this pane's scrolling. For a pane scrolled by 30 and
// a child at top 50, position 40 becomes 40 - 50 + 30 = 20 in the child. A release also reaches a
// pane outside its visible part if it holds the pressed pane, so that a press it saw gets its end.
// A disabled or hidden pane cuts off its whole subtree.
void KvelUIPane::DispatchMouseButton(const KvelUIPointerRecord& record) {
    if (!fEnabled || !fVisible) return;
    if (fMouseTracking &&
        (!fTrackInsideOnly || InsideVisibleRect(record.v, record.h) || (!record.buttonDown && ContainsPressedPane())))
        MouseButton(record);
    const std::vector<KvelUIPane*> children = fChildren;
    for (KvelUIPane* child : children) {
        if (!child->fMouseTracking && child->fChildren.empty()) continue;
        KvelUIPointerRecord inChild = record;
        inChild.v = record.v - child->fFrame.top - fContentRect.top;
        inChild.h = record.h - child->fFrame.left - fContentRect.left;
        child->DispatchMouseButton(inChild);
    }
}

void KvelUIPane::DispatchMouseMove(const KvelUIPointerRecord& record) {
    if (!fEnabled || !fVisible) return;
    // Unlike button records, moves are in content coordinates, so they go through window
    // coordinates and each child's own scroll position is taken off as well. The two kinds of
    // record must not be mixed up.
    const KvelUIPointD inWindow = ContentToWindow(KvelUIPointD{record.v, record.h});
    const bool inside = inWindow.v >= fWindowFrame.top && inWindow.v <= fWindowFrame.bottom &&
                        inWindow.h >= fWindowFrame.left && inWindow.h <= fWindowFrame.right;
    if (fMouseTracking && (!fTrackInsideOnly || inside || (record.buttonDown && ContainsPressedPane())))
        MouseMoved(record);
    const std::vector<KvelUIPane*> children = fChildren;
    for (KvelUIPane* child : children) {
        if (!child->fMouseTracking && child->fChildren.empty()) continue;
        KvelUIPointerRecord inChild = record;
        inChild.v = inWindow.v - child->fWindowFrame.top - child->fContentRect.top;
        inChild.h = inWindow.h - child->fWindowFrame.left - child->fContentRect.left;
        child->DispatchMouseMove(inChild);
    }
}

void KvelUIPane::SetPressedPane(KvelUIPane* pane) { gPressedPane = pane; }

KvelUIPane* KvelUIPane::GetPressedPane() { return gPressedPane; }

// Walks up from the pressed pane and stops at the first pane that tracks the mouse. With nested
// tracking panes only the innermost one thus keeps receiving a drag or release outside its area.
bool KvelUIPane::ContainsPressedPane() {
    for (KvelUIPane* pane = gPressedPane; pane; pane = pane->fParent) {
        if (pane == this) return true;
        if (pane->fMouseTracking) return false;
    }
    return false;
}

void KvelUIPane::NotifyMouseEntered(bool dragging, int32_t modifiers) {
    MouseEntered(dragging, modifiers);
    BroadcastPaneMouseEnterExitParameters parameters(dragging, modifiers);
    BroadcastMessage(FourCharCode("pmen"), &parameters);
}

void KvelUIPane::NotifyMouseExited(bool dragging, int32_t modifiers) {
    MouseExited(dragging, modifiers);
    BroadcastPaneMouseEnterExitParameters parameters(dragging, modifiers);
    BroadcastMessage(FourCharCode("pmex"), &parameters);
}

bool KvelUIPane::BroadcastHitAction(const KvelUIHitRecord& hit) {
    HitAction(hit);
    BroadcastHitActionParameters parameters(hit.part, hit.modifiers);
    return BroadcastMessage(FourCharCode("phit"), &parameters);
}

// A disabled or hidden pane does not act on the click itself, but its ancestors are still offered
// it. The parent's position is worked out before the handlers run, since they may move or scroll
// this pane.
void KvelUIPane::Click(const KvelUIClickRecord& click) {
    // Taken first: a handler may DeleteLater this pane, which detaches it,
    // and the click still belongs to the ancestors it was made in.
    KvelUIPane* parent = fParent;
    KvelUIClickRecord inParent = click;
    inParent.v = click.v + fContentRect.top + fFrame.top;
    inParent.h = click.h + fContentRect.left + fFrame.left;
    if (IsEffectivelyEnabled() && IsEffectivelyVisible()) {
        ClickAction(click);
        BroadcastClickActionParameters parameters(click);
        BroadcastMessage(FourCharCode("pclc"), &parameters);
    }
    if (parent) parent->Click(inParent);
}

// Offers the point to this pane and then to its ancestors, and stops at the first one that
// scrolls.
bool KvelUIPane::AutoScrollAt(const KvelUIPointD& point) {
    KvelUIPointD at = point;
    for (KvelUIPane* pane = this; pane; pane = pane->fParent) {
        if (pane->AutoScroll(at)) return true;
        at.v += pane->fFrame.top;
        at.h += pane->fFrame.left;
    }
    return false;
}

void KvelUIPane::Draw(const KvelUIRect& update) {
    if (fImp) fImp->Draw(update);
}

// An image made by the pane takes precedence over a snapshot of its native view. Null if there is
// neither, so callers must allow for that.
KvelUIDrawingImage* KvelUIPane::GetDragImage() {
    if (KvelUIDrawingImage* image = CreateDragImage()) return image;
    return fImp ? fImp->Snapshot() : nullptr;
}

// Gives a theme access to the pane that uses it. The pane owns the link and the link points back
// without owning. ClearTheme drops the pane's pointer and id together, so that no pointer to the
// theme stays behind in the pane.
class KvelUIPane::ThemeLink : public KvelUIThemeUser {
public:
    explicit ThemeLink(KvelUIPane* pane) : fOwner(pane) {}
    uint32_t GetThemeCode() const override {
        // An id whose theme was not found is still reported, as fTheme is null but fThemeID is
        // kept.
        return fOwner->fTheme ? fOwner->fTheme->GetCode() : fOwner->fThemeID;
    }
    void ClearTheme() override {
        fOwner->fThemeID = 0;
        fOwner->fTheme = nullptr;
    }

private:
    KvelUIPane* fOwner;
};

void KvelUIPane::SetTheme(uint32_t id, KvelUITheme* theme) {
    // Returns early only for a theme passed by pointer or for clearing an already cleared one. A
    // bare id is looked up again each time, so a theme that was not found before can be picked up
    // later.
    if (id == fThemeID && theme == fTheme && (theme || id == 0)) return;
    fThemeID = id;
    fTheme = theme ? theme : id != 0 ? KvelUITheme::FindTheme(id) : nullptr;
    if (fTheme && !fThemeLink) fThemeLink = std::make_unique<ThemeLink>(this);
    if (fTheme) fTheme->ApplyToPane(this);
    const std::vector<KvelUIPane*> children = fChildren;
    // Children without an id of their own take the theme by pointer and keep the id 0, so they go
    // on following this pane the next time. A child with its own id, and the panes below it, are
    // left alone.
    for (KvelUIPane* child : children)
        if (child->fThemeID == 0) child->SetTheme(0, fTheme);
}

// Draws the pane, then its visible windowless children over it in list order. Children with a
// native window are left out, since their own imp draws them.
void KvelUIPane::DrawTree(const KvelUIRect& update) {
    if (!fWindow) return;
    Draw(update);
    const std::vector<KvelUIPane*> children = fChildren;
    for (KvelUIPane* child : children)
        if (child->fVisible && IsWindowlessPane(child)) child->DrawTree(update);
}

// The command chain.

void KvelUIPane::RebuildFocusChain() {
    // Makes the panes on the path to the focus each other's targets: with the focus in an edit
    // pane inside a panel below the root, the root's target is the panel and the panel's target
    // the edit pane. Without a focus pane the chain stays as it is.
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    KvelUIPane* focus = application ? application->GetFocusPane() : nullptr;
    for (KvelUIPane* pane = focus; pane && pane->fParent; pane = pane->fParent) pane->fParent->SetTarget(pane);
    // The window's own sub-chain leads to its pane tree, so that keys reach
    // the focused pane before its ancestors and the window; the window's
    // target stays the next window of the application's chain.
    KvelUIWindow* window = focus ? focus->fWindow : nullptr;
    KvelUIPane* root = focus ? focus->GetRoot() : nullptr;
    if (!window || static_cast<KvelUIPane*>(window->GetContentPane()) != root) return;
    window->EnsureSubChainAnchor();
    KvelUICommander* anchor = window->GetSubChainAnchor();
    if (anchor->GetTarget() != root) anchor->SetTarget(root);
}

void KvelUIPane::HandleEvent(KvelUIEvent& event) {
    const uint32_t code = event.GetCode();
    if (code == FourCharCode("deld")) {
        // The event is marked before the deletion, and nothing of the pane may be touched after
        // it. Erasing the entry decides who deletes: a pane that is not listed as pending is not
        // deleted here.
        event.SetHandled();
        if (PendingDeletions().erase(this) != 0) delete this;
    } else if (code == FourCharCode("foin")) {
        // Set before FocusGained and the broadcast, so that both already find the pane focused.
        // 'foou' below works the same way round.
        fHasFocus = true;
        RebuildFocusChain();
        FocusGained();
        BroadcastMessage(FourCharCode("pgfo"));
    } else if (code == FourCharCode("foou")) {
        fHasFocus = false;
        RebuildFocusChain();
        FocusLost();
        BroadcastMessage(FourCharCode("plfo"));
    } else if (code == FourCharCode("keyd")) {
        auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event);
        // Arrow keys scroll only a pane whose content has a size of its own. With one of these
        // modifiers held down the event stays unhandled, and so remains available to others.
        if (!key || fContentFollowsFrame) return;
        if ((key->GetModifiers() & (kModifierControl | kModifierShift | kModifierAlt | 0x10u | kModifierSpace)) != 0)
            return;
        // Steps are unsigned, so they are limited to the largest int before a sign is put on them.
        const int32_t stepH = static_cast<int32_t>(std::min<uint32_t>(fArrowStepH, 0x7fffffff));
        const int32_t stepV = static_cast<int32_t>(std::min<uint32_t>(fArrowStepV, 0x7fffffff));
        switch (key->GetKeyCode()) {
            case 37: ScrollBy(-stepH, 0); break;
            case 39: ScrollBy(stepH, 0); break;
            case 38: ScrollBy(0, -stepV); break;
            case 40: ScrollBy(0, stepV); break;
            default: return;
        }
        // Reached for all four keys, even if the pane was already at its end and did not move. An
        // ancestor that honours the handled mark thus does not start scrolling instead.
        event.SetHandled();
    }
}

void KvelUIPane::ModalStateBegan() {
    // The window counts modal states, so each call needs its ModalStateEnded while the pane is in
    // the same window.
    if (fWindow) fWindow->IncrementModalCount();
}

void KvelUIPane::ModalStateEnded() {
    ClearDisabled();
    if (fWindow) fWindow->DecrementModalCount();
}

KvelUIModalizableObject* KvelUIPane::GetModalParent(KvelUIModalizerObject* modalizer) { return fWindow; }

// Walks.

PaneTreeIterator::PaneTreeIterator(KvelUIPane* root, uint32_t kind) : fRoot(root), fKind(kind) {
    // The root is only the starting point: Next returns panes below it, not the root itself.
    if (fRoot) fStack.emplace_back(fRoot, 0);
}

KvelUIPane* PaneTreeIterator::Next() {
    // A depth-first walk with its own stack, each entry holding a pane and the index of its next
    // child. A root with children A and B, where A has a child A1, gives A, A1, B. The kind
    // filters what is returned, not where the walk goes, and 0 matches any kind. The stack holds
    // bare pointers, so panes on it must not be deleted between calls; collect them into a list
    // first.
    while (!fStack.empty()) {
        auto& [parent, index] = fStack.back();
        KvelUIPane* child = parent->GetChild(index);
        if (!child) {
            fStack.pop_back();
            continue;
        }
        // Must come before the push: growing the stack can move its entries, after which the
        // reference to index is no longer valid.
        ++index;
        fStack.emplace_back(child, 0);
        if (fKind == 0 || child->GetKind() == fKind) {
            fCurrent = child;
            return child;
        }
    }
    fCurrent = nullptr;
    return nullptr;
}

KvelUIPane* PaneKindIterator::Next() {
    // Visits direct children only, in contrast to the tree walk above. A null parent ends it at
    // once.
    for (KvelUIPane* child; fParent && (child = fParent->GetChild(fIndex)) != nullptr;) {
        ++fIndex;
        if (child->GetKind() == fKind) {
            fCurrent = child;
            return child;
        }
    }
    fCurrent = nullptr;
    return nullptr;
}

// Appends to the list without clearing it, and leaves out the root. The result no longer depends
// on the tree, so callers can rearrange panes while going through it.
void CollectPanesOfKind(KvelUIPane* root, std::vector<KvelUIPane*>& list, uint32_t kind) {
    PaneTreeIterator walk(root, kind);
    while (KvelUIPane* pane = walk.Next()) list.push_back(pane);
}

void CollectDescendants(KvelUIPane* root, std::vector<KvelUIPane*>& list) { CollectPanesOfKind(root, list, 0); }

// A pane is restored before its children, and saved after them in SavePaneSettings. A pane with a
// generated id is passed over, but its children are still visited. The count is read anew on each
// turn, so children added by a restore are included.
void RestorePaneSettings(KvelUIPane* root) {
    if (!root) return;
    if (!root->IsIDGenerated()) root->RestoreSettings();
    for (int32_t i = 0; i < root->GetChildCount(); ++i) RestorePaneSettings(root->GetChild(i));
}

void SavePaneSettings(KvelUIPane* root) {
    if (!root) return;
    for (int32_t i = 0; i < root->GetChildCount(); ++i) SavePaneSettings(root->GetChild(i));
    if (!root->IsIDGenerated()) root->SaveSettings();
}

}  // namespace KvelUI
