/*
 * Checks the counted start-up and shut-down of the framework: the first GBaseInitialize builds the
 * singletons, string tables and file types, nested calls only raise the count, and the
 * GBaseTerminate that brings it to zero takes everything down, signals included. A step hook makes
 * chosen start-up steps throw, to show that a partial build is undone. The state is global to the
 * process, so the fixture brings the count back to zero after each test.
 */
#include "GBaseInitialize.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "GASCIIEncoding.h"
#include "GBaseInitializeHooks.h"
#include "GDefaultProgressCenter.h"
#include "GEmptyMessage.h"
#include "GFileType.h"
#include "GIPCManager.h"
#include "GIdleTimeManager.h"
#include "GLanguageInfoCache.h"
#include "GProgressCenter.h"
#include "GException.h"
#include "GReceiver.h"
#include "GSignal.h"
#include "GSignalBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTraceSettings.h"
#include "GUTF8Encoding.h"

namespace {

// Each test leaves the framework down, whatever happens in it.
class GBaseInitializeTest : public ::testing::Test {
protected:
    // The hook goes first so that it cannot outlive its test. The loop covers tests that stop at a
    // failed ASSERT with one or more start-ups still open, as well as those that end with the
    // framework up.
    void TearDown() override {
        GBaseSetStartupStepHook(nullptr);
        while (GBaseInitializeCount() > 0) GBaseTerminate();
    }
};

bool FrameworkIsUp() {
    return GTraceSettings::Instance() != nullptr && GIdleTimeManager::Instance() != nullptr &&
           GIPCManager::Instance() != nullptr && GLanguageInfoCache::Instance() != nullptr &&
           GStringTable::IsInitialized() && GFileType::FindByExtension(GString("pdf", GASCIIEncoding::Instance()));
}

// Not the plain negation of FrameworkIsUp: every part listed must be gone, so a half-removed
// framework satisfies neither check.
bool FrameworkIsDown() {
    return GTraceSettings::Instance() == nullptr && GIdleTimeManager::Instance() == nullptr &&
           GIPCManager::Instance() == nullptr && GLanguageInfoCache::Instance() == nullptr &&
           !GStringTable::IsInitialized();
}

// Returns the text as UTF-8, or an empty string when the table has no entry for the id; callers
// therefore cannot tell a missing text from an empty one.
std::string MessageText(int32_t id) {
    GString text;
    if (!GStringTable::GetString(id, text)) return std::string();
    GBuffer bytes;
    text.ConvertTo(bytes, GUTF8Encoding::Instance());
    // The string is built from the buffer's length, so the bytes need no terminating zero.
    return std::string(bytes.Data(), bytes.Data() + bytes.Length());
}

TEST_F(GBaseInitializeTest, StartUpBuildsTheFrameworkAndTheLastShutDownRemovesIt) {
    ASSERT_TRUE(GBaseInitialize());
    EXPECT_EQ(GBaseInitializeCount(), 1);
    EXPECT_TRUE(FrameworkIsUp());
    // dynamic_cast yields null for a null pointer too, so this also proves that a default centre
    // exists.
    EXPECT_NE(dynamic_cast<GDefaultProgressCenter*>(GProgressCenter::GetDefault()), nullptr);
    // The built-in English texts of each group are in place.
    EXPECT_EQ(MessageText(2401), "January");
    EXPECT_EQ(MessageText(2450), "General Exception");
    EXPECT_EQ(MessageText(921032), "English");
    EXPECT_FALSE(MessageText(10000).empty());
    EXPECT_FALSE(MessageText(40000).empty());
    GString current;
    GStringTable::GetCurrentLanguage(current);
    EXPECT_EQ(current, GString("enUS", GASCIIEncoding::Instance()));

    GBaseTerminate();
    EXPECT_EQ(GBaseInitializeCount(), 0);
    EXPECT_TRUE(FrameworkIsDown());
}

TEST_F(GBaseInitializeTest, NestedCallsOnlyCountAndASecondCycleBuildsEverythingAgain) {
    // The second pass shows that a full shut-down leaves nothing behind that blocks another build.
    // In each pass the count runs 1, 2, 1, 0, and only the last step may remove anything.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(GBaseInitialize());
        GTraceSettings* settings = GTraceSettings::Instance();
        ASSERT_TRUE(GBaseInitialize());
        EXPECT_EQ(GBaseInitializeCount(), 2);
        // A later start-up builds nothing new.
        EXPECT_EQ(GTraceSettings::Instance(), settings);
        GBaseTerminate();
        EXPECT_EQ(GBaseInitializeCount(), 1);
        EXPECT_TRUE(FrameworkIsUp());
        GBaseTerminate();
        EXPECT_TRUE(FrameworkIsDown());
    }
}

