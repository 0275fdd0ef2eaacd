// The document's change signals: each operation of the document model
// that changes pages, page content, annotations or bookmarks sends its
// identity once, with the page index where it has one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GADocDidChangePagesMessage.h"
#include "GADocReplacePagesMessage.h"
#include "GAName.h"
#include "GANumber.h"
#include "GADocDeletePagesMessage.h"
#include "GADocInsertPagesMessage.h"
#include "GADocSignals.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAPageAnnotMessage.h"
#include "GOAnnotation.h"
#include "GOAnnotText.h"
#include "GOBookmark.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GONumberTree.h"
#include "GOPage.h"
#include "GOPageLabel.h"
#include "GOException.h"
#include "GMatrixBase.h"
#include "GPair.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "GReceiver.h"

namespace godocumentchangesignalstest {

// Every change identity of the document, as "id" or "id:page".
class ChangeLog : public GReceiver<GPair<GADoc, int32_t>>,
                  public GReceiver<GPair<GADoc, GADict>>,
                  public GReceiver<GAPageAddAnnotMessage>,
                  public GReceiver<GAPageRemoveAnnotMessage>,
                  public GReceiver<GADocInsertPagesMessage>,
                  public GReceiver<GADocDeletePagesMessage> {
public:
    // The receiver bases each bring their own Connect, so every call names its base; an
    // unqualified call would be ambiguous. Only the identities listed here reach the log: an
    // operation that sends another one leaves no trace, so a new identity has to be connected here
    // before a case can expect it.
    ChangeLog() {
        for (int32_t id : {737, 738}) GReceiver<GPair<GADoc, int32_t>>::Connect(id);
        for (int32_t id : {711, 723, 724, 725, 726, 727}) GReceiver<GPair<GADoc, GADict>>::Connect(id);
        GReceiver<GAPageAddAnnotMessage>::Connect(740);
        GReceiver<GAPageRemoveAnnotMessage>::Connect(742);
        for (int32_t id : {713, 715}) GReceiver<GADocInsertPagesMessage>::Connect(id);
        GReceiver<GADocDeletePagesMessage>::Connect(716);
    }
    void Receive(int32_t id, const GPair<GADoc, int32_t>& m) override { Log(id, m.second); }
    // The dictionary itself is not logged. Passing -1 makes Log write the bare identity, so an
    // annotation change reads "711".
    void Receive(int32_t id, const GPair<GADoc, GADict>&) override { Log(id, -1); }
    void Receive(int32_t id, const GAPageAddAnnotMessage& m) override { Log(id, m.GetPage()); }
    void Receive(int32_t id, const GAPageRemoveAnnotMessage& m) override { Log(id, m.GetPage()); }
    // The page number depends on the identity: InsertNewPage(3, ...) is expected as "715:3", while
    // InsertPages(1, &source, 0, 1) is expected as "713:0", which is not its first argument.
    void Receive(int32_t id, const GADocInsertPagesMessage& m) override { Log(id, m.GetFirstPage()); }
    void Receive(int32_t id, const GADocDeletePagesMessage& m) override { Log(id, m.GetFirstPage()); }

    std::vector<std::string> log;

private:
    // A negative page means there is none. Zero is a real page index and is kept: Log(713, 0)
    // gives "713:0", Log(711, -1) gives "711".
    void Log(int32_t id, int32_t page) {
        log.push_back(page < 0 ? std::to_string(id) : std::to_string(id) + ":" + std::to_string(page));
    }
};

// Both groups of tests below share this fixture. Setup finishes before a test creates its log, so
// the signals of the three initial insertions are not part of what the cases compare.
class GODocumentChangeSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A fatal failure here ends SetUp and keeps the test body from running, but TearDown still
        // runs; fDocument is then null and the delete does nothing.
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDocument->EnsureCatalog();
        // Pages 0, 1 and 2 exist afterwards, so 3 is the index at which a test appends the next
        // page.
        for (int32_t i = 0; i < 3; ++i) fDocument->InsertNewPage(i, GRectBase<double>(0, 0, 200, 200));
    }
    void TearDown() override {
        // The document goes first, while the object model is still initialized; the hooks are set
        // back to a default-constructed set last, so that the next test starts from there.
        delete fDocument;
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // Owned by the fixture: created in SetUp, deleted in TearDown.
    GODocument* fDocument = nullptr;
};

