// The document's signals in answer to the object layer's messages, and its
// page insertion and removal: the signals around each change, the page
// objects callers hold under their new indices, permission refusals and
// object-layer failures, pages copied from another document, and edits of
// real files saved and checked by qpdf and pdftoppm.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocDidChangePagesMessage.h"
#include "GADocInsertPagesMessage.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOPageIndexMapBase.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GSignal.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

int32_t GODocPagesThrownId(const std::function<void()>& call) {
    try {
        call();
    } catch (GException& e) {
        return e.GetID();
    }
    return 0;
}

// Logs every document signal it hears: "305:2" for page signals, "307"
// for document signals, "712:after" for insertions of pages.
class GODocPagesRecorder : public GReceiver<GODocument::PageMessage>,
                           public GReceiver<GODocument*>,
                           public GReceiver<GADocInsertPagesMessage> {
public:
    explicit GODocPagesRecorder(GODocument* document) : fDocument(document) {
        for (int32_t id = 301; id <= 306; ++id) GReceiver<GODocument::PageMessage>::Connect(id);
        for (int32_t id : {307, 308}) GReceiver<GODocument*>::Connect(id);
        for (int32_t id : {712, 713}) GReceiver<GADocInsertPagesMessage>::Connect(id);
    }
    void Receive(int32_t id, const GODocument::PageMessage& message) override {
        if (message.first == fDocument) log.push_back(std::to_string(id) + ":" + std::to_string(message.second));
    }
    void Receive(int32_t id, GODocument* const& document) override {
        if (document == fDocument) log.push_back(std::to_string(id));
    }
    void Receive(int32_t id, const GADocInsertPagesMessage& message) override {
        if (message.GetDoc().GetObjectImp() == fDocument->GetGADoc().GetObjectImp())
            log.push_back(std::to_string(id) + ":" + std::to_string(message.GetAfter()));
    }
    std::vector<std::string> log;

private:
    GODocument* fDocument;
};

// Hides page index 1; page indices after it are tree pages one lower.
class GODocPagesMap : public GOPageIndexMapBase {
public:
    int32_t ToDocumentIndex(int32_t page) const override { return page < 1 ? page : page == 1 ? -1 : page - 1; }
    int32_t FromDocumentIndex(int32_t doc) const override { return doc < 1 ? doc : doc + 1; }
};

double GODocPagesWidth(const GADict& page) {
    GAArray box;
    page.GetArray(box, GName("MediaBox"));
    GANumber n;
    box.GetNumber(n, 2);
    return n.GetValue();
}

}  // namespace

class GODocumentPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override {
        delete fDocument;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // Pages of widths 1, 2, ... through the document's own insertion.
    void Pages(int32_t count) {
        for (int32_t i = 0; i < count; ++i) fDocument->InsertNewPage(i, GRectBase<double>(0, 0, i + 1, 100));
    }
    double WidthOf(int32_t index) { return GODocPagesWidth(fDocument->GetPage(index)->GetDict()); }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

// Message 722 of kinds 7 to 10 drops the cached pages nobody holds between
// 305 and 306 for every page of its range; other kinds, and messages of
// another document, change nothing.
TEST_F(GODocumentPagesTest, PageChangeMessagesDropCachedPagesBetween305And306) {
    Pages(6);
    GSharedObject<GOPage> held = fDocument->GetPage(3);
    fDocument->GetPage(4);  // cached, held by nobody after the call
    ASSERT_EQ(fDocument->GetPageTable().Count(), 2);
    GODocPagesRecorder recorder(fDocument);
    GADoc other;
    other.Open();
    const struct {
        const char* name;
        GADoc doc;
        int32_t kind;
        std::vector<std::string> log;
        int32_t cached;
    } cases[] = {
        {"kind 6", fDoc, 6, {}, 2},
        {"kind 11", fDoc, 11, {}, 2},
        {"another document", other, 7, {}, 2},
        {"kind 7", fDoc, 7, {"305:2", "305:3", "305:4", "306:2", "306:3", "306:4"}, 1},
    };
    for (const auto& c : cases) {
        recorder.log.clear();
        GSignal<GADocDidChangePagesMessage>::Get(722)->Send(GADocDidChangePagesMessage(c.doc, 2, 4, 0, c.kind));
        EXPECT_EQ(recorder.log, c.log) << c.name;
        EXPECT_EQ(fDocument->GetPageTable().Count(), c.cached) << c.name;
    }
    EXPECT_EQ(fDocument->GetPage(3).Get(), held.Get());
    // Undo and redo messages: 307, reset, 308; another document's changes nothing.
    recorder.log.clear();
    GSignal<GADoc>::Get(700)->Send(other);
    EXPECT_TRUE(recorder.log.empty());
    GSignal<GADoc>::Get(700)->Send(fDoc);
    GSignal<GADoc>::Get(701)->Send(fDoc);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"307", "308"}));
    EXPECT_EQ(fDocument->GetPageTable().Count(), 1);  // the held page stays
    other.Close();
}

