// Change notification: immediate and bracketed delivery with merging per
// content and document, masks, priorities, unregistration, the current
// content and document, forgetting, synchronisers, and a seeded run against
// a reference merger.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"

using namespace KvelDoc;

namespace changes_notifier_test {

using Rect = KvelObj::Rectangle;

// One delivery to a content listener, with the entries copied out so they can be checked after the
// callback has returned. The content pointer is not owned and is only compared by address, never
// followed.
struct Call {
    std::string who;
    Content* content;
    std::vector<ContentChanges::Entry> entries;
};

struct DocCall {
    std::string who;
    Document* document;
    std::vector<DocumentChanges::Entry> entries;
};

// These three point at the running fixture's vectors from SetUp to TearDown and are null
// otherwise. Recorder writes through them without a check, so no Recorder may be notified outside
// a running test.
std::vector<Call>* gCalls = nullptr;
std::vector<DocCall>* gDocCalls = nullptr;
std::vector<std::string>* gCurrent = nullptr;

// Can be registered in all three roles; each callback appends to the log of its own role, tagged
// with the recorder's name. Tests let recorders go out of scope while still registered, so they
// depend on a destroyed listener dropping out of the notifier.
class Recorder : public ContentListener, public DocumentListener, public CurrentChangedListener {
public:
    explicit Recorder(std::string name) : fName(std::move(name)) {}
    void ContentChanged(Content* content, const ContentChanges& changes) override {
        // Logged before the hook runs, so a delivery nested inside the hook appears after the one
        // that caused it, and a hook that throws still leaves its record.
        gCalls->push_back({fName, content, changes.GetChanges()});
        if (fOnContent) fOnContent(content);
    }
    void DocumentChanged(Document* document, const DocumentChanges& changes) override {
        gDocCalls->push_back({fName, document, changes.GetChanges()});
    }
    void CurrentDocumentChanged(Document* document) override {
        // Only set or null is logged, not which document, so a test that cares about identity must
        // also ask GetCurrentDocument.
        gCurrent->push_back(fName + ":doc:" + (document ? "set" : "null"));
    }
    void CurrentContentChanged(Content* content) override {
        gCurrent->push_back(fName + ":content:" + (content ? "set" : "null"));
    }
    // Optional hook run inside the delivery. Tests use it to post again, to destroy another
    // listener or to throw while the notifier is still working through its listeners.
    std::function<void(Content*)> fOnContent;
    const std::string& Name() const { return fName; }

private:
    std::string fName;
};

class ChangesNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = &fCalls;
        gDocCalls = &fDocCalls;
        gCurrent = &fCurrent;
    }
    void TearDown() override {
        // Done while the logs are still attached, because clearing the current content can notify
        // a listener that writes through gCurrent. It also keeps a pointer to one test's local
        // Content from staying current in the next test.
        ChangesNotifier::Instance().SetCurrentContent(nullptr);
        gCalls = nullptr;
        gDocCalls = nullptr;
        gCurrent = nullptr;
    }
    static ContentChanges One(Content* content, const Rect& area, uint32_t what) {
        ContentChanges changes(content);
        changes.Add(area, WhatFlags(what));
        return changes;
    }
    // The notifier is one shared instance that outlives each test, so a bracket left open or a
    // content left current would carry over into the tests that follow.
    ChangesNotifier& N() { return ChangesNotifier::Instance(); }

    std::vector<Call> fCalls;
    std::vector<DocCall> fDocCalls;
    std::vector<std::string> fCurrent;
};

// Two rectangles given as x, y, width and height that do not overlap. Their union runs from 0 to
// 20 + 10, which is Rect(0, 0, 30, 30).
const Rect kA(0, 0, 10, 10);
const Rect kB(20, 20, 10, 10);

}  // namespace changes_notifier_test

using namespace changes_notifier_test;

TEST_F(ChangesNotifierTest, OutsideABracketAPostIsDeliveredAtOnce) {
    Content content;
    Recorder r("r");
    N().RegisterContentListener(&r, 0xFFFFFFFF, IsContent(&content), 0);
    N().PostContentChanges(One(&content, kA, 0x1));
    // ASSERT rather than EXPECT, since the lines below index into the vector and must not run when
    // it is empty.
    ASSERT_EQ(fCalls.size(), 1u);
    EXPECT_EQ(fCalls[0].content, &content);
    EXPECT_EQ(fCalls[0].entries[0].area, kA);
}