// The cases run in table order on shared objects and build on each other: page 3 must be inserted
// before it is deleted, the note must be on the page before it is changed and removed, and the
// child wanders from parent to target before target is emptied. Reordering or dropping a row
// changes what later rows see.
TEST_F(GODocumentChangeSignalsTest, EachOperationSendsItsIdentityOnce) {
    const GADoc doc = fDocument->GetGADoc();
    // Held for the whole test, so that the check after the loop can compare it with what
    // GetPage(1) returns once the content was written back.
    GSharedObject<GOPage> second = fDocument->GetPage(1);
    // Created with new and not deleted here; it is handed to AddAnnotation and must still be alive
    // for the title change and the removal.
    GOAnnotText* note = new GOAnnotText(doc, GRectBase<double>(0, 0, 10, 10));
    GOBookmark parent(doc, GString("Parent"));
    // On the heap, unlike parent and target, because it is handed to AppendChild and the test does
    // not delete it.
    GOBookmark* child = new GOBookmark(doc, GString("Child"));
    GOBookmark target(doc, GString("Target"));
    // Each expected list is the whole log of its case, in order. An extra, missing or repeated
    // signal therefore fails the comparison, and an empty list asserts silence. The lambdas
    // capture by reference, so every row works on the same objects.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> expected;
    } cases[] = {
        {"new page", [&] { fDocument->InsertNewPage(3, GRectBase<double>(0, 0, 50, 50)); }, {"715:3"}},
        {"page deleted", [&] { fDocument->DeletePage(3); }, {"716:3"}},
        {"content written back",
         [&] {
             // Marking and writing share one case, so the single expected 737 covers both calls
             // together: a signal from each of them would show up as two entries.
             second->GetContent()->MarkModified();
             second->WriteContent(false);
         },
         {"737:1"}},
        {"annotation added", [&] { second->AddAnnotation(note); }, {"740:1"}},
        {"annotation changed", [&] { note->SetTitle(GBuffer("Ann")); }, {"711"}},
        {"annotation removed", [&] { second->RemoveAnnotation(note); }, {"742:1"}},
        {"bookmark added", [&] { parent.AppendChild(child); }, {"723"}},
        {"bookmark changed", [&] { child->SetOpen(true); }, {"725"}},
        {"bookmark target", [&] { child->SetAction(GADict(doc, kGADirect)); }, {"727"}},
        {"bookmarks moved", [&] { parent.MoveChildrenTo(&target); }, {"726"}},
        {"bookmarks removed", [&] { target.RemoveAllChildren(); }, {"724"}},
        {"nothing removed", [&] { target.RemoveAllChildren(); }, {}},
    };
    for (const auto& c : cases) {
        // A new log for each case starts empty and is connected just before the change, so it
        // holds only what that change sends.
        ChangeLog changes;
        c.change();
        EXPECT_EQ(changes.log, c.expected) << c.name;
    }
    // A page the document writes back is still the page it was.
    EXPECT_EQ(fDocument->GetPage(1).Get(), second.Get());
    // Pages copied in from another document: 713 once.
    GODocument source(true);
    // The source is built before the next log is connected. ChangeLog does not look at which
    // document a signal belongs to, so this insertion would otherwise be recorded too.
    source.EnsureCatalog();
    source.InsertNewPage(0, GRectBase<double>(0, 0, 20, 20));
    {
        ChangeLog changes;
        fDocument->InsertPages(1, &source, 0, 1);
        // One entry in total: the copied page must not be announced a second time as a new page
        // with 715, which this log also hears.
        EXPECT_EQ(changes.log, std::vector<std::string>{"713:0"});
    }
}

}  // namespace godocumentchangesignalstest

