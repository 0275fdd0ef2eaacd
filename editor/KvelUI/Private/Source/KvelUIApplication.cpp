/*
 * Takes an application from start-up through its event loop to shut-down and routes input, focus,
 * window activation and commands while it runs. Worker threads reach the UI thread by posting:
 * PostEvent lists the event under a lock, and RunPostedEvent claims it from that list before
 * running it, so a listed event runs at most once. Pointer, key and modifier handling share
 * file-level state without a lock and so belong to the UI thread. Events still listed after the
 * loop are run in a few rounds, and the destructor deletes the rest. Failed assertions on workers
 * use the same posting and block until answered or dropped.
 */
#include "KvelUIApplication.h"

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include "KvelUICursor.h"
#include "KvelUIDesktop.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIDocument.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPane.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"
#include "Uni16Conversions.h"

namespace KvelUI {

namespace {

// Atomic because workers read it through GetApplication when they post or assert, while the UI
// thread sets and clears it.
std::atomic<KvelUIApplication*> gApplication{nullptr};

// Static initialisation runs on the thread that starts the program.
const std::thread::id gMainThread = std::this_thread::get_id();

// UI thread only.
uint32_t gModifierState = 0;
// Not owned. It is the start of the walk in NotifyModifiersChanged, so a pane that goes away must
// be taken out through ForgetPointerPane first.
KvelUIPane* gPointerPane = nullptr;
KvelUIWindow* gPointerWindow = nullptr;

// A local static is built on first use, so the guard is ready even when another file's static
// initialisation sets or reads the dialog.
std::mutex& AssertDialogGuard() {
    static std::mutex guard;
    return guard;
}

// Use the returned reference only while AssertDialogGuard is held.
KvelUIAssertDialog& AssertDialogFunction() {
    static KvelUIAssertDialog dialog;
    return dialog;
}

// Returns a copy so that the dialog runs with the guard released. A dialog may stay up for long,
// and a SetAssertDialog called meanwhile would otherwise block, or deadlock if it came from the
// dialog itself.
KvelUIAssertDialog CurrentAssertDialog() {
    std::lock_guard<std::mutex> lock(AssertDialogGuard());
    return AssertDialogFunction();
}

const uint32_t kKeyDown = FourCharCode("keyd");
const uint32_t kKeyUp = FourCharCode("keyu");
const uint32_t kSpaceBar = 32;

class ExecuteInUIEvent : public KvelUIEvent {
public:
    ExecuteInUIEvent() : KvelUIEvent(FourCharCode("ExUI")) {}
};

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == gMainThread; }

KvelUIApplicationImp::~KvelUIApplicationImp() = default;

// Without a factory fImp stays null, which is why its uses in this class test it first. The newest
// application becomes the current one.
KvelUIApplication::KvelUIApplication() {
    if (KvelUIImpFactory* factory = GetImpFactory()) fImp = factory->CreateApplicationImp(this);
    gApplication = this;
}

KvelUIApplication::~KvelUIApplication() {
    // A failed compare_exchange_strong overwrites its expected value, so it gets a local copy of
    // this. The global is cleared only if it still names this application; a newer one stays
    // current.
    KvelUIApplication* self = this;
    gApplication.compare_exchange_strong(self, nullptr);
    delete fImp;
    fImp = nullptr;
    // Events still listed are not run; deleting them tells whoever waits
    // for them.
    std::list<KvelUIPostEvent*> left;
    {
        // The list is emptied under the lock but the events are deleted after it, because deleting
        // one destroys its action and whatever that captured, and such destructors may run code
        // that posts or counts events.
        std::lock_guard<KvelSys::Mutex> lock(fPostedGuard);
        left.swap(fPosted);
        fPostedPlaces.clear();
    }
    for (KvelUIPostEvent* event : left) delete event;
}

KvelUIApplication* KvelUIApplication::GetApplication() { return gApplication; }

// Runs once per initialised period: Initialize and Run both test fInitialised before calling it,
// and Finalize resets the flag so that a later start sets the platform up again.
void KvelUIApplication::InitializePlatform() {
    if (fImp) fImp->Initialize();
    KvelUICursorManager::Instance().SetUpCursors(nullptr);
    RegisterCustomMimeType(kMimeTypePointer);
    fInitialised = true;
}

bool KvelUIApplication::Initialize() {
    if (!fInitialised) InitializePlatform();
    return true;
}

// Blocks until the platform's loop returns. Finalize is called at the end only when Run did the
// initialising itself; a caller that called Initialize first must also call Finalize.
bool KvelUIApplication::Run() {
    fFinaliseAfterRun = false;
    if (!fInitialised) {
        InitializePlatform();
        fFinaliseAfterRun = true;
    }
    AppendToChain(&fFirstSubChain);
    AppendToChain(&fWindowSubChain);
    OnStartup();
    fState = 1;
    // The desktop answers in the chain only while the loop runs.
    KvelUIDesktop* desktop = AcquireDesktop();
    AddToSubChain(desktop);
    fLoopEnded = false;
    fInEventLoop = true;
    if (fImp) fImp->Run();
    fInEventLoop = false;
    // Set before the remaining events run, so that from here on OnAssert prints instead of posting
    // a question to a loop that no longer turns.
    fLoopEnded = true;
    desktop->RemoveFromChain();
    ReleaseDesktop();
    RunRemainingPostedEvents();
    fState = 2;
    OnShutdown();
    fWindowSubChain.RemoveFromChain();
    fFirstSubChain.RemoveFromChain();
    if (fFinaliseAfterRun) Finalize();
    return true;
}

// Works in rounds because an action may post again. If event A posts B, A runs in round one and B
// in round two. The bound keeps an action that reposts itself from holding up shut-down for ever;
// what is left then is reported and later deleted by the destructor.
void KvelUIApplication::RunRemainingPostedEvents() {
    for (int32_t round = 0; round < kShutdownRounds; ++round) {
        std::vector<KvelUIPostEvent*> listed;
        {
            std::lock_guard<KvelSys::Mutex> lock(fPostedGuard);
            // Copies the pointers without claiming them. If an earlier action in the round causes
            // a later event to be run, RunPostedEvent no longer finds that one listed and returns
            // false without touching it.
            listed.assign(fPosted.begin(), fPosted.end());
        }
        if (listed.empty()) return;
        for (KvelUIPostEvent* event : listed) {
            try {
                // Exceptions stop here so that one failing action neither skips the events after
                // it nor the rest of the shut-down in Run.
                RunPostedEvent(event);
            } catch (const std::exception& error) {
                std::clog << "KvelUI: a posted event failed at shut-down: " << error.what() << std::endl;
            } catch (...) {
                std::clog << "KvelUI: a posted event failed at shut-down" << std::endl;
            }
        }
    }
    const size_t left = GetPostedEventCount();
    if (left != 0) {
        std::clog << "KvelUI: " << left << " posted events dropped at shut-down (still posting after "
                  << kShutdownRounds << " rounds)" << std::endl;
    }
}

// Does nothing when not initialised, so a second call is harmless. Windows still open are deleted
// here, after the platform's own Finalize.
bool KvelUIApplication::Finalize() {
    if (!fInitialised) return true;
    if (fImp) fImp->Finalize();
    // A window's destructor takes it off the list; the bound only guards
    // against one that would not.
    for (int32_t left = CountWindows(); left > 0 && CountWindows() > 0; --left) delete GetWindowAt(0);
    fInitialised = false;
    return true;
}

// False means that CanQuit refused. True means that the platform was asked to stop, not that the
// loop has already ended.
bool KvelUIApplication::Quit() {
    if (!CanQuit()) return false;
    if (fImp) fImp->Quit();
    return true;
}

void KvelUIApplication::SetTitle(const KvelSys::Core::uni16string& title) {
    if (fImp) fImp->SetTitle(title);
}

// May be called from worker threads. The event is listed before the platform hears of it, since
// the UI thread could run it at once and RunPostedEvent ignores an unlisted event. The stored list
// position lets that call erase the entry without searching the list.
void KvelUIApplication::PostEvent(KvelUIEvent* event, const KvelUIEventAction& action) {
    KvelUIPostEvent* post = new KvelUIPostEvent(event, action);
    {
        std::lock_guard<KvelSys::Mutex> lock(fPostedGuard);
        fPosted.push_back(post);
        fPostedPlaces[post] = std::prev(fPosted.end());
    }
    if (fImp) fImp->PostEvent(post);
}

// The pointer is used as a lookup key and not dereferenced until found, so a late call for an
// event already run or dropped returns false. After the claim this function owns the event and
// frees it even when the action throws.
bool KvelUIApplication::RunPostedEvent(KvelUIPostEvent* postEvent) {
    std::unique_ptr<KvelUIPostEvent> owned;
    KvelUIEventAction action;
    {
        std::lock_guard<KvelSys::Mutex> lock(fPostedGuard);
        auto found = fPostedPlaces.find(postEvent);
        if (found == fPostedPlaces.end()) return false;
        fPosted.erase(found->second);
        fPostedPlaces.erase(found);
        owned.reset(postEvent);
        // The action is copied and then called outside the lock, so it may post further events or
        // take long without holding up other threads.
        action = postEvent->GetAction();
    }
    KvelUIEvent* payload = owned->GetPayload();
    // An event posted without a payload hands the action the post event itself, so the action gets
    // a valid reference either way.
    action(payload ? *payload : *owned);
    return true;
}

// Runs the action at once on the calling thread and takes ownership of the event. A null event is
// replaced by a temporary one with code 'pste', valid only during the call.
void KvelUIApplication::DispatchNow(KvelUIEvent* event, const KvelUIEventAction& action) {
    std::unique_ptr<KvelUIEvent> owned(event);
    if (owned) {
        action(*owned);
    } else {
        KvelUIEvent empty(FourCharCode("pste"));
        action(empty);
    }
}

size_t KvelUIApplication::GetPostedEventCount() const {
    std::lock_guard<KvelSys::Mutex> lock(fPostedGuard);
    return fPosted.size();
}

uint32_t KvelUIApplication::GetModifierState() { return gModifierState; }

bool KvelUIApplication::NotifyModifiersChanged(uint32_t state) {
    // The space bit comes from the stored state and not from the caller's value. With space held,
    // a call with state 0 still leaves kModifierSpace set. Callers that change the space bit must
    // therefore do so in gModifierState before calling.
    gModifierState = (state & ~kModifierSpace) | (gModifierState & kModifierSpace);
    // Offers the change to the pane under the pointer and then to its parents until one returns
    // true. The parent is read after a false answer, so a pane that deletes itself in the call
    // must return true.
    for (KvelUIPane* pane = gPointerPane; pane; pane = pane->GetParent())
        if (pane->ModifiersChanged(gModifierState)) return true;
    return false;
}

void KvelUIApplication::RestoreDefaultCursor() {
    if (fDefaultCursor != 0) KvelUICursorManager::Instance().SetCursor(fDefaultCursor);
}

bool KvelUIApplication::PointerMoved(const KvelUIPointerRecord& record) {
    TrackPointer(record, 0);
    return false;
}

bool KvelUIApplication::PointerDragged(const KvelUIPointerRecord& record) {
    TrackPointer(record, 1);
    return false;
}

// Finds the window and pane under the pointer, compares them with the stored ones and sends exits
// before entries. Mode is 1 while dragging and 0 for a plain move. Moving from pane A to pane B in
// one window gives A an exit and B an entry, and the window hears nothing.
void KvelUIApplication::TrackPointer(const KvelUIPointerRecord& record, int32_t mode) {
    const bool dragging = mode == 1;
    const KvelUIPoint point{static_cast<int32_t>(record.v), static_cast<int32_t>(record.h)};
    KvelUIWindow* window = WindowAtScreenPoint(point);
    if (!window) {
        // Cleared before the calls, so that a handler that deletes the
        // pane or the window leaves nothing dangling here.
        KvelUIPane* pane = gPointerPane;
        KvelUIWindow* left = gPointerWindow;
        gPointerPane = nullptr;
        gPointerWindow = nullptr;
        if (pane) pane->NotifyMouseExited(dragging, record.modifiers);
        if (left) left->PointerLeft(mode, static_cast<uint32_t>(record.modifiers));
        // A drag that leaves all windows keeps its cursor; a plain move gets the default one back.
        if (mode == 0) RestoreDefaultCursor();
        return;
    }
    KvelUIPaneWindowPane* content = window->GetContentPane();
    KvelUIPane* pane = content ? content->HitTest(window->ScreenToLocal(point)) : nullptr;
    KvelUIPane* oldPane = gPointerPane;
    KvelUIWindow* oldWindow = gPointerWindow;
    // Both are stored before any handler runs, so a handler that asks for the pane or window under
    // the pointer sees the new one.
    gPointerPane = pane;
    gPointerWindow = window;
    if (pane != oldPane) {
        if (oldPane) oldPane->NotifyMouseExited(dragging, record.modifiers);
        // The exit handler may have deleted the new pane, which then was forgotten, or moved the
        // pointer on; the second test skips the entry in both cases.
        if (pane && gPointerPane == pane) pane->NotifyMouseEntered(dragging, record.modifiers);
    }
    if (window != oldWindow) {
        if (oldWindow) oldWindow->PointerLeft(mode, static_cast<uint32_t>(record.modifiers));
        if (gPointerWindow == window) window->PointerEntered(mode, static_cast<uint32_t>(record.modifiers));
    }
}

KvelUIPane* KvelUIApplication::GetPaneUnderPointer() { return gPointerPane; }

KvelUIWindow* KvelUIApplication::GetWindowUnderPointer() { return gPointerWindow; }

// Compares addresses without using the pane, so it may be called from a destructor. A pane other
// than the stored one changes nothing.
void KvelUIApplication::ForgetPointerPane(const KvelUIPane* pane) {
    if (gPointerPane == pane) gPointerPane = nullptr;
}

void KvelUIApplication::ForgetPointerWindow(const KvelUIWindow* window) {
    if (gPointerWindow == window) gPointerWindow = nullptr;
}

void KvelUIApplication::ProcessEvent(KvelUIEvent& event) {
    const uint32_t code = event.GetCode();
    if (code == kKeyDown || code == kKeyUp) {
        if (const auto* key = dynamic_cast<const KvelUIKeyboardEvent*>(&event)) {
            if (key->GetKeyCode() == kSpaceBar) {
                // Space counts as a modifier only outside text entry, where it types a character.
                // Testing the bit makes repeated key-downs of a held space notify once.
                if (code == kKeyDown && !fTextEntry && !(gModifierState & kModifierSpace)) {
                    gModifierState |= kModifierSpace;
                    NotifyModifiersChanged(key->GetModifiers());
                } else if (code == kKeyUp && (gModifierState & kModifierSpace)) {
                    // Not tied to fTextEntry, so a space pressed before text entry began is still
                    // released. The bit is cleared before the call because NotifyModifiersChanged
                    // keeps whatever the stored state holds.
                    gModifierState &= ~kModifierSpace;
                    NotifyModifiersChanged(key->GetModifiers());
                }
            }
        }
    }
    KvelUICommander::ProcessEvent(event);
}

// During text entry the key is not walked and false is returned. Otherwise the space bit is
// updated first, so panes asked in the walk already see it as held.
bool KvelUIApplication::KeyDown(const KvelUIKeyRecord& key) {
    if (fTextEntry) return false;
    if (key.keyCode == kSpaceBar && !(gModifierState & kModifierSpace)) {
        gModifierState |= kModifierSpace;
        NotifyModifiersChanged(key.modifiers);
    }
    return KeyDownWalk(key);
}

bool KvelUIApplication::KeyUp(const KvelUIKeyRecord& key) {
    if (key.keyCode == kSpaceBar && (gModifierState & kModifierSpace)) {
        gModifierState &= ~kModifierSpace;
        NotifyModifiersChanged(key.modifiers);
    }
    return false;
}

bool KvelUIApplication::FilterTextInput(const KvelUITextRecord& text) {
    if (!fTextEntry) return true;
    return TextInputWalk(text);
}

// Call when the answer of AcceptsTextWalk may have changed. The platform is told on every call,
// even if the state stays the same, so TextEntryBegan may come twice in a row.
void KvelUIApplication::UpdateTextEntryState() {
    if (AcceptsTextWalk()) {
        fTextEntry = true;
        // A space still held would otherwise go on acting as a modifier while the user types, so
        // it is released as text entry begins.
        if (gModifierState & kModifierSpace) {
            gModifierState &= ~kModifierSpace;
            NotifyModifiersChanged(gModifierState);
        }
        if (fImp) fImp->TextEntryBegan();
    } else {
        fTextEntry = false;
        if (fImp) fImp->TextEntryEnded();
    }
}

void KvelUIApplication::HandleEvent(KvelUIEvent& event) {
    const uint32_t code = event.GetCode();
    if (code == FourCharCode("foin")) {
        auto* focus = dynamic_cast<KvelUIPointerEvent<KvelUIPane>*>(&event);
        fFocusPane = focus ? focus->GetPointer() : nullptr;
        if (fFocusPane) {
            // Kept in a local because the window's handler may move the focus and so change
            // fFocusPane before the pane gets its event.
            KvelUIPane* pane = fFocusPane;
            if (KvelUIWindow* window = pane->GetWindow()) window->HandleEvent(event);
            pane->HandleEvent(event);
        }
    } else if (code == FourCharCode("foou")) {
        // Cleared before the pane hears of its loss, so that its handler finds no focused pane
        // here.
        fFocusPane = nullptr;
        if (auto* focus = dynamic_cast<KvelUIPointerEvent<KvelUIPane>*>(&event)) {
            if (KvelUIPane* pane = focus->GetPointer()) pane->HandleEvent(event);
        }
    } else if (code == FourCharCode("opnf")) {
        if (auto* open = dynamic_cast<KvelUIOpenFilesEvent*>(&event)) {
            if (OpenFiles(open->GetFiles())) event.SetHandled();
        }
    } else if (code == FourCharCode("actw") || code == FourCharCode("dacw")) {
        auto* pointer = dynamic_cast<KvelUIPointerEvent<KvelUIWindow>*>(&event);
        KvelUIWindow* window = pointer ? pointer->GetPointer() : nullptr;
        // Deactivation clears the active window whichever window it names. For a change from A to
        // B, 'dacw' for A must therefore come before 'actw' for B; the other order would leave no
        // active window.
        fActiveWindow = code == FourCharCode("actw") ? window : nullptr;
        WindowActivationChanged(event);
        // WindowActivationChanged may lead to the window's deletion, so it is looked up among the
        // live windows before use.
        if (window && KvelUIWindow::IsLiveWindow(window)) window->HandleEvent(event);
    } else if (code == FourCharCode("acta")) {
        fActive = true;
        // Walks a copy because a handler may open or close windows; the live test skips those
        // closed on the way. Modally disabled windows get an 'actw' that carries no window.
        for (KvelUIWindow* window : CopyWindowList()) {
            if (!KvelUIWindow::IsLiveWindow(window) || !window->IsModallyDisabled()) continue;
            KvelUIPointerEvent<KvelUIWindow> activated(FourCharCode("actw"), nullptr);
            window->HandleEvent(activated);
        }
        OnActivated();
    } else if (code == FourCharCode("daca")) {
        // Called while fActive is still true, whereas OnActivated runs after it was set; both
        // therefore see an active application.
        OnDeactivated();
        fActive = false;
    } else {
        KvelUICommander::HandleEvent(event);
    }
}

// 'newd' counts as handled even when no document or window results, and 'quit' even when CanQuit
// refuses. Outside the event loop 'quit' is left unhandled, as there is no loop to stop.
bool KvelUIApplication::HandleCommand(uint32_t command) {
    if (command == FourCharCode("newd")) {
        if (KvelUIDocument* document = NewDocument()) {
            if (KvelUIWindow* window = document->MakeWindow()) window->Show();
        }
        return true;
    }
    if (command == FourCharCode("quit")) {
        if (!fInEventLoop) return false;
        Quit();
        return true;
    }
    return false;
}

bool KvelUIApplication::UpdateCommandStatus(KvelUIMenuItem& item) {
    const uint32_t command = item.GetCommand();
    if (command == FourCharCode("abou") || command == FourCharCode("newd") || command == FourCharCode("quit")) {
        item.Enable();
        return true;
    }
    return false;
}

// Adds one to the modal count of each window that exists now, so nested modal states add up and a
// window is free again only when its count is back to 0.
void KvelUIApplication::ModalStateBegan() {
    for (KvelUIWindow* window : CopyWindowList()) window->IncrementModalCount();
}

void KvelUIApplication::ModalStateEnded() {
    ClearDisabled();
    // A window opened during the modal state was not counted. If A and B stood at 1 and C was
    // opened later at 0, the end brings A and B to 0 and leaves C there instead of taking it to
    // -1.
    for (KvelUIWindow* window : CopyWindowList())
        if (window->GetModalCount() != 0) window->DecrementModalCount();
}

// The active window and the front floating window go through the application's own chain. For
// another window the path is walked by hand: focus pane and its parents, document, window,
// application, stopping once the event is handled.
void DispatchEventToWindow(KvelUIEvent& event, KvelUIWindow* window) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (application && window &&
        (window == application->GetActiveWindow() || window == FindFrontFloatingWindow(0))) {
        application->ProcessEvent(event);
        return;
    }
    if (window) {
        // The parent is taken first: a pane may delete itself on its event.
        for (KvelUIPane* pane = window->GetFocusPane(); pane && !event.IsHandled();) {
            KvelUIPane* parent = pane->GetParent();
            pane->HandleEvent(event);
            pane = parent;
        }
        KvelUIDocument* document = window->GetDocument();
        if (!event.IsHandled() && document) document->HandleEvent(event);
        if (!event.IsHandled()) window->HandleEvent(event);
    }
    if (!event.IsHandled() && application) application->HandleEvent(event);
}