// Brackets nest, and only the outermost end delivers. Three content posts become two records:
// first collects kA with 0x1 and then kB with 0x4, while second collects kB with 0x2.
TEST_F(ChangesNotifierTest, PostsMergePerContentAndContentsComeBeforeDocuments) {
    Content first, second;
    Document document;
    Recorder r("r");
    N().RegisterContentListener(&r, 0xFFFFFFFF, [](Content*) { return true; }, 0);
    N().RegisterDocumentListener(&r, 0xFFFFFFFF, [](Document*) { return true; }, 0);
    std::vector<std::string> order;
    N().BeginChanges();
    N().BeginChanges();
    DocumentChanges docChanges(&document);
    docChanges.AddDocument(0x40);
    N().PostDocumentChanges(docChanges);
    N().PostContentChanges(One(&first, kA, 0x1));
    N().PostContentChanges(One(&second, kB, 0x2));
    N().PostContentChanges(One(&first, kB, 0x4));
    // Takes the depth from 2 to 1, so everything posted so far must still be held back.
    N().EndChanges();
    EXPECT_TRUE(fCalls.empty());
    N().EndChanges();
    ASSERT_EQ(fCalls.size(), 2u);
    // The order in which different contents are delivered is left open here, so the record for
    // first is looked up rather than assumed to be at index 0. Within one content, the entries
    // must keep posting order.
    const Call& forFirst = fCalls[0].content == &first ? fCalls[0] : fCalls[1];
    ASSERT_EQ(forFirst.entries.size(), 2u);
    EXPECT_EQ(forFirst.entries[0].area, kA);
    EXPECT_EQ(forFirst.entries[1].what.GetBits(), 0x4u);
    ASSERT_EQ(fDocCalls.size(), 1u);
    // AddDocument stores -1 as first, unlike Add, where the caller passes that value.
    EXPECT_EQ(fDocCalls[0].entries[0].first, -1);
    EXPECT_EQ(N().GetDepth(), 0);
}

TEST_F(ChangesNotifierTest, ContentRecordsAreDeliveredBeforeDocumentRecords) {
    Content content;
    Document document;
    std::vector<std::string> order;
    // One object in both roles writing to a single vector, because the separate logs of Recorder
    // cannot show how content and document calls are ordered against each other.
    struct Both : ContentListener, DocumentListener {
        std::vector<std::string>* order;
        void ContentChanged(Content*, const ContentChanges&) override { order->push_back("content"); }
        void DocumentChanged(Document*, const DocumentChanges&) override { order->push_back("document"); }
    } both;
    both.order = &order;
    N().RegisterContentListener(&both, 0xFFFFFFFF, IsContent(&content), 0);
    N().RegisterDocumentListener(&both, 0xFFFFFFFF, [&](Document* d) { return d == &document; }, 0);
    N().BeginChanges();
    DocumentChanges docChanges(&document);
    docChanges.Add(0, 0, 0x40);
    // The document change is posted before the content change, so delivery in plain posting order
    // would fail the check below.
    N().PostDocumentChanges(docChanges);
    N().PostContentChanges(One(&content, kA, 1));
    N().EndChanges();
    EXPECT_EQ(order, (std::vector<std::string>{"content", "document"}));
}

TEST_F(ChangesNotifierTest, AMaskSeesOnlyTheEntriesSharingABit) {
    Content content;
    Recorder r("r");
    N().RegisterContentListener(&r, 0x2, IsContent(&content), 0);
    ContentChanges changes(&content);
    // 0xC is 0x8 | 0x4 and shares nothing with mask 0x2, while 0x802 is 0x800 | 0x2 and does. The
    // entry that passes keeps all its bits; it is not cut down to the mask.
    changes.Add(kA, WhatFlags(0xCu));
    changes.Add(kB, WhatFlags(0x802u));
    N().PostContentChanges(changes);
    ASSERT_EQ(fCalls.size(), 1u);
    ASSERT_EQ(fCalls[0].entries.size(), 1u);
    EXPECT_EQ(fCalls[0].entries[0].area, kB);
    EXPECT_EQ(fCalls[0].entries[0].what.GetBits(), 0x802u);
    // When the mask leaves no entry, the listener is not called at all, rather than called with an
    // empty list, so the count stays at 1.
    N().PostContentChanges(One(&content, kA, 0xC));
    EXPECT_EQ(fCalls.size(), 1u);
}

