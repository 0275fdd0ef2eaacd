/*
 * Runs one shared desktop object that listens to the window list and its windows and turns their
 * messages into a sorted window menu, the hiding of palettes, and snapping during drags. A start
 * message records the tracked window, its frame, the snap targets and the tool windows stacked
 * beneath it. Each later move is corrected and carries the stack along; an end message, or a
 * change of the window list, drops that record. Holders pair AcquireDesktop with ReleaseDesktop,
 * which keep a shared count.
 */
#include "KvelUIDesktop.h"

#include <algorithm>
#include <cstdlib>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

KvelUIDesktop* gDesktop = nullptr;
int32_t gDesktopHolders = 0;
// The desktop's own moves of attached windows are no new drags.
bool gMoving = false;
bool gResizing = false;

constexpr char16_t kCheckMark = 18;

// A window of the window menu.
class KvelUIMenuWindowItem : public KvelUIMenuItem {
public:
    explicit KvelUIMenuWindowItem(KvelUIWindow* window) : fWindow(window) {}

    bool Execute() override {
        // An item may still be in the menu when its window is gone, so the pointer is checked
        // before it is used.
        if (!KvelUIWindow::IsLiveWindow(fWindow)) return true;
        if (fWindow->IsPalette()) {
            if (fWindow->IsVisible())
                fWindow->Hide();
            else
                fWindow->Show();
        } else {
            fWindow->BringToFront();
        }
        return true;
    }

    bool UpdateOwnStatus() override {
        if (!KvelUIWindow::IsLiveWindow(fWindow)) return true;
        SetText(fWindow->GetMenuTitle());
        const bool shown = fWindow->IsPalette() ? fWindow->IsVisible()
                                                : fWindow->GetImp() && fWindow->GetImp()->IsActive();
        SetMark(shown ? kCheckMark : 0);
        KvelUIApplication* application = KvelUIApplication::GetApplication();
        SetEnabled(!(application && application->IsModallyDisabled()));
        return true;
    }

private:
    KvelUIWindow* fWindow;
};

bool ByMenuTitle(KvelUIWindow* a, KvelUIWindow* b) { return a->GetMenuTitle() < b->GetMenuTitle(); }

}  // namespace

KvelUIDesktop::KvelUIDesktop() {
    // Windows that exist already are hooked up here; later ones are hooked up on their 'awin'
    // message.
    AddWindowListListener(this);
    for (KvelUIWindow* window : CopyWindowList()) window->AddListener(this);
}

KvelUIDesktop::~KvelUIDesktop() {
    if (fWindowMenu) fWindowMenu->RemoveAllItems();
}

KvelUIDesktop* AcquireDesktop() {
    if (!gDesktop) gDesktop = new KvelUIDesktop;
    ++gDesktopHolders;
    return gDesktop;
}

void ReleaseDesktop() {
    // A release without a holder is ignored, so the count cannot fall below zero.
    if (gDesktopHolders == 0) return;
    if (--gDesktopHolders != 0) return;
    delete gDesktop;
    gDesktop = nullptr;
}

KvelUIDesktop* GetDesktop() { return gDesktop; }

void KvelUIDesktop::HidePalettes(bool byUser) {
    if (!fPalettesHidden) {
        for (KvelUIWindow* window : CopyWindowList())
            if (window->IsPalette()) window->HideTemporarily();
        fPalettesHidden = true;
    }
    // The user's wish is noted even if the palettes are hidden already, so that a later
    // ShowPalettes(false) leaves them hidden.
    if (byUser) fHiddenByUser = true;
}

void KvelUIDesktop::ShowPalettes(bool byUser) {
    if (byUser) fHiddenByUser = false;
    // ShowPalettes(false) stops here as long as the user's own hiding stands; ShowPalettes(true)
    // has just cleared that mark and goes on.
    if (!fPalettesHidden || fHiddenByUser) return;
    for (KvelUIWindow* window : CopyWindowList())
        if (window->IsPalette()) window->ShowIfTemporarilyHidden();
    fPalettesHidden = false;
}

void KvelUIDesktop::HandleEvent(KvelUIEvent& event) {
    auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event);
    // A held space is masked out and does not matter; with another modifier the key goes to the
    // base commander instead.
    if (event.GetCode() == FourCharCode("keyd") && key && key->GetKeyCode() == 119 &&
        (key->GetModifiers() & ~kModifierSpace) == 0) {
        if (fPalettesHidden)
            ShowPalettes(true);
        else
            HidePalettes(true);
        event.SetHandled();
        return;
    }
    KvelUICommander::HandleEvent(event);
}

