/*
 * Runs five kinds of walk over a small chain of commanders and checks how edits change its links.
 * Each recorder logs its name when a walk asks it and takes the offer when the shared taker string
 * holds that name, so the log gives the order of asking and the result tells whether anyone took
 * it. SetUp links six recorders, and one table of walks lets the order, modal and disabled tests
 * repeat their checks for each kind. The last two tests build their own commanders to check
 * unlinking on destruction and batched notices.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUICommander.h"
#include "KvelUIEvent.h"
#include "KvelUITestSupport.h"

namespace {

using KvelUI::FourCharCode;
using KvelUI::KvelUICommander;

// Writes its name into the shared log whenever a walk asks it, and takes
// the offer when its name is the wanted one.
class Recorder : public KvelUICommander {
public:
    // The log and the taker are kept by reference, so a test can change the taker between walks;
    // both must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log, std::string& taker)
        : fName(std::move(name)), fLog(log), fTaker(taker) {}

    // An event handler returns nothing, so taking the offer is told by marking the event handled.
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (Asked()) event.SetHandled();
    }
    bool HandleKeyDown(const KvelUI::KvelUIKeyRecord&) override { return Asked(); }
    bool HandleTextInput(const KvelUI::KvelUITextRecord&) override { return Asked(); }
    bool HandleCommand(uint32_t) override { return Asked(); }
    // The item is enabled only by the taker, so an item that comes back disabled after being taken
    // was changed by the walk itself.
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override {
        if (!Asked()) return false;
        item.Enable();
        return true;
    }
    // Counts the notices; the batch test reads the count to see that ten edits give one.
    void ChainChanged() override { ++fChanges; }

    int fChanges = 0;

private:
    // The name is logged before the comparison, so the taker itself is the last entry of a walk it
    // ends. A cleared taker matches no recorder, which lets a walk run to its end.
    bool Asked() {
        fLog.push_back(fName);
        return fName == fTaker;
    }
    std::string fName;
    std::vector<std::string>& fLog;
    std::string& fTaker;
};

// root -> a -> b, with s1 and then s2 added to root's sub-chain and t in
// a's sub-chain.
class CommanderChainTest : public testing::Test {
protected:
    // s1 must go in before s2: the tests below expect s2 at the front of the sub-chain and s1
    // behind it.
    void SetUp() override {
        ASSERT_TRUE(root.SetTarget(&a));
        ASSERT_TRUE(a.SetTarget(&b));
        ASSERT_TRUE(root.AddToSubChain(&s1));
        ASSERT_TRUE(root.AddToSubChain(&s2));
        ASSERT_TRUE(a.AddToSubChain(&t));
    }

    // Declared before the recorders that refer to them, so they are destroyed after them.
    std::vector<std::string> log;
    std::string taker;
    Recorder root{"root", log, taker}, a{"a", log, taker}, b{"b", log, taker}, s1{"s1", log, taker},
        s2{"s2", log, taker}, t{"t", log, taker};
};

// One kind of walk; run starts it at the given commander and returns whether somebody took the
// offer.
struct Walk {
    const char* name;
    bool modalStops;  // the event and key-down walks skip a modal commander
    std::function<bool(KvelUICommander&)> run;
};

// Each run builds its own event or menu item, so no handled or enabled state carries over from an
// earlier walk.
std::vector<Walk> Walks() {
    return {
        {"event", true,
         [](KvelUICommander& c) {
             KvelUI::KvelUIEvent event(FourCharCode("test"));
             c.ProcessEvent(event);
             return event.IsHandled();
         }},
        {"key", true, [](KvelUICommander& c) { return c.KeyDownWalk({65, 0}); }},
        {"text", false, [](KvelUICommander& c) { return c.TextInputWalk({u"x"}); }},
        {"command", false, [](KvelUICommander& c) { return c.CommandWalk(FourCharCode("clos")); }},
        {"status", false,
         [](KvelUICommander& c) {
             KvelUI::KvelUIMenuItem item(FourCharCode("clos"));
             return c.StatusWalk(item);
         }},
    };
}

// A commander's target is asked before its sub-chain, and the sub-chain before the commander
// itself: b, then t and a, then s1, s2 and root.
TEST_F(CommanderChainTest, EveryWalkAsksDeepestFirst) {
    // The later of two commanders added to a sub-chain comes first in it.
    EXPECT_EQ(root.GetSubChainAnchor()->GetTarget(), &s2);
    EXPECT_EQ(s2.GetTarget(), &s1);
    for (const Walk& walk : Walks()) {
        SCOPED_TRACE(walk.name);
        log.clear();
        taker.clear();
        // Nobody is the taker here, so the walk passes everyone and returns false.
        EXPECT_FALSE(walk.run(root));
        EXPECT_EQ(log, (std::vector<std::string>{"b", "t", "a", "s1", "s2", "root"}));
        // The first to take the offer ends the walk.
        log.clear();
        taker = "b";
        EXPECT_TRUE(walk.run(root));
        EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    }
}

TEST_F(CommanderChainTest, ModalCountStopsEventAndKeyWalksAboveTheTargetChain) {
    // A modal count on a takes a and its sub-chain member t out of the event and key walks, while
    // b below it and s1, s2 and root are still asked.
    a.IncrementModalCount();
    for (const Walk& walk : Walks()) {
        SCOPED_TRACE(walk.name);
        log.clear();
        taker.clear();
        walk.run(root);
        const std::vector<std::string> expected = walk.modalStops
                                                      ? std::vector<std::string>{"b", "s1", "s2", "root"}
                                                      : std::vector<std::string>{"b", "t", "a", "s1", "s2", "root"};
        EXPECT_EQ(log, expected);
    }
    // A menu item answered below a modally disabled commander is disabled.
    taker = "b";
    // b enables the item when it takes it, yet the modal commander above leaves it disabled,
    // although the walk still returns true.
    KvelUI::KvelUIMenuItem item(FourCharCode("clos"));
    EXPECT_TRUE(root.StatusWalk(item));
    EXPECT_FALSE(item.IsEnabled());
    a.DecrementModalCount();
    // A fresh item, so its state comes from the second walk and not from the first.
    KvelUI::KvelUIMenuItem again(FourCharCode("clos"));
    EXPECT_TRUE(root.StatusWalk(again));
    EXPECT_TRUE(again.IsEnabled());
}

TEST_F(CommanderChainTest, DisabledCommanderStillHandlesEventsAndPassesTheOtherWalksOn) {
    // Disabling a removes both a and t from the four walks other than the event walk; b, its
    // target, is still asked in each.
    a.SetDisabled();
    for (const Walk& walk : Walks()) {
        SCOPED_TRACE(walk.name);
        log.clear();
        taker.clear();
        walk.run(root);
        // The name is a char pointer, so it is turned into a string to compare the text and not
        // the address.
        const bool isEvent = std::string(walk.name) == "event";
        const std::vector<std::string> expected = isEvent
                                                      ? std::vector<std::string>{"b", "t", "a", "s1", "s2", "root"}
                                                      : std::vector<std::string>{"b", "t", "s1", "s2", "root"};
        EXPECT_EQ(log, expected);
    }
    a.ClearDisabled();
    EXPECT_FALSE(a.IsDisabled());
}

TEST_F(CommanderChainTest, RemovingFromTheMiddleJoinsTheChain) {
    // Removing a hands its target b to root and clears both of a's own links; t drops out of
    // root's walk along with a.
    a.RemoveFromChain();
    EXPECT_EQ(root.GetTarget(), &b);
    EXPECT_EQ(b.GetSuperCommander(), &root);
    EXPECT_EQ(a.GetSuperCommander(), nullptr);
    EXPECT_EQ(a.GetTarget(), nullptr);
    log.clear();
    root.CommandWalk(FourCharCode("clos"));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "s1", "s2", "root"}));
}

TEST_F(CommanderChainTest, EditsThatWouldLoopAreRefused) {
    // The edits run one after another on the same chain. For example, b.SetTarget(&root) would
    // give root, a, b, root again, and a walk down the targets would never end.
    const std::vector<std::pair<const char*, std::function<bool()>>> edits = {
        {"target itself", [&] { return a.SetTarget(&a); }},
        {"target its root", [&] { return b.SetTarget(&root); }},
        {"append its root", [&] { return b.AppendToChain(&root); }},
        {"insert its own target", [&] { return root.InsertTarget(&b); }},
        {"insert its super", [&] { return b.InsertTarget(&a); }},
        {"sub-chain of its root", [&] { return t.AddToSubChain(&root); }},
        {"sub-chain of itself", [&] { return a.AddToSubChain(&a); }},
        {"a commander of its sub-chain", [&] { return s1.SetTarget(&s2); }},
        {"null", [&] { return a.SetTarget(nullptr); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.first);
        EXPECT_FALSE(edit.second());
        log.clear();
        taker.clear();
        // A refused edit must also leave the links as they were, which the full order of asking
        // shows.
        root.CommandWalk(FourCharCode("clos"));
        EXPECT_EQ(log, (std::vector<std::string>{"b", "t", "a", "s1", "s2", "root"}));
    }
}

// The middle commander is on the heap so that it can go while its neighbours live. Its target
// moves up to root, but its sub-chain member is let go and not handed on.
TEST(CommanderTest, DestroyingACommanderUnlinksIt) {
    KvelUICommander root;
    auto* middle = new KvelUICommander;
    KvelUICommander last;
    root.SetTarget(middle);
    middle->SetTarget(&last);
    KvelUICommander sub;
    middle->AddToSubChain(&sub);
    delete middle;
    EXPECT_EQ(root.GetTarget(), &last);
    EXPECT_EQ(last.GetSuperCommander(), &root);
    EXPECT_EQ(sub.GetSuperCommander(), nullptr);
}

TEST(CommanderTest, BatchedEditsNotifyOnceAtTheEnd) {
    kveluitest::InstallTestFactory();
    KvelUI::KvelUIApplication application;
    int redraws = 0;
    KvelUI::SetMenuBarRedraw([&] { ++redraws; });
    std::vector<std::string> log;
    std::string taker;
    Recorder head("head", log, taker);
    std::vector<std::unique_ptr<KvelUICommander>> links;
    // One SetTarget and nine appends follow, ten edits in all, and none of them may notify before
    // EndBatch.
    KvelUICommander::BeginBatch();
    application.SetTarget(&head);
    for (int i = 0; i < 9; ++i) {
        links.push_back(std::make_unique<KvelUICommander>());
        head.AppendToChain(links.back().get());
    }
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(head.fChanges, 0);
    KvelUICommander::EndBatch(&head);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(head.fChanges, 1);
    EXPECT_TRUE(links.back()->IsInApplicationChain());
    // Outside a batch every edit notifies; outside the application's chain
    // the menu bar stays as it is.
    KvelUICommander loose;
    KvelUICommander other;
    loose.SetTarget(&other);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(other.IsInApplicationChain());
    // No batch is open, so taking head out of the application's chain redraws the menu bar at
    // once.
    head.Detach();
    EXPECT_EQ(redraws, 2);
    // The callback refers to the local counter, so it has to go before the test returns.
    KvelUI::SetMenuBarRedraw(nullptr);
}

}  // namespace
