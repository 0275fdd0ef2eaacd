#pragma once
// The one application object of the UI framework: start-up and shut-down,
// the queue of posted events that carries work onto the UI thread, the
// keyboard's routing into the command chain, and the root commander of
// every chain. The platform part (the message loop) is its imp.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "KvelUICommander.h"
#include "KvelUIEvent.h"
#include "Listener.h"
#include "LogFile.h"
#include "Mutex.h"
#include "Preferences.h"

namespace KvelUI {

class KvelUIApplication;
class KvelUIDocument;
class KvelUIPane;
class KvelUIWindow;
struct KvelUIPointerRecord;

class KvelUIApplicationImp {
public:
    explicit KvelUIApplicationImp(KvelUIApplication* owner) : fOwner(owner) {}
    virtual ~KvelUIApplicationImp();
    KvelUIApplicationImp(const KvelUIApplicationImp&) = delete;
    KvelUIApplicationImp& operator=(const KvelUIApplicationImp&) = delete;

    virtual void SetFrameWindow(KvelUIWindow* window) = 0;
    virtual void SetTitle(const KvelSys::Core::uni16string& title) = 0;
    virtual void Initialize() = 0;
    // Hands the command line's files to the application as one 'opnf',
    // then runs the platform's loop until Quit.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    virtual void Finalize() = 0;
    // Arranges that RunPostedEvent(event) is called on the UI thread; any
    // thread may call it.
    virtual void PostEvent(KvelUIPostEvent* event) = 0;
    virtual void RequestAttention(bool on) = 0;
    // A platform hook with three arguments that the portable code never
    // calls; the Win32 part has nothing to do for it.
    virtual void PlatformHook(uint32_t selector, intptr_t first, intptr_t second) {}
    virtual void TextEntryBegan() {}
    virtual void TextEntryEnded() {}

    KvelUIApplication* GetOwner() const { return fOwner; }

private:
    KvelUIApplication* fOwner;
};

class KvelUIApplication : public KvelSys::Listener, public KvelUICommander {
public:
    KvelUIApplication();
    ~KvelUIApplication() override;

    static KvelUIApplication* GetApplication();

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override {
        return true;
    }

    virtual bool OpenFiles(const std::vector<KvelSys::FileSpec>& files) { return false; }
    virtual void OnStartup() {}
    virtual void OnShutdown() {}
    virtual bool CanQuit() { return true; }
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual KvelUIDocument* NewDocument() { return nullptr; }

    bool Initialize();
    bool Run();
    bool Finalize();
    bool Quit();
    bool IsRunning() const { return fState == 1; }
    bool IsInEventLoop() const { return fInEventLoop; }
    // Once the event loop of Run has ended (and until Run starts again).
    bool HasLoopEnded() const { return fLoopEnded; }
    bool IsActive() const { return fActive; }
    // 0 constructed, 1 running, 2 finished.
    int32_t GetState() const { return fState; }

    // Any thread. Takes the event (may be null: the action then gets the
    // post event itself) and a copy of the action, which runs once on the
    // UI thread.
    void PostEvent(KvelUIEvent* event, const KvelUIEventAction& action);
    // The platform's call on the UI thread: false when the event is not (or
    // no longer) listed.
    bool RunPostedEvent(KvelUIPostEvent* postEvent);
    void DispatchNow(KvelUIEvent* event, const KvelUIEventAction& action);
    // How many posted events wait.
    size_t GetPostedEventCount() const;

    KvelUIWindow* GetActiveWindow() const { return fActiveWindow; }
    KvelUIPane* GetFocusPane() const { return fFocusPane; }
    KvelUIApplicationImp* GetImp() const { return fImp; }
    KvelUICommander& GetFirstSubChainCommander() { return fFirstSubChain; }
    KvelUICommander& GetWindowSubChainCommander() { return fWindowSubChain; }
    bool IsTextEntry() const { return fTextEntry; }
    int32_t GetDefaultCursor() const { return fDefaultCursor; }
    // The cursor manager shows the default cursor (nothing for 0 or an id
    // without cursor).
    void RestoreDefaultCursor();

    void SetTitle(const KvelSys::Core::uni16string& title);