void KvelUIDesktop::RebuildWindowMenu() {
    KvelUIMenuBar* bar = KvelUIMenuBar::GetCurrentMenuBar();
    // Needs a current menu bar, flags of at least 0x100 and bit 0 set; the initial 0x301 meets
    // both conditions on the flags.
    if (fWindowMenuFlags < 0x100 || !bar || !(fWindowMenuFlags & 0x1)) return;
    std::vector<KvelUIWindow*> palettes, floating;
    for (KvelUIWindow* window : CopyWindowList()) {
        if (window->IsPalette() && !window->GetTitle().empty()) palettes.push_back(window);
        if (window->IsFloating() && window->IsVisible()) floating.push_back(window);
    }
    // The two groups are sorted apart, and windows with equal titles keep their order from the
    // window list.
    std::stable_sort(palettes.begin(), palettes.end(), ByMenuTitle);
    std::stable_sort(floating.begin(), floating.end(), ByMenuTitle);
    // Emptied before the return below: when no window qualifies, an existing menu stays in the bar
    // but keeps no stale items.
    if (fWindowMenu) fWindowMenu->RemoveAllItems();
    if (palettes.empty() && floating.empty()) return;
    if (!fWindowMenu) {
        fWindowMenu = CreateStandardMenu(FourCharCode("wind"));
        bar->InsertMenu(fWindowMenu, FindStandardMenu(FourCharCode("help"), bar));
        KvelUIMenuBar::AddMenuBarListener(this);
    }
    for (KvelUIWindow* window : palettes) {
        auto* item = new KvelUIMenuWindowItem(window);
        item->UpdateOwnStatus();
        fWindowMenu->AppendItem(item);
    }
    for (size_t i = 0; i < floating.size(); ++i) {
        if (i == 0 && !palettes.empty()) new KvelUIMenuItemSeparator(fWindowMenu);
        auto* item = new KvelUIMenuWindowItem(floating[i]);
        item->UpdateOwnStatus();
        fWindowMenu->AppendItem(item);
    }
}

bool KvelUIDesktop::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter* payload) {
    auto* move = dynamic_cast<BroadcastMoveWindowParameters*>(payload);
    if (code == FourCharCode("mwis") || code == FourCharCode("mwss")) {
        if (move) BeginTracking(move->fWindow, move->fFrame);
    } else if (code == FourCharCode("mwim")) {
        // Moving gets the payload's own frame by reference, so the snapped position it writes goes
        // back into the message.
        if (move && !gMoving && move->fWindow == fTracked) Moving(move->fWindow, move->fFrame);
    } else if (code == FourCharCode("mwsi")) {
        if (move && !gResizing && move->fWindow == fTracked) Resizing(move->fWindow, move->fFrame);
    } else if (code == FourCharCode("mwie") || code == FourCharCode("mwse")) {
        EndTracking();
    } else if (code == FourCharCode("awin") || code == FourCharCode("rwin")) {
        if (code == FourCharCode("awin")) {
            if (auto* added = dynamic_cast<KvelSys::BroadcastSingleParameter<KvelUIWindow*>*>(payload))
                added->GetValue()->AddListener(this);
        }
        RebuildWindowMenu();
        // A window that has gone may be the tracked one or in fAttached, so the pointers are
        // dropped at once.
        EndTracking();
    } else if (code == FourCharCode("ucmb")) {
        fWindowMenu = nullptr;
    }
    return true;
}

void KvelUIDesktop::BeginTracking(KvelUIWindow* window, const KvelUIRect& frame) {
    // A start may come without an end before it; the earlier targets must not mix with the new
    // ones.
    EndTracking();
    if (!window || !window->GetImp()) return;
    fTracked = window;
    fTrackedFrame = frame;
    const KvelUIRect work = window->GetImp()->GetScreenRect(frame);
    const KvelUIRect whole = window->GetImp()->GetWholeScreenRect(frame);
    fSnapTargets.push_back(work);
    if (whole != work) fSnapTargets.push_back(whole);
    const std::vector<KvelUIWindow*> windows = CopyWindowList();
    for (KvelUIWindow* other : windows)
        if (other != window && other->IsVisible() && other->GetType() == window->GetType())
            fSnapTargets.push_back(other->GetFrameRect());
    // Only a visible window of type 3 carries others along; for the rest fAttached stays empty and
    // the targets are complete here.
    if (!window->IsVisible() || window->GetType() != 3) return;
    // Tool windows hanging under the tracked one, breadth first.
    std::vector<KvelUIWindow*> collected{window};
    // The vector grows during the walk, hence the index instead of iterators. Under a frame with
    // left 100, right 300 and bottom 200, a window with top 200 and left 250 joins; with top 201
    // it does not.
    for (size_t next = 0; next < collected.size(); ++next) {
        const KvelUIRect above = collected[next]->GetFrameRect();
        for (KvelUIWindow* other : windows) {
            if (std::find(collected.begin(), collected.end(), other) != collected.end()) continue;
            if (!other->IsVisible() || other->GetType() != 3) continue;
            const KvelUIRect below = other->GetFrameRect();
            const bool inSpan = (below.left >= above.left && below.left <= above.right) ||
                                (below.right >= above.left && below.right <= above.right);
            if (below.top == above.bottom && inSpan) collected.push_back(other);
        }
    }
    // The first entry is the tracked window itself, which the user moves.
    fAttached.assign(collected.begin() + 1, collected.end());
    // An attached window is no target: it moves along.
    for (KvelUIWindow* attached : fAttached) {
        const KvelUIRect frameOf = attached->GetFrameRect();
        fSnapTargets.erase(std::remove(fSnapTargets.begin(), fSnapTargets.end(), frameOf), fSnapTargets.end());
    }
}