// Asks in the same order as DispatchEventToWindow, so an item is generally enabled by whoever
// would get its command. Here the front document window, not the front floating one, shares the
// application's walk with the active window.
bool UpdateMenuItemForWindow(KvelUIMenuItem& item, KvelUIWindow* window) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (application && window &&
        (window == application->GetActiveWindow() || window == FindFrontDocumentWindow(0)))
        return application->StatusWalk(item);
    if (window) {
        for (KvelUIPane* pane = window->GetFocusPane(); pane; pane = pane->GetParent())
            if (pane->UpdateCommandStatus(item)) return true;
        KvelUIDocument* document = window->GetDocument();
        if (document && document->UpdateCommandStatus(item)) return true;
        if (window->UpdateCommandStatus(item)) return true;
    }
    return application && application->UpdateCommandStatus(item);
}

// Returns at once; the function runs later from the posted event, even when called on the UI
// thread. It is captured by copy, so what it refers to must live until then. Without an
// application the work is logged and dropped.
void ExecuteInUI(const std::function<void()>& function) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!application) {
        std::clog << "KvelUI: work for the UI thread dropped: there is no application" << std::endl;
        return;
    }
    application->PostEvent(new ExecuteInUIEvent, [function](KvelUIEvent& event) {
        if (event.GetCode() == FourCharCode("ExUI")) function();
    });
}