    bool KeyDown(const KvelUIKeyRecord& key);
    bool KeyUp(const KvelUIKeyRecord& key);
    bool FilterTextInput(const KvelUITextRecord& text);
    void UpdateTextEntryState();
    bool NotifyModifiersChanged(uint32_t state);
    // Pointer tracking in screen space: entering and leaving panes and
    // windows (mode 0 for moves, 1 for drags). Both answer false.
    bool PointerMoved(const KvelUIPointerRecord& record);
    bool PointerDragged(const KvelUIPointerRecord& record);
    // The pane and the window the pointer was last seen over.
    static KvelUIPane* GetPaneUnderPointer();
    static KvelUIWindow* GetWindowUnderPointer();
    // A pane or window going away is forgotten as the one under the pointer.
    static void ForgetPointerPane(const KvelUIPane* pane);
    static void ForgetPointerWindow(const KvelUIWindow* window);
    // A pane that went away while it held the focus is no longer the focus
    // pane; nothing is told, the pane is gone.
    void ForgetFocusPane(const KvelUIPane* pane) {
        if (fFocusPane == pane) fFocusPane = nullptr;
    }
    // The process-wide modifier state, with the space flag.
    static uint32_t GetModifierState();
    static bool IsModifierKey(uint32_t keyCode) { return keyCode >= 16 && keyCode <= 18; }

    void ProcessEvent(KvelUIEvent& event) override;
    void HandleEvent(KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUIMenuItem& item) override;
    void ModalStateBegan() override;
    void ModalStateEnded() override;

    // Rounds of shut-down: what was posted when shut-down began, then what
    // that posted, and so on this many times; what is left then is dropped
    // (and logged), so that an event that posts itself again cannot hold
    // the program up for ever.
    static constexpr int32_t kShutdownRounds = 8;

private:
    void InitializePlatform();
    void RunRemainingPostedEvents();
    void TrackPointer(const KvelUIPointerRecord& record, int32_t mode);

    int32_t fState = 0;
    bool fInitialised = false;
    bool fFinaliseAfterRun = false;
    std::atomic<bool> fInEventLoop{false};
    std::atomic<bool> fLoopEnded{false};
    bool fActive = false;
    KvelUISubChainCommander fFirstSubChain;
    KvelUISubChainCommander fWindowSubChain;
    int32_t fDefaultCursor = 1;
    bool fTextEntry = false;
    // Posting order, with each event's place for a lookup in constant time.
    mutable KvelSys::Mutex fPostedGuard;
    std::list<KvelUIPostEvent*> fPosted;
    std::unordered_map<KvelUIPostEvent*, std::list<KvelUIPostEvent*>::iterator> fPostedPlaces;
    KvelUIWindow* fActiveWindow = nullptr;
    KvelUIPane* fFocusPane = nullptr;
    KvelUIApplicationImp* fImp = nullptr;
};

// An event for one window: through the whole chain when the window is the
// active or the front floating one, else to its focus pane and that pane's
// containers, the window and the application, until one handles it.
void DispatchEventToWindow(KvelUIEvent& event, KvelUIWindow* window);
// A menu item's status for one window, in the same order (the whole chain
// for the active or the front document window); whether one answered.
bool UpdateMenuItemForWindow(KvelUIMenuItem& item, KvelUIWindow* window);

// Runs the function once on the UI thread (through a posted 'ExUI'). An
// empty function raises std::bad_function_call when it would run. Without
// an application nothing can run it: it is dropped and logged.
void ExecuteInUI(const std::function<void()>& function);

// The group "KvelUIPreferences" of the user preferences, where windows keep
// their frames (made when missing); empty without user preferences.
KvelSys::PreferencesGroupRef GetUIPreferences();

// Whether the caller runs on the program's main thread, the UI thread
// (recorded while the program starts).
bool IsMainThread();

// The assertion listener of the UI: on the UI thread it asks the user; a
// worker's question waits for the UI thread's answer. Without an
// application, once the event loop has ended, or with OV_ASSERT_PRINT set
// in the environment, it prints the assertion and answers true.
class KvelUIAssertListener : public KvelSys::AssertListener {
public:
    // True when the user wants to debug; *ignore set asks that this
    // assertion be ignored from now on.
    bool OnAssert(const char* condition, const char* message, int32_t line, const char* file, bool* ignore);
    // The base library's entry: OnAssert, the extra text unused.
    bool AssertionFailed(const char* condition, const char* message, int32_t line, const char* file,
                         const char* extra, bool* ignore = nullptr) override;
};

// The assert dialog of the platform: answers 0 for Yes, 1 for No and 2 for
// Cancel. The portable code prints instead while there is none.
using KvelUIAssertDialog = std::function<int32_t(const KvelSys::Core::uni16string& caption,
                                                 const KvelSys::Core::uni16string& text)>;
void SetAssertDialog(KvelUIAssertDialog dialog);

// The text of the assert dialog.
KvelSys::Core::uni16string AssertDialogText(const char* condition, const char* message, int32_t line,
                                            const char* file);

}  // namespace KvelUI