TEST_F(ChangesNotifierTest, PriorityListsAreCalledInOrder) {
    Content content;
    Recorder late("late"), early("early");
    // Registered first but with the higher number, so the expected order can only come from the
    // priority and not from the order of registration.
    N().RegisterContentListener(&late, 1, IsContent(&content), 1);
    N().RegisterContentListener(&early, 1, IsContent(&content), 0);
    N().PostContentChanges(One(&content, kA, 1));
    ASSERT_EQ(fCalls.size(), 2u);
    EXPECT_EQ(fCalls[0].who, "early");
    EXPECT_EQ(fCalls[1].who, "late");
    EXPECT_THROW(N().RegisterContentListener(&late, 1, IsContent(&content), 3), std::out_of_range);
}

TEST_F(ChangesNotifierTest, UnregisteringByMask) {
    Content content;
    Recorder r("r");
    // 0x25 is 0x20 | 0x4 | 0x1. The same listener then holds two registrations with different
    // masks, and each unregister call below must touch only the one it concerns.
    N().RegisterContentListener(&r, 0x25, IsContent(&content), 0);
    N().RegisterContentListener(&r, 0x2, IsContent(&content), 0);
    N().UnregisterContentListener(&r, 0x2);  // the exact mask: that one only
    N().PostContentChanges(One(&content, kA, 0x2));
    EXPECT_TRUE(fCalls.empty());
    N().UnregisterContentListener(&r, 0x4);  // 0x25 becomes 0x21
    N().PostContentChanges(One(&content, kA, 0x4));
    EXPECT_TRUE(fCalls.empty());
    N().PostContentChanges(One(&content, kA, 0x20));
    EXPECT_EQ(fCalls.size(), 1u);
    N().UnregisterContentListener(&r, 0x100);  // no shared bit: unchanged
    N().PostContentChanges(One(&content, kA, 0x1));
    EXPECT_EQ(fCalls.size(), 2u);
}

TEST_F(ChangesNotifierTest, AChangePostedDuringTheOutermostEndIsDeliveredInIt) {
    Content first, second;
    Recorder r("r");
    N().RegisterContentListener(&r, 0xFFFFFFFF, [](Content*) { return true; }, 0);
    r.fOnContent = [&](Content* content) {
        // Reacts to first only. The recorder listens to every content, so without this condition
        // the delivery for second would post again and the chain would not stop by itself.
        if (content == &first) N().PostContentChanges(One(&second, kB, 1));
    };
    N().BeginChanges();
    N().PostContentChanges(One(&first, kA, 1));
    N().EndChanges();
    ASSERT_EQ(fCalls.size(), 2u);
    EXPECT_EQ(fCalls[1].content, &second);
}

TEST_F(ChangesNotifierTest, CurrentContentAndDocument) {
    Document d1, d2;
    // a and b share d1 and c belongs to d2, so moving from a to b changes only the content, while
    // moving from b to c changes both. The document callback is expected only when the document
    // differs, and ahead of the content callback.
    Content a(&d1), b(&d1), c(&d2);
    Recorder r("r");
    N().RegisterCurrentChangedListener(&r, 0);
    N().SetCurrentContent(&a);
    EXPECT_EQ(fCurrent, (std::vector<std::string>{"r:doc:set", "r:content:set"}));
    fCurrent.clear();
    N().SetCurrentContent(&a);
    EXPECT_TRUE(fCurrent.empty());
    N().SetCurrentContent(&b);
    EXPECT_EQ(fCurrent, (std::vector<std::string>{"r:content:set"}));
    fCurrent.clear();
    N().SetCurrentContent(&c);
    EXPECT_EQ(fCurrent, (std::vector<std::string>{"r:doc:set", "r:content:set"}));
    EXPECT_EQ(N().GetCurrentDocument(), &d2);
    fCurrent.clear();
    N().SetCurrentContent(nullptr);
    EXPECT_EQ(fCurrent, (std::vector<std::string>{"r:doc:null", "r:content:null"}));
    EXPECT_EQ(N().GetCurrentContent(), nullptr);
    EXPECT_EQ(N().GetCurrentDocument(), nullptr);
}

TEST_F(ChangesNotifierTest, ACurrentListenerRegisteredTwiceIsToldTwiceAndLeavesAtOnce) {
    Content a, b;
    Recorder r("r");
    N().RegisterCurrentChangedListener(&r, 0);
    // A second registration under another priority adds to the first instead of replacing it,
    // hence two notifications for one change. The single unregister call below must remove both.
    N().RegisterCurrentChangedListener(&r, 2);
    N().SetCurrentContent(&a);
    EXPECT_EQ(std::count(fCurrent.begin(), fCurrent.end(), "r:content:set"), 2);
    N().UnregisterCurrentChangedListener(&r);
    fCurrent.clear();
    N().SetCurrentContent(&b);
    EXPECT_TRUE(fCurrent.empty());
}