// Gives an empty reference when there are no user preferences, so callers must test the result.
KvelSys::PreferencesGroupRef GetUIPreferences() {
    KvelSys::PreferencesGroupRef user = KvelSys::GetUserPreferences();
    if (!user) return KvelSys::PreferencesGroupRef();
    return user->GetOrCreateGroup("KvelUIPreferences");
}

// An empty function switches the dialog off: OnAssert then prints. A question already being asked
// keeps the copy it took.
void SetAssertDialog(KvelUIAssertDialog dialog) {
    std::lock_guard<std::mutex> lock(AssertDialogGuard());
    AssertDialogFunction() = std::move(dialog);
}

KvelSys::Core::uni16string AssertDialogText(const char* condition, const char* message, int32_t line,
                                            const char* file) {
    const std::string text = std::string("ASSERT: ") + condition + "\n\n" + message + "\nIn file " + file +
                             " at line " + std::to_string(line) + "\n\nDo you want to debug this?";
    return AnsiStringToUni16(text);
}

namespace {

bool PrintAssertion(const char* condition, const char* message, int32_t line, const char* file) {
    std::cout << "**** ASSERT : " << condition << " (\"" << file << "\" at line " << line << ")\n\t" << message
              << std::endl;
    return true;
}

// Answer 0 returns true, the same as a printed assertion. Answer 2 returns false and sets ignore;
// other answers return false and leave ignore as it was, so the caller must initialise it.
bool AskAssertion(const KvelUIAssertDialog& dialog, const std::string& condition, const std::string& message,
                  int32_t line, const std::string& file, bool* ignore) {
    const int32_t answer = dialog(AnsiStringToUni16("Assert Failed"),
                                  AssertDialogText(condition.c_str(), message.c_str(), line, file.c_str()));
    if (answer == 0) return true;
    if (answer == 2 && ignore) *ignore = true;
    return false;
}

// What a worker waits for: the UI thread's answer, or word that the posted
// question was dropped unasked.
struct AssertAnswer {
    std::mutex guard;
    std::condition_variable answered;
    bool done = false;
    bool dropped = false;
    bool result = true;
    bool ignore = false;