// 712 from another source empties the page table; during the document's
// own InsertPages it only raises 307 and the held pages keep their objects.
TEST_F(GODocumentPagesTest, InsertionMessagesResetUnlessTheDocumentInserts) {
    Pages(3);
    GODocument source(true);
    source.InsertNewPage(0, GRectBase<double>(0, 0, 50, 50));
    fDocument->GetPage(0);
    GODocPagesRecorder recorder(fDocument);
    GSignal<GADocInsertPagesMessage>::Get(712)->Send(GADocInsertPagesMessage(fDoc, 0, source.GetGADoc(), 0, 0));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"307", "712:0"}));
    EXPECT_EQ(fDocument->GetPageTable().Count(), 0);

    GSharedObject<GOPage> second = fDocument->GetPage(1);
    recorder.log.clear();
    fDocument->InsertPages(1, &source, 0, 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"307", "712:0", "308", "713:0"}));
    EXPECT_EQ(second->GetIndex(), 2);
    EXPECT_EQ(fDocument->GetPage(2).Get(), second.Get());
    EXPECT_EQ(fDocument->GetPageCount(), 4);
    EXPECT_EQ(WidthOf(1), 50);
}

// Deleting page 0 while pages 0 to 2 are cached: 0 is dropped, 1 and 2
// answer 0 and 1, the count reads 2. Inserting at 1 moves the old page 1 to
// 2 and leaves the new page out of the table; InsertPage puts its object in.
TEST_F(GODocumentPagesTest, RemovalAndInsertionKeepHeldPagesUnderTheirNewIndices) {
    Pages(3);
    GSharedObject<GOPage> pages[3] = {fDocument->GetPage(0), fDocument->GetPage(1), fDocument->GetPage(2)};
    GODocPagesRecorder recorder(fDocument);
    fDocument->DeletePage(0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"301:0", "302:0"}));
    EXPECT_EQ(fDocument->GetPageCount(), 2);
    EXPECT_EQ(pages[1]->GetIndex(), 0);
    EXPECT_EQ(pages[2]->GetIndex(), 1);
    EXPECT_EQ(fDocument->GetPage(0).Get(), pages[1].Get());
    EXPECT_EQ(fDocument->GetPageTable().Count(), 2);

    recorder.log.clear();
    fDocument->InsertNewPage(1, GRectBase<double>(0, 0, 77, 77));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"303:1", "304:1"}));
    EXPECT_EQ(pages[2]->GetIndex(), 2);
    EXPECT_EQ(fDocument->GetPageTable().Lookup(1), nullptr);
    EXPECT_EQ(WidthOf(1), 77);
    EXPECT_EQ(fDocument->GetPage(2).Get(), pages[2].Get());

    GSharedObject<GOPage> made(new GOPage(fDocument, GRectBase<double>(0, 0, 88, 88)));
    fDocument->InsertPage(0, made);
    EXPECT_EQ(fDocument->GetPage(0).Get(), made.Get());
    EXPECT_EQ(made->GetIndex(), 0);
    EXPECT_EQ(pages[2]->GetIndex(), 3);
    EXPECT_EQ(fDocument->GetPageCount(), 4);
    const double widths[] = {88, 2, 77, 3};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(WidthOf(i), widths[i]) << i;
}