TEST_F(ChangesNotifierTest, IsCurrentContentFollowsTheCurrentContent) {
    Content a, b;
    Recorder r("r");
    // The predicate has to be evaluated at delivery, not at registration: of the four posts below,
    // only those whose content is current at that moment get through, one for a and one for b.
    N().RegisterContentListener(&r, 0xFFFFFFFF, IsCurrentContent(), 0);
    N().PostContentChanges(One(&a, kA, 1));
    EXPECT_TRUE(fCalls.empty());
    N().SetCurrentContent(&a);
    N().PostContentChanges(One(&a, kA, 1));
    N().PostContentChanges(One(&b, kA, 1));
    N().SetCurrentContent(&b);
    N().PostContentChanges(One(&b, kA, 1));
    ASSERT_EQ(fCalls.size(), 2u);
    EXPECT_EQ(fCalls[0].content, &a);
    EXPECT_EQ(fCalls[1].content, &b);
}

TEST_F(ChangesNotifierTest, AContentDestroyedInABracketLeavesNoRecordAndStopsBeingCurrent) {
    Document document;
    Content kept(&document);
    auto doomed = std::make_unique<Content>(&document);
    Recorder r("r");
    N().RegisterContentListener(&r, 0xFFFFFFFF, BelongsToDocument(&document), 0);
    N().RegisterDocumentListener(&r, 0xFFFFFFFF, [](Document*) { return true; }, 0);
    N().SetCurrentContent(doomed.get());
    N().BeginChanges();
    N().PostContentChanges(One(doomed.get(), kA, 1));
    N().PostContentChanges(One(&kept, kA, 1));
    DocumentChanges docChanges(&document);
    docChanges.AddDocument(0x40);
    N().PostDocumentChanges(docChanges);
    // Destroyed with its record still pending. If the record stayed, EndChanges would hand
    // listeners a dangling pointer. Losing the current content leaves the current document in
    // place, and the records for kept and for the document must survive.
    doomed.reset();
    EXPECT_EQ(N().GetCurrentContent(), nullptr);
    EXPECT_EQ(N().GetCurrentDocument(), &document);
    N().EndChanges();
    ASSERT_EQ(fCalls.size(), 1u);
    EXPECT_EQ(fCalls[0].content, &kept);
    EXPECT_EQ(fDocCalls.size(), 1u);
}

TEST_F(ChangesNotifierTest, ADocumentDestroyedInABracketLeavesNoRecordAndStopsBeingCurrent) {
    Recorder r("r");
    N().RegisterDocumentListener(&r, 0xFFFFFFFF, [](Document*) { return true; }, 0);
    auto document = std::make_unique<Document>();
    Content content(document.get());
    N().SetCurrentContent(&content);
    N().BeginChanges();
    DocumentChanges docChanges(document.get());
    docChanges.AddDocument(0x40);
    N().PostDocumentChanges(docChanges);
    // Called directly while the Document object still exists, so the pointers passed around here
    // remain valid. Forgetting the document must also clear the current content, because that
    // content belongs to it.
    N().ForgetDocument(document.get());
    EXPECT_EQ(N().GetCurrentDocument(), nullptr);
    EXPECT_EQ(N().GetCurrentContent(), nullptr);
    N().EndChanges();
    EXPECT_TRUE(fDocCalls.empty());
}

