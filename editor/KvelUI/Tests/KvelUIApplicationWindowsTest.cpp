// The application with windows: events and menu status for one window,
// focus and activation handed on, and pointer tracking over panes and
// windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUICursor.h"
#include "KvelUIMenu.h"
#include "KvelUIPane.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"

namespace {

using KvelUI::FourCharCode;
using KvelUI::KvelUIApplication;
using KvelUI::KvelUIEvent;
using KvelUI::KvelUIMenuItem;
using KvelUI::KvelUIPane;
using KvelUI::KvelUIWindow;
using KvelUI::MakeRect;

// Set to the fixture's own list in SetUp and back to null in TearDown. Panes, windows and the
// application all write to this one list, so the order of its lines is the order in which they
// were reached.
std::vector<std::string>* gLog = nullptr;

// Takes the highest byte first, so the shifts 24, 16, 8 and 0 turn 0x61637477 into "actw".
std::string CodeText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xff);
    return text;
}

// Drops the line when no test holds the log, so that an object may still call it outside SetUp and
// TearDown.
void Log(const std::string& line) {
    if (gLog) gLog->push_back(line);
}

// Serves both as an event code and as a menu command, so one set of classes can show the route of
// either.
const uint32_t kProbe = FourCharCode("prob");

// Logs what reaches it; takes the probe event and answers for the probe
// command when told to.
class LoggingPane : public KvelUIPane {
public:
    // The base gets a null imp because the recording imp needs the address of the pane.
    // FinishCreate comes after SetImp, once the pane has its imp.
    LoggingPane(KvelUIPane* parent, const std::string& name, const KvelUI::KvelUIRect& frame)
        : KvelUIPane(parent, frame, nullptr), fName(name) {
        SetImp(new kveluitest::RecordingPaneImp(this));
        FinishCreate();
    }
    // The probe stops here and does not reach the base class, so the log holds one line per pane
    // visited. Focus events are logged first and then handled by the base as usual.
    void HandleEvent(KvelUIEvent& event) override {
        if (event.GetCode() == kProbe) {
            Log(fName);
            if (fTakes) event.SetHandled();
            // Nothing of the pane may be touched after this, so the name and fTakes are read
            // before it and the return follows at once. The event belongs to the sender and
            // outlives the pane.
            if (fDeletesItself) delete this;
            return;
        }
        if (event.GetCode() == FourCharCode("foin") || event.GetCode() == FourCharCode("foou"))
            Log(fName + (event.GetCode() == FourCharCode("foin") ? " foin" : " foou"));
        KvelUIPane::HandleEvent(event);
    }
    // Refuses every command but the probe without asking the base, so an ordinary command such as
    // "quit" passes the panes by and is answered further up.
    bool UpdateCommandStatus(KvelUIMenuItem& item) override {
        if (item.GetCommand() != kProbe) return false;
        Log(fName);
        return fTakes;
    }
    bool ModifiersChanged(uint32_t modifiers) override {
        Log(fName + " modifiers " + std::to_string(modifiers));
        return fTakes;
    }
    void MouseEntered(bool dragging, int32_t) override { Log(fName + (dragging ? " drag-entered" : " entered")); }
    void MouseExited(bool dragging, int32_t) override { Log(fName + (dragging ? " drag-exited" : " exited")); }
    // One switch for the probe event, the probe command and the modifier notice; with true the
    // walk outward ends at this pane.
    bool fTakes = false;
    // Only for a pane made with new and held by no smart pointer, as MakeWindow makes them; the
    // test's own pointer to it dangles afterwards.
    bool fDeletesItself = false;

private:
    std::string fName;
};