// A page index the map hides: nothing leaves the tree, the keys after it
// still shift, and 301 and 302 are raised; an insertion there goes right
// after the nearest earlier page of the tree.
TEST_F(GODocumentPagesTest, AHiddenPageIndexShiftsKeysOnly) {
    Pages(3);
    GODocPagesMap map;
    fDocument->SetPageIndexMap(&map);
    GSharedObject<GOPage> third = fDocument->GetPage(3);  // tree page 2
    GODocPagesRecorder recorder(fDocument);
    fDocument->DeletePage(1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"301:1", "302:1"}));
    EXPECT_EQ(fDocument->GetPageCount(), 3);
    EXPECT_EQ(fDocument->GetPageTable().Lookup(2)->Get(), third.Get());
    fDocument->InsertNewPage(1, GRectBase<double>(0, 0, 66, 66));
    fDocument->SetPageIndexMap(nullptr);
    EXPECT_EQ(WidthOf(1), 66);
    EXPECT_EQ(WidthOf(0), 1);
}

// Refusals raise no signal; object-layer failures of the single-page
// operations are 1119003 and raise no closing signal.
TEST_F(GODocumentPagesTest, RefusalsAndFailuresEndTheOperations) {
    const std::string corpus = ovtest::CorpusDir();
    if (!corpus.empty() && ovtest::HaveTool("qpdf")) {
        ovtest::ScratchDir scratch;
        const std::string locked = scratch.File("locked.pdf");
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--modify=none", "--",
                                   corpus + "/160F-2019.pdf", locked}),
                  0);
        GODocument document{GPathName(locked.c_str())};
        GODocPagesRecorder recorder(&document);
        EXPECT_EQ(GODocPagesThrownId([&] { document.DeletePage(0); }), 1122100);
        EXPECT_EQ(GODocPagesThrownId([&] { document.InsertNewPage(0, GRectBase<double>(0, 0, 1, 1)); }), 1122100);
        EXPECT_EQ(GODocPagesThrownId([&] { document.InsertPages(0, fDocument, 0, 1); }), 1122100);
        EXPECT_TRUE(recorder.log.empty());
    }
    Pages(2);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GADict root;
    catalog.GetDict(root, GName("Pages"));
    root.Put(GName("Kids"), GANumber(fDoc, 3, kGADirect));
    fDocument->Reset(false);
    GODocPagesRecorder recorder(fDocument);
    EXPECT_EQ(GODocPagesThrownId([&] { fDocument->DeletePage(0); }), 1119003);
    EXPECT_EQ(GODocPagesThrownId([&] { fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 1, 1)); }), 1119003);
    GSharedObject<GOPage> made(new GOPage(fDocument, GRectBase<double>(0, 0, 2, 2)));
    EXPECT_EQ(GODocPagesThrownId([&] { fDocument->InsertPage(0, made); }), 1119003);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"301:0", "303:0", "303:0"}));
}

// Pages 2 to 4 of a 3-page source insert page 2 only; resources that two
// copied pages share are copied once; inherited attributes come along.
TEST_F(GODocumentPagesTest, CopiedPagesShareWhatTheirSourcesShared) {
    GODocument source(true);
    for (int32_t i = 0; i < 3; ++i) source.InsertNewPage(i, GRectBase<double>(0, 0, 10 + i, 10));
    const GADoc& from = source.GetGADoc();
    const GADict shared(from, kGAIndirect);
    shared.Put(GName("ProcSet"), GAArray(from, kGADirect));
    for (int32_t i = 0; i < 3; ++i) source.GetPage(i)->GetDict().Put(GName("Resources"), shared);
    Pages(1);
    GSharedObject<GOPage> held = fDocument->GetPage(0);
    fDocument->InsertPages(0, &source, 2, 3);
    EXPECT_EQ(fDocument->GetPageCount(), 2);
    EXPECT_EQ(held->GetIndex(), 1);  // moved by the one page inserted
    EXPECT_EQ(WidthOf(0), 12);
    fDocument->InsertPages(0, &source, 0, 2);
    ASSERT_EQ(fDocument->GetPageCount(), 4);
    GAObject first;
    GAObject second;
    fDocument->GetPage(0)->GetDict().Get(first, GName("Resources"));
    fDocument->GetPage(1)->GetDict().Get(second, GName("Resources"));
    EXPECT_TRUE(first.IsSameObject(second));
    EXPECT_FALSE(first.IsSameObject(shared));
    EXPECT_EQ(first.GetDoc().GetObjectImp(), fDoc.GetObjectImp());
    EXPECT_EQ(WidthOf(0), 10);
    EXPECT_EQ(WidthOf(1), 11);
    EXPECT_EQ(held->GetIndex(), 3);
    EXPECT_EQ(fDocument->GetPage(3).Get(), held.Get());
}