TEST_F(ChangesNotifierTest, ASynchronizerForwardsTheUnionOfTheAreas) {
    Content source, target;
    Recorder r("r");
    N().RegisterContentListener(&r, 0xFFFFFFFF, IsContent(&target), 0);
    // 0x2B is 0x20 | 0x8 | 0x2 | 0x1, so the 0x1 and the 0x2 entries below both match. They reach
    // target as one entry carrying 0x1002, whatever bits they had on source.
    ChangesSynchronizer sync(&source, 0x2B, &target, 0x1002);
    N().BeginChanges();
    ContentChanges changes(&source);
    changes.Add(kA, WhatFlags(0x1u));
    // Had this zero-width area counted, the union would have reached out to x = 100 instead of
    // ending at 30.
    changes.Add(Rect(100, 100, 0, 5), WhatFlags(0x1u));  // empty: no widening
    changes.Add(kB, WhatFlags(0x2u));
    N().PostContentChanges(changes);
    N().EndChanges();
    ASSERT_EQ(fCalls.size(), 1u);
    ASSERT_EQ(fCalls[0].entries.size(), 1u);
    EXPECT_EQ(fCalls[0].entries[0].area, Rect(0, 0, 30, 30));
    EXPECT_EQ(fCalls[0].entries[0].what.GetBits(), 0x1002u);
    // Copies register as well; assignment moves the registration.
    ChangesSynchronizer copy(sync);
    fCalls.clear();
    N().PostContentChanges(One(&source, kA, 1));
    // Two synchronisers now follow source, and outside a bracket each forwards its own change to
    // target.
    EXPECT_EQ(fCalls.size(), 2u);
    Content other;
    // The temporary dies at the end of this statement, so copy must hold a registration of its own
    // for other and give up the one for source. Only sync then still forwards from source.
    copy = ChangesSynchronizer(&other, 0x2B, &target, 0x1002);
    fCalls.clear();
    N().PostContentChanges(One(&source, kA, 1));
    EXPECT_EQ(fCalls.size(), 1u);
}

TEST_F(ChangesNotifierTest, SynchronizersOntoThemselvesOrEachOtherEnd) {
    Content s, t;
    Recorder r("r");
    N().RegisterContentListener(&r, 0xFFFFFFFF, [](Content*) { return true; }, 0);
    {
        // What this forwards matches its own source mask again, so each forwarded change could
        // trigger another. The test passes this block simply by returning from both the immediate
        // and the bracketed post.
        ChangesSynchronizer self(&s, 0x2B, &s, 0x1002);  // 0x1002 shares 0x2 with 0x2B
        N().PostContentChanges(One(&s, kA, 0x2));
        N().BeginChanges();
        N().PostContentChanges(One(&s, kA, 0x2));
        N().EndChanges();
    }
    {
        ChangesSynchronizer there(&s, 0x2B, &t, 0x1002);
        ChangesSynchronizer back(&t, 0x2B, &s, 0x1002);
        N().PostContentChanges(One(&s, kA, 0x2));
        // The immediate post above only has to come to an end; its calls are dropped so that the
        // count below covers the bracketed run alone.
        fCalls.clear();
        N().BeginChanges();
        N().PostContentChanges(One(&s, kA, 0x2));
        N().EndChanges();
        // One delivery per pass, up to the cap.
        EXPECT_LE(fCalls.size(), static_cast<size_t>(ChangesNotifier::kMaxPasses));
        EXPECT_EQ(N().GetDepth(), 0);
    }
}

TEST_F(ChangesNotifierTest, AListenerDestroyedByAnotherMidDeliveryIsNotCalled) {
    Content content;
    auto victim = std::make_unique<Recorder>("victim");
    Recorder killer("killer");
    N().RegisterContentListener(&killer, 0xFFFFFFFF, IsContent(&content), 0);
    // Priority 1 puts the victim after the killer, so it is destroyed when its turn is still to
    // come. Delivery must notice this or it would call a deleted object.
    N().RegisterContentListener(victim.get(), 0xFFFFFFFF, IsContent(&content), 1);
    killer.fOnContent = [&](Content*) { victim.reset(); };
    N().PostContentChanges(One(&content, kA, 1));
    ASSERT_EQ(fCalls.size(), 1u);
    EXPECT_EQ(fCalls[0].who, "killer");
}

TEST_F(ChangesNotifierTest, AListenerThrowingInTheOutermostEndClosesTheBracket) {
    Content content;
    Recorder r("r");
    N().RegisterContentListener(&r, 0xFFFFFFFF, IsContent(&content), 0);
    r.fOnContent = [](Content*) { throw std::runtime_error("listener"); };
    N().BeginChanges();
    N().PostContentChanges(One(&content, kA, 1));
    // The exception has to reach the caller and still bring the depth back to 0. A depth stuck at
    // 1 would hold back later posts on the shared notifier.
    EXPECT_THROW(N().EndChanges(), std::runtime_error);
    EXPECT_EQ(N().GetDepth(), 0);
    N().EndChanges();  // unmatched: nothing
    EXPECT_EQ(N().GetDepth(), 0);
}

