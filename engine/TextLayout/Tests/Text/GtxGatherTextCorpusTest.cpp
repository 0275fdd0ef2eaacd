// Text gathering over corpus pages split into characters: every character's
// start point and size agree with what an independent renderer (mutool's
// structured text) reports for the same page.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVChangeSplitInCharacters.h"
#include "GOVDefault.h"
#include "GPathName.h"
#include "GtxGatherTextItemsVisitor.h"
#include "GtxTextInfoReport.h"
#include "OvTestSupport.h"

namespace {

// Selects every object of the walk, forms and clips included.
class GtxGCSelectAll : public GOVDefault {
public:
    // The strategy is widened to content, clips and content objects before any walk begins, as the
    // walk asks for it through GetProcessingStrategy.
    GtxGCSelectAll() {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyClip));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    // The strategy and the handler are members handed out by address, so this visitor must outlive
    // the walk that uses them.
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitObject(GOObject* object) override {
        if (object) object->PushSelection(true);
    }

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// The size is that of the font in force where the character stands in the renderer's output.
struct GtxGCChar {
    double x, y, size;
};

// The character origins (y up) and font sizes of mutool's structured text.
std::vector<GtxGCChar> GtxGCRendererChars(const std::string& pdf, const std::string& out, double height) {
    std::vector<GtxGCChar> chars;
    // A failed run returns an empty list, which the caller's check for an empty result turns into
    // a test failure. The page argument "1" is the same page as GetPage(0).
    if (ovtest::RunTool({"mutool", "draw", "-q", "-F", "stext", "-o", out, pdf, "1"}) != 0) return chars;
    const std::string xml = ovtest::ReadFileBytes(out);
    // The size is kept from one match to the next, because a font element gives it once for all
    // the characters that follow.
    double size = 0;
    // Fonts and characters in document order.
    const std::regex either("<font name=\"[^\"]*\" size=\"([0-9.eE+-]+)\"|<char quad=\"[^\"]*\" x=\"([0-9.eE+-]+)\" y=\"([0-9.eE+-]+)\"");
    // Group 1 is set only for a font element, groups 2 and 3 only for a character. The renderer
    // counts y downwards from the top, so on a page 800 high its y of 100 becomes 700 here.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), either); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched)
            size = std::stod((*it)[1].str());
        else
            chars.push_back(GtxGCChar{std::stod((*it)[2].str()), height - std::stod((*it)[3].str()), size});
    }
    return chars;
}

class GtxGatherTextCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        // This undoes SetUp in reverse: the library is shut down first, and only then are the
        // object layer hooks cleared.
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

TEST_F(GtxGatherTextCorpusTest, StartPointsAndSizesAgreeWithAnIndependentRenderer) {
    if (!ovtest::HaveTool("mutool")) GTEST_SKIP() << "mutool is needed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    ovtest::ScratchDir scratch;
    // Pages of simple fonts only, unrotated, the media box at the origin.
    const char* const files[] = {"canvas.pdf",      "issue10640.pdf", "issue12295.pdf", "issue12706.pdf",
                                 "issue1350.pdf",   "issue17904.pdf", "bug1883609.pdf", "issue14117.pdf",
                                 "issue15557.pdf",  "issue11279.pdf"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const std::string path = corpus + "/" + name;
        GODocument document{GPathName(path.c_str())};
        GSharedObject<GOPage> page = document.GetPage(0);
        ASSERT_TRUE(page);
        // The records gathered below point into the parsed content, so the content has to be there
        // and stay in place until the comparison is over.
        ASSERT_NE(page->GetContent(), nullptr);
        const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
        const double height = media.top;
        GtxTextInfoReport report;
        {
            GOContextScope scope(&document);
            // The walks depend on their order: select, split, then gather. Gathered before the
            // split, a whole string would give a single start point and its later characters could
            // not be compared.
            GtxGCSelectAll select;
            page->Accept(select);
            GOVChangeSplitInCharacters split;
            page->Accept(split);
            // The page's own content: the renderer places the texts of
            // annotation appearances by rules of its own.
            GOContextScope pageScope(page.Get());
            GtxGatherTextItemsVisitor gather(false, &report);
            page->GetContent()->Accept(gather);
        }
        // The renderer reads the file from disk and not the document in memory, so the split has
        // no influence on its output.
        const std::vector<GtxGCChar> chars = GtxGCRendererChars(path, scratch.File(std::string(name) + ".xml"), height);
        ASSERT_FALSE(chars.empty());
        int32_t measured = 0, agreeing = 0, unsplit = 0;
        std::string misses;
        for (int32_t i = 0; i < report.Count(); ++i) {
            const GtxTextInfo& info = report.At(i);
            // This is counted before anything is skipped, so spaces and texts off the page must
            // have been split into single glyphs too.
            if (info.textPart->GetGlyphCount() != 1) ++unsplit;
            GBuffer bytes;
            info.textPart->GetBytes(bytes);
            if (bytes.Length() == 1 && bytes.Data()[0] == ' ') continue;  // the renderer may place spaces itself
            // The renderer leaves out what lies off the page.
            if (info.start.x < media.left || info.start.x > media.right || info.start.y < media.bottom ||
                info.start.y > media.top)
                continue;
            ++measured;
            bool found = false;
            // Any renderer character within 0.5 in x, y and size counts as a match. Character
            // codes are not compared, and one renderer character may serve several records.
            for (const GtxGCChar& c : chars)
                if (std::fabs(c.x - info.start.x) <= 0.5 && std::fabs(c.y - info.start.y) <= 0.5 &&
                    std::fabs(c.size - info.size) <= 0.5) {
                    found = true;
                    break;
                }
            // Misses are described only until the message reaches 400 characters, but they still
            // count, since `measured` has already been raised.
            if (found)
                ++agreeing;
            else if (misses.size() < 400)
                misses += " [" + ovtest::HexText(std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()))) + "] (" + std::to_string(info.start.x) + ", " + std::to_string(info.start.y) + ") " +
                          std::to_string(info.size) + ";";
        }
        // Without this check a page on which everything was skipped would pass with 0 equal to 0.
        EXPECT_GT(measured, 0);
        EXPECT_EQ(unsplit, 0);
        EXPECT_EQ(agreeing, measured) << misses;
    }
}

}  // namespace
