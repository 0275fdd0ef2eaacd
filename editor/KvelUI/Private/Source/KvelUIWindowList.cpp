/*
 * Keeps the windows in one vector and derives from its order which document window is front-most
 * and which windows and documents sit in the application's command chain. A window enters at the
 * back, moves to the end when it is activated, and leaves through removal. Activation and removal
 * both rebuild the chain before they send 'wlch' and, if the front document window changed,
 * 'fdwc', so listeners to these find the chain already matching the list.
 */
#include "KvelUIWindowList.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIDocument.h"
#include "KvelUIEvent.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// UI thread only.
std::vector<KvelUIWindow*>& Windows() {
    static std::vector<KvelUIWindow*> windows;
    return windows;
}

// The front window as last announced by 'fdwc'; comparing against it keeps an unchanged front from
// being broadcast again.
KvelUIWindow* gFrontDocumentWindow = nullptr;
KvelUIWindowAtPoint gWindowAtPoint = nullptr;
// While a window leaves the list, the application's 'dacw' for it leaves
// the chain and the front window to the removal, which updates both once.
bool gRemoving = false;

void BroadcastWindow(uint32_t code, KvelUIWindow* window) {
    // The parameter lives on this stack frame, so a listener may keep the window pointer but not
    // the parameter.
    KvelSys::BroadcastSingleParameter<KvelUIWindow*> parameter(window);
    GetWindowListBroadcaster().BroadcastMessage(code, &parameter);
}

}  // namespace

KvelSys::Broadcaster& GetWindowListBroadcaster() {
    static KvelSys::Broadcaster broadcaster;
    return broadcaster;
}

void AddWindowListListener(KvelSys::Listener* listener) { GetWindowListBroadcaster().AddListener(listener); }

KvelUIWindow* GetWindowAt(int32_t index) {
    if (index < 0 || index >= CountWindows()) return nullptr;
    return Windows()[static_cast<size_t>(index)];
}

// Compares addresses without reading the window, and gives -1 for null or an unlisted window.
int32_t IndexOfWindow(const KvelUIWindow* window) {
    const auto& windows = Windows();
    auto place = std::find(windows.begin(), windows.end(), window);
    return place == windows.end() ? -1 : static_cast<int32_t>(place - windows.begin());
}

int32_t CountWindows() { return static_cast<int32_t>(Windows().size()); }

// A copy lets the caller loop while windows are added or removed, though a copied pointer may
// since have left the list.
std::vector<KvelUIWindow*> CopyWindowList() { return Windows(); }

// The window counts itself when it is listed.
int32_t CountWindowsWithContext(const KvelUIWindow* window) {
    if (!window) return 0;
    int32_t count = 0;
    for (const KvelUIWindow* listed : Windows())
        if (listed->GetTextContext() == window->GetTextContext()) ++count;
    return count;
}

namespace {
KvelUIWindow* FindFront(uint32_t classTag, bool (*matches)(const KvelUIWindow*)) {
    const auto& windows = Windows();
    // The front is the vector's end, so the search runs backwards: with A, B, C listed and C
    // hidden, B is tested next.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (!matches(*window) || !(*window)->IsVisible()) continue;
        if (classTag == 0 || (*window)->GetClassTag() == classTag) return *window;
    }
    return nullptr;
}
}  // namespace

KvelUIWindow* FindFrontDocumentWindow(uint32_t classTag) {
    return FindFront(classTag, [](const KvelUIWindow* window) { return window->GetType() == kWindowTypeDocument; });
}

KvelUIWindow* FindFrontFloatingWindow(uint32_t classTag) {
    return FindFront(classTag, [](const KvelUIWindow* window) { return window->IsFloating(); });
}

// An unlisted window has index -1, so every listed one is in front of it; two unlisted windows
// give false.
bool IsInFrontOf(const KvelUIWindow* window, const KvelUIWindow* other) {
    return IndexOfWindow(window) > IndexOfWindow(other);
}

void AddWindow(KvelUIWindow* window) {
    if (!window || IndexOfWindow(window) >= 0) return;
    // Index 0 is the back; the window comes to the front only once 'actw' arrives for it.
    Windows().insert(Windows().begin(), window);
    BroadcastWindow(FourCharCode("awin"), window);
}

void RemoveWindow(KvelUIWindow* window) {
    auto& windows = Windows();
    auto place = std::find(windows.begin(), windows.end(), window);
    if (place == windows.end()) return;
    // The frame is saved first, before the window is hidden or any listener hears of the removal.
    if (!(window->GetFrameFlags() & kFrameNoAutomaticKeeping)) window->SaveFrame();
    BroadcastWindow(FourCharCode("pwin"), window);
    // Listeners to 'pwin' may have changed the list, which would invalidate the earlier iterator,
    // so the window is looked up again.
    place = std::find(windows.begin(), windows.end(), window);
    if (place != windows.end()) windows.erase(place);
    window->Hide();
    BroadcastWindow(FourCharCode("rwin"), window);
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    // If the application still names the window as active after Hide, it is sent the deactivation
    // here.
    if (application && application->GetActiveWindow() == window) {
        KvelUIPointerEvent<KvelUIWindow> deactivated(FourCharCode("dacw"), window);
        gRemoving = true;
        application->HandleEvent(deactivated);
        gRemoving = false;
    }
    RebuildWindowChain();
    GetWindowListBroadcaster().BroadcastMessage(FourCharCode("wlch"));
    UpdateFrontDocumentWindow();
}