TEST_F(ChangesNotifierTest, SeededPostsBracketsAndRegistrationsAgreeWithAReferenceMerger) {
    // The fixed seed gives the same sequence on every run, so a failure reported with its round
    // number can be reproduced.
    std::mt19937 random(288);
    Content contents[3];
    Document documents[2];
    // The recorder sits behind a unique_ptr so that its address, already given to the notifier,
    // stays the same when the Reg is moved into the vector.
    struct Reg {
        std::unique_ptr<Recorder> recorder;
        int content;
        uint32_t mask;
    };
    for (int round = 0; round < 200; ++round) {
        fCalls.clear();
        fDocCalls.clear();
        std::vector<Reg> regs;
        for (int index = 0; index < 4; ++index) {
            // The mask joins two picks out of four bits that may coincide: picks 1 and 3 give 0xA,
            // picks 2 and 2 give just 0x4.
            Reg reg{std::make_unique<Recorder>(std::to_string(index)), static_cast<int>(random() % 3),
                    (1u << (random() % 4)) | (1u << (random() % 4))};
            N().RegisterContentListener(reg.recorder.get(), reg.mask, IsContent(&contents[reg.content]),
                                        static_cast<int32_t>(random() % 3));
            regs.push_back(std::move(reg));
        }
        // Like regs, this lives for one round only, so its registration ends with the round and
        // cannot add calls to the next one.
        Recorder docs("docs");
        N().RegisterDocumentListener(&docs, 0xFFFFFFFF, [](Document*) { return true; }, 0);
        // The reference: what each content and document collects, in order.
        std::map<Content*, std::vector<ContentChanges::Entry>> expected;
        std::map<Document*, size_t> expectedDocEntries;
        const bool bracket = random() % 2 == 0;
        if (bracket) N().BeginChanges();
        // Without a bracket nothing is merged, so the reference is a plain count: one call for
        // each post and each registration that matches both its content and its mask.
        size_t immediate = 0;
        const int posts = 1 + static_cast<int>(random() % 8);
        for (int post = 0; post < posts; ++post) {
            if (random() % 4 == 0) {
                Document* document = &documents[random() % 2];
                DocumentChanges changes(document);
                changes.Add(0, 1, 1u << (random() % 16));
                N().PostDocumentChanges(changes);
                ++expectedDocEntries[document];
                continue;
            }
            Content* content = &contents[random() % 3];
            const uint32_t what = 1u << (random() % 4);
            const Rect area(static_cast<int32_t>(random() % 100), 0, 5, 5);
            N().PostContentChanges(One(content, area, what));
            expected[content].push_back({area, WhatFlags(what)});
            if (!bracket) {
                for (const Reg& reg : regs)
                    if (&contents[reg.content] == content && (reg.mask & what) != 0) ++immediate;
            }
        }
        if (bracket) {
            EXPECT_TRUE(fCalls.empty());
            N().EndChanges();
            size_t calls = 0;
            // In a bracket each pair of content and registration gets at most one call, holding
            // the entries its mask lets through in posting order. Posts of 0x1, 0x4 and 0x2 seen
            // through mask 0x5 make one call with two entries.
            for (const auto& record : expected)
                for (const Reg& reg : regs) {
                    if (&contents[reg.content] != record.first) continue;
                    std::vector<ContentChanges::Entry> view;
                    for (const auto& entry : record.second)
                        if ((entry.what.GetBits() & reg.mask) != 0) view.push_back(entry);
                    if (view.empty()) continue;
                    ++calls;
                    bool found = false;
                    // The whole log is searched because priorities are random and the order
                    // between contents is not part of the reference. A match needs the same
                    // content, listener name and entry list.
                    for (const Call& call : fCalls) {
                        if (call.content != record.first || call.entries.size() != view.size()) continue;
                        if (call.who != reg.recorder->Name()) continue;
                        bool same = true;
                        for (size_t at = 0; at < view.size(); ++at)
                            same = same && call.entries[at].area == view[at].area &&
                                   call.entries[at].what == view[at].what;
                        found = found || same;
                    }
                    EXPECT_TRUE(found) << "round " << round;
                }
            // The search above proves that each expected call is there; equal totals prove that
            // there are no others.
            EXPECT_EQ(fCalls.size(), calls) << "round " << round;
            EXPECT_EQ(fDocCalls.size(), expectedDocEntries.size()) << "round " << round;
        } else {
            EXPECT_EQ(fCalls.size(), immediate) << "round " << round;
        }
        // Holds in both modes: a bracket packs the entries into one call per document, immediate
        // delivery spreads them over several, but the total number of entries must be the same.
        size_t docEntries = 0, expectedDocs = 0;
        for (const DocCall& call : fDocCalls) docEntries += call.entries.size();
        for (const auto& record : expectedDocEntries) expectedDocs += record.second;
        EXPECT_EQ(docEntries, expectedDocs);
    }
}