// Real files: pages of one corpus file copied into another, a page deleted
// and a new page inserted; the saved file passes qpdf's check, qpdf lists
// the pages in the expected order, and pdftoppm renders every copied page as
// it renders its source.
TEST_F(GODocumentPagesTest, EditsOfRealFilesSaveAndRenderAsTheirSources) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    ovtest::ScratchDir scratch;
    const struct {
        const char* target;
        const char* source;
        int32_t first;
        int32_t count;
    } cases[] = {
        {"160F-2019.pdf", "ArabicCIDTrueType.pdf", 0, 1},
        {"issue9972-2.pdf", "160F-2019.pdf", 0, 3},
        {"XiaoBiaoSong.pdf", "issue1453.pdf", 0, 2},
        {"doc_2_3_pages.pdf", "tracemonkey_freetext.pdf", 2, 3},
        {"issue12963.pdf", "calrgb.pdf", 5, 3},
    };
    auto render = [&](const std::string& pdf, int32_t page, const std::string& prefix) {
        const std::string number = std::to_string(page);
        if (ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", "-singlefile", "-f", number, "-l", number, pdf,
                             prefix}) != 0)
            return std::string();
        return ovtest::ReadFileBytes(prefix + ".pgm");
    };
    int32_t checked = 0;
    for (const auto& c : cases) {
        const std::string targetPath = corpus + "/" + c.target;
        const std::string sourcePath = corpus + "/" + c.source;
        if (ovtest::RunTool({"qpdf", "--check", targetPath}) != 0 || ovtest::RunTool({"qpdf", "--check", sourcePath}) != 0)
            continue;
        const std::string saved = scratch.File(std::string("saved-") + c.target);
        int32_t before = 0;
        int32_t copied = 0;
        {
            GODocument target{GPathName(targetPath.c_str())};
            GODocument source{GPathName(sourcePath.c_str())};
            before = target.GetPageCount();
            ASSERT_GT(before, 0) << c.target;
            copied = std::min(c.count, source.GetPageCount() - c.first);
            target.InsertPages(1, &source, c.first, c.count);
            target.InsertNewPage(0, GRectBase<double>(0, 0, 123, 45));
            target.DeletePage(1);  // the target's old first page
            EXPECT_EQ(target.GetPageCount(), before + copied) << c.target;
            target.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        }
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0) << c.target;
        std::string json;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", saved}, json), 0);
        EXPECT_EQ(ovtest::ParseJson(json).At("pages").items.size(), static_cast<size_t>(before + copied));
        // Saved order: the new page, the copies, then the target's pages after its first.
        for (int32_t k = 0; k < copied; ++k) {
            const std::string moved = render(saved, 2 + k, scratch.File("moved"));
            const std::string original = render(sourcePath, 1 + c.first + k, scratch.File("original"));
            ASSERT_FALSE(original.empty()) << c.source;
            EXPECT_TRUE(moved == original) << c.target << " copy " << k;
        }
        if (before > 1) {
            const std::string kept = render(saved, 2 + copied, scratch.File("kept"));
            EXPECT_TRUE(kept == render(targetPath, 2, scratch.File("keptsource"))) << c.target;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