    // The first call wins. After a normal answer the ticket's destructor calls again with
    // wasDropped true, and the done test keeps that from replacing the answer.
    void Give(bool value, bool ignoreFlag, bool wasDropped) {
        std::lock_guard<std::mutex> lock(guard);
        if (done) return;
        result = value;
        ignore = ignoreFlag;
        dropped = wasDropped;
        done = true;
        answered.notify_all();
    }
};

// Held by the posted action alone: when its last copy goes without having
// asked (the event was dropped), the worker is let go.
struct AssertTicket {
    explicit AssertTicket(std::shared_ptr<AssertAnswer> answer) : fAnswer(std::move(answer)) {}
    ~AssertTicket() { fAnswer->Give(true, false, true); }
    std::shared_ptr<AssertAnswer> fAnswer;
};

}  // namespace

// Prints when there is no application, no dialog or no loop left to ask in, or when
// OV_ASSERT_PRINT is set to a non-empty value. Otherwise the UI thread asks directly, and a worker
// posts the question and sleeps until the answer.
bool KvelUIAssertListener::OnAssert(const char* condition, const char* message, int32_t line, const char* file,
                                    bool* ignore) {
    condition = condition ? condition : "";
    message = message ? message : "";
    file = file ? file : "";
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    const KvelUIAssertDialog dialog = CurrentAssertDialog();
    const char* printOnly = std::getenv("OV_ASSERT_PRINT");
    if (!application || application->HasLoopEnded() || !dialog || (printOnly && *printOnly)) {
        return PrintAssertion(condition, message, line, file);
    }
    // The UI thread must not post and wait: it would block the very thread that has to run the
    // question.
    if (IsMainThread()) return AskAssertion(dialog, condition, message, line, file, ignore);

    // One asserting thread at a time.
    static KvelSys::Mutex* serial = new KvelSys::Mutex;
    // Held through the wait, so a second asserting worker posts its question only after the first
    // is answered. The mutex is never deleted and so stays usable while statics are destroyed at
    // exit.
    std::lock_guard<KvelSys::Mutex> lock(*serial);
    auto answer = std::make_shared<AssertAnswer>();
    auto ticket = std::make_shared<AssertTicket>(answer);
    const std::string conditionText = condition;
    const std::string messageText = message;
    const std::string fileText = file;
    application->PostEvent(new KvelUIEvent(FourCharCode("asrt")),
                           [answer, ticket, dialog, conditionText, messageText, line, fileText](KvelUIEvent&) {
                               bool ignoreFlag = false;
                               const bool result =
                                   AskAssertion(dialog, conditionText, messageText, line, fileText, &ignoreFlag);
                               answer->Give(result, ignoreFlag, false);
                           });
    // Gives up the worker's own share of the ticket. If it were kept, dropping the event could not
    // destroy the ticket, and the worker would wait for ever.
    ticket.reset();
    std::unique_lock<std::mutex> wait(answer->guard);
    // Testing done covers an answer given before the wait starts, as well as spurious wake-ups.
    answer->answered.wait(wait, [&answer] { return answer->done; });
    if (answer->dropped) {
        wait.unlock();
        return PrintAssertion(condition, message, line, file);
    }
    if (answer->ignore && ignore) *ignore = true;
    return answer->result;
}

// Forwards to OnAssert; extra is neither printed nor shown.
bool KvelUIAssertListener::AssertionFailed(const char* condition, const char* message, int32_t line,
                                           const char* file, const char* extra, bool* ignore) {
    return OnAssert(condition, message, line, file, ignore);
}

}  // namespace KvelUI
