/*
 * Lets the toolkit run in tests without a window system. InstallTestFactory registers a maker, and
 * the factory it makes answers pane requests by method name and other requests with recording or
 * in-memory imps, or through the global hooks. The application imp is a small event loop:
 * PostEvent fills a queue under a mutex, and Run or RunQueued hands the events to the owner with
 * the mutex released.
 */
#include "KvelUITestSupport.h"

#include <cstring>

#include "KvelUIChoicesTestSupport.h"
#include "KvelUIControlsTestSupport.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIListHeaderTestSupport.h"
#include "KvelUIPictureButtonsTestSupport.h"
#include "KvelUIScrollTestSupport.h"
#include "KvelUIToolbarTestSupport.h"
#include "KvelUIValueControlsTestSupport.h"

namespace kveluitest {

// The factory reads these hooks at each request, so a test can set one after the factory is
// installed. They are globals and keep their value for later tests in the process until emptied.
std::function<KvelUI::KvelUIPlatformListSelectorImp*(KvelUI::KvelUIListSelection*)> gListSelectorImps;
std::function<KvelUI::KvelUIWindowImp*(KvelUI::KvelUIWindow*)> gPreferencesWindowImps;
std::function<KvelUI::KvelUIPlatformTreeSelectorImp*(KvelUI::KvelUITreeSelection*)> gTreeSelectorImps;
std::function<KvelUI::KvelUIDragSourceImp*(KvelUI::KvelUIPane*)> gDragSourceImps;
std::function<KvelUI::KvelUIDragManagerImp*()> gDragManagerImps;
std::function<KvelUI::KvelUIClipboardImp*()> gClipboardImps;

namespace {

// The panes' own imps record what they are told; the other pane kinds have
// none here.
KvelUI::KvelUIPaneImp* MakeTestPaneImp(const char* operation, KvelUI::KvelUIPane* pane) {
    // `operation` is the spelled-out name of the factory method that was called, so renaming a
    // method means changing its string here too.
    if (std::strcmp(operation, "CreatePaneImp") == 0 || std::strcmp(operation, "CreateContainingImp") == 0 ||
        std::strcmp(operation, "CreateWindowPaneImp") == 0 || std::strcmp(operation, "CreateFileBrowserPaneImp") == 0)
        return new RecordingPaneImp(pane);
    if (std::strcmp(operation, "CreateScrollBarImp") == 0) return new RecordingScrollBarImp(pane);
    if (std::strcmp(operation, "CreateListHeaderImp") == 0) return new RecordingListHeaderImp(pane);
    // Each helper returns null for an operation it does not make, which passes the request on; the
    // last answer is returned as it is, null included.
    if (KvelUI::KvelUIPaneImp* imp = MakeMemoryPictureButtonImp(operation, pane)) return imp;
    if (KvelUI::KvelUIPaneImp* imp = MakeMemoryChoiceImp(operation, pane)) return imp;
    if (KvelUI::KvelUIPaneImp* imp = MakeMemoryValueControlImp(operation, pane)) return imp;
    return MakeMemoryControlImp(operation, pane);
}

class TestFactory : public KvelUI::KvelUIImpFactory {
public:
// #name turns the method's name into the string that MakeTestPaneImp compares.
#define OV_NO_PANE_IMP(name) \
    KvelUI::KvelUIPaneImp* name(KvelUI::KvelUIPane* pane) override { return MakeTestPaneImp(#name, pane); }
    OV_KVELUI_PANE_IMPS(OV_NO_PANE_IMP)
#undef OV_NO_PANE_IMP
    KvelUI::KvelUIToolbarImp* CreateToolbarImp(KvelUI::KvelUIToolbar* toolbar) override {
        return new MemoryToolbarImp(toolbar);
    }
    KvelUI::KvelUIWindowImp* CreateWindowImp(KvelUI::KvelUIWindow* window) override {
        return new RecordingWindowImp(window);
    }
    KvelUI::KvelUIWindowImp* CreatePreferencesWindowImp(KvelUI::KvelUIWindow* window) override {
        return gPreferencesWindowImps ? gPreferencesWindowImps(window) : nullptr;
    }
    KvelUI::KvelUIApplicationImp* CreateApplicationImp(KvelUI::KvelUIApplication* application) override {
        return new QueueApplicationImp(application);
    }
    KvelUI::KvelUIPlatformListSelectorImp* CreatePlatformListSelectorImp(
        KvelUI::KvelUIListSelection* selection) override {
        return gListSelectorImps ? gListSelectorImps(selection) : nullptr;
    }
    KvelUI::KvelUIPlatformTreeSelectorImp* CreatePlatformTreeSelectorImp(
        KvelUI::KvelUITreeSelection* selection) override {
        return gTreeSelectorImps ? gTreeSelectorImps(selection) : nullptr;
    }
    KvelUI::KvelUIDragSourceImp* CreateDragSourceImp(KvelUI::KvelUIPane* pane) override {
        return gDragSourceImps ? gDragSourceImps(pane) : nullptr;
    }
    KvelUI::KvelUIDragManagerImp* CreateDragManagerImp() override {
        return gDragManagerImps ? gDragManagerImps() : nullptr;
    }
    KvelUI::KvelUIClipboardImp* CreateClipboardImp() override { return gClipboardImps ? gClipboardImps() : nullptr; }
};

KvelUI::KvelUIImpFactory* MakeTestFactory() { return new TestFactory; }

}  // namespace

void QueueApplicationImp::Run() {
    for (;;) {
        // Called without the lock, so the hook may itself post an event or quit; with fGuard held
        // that would deadlock, as std::mutex is not recursive.
        if (fEachTurn) fEachTurn();
        KvelUI::KvelUIPostEvent* event = nullptr;
        {
            std::unique_lock<std::mutex> lock(fGuard);
            // The condition covers spurious wake-ups as well as a post or quit that came before
            // the wait began.
            fWake.wait(lock, [this] { return fQuit || !fQueue.empty(); });
            // Quit goes ahead of waiting events, which stay queued. Clearing the flag lets Run be
            // called again.
            if (fQuit) {
                fQuit = false;
                return;
            }
            event = fQueue.front();
            fQueue.pop_front();
        }
        GetOwner()->RunPostedEvent(event);
    }
}

void QueueApplicationImp::Quit() {
    ++fQuitCalls;
    std::lock_guard<std::mutex> lock(fGuard);
    // The flag outlasts the call: after a Quit made before Run, Run calls fEachTurn once and
    // returns.
    fQuit = true;
    fWake.notify_all();
}

int QueueApplicationImp::RunQueued() {
    std::deque<KvelUI::KvelUIPostEvent*> now;
    {
        std::lock_guard<std::mutex> lock(fGuard);
        // Takes the whole batch at once, so events posted while it runs wait for the next call. An
        // event that posts itself again therefore counts as 1 and does not loop forever.
        now.swap(fQueue);
    }
    for (KvelUI::KvelUIPostEvent* event : now) GetOwner()->RunPostedEvent(event);
    return static_cast<int>(now.size());
}

void QueueApplicationImp::PostEvent(KvelUI::KvelUIPostEvent* event) {
    std::lock_guard<std::mutex> lock(fGuard);
    fQueue.push_back(event);
    fWake.notify_all();
}

QueueApplicationImp& ImpOf(KvelUI::KvelUIApplication& application) {
    // The cast is unchecked and holds only for an application whose imp came from the test
    // factory.
    return *static_cast<QueueApplicationImp*>(application.GetImp());
}

void InstallTestFactory() { KvelUI::SetDefaultImpFactoryMaker(&MakeTestFactory); }

}  // namespace kveluitest