namespace godocumentchangesignalstest {

// The other change identities of the document, each with its payload: the
// object's number ("#n"), the pages ("first-last") and the change kind.
class DocumentChangeLog : public GReceiver<GADoc>,
                          public GReceiver<GPair<GADoc, GADict>>,
                          public GReceiver<GPair<GADoc, GAObject>>,
                          public GReceiver<GADocDidChangePagesMessage>,
                          public GReceiver<GADocReplacePagesMessage>,
                          public GReceiver<GADocDeletePagesMessage>,
                          public GReceiver<GAPageAddAnnotMessage> {
public:
    // The connected set differs from that of ChangeLog: 716 and 740 are heard here too, but 713,
    // 715, 737 and 742 are not, so the cases below say nothing about those. Because 740 is heard,
    // the import case proves that its two annotations are covered by the single 710.
    explicit DocumentChangeLog(const GADoc& doc) : fDoc(doc) {
        for (int32_t id : {710, 721, 728, 729, 731, 732}) GReceiver<GADoc>::Connect(id);
        GReceiver<GPair<GADoc, GADict>>::Connect(730);
        for (int32_t id : {733, 734, 735, 736}) GReceiver<GPair<GADoc, GAObject>>::Connect(id);
        GReceiver<GADocDidChangePagesMessage>::Connect(722);
        GReceiver<GADocReplacePagesMessage>::Connect(718);
        GReceiver<GADocDeletePagesMessage>::Connect(716);
        GReceiver<GAPageAddAnnotMessage>::Connect(740);
    }
    void Receive(int32_t id, const GADoc& m) override { Log(id, m, ""); }
    void Receive(int32_t id, const GPair<GADoc, GADict>& m) override { Log(id, m.first, Number(m.second)); }
    void Receive(int32_t id, const GPair<GADoc, GAObject>& m) override { Log(id, m.first, Number(m.second)); }
    // The text is first page, last page and kind: a box change on page 1 gives "722:1-1/5", a
    // rotation "722:1-1/6".
    void Receive(int32_t id, const GADocDidChangePagesMessage& m) override {
        Log(id, m.GetDoc(),
            ":" + std::to_string(m.GetFirstPage()) + "-" + std::to_string(m.GetLastPage()) + "/" +
                std::to_string(m.GetKind()));
    }
    void Receive(int32_t id, const GADocReplacePagesMessage& m) override {
        Log(id, m.GetDoc(), ":" + std::to_string(m.GetFirstPage()) + "-" + std::to_string(m.GetLastPage()));
    }
    // Only the first page is logged, so an entry does not show how many pages the message covers.
    void Receive(int32_t id, const GADocDeletePagesMessage& m) override {
        Log(id, m.GetDoc(), ":" + std::to_string(m.GetFirstPage()));
    }
    void Receive(int32_t id, const GAPageAddAnnotMessage& m) override {
        // The document is taken from the annotation the message carries, so the entry also tells
        // whether that annotation belongs to the watched document.
        Log(id, m.GetAnnotation().GetDoc(), ":" + std::to_string(m.GetPage()));
    }

    // Public and static because the cases build their expected text with it: object numbers are
    // not known in advance, so both sides have to derive them from the object. Number 12 would
    // give ":#12", and with identity 730 the entry "730:#12".
    static std::string Number(const GAObject& object) { return ":#" + std::to_string(object.GetObjectNumber()); }

    std::vector<std::string> log;

private:
    // Documents are compared by their implementation pointer, since different GADoc handles can
    // stand for one document. A signal from elsewhere gets the suffix " (other)", which no
    // expected text has, so it fails the case instead of passing unnoticed.
    void Log(int32_t id, const GADoc& doc, const std::string& payload) {
        // A signal about another document would be no use to this one's listeners.
        log.push_back(std::to_string(id) + payload + (doc.GetObjectImp() == fDoc.GetObjectImp() ? "" : " (other)"));
    }

    GADoc fDoc;
};

// An article thread of one bead on each of the pages, in page order.
GADict ThreadOverPages(GODocument& document, const std::vector<int32_t>& pages) {
    const GADoc doc = document.GetGADoc();
    // The thread is indirect because the beads refer back to it and because the tests identify it
    // by its object number.
    const GADict thread(doc, kGAIndirect);
    thread.Put(GName("Type"), GAName(doc, GBuffer("Thread"), kGADirect));
    std::vector<GADict> beads;
    for (int32_t index : pages) {
        // Each bead is reached from several places (its page's "B" array, its neighbours, and for
        // the first one the thread), so it has to be an indirect object.
        const GADict bead(doc, kGAIndirect);
        const GADict page = document.GetPage(index)->GetDict();
        bead.Put(GName("T"), thread);
        bead.Put(GName("P"), page);
        GAObject list;
        page.Get(list, GName("B"));
        // A page without a "B" array gets one; a page that already carries beads keeps its array
        // and the new bead is added to it.
        if (list.GetType() != kGAArray) {
            list = GAArray(doc, kGADirect);
            page.Put(GName("B"), list);
        }
        // The array was put into the page before this append, so the code relies on list and the
        // page's entry being the same array object.
        GAArray(list).Append(bead);
        beads.push_back(bead);
    }
    // Links the beads into a ring. With three beads, bead 0 gets N = 1 and V = (0 + 3 - 1) % 3 =
    // 2; a single bead points to itself both ways. The size is added before 1 is subtracted
    // because the index is unsigned and 0 - 1 would wrap around.
    for (size_t i = 0; i < beads.size(); ++i) {
        beads[i].Put(GName("N"), beads[(i + 1) % beads.size()]);
        beads[i].Put(GName("V"), beads[(i + beads.size() - 1) % beads.size()]);
    }
    // Needs at least one page: front() of an empty vector is undefined.
    thread.Put(GName("F"), beads.front());
    // Added only when the ring is complete. The cases that call this function expect 728 and
    // nothing else, so building the dictionaries must not send any connected signal.
    document.AddThread(thread);
    return thread;
}

TEST_F(GODocumentChangeSignalsTest, DocumentOperationsSendTheirChangeWithItsPayload) {
    const GADoc doc = fDocument->GetGADoc();
    // Five pages now, 0 to 4, which the later cases use up: the threads need pages that can be
    // deleted without emptying the document.
    for (int32_t i = 3; i < 5; ++i) fDocument->InsertNewPage(i, GRectBase<double>(0, 0, 200, 200));
    // The box and rotation cases expect page index 1 in their signal, which holds only as long as
    // they run before "page moved" shifts this page.
    GSharedObject<GOPage> second = fDocument->GetPage(1);
    GSharedObject<GOPage> first = fDocument->GetPage(0);

    // Another document with one annotated page, and a page of its own.
    GODocument source(true);
    source.EnsureCatalog();
    source.InsertNewPage(0, GRectBase<double>(0, 0, 90, 90));
    source.InsertNewPage(1, GRectBase<double>(0, 0, 80, 80));
    {
        GSharedObject<GOPage> annotated = source.GetPage(0);
        // The first of two annotations on the source's page 0; together with the link below they
        // make the 2 that the import case expects.
        annotated->AddAnnotation(new GOAnnotText(source.GetGADoc(), GRectBase<double>(1, 1, 9, 9)));
        GOAnnotText* link = new GOAnnotText(source.GetGADoc(), GRectBase<double>(1, 1, 9, 9));
        // A reference to the source's second page, which has no counterpart
        // beyond this document's pages once only one page is left.
        link->GetDict().Put(GName("Dest"), source.GetPage(1)->GetDict());
        annotated->AddAnnotation(link);
    }

    // Assigned inside the change lambdas and read by the expected lambdas, so they are empty until
    // their case has run.
    GADict thread, single;
    GADict labels;
    // Indirect, so that it has an object number to compare. The test does not hook it into the
    // document, yet its changes are still expected to be announced with 736.
    GADict tree(doc, kGAIndirect);
    GADict embedded;
    // Rows depend on those before them. The document has five pages up to the thread cases.
    // Deleting page 3 leaves the first thread its bead on the other page, so the thread is
    // reported as changed (730); deleting page 0 takes the only bead of the second thread, so 729
    // comes instead. Three pages remain, which is why labels for pages 1 and 2 are possible. In
    // both deletions the thread's signal precedes 716.
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<std::vector<std::string>()> expected;
    } cases[] = {
        {"page box set", [&] { second->SetBox(GOPage::kCropBox, GRectBase<double>(10, 10, 250, 150), true); },
         [] { return std::vector<std::string>{"722:1-1/5"}; }},
        {"page box removed", [&] { second->RemoveBox(GOPage::kCropBox); },
         [] { return std::vector<std::string>{"722:1-1/5"}; }},
        {"page boxes transformed",
         [&] { second->TransformBoxes(GMatrixBase<double>(1, 0, 0, 1, 5, 5), false); },
         [] { return std::vector<std::string>{"722:1-1/5"}; }},
        {"page rotated", [&] { second->SetRotate(90); }, [] { return std::vector<std::string>{"722:1-1/6"}; }},
        {"page moved", [&] { fDocument->MovePage(0, 2); }, [] { return std::vector<std::string>{"721"}; }},
        {"page moved to itself", [&] { fDocument->MovePage(1, 1); }, [] { return std::vector<std::string>{}; }},
        {"page replaced", [&] { fDocument->ReplacePage(3, &source, 1); },
         [] { return std::vector<std::string>{"718:3-3"}; }},
        {"annotations imported", [&] { EXPECT_EQ(fDocument->ImportAnnotations(&source), 2); },
         [] { return std::vector<std::string>{"710"}; }},
        {"thread added", [&] { thread = ThreadOverPages(*fDocument, {3, 4}); },
         [] { return std::vector<std::string>{"728"}; }},
        {"a thread's page deleted", [&] { fDocument->DeletePage(3); },
         [&] { return std::vector<std::string>{"730" + DocumentChangeLog::Number(thread), "716:3"}; }},
        {"single-bead thread added", [&] { single = ThreadOverPages(*fDocument, {0}); },
         [] { return std::vector<std::string>{"728"}; }},
        {"the thread's only page deleted", [&] { fDocument->DeletePage(0); },
         [] { return std::vector<std::string>{"729", "716:0"}; }},
        {"first page label",
         [&] {
             // The first label also brings the labels tree into being, hence 735 before 732. The
             // tree is fetched after the call because the expected text needs its object number;
             // the next label finds the tree and sends 732 alone.
             fDocument->SetPageLabel(1, GOPageLabel(GOPageLabel::kDecimal, GString("A-"), 1));
             labels = fDocument->GetPageLabelsTree();
         },
         [&] { return std::vector<std::string>{"735" + DocumentChangeLog::Number(labels), "732"}; }},
        {"another page label", [&] { fDocument->SetPageLabel(2, GOPageLabel(GOPageLabel::kDecimal, GString("B-"), 1)); },
         [] { return std::vector<std::string>{"732"}; }},
        {"the same page label", [&] { fDocument->SetPageLabel(2, GOPageLabel(GOPageLabel::kDecimal, GString("B-"), 1)); },
         [] { return std::vector<std::string>{}; }},
        {"number tree entry put", [&] { GONumberTree(tree).Put(7, GANumber(doc, 1, kGADirect)); },
         [&] { return std::vector<std::string>{"736" + DocumentChangeLog::Number(tree)}; }},
        {"number tree entry removed", [&] { EXPECT_TRUE(GONumberTree(tree).Remove(7)); },
         [&] { return std::vector<std::string>{"736" + DocumentChangeLog::Number(tree)}; }},
        {"no number tree entry removed", [&] { EXPECT_FALSE(GONumberTree(tree).Remove(7)); },
         [] { return std::vector<std::string>{}; }},
        {"name tree made", [&] { embedded = fDocument->GetNameTree(GName("EmbeddedFiles"), true); },
         [&] { return std::vector<std::string>{"733" + DocumentChangeLog::Number(embedded)}; }},
        {"name tree found", [&] { EXPECT_TRUE(fDocument->GetNameTree(GName("EmbeddedFiles"), true).IsSameObject(embedded)); },
         [] { return std::vector<std::string>{}; }},
    };
    for (const auto& c : cases) {
        DocumentChangeLog changes(doc);
        c.change();
        // expected() must be called after change(): it reads objects that the change has only just
        // created.
        EXPECT_EQ(changes.log, c.expected()) << c.name;
    }
}

