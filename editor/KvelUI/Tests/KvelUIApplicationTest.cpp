/*
 * Checks the application object: its life from start-up to shut-down, its queue of posted events,
 * its commands and keys, and the assertions and preferences that depend on it. Where a test calls
 * Run, something posted or hooked beforehand leads to Quit, because Run does not return until
 * then. A subclass logs the hooks as strings, so the order of hooks and posted actions can be
 * compared as one list. Other tests skip the loop and call ProcessEvent or the command walks
 * directly. The factory must be installed before an application is built, and the assert dialog,
 * the environment variable and the registered preferences outlive an application, so the tests put
 * them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIDesktop.h"
#include "KvelUIImpFactory.h"
#include "KvelUITestSupport.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

namespace {

using KvelUI::FourCharCode;
using KvelUI::KvelUIApplication;
using KvelUI::KvelUIEvent;

// Records the hooks in order.
class RecordingApplication : public KvelUIApplication {
public:
    void OnStartup() override {
        fLog.push_back("startup");
        // True means there was no desktop at this moment. Start-up and shut-down both record it,
        // which shows that the desktop exists only between the two hooks.
        fDesktopOutside.push_back(KvelUI::GetDesktop() == nullptr);
    }
    void OnShutdown() override {
        fLog.push_back("shutdown");
        fDesktopOutside.push_back(KvelUI::GetDesktop() == nullptr);
    }
    // Logs every request, refused ones included, so the log shows when the application was asked.
    bool CanQuit() override {
        fLog.push_back("canquit");
        return fMayQuit;
    }
    // Keeps the list even when the answer is false, so a test can tell a refusal from a call that
    // never came.
    bool OpenFiles(const std::vector<KvelSys::FileSpec>& files) override {
        fOpened = files;
        return fOpenAnswer;
    }

    std::vector<std::string> fLog;
    std::vector<KvelSys::FileSpec> fOpened;
    // Whether the desktop was gone when each hook ran.
    std::vector<bool> fDesktopOutside;
    bool fMayQuit = true;
    bool fOpenAnswer = false;
};

class ApplicationTest : public testing::Test {
protected:
    // Runs before the test body, and so before the applications that the tests build as locals.
    void SetUp() override { kveluitest::InstallTestFactory(); }
    // Done here as well as in the test that sets it, so that a failed assertion cannot leave later
    // tests printing.
    void TearDown() override { unsetenv("OV_ASSERT_PRINT"); }

    // Posts an action that logs `name`.
    void PostLog(KvelUIApplication& application, std::vector<std::string>& log, const std::string& name) {
        // The name is copied into the action but the log is held by reference, so the log must
        // outlive the queued event.
        application.PostEvent(new KvelUIEvent(FourCharCode("test")), [&log, name](KvelUIEvent&) { log.push_back(name); });
    }
};

TEST_F(ApplicationTest, RunStartsRunsAndShutsDownInOrder) {
    RecordingApplication application;
    EXPECT_EQ(KvelUIApplication::GetApplication(), &application);
    kveluitest::QueueApplicationImp& imp = kveluitest::ImpOf(application);
    // The last turn: an event posted just before the loop ends runs during
    // shut-down, before OnShutdown.
    application.PostEvent(nullptr, [&](KvelUIEvent& event) {
        // Posting a null event is allowed: the action then receives an event with the code 'pste'.
        EXPECT_EQ(event.GetCode(), FourCharCode("pste"));
        EXPECT_TRUE(application.IsRunning());
        EXPECT_TRUE(application.IsInEventLoop());
        EXPECT_NE(application.GetFirstSubChainCommander().GetSuperCommander(), nullptr);
        // While the loop runs the desktop answers in the application's chain.
        ASSERT_NE(KvelUI::GetDesktop(), nullptr);
        EXPECT_TRUE(KvelUI::GetDesktop()->IsInApplicationChain());
        // Posted before Quit but logged after "canquit": Quit asks CanQuit at once, while this
        // action has to wait for its turn in the queue.
        PostLog(application, application.fLog, "last turn");
        application.Quit();
    });
    EXPECT_TRUE(application.Run());
    EXPECT_EQ(application.fLog, (std::vector<std::string>{"startup", "canquit", "last turn", "shutdown"}));
    EXPECT_EQ(application.fDesktopOutside, (std::vector<bool>{true, true}));
    EXPECT_EQ(application.GetState(), 2);
    EXPECT_FALSE(application.IsInEventLoop());
    // The sub-chain has a super commander only while the application runs, and it is taken away
    // again at the end.
    EXPECT_EQ(application.GetFirstSubChainCommander().GetSuperCommander(), nullptr);
    // Run did the initialisation, so it finalised too.
    EXPECT_EQ(imp.fInitializeCalls, 1);
    EXPECT_EQ(imp.fFinalizeCalls, 1);
}

TEST_F(ApplicationTest, RunAfterInitializeLeavesFinalizeToTheCaller) {
    RecordingApplication application;
    kveluitest::QueueApplicationImp& imp = kveluitest::ImpOf(application);
    application.Initialize();
    // A second call does nothing, and neither does Run initialise again: the count below stays at
    // 1.
    application.Initialize();
    application.PostEvent(nullptr, [&](KvelUIEvent&) { application.Quit(); });
    application.Run();
    EXPECT_EQ(imp.fInitializeCalls, 1);
    // Whoever initialises also finalises. Run found the work already done, so it leaves this to
    // the explicit call below.
    EXPECT_EQ(imp.fFinalizeCalls, 0);
    application.Finalize();
    EXPECT_EQ(imp.fFinalizeCalls, 1);
}

TEST_F(ApplicationTest, QuitRefusedByCanQuitIsHandledAndTheLoopGoesOn) {
    RecordingApplication application;
    kveluitest::QueueApplicationImp& imp = kveluitest::ImpOf(application);
    application.fMayQuit = false;
    // Outside the loop 'quit' is not the application's.
    EXPECT_FALSE(application.CommandWalk(FourCharCode("quit")));
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        // A refused quit still counts as handled, so the walk answers true. The imp has not been
        // told to quit, which the zero count shows.
        EXPECT_TRUE(application.CommandWalk(FourCharCode("quit")));
        EXPECT_EQ(imp.fQuitCalls, 0);
        PostLog(application, application.fLog, "still running");
        // Queued behind "still running", so it runs in a later turn and proves that the loop went
        // on. It must allow the quit, or Run would never return.
        application.PostEvent(nullptr, [&](KvelUIEvent&) {
            application.fMayQuit = true;
            EXPECT_TRUE(application.CommandWalk(FourCharCode("quit")));
        });
    });
    application.Run();
    EXPECT_EQ(application.fLog,
              (std::vector<std::string>{"startup", "canquit", "still running", "canquit", "shutdown"}));
    EXPECT_EQ(imp.fQuitCalls, 1);
}

TEST_F(ApplicationTest, PostsFromWorkersRunOnceEachInPostingOrderOnTheUIThread) {
    RecordingApplication application;
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    // Filled only by the posted actions, which all run on the UI thread, so it needs no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offThread{0};
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    // The workers are started from inside the loop so that they post while it is already running.
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        for (int thread = 0; thread < kThreads; ++thread) {
            workers.emplace_back([&, thread] {
                for (int i = 0; i < kPosts; ++i) {
                    // The thread number and the counter are captured by value, because both loops
                    // move on before the action runs.
                    application.PostEvent(new KvelUIEvent(FourCharCode("test")), [&, thread, i](KvelUIEvent&) {
                        if (!KvelUI::IsMainThread()) ++offThread;
                        seen[thread].push_back(i);
                        // The last of the 4 * 2000 = 8000 actions ends the loop. A lost event
                        // would leave the count short and Run would not return.
                        if (++done == kThreads * kPosts) application.Quit();
                    });
                }
            });
        }
    });
    application.Run();
    // All 8000 actions have run by now, so every post was made and the joins have little to wait
    // for.
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(offThread.load(), 0);
    for (int thread = 0; thread < kThreads; ++thread) {
        ASSERT_EQ(seen[thread].size(), static_cast<size_t>(kPosts));
        // Order is checked for each worker separately. How the posts of different workers mix is
        // left open.
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[thread][i], i);
    }
    EXPECT_EQ(application.GetPostedEventCount(), 0u);
}

TEST_F(ApplicationTest, RunPostedEventIgnoresWhatIsNotListed) {
    RecordingApplication application;
    int runs = 0;
    application.PostEvent(nullptr, [&](KvelUIEvent&) { ++runs; });
    // Built by hand and never posted, so it is not in the application's list. Its action must not
    // run, and the event that was really posted stays queued.
    KvelUI::KvelUIPostEvent stranger(nullptr, [&](KvelUIEvent&) { ++runs; });
    EXPECT_FALSE(application.RunPostedEvent(&stranger));
    EXPECT_EQ(application.GetPostedEventCount(), 1u);
    EXPECT_EQ(runs, 0);
}

TEST_F(ApplicationTest, ShutDownStopsAnEventThatPostsItselfForEver) {
    RecordingApplication application;
    int runs = 0;
    // The action posts itself again each time, so the queue is never empty after a round. It
    // captures its own variable by reference, which must therefore outlive Run.
    std::function<void(KvelUIEvent&)> again = [&](KvelUIEvent&) {
        ++runs;
        application.PostEvent(nullptr, again);
    };
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        // Posted in the same turn as the quit, so that its repeats fall into shut-down, where the
        // number of rounds is limited.
        application.PostEvent(nullptr, again);
        application.Quit();
    });
    testing::internal::CaptureStderr();
    application.Run();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runs, KvelUIApplication::kShutdownRounds);
    // Each round runs one event and that event posts the next, so after the last round exactly one
    // is left. It is dropped and reported.
    EXPECT_EQ(application.GetPostedEventCount(), 1u);
    EXPECT_NE(logged.find("1 posted events dropped at shut-down"), std::string::npos) << logged;
    EXPECT_EQ(application.fLog.back(), "shutdown");
}

TEST_F(ApplicationTest, AnEmptyActionRaisesBadFunctionCallAndTheEventIsGone) {
    RecordingApplication application;
    application.PostEvent(new KvelUIEvent(FourCharCode("test")), KvelUI::KvelUIEventAction());
    application.PostEvent(nullptr, [&](KvelUIEvent&) {});
    // A second empty function. The first error already leaves Run, so the count of 1 does not
    // depend on this one.
    KvelUI::ExecuteInUI(std::function<void()>());
    kveluitest::QueueApplicationImp& imp = kveluitest::ImpOf(application);
    int thrown = 0;
    // A way out if nothing is thrown: once the queue is empty the loop quits, and the test fails
    // on its count instead of hanging.
    imp.fEachTurn = [&] {
        if (application.GetPostedEventCount() == 0) application.Quit();
    };
    // The loop of the test platform lets the error through; the Win32 one
    // catches it in the window procedure.
    try {
        application.Run();
    } catch (const std::bad_function_call&) {
        ++thrown;
    }
    EXPECT_EQ(thrown, 1);
}

TEST_F(ApplicationTest, ExecuteInUIRunsTheFunctionOnceOnTheUIThread) {
    RecordingApplication application;
    int runs = 0;
    std::thread worker([&] {
        KvelUI::ExecuteInUI([&] {
            EXPECT_TRUE(KvelUI::IsMainThread());
            ++runs;
            application.Quit();
        });
    });
    // The worker ends before the loop starts, so ExecuteInUI cannot have waited for the function.
    // It stays queued until Run.
    worker.join();
    application.Run();
    EXPECT_EQ(runs, 1);
}

TEST_F(ApplicationTest, OpenFilesMarksTheEventHandledOnlyWhenItOpened) {
    RecordingApplication application;
    const std::vector<KvelSys::FileSpec> files = {KvelSys::FileSpec(std::string("/tmp/a.pdf"))};
    for (const bool opened : {false, true}) {
        application.fOpenAnswer = opened;
        // A new event for each answer, so the handled mark of one pass cannot carry over into the
        // next.
        KvelUI::KvelUIOpenFilesEvent event(files);
        application.ProcessEvent(event);
        EXPECT_EQ(event.IsHandled(), opened);
        // The files reach OpenFiles in both passes. Only its answer decides whether the event is
        // marked.
        ASSERT_EQ(application.fOpened.size(), 1u);
    }
}

TEST_F(ApplicationTest, SpaceFlagFollowsTheSpaceBarOutsideTextEntry) {
    RecordingApplication application;
    const uint32_t space = KvelUI::kModifierSpace;
    // A release first, so that the test begins with the space flag clear whatever came before.
    application.KeyUp({32, 0});
    EXPECT_EQ(KvelUIApplication::GetModifierState() & space, 0u);
    KvelUI::KvelUIKeyboardEvent down(FourCharCode("keyd"), 32, KvelUI::kModifierShift, u' ', u" ");
    application.ProcessEvent(down);
    // The state is the modifiers of the event with the space flag added, not the flag alone.
    EXPECT_EQ(KvelUIApplication::GetModifierState(), space | KvelUI::kModifierShift);
    KvelUI::KvelUIKeyboardEvent up(FourCharCode("keyu"), 32, 0, u' ', u" ");
    application.ProcessEvent(up);
    EXPECT_EQ(KvelUIApplication::GetModifierState() & space, 0u);

    // Text entry: a commander of the chain takes text.
    application.KeyDown({32, 0});
    EXPECT_NE(KvelUIApplication::GetModifierState() & space, 0u);
    KvelUI::KvelUICommander field;
    field.SetAcceptsText(true);
    // Making the text field the target is what turns text entry on, since it is now part of the
    // chain.
    application.SetTarget(&field);
    EXPECT_TRUE(application.IsTextEntry());
    // Gaining text entry cleared the flag; the space bar now types.
    EXPECT_EQ(KvelUIApplication::GetModifierState() & space, 0u);
    // The key is not taken, so it can go on to the field as text.
    EXPECT_FALSE(application.KeyDown({32, 0}));
    KvelUI::KvelUIKeyboardEvent typed(FourCharCode("keyd"), 32, 0, u' ', u" ");
    application.ProcessEvent(typed);
    EXPECT_EQ(KvelUIApplication::GetModifierState() & space, 0u);
    EXPECT_FALSE(application.FilterTextInput({u" "}));
    // Takes the local field out of the chain before it is destroyed. Text entry ends with it, and
    // the same space is filtered again.
    field.Detach();
    EXPECT_FALSE(application.IsTextEntry());
    EXPECT_TRUE(application.FilterTextInput({u" "}));
}

TEST_F(ApplicationTest, ApplicationCommandsAndTheirStatus) {
    RecordingApplication application;
    // Each command with its expected status. 'quit' is enabled here although no loop runs, while
    // walking it as a command outside the loop is refused.
    const std::vector<std::pair<uint32_t, bool>> items = {{FourCharCode("abou"), true},
                                                          {FourCharCode("newd"), true},
                                                          {FourCharCode("quit"), true},
                                                          {FourCharCode("clos"), false},
                                                          {FourCharCode("save"), false}};
    for (const auto& entry : items) {
        KvelUI::KvelUIMenuItem item(entry.first);
        EXPECT_EQ(application.StatusWalk(item), entry.second) << std::hex << entry.first;
        EXPECT_EQ(item.IsEnabled(), entry.second) << std::hex << entry.first;
    }
    // Unlike 'quit', 'newd' is taken without a running loop.
    EXPECT_TRUE(application.CommandWalk(FourCharCode("newd")));
    EXPECT_FALSE(application.CommandWalk(FourCharCode("clos")));
}

TEST_F(ApplicationTest, AssertionWithoutApplicationIsPrintedAndAnsweredTrue) {
    KvelUI::KvelUIAssertListener listener;
    bool ignore = false;
    testing::internal::CaptureStdout();
    // With nobody to ask, the text goes to standard output and the answer is true, with the ignore
    // flag left false.
    EXPECT_TRUE(listener.OnAssert("x > 0", "x must be positive", 42, "Thing.cpp", &ignore));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "**** ASSERT : x > 0 (\"Thing.cpp\" at line 42)\n\tx must be positive\n");
    EXPECT_FALSE(ignore);
}

TEST_F(ApplicationTest, WorkerAssertionWaitsForTheUIThreadsAnswer) {
    RecordingApplication application;
    std::vector<std::pair<KvelSys::Core::uni16string, KvelSys::Core::uni16string>> asked;
    // Set by the worker and read by the dialog on the UI thread. The two take turns, because the
    // worker waits for each answer before it sets the next.
    int32_t answer = 2;
    KvelUI::SetAssertDialog([&](const KvelSys::Core::uni16string& caption, const KvelSys::Core::uni16string& text) {
        EXPECT_TRUE(KvelUI::IsMainThread());
        asked.emplace_back(caption, text);
        return answer;
    });
    KvelUI::KvelUIAssertListener listener;
    struct Case {
        int32_t answer;
        bool result;
        bool ignore;
    };
    std::vector<std::pair<bool, bool>> results;
    application.PostEvent(nullptr, [&](KvelUIEvent&) {
        // Detached, since joining here would block the UI thread, which is the one that has to
        // answer the worker's questions.
        std::thread([&] {
            // Answer 0 gives true, 1 gives false, and 2 gives false and sets the ignore flag as
            // well.
            for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}}) {
                answer = c.answer;
                bool ignore = false;
                const bool result = listener.AssertionFailed("p != 0", "no p", 7, "P.cpp", "", &ignore);
                results.emplace_back(result, ignore);
            }
            KvelUI::ExecuteInUI([&] { application.Quit(); });
        }).detach();
    });
    application.Run();
    // The dialog refers to locals of this test, so it must not stay installed.
    KvelUI::SetAssertDialog(nullptr);
    EXPECT_EQ(results, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {false, true}}));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].first, u"Assert Failed");
    EXPECT_EQ(asked[0].second, u"ASSERT: p != 0\n\nno p\nIn file P.cpp at line 7\n\nDo you want to debug this?");
}

TEST_F(ApplicationTest, AssertionAfterTheLoopOrWhenAskedToPrintIsNotShown) {
    int shown = 0;
    KvelUI::SetAssertDialog([&](const KvelSys::Core::uni16string&, const KvelSys::Core::uni16string&) {
        ++shown;
        // If the dialog were shown, this answer would make the result false. The true results
        // below therefore also show that nobody was asked.
        return 1;
    });
    KvelUI::KvelUIAssertListener listener;
    {
        RecordingApplication application;
        application.PostEvent(nullptr, [&](KvelUIEvent&) { application.Quit(); });
        application.Run();
        bool result = false;
        testing::internal::CaptureStdout();
        // The loop is over, so nothing would ever answer a queued question. The immediate join
        // would hang if the listener still waited for one.
        std::thread([&] { result = listener.OnAssert("late", "after the loop", 1, "L.cpp", nullptr); }).join();
        EXPECT_NE(testing::internal::GetCapturedStdout().find("**** ASSERT : late"), std::string::npos);
        EXPECT_TRUE(result);

        // From here printing is chosen by the variable, even on the UI thread while the
        // application still exists.
        setenv("OV_ASSERT_PRINT", "1", 1);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(listener.OnAssert("printed", "on the UI thread", 2, "L.cpp", nullptr));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("**** ASSERT : printed"), std::string::npos);
    }
    {
        // A worker's question still listed when the application goes is
        // answered as without one, not left waiting.
        auto* application = new RecordingApplication;
        // Printing must now come from the lost question, not from the variable.
        unsetenv("OV_ASSERT_PRINT");
        std::atomic<bool> answered{false};
        bool result = false;
        testing::internal::CaptureStdout();
        std::thread worker([&] {
            result = listener.OnAssert("dropped", "never asked", 3, "L.cpp", nullptr);
            answered = true;
        });
        while (application->GetPostedEventCount() == 0) std::this_thread::yield();
        // The question is listed but no loop runs, so the worker is still waiting.
        EXPECT_FALSE(answered.load());
        // Deleting the application releases the worker, so it has to come before the join. The
        // result is read only after the join.
        delete application;
        worker.join();
        EXPECT_NE(testing::internal::GetCapturedStdout().find("**** ASSERT : dropped"), std::string::npos);
        EXPECT_TRUE(result);
    }
    KvelUI::SetAssertDialog(nullptr);
    EXPECT_EQ(shown, 0);
}

TEST_F(ApplicationTest, UIPreferencesAreAGroupOfTheUserPreferences) {
    // No user preferences are registered yet, so the reference is empty rather than a group of its
    // own.
    EXPECT_FALSE(KvelUI::GetUIPreferences());
    ovtest::ScratchDir dir;
    auto* store = new KvelSys::PreferencesBasic;
    KvelSys::Core::uni16string path;
    ASSERT_TRUE(KvelSys::Core::Utf8ToUni16String(dir.File("prefs"), path));
    store->SetFile(KvelSys::FileSpec(path));
    KvelSys::RegisterUserPreferences(store);
    {
        // The store's groups live as long as the store.
        KvelSys::PreferencesGroupRef group = KvelUI::GetUIPreferences();
        ASSERT_TRUE(group);
        group->SetInteger("Width", 640);
        // Written through one way and read through the other, which shows that both lead to the
        // same group.
        EXPECT_EQ(KvelSys::GetUserPreferences()->GetGroup("KvelUIPreferences")->GetInteger("Width"), 640);
    }
    // The reference above has gone out of scope by now, as it must not outlive the store.
    KvelSys::UnregisterPreferences("UserPreferences");
    EXPECT_FALSE(KvelUI::GetUIPreferences());
}

TEST_F(ApplicationTest, OneFactoryServesTheProcess) {
    KvelUI::KvelUIImpFactory* first = KvelUI::GetImpFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KvelUI::GetImpFactory(), first);
    // A lower bound only, so the test does not depend on how many factories are alive.
    EXPECT_GE(KvelUI::KvelUIImpFactory::GetLiveCount(), 1);
    EXPECT_EQ(&KvelUI::GetDialogImpFactory(), &KvelUI::GetDialogImpFactory());
    RecordingApplication application;
    EXPECT_NE(application.GetImp(), nullptr);
    application.SetTitle(u"Ostrix Vudurudiz");
    // The title is passed on to the imp, where the test platform records it.
    EXPECT_EQ(kveluitest::ImpOf(application).fTitle, u"Ostrix Vudurudiz");
}

}  // namespace
