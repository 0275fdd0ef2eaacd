// The editors' grab tool over a document whose page content holds objects
// bound to the engine objects of the file's page: counts, text lines with
// their angles on a rotated page, fonts, objects taken or copied, page
// indexes and the observers told of changes of the current content only.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "GAFileLayer.h"
#include "GOContent.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVGrabbedTextInfo.h"
#include "GObserver.h"
#include "GotGrabbedObjects.h"
#include "GotGrabbedTextLine.h"
#include "GrabTool.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"

namespace grab_tool_test {

using KvelDoc::ChangesNotifier;
using KvelObj::Transformation;

// Counts the calls of Update and drops both arguments, so a test learns how often it was told, not
// of what. The using-declaration keeps the base's other Update overloads from being hidden by the
// override.
class CountingObserver : public GObserver {
public:
    using GObserver::Update;
    void Update(GSubject*, int32_t) override { ++fCount; }
    int fCount = 0;
};

// Each test gets a file of its own, opened read-only, with four objects in the first page's
// content. fObjects[i] is bound to fEngineObjects[i]: 0 to 2 are texts, 3 is the path. The tests
// select by these indexes and compare what the tool returns with the engine object of the same
// index.
class GrabToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        // Three text blocks, the first two in F1 and the third in F2, then three rectangles
        // painted by one f. The single paint makes them one path of three sub-paths, so the page
        // yields 4 engine objects, not 6.
        const std::string content =
            "BT /F1 12 Tf 10 10 Td (One) Tj ET BT /F1 12 Tf 10 40 Td (Two) Tj ET "
            "BT /F2 12 Tf 10 70 Td (Three) Tj ET 0 0 50 50 re 60 0 10 10 re 80 0 10 10 re f";
        const std::string path = fScratch.File("grab.pdf");
        {
            // The inner scope closes the stream, and so flushes the file, before the document
            // opens it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            // The bodies are numbered from 1 in the order given, as their references expect: the
            // page turned by 90 degrees is 3, its content 4, the fonts 5 and 6, the empty second
            // page 7.
            out << ovtest::PdfOfBodies(
                {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R 7 0 R]/Count 2>>",
                 "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Rotate 90/Contents 4 0 R"
                 "/Resources<</Font<</F1 5 0 R/F2 6 0 R>>>>>>",
                 "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream",
                 "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>", "<</Type/Font/Subtype/Type1/BaseFont/Courier>>",
                 "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>"});
        }
        KvelDoc::OpenOptions options;
        options.flags = KvelDoc::Document::kReadOnly;
        fDocument.reset(new KvelDoc::Document(KvelSys::FileSpec(path), options));
        KvelDoc::Page& page = **fDocument->PagesBegin();
        page.EnsureLoaded();
        fContent = page.GetContent().get();
        // The document keeps the page; the counted reference goes back.
        GOPage* counted = page.GetPdfPage()->GetPage();
        // The content is fetched while the counted reference is held, but read after its release,
        // which relies on the document's own hold on the page.
        GOContent* engine = counted->GetContent();
        counted->Release();
        for (int32_t i = 0; i < engine->GetCount(); ++i) fEngineObjects.push_back(engine->GetAt(i));
        // The binding loop below indexes this vector by object, so any other count has to stop the
        // setup here.
        ASSERT_EQ(fEngineObjects.size(), 4u);
        // Three texts and a path, each bound to its engine object.
        for (size_t i = 0; i < 3; ++i)
            fObjects.push_back(new KvelDoc::Text(
                {KvelDoc::GlyphRecord(KvelFont::CharacterCode::OfByte('A'))}, Text::FontRef(), 12));
        // The path has no geometry of its own. Whatever a test learns of its shape comes from the
        // bound engine path.
        fObjects.push_back(new KvelDoc::Path);
        for (size_t i = 0; i < fObjects.size(); ++i) {
            fContent->AddObject(fObjects[i]);
            auto binding = std::make_shared<KvelDoc::PdfContentObject>();
            binding->SetEngineObject(fEngineObjects[i]);
            // Bindings are looked up by object ID. This entry is the link from a selected object
            // to the engine object that the tool hands out.
            fDocument->GetObjectBindings()[fObjects[i]->GetID()] = binding;
        }
        // The notifier is one instance shared by the whole process, so the current content set
        // here has to be taken back in TearDown.
        ChangesNotifier::Instance().SetCurrentContent(fContent);
    }
    void TearDown() override {
        // The order matters: the notifier lets go of the content before the document that holds it
        // is destroyed, the tool goes before the document it worked on, and the engine is shut
        // down last.
        ChangesNotifier::Instance().SetCurrentContent(nullptr);
        fTool.reset();
        fDocument.reset();
        GOTerminate();
    }
    using Text = KvelDoc::Text;
    // The selection is pushed on the objects themselves, and the content's own selection is then
    // marked stale so that its next reader gathers it again. Earlier selections stay, as nothing
    // is popped here.
    void Select(std::initializer_list<size_t> which) {
        for (size_t i : which) fObjects[i]->PushSelection(true);
        fContent->GetSelection().MarkStale();
    }
    // Made through the factory on first use and kept until TearDown, so a test that switches the
    // current content goes on asking the same tool.
    KvelDoc::GrabTool& Tool() {
        if (!fTool) fTool.reset(static_cast<KvelDoc::GrabTool*>(KvelDoc::GrabToolFactory().MakeTool()));
        return *fTool;
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<KvelDoc::Document> fDocument;
    KvelDoc::Content* fContent = nullptr;
    // Borrowed pointers, valid as long as fDocument is; the fixture deletes neither these nor the
    // ones in fObjects.
    std::vector<GOContentObject*> fEngineObjects;
    std::vector<KvelDoc::Selectable*> fObjects;
    std::unique_ptr<KvelDoc::GrabTool> fTool;
};

}  // namespace grab_tool_test