// Contrast with ShutDownDestroysEverySignal: signals are destroyed only by a shut-down that ends a
// real start-up. Were the count to go negative here, the start-up at the end would not bring it to
// 1.
TEST_F(GBaseInitializeTest, AShutDownWithoutStartUpKeepsTheCountAtZeroAndTouchesNothing) {
    // A signal made before any start-up survives the unmatched shut-down.
    GSignal<GEmptyMessage>::Get(424242);
    GBaseTerminate();
    GBaseTerminate();
    EXPECT_EQ(GBaseInitializeCount(), 0);
    EXPECT_NE(GSignalBase::Find(424242), nullptr);
    ASSERT_TRUE(GBaseInitialize());
    EXPECT_EQ(GBaseInitializeCount(), 1);
}

TEST_F(GBaseInitializeTest, ShutDownDestroysEverySignal) {
    ASSERT_TRUE(GBaseInitialize());
    GSignal<GEmptyMessage>::Get(424243);
    GBaseTerminate();
    // Find only looks, whereas Get would make the signal and hide its removal.
    EXPECT_EQ(GSignalBase::Find(424243), nullptr);
}

// A step that fails takes down what the earlier steps built, reaches the
// caller, and leaves the framework ready for a clean start-up.
TEST_F(GBaseInitializeTest, AFailingStepRemovesWhatWasBuiltAndPassesTheFailureOn) {
    const GBaseStartupStep steps[] = {GBaseStartupStep::kGlyphTables, GBaseStartupStep::kSingletons,
                                      GBaseStartupStep::kStringTables, GBaseStartupStep::kFileTypes,
                                      GBaseStartupStep::kIdleManager, GBaseStartupStep::kIPC};
    for (GBaseStartupStep failing : steps) {
        // Static storage lets the lambda below read the value without capturing it. It is assigned
        // separately because a static's initializer would run only on the first pass, leaving
        // every later pass on the first step.
        static GBaseStartupStep sFailing;
        sFailing = failing;
        SCOPED_TRACE(static_cast<int>(failing));
        // Steps other than the chosen one pass through the hook untouched, so the later the
        // failing step, the more there is to undo.
        GBaseSetStartupStepHook([](GBaseStartupStep step) {
            if (step == sFailing) throw GSimpleException(2450);
        });
        EXPECT_THROW(GBaseInitialize(), GException);
        EXPECT_EQ(GBaseInitializeCount(), 0);
        EXPECT_TRUE(FrameworkIsDown());

        // Without this the same step would throw again in the clean start-up that follows.
        GBaseSetStartupStepHook(nullptr);
        ASSERT_TRUE(GBaseInitialize());
        EXPECT_TRUE(FrameworkIsUp());
        GBaseTerminate();
    }
}

class CountingReceiver : public GReceiver<GEmptyMessage> {
public:
    void Receive(int32_t, const GEmptyMessage&) override { ++received; }
    int received = 0;
};

// Shows that broadcasting needs no start-up: the signal is created by the broadcast itself.
TEST_F(GBaseInitializeTest, BroadcastsMakeTheirSignalsOnTheSpot) {
    // Before any start-up: the idle signal is made, and has nobody to tell.
    GSignalBase::DeleteAll();
    EXPECT_EQ(GSignalBase::Find(100), nullptr);
    GBroadcastIdle();
    EXPECT_NE(GSignalBase::Find(100), nullptr);

    CountingReceiver receiver;
    // Signal 100 is left out on purpose of the count: of the three broadcasts below, only 101 and
    // 105 arrive, which gives 2.
    receiver.Connect(101);
    receiver.Connect(105);
    GBroadcastSignal101();
    GBroadcastSignal105();
    GBroadcastIdle();
    EXPECT_EQ(receiver.received, 2);
}

// Each thread holds its own start-up until its GBaseTerminate, so the singleton must be there in
// between even while other threads shut down. Whether the calls overlap or fall into separate
// cycles, the 8 * 20 = 160 matched pairs must end at a count of zero.
TEST_F(GBaseInitializeTest, ConcurrentCallersSeeOneStartUpAndOneShutDown) {
    // Atomic because all eight threads may write it; the result is checked once, after they are
    // joined.
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&failed] {
            for (int round = 0; round < 20; ++round) {
                if (!GBaseInitialize() || GTraceSettings::Instance() == nullptr) failed = true;
                GBaseTerminate();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(GBaseInitializeCount(), 0);
    EXPECT_TRUE(FrameworkIsDown());
}

}  // namespace