class LoggingWindow : public KvelUIWindow {
public:
    // The rectangle is the content's place on the screen: top and left position it, and its width
    // and height size it. MakeRect(0, 300, 200, 500) gives a content of 200 by 200 that starts at
    // v 0, h 300.
    LoggingWindow(const std::string& name, const KvelUI::KvelUIRect& content, uint32_t flags = 0)
        : KvelUIWindow(flags, 0x74657374, nullptr), fName(name) {
        MoveTo({content.top, content.left});
        SetContentSize(KvelUI::RectWidth(content), KvelUI::RectHeight(content));
    }
    void HandleEvent(KvelUIEvent& event) override {
        const uint32_t code = event.GetCode();
        // The event is left unhandled and is not given to the base, so the sender carries on to
        // whoever comes after the window.
        if (code == kProbe) {
            Log(fName);
            return;
        }
        if (code == FourCharCode("actw") || code == FourCharCode("dacw") || code == FourCharCode("foin")) {
            // Casting the address gives null for another event type instead of throwing. "foin"
            // carries a pane, not a window, so the cast fails and no suffix is logged; " null"
            // therefore marks a window event whose window is missing.
            auto* pointer = dynamic_cast<KvelUI::KvelUIPointerEvent<KvelUIWindow>*>(&event);
            Log(fName + " " + CodeText(code) +
                (pointer && !pointer->GetPointer() ? " null" : ""));
        }
        KvelUIWindow::HandleEvent(event);
    }
    // Other commands go on to the base, while the probe is logged and refused so that the question
    // moves on to the application.
    bool UpdateCommandStatus(KvelUIMenuItem& item) override {
        if (item.GetCommand() != kProbe) return KvelUIWindow::UpdateCommandStatus(item);
        Log(fName);
        return false;
    }
    // The mode is logged as a number: the tracking test sees 0 after PointerMoved and 1 after
    // PointerDragged.
    void PointerEntered(int32_t mode, uint32_t) override { Log(fName + " pointer-entered " + std::to_string(mode)); }
    void PointerLeft(int32_t mode, uint32_t) override { Log(fName + " pointer-left " + std::to_string(mode)); }

private:
    std::string fName;
};

// Unlike the pane and the window, it logs the probe and still passes it to the base, so the
// application's own handling stays in force.
class LoggingApplication : public KvelUIApplication {
public:
    void HandleEvent(KvelUIEvent& event) override {
        if (event.GetCode() == kProbe) Log("application");
        KvelUIApplication::HandleEvent(event);
    }
    bool UpdateCommandStatus(KvelUIMenuItem& item) override {
        if (item.GetCommand() == kProbe) Log("application");
        return KvelUIApplication::UpdateCommandStatus(item);
    }
};

// Answers the window whose content holds the point, front first.
KvelUIWindow* WindowUnder(const KvelUI::KvelUIPoint& point) {
    // The front window has the highest index, hence the count downwards. The index is signed so
    // that the loop can end below zero, and with no windows it starts at -1 and the answer is
    // null. Bottom and right lie outside: v 200 misses a content that runs from 0 to 200.
    for (int32_t index = KvelUI::CountWindows() - 1; index >= 0; --index) {
        KvelUIWindow* window = KvelUI::GetWindowAt(index);
        const KvelUI::KvelUIRect content = window->GetContentRect();
        if (point.v >= content.top && point.v < content.bottom && point.h >= content.left && point.h < content.right)
            return window;
    }
    return nullptr;
}

class ApplicationWindowsTest : public testing::Test {
protected:
    // The test factory, the log and the window finder are in place before the application is made,
    // and the tests add their windows after that.
    void SetUp() override {
        kveluitest::InstallTestFactory();
        gLog = &fLog;
        KvelUI::SetWindowAtScreenPointFinder(&WindowUnder);
        fApplication = std::make_unique<LoggingApplication>();
    }
    // The windows go while the application still exists. The log is let go last, so that lines
    // written during destruction still find a live list, and it must be cleared because fLog dies
    // with the fixture.
    void TearDown() override {
        fWindows.clear();
        fApplication.reset();
        KvelUI::SetWindowAtScreenPointFinder(nullptr);
        gLog = nullptr;
    }

