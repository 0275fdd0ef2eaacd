// The application under Wine: its windows, its message loop, posts from
// every kind of thread, the command line, the assert dialog and timers.
#include "OvGuiTest.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIOneShotTimer.h"
#include "Timer.h"
#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace {

using KvelUI::FourCharCode;
using KvelUI::KvelUIApplication;
using KvelUI::KvelUIEvent;

class GuiApplicationTest : public testing::Test {
protected:
    // Runs before each test body, so the Win32 side is installed before the body constructs an
    // application.
    void SetUp() override { KvelUI::InstallWin32UI(); }
};

// Needs an application whose imp is the Windows one, because the result of the cast is
// dereferenced directly.
KvelUI::KvelUIApplicationImpWin& WinImp(KvelUIApplication& application) {
    return *dynamic_cast<KvelUI::KvelUIApplicationImpWin*>(application.GetImp());
}

// Message-only windows hang under HWND_MESSAGE and are not found by an ordinary top-level search,
// so that parent is named here. Number 1 looks for the class ZRNMessageWindowClass1, and null
// means that no such window exists now.
HWND MessageWindow(int number) {
    const KvelSys::Core::uni16string name = u"ZRNMessageWindowClass" + KvelSys::Core::IntToUni16(number);
    return FindWindowExW(HWND_MESSAGE, nullptr, name.c_str(), nullptr);
}

TEST_F(GuiApplicationTest, InitializeMakesTheFrameAndTheFirstFreeMessageWindow) {
    EXPECT_TRUE(KvelUI::IsMainThread());
    std::string program;
    ASSERT_EQ(ovplatform::ExecutableFile(program), 0);
    EXPECT_NE(program.find("KvelUI_guitests.exe.so"), std::string::npos) << program;

    KvelUIApplication first;
    first.Initialize();
    first.SetTitle(u"Ostrix Vudurudiz \u2013 first");
    // The search needs both the class and the whole title, so it also proves that SetTitle reached
    // the native window, with the dash past ASCII intact.
    const HWND frame = FindWindowW(u"ZRNMDIFrameWindowClass", u"Ostrix Vudurudiz \u2013 first");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame, KvelUI::GetFrameWindowHandle(&first));
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    const HWND client = KvelUI::GetMDIClientHandle(&first);
    ASSERT_NE(client, nullptr);
    WCHAR className[64] = {};
    GetClassNameW(client, className, 64);
    EXPECT_EQ(KvelSys::Core::uni16string(className), u"MDIClient");
    EXPECT_EQ(GetParent(client), frame);
    EXPECT_EQ(KvelUI::GetApplicationInstance(&first), GetModuleHandleW(nullptr));
    EXPECT_EQ(MessageWindow(0), WinImp(first).GetMessageWindow());
    EXPECT_EQ(MessageWindow(1), nullptr);
    {
        // Made while the first application still holds number 0, so this one has to move on to
        // number 1.
        KvelUIApplication second;
        second.Initialize();
        EXPECT_EQ(WinImp(second).GetMessageWindowNumber(), 1);
        EXPECT_EQ(MessageWindow(1), WinImp(second).GetMessageWindow());
        EXPECT_NE(MessageWindow(1), nullptr);
        second.Finalize();
        // The object is still in scope here, so it is Finalize and not the destructor that must
        // have taken the window away.
        EXPECT_EQ(MessageWindow(1), nullptr);
    }
    EXPECT_TRUE(ovguitest::SaveScreenshot("frame"));
    first.Finalize();
    EXPECT_EQ(MessageWindow(0), nullptr);
}

// A Win32 thread's start: the argument's function with its thread number.
template <class Start>
DWORD WINAPI RunStart(void* argument) {
    // CreateThread passes a single pointer, so function and thread number travel together in a
    // struct that the caller must keep alive until the thread has ended.
    auto* start = static_cast<Start*>(argument);
    (*start->function)(start->thread);
    return 0;
}

