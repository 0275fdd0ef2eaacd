// The document's change signals: each operation of the document model
// that changes pages, page content, annotations or bookmarks sends its
// identity once, with the page index where it has one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GADict.h"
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
#include "GOPage.h"
#include "GPair.h"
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
    ChangeLog() {
        for (int32_t id : {737, 738}) GReceiver<GPair<GADoc, int32_t>>::Connect(id);
        for (int32_t id : {711, 723, 724, 725, 726, 727}) GReceiver<GPair<GADoc, GADict>>::Connect(id);
        GReceiver<GAPageAddAnnotMessage>::Connect(740);
        GReceiver<GAPageRemoveAnnotMessage>::Connect(742);
        for (int32_t id : {713, 715}) GReceiver<GADocInsertPagesMessage>::Connect(id);
        GReceiver<GADocDeletePagesMessage>::Connect(716);
    }
    void Receive(int32_t id, const GPair<GADoc, int32_t>& m) override { Log(id, m.second); }
    void Receive(int32_t id, const GPair<GADoc, GADict>&) override { Log(id, -1); }
    void Receive(int32_t id, const GAPageAddAnnotMessage& m) override { Log(id, m.GetPage()); }
    void Receive(int32_t id, const GAPageRemoveAnnotMessage& m) override { Log(id, m.GetPage()); }
    void Receive(int32_t id, const GADocInsertPagesMessage& m) override { Log(id, m.GetFirstPage()); }
    void Receive(int32_t id, const GADocDeletePagesMessage& m) override { Log(id, m.GetFirstPage()); }

    std::vector<std::string> log;

private:
    void Log(int32_t id, int32_t page) {
        log.push_back(page < 0 ? std::to_string(id) : std::to_string(id) + ":" + std::to_string(page));
    }
};

class GODocumentChangeSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDocument->EnsureCatalog();
        for (int32_t i = 0; i < 3; ++i) fDocument->InsertNewPage(i, GRectBase<double>(0, 0, 200, 200));
    }
    void TearDown() override {
        delete fDocument;
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GODocument* fDocument = nullptr;
};

TEST_F(GODocumentChangeSignalsTest, EachOperationSendsItsIdentityOnce) {
    const GADoc doc = fDocument->GetGADoc();
    GSharedObject<GOPage> second = fDocument->GetPage(1);
    GOAnnotText* note = new GOAnnotText(doc, GRectBase<double>(0, 0, 10, 10));
    GOBookmark parent(doc, GString("Parent"));
    GOBookmark* child = new GOBookmark(doc, GString("Child"));
    GOBookmark target(doc, GString("Target"));
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> expected;
    } cases[] = {
        {"new page", [&] { fDocument->InsertNewPage(3, GRectBase<double>(0, 0, 50, 50)); }, {"715:3"}},
        {"page deleted", [&] { fDocument->DeletePage(3); }, {"716:3"}},
        {"content written back",
         [&] {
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
        ChangeLog changes;
        c.change();
        EXPECT_EQ(changes.log, c.expected) << c.name;
    }
    // A page the document writes back is still the page it was.
    EXPECT_EQ(fDocument->GetPage(1).Get(), second.Get());
    // Pages copied in from another document: 713 once.
    GODocument source(true);
    source.EnsureCatalog();
    source.InsertNewPage(0, GRectBase<double>(0, 0, 20, 20));
    {
        ChangeLog changes;
        fDocument->InsertPages(1, &source, 0, 1);
        EXPECT_EQ(changes.log, std::vector<std::string>{"713:0"});
    }
}

}  // namespace godocumentchangesignalstest