    // A window with an outer pane holding an inner one; the inner one has
    // the focus.
    struct Setup {
        LoggingWindow* window;
        LoggingPane* outer;
        LoggingPane* inner;
    };
    // Pane frames count from the content's corner, not the screen's. With the content at h 300,
    // the screen point v 20, h 320 is 20, 20 inside and falls in the inner pane, which runs from
    // 10 to 50.
    Setup MakeWindow(const std::string& name, const KvelUI::KvelUIRect& content) {
        auto* window = new LoggingWindow(name, content);
        auto* outer = new LoggingPane(window->GetContentPane(), name + ".outer", MakeRect(0, 0, 100, 100));
        auto* inner = new LoggingPane(outer, name + ".inner", MakeRect(10, 10, 50, 50));
        window->SetFocusPane(inner);
        window->Show();
        fWindows.emplace_back(window);
        return {window, outer, inner};
    }
    // Gives the event straight to the application. It does not set the active flag in the window's
    // record; a test that needs the flag sets it itself.
    void Activate(KvelUIApplication& application, KvelUIWindow* window) {
        KvelUI::KvelUIPointerEvent<KvelUIWindow> activated(FourCharCode("actw"), window);
        application.HandleEvent(activated);
    }

    std::vector<std::string> fLog;
    std::unique_ptr<LoggingApplication> fApplication;
    // Owns the windows. A test that lets the application delete them must release them here first,
    // or they would be deleted twice.
    std::vector<std::unique_ptr<KvelUIWindow>> fWindows;
};

TEST_F(ApplicationWindowsTest, AnEventForABackWindowGoesToItsPanesOutwardThenTheWindowThenTheApplication) {
    LoggingApplication& application = *fApplication;
    // The part of the chain that Run links in and that holds the windows.
    application.AppendToChain(&application.GetWindowSubChainCommander());
    Setup back = MakeWindow("back", MakeRect(0, 0, 200, 200));
    Setup front = MakeWindow("front", MakeRect(300, 300, 500, 500));
    // Activate sends just the event, so the recorded state is set by hand to agree with it.
    kveluitest::RecordOf(*front.window).fActive = true;
    Activate(application, front.window);
    // Activation logs lines of its own; they are dropped so that the comparison sees the probe
    // alone.
    fLog.clear();

    KvelUIEvent event(kProbe);
    KvelUI::DispatchEventToWindow(event, back.window);
    // The walk starts at the back window's focus pane, not at the active window's, and "front"
    // does not hear of it.
    EXPECT_EQ(fLog, (std::vector<std::string>{"back.inner", "back.outer", "back", "application"}));

    // Handled by the outer pane: nothing further up hears of it.
    fLog.clear();
    back.outer->fTakes = true;
    KvelUIEvent taken(kProbe);
    KvelUI::DispatchEventToWindow(taken, back.window);
    EXPECT_TRUE(taken.IsHandled());
    EXPECT_EQ(fLog, (std::vector<std::string>{"back.inner", "back.outer"}));

    // A pane that deletes itself on the event leaves the walk going on.
    fLog.clear();
    back.outer->fTakes = false;
    // The inner pane still logs before it goes, hence the same four lines. From the dispatch on,
    // back.inner dangles and must not be used.
    back.inner->fDeletesItself = true;
    KvelUIEvent gone(kProbe);
    KvelUI::DispatchEventToWindow(gone, back.window);
    EXPECT_EQ(fLog, (std::vector<std::string>{"back.inner", "back.outer", "back", "application"}));

    // The active window's event walks the whole chain: its focus chain is
    // what the window keeps in its sub-chain, then the window.
    fLog.clear();
    KvelUIEvent active(kProbe);
    KvelUI::DispatchEventToWindow(active, front.window);
    // Stops the test on an empty log, since back() below needs at least one line. The checks that
    // follow fix the end of the walk and who is in it, not the full order.
    ASSERT_FALSE(fLog.empty());
    EXPECT_EQ(fLog.back(), "application");
    EXPECT_NE(std::find(fLog.begin(), fLog.end(), "front"), fLog.end());
    EXPECT_EQ(std::find(fLog.begin(), fLog.end(), "back"), fLog.end());
    // The windows are destroyed while the sub-chain is still linked, and then the AppendToChain
    // above is undone before TearDown destroys the application.
    fWindows.clear();
    application.GetWindowSubChainCommander().RemoveFromChain();
}