// What the operations leave behind: the pages in their new order under the
// objects callers hold, copies that belong to this document only, threads
// that go on without the deleted page.
TEST_F(GODocumentChangeSignalsTest, MovedReplacedAndImportedPagesAreSound) {
    // The page objects and their dictionaries are taken before anything moves, so the checks can
    // tell a moved page from a newly made one at the same index.
    GSharedObject<GOPage> pages[3] = {fDocument->GetPage(0), fDocument->GetPage(1), fDocument->GetPage(2)};
    const GADict dicts[3] = {pages[0]->GetDict(), pages[1]->GetDict(), pages[2]->GetDict()};
    fDocument->MovePage(0, 2);
    EXPECT_EQ(fDocument->GetPageCount(), 3);
    // order[i] is the old index of the page now at i. Moving page 0 to 2 shifts the other two down
    // by one: 1, 2, 0.
    const int32_t order[3] = {1, 2, 0};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fDocument->GetPage(i).Get(), pages[order[i]].Get()) << i;
        EXPECT_EQ(fDocument->IndexOfPageDictionary(dicts[order[i]]), i) << i;
    }
    // The reverse move restores the original order, so dicts[i] is at index i again for the checks
    // that follow.
    fDocument->MovePage(2, 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(fDocument->IndexOfPageDictionary(dicts[i]), i) << i;

    GODocument source(true);
    source.EnsureCatalog();
    // The size 77 by 66 differs from the 200 by 200 of the fixture's pages, so the media box shows
    // later which page was copied.
    source.InsertNewPage(0, GRectBase<double>(0, 0, 77, 66));
    source.InsertNewPage(1, GRectBase<double>(0, 0, 55, 44));
    GOAnnotText* note = new GOAnnotText(source.GetGADoc(), GRectBase<double>(1, 1, 9, 9));
    note->GetDict().Put(GName("Dest"), source.GetPage(1)->GetDict());
    source.GetPage(0)->AddAnnotation(note);

    fDocument->ReplacePage(1, &source, 0);
    EXPECT_EQ(fDocument->GetPageCount(), 3);
    // Index 1 now holds a new dictionary, while page 2 keeps the very object the caller held; the
    // page count is unchanged.
    EXPECT_FALSE(fDocument->GetPage(1)->GetDict().IsSameObject(dicts[1]));
    EXPECT_EQ(fDocument->GetPage(1)->GetBox(GOPage::kMediaBox, false).right, 77);
    EXPECT_EQ(fDocument->GetPage(1)->GetDict().GetDoc().GetObjectImp(), fDocument->GetGADoc().GetObjectImp());
    EXPECT_EQ(fDocument->GetPage(2).Get(), pages[2].Get());
    // Zero stands for "nothing was thrown". Index 5 is beyond the three pages, so the replacement
    // has to be refused with 1119003.
    int32_t id = 0;
    try {
        fDocument->ReplacePage(5, &source, 0);
    } catch (const GOException& e) {
        id = e.GetID();
    }
    EXPECT_EQ(id, 1119003);

    // Three pages here, two there: the note comes over onto page 0, its
    // page is page 0 here and its destination page 1 here.
    const int32_t before = fDocument->GetPage(0)->GetAnnotationCount();
    EXPECT_EQ(fDocument->ImportAnnotations(&source), 1);
    GSharedObject<GOPage> target = fDocument->GetPage(0);
    ASSERT_EQ(target->GetAnnotationCount(), before + 1);
    // The imported note is expected behind those already on the page, so its index equals the
    // earlier count.
    const GADict copy = target->GetAnnotation(before)->GetDict();
    EXPECT_EQ(copy.GetDoc().GetObjectImp(), fDocument->GetGADoc().GetObjectImp());
    GAObject page, dest;
    copy.Get(page, GName("P"));
    copy.Get(dest, GName("Dest"));
    // Both references must have been redirected to pages of this document, matched by index; a
    // copy still pointing at the source's pages would fail here.
    EXPECT_TRUE(page.IsSameObject(target->GetDict()));
    EXPECT_TRUE(dest.IsSameObject(fDocument->GetPage(1)->GetDict()));
    // With one page here the destination has no counterpart: left out.
    GODocument small(true);
    small.EnsureCatalog();
    small.InsertNewPage(0, GRectBase<double>(0, 0, 10, 10));
    EXPECT_EQ(small.ImportAnnotations(&source), 1);
    const GADict lone = small.GetPage(0)->GetAnnotation(0)->GetDict();
    EXPECT_FALSE(lone.Has(GName("Dest")));
    // The small document has one page, so only the annotations of page 0 count: those from before
    // plus the imported note. Importing a document into itself yields none.
    EXPECT_EQ(small.ImportAnnotations(fDocument), 1 + before);
    EXPECT_EQ(small.ImportAnnotations(&small), 0);

    // A thread over three pages loses its middle page: it still starts on
    // the first page and goes on to the last.
    const GADict thread = ThreadOverPages(*fDocument, {0, 1, 2});
    // Remembered before the deletion, to show that the thread still starts with the same bead and
    // not with a rebuilt one.
    GAObject firstBead;
    thread.Get(firstBead, GName("F"));
    fDocument->DeletePage(1);
    GAObject start, next, back;
    thread.Get(start, GName("F"));
    EXPECT_TRUE(start.IsSameObject(firstBead));
    // After the middle bead is gone, the next bead is the former third one, and its "V" has to
    // lead back to the start. Its page, once index 2, is now index 1.
    GADict(start).Get(next, GName("N"));
    GADict(next).Get(back, GName("V"));
    EXPECT_TRUE(back.IsSameObject(start));
    GAObject onPage;
    GADict(next).Get(onPage, GName("P"));
    EXPECT_TRUE(onPage.IsSameObject(fDocument->GetPage(1)->GetDict()));

    // Both files are sound PDF.
    if (!ovtest::HaveTool("qpdf")) return;
    ovtest::ScratchDir scratch;
    int32_t n = 0;
    // Saves changed1.pdf and changed2.pdf, so both the edited document and the one that only
    // received annotations are checked.
    for (GODocument* document : {fDocument, &small}) {
        const std::string path = scratch.File("changed" + std::to_string(++n) + ".pdf");
        document->GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        std::string report;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, report), 0) << report;
        EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    }
}

}  // namespace godocumentchangesignalstest