void KvelUIDesktop::EndTracking() {
    fTracked = nullptr;
    fSnapTargets.clear();
    fAttached.clear();
    fTrackedFrame = KvelUIRect();
}

// dh and dv come in as the wanted shift and go out corrected, each axis by its nearest edge pair
// over all frames. A frame with left 100 and dh 45 lies at 145; if the nearest target edge is at
// 150, h is -5 and dh becomes 50.
void KvelUIDesktop::Snap(const std::vector<KvelUIRect>& moving, const std::vector<KvelUIRect>& targets, int32_t& dh,
                         int32_t& dv) {
    int32_t bestH = kSnapThreshold, bestV = kSnapThreshold;
    auto smallest = [](std::initializer_list<int32_t> candidates) {
        int32_t best = *candidates.begin();
        for (int32_t candidate : candidates)
            if (std::abs(candidate) < std::abs(best)) best = candidate;
        return best;
    };
    for (const KvelUIRect& frame : moving) {
        const KvelUIRect m = MakeRect(frame.top + dv, frame.left + dh, frame.bottom + dv, frame.right + dh);
        for (const KvelUIRect& t : targets) {
            const int32_t h = smallest({m.left - t.left, m.left - t.right, m.right - t.left, m.right - t.right});
            // The frames must also overlap on the other axis, or miss by no more than the
            // threshold; otherwise a window far above or below would pull sideways.
            if (std::abs(h) < kSnapThreshold && t.bottom + kSnapThreshold >= m.top &&
                m.bottom + kSnapThreshold >= t.top && std::abs(h) < std::abs(bestH))
                bestH = h;
            const int32_t v = smallest({m.top - t.top, m.top - t.bottom, m.bottom - t.top, m.bottom - t.bottom});
            if (std::abs(v) < kSnapThreshold && t.right + kSnapThreshold >= m.left &&
                m.right + kSnapThreshold >= t.left && std::abs(v) < std::abs(bestV))
                bestV = v;
        }
    }
    // The threshold itself means that nothing was found: a hit is smaller in size, so even 0 or -9
    // differs from it.
    if (bestH != kSnapThreshold) dh -= bestH;
    if (bestV != kSnapThreshold) dv -= bestV;
}

void KvelUIDesktop::Moving(KvelUIWindow* window, KvelUIRect& frame) {
    // The shift is measured from the last corrected frame, not from the start of the drag.
    int32_t dv = frame.top - fTrackedFrame.top, dh = frame.left - fTrackedFrame.left;
    if (dv == 0 && dh == 0) return;
    gMoving = true;
    std::vector<KvelUIRect> moving{fTrackedFrame};
    // The attached windows are tested together with the tracked one, so an edge of any of them can
    // snap the whole stack.
    for (KvelUIWindow* attached : fAttached) moving.push_back(attached->GetFrameRect());
    Snap(moving, fSnapTargets, dh, dv);
    window->KeepOnScreen(dh, dv);
    for (KvelUIWindow* attached : fAttached) attached->MoveBy(dh, dv);
    fTrackedFrame = MakeRect(fTrackedFrame.top + dv, fTrackedFrame.left + dh, fTrackedFrame.bottom + dv,
                             fTrackedFrame.right + dh);
    frame = fTrackedFrame;
    gMoving = false;
}

void KvelUIDesktop::Resizing(KvelUIWindow* window, KvelUIRect& frame) {
    gResizing = true;
    // The stack hangs from the left and bottom edges, so dragging only the top or right edge
    // leaves it in place. If the bottom goes from 200 to 220, the attached windows move down by
    // 20.
    const int32_t dh = frame.left - fTrackedFrame.left, dv = frame.bottom - fTrackedFrame.bottom;
    if (dh != 0 || dv != 0)
        for (KvelUIWindow* attached : fAttached) attached->MoveBy(dh, dv);
    fTrackedFrame = frame;
    gResizing = false;
}

}  // namespace KvelUI