// No sub-chain is linked here, unlike in the event test, and the order comes out the same. The
// first one to answer true ends the asking, as the second half shows with the inner pane.
TEST_F(ApplicationWindowsTest, AMenuItemForABackWindowIsAskedDirectlyInTheSameOrder) {
    LoggingApplication& application = *fApplication;
    Setup back = MakeWindow("back", MakeRect(0, 0, 200, 200));
    Setup front = MakeWindow("front", MakeRect(300, 300, 500, 500));
    Activate(application, front.window);
    fLog.clear();

    KvelUIMenuItem item(kProbe);
    EXPECT_FALSE(KvelUI::UpdateMenuItemForWindow(item, back.window));
    EXPECT_EQ(fLog, (std::vector<std::string>{"back.inner", "back.outer", "back", "application"}));

    fLog.clear();
    back.inner->fTakes = true;
    EXPECT_TRUE(KvelUI::UpdateMenuItemForWindow(item, back.window));
    EXPECT_EQ(fLog, (std::vector<std::string>{"back.inner"}));

    // The application's own commands answer for any window.
    KvelUIMenuItem quit(FourCharCode("quit"));
    EXPECT_TRUE(KvelUI::UpdateMenuItemForWindow(quit, back.window));
    EXPECT_TRUE(KvelUI::UpdateMenuItemForWindow(quit, front.window));
    EXPECT_TRUE(quit.IsEnabled());
}

TEST_F(ApplicationWindowsTest, FocusAndActivationReachThePaneAndTheWindowOnce) {
    LoggingApplication& application = *fApplication;
    Setup one = MakeWindow("one", MakeRect(0, 0, 200, 200));
    fLog.clear();

    // MakeWindow gave the focus to the inner pane, so naming the outer one shows that the event
    // moves the focus of both the application and the window.
    KvelUI::KvelUIPointerEvent<KvelUIPane> gained(FourCharCode("foin"), one.outer);
    application.HandleEvent(gained);
    EXPECT_EQ(application.GetFocusPane(), one.outer);
    EXPECT_EQ(one.window->GetFocusPane(), one.outer);
    EXPECT_EQ(fLog, (std::vector<std::string>{"one foin", "one.outer foin"}));

    fLog.clear();
    KvelUI::KvelUIPointerEvent<KvelUIPane> lost(FourCharCode("foou"), one.outer);
    application.HandleEvent(lost);
    EXPECT_EQ(application.GetFocusPane(), nullptr);
    // LoggingWindow writes no line for "foou", so this log speaks for the pane alone.
    EXPECT_EQ(fLog, (std::vector<std::string>{"one.outer foou"}));

    fLog.clear();
    Activate(application, one.window);
    EXPECT_EQ(application.GetActiveWindow(), one.window);
    EXPECT_EQ(fLog, (std::vector<std::string>{"one actw"}));

    // While a session disables the window, the application's activation
    // tells it with no window.
    fLog.clear();
    one.window->IncrementModalCount();
    // This event carries no window. The application passes it on to its active window as "actw",
    // and the null pointer in it is what the " null" in the log shows.
    KvelUIEvent appActivated(FourCharCode("acta"));
    application.HandleEvent(appActivated);
    EXPECT_TRUE(application.IsActive());
    EXPECT_EQ(fLog, (std::vector<std::string>{"one actw null"}));
    // Balances the increment, so the window is enabled again before it is deactivated.
    one.window->DecrementModalCount();

    fLog.clear();
    KvelUI::KvelUIPointerEvent<KvelUIWindow> deactivated(FourCharCode("dacw"), one.window);
    application.HandleEvent(deactivated);
    EXPECT_EQ(application.GetActiveWindow(), nullptr);
    EXPECT_EQ(fLog, (std::vector<std::string>{"one dacw"}));
}

TEST_F(ApplicationWindowsTest, FinalizeDeletesTheWindowsLeftOnTheList) {
    LoggingApplication& application = *fApplication;
    application.Initialize();
    MakeWindow("one", MakeRect(0, 0, 200, 200));
    MakeWindow("two", MakeRect(0, 300, 200, 500));
    // Both windows must be on the list first, otherwise the count of zero after Finalize would
    // prove nothing.
    ASSERT_EQ(KvelUI::CountWindows(), 2);
    // The application deletes them now.
    for (auto& window : fWindows) (void)window.release();
    // After the release just null entries are left, and removing them leaves TearDown no window to
    // delete.
    fWindows.clear();
    application.Finalize();
    EXPECT_EQ(KvelUI::CountWindows(), 0);
    EXPECT_EQ(kveluitest::ImpOf(application).fFinalizeCalls, 1);
}