// Four Win32 threads and four std::threads post 10000 numbered events each. Afterwards each
// thread's list must read 0 to 9999 without a gap, a repeat or a swap. Order between different
// threads is not checked.
TEST_F(GuiApplicationTest, PostsOfEightThreadsRunOnceEachInOrderOnTheUIThread) {
    KvelUIApplication application;
    constexpr int kThreads = 8;
    constexpr int kPosts = 10000;
    // These lists have no lock. That holds only while the posted functions all run on one thread,
    // which offThread checks.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    std::atomic<int> offThread{0};
    const DWORD uiThread = GetCurrentThreadId();
    auto post = [&](int thread) {
        for (int i = 0; i < kPosts; ++i) {
            // The thread number and i are copied because the loop has moved on by the time the
            // event runs. The rest is captured by reference and lives until the test ends, after
            // Run.
            application.PostEvent(new KvelUIEvent(FourCharCode("test")), [&, thread, i](KvelUIEvent&) {
                if (!KvelUI::IsMainThread() || GetCurrentThreadId() != uiThread) ++offThread;
                seen[thread].push_back(i);
                // The increment returns the new count, so just one call sees 8 * 10000 = 80000 and
                // ends the loop.
                if (++done == kThreads * kPosts) application.Quit();
            });
        }
    };
    struct Start {
        decltype(post)* function;
        int thread;
    };
    std::vector<Start> starts;
    // The list is filled completely before any thread starts: the threads get pointers to its
    // elements, and a later push_back could move them.
    for (int thread = 0; thread < 4; ++thread) starts.push_back({&post, thread});
    std::vector<HANDLE> winThreads;
    std::vector<std::thread> stdThreads;
    // The threads are started from inside a posted event, so their posts meet a loop that is
    // already running.
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        for (Start& start : starts) {
            winThreads.push_back(CreateThread(nullptr, 0, &RunStart<Start>, &start, 0, nullptr));
        }
        for (int thread = 4; thread < kThreads; ++thread) stdThreads.emplace_back(post, thread);
    });
    application.Run();
    // The threads have made their last posts when Run returns, but may still be on their way out.
    // They use post and starts, which are locals, so they are waited for before anything goes out
    // of scope.
    for (HANDLE thread : winThreads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    for (std::thread& thread : stdThreads) thread.join();
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_EQ(done.load(), kThreads * kPosts);
    for (int thread = 0; thread < kThreads; ++thread) {
        // The size is asserted first, since the loop below indexes up to kPosts - 1.
        ASSERT_EQ(seen[thread].size(), static_cast<size_t>(kPosts)) << thread;
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[thread][i], i) << thread;
    }
}

// Writes down the calls the application makes to its overrides, so that a test can compare their
// order. The answer to a quit request comes from fMayQuit.
class ShellApplication : public KvelUIApplication {
public:
    bool OpenFiles(const std::vector<KvelSys::FileSpec>& files) override {
        for (const KvelSys::FileSpec& file : files) {
            std::string path;
            file.GetPath(path);
            fFiles.push_back(path);
        }
        // Counts calls and not files, which tells one call with two files from two calls with one
        // file each.
        ++fOpenCalls;
        fOrder.push_back("open");
        return true;
    }
    bool CanQuit() override {
        fLog.push_back("canquit");
        return fMayQuit;
    }
    void OnShutdown() override { fLog.push_back("shutdown"); }

    std::vector<std::string> fFiles;
    std::vector<std::string> fLog;
    std::vector<std::string> fOrder;  // opening beside the first message
    int fOpenCalls = 0;
    bool fMayQuit = true;
};

// The two files come from this program's own command line, so the test passes only when the
// program was started with these two paths. A mismatch prints the command line that it really got.
TEST_F(GuiApplicationTest, CommandLineFilesArriveAsOneOpenFilesWithUnixPaths) {
    ShellApplication application;
    // Posted before the loop runs: its message is the loop's first.
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        application.fOrder.push_back("first message");
        application.Quit();
    });
    application.Run();
    EXPECT_EQ(application.fOpenCalls, 1) << std::string(KvelSys::Core::Uni16ToUtf8String(GetCommandLineW()));
    EXPECT_EQ(application.fFiles,
              (std::vector<std::string>{"/tmp/ov gui first.pdf", "/tmp/ov gui second.pdf"}));
    EXPECT_EQ(application.fOrder, (std::vector<std::string>{"open", "first message"}));
}

