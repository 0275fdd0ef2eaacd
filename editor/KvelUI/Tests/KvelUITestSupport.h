#pragma once
// A platform part for the application without a window system: posted
// events wait in a queue that Run works through on the calling thread
// until Quit; and a factory that makes it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "KvelUIApplication.h"
#include "KvelUIImpFactory.h"

namespace kveluitest {

class QueueApplicationImp : public KvelUI::KvelUIApplicationImp {
public:
    using KvelUIApplicationImp::KvelUIApplicationImp;

    void SetFrameWindow(KvelUI::KvelUIWindow*) override {}
    void SetTitle(const KvelSys::Core::uni16string& title) override { fTitle = title; }
    void Initialize() override { ++fInitializeCalls; }
    void Run() override;
    void Quit() override;
    void Finalize() override { ++fFinalizeCalls; }
    void PostEvent(KvelUI::KvelUIPostEvent* event) override;
    void RequestAttention(bool) override {}
    // Runs what is queued now on the calling thread; how many ran.
    int RunQueued();

    // Called once per loop turn before the next event, on the UI thread.
    std::function<void()> fEachTurn;
    KvelSys::Core::uni16string fTitle;
    int fInitializeCalls = 0;
    int fFinalizeCalls = 0;
    int fQuitCalls = 0;

private:
    std::mutex fGuard;
    std::condition_variable fWake;
    std::deque<KvelUI::KvelUIPostEvent*> fQueue;
    bool fQuit = false;
};

// The imp of the current application, made by the test factory.
QueueApplicationImp& ImpOf(KvelUI::KvelUIApplication& application);

// Installs the test factory as the platform's (once per process).
void InstallTestFactory();

// What the test factory's selector imps are made by; none while empty.
extern std::function<KvelUI::KvelUIPlatformListSelectorImp*(KvelUI::KvelUIListSelection*)> gListSelectorImps;
// What the test factory's preferences-window imps are made by; none while
// empty.
extern std::function<KvelUI::KvelUIWindowImp*(KvelUI::KvelUIWindow*)> gPreferencesWindowImps;
extern std::function<KvelUI::KvelUIPlatformTreeSelectorImp*(KvelUI::KvelUITreeSelection*)> gTreeSelectorImps;
// What the test factory's drag and clipboard imps are made by; none while
// empty.
extern std::function<KvelUI::KvelUIDragSourceImp*(KvelUI::KvelUIPane*)> gDragSourceImps;
extern std::function<KvelUI::KvelUIDragManagerImp*()> gDragManagerImps;
extern std::function<KvelUI::KvelUIClipboardImp*()> gClipboardImps;

}  // namespace kveluitest