using namespace grab_tool_test;

TEST_F(GrabToolTest, CountsTheSelectionOfTheCurrentContentOnly) {
    Select({0, 1, 3});
    EXPECT_EQ(Tool().GetSelectedObjectCount(), 3);
    EXPECT_EQ(Tool().GetCurrentPageIndex(), 0);
    // The three objects are still selected; with no current content the tool has nowhere to look,
    // so the count falls to 0 and the page index to -1.
    ChangesNotifier::Instance().SetCurrentContent(nullptr);
    EXPECT_EQ(Tool().GetSelectedObjectCount(), 0);
    EXPECT_EQ(Tool().GetCurrentPageIndex(), -1);
    EXPECT_FALSE(Tool().CanGrabTextLine());
    // A content of no page of the document.
    KvelDoc::FormContent form(fDocument.get());
    ChangesNotifier::Instance().SetCurrentContent(&form);
    EXPECT_EQ(Tool().GetCurrentPageIndex(), -1);
}

TEST_F(GrabToolTest, PathsGiveNoTextLineAndTheirOwnEngineObjects) {
    Select({3});
    EXPECT_FALSE(Tool().CanGrabTextLine());
    EXPECT_FALSE(Tool().CanGrabFont());
    // Without copying no target document is needed, hence the null. The returned holder belongs to
    // the caller.
    std::unique_ptr<GotGrabbedObjects> grabbed(Tool().GrabObjects(false, nullptr, 0));
    ASSERT_NE(grabbed, nullptr);
    GotGrabbedObjects::Objects table = grabbed->Get();
    ASSERT_EQ(table->Count(), 1);
    EXPECT_EQ((*table)[0], fEngineObjects[3]);
    // The table points at the page's own engine object, so it must not delete it.
    EXPECT_FALSE(table->OwnsElements());
}

TEST_F(GrabToolTest, CopiesAreOwnedByTheTable) {
    Select({0, 3});
    std::unique_ptr<GotGrabbedObjects> grabbed(Tool().GrabObjects(true, fDocument->GetEngineDocument(), 0));
    GotGrabbedObjects::Objects table = grabbed->Get();
    ASSERT_EQ(table->Count(), 2);
    EXPECT_TRUE(table->OwnsElements());
    int paths = 0;
    for (int32_t i = 0; i < table->Count(); ++i) {
        // Comparing addresses shows that neither entry is an original. The copies have no other
        // holder, which is why the table owns them here.
        EXPECT_NE((*table)[i], fEngineObjects[0]);
        EXPECT_NE((*table)[i], fEngineObjects[3]);
        // A grabbed path is copied whole, every sub-path with it.
        if (auto* path = dynamic_cast<GOPath*>((*table)[i])) {
            EXPECT_EQ(path->GetSubPathCount(), 3);
            ++paths;
        }
    }
    // Guards the check inside the loop: had the cast matched nothing, the sub-path count would
    // have gone untested.
    EXPECT_EQ(paths, 1);
}

TEST_F(GrabToolTest, ATurnedTextOnATurnedPageGivesBothAngles) {
    // A plain rotation by M_PI / 6, that is 30 degrees, with no shift.
    static_cast<Text*>(fObjects[1])->SetTextMatrix(
        Transformation(std::cos(M_PI / 6), std::sin(M_PI / 6), -std::sin(M_PI / 6), std::cos(M_PI / 6), 0, 0));
    Select({1});
    ASSERT_TRUE(Tool().CanGrabTextLine());
    std::unique_ptr<GotGrabbedTextLine> line(Tool().GrabTextLine());
    ASSERT_NE(line, nullptr);
    GotGrabbedTextLine::Line info = line->Get();
    EXPECT_EQ(info->GetLine()->Count(), 1);
    // The text's 30 degrees less the page's 90 give -60 for the placement. The line matrix takes
    // what is left to -90: -90 - -60 = -30.
    const GOVGrabbedTextInfo::Matrix expectedPlacement = GOVGrabbedTextInfo::Rotation(-60);
    const GOVGrabbedTextInfo::Matrix expectedLine = GOVGrabbedTextInfo::Rotation(-90 - -60);
    EXPECT_NEAR(info->GetPlacementMatrix().a, expectedPlacement.a, 1e-9);
    // The cosine in a is the same for 60 and -60, so b is needed to settle the direction.
    EXPECT_NEAR(info->GetPlacementMatrix().b, expectedPlacement.b, 1e-9);
    EXPECT_NEAR(info->GetLineMatrix().a, expectedLine.a, 1e-9);
    EXPECT_NEAR(info->GetLineMatrix().b, expectedLine.b, 1e-9);
    // The copy is free of its clip.
    EXPECT_EQ((*info->GetLine())[0]->GetClip(), nullptr);
}