// The expected log traces the whole run: the quit command asks and is refused, the next event
// still runs, the frame's close asks again and is granted, the event posted after that still runs,
// and only then comes the shutdown.
TEST_F(GuiApplicationTest, RefusedQuitKeepsTheLoopAndTheLastTurnsPostRunsBeforeShutdown) {
    ShellApplication application;
    application.fMayQuit = false;
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        // The walk answers true although the quit itself is refused: the command found its
        // handler.
        EXPECT_TRUE(application.CommandWalk(FourCharCode("quit")));
        application.PostEvent(nullptr, [&](KvelUIEvent&) {
            application.fLog.push_back("loop goes on");
            // Must change before the close message is sent. SendMessageW to a window of the same
            // thread runs its window procedure before returning, so CanQuit is asked inside that
            // call.
            application.fMayQuit = true;
            // The frame's close asks the same way.
            SendMessageW(KvelUI::GetFrameWindowHandle(&application), WM_CLOSE, 0, 0);
            // Posted in the loop's last turn.
            application.PostEvent(nullptr, [&](KvelUIEvent&) { application.fLog.push_back("last turn"); });
        });
    });
    application.Run();
    EXPECT_EQ(application.fLog,
              (std::vector<std::string>{"canquit", "loop goes on", "canquit", "last turn", "shutdown"}));
}

TEST_F(GuiApplicationTest, AnExceptionOfAPostedEventDoesNotEndTheProgram) {
    KvelUIApplication application;
    int after = 0;
    // Both events are queued before the loop starts. The second one can count and quit only if the
    // loop outlives the exception of the first.
    application.PostEvent(nullptr, [](KvelUIEvent&) { throw std::runtime_error("posted work failed"); });
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        ++after;
        application.Quit();
    });
    application.Run();
    EXPECT_EQ(after, 1);
}

// A Win32 thread finds the assert dialog and has xdotool press Escape, the
// Cancel of a message box, as a user would.
DWORD WINAPI AnswerAssertDialog(void* flag) {
    // Looks 400 times with pauses of 50 ms, so it waits about 20 seconds for the dialog to appear
    // before giving up with 1.
    for (int i = 0; i < 400; ++i) {
        HWND dialog = FindWindowW(nullptr, u"Assert Failed");
        if (dialog) {
            // Set before any key is sent, so the test can tell a dialog that never appeared from
            // one that appeared but did not close.
            static_cast<std::atomic<bool>*>(flag)->store(true);
            ovguitest::SaveScreenshot("assert-dialog");
            // A key press can get lost while the dialog is not yet in front, so Escape is repeated
            // up to 20 times, a quarter of a second apart, until the window is gone.
            for (int attempt = 0; attempt < 20 && IsWindow(dialog); ++attempt) {
                ovguitest::RunProgram({"xdotool", "key", "--clearmodifiers", "Escape"});
                Sleep(250);
            }
            return 0;
        }
        Sleep(50);
    }
    return 1;
}

TEST_F(GuiApplicationTest, AWorkersAssertShowsTheDialogAndCancelAsksToIgnore) {
    KvelUIApplication application;
    KvelUI::KvelUIAssertListener listener;
    // Both start as the opposite of what is expected, so a listener that leaves them untouched
    // fails the test.
    bool result = true;
    bool ignore = false;
    std::atomic<bool> answered{false};
    std::atomic<bool> found{false};
    std::thread worker;
    HANDLE answering = nullptr;
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        // OnAssert is called away from the UI thread and holds this worker until the dialog is
        // answered, while the UI thread stays in its loop. The plain variables it writes are read
        // only after the join.
        worker = std::thread([&] {
            result = listener.OnAssert("count > 0", "nothing counted", 12, "Counter.cpp", &ignore);
            answered = true;
            KvelUI::ExecuteInUI([&] { application.Quit(); });
        });
        // A third thread has to answer, because the worker waits in OnAssert and the UI thread is
        // needed for its messages.
        answering = CreateThread(nullptr, 0, &AnswerAssertDialog, &found, 0, nullptr);
    });
    application.Run();
    worker.join();
    WaitForSingleObject(answering, INFINITE);
    CloseHandle(answering);
    EXPECT_TRUE(found.load());
    EXPECT_TRUE(answered.load());
    EXPECT_FALSE(result);
    EXPECT_TRUE(ignore);
}

