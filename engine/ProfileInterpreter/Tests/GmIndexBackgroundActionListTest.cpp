// "Add background" and "Convert images to indexed color space" run from a
// stored action list: saved into a list file (the background's colour as
// its sample object), read back, built through the registry, expanded as a
// run chain expands them and run over corpus files. The saved files pass
// qpdf --check, pdfimages -list shows Indexed images, and the page starts
// with the TrimBox-sized background.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVAddBackground.h"
#include "GOVIndexImage.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Checks that a stored action list still does its work after a trip through its file. The fixture
// writes three actions, a select-all, a red TrimBox background and an image indexer. The test
// reads them back, expands them into one run table and runs that over two corpus files. The result
// is judged in memory by the first object of the first page, and on disk by what qpdf and
// pdfimages say of the saved copy.
class GmIndexBackgroundActionListTest : public gmitest::InterpreterTest {
protected:
    std::string WriteList() {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVAddBackground background;
        background.SetBoxSize(GOVAddBackground::kTrimBox);
        background.SetColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(1, 0, 0)));
        GOVIndexImage index;
        return ListOfActions("background.kxl", "Background", {&all, &background, &index});
    }
};

}  // namespace

TEST_F(GmIndexBackgroundActionListTest, CorpusFilesGetABackgroundAndIndexedImages) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "qpdf or pdfimages missing";
    const std::string listPath = WriteList();
    // The list is read anew for each file, because every pass deletes the actions it built.
    for (const char* name : {"knockout_groups_test", "pdfjs_wikipedia"}) {
        SCOPED_TRACE(name);
        GmActionListFile list(gmtest::PathOf(listPath), false);
        ASSERT_TRUE(list.IsValid());
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
        ASSERT_EQ(built.Count(), 3);
        auto* background = dynamic_cast<GOVAddBackground*>(built[1]);
        ASSERT_NE(background, nullptr);
        ASSERT_NE(dynamic_cast<GOVIndexImage*>(built[2]), nullptr);
        // WriteList sets the box as kTrimBox; the raw number pins the value that comes back from
        // the file.
        EXPECT_EQ(background->GetBoxSize(), 3);
        ASSERT_TRUE(background->GetColor().HasColorSpace());
        EXPECT_EQ(background->GetColor().GetColorSpace()->GetColorSpaceType(),
                  static_cast<int32_t>(GOColorSpaceResource::kDeviceRGB));

        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) {
            GTable<GOVisitorBase*> expansion;
            // Only the expansion enters the chain. The stored action is deleted before the run, so
            // nothing in its expansion may still depend on it.
            built[i]->AppendExpansion(expansion);
            for (int32_t k = 0; k < expansion.Count(); ++k) chain.Append(expansion[k]);
            delete built[i];
        }
        GODocument document(GPathName((corpus + "/" + name + ".pdf").c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        {
            // The block releases the page and the context scope before the document is saved.
            GOContextScope scope(&document);
            GSharedObject<GOPage> page = document.GetPage(0);
            // Index 0 is painted first, so a background there lies beneath the rest of the page.
            auto* first = dynamic_cast<GOPath*>(page->GetContent()->GetAt(0));
            ASSERT_NE(first, nullptr);
            GRectBase<double> box, trim = page->GetBox(GOPage::kTrimBox, true);
            first->GetBoundingBox(box);
            EXPECT_NEAR(box.left, trim.left, 1e-6);
            EXPECT_NEAR(box.top, trim.top, 1e-6);
        }
        const std::string saved = File(std::string(name) + "-background.pdf");
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        std::string listed;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", saved}, listed), 0);
        // The spaces make the match a whole column of the listing; one indexed image is enough.
        EXPECT_NE(listed.find(" index "), std::string::npos) << listed;
    }
}