void WindowActivationChanged(KvelUIEvent& event) {
    if (gRemoving) return;
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (event.GetCode() == FourCharCode("actw") && application) {
        // The event only says that activation changed; the window comes from the application,
        // which must have updated its active window before this call.
        KvelUIWindow* active = application->GetActiveWindow();
        auto& windows = Windows();
        auto place = std::find(windows.begin(), windows.end(), active);
        if (place != windows.end()) {
            // With A, B, C listed and A activated, the order becomes B, C, A. An active window
            // that isn't listed is not added.
            windows.erase(place);
            windows.push_back(active);
        }
    }
    RebuildWindowChain();
    UpdateFrontDocumentWindow();
}

void UpdateFrontDocumentWindow() {
    GetWindowListBroadcaster().BroadcastMessage(FourCharCode("wlch"));
    KvelUIWindow* front = FindFrontDocumentWindow(0);
    if (front == gFrontDocumentWindow) return;
    BroadcastFrontDocumentWindowChangedParameter parameter(gFrontDocumentWindow, front);
    // Stored before the broadcast, so a listener that leads back here finds the front unchanged
    // and gets no second 'fdwc'.
    gFrontDocumentWindow = front;
    GetWindowListBroadcaster().BroadcastMessage(FourCharCode("fdwc"), &parameter);
}

namespace {

// Takes every member out of the commander's sub-chain.
void EmptySubChain(KvelUICommander& owner) {
    std::vector<KvelUICommander*> members;
    if (KvelUICommander* anchor = owner.GetSubChainAnchor()) {
        // The members are gathered before any is removed, since removal changes the targets this
        // walk follows; the size limit ends it should the targets form a loop.
        for (KvelUICommander* member = anchor->GetTarget(); member && members.size() < 100000;
             member = member->GetTarget())
            members.push_back(member);
    }
    // From the last one, so that each leaves without a target to splice.
    for (auto member = members.rbegin(); member != members.rend(); ++member) (*member)->RemoveFromChain();
}

}  // namespace

void RebuildWindowChain() {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!application) return;
    KvelUICommander& windows = application->GetWindowSubChainCommander();
    KvelUICommander::BeginBatch();
    EmptySubChain(windows);
    KvelUIWindow* floating = FindFrontFloatingWindow(0);
    KvelUIWindow* active = application->GetActiveWindow();
    // An unlisted active window counts as none, so the front floating window can take its place
    // below.
    if (active && IndexOfWindow(active) < 0) active = nullptr;
    if (active) {
        // A palette brings the front floating window along. The two classes exclude each other, so
        // the same window is never added twice.
        if (active->IsPalette() && floating && floating->CanJoinWindowChain()) {
            windows.AddToSubChain(floating);
            MakeDocumentCurrent(floating);
        }
        if (active->CanJoinWindowChain()) {
            windows.AddToSubChain(active);
            // Comes after the floating window's call, so the active window's document replaces
            // that one's; without a document of its own, the floating window's stays current.
            MakeDocumentCurrent(active);
        }
    } else if (floating && application->IsInEventLoop() && floating->CanJoinWindowChain()) {
        windows.AddToSubChain(floating);
        MakeDocumentCurrent(floating);
    }
    KvelUICommander::EndBatch(&windows);
}

void MakeDocumentCurrent(KvelUIWindow* window) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!application || !window) return;
    KvelUIDocument* document = window->GetDocument();
    // A window without a document leaves the current one in the chain.
    if (!document || !window->CanJoinWindowChain()) return;
    KvelUICommander& current = application->GetFirstSubChainCommander();
    KvelUICommander* anchor = current.GetSubChainAnchor();
    // Nothing to do when the document is already the sub-chain's only member: first after the
    // anchor and without a target.
    if (anchor && anchor->GetTarget() == document && !document->GetTarget()) return;
    KvelUICommander::BeginBatch();
    EmptySubChain(current);
    current.AddToSubChain(document);
    KvelUICommander::EndBatch(&current);
}

void SetWindowAtScreenPointFinder(KvelUIWindowAtPoint finder) { gWindowAtPoint = finder; }

KvelUIWindow* WindowAtScreenPoint(const KvelUIPoint& point) {
    KvelUIWindow* window = gWindowAtPoint ? gWindowAtPoint(point) : nullptr;
    // Whatever the finder returns must be listed; null has index -1 and so stays null.
    return IndexOfWindow(window) >= 0 ? window : nullptr;
}

}  // namespace KvelUI