// Fires after a quarter of a second and notes how often, and on which kind of thread, it was
// called.
class CountingOneShot : public KvelUI::KvelUIOneShotTimer {
public:
    CountingOneShot() : KvelUIOneShotTimer(0.25) {}
    void Fire() override {
        ++fFired;
        fOnUIThread = KvelUI::IsMainThread();
    }
    int fFired = 0;
    bool fOnUIThread = false;
};

TEST_F(GuiApplicationTest, OneShotAndRepeaterTickThroughTheWin32Loop) {
    KvelUIApplication application;
    CountingOneShot oneShot;
    KvelSys::Timer repeater(0.05);
    int ticks = 0;
    // -1 means that the one-shot has not been seen yet. With ticks every 0.05 s the 0.25 s
    // one-shot falls near the fifth tick. If that tick is number 5, the loop ends at tick 8, which
    // shows the repeater going on after the one-shot.
    int ticksAtOneShot = -1;
    repeater.SetCallback([&] {
        ++ticks;
        if (oneShot.fFired == 1 && ticksAtOneShot < 0) ticksAtOneShot = ticks;
        if (ticksAtOneShot >= 0 && ticks >= ticksAtOneShot + 3) {
            repeater.Stop();
            application.Quit();
        }
    });
    repeater.SetDelay(0.05);
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        ASSERT_TRUE(oneShot.Start());
        repeater.Start();
    });
    application.Run();
    EXPECT_EQ(oneShot.fFired, 1);
    EXPECT_TRUE(oneShot.fOnUIThread);
    // Nothing here stops the one-shot, so it must have ended its own run by firing.
    EXPECT_FALSE(oneShot.IsRunning());
    // The one-shot's quarter second holds several of the repeater's ticks.
    EXPECT_GE(ticksAtOneShot, 2);
    EXPECT_GE(ticks, ticksAtOneShot + 3);
}

// The last column is the handled mark a new event already carries: set for the key-down of a
// letter and for the backspace character, clear for Return and for typed characters. 0x20AC does
// not fit in one byte and must arrive uncut. A message that is no key message still yields an
// event, with a zero character.
TEST_F(GuiApplicationTest, KeyMessagesBecomeKeyboardEventsWithTheirWholeCharacter) {
    struct Case {
        UINT message;
        WPARAM value;
        uint32_t code;
        char16_t character;
        bool handled;
    };
    const uint32_t down = FourCharCode("keyd");
    const uint32_t up = FourCharCode("keyu");
    for (const Case& c : std::vector<Case>{{WM_KEYDOWN, 'A', down, u'A', true},
                                          {WM_KEYDOWN, VK_RETURN, down, u'\r', false},
                                          {WM_KEYUP, 'A', up, u'A', false},
                                          {WM_CHAR, 0xE9, down, u'\u00E9', false},
                                          {WM_CHAR, 0x20AC, down, u'\u20AC', false},
                                          {WM_CHAR, 8, down, u'\b', true},
                                          {WM_MOUSEMOVE, 0, down, u'\0', false}}) {
        SCOPED_TRACE(c.message);
        std::unique_ptr<KvelUI::KvelUIKeyboardEvent> event = KvelUI::MakeKeyboardEvent(c.message, c.value);
        EXPECT_EQ(event->GetCode(), c.code);
        EXPECT_EQ(static_cast<uint32_t>(event->GetCharacter()), static_cast<uint32_t>(c.character));
        EXPECT_EQ(event->IsHandled(), c.handled);
    }
    // A character message carries the key of the last key message.
    KvelUI::MakeKeyboardEvent(WM_KEYDOWN, 'E');
    EXPECT_EQ(KvelUI::MakeKeyboardEvent(WM_CHAR, 0xE9)->GetKeyCode(), static_cast<uint32_t>('E'));
}

}  // namespace