TEST_F(ApplicationWindowsTest, PointerTrackingEntersAndLeavesPanesAndWindows) {
    LoggingApplication& application = *fApplication;
    application.Initialize();
    Setup left = MakeWindow("left", MakeRect(0, 0, 200, 200));
    Setup right = MakeWindow("right", MakeRect(0, 300, 200, 500));
    fLog.clear();

    // Takes v before h, as the points do; down is 1 for a drag and 0 for a plain move.
    auto at = [](double v, double h, uint8_t down = 0) {
        KvelUI::KvelUIPointerRecord record;
        record.buttonDown = down;
        record.v = v;
        record.h = h;
        return record;
    };
    struct Step {
        bool drag;
        double v, h;
        std::vector<std::string> heard;
    };
    // The steps build on one another, so their order matters. At 20.7, 20.2 the innermost pane
    // alone is entered, and 25, 25 is still inside it and logs nothing. At 5, 5 the pointer is in
    // the outer pane but in the same window, so no window line appears. The drag changes both: the
    // pane lines come first, then the window lines. The point 250, 250 is in neither content.
    const std::vector<Step> steps = {
        {false, 20.7, 20.2, {"left.inner entered", "left pointer-entered 0"}},
        {false, 25, 25, {}},
        {false, 5, 5, {"left.inner exited", "left.outer entered"}},
        {true, 20, 320, {"left.outer drag-exited", "right.inner drag-entered", "left pointer-left 1",
                          "right pointer-entered 1"}},
        {false, 250, 250, {"right.inner exited", "right pointer-left 0"}},
    };
    for (const Step& step : steps) {
        fLog.clear();
        if (step.drag)
            EXPECT_FALSE(application.PointerDragged(at(step.v, step.h, 1)));
        else
            EXPECT_FALSE(application.PointerMoved(at(step.v, step.h)));
        EXPECT_EQ(fLog, step.heard) << step.v << "," << step.h;
    }
    // Both are asked of the class and not of one application, so what they remember must be empty
    // again once the pointer has left.
    EXPECT_EQ(KvelUIApplication::GetPaneUnderPointer(), nullptr);
    EXPECT_EQ(KvelUIApplication::GetWindowUnderPointer(), nullptr);
    // Leaving every window restored the default cursor, registered at
    // initialisation.
    EXPECT_EQ(KvelUI::KvelUICursorManager::Instance().GetCurrentCursor(), application.GetDefaultCursor());
    EXPECT_NE(KvelUI::KvelUICursorManager::Instance().Get(1), nullptr);

    // The modifier state goes to the pane under the pointer, then outward.
    EXPECT_FALSE(application.PointerMoved(at(20, 20)));
    fLog.clear();
    left.outer->fTakes = true;
    EXPECT_TRUE(application.NotifyModifiersChanged(KvelUI::kModifierShift));
    // The 2 is the value of kModifierShift as passed. The inner pane declines, the outer one takes
    // it, and so the notice ends there with true.
    EXPECT_EQ(fLog, (std::vector<std::string>{"left.inner modifiers 2", "left.outer modifiers 2"}));

    // A pane or a window that goes away is not remembered.
    delete left.inner;
    EXPECT_EQ(KvelUIApplication::GetPaneUnderPointer(), nullptr);
    // The first entry is the left window, where the pointer was last. Its outer pane must not be
    // used after this, and the null entry stays in the list.
    fWindows.front().reset();
    EXPECT_EQ(KvelUIApplication::GetWindowUnderPointer(), nullptr);
    fLog.clear();
    EXPECT_FALSE(application.PointerMoved(at(250, 250)));
    // Moving away would normally log an exit and a leave; silence shows that the deleted pane and
    // window are not called.
    EXPECT_TRUE(fLog.empty());
    (void)right;
}

}  // namespace