TEST_F(GrabToolTest, TwoTextsTheLastAngleAndTheFirstEngineObjectsFont) {
    // Cosine 0 and sine 1: a quarter turn. Less the page's 90 degrees it gives 0, so a is 1. An
    // unturned text would give -90 and an a of 0, which is how the check tells the two texts
    // apart.
    static_cast<Text*>(fObjects[2])->SetTextMatrix(Transformation(0, 1, -1, 0, 0, 0));
    Select({0, 2});
    std::unique_ptr<GotGrabbedTextLine> line(Tool().GrabTextLine());
    EXPECT_EQ(line->Get()->GetLine()->Count(), 2);
    // The last text visited is turned by 90 degrees; the page by 90.
    EXPECT_NEAR(line->Get()->GetPlacementMatrix().a, GOVGrabbedTextInfo::Rotation(0).a, 1e-9);
    GOFontResource* font = nullptr;
    Tool().GrabFont(font, false, nullptr);
    // First means the lower address, not the earlier place in the content. Addresses differ
    // between runs, so the expected font is worked out here: Helvetica if object 0 lies lower,
    // Courier if object 2 does.
    GOContentObject* first = std::min(fEngineObjects[0], fEngineObjects[2]);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, static_cast<GOText*>(first)->GetFont());
    GOFontResource* kept = font;
    Tool().GrabFont(font, true, fDocument->GetEngineDocument());
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font, nullptr);
    (void)kept;
    // A font grabbed as a copy comes with a reference that the caller gives back; the one grabbed
    // without copying above was only borrowed.
    font->Release();
    // Nothing selected: no font.
    fObjects[0]->PopSelection();
    fObjects[2]->PopSelection();
    fContent->GetSelection().MarkStale();
    // The variable still holds the released font, so it is cleared first; the null found
    // afterwards then shows that the tool put no font there.
    font = nullptr;
    Tool().GrabFont(font, false, nullptr);
    EXPECT_EQ(font, nullptr);
}

TEST_F(GrabToolTest, ObserversHearChangesOfTheCurrentContentOnly) {
    CountingObserver observer;
    Tool().Attach(&observer);
    // Attaching may already call Update, so the checks count from here rather than from 0.
    const int attached = observer.fCount;
    KvelDoc::ContentChanges current(fContent);
    current.Add(KvelObj::Rectangle(0, 0, 10, 10), KvelDoc::WhatFlags(4u));
    ChangesNotifier::Instance().PostContentChanges(current);
    EXPECT_EQ(observer.fCount, attached + 1);
    KvelDoc::FormContent other(fDocument.get());
    KvelDoc::ContentChanges elsewhere(&other);
    // Same box and same flags as the first post, so the content is the one difference that can
    // keep the observer from being told.
    elsewhere.Add(KvelObj::Rectangle(0, 0, 10, 10), KvelDoc::WhatFlags(4u));
    ChangesNotifier::Instance().PostContentChanges(elsewhere);
    EXPECT_EQ(observer.fCount, attached + 1);
    // The observer is local and dies with the test body, while the tool lives until TearDown and
    // must not keep a pointer to it.
    Tool().Detach(&observer);
}

// A text line taken from a page's content asks the page's engine page for
// its rotation; the tool gives the engine page back, so that the page goes
// with its document.
TEST_F(GrabToolTest, GrabbingATextLineLeavesTheEnginePageToItsDocument) {
    KvelDoc::Page& page = **fDocument->PagesBegin();
    GOPage* counted = page.GetPdfPage()->GetPage();
    ASSERT_NE(counted, nullptr);
    // The handle takes a reference of its own before the counted one goes back, which keeps the
    // page alive for reading its count at the end.
    const GSharedObject<GOPage> engine(counted);
    counted->Release();
    const int32_t before = engine->GetRefCount();
    Select({0, 2});
    // Each line is destroyed at the end of its round, so only a reference the tool failed to
    // return could remain. Three rounds would add up to before + 3.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Tool().CanGrabTextLine());
        std::unique_ptr<GotGrabbedTextLine> line(Tool().GrabTextLine());
        ASSERT_NE(line, nullptr);
    }
    EXPECT_EQ(engine->GetRefCount(), before);
}
