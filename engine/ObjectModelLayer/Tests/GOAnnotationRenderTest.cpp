// Appearances of real files written back: every appearance stream of the
// corpus that parses completely is marked changed and regenerated through
// the annotation; the saved file passes qpdf's check and pdftoppm renders
// each page that holds such an appearance as it renders the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOAppearanceContent.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// Marks every completely parsed appearance of the page changed; how many.
int32_t GOAnnotRenderMarkPage(GOPage& page) {
    int32_t marked = 0;
    GTable<GOAnnotation*>& annotations = page.GetAnnotations();
    for (int32_t a = 0; a < annotations.Count(); ++a) {
        GOAnnotation* annotation = annotations[a];
        try {
            // A failure here does not end the work on the annotation: the table read next may
            // still hold appearances, and those are marked and counted.
            annotation->LoadAppearances();
        } catch (GException&) {
            // The appearances made before the failure stay in the table.
        }
        const GTable<GOAnnotationAppearance*>& appearances = annotation->GetAppearances();
        for (int32_t i = 0; i < appearances.Count(); ++i) {
            GOAppearanceContent* content = nullptr;
            try {
                // One appearance whose content cannot be read is skipped alone; the loop goes on
                // with the next.
                content = appearances[i]->GetContent();
            } catch (GException&) {
                continue;
            }
            // Contents with elements the parser passed over would lose them.
            if (!content->IsLoaded() || content->HasProblemCode(GOContentParser::kProblemElementSkipped)) continue;
            content->MarkModified();
            ++marked;
        }
    }
    return marked;
}

std::string GOAnnotRenderPage(const std::string& pdf, int32_t page, const std::string& prefix) {
    const std::string number = std::to_string(page);
    // First and last page are the same number, and with -singlefile pdftoppm adds no page number
    // to the name, so the output is exactly the prefix plus ".ppm". An empty result stands for a
    // failed run.
    if (ovtest::RunTool({"pdftoppm", "-r", "150", "-singlefile", "-f", number, "-l", number, pdf, prefix}) != 0)
        return std::string();
    return ovtest::ReadFileBytes(prefix + ".ppm");
}

}  // namespace

class GOAnnotationRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        // Terminating comes first; then default-constructed hooks replace the installed ones, so
        // that the next test's SetUp starts from that state.
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

TEST_F(GOAnnotationRenderTest, RegeneratedAppearancesRenderAsTheOriginals) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    if (!GOAnnotationAppearance::GetContentWriter()) GTEST_SKIP() << "no content writer is installed";
    ovtest::ScratchDir scratch;
    int32_t regenerated = 0;
    int32_t pagesCompared = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        // Each document uses the same scratch name, so a saved file must be checked and rendered
        // before the next round writes its own.
        const std::string saved = scratch.File("regenerated.pdf");
        std::set<int32_t> pages;
        int32_t marked = 0;
        bool refused = false;
        try {
            GODocument document{GPathName(path.c_str())};
            // The pages the tree really holds, whatever its counts say.
            GADict catalog;
            document.GetGADoc().GetCatalog(catalog);
            GAObject root;
            catalog.Get(root, GName("Pages"));
            std::vector<GADict> dicts;
            std::set<const void*> seen;
            if (root.GetType() == kGADict) golexertest::CorpusPages(GADict(root), seen, dicts, 0);
            // Takes the smaller of the two counts: a file that claims 10 pages but holds 8 page
            // dictionaries is walked for indices 0 to 7, which keeps the lookup in dicts within
            // range.
            const int32_t count = std::min(document.GetPageCount(), static_cast<int32_t>(dicts.size()));
            for (int32_t index = 0; index < count; ++index) {
                // Pages without annotations are passed over before the page object is even made.
                if (!dicts[static_cast<size_t>(index)].Has(GName("Annots"))) continue;
                GSharedObject<GOPage> page;
                int32_t onPage = 0;
                try {
                    page = document.GetPage(index);
                    onPage = GOAnnotRenderMarkPage(*page);
                } catch (GException&) {
                    continue;
                }
                if (onPage == 0) continue;
                GTable<GOAnnotation*>& annotations = page->GetAnnotations();
                try {
                    // Runs over all annotations of the page, not only those with a marked
                    // appearance; the marks are set on the contents beforehand.
                    for (int32_t a = 0; a < annotations.Count(); ++a) annotations[a]->UpdateAppearances();
                } catch (GException& e) {
                    // A document that does not allow changing annotations.
                    if (e.GetID() != 1122101) throw;
                    refused = true;
                    break;
                }
                // Reached only when each annotation of the page was updated, so pages and marked
                // describe regenerated pages alone. The indices are zero-based.
                pages.insert(index);
                marked += onPage;
            }
            // One refusal drops the whole document, even if earlier pages went through.
            if (refused || pages.empty()) continue;
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        } catch (GException& e) {
            ADD_FAILURE() << path << ": exception " << e.GetID();
            continue;
        }
        // The document object went out of scope with the try block, so the tools run on the saved
        // file after it is gone.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0) << path;
        for (int32_t index : pages) {
            // pdftoppm counts pages from 1, so index 0 is rendered as page 1.
            const std::string before = GOAnnotRenderPage(path, index + 1, scratch.File("before"));
            if (before.empty()) continue;  // pdftoppm cannot render the original
            const std::string after = GOAnnotRenderPage(saved, index + 1, scratch.File("after"));
            // The images are compared byte for byte. Since before is not empty here, a failed
            // rendering of the saved page, which gives an empty string, fails the check too.
            EXPECT_TRUE(after == before) << path << " page " << index;
            ++pagesCompared;
        }
        regenerated += marked;
    }
    std::printf("%d appearances regenerated, %d pages compared\n", regenerated, pagesCompared);
    // Without this the test would pass when no appearance in the corpus had been regenerated at
    // all.
    EXPECT_GT(regenerated, 0);
}
